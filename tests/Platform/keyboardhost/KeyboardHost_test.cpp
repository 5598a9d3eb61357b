// The keyboard host with a real plug-in: loading it through its entry, showing and hiding the
// keyboard as the phone does, fields with their traits, and what a broken plug-in gets.
#include "Platform/keyboardhost/KeyboardHost.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/ContainerAccess.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/ui/controls/TextField.h"

namespace platform {
namespace {

// Must be the name under which the fixture plug-in registers its controller, since loadPlugin
// fails for a name the plug-in does not know.
constexpr const char* kPrincipal = "FixtureKeyboardViewController";

class KeyboardHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    setPlatformRoot(root.path());
  }
  void TearDown() override {
    // The shared containers' writability and the process identity are set through free functions
    // and outlive the test's host. A failed ASSERT can leave a test while it still acts as the
    // keyboard, so both are put back here and not at the end of the test.
    setSharedContainersWritable(true);
    setProcessIdentity(ProcessIdentity::App);
    setPlatformRoot({});
    RunLoop::main().reset();
  }

  // As a member it is made before SetUp and removed after TearDown, so the directory exists for as
  // long as the platform root points into it.
  TemporaryDirectory root{"keyboard-host"};
  LogCapture log;
};

TEST_F(KeyboardHostTest, ShowingMakesANewControllerUnderTheFieldsEachTimeAndHidingLetsItGo) {
  KeyboardHost host(Rect(0, 0, 375, 667));
  ASSERT_TRUE(host.loadPlugin(ORVALA_FIXTURE_PLUGIN, kPrincipal).isOk());
  auto field = std::make_shared<HostTextField>("hello");
  ASSERT_TRUE(host.showKeyboard(field).isOk());
  // Held weakly on purpose: a shared pointer here would keep the controller alive and the
  // expired() check after hiding would fail.
  std::weak_ptr<InputViewController> first = host.keyboardController();
  ASSERT_TRUE(host.keyboardController());
  EXPECT_EQ(host.keyboardController()->textDocumentProxy(), field);
  // The keyboard's own 260 at 950 beats the host's standard 216 at 500; pinned to the bottom.
  EXPECT_EQ(host.keyboardController()->inputView()->frame(), Rect(0, 407, 375, 260));
  EXPECT_EQ(host.keyboardController()->inputView()->superview(), host.window());

  host.hideKeyboard();
  EXPECT_TRUE(first.expired());  // the host held the only reference
  EXPECT_TRUE(host.window()->subviews().empty());
  ASSERT_TRUE(host.showKeyboard(field).isOk());
  // The fixture numbers its controllers as they are constructed, so a 1 followed by a 2 proves a
  // second object and not the first one loaded again. The exact numbers need the plug-in's counter
  // to be at zero when this test starts.
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "fixture 1: loaded"));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "fixture 2: loaded"));  // a new controller
  // A rotation: the host's width changes, the keyboard follows through its constraints.
  host.window()->setFrame(Rect(0, 0, 667, 375));
  host.window()->layoutIfNeeded();
  // Now 375 - 260 = 115 from the top: the width goes from 375 to 667 while the height stays at the
  // keyboard's own 260.
  EXPECT_EQ(host.keyboardController()->inputView()->frame(), Rect(0, 115, 667, 260));
  host.unloadPlugin();
  EXPECT_FALSE(host.isLoaded());
  EXPECT_FALSE(host.isKeyboardShown());
}

TEST_F(KeyboardHostTest, AnotherFieldIsToldWithItsTraitsAndTheHostsOwnEditsReachTheKeyboard) {
  KeyboardHost host(Rect(0, 0, 320, 568));
  ASSERT_TRUE(host.loadPlugin(ORVALA_FIXTURE_PLUGIN, kPrincipal).isOk());
  auto name = std::make_shared<HostTextField>();
  auto password = std::make_shared<HostTextField>();
  TextInputTraits secret;
  secret.keyboardType = KeyboardType::AsciiCapable;
  secret.secureTextEntry = true;
  password->setTextInputTraits(secret);
  ASSERT_TRUE(host.showKeyboard(name).isOk());
  host.focusField(password);
  EXPECT_EQ(host.keyboardController()->textDocumentProxy(), password);
  // The 1 is the number of KeyboardType::AsciiCapable as the fixture prints it. The controller's
  // number is a different one and stands before the colon in the same log line.
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "textWillChange 1/secure"));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "textDidChange 1/secure"));
  password->hostInsertText("x");  // the app edits the field itself
  const auto lines = log.lines(LogChannel::SystemLog);
  // Counted, because a plain search would already be satisfied by the change of focus: one line
  // comes from focusField and the second from the text the app inserted.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("textDidChange 1/secure") != std::string::npos; }),
            2);
}

