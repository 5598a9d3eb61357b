// What the keyboard view controller makes of touches, actions and the pan: taps through the
// window become presses with the point in the layout's unit square (or precise entries on the
// other pages), swipes delete words or type a space, each button action reaches the text engine
// or the keyboard controller, the darkening layer, and the pan between the modes, on the
// virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "OrvalaKeyboard/Controller/InteractiveTransitionCoordinator.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardFixture.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardViewTestSupport.h"
#include "OrvalaKeyboard/Menus/NotificationButton.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/ui/support/TouchScript.h"

namespace orvala {
namespace {

using platform::Point;
using platform::TouchPhase;
using testing::KeyboardFixture;
using A = KeyboardAction;
using testing::RecordingInputReceiver;

// Each test builds a keyboard with make(), drives it with scripted touches on its window or with
// direct controller calls, and then compares the strings recorded by the receiver (the engine's
// side) and by k->manager (the keyboard controller's side).
class KeyboardViewDispatchTest : public testing::KeyboardViewTest {
 protected:
  void SetUp() override {
    testing::KeyboardViewTest::SetUp();
    OrvalaSharedSettingsManager().setShowSpacebar(true);
    // The list of system keyboards lives in the global defaults and so outlasts a test.
    // NextKeyboard is expected to go to the next input mode with the list cleared, but to the next
    // language once this keyboard is its one entry, so each test starts with it cleared.
    platform::UserDefaults::globalDomain()->removeObject(platform::kSystemKeyboardsKey);
  }
  // Replaces any earlier fixture with one 375 points wide. The receiver is attached only after the
  // fixture is built, so it hears nothing of the updates made during construction. It is the same
  // receiver after a second make(), so its old calls stay until a test clears them.
  void make(KeyboardMode mode) {
    k = std::make_unique<KeyboardFixture>(375, mode);
    k->controller->setInputReceiver(receiver);
  }
  // The window point at the centre of the key showing `glyph`.
  Point keyCentre(const std::string& glyph) {
    // The glyph is compared with the key's lower-case text, so the search works in any shift
    // state. A key's frame is in its superview's coordinates, so the centre is converted from
    // there to the window. Without a match the test is marked as failed but runs on with the point
    // (0, 0).
    for (const auto& view : k->controller->flexibleKeyboardView()->viewsForHitTesting()) {
      auto key = std::dynamic_pointer_cast<KeyboardKeyButton>(view);
      if (key && key->keyItem() && key->keyItem()->lowercase() == glyph) {
        const auto frame = key->frame();
        return key->superview()->convertPointToView(
            {frame.minX() + frame.size.width / 2, frame.minY() + frame.size.height / 2}, nullptr);
      }
    }
    ADD_FAILURE() << "no key " << glyph;
    return {};
  }
  void tap(Point at) {
    // Taps are spaced on the virtual clock: from now = 0 the first goes down at 0.3 s and lifts at
    // 0.35, and the clock stops at 0.36; the next goes down at 0.65. The extra 0.01 s lets the
    // lift be handled before the test looks at the calls.
    now += 0.3;
    touches.play(*k->host.window, {{now, 1, TouchPhase::Began, at}, {now + 0.05, 1, TouchPhase::Ended, at}});
    now += 0.05;
    touches.runTo(now + 0.01);
  }
  void TearDown() override {
    // The fixture is destroyed before the base class tears down. Left to the member's own
    // destructor it would live on until after that.
    k.reset();
    testing::KeyboardViewTest::TearDown();
  }
  // A reference into the current receiver, so clear() empties the real record. It must not be used
  // once a test has reset the receiver.
  std::vector<std::string>& calls() { return receiver->calls; }
  // The engine calls but the mode reports that every keyboard update ends with.
  std::vector<std::string> actionCalls() const {
    std::vector<std::string> out;
    for (const auto& call : receiver->calls) {
      // rfind with position 0 matches only at the start of the string, so "size 2D" is dropped and
      // "press h" is kept.
      if (call.rfind("size ", 0) != 0) out.push_back(call);
    }
    return out;
  }

