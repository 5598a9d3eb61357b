// Word lists without counts, presage word counts, and the fortune and manual-page corpora.
#include <gtest/gtest.h>

#include <algorithm>

#include <sqlite3.h>
#include <zlib.h>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/CorpusCollection.h"
#include "tools/wordloom-build/src/CorpusReader.h"
#include "tools/wordloom-build/src/ListedWordCounts.h"
#include "tools/wordloom-build/src/PresageDatabase.h"
#include "tools/wordloom-build/src/RankedWordCounts.h"
#include "tools/wordloom-build/src/WordListReader.h"
#include "tools/wordloom-build/support/BuildFixtures.h"

namespace wordloombuild {
namespace {

using testing::TempDir;
using testing::writeFile;

TEST(WordList, ReadsDictionaryAndHunspellListsKeepingTypedWords) {
  TempDir dir;
  // A hunspell dictionary: the count line, flags after "/", and entries that are no typed word.
  writeFile(dir / "xx.dic", "7\nmaison/S\naujourd'hui\n1999\nbec-d'âne\nU.S.\n'tis\nmaison\ncafe\xCC\x81\n");
  // The second "maison" adds nothing, the flag after "/" is cut off, and "e" plus a combining
  // accent is composed to one letter. The words keep the order of their first appearance.
  EXPECT_EQ(readWordList(dir / "xx.dic"), (std::vector<std::string>{"maison", "aujourd'hui", "caf\u00e9"}));
  // An older list in ISO-8859-1 ("är", "för").
  writeFile(dir / "swedish", "\xE4r\nf\xF6r\nhus\n");
  // A byte such as E4 followed by "r" is not valid UTF-8, so the reader has to fall back to the
  // older encoding and still return UTF-8.
  EXPECT_EQ(readWordList(dir / "swedish"), (std::vector<std::string>{"\u00e4r", "f\u00f6r", "hus"}));
  // Both lines are numbers, so no typed word remains. A list without words is an error, as a
  // missing file is, and does not come back as an empty vector.
  writeFile(dir / "empty", "12\n2000\n");
  EXPECT_THROW(readWordList(dir / "empty"), BuildError);
  EXPECT_THROW(readWordList(dir / "missing"), BuildError);
}

TEST(WordList, ListedWordsAreCountedInTheTextOrGetTheFloor) {
  const TokenizedCorpus corpus = testing::corpusOf({"La maison est grande.", "Une maison, deux Maisons.", "Paris."});
  const ListedWordCounts counted =
      countListedWords({{"Maison", "grande", "rare"}, {"maison", "paris", "grande"}}, corpus, 1);
  // The two lists merge without regard to case, and the text's "maison" wins over the first list's
  // "Maison". "Maisons" is another word and adds nothing to the count of 2.
  EXPECT_EQ(counted.counts, (std::vector<WordCount>{{"maison", 2}, {"grande", 1}, {"rare", 1}, {"paris", 1}}));
  // "paris" occurs once, so its count of 1 is a real one that happens to equal the floor. It
  // belongs to the three seen words, and only "rare" is at the floor.
  EXPECT_EQ(counted.seenInText, 3u);
  EXPECT_EQ(counted.atFloor, 1u);
}

TEST(WordList, APhraseNeedsFourInFiveOfItsWordsListed) {
  // The lists act as one set, compared without case: "belle" from the second list counts beside
  // "la" from the first.
  const PhraseTest isPhrase = listedWordsPhraseTest({{"la", "maison", "est"}, {"Grande", "belle", "rouge"}});
  // The prefix matters for "L'est est la maison de rouge.": split, it has 5 of 6 words listed, but
  // with "L'est" as one unlisted word it would have 4 of 6 and fail.
  const Tokenizer tokenizer({"l'"});
  const struct {
    const char* sentence;
    bool phrase;
  } cases[] = {
      {"La maison est grande.", true},             // case does not matter
      {"La maison de Pierre est grande.", false},  // 4 of 6 listed
      {"La maison est belle et rouge.", true},     // 5 of 6
      {"L'est est la maison de rouge.", true},     // 5 of 6: the elided article is not counted
      {"Then run jobspec.", false},
      {"42 !", false},                             // no word at all
      {"La maison est grande. -- Pierre", false},  // a piece without a letter
      {"La maison (1900) est grande.", false},
  };
  // The test takes the raw sentence beside its tokens. "La maison est grande. -- Pierre" has 4 of
  // 5 words listed, which is enough, so it is the "--" piece that turns it down.
  for (const auto& c : cases) EXPECT_EQ(isPhrase(c.sentence, tokenizer.tokenize(c.sentence)), c.phrase) << c.sentence;
}

TEST(WordList, WordsTheListsLackJoinWhenTheRunningTextUsesThemOften) {
  const TokenizedCorpus corpus = testing::corpusOf(
      {"Los usuarios y las Casas.", "Usuarios, casas: los usuarios.", "The file 2x file the file.", "l'x l'x l'x"});
  // Three words are listed, which makes the later size of four mean that exactly one word joined.
  ListedWordCounts listed = countListedWords({{"los", "las", "y"}}, corpus, 1);
  // Uses in the running text only (the manual pages' "file" is left out of it).
  const std::unordered_map<std::string, uint64_t> running = {{"usuarios", 3}, {"casas", 2}, {"file", 1},
                                                             {"2x", 5},       {"l'", 3},    {"los", 9}};
  // "usuarios" passes with exactly the minimum of 3 uses. "casas" has 2, and "file" has 1 although
  // the whole corpus holds it three times. "2x" and "l'" reach the minimum but are no typed words,
  // and "los" is listed already.
  addUnlistedTextWords(listed, corpus, running, 3);
  EXPECT_EQ(listed.unlistedAdded, 1u);
  ASSERT_EQ(listed.counts.size(), 4u);
  EXPECT_EQ(listed.counts.back(), (WordCount{"usuarios", 3}));  // the lower-case spelling, used twice
  EXPECT_EQ(listed.counts[0], (WordCount{"los", 2}));           // a listed word keeps its count
}

TEST(RankedList, CountsFallWithRankScaledToTheTextAndAddToTheOtherSources) {
  const TokenizedCorpus corpus = testing::corpusOf({"de la casa de la de de."});
  // Ranks 1..9; "de" and "la" are shared with the text: scale (4 + 2) / (1 + 1/2) = 4.
  const RankedCounts ranked =
      rankedWordCounts({"de", "la", "Que", "que", "l'eau", "uno", "dos", "tres", "rara"}, corpus, {"l'"});
  // Only shared words enter the scale: "casa" is in the text but not ranked, so its use is left
  // out of the sum 4 + 2.
  EXPECT_DOUBLE_EQ(ranked.scale, 4.0);
  EXPECT_EQ(ranked.sharedWithText, 2u);
  // "l'eau" gets no entry, since "l'" is passed as an elision prefix, yet the words after it keep
  // their ranks: "uno" is sixth, and 4 / 6 rounds to 1.
  EXPECT_EQ(ranked.counts, (std::vector<WordCount>{{"de", 4},
                                                   {"la", 2},
                                                   {"Que", 2},  // 4 * (1/3 + 1/4), both spellings
                                                   {"uno", 1},
                                                   {"dos", 1},
                                                   {"tres", 1},
                                                   {"rara", 1}}));  // 4 / 9 rounds to 0: at least 1

  std::vector<WordCount> counts = {{"la", 2}, {"Casa", 1}, {"De", 4}};
  addRankedCounts(counts, ranked.counts);
  // "de" and "la" add to entries that exist, "De" matching across case, and the other five ranked
  // words are appended: 3 + 5 = 8. The first three entries stay in their places.
  ASSERT_EQ(counts.size(), 8u);
  EXPECT_EQ(counts[0], (WordCount{"la", 4}));
  EXPECT_EQ(counts[1], (WordCount{"Casa", 1}));
  EXPECT_EQ(counts[2], (WordCount{"De", 8}));  // the other source's spelling stays
  EXPECT_EQ(counts[3], (WordCount{"Que", 2}));

  // With word lists, a ranked word needs a list or the running text: "uno" is used there, "Que"
  // is listed as "que"; "dos", "tres" and "rara" are neither.
  RankedCounts known = ranked;
  // This only filters: "casa" is in the running text but was not ranked, so it is not added. The
  // lists match across case, and the counts and ranked spellings stay as they were.
  keepKnownRankedWords(known, {{"DE", "que"}, {"la"}}, {{"uno", 1}, {"casa", 2}});
  EXPECT_EQ(known.counts, (std::vector<WordCount>{{"de", 4}, {"la", 2}, {"Que", 2}, {"uno", 1}}));
  RankedCounts unlisted = ranked;
  // Without word lists there is nothing to check against, so all seven words stay even though the
  // running text is empty too.
  keepKnownRankedWords(unlisted, {}, {});
  EXPECT_EQ(unlisted.counts.size(), 7u);
}

// Returns void because the ASSERT macros need it; a failed one leaves this function only, and the
// calling test goes on. The two- and three-word rows are the same in each database, while `rows`
// fills the single words.
void makePresageDatabase(const std::filesystem::path& file, const std::vector<std::pair<std::string, int>>& rows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const char* schema =
      "CREATE TABLE _1_gram (word TEXT, count INTEGER, UNIQUE(word));"
      "CREATE TABLE _2_gram (word_1 TEXT, word TEXT, count INTEGER, UNIQUE(word_1, word));"
      "CREATE TABLE _3_gram (word_2 TEXT, word_1 TEXT, word TEXT, count INTEGER, UNIQUE(word_2, word_1, word));"
      "INSERT INTO _2_gram VALUES ('de', 'la', 50), ('lo', 'que', 30), ('de', '1999', 9);"
      "INSERT INTO _3_gram VALUES ('don', 'quijote', 'y', 7);";
  ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
  for (const auto& [word, count] : rows) {
    // The word is pasted into the SQL text, so rows must not hold a single quote.
    const std::string sql = "INSERT INTO _1_gram VALUES ('" + word + "', " + std::to_string(count) + ");";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_close(db);
}

TEST(PresageCounts, TheUnigramTableGivesCountsOfTypedWords) {
  TempDir dir;
  makePresageDatabase(dir / "database_es.db", {{"que", 20613}, {"de", 18201}, {"1999", 40}, {"don", 900}, {",", 7}});
  // "1999" and "," are dropped because they are no typed words, whatever their counts.
  EXPECT_EQ(readPresageCounts(dir / "database_es.db"),
            (std::vector<WordCount>{{"que", 20613}, {"de", 18201}, {"don", 900}}));
  // The second argument is the longest n-gram wanted. There is no table for four words here, and
  // asking for them is no error: the shorter ones are still returned.
  const std::vector<CountedNgram> ngrams = readPresageNgrams(dir / "database_es.db", 4);
  ASSERT_EQ(ngrams.size(), 3u);  // "de 1999" is no pair of words
  EXPECT_EQ(ngrams[0].words, (std::vector<std::string>{"de", "la"}));
  EXPECT_EQ(ngrams[0].count, 50u);
  // The words come in reading order, with the column farthest back, word_2, first and the
  // predicted word last.
  EXPECT_EQ(ngrams[2].words, (std::vector<std::string>{"don", "quijote", "y"}));
  // A limit of two words leaves out the "don quijote y" row.
  EXPECT_EQ(readPresageNgrams(dir / "database_es.db", 2).size(), 2u);

  writeFile(dir / "not-a-db", "hello");
  EXPECT_THROW(readPresageCounts(dir / "not-a-db"), BuildError);
  // This file is a valid SQLite database but lacks the unigram table, a different failure from a
  // file that is no database at all.
  sqlite3* db = nullptr;
  sqlite3_open((dir / "other.db").c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE words (w TEXT);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_THROW(readPresageCounts(dir / "other.db"), BuildError);
  EXPECT_THROW(readPresageCounts(dir / "missing.db"), BuildError);
}

void writeGzip(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  gzFile out = gzopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
  // Closing writes out what zlib still buffers and the gzip trailer; before that the file on disk
  // is incomplete.
  gzclose(out);
}

TEST(TextCorpora, ManualPagesAreFoundAndReadCompressedOrNot) {
  TempDir dir;
  writeGzip(dir / "man" / "man1" / "ls.1.gz", ".TH LS 1\n.SH NOM\nLister le contenu.\n.PP\nVoir aussi la page.\n");
  writeFile(dir / "man" / "man5" / "passwd.5", "Le fichier des comptes.\n");
  // A file beside the section folders is no manual page and must not be listed.
  writeFile(dir / "man" / "README", "not a page\n");
  // Manual pages often have aliases as links. Following this one would count the text of "ls.1.gz"
  // twice, so two pages are expected below, not three.
  std::filesystem::create_symlink("ls.1.gz", dir / "man" / "man1" / "dir.1.gz");
  const std::vector<CorpusFile> pages = listManPages(dir / "man");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].path, dir / "man" / "man1" / "ls.1.gz");
  const SentenceSplitter splitter;
  // The heading "NOM" and the macro lines give no sentences, and ".PP" parts the two paragraphs.
  EXPECT_EQ(readCorpusSentences(pages[0], splitter),
            (std::vector<std::string>{"Lister le contenu.", "Voir aussi la page."}));
  EXPECT_EQ(readCorpusSentences(pages[1], splitter), (std::vector<std::string>{"Le fichier des comptes."}));

  // The start marks the file as gzip with deflate, but no valid stream follows. The reader must
  // report that and not take the bytes as plain text.
  writeFile(dir / "broken.1.gz", "\x1f\x8b\x08garbage");
  EXPECT_THROW(readCorpusSentences({dir / "broken.1.gz", CorpusFormat::ManPage}, splitter), BuildError);
  // A single file is refused here, unlike in listFortuneFiles, and a folder without pages is an
  // error too.
  EXPECT_THROW(listManPages(dir / "man" / "README"), BuildError);
  std::filesystem::create_directories(dir / "empty");
  EXPECT_THROW(listManPages(dir / "empty"), BuildError);
}

TEST(TextCorpora, FortuneFilesSplitAtTheirMarks) {
  TempDir dir;
  // A line break inside an entry becomes a space, while a "%" line ends the entry. The last mark
  // adds no empty entry.
  writeFile(dir / "de" / "witze", "Ein Satz\nauf zwei Zeilen.\n%\nNoch einer. Und mehr!\n%\n");
  writeFile(dir / "de" / "witze.dat", "\x01\x02index");
  std::filesystem::create_symlink("witze", dir / "de" / "witze.u8");
  const std::vector<CorpusFile> files = listFortuneFiles(dir / "de");
  // Neither the index "witze.dat" nor the link "witze.u8" counts as a text, so the jokes are read
  // once.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(readCorpusSentences(files[0], SentenceSplitter()),
            (std::vector<std::string>{"Ein Satz auf zwei Zeilen.", "Noch einer.", "Und mehr!"}));
  EXPECT_EQ(listFortuneFiles(dir / "de" / "witze").size(), 1u);  // a file names itself
  EXPECT_THROW(listFortuneFiles(dir / "none"), BuildError);
}

// Evaluation phrases come from the running text (fortunes, plain text), never from translated
// manual pages while there is any; a picked sentence that fails the phrase test trains instead.
TEST(TextCorpora, PhrasesAreHeldOutOfRunningTextAndPassTheirTest) {
  TempDir dir;
  writeFile(dir / "ls.1", "Uno manual. Dos manual. Tres manual. Cuatro manual.\n");
  writeFile(dir / "dichos", "Uno dicho.\n%\nDos dicho jobspec.\n%\nTres dicho.\n%\nCuatro dicho.\n%\n");
  const CorpusFile man{dir / "ls.1", CorpusFormat::ManPage};
  const CorpusFile fortunes{dir / "dichos", CorpusFormat::Fortunes};
  Progress quiet(nullptr);
  const HeldOutRule everySecond{2};
  const PhraseTest noCommands = [](const std::string&, const std::vector<Token>& tokens) {
    return std::none_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.text == "jobspec"; });
  };

  const CorpusCollection mixed = collectCorpora({man, fortunes}, everySecond, {}, quiet, noCommands);
  // The rule picks the second and fourth fortunes. The second fails the test and no neighbour
  // takes its place, so one phrase is left.
  EXPECT_EQ(mixed.evaluationPhrases, (std::vector<std::string>{"Cuatro dicho."}));
  EXPECT_EQ(mixed.sentencesRead, 8u);
  // All eight sentences are read and just one is held out: 8 - 1 = 7. Dropping the failed pick
  // would give 6.
  EXPECT_EQ(mixed.training.sentenceCount(), 7u);  // the failed pick ("Dos dicho jobspec.") trains

  const CorpusCollection untested = collectCorpora({man, fortunes}, everySecond, {}, quiet);
  EXPECT_EQ(untested.evaluationPhrases, (std::vector<std::string>{"Dos dicho jobspec.", "Cuatro dicho."}));

  // Manual pages alone are all there is to hold out from.
  const CorpusCollection manOnly = collectCorpora({man}, everySecond, {}, quiet);
  EXPECT_EQ(manOnly.evaluationPhrases, (std::vector<std::string>{"Dos manual.", "Cuatro manual."}));
}

}  // namespace
}  // namespace wordloombuild
