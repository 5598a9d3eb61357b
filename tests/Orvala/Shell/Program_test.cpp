// The orvala program: its script language, and whole scripted runs of the program in a process
// of its own against a phone of their own, with a keyboard process beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Orvala/Program/AppScript.h"
#include "Platform/foundation/TemporaryDirectory.h"

namespace orvala::program {
namespace {

namespace fs = std::filesystem;

// Runs the parser over a table that covers its three outcomes: a command, a line with nothing to
// do, and an error.
TEST(AppScript, LinesBecomeCommandsOrClearErrors) {
  // A null verb with an empty error is a blank or comment line, which parses well but gives no
  // command. A null verb with an error text is a line that must be refused with exactly that
  // message.
  struct Case {
    const char* line;
    const char* verb;  // nullptr: no command
    std::vector<std::string> words;
    const char* error;
  };
  // Unquoted words after "tap" or "wait-for" are joined into one title, so tap Keyboard Settings
  // and its quoted form give the same single word. After "row" they stay apart: tap row 3.0 gives
  // "row" and "3.0". A carriage return at the end is dropped, and \" inside quotation marks stands
  // for the mark itself.
  const std::vector<Case> cases = {
      {"", nullptr, {}, ""},
      {"   # a comment", nullptr, {}, ""},
      {"tap \"Keyboard Settings\"", "tap", {"Keyboard Settings"}, ""},
      {"tap Keyboard Settings", "tap", {"Keyboard Settings"}, ""},
      {"tap 355,20", "tap", {"355,20"}, ""},
      {"tap row 3.0", "tap", {"row", "3.0"}, ""},
      {"swipe left\r", "swipe", {"left"}, ""},
      {"type \"say \\\"hi\\\"\"", "type", {"say \"hi\""}, ""},
      {"share", "share", {}, ""},
      {"wait 0.5", "wait", {"0.5"}, ""},
      {"wait-for \"[progress 25%]\"", "wait-for", {"[progress 25%]"}, ""},
      {"wait-for Tap to install", "wait-for", {"Tap to install"}, ""},
      {"tap row 0 \"Fran\u00e7ais\"", "tap", {"row", "0", "Fran\u00e7ais"}, ""},
      {"swipe row 0.2", "swipe", {"row", "0.2"}, ""},
      {"swipe row 0 Deutsch", "swipe", {"row", "0", "Deutsch"}, ""},
      {"swipe row", nullptr, {}, "swipe row takes a section and a title, or section.row"},
      {"tap row 0.1 Deutsch", nullptr, {}, "a row by its title takes a section without a row number"},
      {"wait-for", nullptr, {}, "wrong number of arguments for \"wait-for\""},
      {"swipe up", nullptr, {}, "swipe takes left, right or down, and a point it passes through"},
      {"swipe down", "swipe", {"down"}, ""},
      {"swipe left 187,500", "swipe", {"left", "187,500"}, ""},
      {"swipe down here", nullptr, {}, "swipe takes left, right or down, and a point it passes through"},
      {"wait soon", nullptr, {}, "wait takes a number"},
      {"tap", nullptr, {}, "wrong number of arguments for \"tap\""},
      {"back now", nullptr, {}, "wrong number of arguments for \"back\""},
      {"tap \"open", nullptr, {}, "unclosed quotation mark"},
      {"fly away", nullptr, {}, "unknown command \"fly\""},
  };
  for (const Case& c : cases) {
    // Names the script line in a failure, since all cases share the same checks.
    SCOPED_TRACE(c.line);
    const auto parsed = parseScriptLine(c.line);
    EXPECT_EQ(parsed.message(), c.error);
    ASSERT_EQ(parsed.isOk(), std::string(c.error).empty());
    // The result holds an optional inside an optional: the outer one is empty on an error, the
    // inner one for a blank line or comment. value_or flattens both to "no command".
    const std::optional<ScriptCommand> command = parsed.toOptional().value_or(std::nullopt);
    ASSERT_EQ(command.has_value(), c.verb != nullptr);
    if (command) {
      EXPECT_EQ(command->verb, c.verb);
      EXPECT_EQ(command->words, c.words);
    }
  }
  // A point needs two numbers with a comma between them; one number alone or letters give no
  // value.
  EXPECT_EQ(parsePoint("12.5,40"), std::make_pair(12.5, 40.0));
  EXPECT_FALSE(parsePoint("12"));
  EXPECT_FALSE(parsePoint("a,b"));
}

// One phone for a test: its root, the app's runs and the keyboard's process.
class ScriptedRuns : public ::testing::Test {
 protected:
  // status is what pclose returns, not a plain exit code. 0 means the program ended normally with
  // success, and -1 is left when the shell could not be started.
  struct Run {
    int status;
    std::string out;
  };
  // Each call is a new process, but root_ stays the same, so a later run finds what earlier ones
  // stored. script.txt is overwritten each time. extra goes onto the command line as it is, so a
  // caller must quote any path in it.
  Run app(const std::string& script, const std::string& extra = "") {
    const fs::path file = root_.path() / "script.txt";
    std::ofstream(file) << script;
    return shell("'" + std::string(ORVALA_APP_PROGRAM) + "' --keyboard none --script '" + file.string() + "' " + extra);
  }
  Run keyboard(const std::string& command) {
    return shell("'" + std::string(ORVALA_SHELL_KEYBOARD_HELPER) + "' " + command);
  }
  // Runs the command against this test's root and collects its standard output; error output is
  // thrown away. A test that needs error text has to build its own command.
  Run shell(const std::string& command) {
    const std::string full = "ORVALA_ROOT='" + root_.path().string() + "' " + command + " 2>/dev/null";
    Run run{-1, {}};
    if (FILE* pipe = popen(full.c_str(), "r")) {
      // fgets stops at a line end or a full buffer. Longer lines arrive in pieces, which the
      // appending joins again.
      char buffer[512];
      while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
      // Waits for the program to end, so the files it wrote can be read once this returns.
      run.status = pclose(pipe);
    }
    return run;
  }
  // Plain substring search over the whole output. A text with a line break in it, such as ">
  // launch\nscreen ...", also proves that the second line came directly after the first.
  static bool has(const Run& run, const std::string& text) { return run.out.find(text) != std::string::npos; }

