// The bordered labels and the select toggle: one colour for text, border and cross, the text
// rectangle grown by the insets, and the toggle's tap, callback and states.
#include "Orvala/ThemeGallery/InsetLabels.h"

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "Platform/ui/support/TouchScript.h"

namespace orvala {
namespace {

using platform::Color;
using platform::TouchPhase;

// Checks the labels on their own, without a gallery. The inset label is measured against a plain
// label with the same font and text, so the expected sizes do not depend on font metrics. The
// toggle sits in a window and gets scripted touches, and its callback records how often it ran and
// which state it saw, which tells a tap from a state set by the owner.
const Color kWhite = Color::fromRGBA(1, 1, 1, 1);
const Color kRed = Color::fromRGBA(1, 0, 0, 1);

TEST(InsetLabelsTest, TextBorderAndCrossShareTheTextColour) {
  auto rounded = RoundedLabelWithInsets::make();
  EXPECT_EQ(rounded->layer()->borderWidth(), 1);
  EXPECT_EQ(rounded->layer()->cornerRadius(), 4);
  EXPECT_TRUE(rounded->clipsToBounds());
  rounded->setTextColor(kRed);
  EXPECT_EQ(rounded->layer()->borderColor(), kRed);

  auto crossed = LabelWithInsetsAndCross::make();
  EXPECT_EQ(crossed->topCross()->string().string(), "+");
  EXPECT_EQ(crossed->topCross()->frame(), platform::Rect(3, -1, 20, 20));
  ASSERT_EQ(crossed->topCross()->superlayer(), crossed->layer());
  crossed->setTopCrossHidden(true);
  EXPECT_TRUE(crossed->topCross()->isHidden());
  EXPECT_FALSE(crossed->isHidden());
  // A hidden cross is still recoloured.
  crossed->setTextColor(kRed);
  EXPECT_EQ(crossed->topCross()->foregroundColor(), kRed);
  EXPECT_EQ(crossed->layer()->borderColor(), kRed);
  crossed->setTopCrossHidden(false);
  EXPECT_FALSE(crossed->topCross()->isHidden());
}

TEST(InsetLabelsTest, TheTextRectangleIsOneLineGrownByTheInsets) {
  auto label = RoundedLabelWithInsets::make(platform::Rect(0, 0, 300, 200));
  label->setText("Select this theme and see it on every key");
  const platform::Rect bounds(0, 0, 300, 200);
  auto plain = std::make_shared<platform::Label>(bounds);
  plain->setFont(label->font());
  plain->setText(label->text());
  // Measured once at one line and used for every count in the loop, since the inset label gives
  // the same rectangle whether asked for 0, 1 or 3 lines.
  const platform::Rect oneLine = plain->textRectForBounds(bounds, 1);
  for (int lines : {0, 1, 3}) {
    SCOPED_TRACE(lines);
    const platform::Rect r = label->textRectForBounds(bounds, lines);
    // The insets are 10 at each side and 6 above and below: a plain 280 x 17 at (0, 91) becomes
    // 300 x 29 at (-10, 85).
    EXPECT_FLOAT_EQ(r.size.width, oneLine.size.width + 20);
    EXPECT_FLOAT_EQ(r.size.height, oneLine.size.height + 12);
    EXPECT_FLOAT_EQ(r.origin.x, oneLine.origin.x - 10);
    EXPECT_FLOAT_EQ(r.origin.y, oneLine.origin.y - 6);
  }
  // The intrinsic width is rounded up to a whole point, so 250.3 + 20 gives 271.
  EXPECT_FLOAT_EQ(label->intrinsicContentSize().width, std::ceil(oneLine.size.width + 20));
}

class SelectViewTest : public ::testing::Test {
 protected:
  SelectViewTest() {
    view->setFrame(platform::Rect(10, 10, 90, 30));
    window->addSubview(view);
    view->setCallback([this] {
      ++calls;
      selectedAtCallback = view->selected();
    });
  }
  // The point (50, 25) lies inside the view, which covers x 10 to 100 and y 10 to 40. The finger
  // lifts 0.05 after it lands.
  void tap(double at) {
    clock.play(*window, {{at, 1, TouchPhase::Began, {50, 25}}, {at + 0.05, 1, TouchPhase::Ended, {50, 25}}});
  }
  // Declared first, so it is destroyed last and outlives the window and the view.
  platform::testing::TouchClock clock;
  std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect(0, 0, 200, 60));
  std::shared_ptr<SelectView> view = SelectView::make();
  int calls = 0;
  // Empty until the callback runs, so a callback that never came is not mistaken for one that saw
  // false.
  std::optional<bool> selectedAtCallback;
};

TEST_F(SelectViewTest, ATapCallsBackOnceThenShowsSelectedInGrey) {
  EXPECT_EQ(view->text(), "Select");
  EXPECT_EQ(view->textColor(), kWhite);
  EXPECT_EQ(view->layer()->borderColor(), kWhite);
  EXPECT_FALSE(view->selected());
  tap(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(selectedAtCallback, false);  // the owner runs before the label changes
  EXPECT_TRUE(view->selected());
  EXPECT_EQ(view->text(), "Selected");
  EXPECT_EQ(view->textColor(), colorWithHex(0x666666));
  EXPECT_EQ(view->layer()->borderColor(), colorWithHex(0x666666));
  // A tap on a selected toggle does nothing.
  tap(0.6);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(view->selected());
}

TEST_F(SelectViewTest, TheOwnerSetsTheStateWithoutACallback) {
  view->setSelected(true);
  EXPECT_EQ(view->text(), "Selected");
  EXPECT_EQ(calls, 0);
  view->setSelectedColour(kRed);
  view->setSelected(true);  // the value it has: nothing changes, not even the colour
  // The colour set above is only stored; the label keeps its grey until the state really changes.
  EXPECT_EQ(view->textColor(), colorWithHex(0x666666));
  view->setSelected(false);
  EXPECT_EQ(view->text(), "Select");
  EXPECT_EQ(view->textColor(), kWhite);
  EXPECT_TRUE(view->layer()->animationKeys().empty());  // at once
  view->setSelected(true);
  // Going from false to true picks up the stored red. None of the four setSelected calls in this
  // test reaches the callback.
  EXPECT_EQ(view->textColor(), kRed);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace orvala
