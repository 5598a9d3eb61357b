/*
 * Checks the table cells of the settings screens: the text of slider values, which views a cell is
 * built with, and how switch and slider cells answer touches. The touch tests put a cell in a
 * window of its own and lay it out first, because hit testing and point conversion need final
 * frames. A touch clock then plays timed touches at window coordinates, so they go through the
 * window's own delivery rather than straight to the control.
 */
#include "Orvala/Shell/SettingsCells.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/support/TouchScript.h"
#include "Platform/ui/views/Window.h"

namespace orvala {
namespace {

using platform::Point;
using platform::Rect;
using platform::TouchPhase;

// Whole numbers keep one decimal, and 0.1f gives "0.1" rather than the longer digits of its binary
// value.
TEST(SettingsCells, ValueTextIsTheShortestFormThatReadsBack) {
  EXPECT_EQ(floatValueText(35.0f), "35.0");
  EXPECT_EQ(floatValueText(0.0f), "0.0");
  EXPECT_EQ(floatValueText(70.0f), "70.0");
  EXPECT_EQ(floatValueText(12.5f), "12.5");
  EXPECT_EQ(floatValueText(0.1f), "0.1");
}

TEST(SettingsCells, PrototypesComeWithTheirViewsAndOthersWithout) {
  ToggleSwitchCell toggle;
  EXPECT_TRUE(toggle.labelTitle() && toggle.toggleSwitch());
  EXPECT_EQ(toggle.reuseIdentifier(), "toggleCell");
  // Built with a style and an identifier, a cell has no outlets. Layout must therefore cope with
  // null ones, as the last line of the test tries.
  ToggleSwitchCell bare(platform::TableViewCellStyle::Default, "languagePreferenceToggleCell");
  EXPECT_FALSE(bare.labelTitle() || bare.toggleSwitch());
  SliderCell slider;
  EXPECT_TRUE(slider.titleLabel() && slider.slider() && slider.sliderLabel());
  SliderCell bareSlider(platform::TableViewCellStyle::Default, "sliderCell");
  EXPECT_FALSE(bareSlider.titleLabel() || bareSlider.slider() || bareSlider.sliderLabel());
  bare.layoutSubviews();  // no outlets: nothing to do, nothing breaks
}

TEST(SettingsCells, TheSwitchNeverTakesATouchOfItsOwn) {
  platform::testing::TouchClock clock;
  auto window = std::make_shared<platform::Window>(Rect(0, 0, 320, 100));
  auto cell = std::make_shared<ToggleSwitchCell>();
  cell->setFrame(Rect(0, 0, 320, 48));
  window->addSubview(cell);
  window->layoutIfNeeded();
  const auto toggle = cell->toggleSwitch();
  ASSERT_TRUE(toggle);
  EXPECT_FALSE(toggle->isUserInteractionEnabled());
  EXPECT_EQ(toggle->window(), window.get()) << "the outlet points into the cell's own tree";

  // A screen turns it back on and sets a state: the next layout pass turns it off again.
  toggle->setUserInteractionEnabled(true);
  // Switched on first, so that a touch getting through would turn it off and be seen at the end.
  toggle->setOn(true);
  cell->setNeedsLayout();
  window->layoutIfNeeded();
  EXPECT_FALSE(toggle->isUserInteractionEnabled());

  // A null target view converts to window coordinates, which hitTest and the touch clock expect.
  const Point onSwitch = toggle->convertPointToView({25, 15}, nullptr);
  EXPECT_NE(window->hitTest(onSwitch).get(), toggle.get());
  clock.play(*window, {{0, 1, TouchPhase::Began, onSwitch}, {0.05, 1, TouchPhase::Ended, onSwitch}});
  EXPECT_TRUE(toggle->isOn()) << "the switch did not flip itself";
}

TEST(SettingsCells, DraggingTheSliderShowsItsValueAsItMovesAndStopsAtTheEnds) {
  platform::testing::TouchClock clock;
  auto window = std::make_shared<platform::Window>(Rect(0, 0, 400, 100));
  auto cell = std::make_shared<SliderCell>();
  cell->setFrame(Rect(0, 0, 400, 80));
  window->addSubview(cell);
  window->layoutIfNeeded();
  const auto slider = cell->slider();
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->minimumValue(), 0);
  EXPECT_EQ(slider->maximumValue(), 70);
  EXPECT_TRUE(slider->isContinuous());

  const Point thumb = slider->convertPointToView(slider->thumbCenter(), nullptr);
  std::vector<std::string> shown;
  // Reads the label while the event is being sent, so the cell must have updated its text before
  // this target is called.
  slider->addTarget(
      &shown, "record",
      [&](platform::Control&, platform::ControlEvents) { shown.push_back(cell->sliderLabel()->text()); },
      platform::ControlEventValueChanged);
  // The distance the thumb covers from 0 to 70. Half of it must read 35.0, and 200 points beyond
  // it must stay at 70.0.
  const platform::Float travel = slider->bounds().size.width - 28;
  clock.play(*window, {{0, 1, TouchPhase::Began, thumb},
                       {0.05, 1, TouchPhase::Moved, {thumb.x + travel / 2, thumb.y}},
                       {0.10, 1, TouchPhase::Moved, {thumb.x + travel + 200, thumb.y}}});
  EXPECT_EQ(shown, (std::vector<std::string>{"35.0", "70.0"})) << "the label follows every move, clamped at 70";
  // The same finger goes on, now 500 points left of where it started, to test the lower end.
  clock.play(*window, {{0.15, 1, TouchPhase::Moved, {thumb.x - 500, thumb.y}},
                       {0.2, 1, TouchPhase::Ended, {thumb.x - 500, thumb.y}}});
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(cell->sliderLabel()->text(), "0.0");
}

}  // namespace
}  // namespace orvala