  platform::TemporaryDirectory root_{"orvala-program-test"};
};

TEST_F(ScriptedRuns, FirstStartThroughGuideAndTutorialThenLaterStarts) {
  // The keyboard is added while the app is in the background, so the return leads from the guide
  // to the tutorial. Five swipes then turn page 1 into page 6, where the button that ends the
  // tutorial is.
  Run first = app(
      "tap \"Open Settings\"\nbackground\nadd-keyboard\nforeground\nswipe left\nswipe left\nswipe left\nswipe left\n"
      "swipe left\ntap \"Tap Here to Continue\"\n",
      "--screenshot '" + (root_.path() / "last.png").string() + "'");
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_TRUE(has(first, "> launch\nscreen SetupEnableViewController")) << first.out;
  EXPECT_TRUE(has(first, "app-settings:\nopened URL app-settings:"));
  EXPECT_TRUE(has(first, "> foreground\nscreen TutorialViewController"));
  EXPECT_TRUE(has(first, "page 6 of 6"));
  EXPECT_TRUE(has(first, "button \"Tap Here to Continue\""));
  EXPECT_TRUE(has(first, "> tap \"Tap Here to Continue\"\nscreen MainViewController"));
  EXPECT_TRUE(has(first, "alert \"Turn On Full Access To Customize Orvala\""));
  // file_size throws when there is no file, so a missing screenshot fails the test as well as a
  // nearly empty one.
  EXPECT_GT(fs::file_size(root_.path() / "last.png"), 1000u);

  // A later start: the tutorial seen, the keyboard never opened: the alert again.
  Run later = app("tap \"OK\"\n");
  EXPECT_EQ(later.status, 0) << later.out;
  EXPECT_TRUE(has(later, "> launch\nscreen MainViewController \"Orvala\"")) << later.out;
  EXPECT_TRUE(has(later, "alert \"Turn On Full Access"));

  // The keyboard shown once, in its own process: no alert on start or on return.
  ASSERT_EQ(keyboard("write-proof").status, 0);
  Run opened = app("background\nforeground\n");
  EXPECT_EQ(opened.status, 0);
  EXPECT_FALSE(has(opened, "alert")) << opened.out;
}

TEST_F(ScriptedRuns, TheGuidesButtonOpensThePhonesSettingsWhereTheKeyboardIsAddedAndTheGuideGoesOn) {
  // The first tap on "Orvala" picks it from the list of keyboards to add; the second opens its own
  // screen, where row 0 turns full access on. "back" stays inside the settings, while "Back to
  // Orvala" returns to the app.
  Run first =
      app("tap \"Open Settings\"\ntap \"Add New Keyboard...\"\ntap \"Orvala\"\ntap \"Orvala\"\ntap row 0\nback\n"
          "tap \"Back to Orvala\"\n");
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_TRUE(has(first, "opened URL app-settings:\nscreen KeyboardsScreen \"Keyboards\"")) << first.out;
  EXPECT_TRUE(has(first, "row \"English (US)\""));
  EXPECT_TRUE(has(first, "> tap \"Add New Keyboard...\"\nscreen AddKeyboardScreen"));
  EXPECT_TRUE(has(first, "> tap row 0\nscreen KeyboardScreen \"Orvala\""));
  EXPECT_TRUE(has(first, "[on]"));
  // Back in the app, the guide has given way to the tutorial, as when the keyboard is added on
  // the phone.
  EXPECT_TRUE(has(first, "> tap \"Back to Orvala\"\nscreen TutorialViewController"));

  // What the settings wrote is the system's state that every process reads.
  EXPECT_EQ(keyboard("system").out, "added=yes full-access=yes\n");
  // An empty script still launches the app and reports its first screen, which is all this check
  // needs.
  Run later = app("");
  EXPECT_FALSE(has(later, "SetupEnableViewController")) << later.out;
}

TEST_F(ScriptedRuns, SettingsChangedInTheAppAreWhatANewKeyboardProcessReads) {
  Run setup = app("background\nadd-keyboard\nforeground\ntap 355,20\n");
  ASSERT_EQ(setup.status, 0) << setup.out;
  EXPECT_TRUE(has(setup, "button \"Tap Here to Continue\"") || has(setup, "screen TutorialViewController"));
  // Without the proof file the next start would put the full-access alert over the main screen, in
  // the way of the taps that follow.
  ASSERT_EQ(keyboard("write-proof").status, 0);
  Run settings =
      app("tap \"Keyboard Settings\"\ntap row 0\ntap row 3\ntap row 8\nback\ntap \"Privacy Control\"\ntap row 0\ntap "
          "\"Info\"\n");
  ASSERT_EQ(settings.status, 0) << settings.out;
  EXPECT_TRUE(has(settings, "row \"Sloppy Typing\" [off]"));
  EXPECT_TRUE(has(settings, "row \"Share anonymous usage data\" [off]"));
  EXPECT_TRUE(has(settings, "opened URL https://orvala.example/fullaccess"));
  const Run read = keyboard("settings");
  // Compares the whole output, so a missing, extra or reordered key fails too, not just a wrong
  // value.
  EXPECT_EQ(read.out,
            "autocorrect=off\nautocaps=on\ndoublespacepunctuation=on\ndisplayuppercase=on\n"
            "com.feldane.emojiPrediction=on\nonehandedbutton=off\nshowspacebar=on\nsounds=on\nsmartSpace=off\n"
            "usagedata=off\ntypingdata=off\n");
}

TEST_F(ScriptedRuns, AScriptLineThatIsNoCommandStopsTheRunWithItsNumber) {
  const fs::path file = root_.path() / "bad.txt";
  std::ofstream(file) << "show\nfly away\nshow\n";
  // Built by hand because app() drops error output; here 2>&1 brings the message into the pipe.
  const std::string command = "ORVALA_ROOT='" + root_.path().string() + "' '" + ORVALA_APP_PROGRAM +
                              "' --keyboard none --script '" + file.string() + "' 2>&1";
  std::string out;
  int status = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    status = pclose(pipe);
  }
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("orvala: line 2: unknown command \"fly\""), std::string::npos) << out;
}

// A step that cannot be done says why, right after its command, and the run stops there.
TEST_F(ScriptedRuns, AStepThatCannotBeDoneSaysWhyAndStopsTheRun) {
  // Each step reads as a valid command, so the parser lets it through and it fails only when
  // carried out on the current screen.
  const struct {
    const char* step;
    const char* why;
  } cases[] = {
      {"tap \"Nowhere\"", "nothing named \"Nowhere\" on the screen"},
      {"tap row 7", "no section 7 on the screen"},
      {"type hello", "no text field has the focus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // "show" follows as a marker: had the run gone on after the failed step, "> show" would appear
    // in the output.
    Run run = app(std::string(c.step) + "\nshow\n");
    EXPECT_NE(run.status, 0);
    // The reason must stand on the line right after the echoed command. It is expected on standard
    // output, as shell() discards the error stream.
    EXPECT_TRUE(has(run, std::string("> ") + c.step + "\n" + c.why + "\n")) << run.out;
    EXPECT_FALSE(has(run, "> show")) << run.out;
  }
}

}  // namespace
}  // namespace orvala::program