TEST_F(KeyboardHostTest, NextKeyboardLexiconAndTheFullAccessSwitch) {
  KeyboardHost host(Rect(0, 0, 320, 568));
  ASSERT_TRUE(host.loadPlugin(ORVALA_FIXTURE_PLUGIN, kPrincipal).isOk());
  ASSERT_TRUE(host.showKeyboard(std::make_shared<HostTextField>()).isOk());
  // This strong reference keeps the controller usable to the end of the test, whatever the host
  // does with its own.
  auto keyboard = host.keyboardController();
  keyboard->advanceToNextInputMode();
  // The request is counted at once, before the run loop has been drained.
  EXPECT_EQ(host.nextInputModeRequests(), 1);
  host.setSupplementaryLexicon(Lexicon{{{"omw", "On my way!"}}});
  std::vector<LexiconEntry> answered;
  keyboard->requestSupplementaryLexiconWithCompletion([&](const Lexicon& l) { answered = l.entries; });
  // The completion writes into a local by reference, so the loop is drained here, while that local
  // is alive and before it is read.
  RunLoop::main().drain();
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(answered[0].documentText, "On my way!");

  // Without full access the keyboard cannot write into the shared container; the app still can.
  setProcessIdentity(ProcessIdentity::Keyboard);
  const auto container = *appGroupContainer(kSharedAppGroupIdentifier);
  host.setFullAccess(false);
  EXPECT_FALSE(keyboard->hasFullAccess());
  const Status denied = FileManager::defaultManager().createDirectory(container / "probe", false);
  ASSERT_FALSE(denied.isOk());
  EXPECT_NE(denied.message().find("permission denied"), std::string::npos);
  // The refusal covers the shared container only; the keyboard's own caches directory stays
  // writable with full access off.
  EXPECT_TRUE(FileManager::defaultManager().writeFile(cachesDirectory() / "own", "mine").isOk());
  host.setFullAccess(true);
  // The same call on the same path as the refused one, so the switch alone makes the difference.
  // It also creates the directory that the app removes below.
  EXPECT_TRUE(FileManager::defaultManager().createDirectory(container / "probe", false).isOk());
  setProcessIdentity(ProcessIdentity::App);
  // Off again before the app's removal, which shows that the app's identity is enough and the
  // switch does not bind it.
  host.setFullAccess(false);
  EXPECT_TRUE(FileManager::defaultManager().removeItem(container / "probe").isOk());
}

