// orvala-sim run as a user runs it: each test in a platform root of its own.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/orvala-sim/support/SimProgram.h"

namespace orvalasim::testing {
namespace {
namespace fs = std::filesystem;

// Counts newline characters, so an unterminated last line does not count: "a\nb" gives 1. A count
// of 2 for an error therefore also means that its second line is ended.
int countLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// GoogleTest builds a new fixture object for each test, so `dir` is new for each test while the
// runs inside one test share it. Learned words and the console log therefore carry over from one
// run() to the next, and two tests below depend on that.
class SimProgram : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the bodies may take `data` to be
  // non-empty.
  void SetUp() override {
    data = builtEnglishData();
    if (data.empty()) GTEST_SKIP() << "no English data in the build (scripts/setup.sh builds it)";
  }
  // Typing runs: the build's data, the given arguments.
  SimRun run(std::vector<std::string> arguments, const std::string& input = "") {
    // The vector is a copy, so a caller can pass the same arguments again. --data goes first
    // because the last of a repeated option wins: a test that passes its own --data still gets it.
    arguments.insert(arguments.begin(), {"--data", data.string()});
    return runSim(dir.path(), arguments, input);
  }
  // Only builds the path and creates nothing, so a test can ask whether the keyboard itself has
  // written there. It has to follow the layout the keyboard's process uses below "device".
  fs::path mutableFolder() const {
    return dir.path() / "device" / "Processes" / "OrvalaKeyboard" / "Library" / "Caches" / "OrvalaMutable" / "en";
  }