  platform::testing::TouchClock touches;
  // Seconds on the virtual clock. The helpers add to it before or after they play touches, so the
  // times they script only go forward; tests with literal times leave it alone.
  double now = 0;
  // The test owns the receiver: resetting this pointer is how a test makes the text engine
  // disappear from the controller's point of view.
  std::shared_ptr<RecordingInputReceiver> receiver = std::make_shared<RecordingInputReceiver>();
  std::unique_ptr<KeyboardFixture> k;
};

TEST_F(KeyboardViewDispatchTest, TapsOnTheLettersBecomePressesAtTheirUnitSquarePoints) {
  for (KeyboardMode mode : {KeyboardMode::Mode2d, KeyboardMode::Mode1d}) {
    SCOPED_TRACE(description(mode));
    make(mode);
    // The receiver is shared by both passes of the loop. Without clearing, the second mode would
    // be compared with the first one's calls, and points[0] would be the "h" of the wrong
    // keyboard.
    receiver->calls.clear();
    receiver->points.clear();
    k->manager->setShiftState(ShiftState::shift);
    for (const char* letter : {"h", "e", "l", "l", "o"}) tap(keyCentre(letter));
    EXPECT_EQ(calls(), (std::vector<std::string>{"press h", "press e", "press l", "press l", "press o"}))
        << "lower case whatever the shift state";
    // The normalised point of the key's centre, which the engine's layout puts at the key.
    const auto& view = *k->controller->flexibleKeyboardView();
    // The expected point takes the key's centre from the window to the keyboard view and
    // normalises it there. points[0] belongs to "h" because that is the first letter tapped.
    const Point centre = view.convertPointFromView(keyCentre("h"), nullptr);
    EXPECT_EQ(receiver->points[0].x, view.normalize(centre).x);
    EXPECT_EQ(receiver->points[0].y, view.normalize(centre).y);
    // The comparison above would also hold if normalize returned unscaled points. These bounds
    // show that the result really lies inside the unit square.
    EXPECT_GT(receiver->points[0].x, 0);
    EXPECT_LT(receiver->points[0].x, 1);
  }
}

TEST_F(KeyboardViewDispatchTest, NumbersPageTapsEnterTheirCharactersAndTheApostropheReturnsToLetters) {
  make(KeyboardMode::Mode2d);
  k->manager->setCharacterSet(KeyboardDisplayCharacterSet::Numbers);
  // Setting the character set is followed by a refresh and a layout because keyCentre needs the
  // number keys to exist and to have their frames.
  k->manager->keyboardNeedsRefresh();
  k->layout();
  calls().clear();
  tap(keyCentre("1"));
  tap(keyCentre("-"));
  EXPECT_EQ(calls(), (std::vector<std::string>{"precise 1", "precise -"}));
  // Counted rather than compared with an empty list, since the refresh before the taps may have
  // left other calls on the manager.
  EXPECT_EQ(std::count(k->manager->calls.begin(), k->manager->calls.end(), "nextPrimary"), 0);
  tap(keyCentre("'"));
  EXPECT_EQ(calls().back(), "precise '");
  EXPECT_EQ(k->manager->calls.back(), "nextPrimary");
  // The same apostrophe from a drag off a modifier key does not switch by itself.
  k->manager->calls.clear();
  const auto& view = *k->controller->flexibleKeyboardView();
  // The point goes straight to the controller in the keyboard view's own coordinates, without a
  // touch. The false is what sets this call apart from the plain tap above, which did switch the
  // page.
  k->controller->handleTapEvent(view.convertPointFromView(keyCentre("'"), nullptr), false);
  EXPECT_TRUE(k->manager->calls.empty());
}

// The text engine hears of the letter mode only when it changes: a page change mid-word (for an
// apostrophe) is no size change, or the word would lose its taps.
TEST_F(KeyboardViewDispatchTest, TheEngineHearsOfTheLetterModeOnlyWhenItChanges) {
  // The opposite filter to actionCalls(): it keeps only the mode reports.
  const auto sizeCalls = [this] {
    std::vector<std::string> out;
    for (const auto& call : calls()) {
      if (call.rfind("size ", 0) == 0) out.push_back(call);
    }
    return out;
  };
  make(KeyboardMode::Mode1d);
  // The receiver was attached after the fixture was built, so this refresh is the first one that
  // can report to it.
  k->manager->keyboardNeedsRefresh();
  EXPECT_EQ(sizeCalls(), (std::vector<std::string>{"size 1D"})) << "told at the first update it sees";
  calls().clear();
  // The numbers page of the 1-D keyboard shows as rows of keys; the letters come back in 1-D.
  k->manager->setCharacterSet(KeyboardDisplayCharacterSet::Numbers);
  k->manager->setMode(KeyboardMode::Mode2d);
  k->manager->keyboardNeedsRefresh();
  k->manager->setCharacterSet(KeyboardDisplayCharacterSet::Letters);
  k->manager->setMode(KeyboardMode::Mode1d);
  k->manager->keyboardNeedsRefresh();
  // One-handed use changes the layout but not the letter mode, so it must stay silent as well.
  k->manager->setOneHandedMode(true);
  EXPECT_TRUE(sizeCalls().empty()) << ::testing::PrintToString(calls());
  k->manager->setMode(KeyboardMode::Mode2d);
  k->manager->keyboardNeedsRefresh();
  // The second refresh in the same mode must add nothing: one "size 2D" is expected for the two.
  k->manager->keyboardNeedsRefresh();
  EXPECT_EQ(sizeCalls(), (std::vector<std::string>{"size 2D"}));
  // A new receiver (the text engine made again) is told the mode afresh.
  auto next = std::make_shared<RecordingInputReceiver>();
  // The mode has not changed since the last report, so "size 2D" can reach the new receiver only
  // if attaching it makes the controller forget what it told the old one.
  k->controller->setInputReceiver(next);
  k->manager->keyboardNeedsRefresh();
  EXPECT_EQ(next->calls, (std::vector<std::string>{"size 2D"}));
}

TEST_F(KeyboardViewDispatchTest, TapThatFindsNoKeySendsNothing) {
  make(KeyboardMode::Mode2d);
  // No key shows anything to tap: the nearest-key search finds none.
  for (const auto& key : k->controller->flexibleKeyboardView()->viewsForHitTesting()) key->setHidden(true);
  // The event is handed to the controller directly, so the test covers its search for a key and
  // not the recognition of the tap.
  k->controller->handleKeyboardTouchEvent(KeyboardTouchEventType::Tap({100, 40}));
  EXPECT_TRUE(calls().empty());
}

// A tap whose keyboard manager or text engine has gone reaches nothing, and the log says why.
TEST_F(KeyboardViewDispatchTest, ATapWhoseTargetHasGoneIsLogged) {
  struct Case {
    bool managerGoes;
    std::string line;
  };
  for (const Case& c : {Case{true, "keyboard view: a tap dropped: the keyboard manager is gone"},
                        Case{false, "keyboard view: a tap dropped: the input receiver is gone"}}) {
    SCOPED_TRACE(c.line);
    // A new receiver for each case: the "press h" of the first case would otherwise still be
    // recorded and spoil the check after the first tap of the second.
    receiver = std::make_shared<RecordingInputReceiver>();
    make(KeyboardMode::Mode2d);
    const Point h = keyCentre("h");
    // This first tap proves that the point hits a key and that both targets work, so the silence
    // after the second tap is due to the missing target alone.
    tap(h);
    ASSERT_EQ(actionCalls(), (std::vector<std::string>{"press h"}));
    if (c.managerGoes) {
      // The fixture gives up its reference to the manager while the controller and the window live
      // on. From here to the end of the pass k->manager is null and must not be used.
      k->manager.reset();
    } else {
      receiver.reset();
    }
    // The capture starts after the target has gone and before the second tap, so the line it finds
    // comes from that tap.
    platform::LogCapture log;
    tap(h);
    EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, c.line))
        << ::testing::PrintToString(log.lines(platform::LogChannel::SystemLog));
    // Only this case still has a receiver to ask; in the other one actionCalls() would go through
    // a null pointer.
    if (c.managerGoes) {
      EXPECT_EQ(actionCalls(), (std::vector<std::string>{"press h"})) << "nothing more reached it";
    }
    k.reset();
  }
}

