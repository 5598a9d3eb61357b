// orvala-sim as the phone: the keyboard plug-in under the app's field, reached by touches on its
// views. Each run has a platform root of its own, so no run learns from another.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/ui/drawing/Image.h"
#include "tools/orvala-sim/support/SimProgram.h"

namespace orvalasim::testing {
namespace {
namespace fs = std::filesystem;

// The width and height in pixels of a PNG file, or (0, 0) when it is none.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& file) {
  const auto image = platform::Image::contentsOfFile(file);
  if (!image) return {0, 0};
  return {image->pixelWidth(), image->pixelHeight()};
}

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Phone : public ::testing::Test {
 protected:
  void SetUp() override {
    data = builtEnglishData();
    if (data.empty()) GTEST_SKIP() << "no English data in the build (scripts/setup.sh builds it)";
  }
  // A run on a new device of its own.
  SimRun run(std::vector<std::string> arguments, const std::string& input = "") {
    arguments.insert(arguments.begin(), {"--data", data.string()});
    roots.emplace_back(std::make_unique<TempDir>());
    return runSim(roots.back()->path(), arguments, input);
  }
  // The bar's entry `n` in a "  bar: [0] ..." line.
  static std::string barEntry(const std::string& line, int n) {
    const std::string tag = "[" + std::to_string(n) + "] \"";
    const auto at = line.find(tag);
    if (at == std::string::npos) return "";
    const std::string rest = line.substr(at + tag.size());
    return rest.substr(0, rest.find('"'));
  }

  fs::path data;
  std::vector<std::unique_ptr<TempDir>> roots;
  TempDir pictures;
};

TEST_F(Phone, TouchesOnTheKeysGiveTheTextOfTheDirectPathForTheSameSeedAndNoise) {
  for (const char* mode : {"2d", "1d"}) {
    SCOPED_TRACE(mode);
    const std::vector<std::string> arguments = {
        "--type", "the quick brown fox jumps over the lazy dog", "--noise", "0.3", "--seed", "1", "--mode", mode};
    const SimRun touched = run(arguments);
    std::vector<std::string> directly = arguments;
    directly.push_back("--direct");
    const SimRun direct = run(directly);
    ASSERT_EQ(touched.exitCode, 0) << touched.err;
    ASSERT_EQ(direct.exitCode, 0) << direct.err;
    EXPECT_NE(touched.out.find("the keyboard plug-in "), std::string::npos) << touched.out;
    EXPECT_NE(direct.out.find("without the keyboard's views"), std::string::npos) << direct.out;
    EXPECT_FALSE(touched.finalText().empty());
    EXPECT_EQ(touched.finalText(), direct.finalText()) << touched.out << "\n----\n" << direct.out;
    EXPECT_EQ(touched.linesStartingWith("  wrote "), direct.linesStartingWith("  wrote "));
  }
}

TEST_F(Phone, ACandidateIsTappedOnItsCellOfTheBar) {
  const SimRun picked = run({"--noise", "0"}, "wirld\n:2\n");
  ASSERT_EQ(picked.exitCode, 0) << picked.err;
  const auto bars = picked.linesStartingWith("  bar: ");
  ASSERT_FALSE(bars.empty()) << picked.out;
  const std::string second = barEntry(bars[0], 2);
  ASSERT_FALSE(second.empty()) << bars[0];
  EXPECT_EQ(picked.finalText(), second + " ");
  EXPECT_NE(picked.out.find("candidate 2 of the bar"), std::string::npos) << picked.out;
  // The literal reading, entry 0, is a cell too.
  const SimRun literal = run({"--noise", "0"}, "zorblax\n:0\n");
  ASSERT_EQ(literal.exitCode, 0) << literal.err;
  EXPECT_EQ(literal.finalText(), "Zorblax ");
}

TEST_F(Phone, AHeldDeleteKeyRepeatsAsTheDirectPathDoes) {
  const std::string input = "one two three four five six\n:hold-del 1.1s\n";
  const SimRun held = run({"--noise", "0"}, input);
  const SimRun direct = run({"--noise", "0", "--direct"}, input);
  ASSERT_EQ(held.exitCode, 0) << held.err;
  // Held past 1 s the key has fired three times: a letter, then two words.
  EXPECT_EQ(held.finalText(), direct.finalText()) << held.out << "\n----\n" << direct.out;
  EXPECT_EQ(held.finalText(), "One two three four ") << held.out;
  // A tap on the key takes one letter.
  const SimRun tapped = run({"--noise", "0"}, "one two\n:back\n");
  EXPECT_EQ(tapped.finalText(), "One tw") << tapped.out;
  const SimRun bad = run({"--noise", "0"}, "one\n:hold-del forever\n");
  EXPECT_NE(bad.out.find(":hold-del needs how long"), std::string::npos) << bad.out;
}

TEST_F(Phone, TheNumbersKeyShowsTheNumbersAndBringsTheLettersBack) {
  const SimRun result = run({"--noise", "0"}, "call me at\n:space\n:numbers\n:keys 42\n:numbers\n:keys ok\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.linesStartingWith("  keyboard: "),
            (std::vector<std::string>{"  keyboard: numbers", "  keyboard: 2-D letters"}))
      << result.out;
  EXPECT_EQ(result.finalText(), "Call me at 42ok") << result.out;
  // In 1-D too; and the shift key goes on to the symbols.
  const SimRun symbols = run({"--noise", "0", "--mode", "1d"}, ":numbers\n:shift\n:numbers\n");
  ASSERT_EQ(symbols.exitCode, 0) << symbols.err;
  EXPECT_EQ(symbols.linesStartingWith("  keyboard: "),
            (std::vector<std::string>{"  keyboard: numbers", "  keyboard: symbols", "  keyboard: 1-D letters"}))
      << symbols.out;
}

TEST_F(Phone, OnTheEmojiBoardEmojiFindsItsABCKeyAndNumbersSaysWhatTheBoardOffers) {
  const SimRun result = run({"--noise", "0"}, ":emoji\n:numbers\n:emoji\n:keys ok\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.linesStartingWith("  keyboard: "),
            (std::vector<std::string>{"  keyboard: emoji board", "  keyboard: emoji board", "  keyboard: 2-D letters"}))
      << result.out;
  EXPECT_EQ(result.out.find("shows no key for"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("orvala-sim: the emoji board shows no \"123\" key: it offers its emoji, the categories "
                            "under them and \"ABC\" (:emoji)"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.finalText(), "Ok") << result.out;
  // Letters typed while the board shows: the person goes back to the letters first, and the first
  // letter lands on its key.
  const SimRun typed = run({"--noise", "0"}, ":emoji\nhi\n");
  ASSERT_EQ(typed.exitCode, 0) << typed.err;
  EXPECT_EQ(typed.finalText(), "Hi ") << typed.out;
}

// Exact taps through the keys: characters off the letters page (the apostrophe from the
// numbers page), and a word's letters keep their taps across the page change, in both modes.
TEST_F(Phone, WordsWithMarksFromOtherPagesAreWrittenAsTyped) {
  struct Row {
    const char* typed;
    const char* written;
  };
  const Row rows[] = {
      {"I don't know", "I don't know"},
      {"it isn't", "It isn't"},
      {"didn't", "Didn't"},
      {"aren't", "Aren't"},
      {"wasn't", "Wasn't"},
      {"hasn't", "Hasn't"},
      {"couldn't wouldn't shouldn't", "Couldn't wouldn't shouldn't"},
      {"weren't", "Weren't"},
      {"doesn't", "Doesn't"},
      {"at seven o'clock", "At seven o'clock"},
      {"she isn't", "She isn't"},
  };
  std::string input;
  for (const Row& row : rows) input += std::string(row.typed) + "\n:return\n";
  for (const char* mode : {"2d", "1d"}) {
    SCOPED_TRACE(mode);
    const SimRun result = run({"--noise", "0", "--mode", mode}, input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto lines = result.finalLines();
    ASSERT_GT(lines.size(), std::size(rows)) << result.out;
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(lines[i], rows[i].written) << result.out;
  }
}

// Letters without keys of their own come from their base key's balloon (a long press and a slide)
// and stand as chosen; a word before "@" or after "http://" is an address, kept as typed, up
// to the end of its line.
TEST_F(Phone, LettersFromBalloonsAndAddressesAreWrittenAsTyped) {
  struct Row {
    const char* typed;
    const char* written;
  };
  const Row rows[] = {
      {"her résumé", "Her résumé"},
      {"so naïve", "So naïve"},
      {"the façade", "The façade"},
      {"Straße", "Straße"},
      {"see http://example.com/bob or write to bob@example.net.",
       "See http://example.com/bob or write to bob@example.net."},
      // The address ends at the line break: the next line begins a sentence.
      {"then call me", "Then call me"},
  };
  std::string input;
  for (const Row& row : rows) input += std::string(row.typed) + "\n:return\n";
  const SimRun result = run({"--noise", "0"}, input);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto lines = result.finalLines();
  ASSERT_GT(lines.size(), std::size(rows)) << result.out;
  for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(lines[i], rows[i].written) << result.out;
  // From a script line: the letter its key's balloon offers, and why another cannot be chosen.
  const SimRun script = run({"--noise", "0"}, "caf\n:balloon é\n:space\n:balloon x\n:balloon €\n");
  ASSERT_EQ(script.exitCode, 0) << script.err;
  EXPECT_EQ(script.finalText().rfind("Café ", 0), 0u) << script.out;
  EXPECT_NE(script.out.find("orvala-sim: \"x\" has a key of its own"), std::string::npos) << script.out;
  EXPECT_NE(script.out.find("orvala-sim: no key's balloon offers \"€\""), std::string::npos) << script.out;
  const SimRun oneD = run({"--noise", "0", "--mode", "1d"}, ":balloon é\nStraße\n");
  EXPECT_NE(oneD.out.find("orvala-sim: the 1-D letters have no balloons"), std::string::npos) << oneD.out;
  // A letter no key offers is said to be left out, not typed as another.
  EXPECT_NE(oneD.out.find("  no key types \"ß\": left out"), std::string::npos) << oneD.out;
}

// Shift before each capital of "GNOME" comes twice in quick succession and locks the caps; the
// typist releases them for the small letters after, as a person who sees them does.
TEST_F(Phone, AfterAWordOfCapitalsTheSmallLettersAreSmall) {
  for (const char* noise : {"0", "0.05"}) {
    SCOPED_TRACE(noise);
    const SimRun result = run({"--noise", noise, "--type", "the GNOME desktop is nice"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.finalText(), "The GNOME desktop is nice ") << result.out;
  }
}

TEST_F(Phone, TheModePanSwitchesTheLettersAndTypesNothing) {
  const SimRun result = run({"--noise", "0"}, "hello\n:space\n:mode\nthere\n:space\n:mode\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.linesStartingWith("  keyboard: "),
            (std::vector<std::string>{"  keyboard: 1-D letters", "  keyboard: 2-D letters"}))
      << result.out;
  EXPECT_EQ(result.finalText(), "Hello there ") << result.out;
}

TEST_F(Phone, ExactTapsSentBeforeTheAnswersComeOutAsTyped) {
  const SimRun result = run({"--noise", "0"}, ":hold\nhello\n:wait\n:space\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.finalText(), "Hello ") << result.out;
}

TEST_F(Phone, ScreenshotsAndFramesShowTheChosenDevice) {
  struct Case {
    std::vector<std::string> arguments;
    std::uint32_t width, height;  // pixels, at two per point
  };
  const Case cases[] = {
      {{}, 750, 1334},
      {{"--device", "iPhone5"}, 640, 1136},
      {{"--device", "iPhone6Plus", "--landscape"}, 1472, 828},
      {{"--device", "iPad", "--mode", "1d"}, 1536, 2048},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path shot = pictures.path() / ("shot-" + std::to_string(n++) + ".png");
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--noise", "0", "--type", "hi", "--screenshot", shot.string()});
    const SimRun result = run(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.linesStartingWith("screenshot: "), (std::vector<std::string>{"screenshot: " + shot.string()}));
    EXPECT_EQ(pngSize(shot), std::make_pair(c.width, c.height)) << result.out;
  }
  // A frame after every step: the start, and each of the two letters and the space.
  const fs::path frames = pictures.path() / "frames";
  const SimRun framed = run({"--noise", "0", "--type", "hi", "--frames", frames.string()});
  ASSERT_EQ(framed.exitCode, 0) << framed.err;
  int written = 0;
  for (const auto& entry : fs::directory_iterator(frames)) written += entry.path().extension() == ".png" ? 1 : 0;
  EXPECT_EQ(written, 4);
  EXPECT_EQ(framed.linesStartingWith("frames: "), (std::vector<std::string>{"frames: 4 in " + frames.string()}));
}

TEST_F(Phone, TheThemeIsChosenByName) {
  const fs::path plain = pictures.path() / "plain.png";
  const fs::path dark = pictures.path() / "dark.png";
  ASSERT_EQ(run({"--noise", "0", "--type", "hi", "--screenshot", plain.string()}).exitCode, 0);
  const SimRun themed = run({"--noise", "0", "--type", "hi", "--theme", "Dark", "--screenshot", dark.string()});
  ASSERT_EQ(themed.exitCode, 0) << themed.err;
  EXPECT_NE(fileBytes(plain), fileBytes(dark));
  const SimRun unknown = run({"--theme", "Plaid", "--type", "hi"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("there is no theme 'Plaid' (the themes: "), std::string::npos) << unknown.err;
}

}  // namespace
}  // namespace orvalasim::testing
