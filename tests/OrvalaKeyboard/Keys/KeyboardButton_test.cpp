// The button family: the themed look of each style, the action sent on touch up, the click at
// touch-down, the adjustable touch area and the drag handle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Keys/KeyboardButton.h"
#include "OrvalaKeyboard/Keys/support/ButtonTestSupport.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

using platform::ControlStateHighlighted;
using platform::ControlStateNormal;
using platform::Point;
using platform::Rect;
using platform::TouchPhase;
using Style = KeyboardButton::ButtonStyle;
using testing::playedClicks;
using testing::sameImage;

// The current theme is looked up on each call. An expectation written after
// ThemeManager::loadTheme() is therefore compared with the new theme, not with the one the test
// began with.
std::optional<platform::Image> themeImage(const char* key) { return ThemeManager::currentTheme()->imageForKey(key); }
platform::Color themeColour(const char* key) { return ThemeManager::currentTheme()->colourForKey(key); }

// Tests place a button in the window, drive it with touches in window coordinates and read what
// arrived from the receiver's descriptions. The receiver is one object for the whole test, so a
// test that goes through several rows clears the descriptions between them.
class KeyboardButtonTest : public testing::ButtonTest {
 protected:
  // A button at (100, 100), 60 × 40, in the window, sending to the recording receiver.
  template <class T = KeyboardButton>
  std::shared_ptr<T> place(KeyboardControlType type = KeyboardControlType::None()) {
    // T must be constructible from a KeyboardControlType alone, which is how the classes of the
    // family can share this helper.
    auto button = std::make_shared<T>(type);
    button->setFrame(Rect(100, 100, 60, 40));
    button->setReceiver(receiver);
    window->addSubview(button);
    return button;
  }
  // The default point is the middle of a placed button, which covers x 100 to 160 and y 100 to
  // 140. Both events carry the same finger number, so that they form one touch, and the same
  // point, so that the lift counts as inside.
  void tap(Point at = {130, 120}, int finger = 1) {
    window->sendTouch(platform::systemUptime(), finger, TouchPhase::Began, at);
    window->sendTouch(platform::systemUptime(), finger, TouchPhase::Ended, at);
  }
};

// Every class of the family, made for a type, as a KeyboardButton.
std::vector<std::pair<const char*, std::function<std::shared_ptr<KeyboardButton>()>>> everyButtonClass() {
  // The list holds factories rather than buttons, so each combination of class and style starts
  // with a fresh button. The lambdas capture the type by value, because this local is gone by the
  // time they are called.
  const auto type = KeyboardControlType::ReturnKey();
  return {
      {"KeyboardButton", [=] { return std::make_shared<KeyboardButton>(type); }},
      {"VariableTouchAreaButton", [=] { return std::make_shared<VariableTouchAreaButton>(type); }},
      {"DraggableButton", [=] { return std::make_shared<DraggableButton>(type); }},
      {"AuxiliaryKeyboardButton", [=] { return std::make_shared<AuxiliaryKeyboardButton>(type); }},
      {"AuxiliaryKeyboardButtonPale", [=] { return std::make_shared<AuxiliaryKeyboardButtonPale>(type); }},
      {"AuxiliaryKeyboardButtonPlain", [=] { return std::make_shared<AuxiliaryKeyboardButtonPlain>(type); }},
  };
}