TEST_F(KeyboardViewDispatchTest, SwipesDeleteWordsWhileHeldAndTypeASpace) {
  make(KeyboardMode::Mode2d);
  auto& c = *k->controller;
  c.handleKeyboardTouchEvent(KeyboardTouchEventType::SwipeLeft());
  // The first word goes at once and the rest follow every half second. Stopping at 1.1 s leaves
  // room for exactly the deletions at 0, 0.5 and 1.0 s; running on to 3 s after the cancel shows
  // that the repeat has ended.
  touches.runTo(1.1);
  c.handleKeyboardTouchEvent(KeyboardTouchEventType::SwipeCancel());
  touches.runTo(3);
  EXPECT_EQ(calls(), (std::vector<std::string>{"deleteWord", "deleteWord", "deleteWord"})) << "at 0, 0.5 and 1.0 s";
  calls().clear();
  c.handleKeyboardTouchEvent(KeyboardTouchEventType::SwipeRight());
  EXPECT_EQ(calls(), (std::vector<std::string>{"space"}));
  EXPECT_TRUE(k->manager->calls.empty() || k->manager->calls.back() != "nextPrimary") << "letters page: no switch";
  k->manager->setCharacterSet(KeyboardDisplayCharacterSet::Specials);
  // The same swipe on another page types its space and also asks the manager to go back to the
  // letters.
  c.handleKeyboardTouchEvent(KeyboardTouchEventType::SwipeRight());
  EXPECT_EQ(k->manager->calls.back(), "nextPrimary");
  c.handleKeyboardTouchEvent(KeyboardTouchEventType::Precise("é"));
  EXPECT_EQ(calls().back(), "precise é");
}

TEST_F(KeyboardViewDispatchTest, EachActionReachesItsReceiver) {
  make(KeyboardMode::Mode2d);
  auto& c = *k->controller;
  // An empty string means that this side must hear nothing. The last three actions are expected to
  // do nothing on either side when they arrive as button actions; taps and deletions are tested
  // elsewhere through touches, swipes and the delete key.
  struct Row {
    A action;
    std::string engine, manager;
  } rows[] = {
      {A::EnterText("@"), "insert @", ""},
      {A::Space(), "space", ""},
      {A::Return(), "enter", ""},
      {A::TogglePrimaryDisplay(), "", "nextPrimary"},
      {A::ChangeLanguage("de"), "", "advanceToLanguage de"},
      {A::NextLanguage(), "", "advanceToNextLanguage"},
      {A::NextKeyboard(), "", "advanceToNextInputMode"},
      {A::EmojiMode(), "", "showEmojiKeyboard"},
      {A::OneHandedMode(), "", "oneHandedMode on"},
      {A::Tap({3, 4}), "", ""},
      {A::DeleteCharacter(), "", ""},
      {A::DeleteWord(), "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.action.description());
    calls().clear();
    k->manager->calls.clear();
    c.handleKeyboardAction(row.action);
    EXPECT_EQ(actionCalls(), row.engine.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.engine});
    if (row.manager.empty()) {
      EXPECT_TRUE(k->manager->calls.empty());
    } else {
      ASSERT_FALSE(k->manager->calls.empty());
      // Only the first call is compared, because an action may lead the manager to further calls
      // after the one that it stands for.
      EXPECT_EQ(k->manager->calls.front(), row.manager);
    }
  }
}

TEST_F(KeyboardViewDispatchTest, NextKeyboardCyclesLanguagesWhenThisIsTheOnlyKeyboard) {
  // With this keyboard as the one entry in the list there is no other keyboard to go to, so the
  // key is expected to change the language instead.
  ASSERT_TRUE(platform::addSystemKeyboard("com.orvala.OrvalaKeyboard"));
  make(KeyboardMode::Mode2d);
  k->controller->handleKeyboardAction(A::NextKeyboard());
  EXPECT_EQ(k->manager->calls.back(), "advanceToNextLanguage");
  platform::UserDefaults::globalDomain()->removeObject(platform::kSystemKeyboardsKey);
}

TEST_F(KeyboardViewDispatchTest, AButtonsOneCharacterTitleIsTypedAsAPreciseEntry) {
  make(KeyboardMode::Mode2d);
  struct Row {
    std::optional<std::string> title;
    std::vector<std::string> expected;
  };
  // The length that counts is in characters as the user sees them, not bytes or code points: "e"
  // with a combining accent is two code points and three bytes, yet it is typed whole, while "ab"
  // is two characters and sends nothing.
  const std::vector<Row> rows = {
      {"\u00E9", {"precise \u00E9"}},
      {"e\u0301", {"precise e\u0301"}},  // one character of two code points
      {std::nullopt, {}},
      {"", {}},
      {"ab", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title.value_or("(none)"));
    calls().clear();
    auto button = std::make_shared<platform::Button>(platform::Rect(0, 0, 40, 40));
    // Without a value the button is never given a title, which is a different case from the empty
    // title two rows further on.
    if (row.title) button->setTitle(*row.title, platform::ControlStateNormal);
    k->controller->extraTextEntryAction(*button);
    EXPECT_EQ(actionCalls(), row.expected);
  }
}

