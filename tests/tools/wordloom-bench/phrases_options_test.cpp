// Phrases and their words with context, the comparison of results with the intended word, and
// the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/foundation/TemporaryDirectory.h"
#include "bench/wordloom-bench/src/Options.h"
#include "bench/wordloom-bench/src/Phrases.h"

namespace wordloom::bench {
namespace {

// Tokens with digits ("1960s", "3rd") are no words but stay in the context of the words after
// them. A hyphen ends a word, so "well-known" gives two, while an apostrophe inside a word is part
// of it. The context is the raw text up to the word, with its quotes, stops and spaces.
TEST(PhrasesTest, WordsWithTheTextBeforeThemAndSentenceStarts) {
  const std::string phrase = "Henry L. Bowden don't \"care\". In 1960s, 3rd well-known?";
  const auto words = wordsOfPhrase(phrase);
  struct Expected {
    const char* text;
    const char* context;
    bool sentenceStart;
  };
  const std::vector<Expected> expected = {
      {"Henry", "", true},
      {"L", "Henry ", false},
      {"Bowden", "Henry L. ", true},  // after a full stop: the capitaliser cannot tell
      {"don't", "Henry L. Bowden ", false},
      {"care", "Henry L. Bowden don't \"", false},
      {"In", "Henry L. Bowden don't \"care\". ", true},
      {"well", "Henry L. Bowden don't \"care\". In 1960s, 3rd ", false},
      {"known", "Henry L. Bowden don't \"care\". In 1960s, 3rd well-", false},
  };
  // The loop indexes both lists with one counter, so a difference in length has to end the test
  // here.
  ASSERT_EQ(words.size(), expected.size());
  for (size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(words[i].text, expected[i].text);
    EXPECT_EQ(requestContext(phrase, words[i]), expected[i].context) << words[i].text;
    EXPECT_EQ(words[i].sentenceStart, expected[i].sentenceStart) << words[i].text;
  }
  // The opening guillemet is left out, the typographic apostrophe stays inside the word, and the
  // hyphen ends it.
  EXPECT_EQ(wordsOfPhrase("\u00ABQu\u2019est-ce\u00BB")[0].text, "Qu\u2019est");
  // Apostrophes, dashes, dots and digits with no letter among them make no word.
  EXPECT_TRUE(wordsOfPhrase("'' -- ... 42").empty());
}

TEST(PhrasesTest, ALongPhraseSendsOnlyTheTextNearTheWord) {
  // "é" is two bytes: the cut must not fall inside one.
  std::string phrase;
  while (phrase.size() < 3 * kRequestContextBytes) phrase += "caf\u00E9 ";
  phrase += "end";
  const auto words = wordsOfPhrase(phrase);
  ASSERT_FALSE(words.empty());
  const PhraseWord& last = words.back();
  EXPECT_EQ(last.text, "end");
  // contextEnd is a byte offset, the place where the word begins: three bytes before the end for
  // "end".
  EXPECT_EQ(last.contextEnd, phrase.size() - 3);
  const std::string_view context = requestContext(phrase, last);
  EXPECT_LE(context.size(), kRequestContextBytes);
  // Moving the cut to the start of a code point drops at most three bytes, as a UTF-8 code point
  // has at most four.
  EXPECT_GE(context.size(), kRequestContextBytes - 3);
  EXPECT_TRUE(std::string_view(phrase).substr(0, last.contextEnd).ends_with(context));
  // UTF-8 continuation bytes have the top bits 10. "é" is C3 A9: A9 & C0 is 80, so a context must
  // not begin there, while C3 & C0 is C0, a valid start.
  EXPECT_NE(static_cast<unsigned char>(context.front()) & 0xC0, 0x80) << "starts inside a code point";
  EXPECT_EQ(requestContext(phrase, words.front()), "");
}

TEST(PhrasesTest, ResultsCompareAsTheKeyboardShowsThem) {
  struct Case {
    const char* intended;
    const char* result;
    bool sentenceStart;
    bool same;
  };
  // A sentence start excuses the case of the first letter alone: "The" and "the" match there,
  // "NASA" and "nasa" do not. An "e" followed by a combining accent equals the single code point
  // "é", but an accent that is missing altogether is a difference.
  for (const Case& c :
       {Case{"the", "the", false, true}, Case{"The", "the", true, true}, Case{"the", "The", true, true},
        Case{"The", "the", false, false}, Case{"the", "The", false, false}, Case{"NASA", "nasa", true, false},
        Case{"caf\u00E9", "cafe\u0301", false, true},  // NFC
        Case{"cafe", "caf\u00E9", false, false}, Case{"the", "then", true, false}, Case{"the", "", true, false}}) {
    EXPECT_EQ(sameWordAsTyped(c.intended, c.result, c.sentenceStart), c.same)
        << c.intended << " / " << c.result << " / " << c.sentenceStart;
  }
}

// Each test gets a temporary folder of its own. Files are written in binary mode, so carriage
// returns and broken UTF-8 reach the reader exactly as the test spells them.
class PhraseFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.valid()); }
  std::string write(const std::string& name, const std::string& content) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  platform::TemporaryDirectory dir{"wordloom-bench-test"};
};

TEST_F(PhraseFileTest, NonEmptyLinesUpToTheLimit) {
  const std::string path = write("p.txt", "one two\r\n\n   \nthree\nfour five\nsix");
  EXPECT_EQ(readPhraseFile(path, std::nullopt).phrases,
            (std::vector<std::string>{"one two", "three", "four five", "six"}));
  // The limit counts phrases kept and not lines read: "three" stands on the fourth line, after an
  // empty line and one of spaces.
  const PhraseFile two = readPhraseFile(path, 2);
  EXPECT_TRUE(two.error.empty());
  EXPECT_EQ(two.phrases, (std::vector<std::string>{"one two", "three"}));
}

