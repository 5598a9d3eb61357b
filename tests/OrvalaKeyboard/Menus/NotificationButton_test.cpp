// The space bar's notices on the virtual clock: what the label shows, and when, for permanent,
// timed and activity notices and their overlaps.
#include "OrvalaKeyboard/Menus/NotificationButton.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Menus/support/MenuTestSupport.h"
#include "Platform/render/Render.h"
#include "Platform/render/support/Pixels.h"
#include "Platform/ui/support/TouchScript.h"

namespace orvala {
namespace {

using Shown = std::optional<std::string>;

// Drives one button with a virtual clock and reads its label, shimmer and opacity at chosen
// moments. A change of notice fades the label out, sets the text and fades it in again, so many
// checks come a quarter of a second after the change. An activity notice pushes a timed one aside
// until it is stopped, and permanent text shows when neither is there. The fixture's at() moves
// the clock as well as reading the label, so the order of calls is part of what each test says.
class NotificationButtonTest : public testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    button = NotificationButton::make(KeyboardControlType::Spacebar());
    button->setFrame(platform::Rect(0, 0, 180, 42));
    // Lays out the shimmer and the label at once, so that their frames can be compared with the
    // button's bounds without running the clock.
    button->layoutIfNeeded();
  }
  // What the label shows at `t` seconds.
  Shown at(double t) {
    // Due steps run before the label is read, so a later shimmering() or alpha() sees the state at
    // this time too.
    clock.runTo(t);
    return button->labelText();
  }
  bool shimmering() const { return button->shimmer()->isShimmering(); }
  // Reads the animated opacity rather than the label's set one, which lets a test catch a fade
  // halfway.
  double alpha() const { return button->notificationLabel()->layer()->presentationValues().opacity; }

  // Declared before the button, so the button is destroyed first and the clock outlives it.
  platform::testing::TouchClock clock;
  std::shared_ptr<NotificationButton> button;
};

TEST_F(NotificationButtonTest, StartsBlankWithItsLabelInsideTheShimmer) {
  EXPECT_EQ(button->labelText(), std::nullopt);
  EXPECT_EQ(button->shimmer()->superview().get(), button.get());
  EXPECT_EQ(button->shimmer()->contentView(), button->notificationLabel());
  // The shimmer covers the whole button, so it must not take part in touches, or it would stand
  // between the finger and the key.
  EXPECT_FALSE(button->shimmer()->isUserInteractionEnabled());
  EXPECT_EQ(button->shimmer()->frame(), button->bounds());
  EXPECT_EQ(button->notificationLabel()->frame(), button->bounds());
  EXPECT_EQ(button->notificationLabel()->textColor(), testing::themeColour("secondaryButtonNormalTitleColour"));
  EXPECT_EQ(button->notificationLabel()->font().pointSize(), NotificationButton::NOTIFICATION_BUTTON_FONT_SIZE);
  EXPECT_EQ(button->controlType(), KeyboardControlType::Spacebar());
}

// The second notice starts at 1 s and runs 4 s, so it ends at 5 s. The first one's timer still
// comes due at 4 s and must see that its notice is no longer the one showing.
TEST_F(NotificationButtonTest, TimedNoticeFadesInForItsDurationAndANewerOneReplacesIt) {
  button->showNotification("English", 4);
  EXPECT_EQ(at(0.1), std::nullopt) << "the label fades out first";
  EXPECT_EQ(at(0.25), "English");
  EXPECT_FALSE(shimmering());
  // The comma runs the clock to 0.5 s first and then reads the opacity, by which time the fade-in
  // is complete.
  EXPECT_EQ((clock.runTo(0.5), alpha()), 1);
  EXPECT_EQ(at(1), "English");
  button->showNotification("Deutsch", 4);
  EXPECT_EQ(at(1.25), "Deutsch");
  EXPECT_EQ(at(4.1), "Deutsch") << "the first notice's end changes nothing";
  EXPECT_EQ(at(4.9), "Deutsch");
  EXPECT_EQ(at(5.25), std::nullopt) << "back to the blank bar";
}