TEST_F(KeyboardViewDispatchTest, ShiftKeyShowsTheStateOrTheSecondaryToggle) {
  make(KeyboardMode::Mode2d);
  auto& c = *k->controller;
  // Read anew on every call, since the picture changes with each state.
  const auto image = [&] { return c.shiftyTogglerButton()->imageForState(platform::ControlStateNormal); };
  const auto theme = ThemeManager::currentTheme();
  // Each state's picture is the theme's; the three pictures differ, so a wrong key shows.
  const struct {
    const char* state;
    const char* imageKey;
  } pictures[] = {{"Normal", "shiftNormal"},
                  {"Lower", "shiftNormal"},
                  {"Shift", "shiftOn"},
                  {"AutoShift", "shiftOn"},
                  {"CapsLock", "shiftLock"}};
  for (const auto& row : pictures) {
    SCOPED_TRACE(row.state);
    c.shiftStateChanged(row.state);
    const auto expected = theme->imageForKey(row.imageKey);
    ASSERT_TRUE(expected);
    ASSERT_TRUE(image());
    // Pixels are compared rather than image objects, so it does not matter whether the theme hands
    // out the same object twice.
    EXPECT_EQ(image()->rgbaPixels(), expected->rgbaPixels());
    for (const char* other : {"shiftNormal", "shiftOn", "shiftLock"}) {
      // The string_view makes this a comparison of text; two plain char pointers would be compared
      // by address.
      if (std::string_view(other) == row.imageKey) continue;
      EXPECT_NE(image()->rgbaPixels(), theme->imageForKey(other)->rgbaPixels()) << other;
    }
  }
  c.shiftStateChanged("CapsLock");
  // The state has to reach both the keys and the touch overlay, so each is asked in turn.
  EXPECT_TRUE(c.flexibleKeyboardView()->shouldAppearUpperCase());
  EXPECT_TRUE(c.keyboardTouchView()->shouldAppearUpperCase());
  c.shiftStateChanged("Lower");
  EXPECT_FALSE(c.flexibleKeyboardView()->shouldAppearUpperCase());
  // Off the letters page the same button is the toggle between the secondary pages: it loses its
  // picture and gets a title. A shift state that changes meanwhile must not bring the picture
  // back.
  k->manager->setCharacterSet(KeyboardDisplayCharacterSet::Specials);
  c.setShiftyTogglerTitleForCurrentMode(ShiftState::normal);
  EXPECT_FALSE(image());
  EXPECT_EQ(c.shiftyTogglerButton()->titleForState(platform::ControlStateNormal), "123");
  c.shiftStateChanged("Shift");
  EXPECT_EQ(c.shiftyTogglerButton()->titleForState(platform::ControlStateNormal), "123") << "left alone";
}

// A finger put down on the shift key or the mode key and slid onto a letter: the modifier acts
// as the finger leaves it, the letter is typed where the finger lifts, and the modifier is undone.
TEST_F(KeyboardViewDispatchTest, ADragFromTheShiftOrTheModeKeyOntoALetterTypesIt) {
  make(KeyboardMode::Mode2d);
  auto& c = *k->controller;
  // Works from the view's own bounds, so unlike a frame the point needs no superview before it is
  // converted to the window.
  const auto centreOf = [](const platform::View& view) {
    const auto size = view.bounds().size;
    return view.convertPointToView({size.width / 2, size.height / 2}, nullptr);
  };
  const auto slide = [&](Point from, Point to) {
    std::vector<platform::testing::TouchStep> steps{{now + 0.1, 1, TouchPhase::Began, from}};
    // Ten moves, 0.02 s apart, spread evenly over the way. From (20, 200) to (120, 100) the third
    // is at (50, 170) and the tenth is on the target, where the finger rests for 0.1 s before it
    // lifts.
    for (int i = 1; i <= 10; ++i) {
      steps.push_back({now + 0.1 + 0.02 * i,
                       1,
                       TouchPhase::Moved,
                       {from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10}});
    }
    steps.push_back({now + 0.4, 1, TouchPhase::Ended, to});
    touches.play(*k->host.window, steps);
    now += 0.5;
    touches.runTo(now);
  };
  calls().clear();
  slide(centreOf(*c.shiftyTogglerButton()), keyCentre("h"));
  // The first "shift" comes as the finger leaves the key and the last one undoes it after the
  // letter.
  EXPECT_EQ(calls(), (std::vector<std::string>{"shift", "press h", "shift"}));

  // The mode key has no accessor used here, so it is looked up in the bottom row by its control
  // type. The pointer stays null if there is none, which the assertion catches before it is used.
  std::shared_ptr<KeyboardButton> mode;
  for (const auto& button : c.bottomButtonsContainerView()->buttons()) {
    if (button->controlType() == KeyboardControlType::ModeToggle()) mode = button;
  }
  ASSERT_TRUE(mode);
  calls().clear();
  k->manager->calls.clear();
  slide(centreOf(*mode), keyCentre("h"));
  EXPECT_EQ(calls(), (std::vector<std::string>{"press h"}));
  EXPECT_EQ(k->manager->calls, (std::vector<std::string>{"nextPrimary", "nextPrimary"})) << "there and back";
}

// A candidate tapped: the engine hears whether it is an emoji, and a page other than the letters
// gives way to them.
TEST_F(KeyboardViewDispatchTest, ACandidateTapSaysWhetherItIsAnEmojiAndReturnsToTheLetters) {
  make(KeyboardMode::Mode2d);
  auto& c = *k->controller;
  Candidates candidates;
  const struct {
    const char* text;
    KeyboardDisplayCharacterSet page;
    const char* engine;
    bool backToLetters;
  } rows[] = {
      {"hello", KeyboardDisplayCharacterSet::Letters, "candidate hello", false},
      {"\U0001F600", KeyboardDisplayCharacterSet::Letters, "candidate \U0001F600 emoji", false},
      {"hello", KeyboardDisplayCharacterSet::Numbers, "candidate hello", true},
      {"\U0001F44D", KeyboardDisplayCharacterSet::Specials, "candidate \U0001F44D emoji", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.engine);
    // The page is set before both records are cleared, so whatever that causes is not taken for an
    // effect of the candidate.
    k->manager->setCharacterSet(row.page);
    calls().clear();
    k->manager->calls.clear();
    c.handleCandidateSelectedEvent(candidates, Candidate(row.text, 1));
    // The unfiltered list is compared, so a mode report sent along with the candidate would also
    // fail the test.
    EXPECT_EQ(calls(), std::vector<std::string>{row.engine});
    EXPECT_EQ(k->manager->calls,
              row.backToLetters ? std::vector<std::string>{"nextPrimary"} : std::vector<std::string>{});
  }
}

