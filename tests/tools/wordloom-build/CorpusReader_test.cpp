/*
 * Feeds small hand-written files in each corpus format to readCorpusSentences and compares the
 * sentences that come back, whose apostrophes and quotes are plain ones. The reader undoes the
 * format and the splitter finds the sentence ends. The last test covers listTextFolder, which
 * picks the files and their formats.
 */
#include "tools/wordloom-build/src/CorpusReader.h"

#include <gtest/gtest.h>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/support/BuildFixtures.h"

namespace wordloombuild {
namespace {

using testing::TempDir;
using testing::writeFile;

TEST(CorpusReader, BrownTagsAreStrippedAndQuotesRejoined) {
  TempDir dir;
  writeFile(dir / "ca01",
            "\n\n\tThe/at jury/nn said/vbd ``/`` it's/pps+bez fine/jj ''/'' ,/, and/cc left/vbd ./.\n\n"
            "\tHe/pps didn't/dod* go/vb (/( home/nn )/) ./.\n");
  const SentenceSplitter splitter;
  // Besides dropping tags, the reader attaches punctuation to the word before it and brackets and
  // quotes to the text they enclose, so no stray blanks remain.
  EXPECT_EQ(readCorpusSentences({dir / "ca01", CorpusFormat::TaggedBrown}, splitter),
            (std::vector<std::string>{"The jury said \"it's fine\", and left.", "He didn't go (home)."}));
}

TEST(CorpusReader, PlainTextJoinsWrappedLinesAndSplitsSentences) {
  TempDir dir;
  // A single newline counts as a blank, while an empty line ends the sentence even where no stop
  // precedes it.
  writeFile(dir / "t.txt", "The first one ends\nhere. A second one!\n\nA new paragraph without a stop\n\nLast.");
  const SentenceSplitter splitter;
  EXPECT_EQ(readCorpusSentences({dir / "t.txt", CorpusFormat::PlainText}, splitter),
            (std::vector<std::string>{"The first one ends here.", "A second one!", "A new paragraph without a stop",
                                      "Last."}));
}

TEST(CorpusReader, JsonStringsMaySpanSeveralSentences) {
  TempDir dir;
  writeFile(dir / "d.json", R"(["It wasn\u2019t worth it. We left.", "One more?"])");
  const SentenceSplitter splitter;
  EXPECT_EQ(readCorpusSentences({dir / "d.json", CorpusFormat::JsonSentences}, splitter),
            (std::vector<std::string>{"It wasn't worth it.", "We left.", "One more?"}));
}

TEST(CorpusReader, TextFolderListsTextAndJsonFilesInAFixedOrder) {
  TempDir dir;
  writeFile(dir / "z.txt", "z");
  writeFile(dir / "a" / "b.json", "[]");
  writeFile(dir / "a.txt", "a");
  writeFile(dir / "notes.md", "ignored");
  const auto files = listTextFolder(dir.path());
  ASSERT_EQ(files.size(), 3u);
  // The order is that of the path as text: "a.txt" precedes "a/b.json" because a dot sorts before
  // a slash. Comparing path components would turn the two round.
  EXPECT_EQ(files[0].path, dir / "a.txt");
  EXPECT_EQ(files[1].path, dir / "a" / "b.json");
  EXPECT_EQ(files[1].format, CorpusFormat::JsonSentences);
  EXPECT_EQ(files[2].path, dir / "z.txt");
  EXPECT_EQ(files[2].format, CorpusFormat::PlainText);
}

}  // namespace
}  // namespace wordloombuild