// The stop at 1 s comes before the notice is due at 1.5 s, and the look at 3 s is well past that,
// so a delayed step left behind would show up.
TEST_F(NotificationButtonTest, ActivityNoticeStoppedBeforeItsDelayNeverShows) {
  button->beginIndefiniteActivityNotification("Initializing…", 1.5);
  EXPECT_EQ(at(1), std::nullopt);
  button->stopIndefiniteActivityNotification();
  EXPECT_EQ(at(3), std::nullopt);
  EXPECT_FALSE(shimmering());
  EXPECT_EQ(alpha(), 1) << "no fade ran";
}

// Having no delay still means a deferred start: the call itself leaves the label as it was. On
// stopping, the shimmer ends within the call, while the text goes with a fade.
TEST_F(NotificationButtonTest, ActivityNoticeWithoutDelayShowsOnTheNextTurnWithTheShimmerUntilStopped) {
  button->beginIndefiniteActivityNotification("Initializing…", std::nullopt);
  EXPECT_EQ(button->labelText(), std::nullopt) << "not during the call";
  EXPECT_EQ(at(0.1), std::nullopt) << "its text is set after the fade-out";
  EXPECT_EQ(at(0.25), "Initializing…");
  EXPECT_TRUE(shimmering());
  EXPECT_EQ(at(10), "Initializing…");
  button->stopIndefiniteActivityNotification();
  EXPECT_FALSE(shimmering()) << "off at once";
  EXPECT_EQ(at(10.25), std::nullopt);
}

// The notice runs 4 s. Stopped at 2 s, it is back before its first timer comes due at 4 s, and
// that timer ends it. Stopped at 5 s, the first timer has passed while the notice was hidden, so
// it gets its 4 s again and ends at 9 s.
struct ParkedCase {
  double stopAt;
  double endsAt;  // when the parked timed notice ends after coming back
};

TEST_F(NotificationButtonTest, TimedNoticePushedAsideByAnActivityNoticeComesBackWhenItStops) {
  const ParkedCase cases[] = {{2, 4}, {5, 9}};
  double t0 = 0;
  for (const ParkedCase& c : cases) {
    clock.runTo(t0);
    button->showNotification("English", 4);
    button->beginIndefiniteActivityNotification("Initializing…", 1.5);
    EXPECT_EQ(at(t0 + 1.4), "English");
    EXPECT_EQ(at(t0 + 1.75), "Initializing…");
    EXPECT_TRUE(shimmering());
    clock.runTo(t0 + c.stopAt);
    button->stopIndefiniteActivityNotification();
    EXPECT_EQ(at(t0 + c.stopAt + 0.25), "English") << c.stopAt;
    EXPECT_FALSE(shimmering());
    EXPECT_EQ(at(t0 + c.endsAt - 0.1), "English") << c.stopAt;
    EXPECT_EQ(at(t0 + c.endsAt + 0.25), std::nullopt) << c.stopAt << ": ends at its first timer that finds it showing";
    // The last look of a case is at most 9.25 s after its start, so a step of 20 s keeps its
    // timers from touching the next case.
    t0 += 20;
  }
}

// The activity notice would be due at 3 s but takes over at 1 s, as the timed one leaves the bar
// free. When its own delay runs out at 3 s it is already showing, and a second fade would make it
// blink.
TEST_F(NotificationButtonTest, WaitingActivityNoticeShowsAsSoonAsTheTimedOneEnds) {
  button->showNotification("English", 1);
  button->beginIndefiniteActivityNotification("Initializing…", 3);
  EXPECT_EQ(at(0.9), "English");
  EXPECT_EQ(at(1.25), "Initializing…");
  clock.runTo(3.1);
  EXPECT_EQ(alpha(), 1) << "its own delay passing later starts no fade";
  EXPECT_EQ(at(3.3), "Initializing…");
  button->stopIndefiniteActivityNotification();
  EXPECT_EQ(at(4), std::nullopt);
}

// The second notice would be due at 1.5 s and is still absent at 2.5 s. Activity notices are not
// counted, so a single stop is enough after two begins.
TEST_F(NotificationButtonTest, SecondActivityNoticeIsDroppedAndOneStopEndsTheFirst) {
  button->beginIndefiniteActivityNotification("Loading", 0);
  EXPECT_EQ(at(0.5), "Loading");
  button->beginIndefiniteActivityNotification("Initializing…", 1);
  EXPECT_EQ(at(2.5), "Loading");
  button->stopIndefiniteActivityNotification();
  EXPECT_EQ(at(3), std::nullopt);
  EXPECT_FALSE(shimmering());
}