// A change of language names the new one on the space bar for a while.
TEST_F(KeyboardViewDispatchTest, ALanguageChangeIsShownOnTheSpaceBar) {
  make(KeyboardMode::Mode2d);
  auto spacebar = std::dynamic_pointer_cast<NotificationButton>(k->controller->controlManager()->notificationDisplay());
  ASSERT_TRUE(spacebar);
  EXPECT_EQ(spacebar->labelText(), std::nullopt);
  k->controller->keyboardManagerLanguageChanged("de");
  // One second in, the name must be showing, and in the language itself: "de" gives "Deutsch". By
  // six seconds it must have gone. The exact time between is left open.
  touches.runTo(1);
  EXPECT_EQ(spacebar->labelText(), "Deutsch");
  touches.runTo(6);
  EXPECT_EQ(spacebar->labelText(), std::nullopt) << "gone after its time";
}

// The side toggle of one-handed use swaps the hand, shows it on the button and has the keyboard
// laid out again.
TEST_F(KeyboardViewDispatchTest, TheOneHandedSideToggleSwapsTheHand) {
  make(KeyboardMode::Mode2d);
  auto& c = *k->controller;
  OrvalaExtensionSettingsManager settings;
  // Both values are worked out before the loop starts, so the second is the hand in use at the
  // beginning. Starting right-handed, the loop expects left and then right, and the stored setting
  // ends as it was found.
  for (const bool right : {!settings.isRightHanded(), settings.isRightHanded()}) {
    SCOPED_TRACE(right ? "to the right" : "to the left");
    k->manager->calls.clear();
    c.handleKeyboardAction(A::OneHandedSideToggle());
    // A new settings object is asked, not the one from before the toggle, so the check is on what
    // was stored.
    EXPECT_EQ(OrvalaExtensionSettingsManager().isRightHanded(), right);
    ASSERT_FALSE(k->manager->calls.empty());
    EXPECT_EQ(k->manager->calls.front(), "keyboardNeedsRefresh");
    const auto shown = c.oneHandedModeButton()->imageForState(platform::ControlStateNormal);
    const auto expected = platform::Image::named(right ? "onehanded-right" : "onehanded-left");
    ASSERT_TRUE(shown);
    ASSERT_TRUE(expected);
    EXPECT_EQ(shown->rgbaPixels(), expected->rgbaPixels());
  }
}

TEST_F(KeyboardViewDispatchTest, DarkeningLayerNeverStacks) {
  make(KeyboardMode::Mode2d);
  auto& c = *k->controller;
  // Counts how often the controller's current layer is in the view. An older layer left behind
  // would not be counted, which is why the test also checks that the first one has lost its
  // superlayer.
  const auto darkLayers = [&] {
    int n = 0;
    for (const auto& layer : c.view()->layer()->sublayers()) n += layer == c.darkeningLayer();
    return n;
  };
  c.handleKeyboardFadeEvent(false);
  EXPECT_EQ(c.darkeningLayer(), nullptr) << "off without one: nothing";
  c.handleKeyboardFadeEvent(true);
  // Kept in a variable because the controller moves on to another layer at the next fade.
  const auto first = c.darkeningLayer();
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->opacity(), 0.4, 1e-6);
  EXPECT_NE(first->animationForKey("fadeIn"), nullptr);
  EXPECT_EQ(c.view()->subviews().back(), c.keyboardTouchView()) << "the overlay above the filter";
  c.handleKeyboardFadeEvent(true);
  EXPECT_EQ(first->superlayer(), nullptr) << "the open menu's layer went first";
  EXPECT_EQ(darkLayers(), 1);
  c.handleKeyboardFadeEvent(false);
  // Fading out takes the layer off the view but leaves the controller's pointer set, so it is the
  // superlayer that is checked and not the pointer.
  EXPECT_EQ(c.darkeningLayer()->superlayer(), nullptr);
  // Let the fade's commit run: a reset run loop would drop it and hold back later animations.
  touches.runTo(1);
}

TEST_F(KeyboardViewDispatchTest, TransitionSetUpLeadsTowardsTheOtherMode) {
  for (KeyboardMode mode : {KeyboardMode::Mode1d, KeyboardMode::Mode2d}) {
    make(mode);
    const auto& coordinator = k->controller->interactiveTransitionCoordinator();
    ASSERT_NE(coordinator, nullptr);
    // This refers into the coordinator, and updateKeyboard() further down may replace that one. So
    // the state is read before the updates, and the coordinator is fetched again after them.
    const auto& state = coordinator->transitionState();
    const bool oneD = mode == KeyboardMode::Mode1d;
    // The 2-D keyboard is the taller one, so the way to it is a pan up and the way back a pan
    // down.
    EXPECT_EQ(state.transitionCondition.direction,
              oneD ? PanTransitionStateExitCondition::Direction::Up : PanTransitionStateExitCondition::Direction::Down);
    // iPhone6 portrait: 162 and 262, a difference of 100 in both directions.
    EXPECT_EQ(state.transitionCondition.distance, 100);
    // 100 / 1.2 is about 83.3 points, a little less than the whole difference in height.
    EXPECT_NEAR(state.exitThreshold, 100 / 1.2, 1e-9);
    EXPECT_EQ(state.identifier, oneD ? "transition to 2D" : "transition to 1D");
    // One recogniser on the container, however often the keyboard was updated.
    k->controller->updateKeyboard(false);
    k->controller->updateKeyboard(true);
    ASSERT_EQ(k->host.container->gestureRecognizers().size(), 1u);
    EXPECT_EQ(k->host.container->gestureRecognizers()[0],
              k->controller->interactiveTransitionCoordinator()->gestureRecognizer());
  }
}

}  // namespace
}  // namespace orvala

