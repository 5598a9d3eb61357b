/*
 * Checks four small controls one by one, without a window or touches: state is set directly, then
 * read back from the control. Where the appearance matters, the layer draws into a recording
 * context that keeps each call as text, or its background colour is read. Log captures confirm
 * that bad slider input is reported.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "Platform/foundation/Log.h"
#include "Platform/support/RecordingContext.h"
#include "Platform/ui/controls/ActivityIndicator.h"
#include "Platform/ui/controls/Slider.h"
#include "Platform/ui/controls/Switch.h"
#include "Platform/ui/controls/VisualEffectView.h"

namespace platform {
namespace {

TEST(Switch, SetOnSendsNothingAndATapSendsValueChanged) {
  auto control = std::make_shared<Switch>(Rect(10, 10, 200, 200));
  // The origin is kept, but the requested 200 × 200 gives way to the switch's own fixed size.
  EXPECT_EQ(control->frame(), Rect(10, 10, 51, 31));
  int changes = 0;
  control->addTarget(
      &changes, "toggle", [&](Control&, ControlEvents) { ++changes; }, ControlEventValueChanged);
  control->setOn(true, true);
  EXPECT_TRUE(control->isOn());
  EXPECT_EQ(changes, 0);
  // Takes the path a user's change takes: it flips the state and notifies the targets, which
  // setOn() does not.
  control->toggleSendingValueChanged();
  EXPECT_FALSE(control->isOn());
  EXPECT_EQ(changes, 1);
  // On draws a filled track in the on tint; off only outlines it.
  control->setOn(true);
  RecordingContext on;
  control->layer()->drawInContext(on);
  EXPECT_EQ(on.calls[0], "begin");
  // The calls are compared by position, so a drawing call added ahead of the fill colour would
  // shift this index.
  EXPECT_EQ(on.calls[2], "fillColor " + RecordingContext::color(control->onTintColor()));
}

TEST(Slider, ValuesStayInTheRange) {
  LogCapture log;
  auto slider = std::make_shared<Slider>(Rect(0, 0, 228, 31));
  slider->setMaximumValue(10);
  slider->setValue(12);
  EXPECT_EQ(slider->value(), 10);
  // NaN has no place in the range, so it becomes 0 and is logged, as checked at the end.
  slider->setValue(std::numeric_limits<Float>::quiet_NaN());
  EXPECT_EQ(slider->value(), 0);
  slider->setValue(5);
  // The thumb's centre stays 14 points from either end, leaving 228 − 28 = 200 to travel; 5 out of
  // 10 is halfway, at 114.
  EXPECT_DOUBLE_EQ(slider->thumbCenter().x, 14 + 0.5 * 200);
  // A minimum above the maximum of 10 pushes the maximum up to 20, and the value of 5 follows.
  slider->setMinimumValue(20);
  EXPECT_EQ(slider->maximumValue(), 20);
  EXPECT_EQ(slider->value(), 20);
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "Slider.value"));
}

TEST(ActivityIndicator, HidesWhenStoppedAndSpinsAtTheCentre) {
  auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
  EXPECT_EQ(spinner->frame().size, (Size{37, 37}));
  EXPECT_TRUE(spinner->isHidden());
  spinner->startAnimating();
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_FALSE(spinner->isHidden());
  // A larger frame does not enlarge the spinner: the spoke ends at 150 + 37 / 2 = 168.5, from the
  // style's size.
  spinner->setFrame(Rect(0, 0, 300, 200));
  RecordingContext context;
  spinner->layer()->drawInContext(context);
  // The first spoke points right from the centre (150, 100).
  EXPECT_NE(std::find(context.calls.begin(), context.calls.end(), "line 168.5 100"), context.calls.end());
  spinner->stopAnimating();
  EXPECT_TRUE(spinner->isHidden());
  // Takes effect at once, even though the spinner is already stopped.
  spinner->setHidesWhenStopped(false);
  EXPECT_FALSE(spinner->isHidden());
}

TEST(VisualEffectView, ABlurPaintsItsTranslucentTintBehindTheContent) {
  auto blur = std::make_shared<VisualEffectView>(BlurEffect{BlurEffectStyle::Dark});
  blur->setFrame(Rect(0, 0, 100, 50));
  const Color tint = blur->layer()->backgroundColor();
  ASSERT_TRUE(tint.getRGBA().has_value());
  // Strictly between 0 and 1: the tint has to show while still letting what lies behind come
  // through.
  EXPECT_GT(tint.getRGBA()->alpha, 0);
  EXPECT_LT(tint.getRGBA()->alpha, 1);
  EXPECT_LT(tint.getRGBA()->red, 0.5);
  EXPECT_GT(VisualEffectView::tintForStyle(BlurEffectStyle::Light).getRGBA()->red, 0.5);
  EXPECT_EQ(blur->contentView()->frame(), Rect(0, 0, 100, 50));
  EXPECT_EQ(blur->contentView()->superview(), blur);
  blur->setFrame(Rect(0, 0, 200, 80));
  EXPECT_EQ(blur->contentView()->frame(), Rect(0, 0, 200, 80));
  blur->setEffect(std::nullopt);
  EXPECT_EQ(blur->layer()->backgroundColor(), Color::clear());
}

}  // namespace
}  // namespace platform