// English is set aside at 0.5 s and would come back on a stop, but the second begin makes it lost.
// The look at 12 s is past the 10.8 s at which the second activity notice would have been due.
TEST_F(NotificationButtonTest, BeginningAnActivityNoticeWhileATimedOneIsParkedLosesTheTimedOne) {
  button->showNotification("English", 4);
  button->beginIndefiniteActivityNotification("Loading", 0.5);
  EXPECT_EQ(at(0.8), "Loading");
  button->beginIndefiniteActivityNotification("Initializing…", 10);
  clock.runTo(2);
  button->stopIndefiniteActivityNotification();
  EXPECT_EQ(at(2.3), std::nullopt);
  EXPECT_EQ(at(12), std::nullopt) << "the stopped waiting notice never shows either";
}

// Each waiting notice gets its full 4 s from the moment it shows, not from the call: after the
// stop at 3 s they run from 3 to 7, from 7 to 11 and from 11 to 15.
TEST_F(NotificationButtonTest, TimedNoticesDuringAnActivityNoticeShowInTurnOnceItStops) {
  button->beginIndefiniteActivityNotification("Loading", 0);
  clock.runTo(1);
  button->showNotification("one", 4);
  clock.runTo(1.5);
  button->showNotification("two", 4);
  clock.runTo(2);
  button->showNotification("three", 4);
  EXPECT_EQ(at(2.9), "Loading");
  button->stopIndefiniteActivityNotification();
  const std::vector<std::pair<double, Shown>> expected = {{3.25, "one"},        {6.9, "one"},     {7.25, "two"},
                                                          {10.9, "two"},        {11.25, "three"}, {14.9, "three"},
                                                          {15.25, std::nullopt}};
  for (const auto& [t, shown] : expected) EXPECT_EQ(at(t), shown) << t;
}

TEST_F(NotificationButtonTest, StopWithoutActivityNoticeChangesNothing) {
  button->showNotification("English", 4);
  EXPECT_EQ(at(1), "English");
  button->stopIndefiniteActivityNotification();
  // Looked at right after the call, before the clock moves, so even a fade that would bring back
  // the same text is caught.
  EXPECT_TRUE(button->notificationLabel()->layer()->animationKeys().empty()) << "no fade starts";
  EXPECT_EQ(at(3), "English");
}

// The timed notice runs from 1 s to 5 s. The permanent text set at 2 s is kept until then, and it
// is the newer one, space, that appears. Clearing it leaves the bar blank.
TEST_F(NotificationButtonTest, PermanentTextShowsWhenNothingElseDoes) {
  button->setPermanentNotification("Orvala");
  EXPECT_EQ(at(0.25), "Orvala") << "idle: fades over at once";
  clock.runTo(1);
  button->showNotification("English", 4);
  clock.runTo(2);
  button->setPermanentNotification("space");
  EXPECT_EQ(at(4.9), "English") << "waits while a timed notice shows";
  EXPECT_EQ(at(5.25), "space");
  button->setPermanentNotification(std::nullopt);
  EXPECT_EQ(at(6), std::nullopt);
  EXPECT_EQ(button->permanentNotification(), std::nullopt);
}

// The second notice arrives at 0.1 s, while the label is still fading out for the first, whose
// text has not been set yet.
TEST_F(NotificationButtonTest, NewNoticeDuringAFadeTakesItOverFromWhereItStands) {
  std::vector<Shown> seen;
  button->showNotification("English", 4);
  clock.runTo(0.1);
  const double halfway = alpha();
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1);
  button->showNotification("Deutsch", 4);
  // After a hundredth of a second a fade that goes on has lost little. Starting again from full
  // opacity would break the upper limit below, and dropping to nothing the lower one.
  clock.runTo(0.11);
  // The fade goes on down from where it was: neither up nor straight to nothing.
  EXPECT_LE(alpha(), halfway + 1e-9);
  EXPECT_GT(alpha(), halfway * 0.8) << "no jump";
  clock.runTo(0.2);
  EXPECT_GT(alpha(), 0) << "the new fade-out takes its full time from there";
  for (double t = 0.11; t < 0.6; t += 0.01) seen.push_back(at(t));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Shown("English")), 0) << "only the newer text is ever set";
  EXPECT_EQ(seen.back(), "Deutsch");
}