namespace orvala {
namespace {

// Adds a scripted pan whose finger can be left down, so that a test can look at the keyboard in
// mid-transition and then go on with the same finger.
class KeyboardViewPanTest : public KeyboardViewDispatchTest {
 protected:
  // A finger put down at the middle of the key area and moved straight up (or down) by
  // `travel` points in ten steps; lifted unless `lift` is false.
  void pan(double travel, bool lift = true) {
    const auto& keys = *k->controller->flexibleKeyboardView();
    start = keys.convertPointToView({keys.bounds().size.width / 2, keys.bounds().size.height / 2}, nullptr);
    std::vector<platform::testing::TouchStep> steps{{now + 0.1, 1, TouchPhase::Began, start}};
    for (int i = 1; i <= 10; ++i) {
      // y grows downwards, so a negative travel is a pan up. With -100 the moves end 10, 20 and so
      // on up to 100 points above the start, 0.02 s apart.
      steps.push_back({now + 0.1 + 0.02 * i, 1, TouchPhase::Moved, {start.x, start.y + travel * i / 10}});
    }
    if (lift) steps.push_back({now + 0.4, 1, TouchPhase::Ended, {start.x, start.y + travel}});
    touches.play(*k->host.window, steps);
    // The time moves on even if the finger stays down. The last move was at 0.3 s, so a following
    // touch at now + 0.05 comes 0.15 s after it.
    now += 0.4;
  }
  // Where the last pan began, in window coordinates. Later touches are placed relative to it,
  // because the keyboard itself changes size during the pan.
  Point start;
};

TEST_F(KeyboardViewPanTest, PanUpFromOneDCompletesIntoTwoD) {
  make(KeyboardMode::Mode1d);
  auto& c = *k->controller;
  // A copy, so that the old coordinator can still be asked and compared after the controller has
  // taken a new one.
  const auto first = c.interactiveTransitionCoordinator();
  pan(-100, /*lift=*/false);
  ASSERT_TRUE(first->isTransitioning());
  EXPECT_TRUE(k->manager->transitionInProgress());
  EXPECT_EQ(c.shiftyTogglerButton()->alpha(), 0) << "faded out past a quarter of the pan";
  EXPECT_GT(k->host.inputView->frame().size.height, 162) << "the keyboard grows with the finger";
  touches.play(*k->host.window, {{now + 0.05, 1, TouchPhase::Moved, {start.x, start.y - 150}},
                                 {now + 0.1, 1, TouchPhase::Ended, {start.x, start.y - 150}}});
  now += 0.1;
  // The extra second gives the transition time to finish after the lift; the layout then settles
  // the frames that are compared below.
  touches.runTo(now + 1);
  k->layout();
  EXPECT_EQ(k->manager->keyboardMode(), KeyboardMode::Mode2d);
  EXPECT_FALSE(k->manager->transitionInProgress());
  EXPECT_EQ(k->host.inputView->frame().size.height, 262);
  EXPECT_EQ(c.flexibleKeyboardView()->frame().size.height, 174);
  EXPECT_EQ(c.shiftyTogglerButton()->alpha(), 1);
  EXPECT_EQ(c.shiftyTogglerButton()->superview(), c.view()) << "placed for 2-D";
  EXPECT_NE(c.interactiveTransitionCoordinator(), first) << "a new coordinator for the way back";
  EXPECT_EQ(c.interactiveTransitionCoordinator()->transitionState().identifier, "transition to 1D");
  EXPECT_EQ(k->host.container->gestureRecognizers().size(), 1u);
  // Searched for rather than compared with the whole list, as the order and number of other calls
  // during a transition are not the point here.
  EXPECT_NE(std::find(calls().begin(), calls().end(), "size 2D"), calls().end()) << "the engine hears of 2-D";
}

TEST_F(KeyboardViewPanTest, ShortPanSpringsBack) {
  make(KeyboardMode::Mode2d);
  auto& c = *k->controller;
  // 30 points are well short of the 83.3 needed, so lifting the finger must bring everything back:
  // the mode, the height, the faded buttons and the keys' font.
  pan(30);
  touches.runTo(now + 1);
  k->layout();
  EXPECT_EQ(k->manager->keyboardMode(), KeyboardMode::Mode2d);
  EXPECT_FALSE(k->manager->transitionInProgress());
  EXPECT_EQ(k->host.inputView->frame().size.height, 262);
  EXPECT_EQ(c.deleteButton()->alpha(), 1);
  EXPECT_EQ(c.flexibleKeyboardView()->fontForKeys()->fontName(),
            ThemeManager::currentTheme()->fontForKey("font", 12).fontName());
}

// In landscape the two modes' keyboards differ in width: while the finger pans, the side panels
// go from their widths in this mode towards those in the other, and the bottom row is hidden;
// a pan that springs back restores both.
TEST_F(KeyboardViewPanTest, InLandscapeThePanMovesTheSidePanelsAndHidesTheBottomRow) {
  // Built by hand because make() is fixed to a width of 375; the receiver has to be attached here
  // too.
  k = std::make_unique<KeyboardFixture>(568, KeyboardMode::Mode2d);
  k->controller->setInputReceiver(receiver);
  auto& c = *k->controller;
  const auto v = k->manager->keyboardLayoutValues();
  // If the widths did not differ the panels would have nothing to do and the checks below would
  // prove nothing.
  ASSERT_NE(v.transitionKeyboardWidthDifference(), 0);
  const auto left = [&] { return c.leftButtonsContainer()->frame().size.width; };
  const auto right = [&] { return c.rightButtonsContainer()->frame().size.width; };
  EXPECT_EQ(left(), v.leftBonusWidth);
  EXPECT_EQ(right(), v.rightBonusWidth);
  EXPECT_FALSE(c.bottomButtonsContainerView()->isHidden());
  pan(70, /*lift=*/false);
  const auto coordinator = c.interactiveTransitionCoordinator();
  ASSERT_TRUE(coordinator->isTransitioning());
  // The percentage becomes a fraction. A panel 60 points wide with a difference of 20 should be 50
  // wide when p is 0.5; the checks allow half a point either way.
  const platform::Float p = coordinator->completionPercentage() / 100;
  ASSERT_GT(p, 0);
  k->layout();
  EXPECT_NEAR(left(), v.leftBonusWidth - p * v.transitionWidthDifferenceLeft(), 0.5);
  EXPECT_NEAR(right(), v.rightBonusWidth - p * v.transitionWidthDifferenceRight(), 0.5);
  EXPECT_NE(left() + right(), v.leftBonusWidth + v.rightBonusWidth) << "the panels moved";
  EXPECT_TRUE(c.bottomButtonsContainerView()->isHidden());
  // The finger goes back up and lifts.
  touches.play(*k->host.window, {{now + 0.05, 1, TouchPhase::Moved, {start.x, start.y + 10}},
                                 {now + 0.1, 1, TouchPhase::Ended, {start.x, start.y + 10}}});
  now += 0.1;
  touches.runTo(now + 1);
  k->layout();
  // Having gone down 70 points the finger returned to 10 before lifting, and it is where it ends
  // that decides.
  EXPECT_EQ(k->manager->keyboardMode(), KeyboardMode::Mode2d) << "the pan sprang back";
  EXPECT_EQ(left(), v.leftBonusWidth);
  EXPECT_EQ(right(), v.rightBonusWidth);
  EXPECT_FALSE(c.bottomButtonsContainerView()->isHidden());
}

TEST_F(KeyboardViewPanTest, KeyboardUpdateInTheMiddleOfAPanEndsTheTransition) {
  make(KeyboardMode::Mode2d);
  auto& c = *k->controller;
  const auto first = c.interactiveTransitionCoordinator();
  pan(60, /*lift=*/false);
  ASSERT_TRUE(first->isTransitioning());
  ASSERT_TRUE(c.flexibleKeyboardView()->isTransitioning());
  // An update from elsewhere while the finger is still down. It must close the transition in all
  // the places that keep track of it: the old coordinator, the keyboard view and the manager.
  c.updateKeyboard(false);
  EXPECT_FALSE(first->isTransitioning());
  EXPECT_FALSE(c.flexibleKeyboardView()->isTransitioning());
  EXPECT_FALSE(k->manager->transitionInProgress()) << "the host's display link stops";
  EXPECT_NE(c.interactiveTransitionCoordinator(), first);
  // The finger lifting afterwards changes nothing.
  touches.play(*k->host.window, {{now + 0.1, 1, TouchPhase::Ended, {start.x, start.y + 60}}});
  // The late lift belongs to a pan that was already ended, so even with a second to run it must
  // not start or finish a transition.
  touches.runTo(now + 1);
  EXPECT_EQ(k->manager->keyboardMode(), KeyboardMode::Mode2d);
  EXPECT_FALSE(k->manager->transitionInProgress());
}

}  // namespace
}  // namespace orvala