// Goes through six classes in three styles, 18 fresh buttons in all. The class must make no
// difference to the look; only the assigned style does.
TEST_F(KeyboardButtonTest, EachClassTakesTheThemesImagesAndColoursForEachStyle) {
  struct Row {
    Style style;
    const char* normal;       // theme key of the normal background, or none
    const char* highlighted;  // of the highlighted background
  };
  // A null key stands for no image at all, which is what the None style must show in both states.
  const std::vector<Row> rows = {
      {Style::Default, "keyboardButtonImage", "keyboardHighlightedButtonImage"},
      {Style::Pale, "keyboardButtonImagePale", "keyboardHighlightedButtonImagePale"},
      {Style::None, nullptr, nullptr},
  };
  // Two missing images count as the same, as the None row relies on. Without this check a theme
  // that lacks key images could let the other rows pass with nothing to compare.
  ASSERT_TRUE(themeImage("keyboardButtonImage")) << "the built-in theme has key images";
  const platform::Color titleColour = themeColour("secondaryButtonNormalTitleColour");
  for (const auto& [name, make] : everyButtonClass()) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(name) + " style " + std::to_string(static_cast<int>(row.style)));
      auto button = make();
      EXPECT_EQ(button->controlType(), KeyboardControlType::ReturnKey());
      // From another style, so that the assignment is a change.
      button->setStyle(row.style == Style::Default ? Style::Pale : Style::Default);
      button->setStyle(row.style);
      EXPECT_EQ(button->style(), row.style);
      // In the None row the button wore the Default style a moment ago, so expecting no image here
      // shows that the change takes the old image off.
      EXPECT_TRUE(sameImage(button->backgroundImageForState(ControlStateNormal),
                            row.normal ? themeImage(row.normal) : std::nullopt));
      EXPECT_TRUE(sameImage(button->backgroundImageForState(ControlStateHighlighted),
                            row.highlighted ? themeImage(row.highlighted) : std::nullopt));
      // The title and tint colours are the same for the three styles, None included; only the
      // backgrounds vary.
      EXPECT_EQ(button->titleColorForState(ControlStateNormal), titleColour);
      EXPECT_EQ(button->tintColor(), titleColour);
    }
  }
}

// Two things can tell whether the theme was applied: the title colour, which a new button does not
// yet have, and a background image removed by hand.
TEST_F(KeyboardButtonTest, ANewButtonIsUnstyledAndOnlyAChangeOfStyleAppliesTheTheme) {
  // This constructor takes a frame and no control type, so the type must come out as None.
  auto button = std::make_shared<KeyboardButton>(Rect(0, 0, 40, 40));
  EXPECT_EQ(button->controlType(), KeyboardControlType::None());
  EXPECT_EQ(button->style(), Style::None);
  EXPECT_FALSE(button->backgroundImageForState(ControlStateNormal));
  EXPECT_NE(button->titleColorForState(ControlStateNormal), themeColour("secondaryButtonNormalTitleColour"));
  button->setStyle(Style::None);  // the same style: nothing is applied
  EXPECT_NE(button->titleColorForState(ControlStateNormal), themeColour("secondaryButtonNormalTitleColour"));

  button->setStyle(Style::Default);
  // Removing the image by hand leaves a mark: if the second assignment of Default applied the
  // theme again, the image would be back.
  button->setBackgroundImage(std::nullopt, ControlStateNormal);
  button->setStyle(Style::Default);
  EXPECT_FALSE(button->backgroundImageForState(ControlStateNormal)) << "assigning the same style again does nothing";

  // The theme is asked at the moment of the change: another theme gives other images.
  setSetting(OrvalaSetting::Theme, "Dark");
  // Loading comes after the setting is written, so that the chosen theme is the one loaded. The
  // check of the name then stops the test if the switch failed, because the comparisons below
  // would hold for the old theme as well.
  ThemeManager::loadTheme();
  ASSERT_EQ(ThemeManager::currentTheme()->name(), "Dark");
  // Going from Default to Pale is a real change, so the setter asks the theme again. The expected
  // values are read from the same Dark theme.
  button->setStyle(Style::Pale);
  EXPECT_TRUE(sameImage(button->backgroundImageForState(ControlStateNormal), themeImage("keyboardButtonImagePale")));
  EXPECT_EQ(button->titleColorForState(ControlStateNormal), themeColour("secondaryButtonNormalTitleColour"));
}