TEST_F(KeyboardHostTest, TheNextKeyboardStandsInUntilItsGlobeKeyOrATapInTheField) {
  KeyboardHost host(Rect(0, 0, 320, 568));
  ASSERT_TRUE(host.loadPlugin(ORVALA_FIXTURE_PLUGIN, kPrincipal).isOk());
  std::vector<std::string> told;
  host.setInputModeObserver([&](const std::string& message) { told.push_back(message); });
  auto field = std::make_shared<TextField>(Rect(10, 40, 300, 40));
  host.window()->addSubview(field);
  // From here on the focus drives the host: becomeFirstResponder shows the keyboard with no call
  // to showKeyboard.
  host.followFirstResponder();
  ASSERT_TRUE(field->becomeFirstResponder());
  ASSERT_TRUE(host.isKeyboardShown());
  // Gives the centre in the window's coordinates, which sendTouch takes. For the field at (10, 40)
  // sized 300 by 40, the centre (150, 20) of its bounds becomes (160, 60).
  const auto centreOf = [&](const View& view) {
    return view.convertPointToView({view.bounds().size.width / 2, view.bounds().size.height / 2}, nullptr);
  };
  // Both phases carry the same touch number, so they form one tap; the drain then runs whatever
  // the tap has put off.
  const auto tapAt = [&](Point at) {
    host.window()->sendTouch(systemUptime(), 1, TouchPhase::Began, at);
    host.window()->sendTouch(systemUptime(), 1, TouchPhase::Ended, at);
    RunLoop::main().drain();
  };
  struct Row {
    const char* name;
    bool byGlobe;  // else a tap in the field
  };
  // The second round starts from the keyboard that the first one brought back, so each round has
  // to end with the plug-in's keyboard up.
  for (const Row row : {Row{"the globe key", true}, Row{"a tap in the field", false}}) {
    SCOPED_TRACE(row.name);
    told.clear();
    std::weak_ptr<InputViewController> before = host.keyboardController();
    host.keyboardController()->advanceToNextInputMode();
    EXPECT_TRUE(host.isKeyboardShown()) << "not inside the keyboard's own action";
    // The switch is put off to the run loop, so the controller is not destroyed while its own
    // advanceToNextInputMode is still running. Only after this drain may it be gone.
    RunLoop::main().drain();
    EXPECT_FALSE(host.isKeyboardShown());
    EXPECT_TRUE(before.expired());
    ASSERT_TRUE(host.isShowingSystemKeyboard());
    EXPECT_EQ(host.systemKeyboardView()->frame(), Rect(0, 352, 320, 216));
    EXPECT_EQ(host.window()->keyboardFrame(), Rect(0, 352, 320, 216)) << "the app makes room for it";
    EXPECT_EQ(told, std::vector<std::string>{KeyboardHost::kSwitchedAwayMessage});
    tapAt(row.byGlobe ? centreOf(*host.systemKeyboardGlobeKey()) : centreOf(*field));
    EXPECT_FALSE(host.isShowingSystemKeyboard());
    ASSERT_TRUE(host.isKeyboardShown());
    // The new controller is given the document the field shares, not the view itself, so it goes
    // on with the same text.
    EXPECT_EQ(host.keyboardController()->textDocumentProxy(), field->sharedDocument());
    EXPECT_EQ(told, (std::vector<std::string>{KeyboardHost::kSwitchedAwayMessage, KeyboardHost::kSwitchedBackMessage}));
    EXPECT_TRUE(field->gestureRecognizers().empty()) << "the field's tap goes with the panel";
  }
  // The focus leaving the text fields takes the panel away too.
  host.keyboardController()->advanceToNextInputMode();
  RunLoop::main().drain();
  ASSERT_TRUE(host.isShowingSystemKeyboard());
  field->resignFirstResponder();
  EXPECT_FALSE(host.isShowingSystemKeyboard());
  EXPECT_FALSE(host.isKeyboardShown());
  // One request from each of the two rounds and one from the last switch: the count belongs to the
  // host and carries on across the controllers that come and go.
  EXPECT_EQ(host.nextInputModeRequests(), 3);
}

TEST_F(KeyboardHostTest, AMissingOrBrokenPluginIsAnErrorNamingTheFile) {
  KeyboardHost host(Rect(0, 0, 320, 568));
  const auto missing = root / "missing.so";
  Status status = host.loadPlugin(missing, kPrincipal);
  ASSERT_FALSE(status.isOk());
  EXPECT_NE(status.message().find(missing.string()), std::string::npos) << status.message();

  // This file exists but cannot be loaded as a library, so the failure comes at a later step than
  // for the missing one. The same host is used again after each failure, so a failed load must not
  // stop the next attempt.
  const auto broken = root / "broken.so";
  std::ofstream(broken) << "not a shared library";
  status = host.loadPlugin(broken, kPrincipal);
  ASSERT_FALSE(status.isOk());
  EXPECT_NE(status.message().find(broken.string()), std::string::npos);
  EXPECT_NE(status.message().find("broken.so"), std::string::npos);

  // Here the library itself is good and only the class name is unknown; the host must still end up
  // with nothing loaded.
  status = host.loadPlugin(ORVALA_FIXTURE_PLUGIN, "NoSuchController");
  ASSERT_FALSE(status.isOk());
  EXPECT_NE(status.message().find("NoSuchController"), std::string::npos);
  EXPECT_FALSE(host.isLoaded());
  EXPECT_FALSE(host.showKeyboard(nullptr).isOk());
}

}  // namespace
}  // namespace platform