namespace orvala {
namespace {

TEST_F(KeyboardViewDispatchTest, TwoQuickTapsOnShiftLockTheCaps) {
  make(KeyboardMode::Mode2d);
  const auto& key = k->controller->shiftyTogglerButton();
  const Point centre = key->superview()->convertPointToView(
      {key->frame().minX() + key->frame().size.width / 2, key->frame().minY() + key->frame().size.height / 2}, nullptr);
  // The single tap takes each tap at once (shift, shift); the double tap then locks the caps,
  // which the shift machine reaches from either state the taps left.
  const std::vector<std::string> locked = {"shift", "shift", "capsLock"};
  struct Row {
    double gap;  // seconds from the first lift to the second touch
    std::vector<std::string> expected;
  };
  // The limit for a double tap lies somewhere between 0.3 and 0.6 s; the last row shows that two
  // slow taps remain two single ones.
  const std::vector<Row> rows = {{0.04, locked}, {0.08, locked}, {0.12, locked},
                                 {0.2, locked},  {0.3, locked},  {0.6, {"shift", "shift"}}};
  double t = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.gap);
    calls().clear();
    // The gap counts from the lift, 0.05 s after the first touch. With t = 1 and a gap of 0.04 the
    // second touch is at 1.09.
    const double second = t + 0.05 + row.gap;
    touches.play(*k->host.window, {{t, 1, TouchPhase::Began, centre},
                                   {t + 0.05, 1, TouchPhase::Ended, centre},
                                   {second, 1, TouchPhase::Began, centre},
                                   {second + 0.05, 1, TouchPhase::Ended, centre}});
    // Almost two idle seconds follow each row, far more than the 0.6 s that no longer makes a
    // double tap, so the last tap of one row cannot pair with the first of the next.
    t = second + 2;
    touches.runTo(t);
    EXPECT_EQ(actionCalls(), row.expected);
  }
}