// The limit is applied when a notice shows: a label font of 20 points comes down to 16, while 12
// is left alone. Text too long for the 180 point button is scaled when drawn, so the font's own
// size does not change.
TEST_F(NotificationButtonTest, FontIsNeverAboveSixteenPointsAndLongTextsShrinkWhenDrawn) {
  const platform::Font base = button->notificationLabel()->font();
  button->notificationLabel()->setFont(*platform::Font::withName(base.fontName(), 20));
  button->showNotification("English", 4);
  EXPECT_EQ(at(0.3), "English");
  EXPECT_EQ(button->notificationLabel()->font().pointSize(), 16);
  button->notificationLabel()->setFont(*platform::Font::withName(base.fontName(), 12));
  button->showNotification("Nederlands (België) en Deutsch (Schweiz)", 4);
  EXPECT_EQ(at(0.6), "Nederlands (België) en Deutsch (Schweiz)");
  EXPECT_EQ(button->notificationLabel()->font().pointSize(), 12) << "a smaller font stays";
  const platform::Float scale = button->notificationLabel()->fittingScale(180);
  EXPECT_LT(scale, 1);
  EXPECT_GE(scale, 0.5);
}

TEST_F(NotificationButtonTest, DelayedStepsOfAButtonThatIsGoneDoNothing) {
  button->beginIndefiniteActivityNotification("Initializing…", 1);
  button->showNotification("English", 2);
  clock.runTo(0.5);
  ASSERT_EQ(button->labelText(), "English");
  // The label and its shimmer outlive the button (a layer's animation may hold them).
  const auto label = button->notificationLabel();
  const auto shimmer = button->shimmer();
  std::weak_ptr<NotificationButton> gone = button;
  // Drops the last strong reference while two delayed steps are pending. If a step owned the
  // button, the weak pointer would still be alive here.
  button.reset();
  EXPECT_TRUE(gone.expired()) << "a delayed step holds the button";
  // Due at 1 s, the activity notice would fade "English" out and shimmer; at 2 s the timed
  // notice would end.
  clock.runTo(5);
  EXPECT_EQ(label->text(), "English");
  EXPECT_EQ(label->alpha(), 1);
  EXPECT_FALSE(shimmer->isShimmering());
}

TEST_F(NotificationButtonTest, EachNoticeKindAsDrawn) {
  button->setStyle(KeyboardButton::ButtonStyle::Default);
  const auto draw = [&](const std::string& name) {
    platform::Canvas canvas({180, 42}, 2);
    canvas.clear(platform::Color::fromRGBA(0.82, 0.83, 0.86));
    canvas.paint(*button);
    platform::keepForLooking(canvas, name);
    int ink = 0;
    // Steps of half a point visit each pixel once at scale 2. The sampled area stays clear of the
    // button's edges, so they do not count as text.
    for (double x = 20; x < 160; x += 0.5) {
      for (double y = 8; y < 34; y += 0.5) {
        const platform::RGBA c = canvas.colorAt({x, y});
        if (c.red < 0.5 && c.green < 0.5 && c.blue < 0.5) ++ink;
      }
    }
    return ink;
  };
  // Zero for the blank bar shows that the background adds no dark pixels, so the counts that
  // follow come from the notices.
  EXPECT_EQ(draw("notice-blank"), 0);
  button->setPermanentNotification("Orvala");
  clock.runTo(0.5);
  EXPECT_GT(draw("notice-permanent"), 50);
  button->showNotification("Deutsch", 4);
  clock.runTo(1);
  EXPECT_GT(draw("notice-timed"), 50);
  // With a delay of 0 this pushes the timed notice aside at once, and half a second is enough for
  // both fades.
  button->beginIndefiniteActivityNotification("Initializing…", 0);
  clock.runTo(1.5);
  EXPECT_TRUE(shimmering());
  const int shimmeringInk = draw("notice-activity");
  EXPECT_GT(shimmeringInk, 50);
}

}  // namespace
}  // namespace orvala