TEST_F(PhraseFileTest, MissingFileAndBadUtf8AreErrors) {
  const PhraseFile missing = readPhraseFile((dir / "none.txt").string(), std::nullopt);
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
  const PhraseFile bad = readPhraseFile(write("bad.txt", "fine\nbro\xC3ken\n"), std::nullopt);
  EXPECT_NE(bad.error.find(":2: not valid UTF-8"), std::string::npos) << bad.error;
  EXPECT_TRUE(bad.phrases.empty());
}

// The second argument supplies the default data folder and keyboard file. The phrase file follows
// the reference folder until --phrase-file names another. Values are accepted both as
// "--noise=value" and as "--seed value".
TEST(OptionsTest, FlagsAndDefaults) {
  const ParsedOptions defaults = parseOptions({}, {"/ref", "/k.plist"});
  ASSERT_TRUE(defaults.error.empty());
  EXPECT_EQ(defaults.options.referenceDir, "/ref");
  EXPECT_EQ(defaults.options.effectivePhraseFile(), "/ref/eval-phrases.txt");
  EXPECT_EQ(defaults.options.noise.size(), 3u);
  EXPECT_EQ(defaults.options.keyboardDefinitions, "/k.plist");

  const ParsedOptions p = parseOptions(
      {"--mode", "1d", "--noise=0.3,0.5:0.25", "--seed", "42", "--phrases", "10", "--json", "--reference", "/r",
       "--phrase-file", "/p.txt", "--no-emoji", "--aspect-ratio", "1.5", "--keyboards", "/other.plist"},
      {"/ref", "/k.plist"});
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_EQ(p.options.modes, std::vector<Mode>{Mode::OneD});
  // One number is the same distance in points on both axes; two are taken as they stand.
  EXPECT_EQ(p.options.noise, (std::vector<NoiseLevel>{{0.3, 0.3, true}, {0.5, 0.25, false}}));
  EXPECT_EQ(p.options.seed, 42u);
  EXPECT_EQ(p.options.phrases, 10u);
  EXPECT_TRUE(p.options.json);
  EXPECT_FALSE(p.options.includeEmoji);
  EXPECT_TRUE(p.options.smartSpace);
  EXPECT_EQ(p.options.effectivePhraseFile(), "/p.txt");
  EXPECT_EQ(p.options.aspectRatio, 1.5);
  EXPECT_EQ(p.options.keyboardDefinitions, "/other.plist");
  EXPECT_FALSE(p.options.savings);
  EXPECT_EQ(p.options.language, "en");
}

TEST(OptionsTest, SavingsAndAnotherLanguage) {
  const ParsedOptions p =
      parseOptions({"--savings", "--bar", "5", "--learn", "--language", "de"}, {"/data/bundle/en", "/k.plist"});
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_TRUE(p.options.savings);
  EXPECT_TRUE(p.options.learn);
  EXPECT_EQ(p.options.bar, 5u);
  EXPECT_EQ(p.options.language, "de");
  EXPECT_EQ(p.options.referenceDir, "/data/bundle/de") << "the language's folder beside the English one";
  // A folder given with --reference wins over the one worked out from the language.
  const ParsedOptions given = parseOptions({"--language", "de", "--reference", "/mine"}, {"/data/bundle/en", "/k"});
  EXPECT_EQ(given.options.referenceDir, "/mine");
}

TEST(NoiseLevelTest, OneNumberIsTheSameDistanceInPointsAlongBothAxes) {
  // Keys 32 points wide on rows 54 points apart: 0.4 key widths is 12.8 points, 0.237 row pitches.
  const NoiseLevel same = NoiseLevel{0.4, 0.4, true}.forKeys(32, 54);
  EXPECT_DOUBLE_EQ(same.x, 0.4);
  EXPECT_DOUBLE_EQ(same.y, 0.4 * 32 / 54);
  const NoiseLevel given{0.4, 0.1, false};
  EXPECT_EQ(given.forKeys(32, 54), given);
}

// The message only has to appear somewhere in the error. "12abc" guards against a number parser
// that stops at the first bad character and accepts 12. For --bar, 0 and 11 are both refused.
// "../x" would point outside the folder that holds the languages, since the code becomes a folder
// name.
TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  for (const Case& c :
       {Case{{"--frobnicate"}, "unknown option '--frobnicate'"}, Case{{"--mode", "3d"}, "--mode must be"},
        Case{{"--mode"}, "needs a value"}, Case{{"--noise", "0.2,,0.4"}, "--noise must be"},
        Case{{"--noise", "-0.1"}, "--noise must be"}, Case{{"--noise", "0.1:0.2:0.3"}, "--noise must be"},
        Case{{"--seed", "-1"}, "--seed must be"}, Case{{"--phrases", "0"}, "--phrases must be"},
        Case{{"--phrases", "12abc"}, "--phrases must be"}, Case{{"--aspect-ratio", "0"}, "--aspect-ratio must be"},
        Case{{"--json=yes"}, "takes no value"}, Case{{"--bar", "0"}, "--bar must be"},
        Case{{"--bar", "11"}, "--bar must be"}, Case{{"--learn"}, "--learn goes with --savings"},
        Case{{"--language", "../x"}, "--language needs a language code"}}) {
    const ParsedOptions p = parseOptions(c.args, {"/ref", "/k.plist"});
    EXPECT_NE(p.error.find(c.message), std::string::npos) << c.args[0] << ": " << p.error;
  }
}

}  // namespace
}  // namespace wordloom::bench