// The payload can be read in the description for text, points and languages. ModeDrag is described
// without its recogniser, so that case is checked separately by comparing pointers.
TEST_F(KeyboardButtonTest, TouchUpInsideSendsTheStoredActionWithItsPayloadEveryTime) {
  auto pan = std::make_shared<platform::PanGestureRecognizer>();
  struct Row {
    KeyboardAction action;
    std::string description;
  };
  const std::vector<Row> rows = {
      {KeyboardAction::EnterText(".com"), ".EnterText(.com)"},
      {KeyboardAction::Tap({3, 4}), ".Tap((3, 4))"},
      {KeyboardAction::ChangeLanguage("fr"), ".ChangeLanguage(fr)"},
      {KeyboardAction::Return(), ".Return"},
  };
  for (const Row& row : rows) {
    auto button = place();
    button->setTouchUpAction(row.action);
    tap();
    // The second tap shows that sending an action does not use it up.
    tap();
    EXPECT_EQ(receiver->descriptions, (std::vector<std::string>{row.description, row.description}));
    receiver->descriptions.clear();
    // The next row places its button on the same rectangle, so this one has to go first or two
    // buttons would lie under the same tap.
    button->removeFromSuperview();
  }
  auto drag = place();
  drag->setTouchUpAction(KeyboardAction::ModeDrag(pan));
  tap();
  ASSERT_TRUE(receiver->last);
  EXPECT_EQ(receiver->last->gestureRecognizer(), pan) << "the recogniser itself is sent";
}

// Covers the ways a touch can end without delivery: no action, a lift outside, and a receiver that
// has been released. The first two share one expectation, because the receiver must still be empty
// after both.
TEST_F(KeyboardButtonTest, NothingIsSentWithoutActionOrReceiverOrForALiftOutside) {
  auto button = place();
  tap();  // no action
  button->setTouchUpAction(KeyboardAction::Space());
  window->sendTouch(0, 1, TouchPhase::Began, {130, 120});
  // The button ends at x 160 and y 140, so this point is 140 to the right of it and 60 below.
  window->sendTouch(0, 1, TouchPhase::Moved, {300, 200});
  window->sendTouch(0, 1, TouchPhase::Ended, {300, 200});  // outside the tracking margin
  EXPECT_TRUE(receiver->descriptions.empty());
  // The same button then takes an ordinary tap, so the lift outside has not left it stuck.
  tap();
  EXPECT_EQ(receiver->descriptions, std::vector<std::string>{".Space"});

  std::weak_ptr<testing::RecordingReceiver> watched = receiver;
  // The fixture's pointer is the only owner the test knows of. If the button held a strong
  // reference, the weak pointer would not expire here.
  receiver.reset();
  EXPECT_TRUE(watched.expired()) << "the button does not keep its receiver alive";
  EXPECT_EQ(button->receiver(), nullptr);
  // The capture has to exist before the tap, since the tap is what writes the line.
  platform::LogCapture log;
  tap();  // the released receiver ends delivery, and the log says so
  EXPECT_TRUE(
      log.contains(platform::LogChannel::SystemLog, "keyboard button: .Space dropped: its receiver is not set or gone"))
      << ::testing::PrintToString(log.lines(platform::LogChannel::SystemLog));
}

// The click belongs to the touch-down and the action to the lift, so the two are checked
// separately between the Began and the Ended.
TEST_F(KeyboardButtonTest, EveryTouchOfATouchDownClicksUnlessSoundsAreOffForTheButton) {
  auto button = place();
  button->setTouchUpAction(KeyboardAction::Space());
  window->sendTouch(0, 1, TouchPhase::Began, {130, 120});
  EXPECT_EQ(playedClicks(), std::vector<std::string>{"click-alt.caf"}) << "at touch-down, before the action";
  EXPECT_TRUE(receiver->descriptions.empty());
  window->sendTouch(0, 1, TouchPhase::Ended, {130, 120});
  EXPECT_EQ(playedClicks().size(), 1u) << "no click at touch up";

  // A delivery of two touches clicks twice.
  platform::clearPlayedSounds();
  // These touches are built by hand and given to the button in one call, which bypasses the
  // window, so that a single delivery holds two of them. Both points lie inside the button.
  auto first = std::make_shared<platform::Touch>(1, window.get(), button, Point{110, 110}, 0, 1);
  auto second = std::make_shared<platform::Touch>(2, window.get(), button, Point{150, 130}, 0, 1);
  button->touchesBegan({first, second}, nullptr);
  EXPECT_EQ(playedClicks().size(), 2u);
  // Cancelling ends both touches without sending the action. The count of two at the end of the
  // test depends on that.
  button->touchesCancelled({first, second}, nullptr);

  platform::clearPlayedSounds();
  button->setPlaysSound(false);
  tap();
  EXPECT_TRUE(playedClicks().empty());
  // One action comes from the first touch and one from the silent tap; the cancelled pair adds
  // none.
  EXPECT_EQ(receiver->descriptions.size(), 2u) << "the silent button still works";
}