TEST_F(KeyboardViewDispatchTest, DeleteKeyDeletesACharacterAtOnceAndWordsWhileHeld) {
  make(KeyboardMode::Mode2d);
  const auto& key = k->controller->deleteButton();
  const Point centre = key->superview()->convertPointToView(
      {key->frame().minX() + key->frame().size.width / 2, key->frame().minY() + key->frame().size.height / 2}, nullptr);
  calls().clear();
  touches.play(*k->host.window, {{1, 1, TouchPhase::Began, centre}, {1.05, 1, TouchPhase::Ended, centre}});
  touches.runTo(2);
  EXPECT_EQ(calls(), (std::vector<std::string>{"deleteCharacter"})) << "a short press";
  calls().clear();
  // Hides the fixture's member of the same name. Down and up are sent with this one time and the
  // clock does not run between them, so the key must delete even though it never saw time pass
  // while it was held.
  const double now = platform::systemUptime();
  k->host.window->sendTouch(now, 1, TouchPhase::Began, centre);
  k->host.window->sendTouch(now, 1, TouchPhase::Ended, centre);
  touches.runTo(2.5);
  EXPECT_EQ(calls(), (std::vector<std::string>{"deleteCharacter"})) << "a click whose down and up share one pass";
  calls().clear();
  touches.play(*k->host.window, {{3, 1, TouchPhase::Began, centre}, {4.1, 1, TouchPhase::Ended, centre}});
  // Running on to 5 s shows that the repeat ends with the lift at 4.1; otherwise a further word
  // would go at 4.5.
  touches.runTo(5);
  EXPECT_EQ(calls(), (std::vector<std::string>{"deleteCharacter", "deleteWord", "deleteWord"}))
      << "held 1.1 s: a character at once, then a word at 0.5 and 1.0 s";
}

}  // namespace
}  // namespace orvala

namespace orvala {
namespace {

// Hands the same text field to everyone who asks, so a test can decide what text the keyboard
// finds in the document.
class OneFieldProvider : public platform::TextDocumentProxyProvider {
 public:
  explicit OneFieldProvider(std::string text) : field(std::make_shared<platform::HostTextField>(std::move(text))) {}
  std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override { return field; }
  std::shared_ptr<platform::HostTextField> field;
};

TEST_F(KeyboardViewDispatchTest, SpaceOnTheNumbersPageReturnsToLettersAfterADigitOrMark) {
  make(KeyboardMode::Mode2d);
  k->manager->setCharacterSet(KeyboardDisplayCharacterSet::Numbers);
  // Only a digit or mark as the last character sends the keyboard back. A letter, a space after a
  // letter and an empty field each leave the page as it is.
  const std::pair<const char*, bool> cases[] = {{"5", true}, {"!", true}, {"a", false}, {"a ", false}, {"", false}};
  for (const auto& [before, returns] : cases) {
    SCOPED_TRACE(before);
    auto provider = std::make_shared<OneFieldProvider>(before);
    // Each case gets its own field and proxy, so the text of one case cannot be seen in the next.
    k->controller->setTextManipulator(std::make_shared<RichTextDocumentProxy>(provider));
    k->manager->calls.clear();
    calls().clear();
    k->controller->handleKeyboardAction(KeyboardAction::Space());
    EXPECT_EQ(calls(), (std::vector<std::string>{"space"}));
    // True when the manager's last call was the switch. The check for an empty list comes first
    // because back() on an empty vector is undefined.
    EXPECT_EQ(!k->manager->calls.empty() && k->manager->calls.back() == "nextPrimary", returns);
  }
}

// Once the text engine has gone too, nothing is left to forget the word: the log says so.
TEST_F(KeyboardViewDispatchTest, AWordLongPressedOnTheBarIsForgottenByTheEngineOnceWhetherOrNotTheKeyboardStays) {
  struct Case {
    const char* name;
    bool keyboardGoes;
    bool engineGoes;
  };
  for (const Case& c :
       {Case{"the keyboard stays", false, false}, Case{"the keyboard goes during the overlay", true, false},
        Case{"the keyboard and the text engine go", true, true}}) {
    SCOPED_TRACE(c.name);
    // The last case drops the receiver, and the counts below must start from nothing, so every
    // case begins with a new one.
    receiver = std::make_shared<RecordingInputReceiver>();
    make(KeyboardMode::Mode2d);
    receiver->calls.clear();
    auto list = std::make_shared<Candidates>();
    // The second word is there to show that only the one pressed is forgotten.
    list->update({Candidate("the", 0.5f, 0.25f, 0.125f), Candidate("then", 0.25f, 0.25f, 0.125f)});
    k->controller->updateCandidates(*list);
    // The bar needs a layout before it can be asked for the cell of its first item, "the".
    k->layout();
    auto bar = k->controller->candidatesViewController();
    ASSERT_TRUE(bar);
    const auto cell = bar->collectionView()->cellForItemAtIndexPath(platform::IndexPath::forItem(0, 0));
    ASSERT_TRUE(cell);
    const auto frame = cell->frame();
    const Point word = cell->superview()->convertPointToView(
        {frame.minX() + frame.size.width / 2, frame.minY() + frame.size.height / 2}, nullptr);
    // Held past the long press: the overlay offers to forget "the" two seconds later.
    now += 0.3;
    touches.play(*k->host.window, {{now, 1, TouchPhase::Began, word}, {now + 1.0, 1, TouchPhase::Ended, word}});
    ASSERT_EQ(bar->candidateForForgetEvent(), "the");
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "forget the"), 0) << "not before the undo time is up";
    // The test's own reference would keep the bar alive after the keyboard has gone and hide what
    // happens then.
    bar.reset();
    // The emoji board replaces the keyboard before the time is up; the text engine stays.
    if (c.keyboardGoes) k.reset();
    if (c.engineGoes) receiver.reset();
    platform::LogCapture log;
    // Counted from the touch going down: one second of holding and the two seconds for undoing are
    // over by 3 s, so 4 s leaves a margin.
    now += 4;
    touches.runTo(now);
    const bool logged =
        log.contains(platform::LogChannel::SystemLog, "forgetting a word dropped: the input receiver is gone");
    // The line must appear when the engine has gone and must not appear while it is there, so both
    // outcomes are checked.
    EXPECT_EQ(logged, c.engineGoes) << ::testing::PrintToString(log.lines(platform::LogChannel::SystemLog));
    // With the receiver reset, calls() would go through a null pointer.
    if (c.engineGoes) continue;
    // Exactly one, whether or not the keyboard went away during the wait: the word must be neither
    // lost with the keyboard nor forgotten twice.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "forget the"), 1) << ::testing::PrintToString(calls());
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "forget then"), 0);
  }
}

}  // namespace
}  // namespace orvala