  TempDir dir;
  fs::path data;
};

// A plain TEST and not the fixture, so these checks run in a build without English data as well.
TEST(SimProgramErrors, UsageMistakesGetOneMessageAndStatusTwo) {
  TempDir dir;
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "orvala-sim: unknown option '--frobnicate'"},
      {{"--mode", "3d"}, "orvala-sim: --mode is 1d or 2d, not '3d'"},
      {{"--noise"}, "orvala-sim: --noise needs a value"},
  };
  for (const Case& c : cases) {
    const SimRun result = runSim(dir.path(), c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.message;
    // rfind with position 0 can match only at the start, so the result is 0 exactly when the error
    // output begins with the message, and npos otherwise.
    EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    EXPECT_EQ(countLines(result.err), 2) << "the message and where the usage is: " << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    // Nothing of the device is laid out for a command line that is wrong.
    EXPECT_FALSE(fs::exists(dir.path() / "device"));
  }
  // Help that was asked for is no mistake: it goes to standard output with status 0, where the
  // cases above leave standard output empty.
  const SimRun help = runSim(dir.path(), {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: orvala-sim"), std::string::npos);
}

TEST(SimProgramErrors, AMissingDataFolderIsNamed) {
  TempDir dir;
  const fs::path missing = dir.path() / "no-such-data";
  const SimRun result = runSim(dir.path(), {"--data", missing.string(), "--type", "hello"});
  EXPECT_EQ(result.exitCode, 1);
  // Compared whole, unlike the messages further down, so the path, the hint in brackets and the
  // closing newline are all part of what is fixed here.
  EXPECT_EQ(result.err, "orvala-sim: no English language data in " + missing.string() +
                            " (scripts/setup.sh builds it; --data names another folder)\n");
  EXPECT_TRUE(result.out.empty());

  // A folder without the engine's files is missing data too.
  fs::create_directories(dir.path() / "empty");
  const SimRun empty = runSim(dir.path(), {"--data", (dir.path() / "empty").string(), "--type", "hello"});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_NE(empty.err.find("no English language data in"), std::string::npos) << empty.err;

  // A folder whose lexicon is damaged is said at once, not awaited for the load time-out.
  fs::create_directories(dir.path() / "damaged");
  // Both engine files exist this time, so the run gets past the "no English language data" answer
  // and has to report data that "cannot be used". Each stream is a temporary that closes at the
  // end of its statement, so the files are complete before the program starts.
  std::ofstream(dir.path() / "damaged" / "reference.ver") << "schema\t3\nvocab\t1\n";
  std::ofstream(dir.path() / "damaged" / "reference.db") << std::string(8192, 'g');
  const SimRun damaged = runSim(dir.path(), {"--data", (dir.path() / "damaged").string(), "--type", "hello"});
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_NE(damaged.err.find("orvala-sim: the English language data in " + (dir.path() / "damaged").string() +
                             " cannot be used"),
            std::string::npos)
      << damaged.err;

  // Without --data the build's data is used, and it must be there to reach the resources.
  if (builtEnglishData().empty()) GTEST_SKIP() << "no English data in the build (scripts/setup.sh builds it)";
  // Only the resources are wrong here. The skip just above comes after the checks that need no
  // built data, so those have run by then.
  const SimRun noResources = runSim(dir.path(), {"--resources", (dir.path() / "empty").string(), "--type", "hello"});
  EXPECT_EQ(noResources.exitCode, 1);
  EXPECT_NE(noResources.err.find("no keyboard definitions (orvala_keyboards_ios.plist) in"), std::string::npos)
      << noResources.err;
}

TEST_F(SimProgram, ALanguageThatIsNotInstalledIsRefused) {
  const SimRun french = run({"--language", "fr", "--type", "bonjour"});
  EXPECT_EQ(french.exitCode, 1);
  // The root is new and nothing was installed in it, so the pack cannot be there. The message must
  // give the full path, which tells the user where a pack would have to go.
  const fs::path pack =
      dir.path() / "device" / "AppGroups" / "group.com.orvala.OrvalaKeyboard" / "LanguagePacks" / "fr";
  EXPECT_NE(
      french.err.find("orvala-sim: the language 'fr' is not installed (no language pack in " + pack.string() + ")"),
      std::string::npos)
      << french.err;
  EXPECT_TRUE(french.out.empty());

  // A code that could reach outside the container names no folder at all.
  const SimRun escape = run({"--language", "../en", "--type", "hello"});
  // Status 1, as for a language that is not installed, and not the 2 of a usage mistake.
  EXPECT_EQ(escape.exitCode, 1);
  EXPECT_NE(escape.err.find("orvala-sim: '../en' is not a language code"), std::string::npos) << escape.err;
}

TEST_F(SimProgram, TypesASentenceIntoTheAppsField) {
  const SimRun result = run({"--type", "the dog will be here soon", "--noise", "0"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The capital is the keyboard's doing, as the typist was given "the". The last word gets its
  // space too, hence the one at the end.
  EXPECT_EQ(result.finalText(), "The dog will be here soon ");
  // One report per word, with what the bar offered and the field after it.
  EXPECT_EQ(result.linesStartingWith("\"").size(), 6u) << result.out;
  EXPECT_EQ(result.linesStartingWith("  field: ").size(), 6u);
  // Index 1 is the second word. The line shows the whole field so far and not just the word that
  // was added.
  EXPECT_EQ(result.linesStartingWith("  field: ")[1], "  field: \"The dog \"");
  EXPECT_NE(result.out.find("\"dog\": taps read \"dog\"; candidates: \"dog\""), std::string::npos) << result.out;
  // "The" counts as intended for "the" because a sentence start excuses the capital. Comparing
  // with a vector of one also fixes that the summary is printed once.
  EXPECT_EQ(result.linesStartingWith("words as intended: "),
            (std::vector<std::string>{"words as intended: 6 of 6 (100%)"}));

  // Punctuation and digits come exactly; after the keyboard's own space behind a comma or full
  // stop the typist adds none, and the new sentence starts with a capital.
  const SimRun punctuated = run({"--type", "well, it works. see you at 5", "--noise", "0"});
  ASSERT_EQ(punctuated.exitCode, 0) << punctuated.err;
  // "See" has its capital only if the full stop and the space after it were seen as a sentence
  // end. A second space after "well," or "works." would show up here as well.
  EXPECT_EQ(punctuated.finalText(), "Well, it works. See you at 5 ");
}

TEST_F(SimProgram, NoisyTapsAreSeededAndMostlyRightInBothModes) {
  const std::vector<std::string> sentence = {
      "--type", "the quick brown fox jumps over the lazy dog", "--noise", "0.3", "--seed", "1"};
  for (const char* mode : {"2d", "1d"}) {
    // A copy for each mode, because `sentence` is used again below without --mode and must then
    // run in the default mode.
    std::vector<std::string> arguments = sentence;
    arguments.insert(arguments.end(), {"--mode", mode});
    const SimRun first = run(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto share = first.linesStartingWith("words as intended: ");
    ASSERT_EQ(share.size(), 1u) << first.out;
    int right = 0;
    ASSERT_EQ(std::sscanf(share[0].c_str(), "words as intended: %d of 9", &right), 1) << share[0];
    // A floor and not an exact count: with noise, what comes out depends on the language data, so
    // 5 of the 9 words is enough.
    EXPECT_GE(right, 5) << mode << ": " << first.out;
  }
  // The same seed types the same taps: the literal readings repeat.
  const SimRun again = run(sentence);
  const SimRun other = run({"--type", "the quick brown fox jumps over the lazy dog", "--noise", "0.3", "--seed", "2"});
  const SimRun same = run(sentence);
  // Keeps a report line up to "; candidates", such as "dog": taps read "dog". The runs share one
  // root, so the bar may change with what earlier runs taught the keyboard, while the taps depend
  // on the seed. A line without that part stays whole, since substr accepts npos as a length.
  auto readings = [](const SimRun& r) {
    std::vector<std::string> out;
    for (const std::string& line : r.linesStartingWith("\"")) out.push_back(line.substr(0, line.find("; candidates")));
    return out;
  };
  EXPECT_EQ(readings(again), readings(same));
  EXPECT_NE(readings(again), readings(other));
}

// The last word of an input line waits for its space, so that a command can still act on it. Here
// :del takes "wirld" back and leaves "Hello ", then "there" is typed and gets its space on :quit,
// which gives "Hello there ".
TEST_F(SimProgram, StandardInputCommandsPickDeleteAndQuit) {
  // "wirld" is taken back before its space; a bar entry that does not exist changes nothing; an
  // unknown command is reported and reading goes on; after :quit nothing more is typed.
  const SimRun result = run({"--noise", "0"}, "hello wirld\n:del\n:99\n:frob\nthere\n:quit\nnever\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.finalText(), "Hello there ");
  EXPECT_NE(result.out.find("the bar has no candidate 99"), std::string::npos) << result.out;
  // Reported on standard output among the typing reports, and the status stays 0: a mistyped
  // command does not make the run fail.
  EXPECT_NE(result.out.find("orvala-sim: unknown command \":frob\""), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("\"never\""), std::string::npos) << result.out;

  // :N in place of the space writes that entry of the bar, with the space after it.
  const SimRun picked = run({"--noise", "0"}, "wirld\n:1\n");
  ASSERT_EQ(picked.exitCode, 0) << picked.err;
  const auto bars = picked.linesStartingWith("  bar: ");
  ASSERT_FALSE(bars.empty()) << picked.out;
  // Entries are quoted: "[1] \"word\"".
  const std::string first = bars[0].substr(bars[0].find("[1] \"") + 5);
  const std::string candidate = first.substr(0, first.find('"'));
  EXPECT_EQ(picked.finalText(), candidate + " ");
  EXPECT_NE(picked.out.find("candidate 1 of the bar"), std::string::npos) << picked.out;
}

TEST_F(SimProgram, KeysSpaceReturnAndBackspaceShowTheTextAsMeant) {
  struct Case {
    const char* name;
    std::string input;
    std::string text;
  };
  // :keys types letters and leaves the word open, so "ok" less its "k" plus :keys k ends without a
  // space. In the last case the answer to "o" is held back, so :0 takes the entry still standing
  // for "hel" and the text is "Hel ", not "Hello ".
  const Case cases[] = {
      {"a habitual space after the comma's own", "wait,\n:space\nwhat\n", "Wait, what "},
      {"a habitual space after the full stop's own", "end.\n:space\n", "End. "},
      {"double space makes a full stop", "done\n:space\n:space\n", "Done. "},
      {"return after a word", "hello\n:return\n", "Hello\n"},
      {"backspace leaves the shorter word as it is", "a line\n:back\n", "A lin"},
      {"typing on after a backspace", "it is ok\n:back\n:keys k\n", "It is ok"},
      {"an apostrophe inside a word", "I can't\n", "I can't "},
      {"an address", "www.example.com\n", "www.example.com "},
      {"a pick while the word's answer is held back", ":keys hel\n:hold\n:keys o\n:space\n:0\n:wait\n", "Hel "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases run one after another in the same root, so the keyboard keeps what it learned from
    // earlier ones. Keep that in mind when adding or moving a case.
    const SimRun result = run({"--noise", "0"}, c.input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.finalText(), c.text) << result.out;
  }
}

TEST_F(SimProgram, TheMeantWordJudgesTheTypedOne) {
  const SimRun meant = run({"--noise", "0", "--type", "see you tomorow", "--meant", "see you tomorrow"});
  ASSERT_EQ(meant.exitCode, 0) << meant.err;
  EXPECT_NE(meant.out.find("\"tomorow\" (meant \"tomorrow\")"), std::string::npos) << meant.out;
  // "tomorow" counts as right because it came out as the meant "tomorrow". Judged by the typed
  // spelling, the correction would be a miss.
  EXPECT_EQ(meant.linesStartingWith("words as intended: "),
            (std::vector<std::string>{"words as intended: 3 of 3 (100%)"}));
  const SimRun pairs = run({"--noise", "0"}, "see you tomorow=tomorrow\n");
  ASSERT_EQ(pairs.exitCode, 0) << pairs.err;
  EXPECT_NE(pairs.out.find("(meant \"tomorrow\")"), std::string::npos) << pairs.out;
  EXPECT_EQ(pairs.finalText(), "See you tomorrow ");

  // Two words against one cannot be paired, and this is a mistake in the command line, hence
  // status 2.
  const SimRun uneven = run({"--type", "one two", "--meant", "one"});
  EXPECT_EQ(uneven.exitCode, 2);
  EXPECT_NE(uneven.err.find("orvala-sim: --meant needs as many words as --type"), std::string::npos) << uneven.err;
}

TEST_F(SimProgram, InputIsEchoedWithControlCharactersEscapedAndANulSaidAloud) {
  // The length is given because a string made from the literal alone would end at the NUL, after
  // "hi". It is 9 bytes for the first line, 9 for the second and 6 for ":help" with its newline:
  // 24. Change it along with the text.
  const SimRun result = run({"--noise", "0"}, std::string("hi\0there\n\x1b[1mbold\n:help\n", 24));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("orvala-sim: the line holds a NUL character, typed as a space"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\"there\""), std::string::npos) << "the word after the NUL is typed";
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
  EXPECT_NE(result.out.find("\\x1b"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(":return"), std::string::npos) << ":help lists the commands";

  const SimRun version = run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("orvala-sim ", 0), 0u) << version.out;
}

TEST_F(SimProgram, TheKeyboardsConsoleStampsItsLinesAndSeparatesRuns) {
  // Both runs write to the same log, so the second must append. If it replaced the file, only one
  // separator would be counted below.
  ASSERT_EQ(run({"--noise", "0", "--type", "one"}).exitCode, 0);
  ASSERT_EQ(run({"--noise", "0", "--type", "two"}).exitCode, 0);
  std::ifstream in(dir.path() / "device" / "Processes" / "OrvalaKeyboard" / "console.log");
  ASSERT_TRUE(in) << "no console file";
  std::string line;
  int runs = 0;
  int lines = 0;
  while (std::getline(in, line)) {
    if (line.rfind("==== orvala-sim run, ", 0) == 0) {
      ++runs;
      continue;
    }
    ++lines;
    // "2026-12-31 07:05:09.123 ..."
    ASSERT_GE(line.size(), 24u) << line;
    // The positions follow from the stamp: the year fills 0 to 3, the date ends at 9, the time at
    // 18 and the milliseconds at 22. The length check comes first because index 23 must exist.
    EXPECT_EQ(line[4], '-') << line;
    EXPECT_EQ(line[10], ' ') << line;
    EXPECT_EQ(line[19], '.') << line;
    EXPECT_EQ(line[23], ' ') << line;
  }
  EXPECT_EQ(runs, 2);
  // Without this, a log holding nothing but separators would pass, as the stamp checks would never
  // run.
  EXPECT_GT(lines, 0);
}

TEST_F(SimProgram, AWordLearnedInOneRunIsOfferedInTheNext) {
  // Unknown to the lexicon, "zorblax" comes out as something else until the literal reading is
  // picked; from then on it is the user's word, in the mutable folder.
  const SimRun before = run({"--noise", "0.3", "--seed", "4"}, "zorblax\n");
  ASSERT_EQ(before.exitCode, 0) << before.err;
  EXPECT_NE(before.finalText(), "Zorblax ") << before.out;

  // Without noise the taps spell "zorblax" exactly, so entry 0, the literal reading, is the word
  // to be learned.
  const SimRun learning = run({"--noise", "0"}, "zorblax\n:0\n");
  ASSERT_EQ(learning.exitCode, 0) << learning.err;
  EXPECT_EQ(learning.finalText(), "Zorblax ");
  EXPECT_TRUE(fs::exists(mutableFolder() / "main.db"));

  // Same noise, seed and input as `before`, so the taps are the same. The different result can
  // only come from what the run in between left in the root.
  const SimRun after = run({"--noise", "0.3", "--seed", "4"}, "zorblax\n");
  ASSERT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(after.finalText(), "Zorblax ") << after.out;
}

}  // namespace
}  // namespace orvalasim::testing