// Insets are given as top, left, bottom, right and are taken from the bounds, with negative values
// widening the area. For 60 × 40 bounds, {5, 10, 5, 10} leaves x from 10 up to but not including
// 50, and y from 5 up to but not including 35. Insets of -10 on each side give x from -10 to 70
// and y from -10 to 50.
TEST_F(KeyboardButtonTest, TouchInsetsFixATouchAreaFromTheBoundsOfTheMoment) {
  struct Row {
    const char* name;
    platform::EdgeInsets insets;
    Point point;  // button coordinates; the bounds are 60 × 40
    bool inside;
  };
  const std::vector<Row> rows = {
      {"shrunk: inside", {5, 10, 5, 10}, {20, 20}, true},
      {"shrunk: the minimum edges belong to the area", {5, 10, 5, 10}, {10, 5}, true},
      {"shrunk: the maximum x edge does not", {5, 10, 5, 10}, {50, 20}, false},
      {"shrunk: the maximum y edge does not", {5, 10, 5, 10}, {20, 35}, false},
      {"shrunk: the bounds' corner is outside", {5, 10, 5, 10}, {2, 2}, false},
      {"widened beyond the bounds", {-10, -10, -10, -10}, {-9, 45}, true},
      {"widened, just past the widened edge", {-10, -10, -10, -10}, {70, 20}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto button = place<VariableTouchAreaButton>();
    button->setTouchInsets(row.insets);
    // The button is asked directly, without touches, so the buttons of earlier rows that remain in
    // the window do not matter.
    EXPECT_EQ(button->pointInside(row.point), row.inside);
  }

  auto button = place<AuxiliaryKeyboardButtonPlain>();
  EXPECT_TRUE(button->pointInside({59, 39}));
  EXPECT_FALSE(button->pointInside({61, 10}));
  // Only the right side is widened, so the area runs to x 80 while the bounds are 60 wide.
  button->setTouchInsets(platform::EdgeInsets{0, 0, 0, -20});
  // Had the area followed the new 10-point width, it would end at x 30 and the point at x 75 would
  // fall outside.
  button->setFrame(Rect(100, 100, 10, 10));  // not recomputed for the new bounds
  EXPECT_TRUE(button->pointInside({75, 5}));
  button->setHitTester([](Point p) { return p.x < 0; });
  EXPECT_TRUE(button->pointInside({-5, 500})) << "a hit tester alone decides";
  EXPECT_TRUE(button->touchInsets()) << "and leaves the insets";
  // Clearing the insets also drops the hit tester, and the plain bounds decide again. With the
  // tester still there, both answers below would be reversed.
  button->setTouchInsets(std::nullopt);
  EXPECT_FALSE(button->hitTester());
  EXPECT_TRUE(button->pointInside({5, 5}));
  EXPECT_FALSE(button->pointInside({-5, 5}));

  // The widened area takes real touches.
  button->setFrame(Rect(100, 100, 60, 40));
  button->setTouchInsets(platform::EdgeInsets{-20, -20, -20, -20});
  button->setTouchUpAction(KeyboardAction::Space());
  // In button coordinates this is (-15, -10): outside the bounds, but inside an area that starts
  // at -20 on both axes.
  tap({85, 90});
  EXPECT_EQ(receiver->descriptions, std::vector<std::string>{".Space"});
}

// The key carries a tap action and a pan at once. A drag must send only the drag action and a tap
// only the tap action.
TEST_F(KeyboardButtonTest, ADragOnTheModeKeySendsModeDragOnEveryChangeAndNoTouchUpAction) {
  auto button = place<DraggableButton>(KeyboardControlType::ModeToggle());
  button->setTouchUpAction(KeyboardAction::TogglePrimaryDisplay());
  ASSERT_EQ(button->gestureRecognizers().size(), 1u);
  // The button brings its own recogniser. The pointer is kept to show below that the action
  // carries this very object.
  auto* pan = dynamic_cast<platform::PanGestureRecognizer*>(button->gestureRecognizers()[0].get());
  ASSERT_NE(pan, nullptr);

  // The moves go up by 20 and then by another 20 points. The first begins the pan, the second
  // changes it and the lift ends it, which makes three actions.
  clock.play(*window, {{0, 1, TouchPhase::Began, {130, 120}},
                       {0.05, 1, TouchPhase::Moved, {130, 100}},
                       {0.1, 1, TouchPhase::Moved, {130, 80}},
                       {0.15, 1, TouchPhase::Ended, {130, 80}}});
  EXPECT_EQ(receiver->descriptions, (std::vector<std::string>{".ModeDrag", ".ModeDrag", ".ModeDrag"}))
      << "began, changed, ended; the drag ends without the touch-up action";
  ASSERT_TRUE(receiver->last);
  EXPECT_EQ(receiver->last->gestureRecognizer().get(), pan);

  receiver->descriptions.clear();
  // The times continue after the drag's last event at 0.15, because the same clock plays both.
  clock.play(*window, {{0.5, 1, TouchPhase::Began, {130, 120}}, {0.55, 1, TouchPhase::Ended, {130, 120}}});
  EXPECT_EQ(receiver->descriptions, std::vector<std::string>{".TogglePrimaryDisplay"}) << "a tap still toggles";
}

// One short drag is played for each control type. It begins and is then cancelled, so a type with
// a drag action sends it twice and the others send nothing.
TEST_F(KeyboardButtonTest, TheControlTypeDecidesWhatADragSends) {
  struct Row {
    KeyboardControlType type;
    std::vector<std::string> sent;
  };
  const std::vector<Row> rows = {
      {KeyboardControlType::ShiftToggle(), {".ShiftDrag", ".ShiftDrag"}},
      {KeyboardControlType::ModeToggle(), {".ModeDrag", ".ModeDrag"}},
      {KeyboardControlType::ModeToggleNoDrag(), {}},
      {KeyboardControlType::Spacebar(), {}},
  };
  double t = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type.description());
    auto button = place<DraggableButton>(row.type);
    receiver->descriptions.clear();
    clock.play(*window, {{t, 1, TouchPhase::Began, {130, 120}},
                         {t + 0.05, 1, TouchPhase::Moved, {100, 120}},
                         {t + 0.1, 1, TouchPhase::Cancelled, {100, 120}}});
    EXPECT_EQ(receiver->descriptions, row.sent) << "began and cancelled";
    button->removeFromSuperview();
    // Each row ends at t + 0.1, so starting the next one a full second later keeps the clock
    // moving forward and the gestures apart.
    t += 1;
  }
  // Without a receiver nothing is sent and nothing breaks.
  auto lonely = std::make_shared<DraggableButton>(KeyboardControlType::ModeToggle());
  // Built by hand rather than with place(), which would have given it the receiver.
  lonely->setFrame(Rect(100, 100, 60, 40));
  window->addSubview(lonely);
  receiver->descriptions.clear();
  clock.play(*window, {{t, 1, TouchPhase::Began, {130, 120}},
                       {t + 0.05, 1, TouchPhase::Moved, {100, 120}},
                       {t + 0.1, 1, TouchPhase::Ended, {100, 120}}});
  EXPECT_TRUE(receiver->descriptions.empty());
}

}  // namespace
}  // namespace orvala
