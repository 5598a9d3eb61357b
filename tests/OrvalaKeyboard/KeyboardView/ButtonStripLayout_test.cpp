// The bottom row's packing and the side panels' button frames, in the layout design's numbers.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/KeyboardView/ButtonStripLayout.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"

namespace orvala {
namespace {

using platform::Rect;
using platform::Size;
using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;
using Side = ContainerPosition;

// Calls the frame functions directly, with no views or buttons, so a wrong number points to the
// arithmetic and not to the strips that use it. Sizes and layout values go in and a list of frames
// comes out, matched to the slots or buttons by index. The panel cases cover both sides, because
// left and right mirror their margins or swap their column widths.
class ButtonStripLayoutTest : public testing::LanguagesTest {
 protected:
  const LayoutValueCollection phone2D{Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode2d};
};

const BottomRowSlot fixed42{42, false};
// The true flag marks the slot that takes the remaining width; its own 0 adds nothing to the sum
// of the fixed keys.
const BottomRowSlot spacebar{0, true};

TEST_F(ButtonStripLayoutTest, BottomRowGivesTheSpaceBarWhatTheOthersLeave) {
  // The flexible width is the row less 2 at each end, the fixed keys and the 4-point gaps: 375 - 4
  // - 84 - 8 = 279 in the first case. Two space bars each get the full remainder, 375 - 4 - 42 - 8
  // = 321, and so overrun. Nothing is clamped: a width of 80 leaves -16, and the next key then
  // starts at 48 - 16 + 4 = 36, overlapping the first.
  struct Row {
    const char* name;
    std::vector<BottomRowSlot> slots;
    platform::Float width;
    std::vector<Rect> frames;
  } rows[] = {
      {"mode, space, return",
       {fixed42, spacebar, fixed42},
       375,
       {Rect(2, 0, 42, 42), Rect(48, 0, 279, 42), Rect(331, 0, 42, 42)}},
      {"mode, next, space, punctuation, return",
       {fixed42, fixed42, spacebar, fixed42, fixed42},
       375,
       {Rect(2, 0, 42, 42), Rect(48, 0, 42, 42), Rect(94, 0, 187, 42), Rect(285, 0, 42, 42), Rect(331, 0, 42, 42)}},
      {"space last ends at the right margin", {fixed42, spacebar}, 375, {Rect(2, 0, 42, 42), Rect(48, 0, 325, 42)}},
      {"no space bar packs from the left", {fixed42, fixed42}, 375, {Rect(2, 0, 42, 42), Rect(48, 0, 42, 42)}},
      {"two space bars run past the edge",
       {fixed42, spacebar, spacebar},
       375,
       {Rect(2, 0, 42, 42), Rect(48, 0, 321, 42), Rect(373, 0, 321, 42)}},
      {"too narrow a row gives a negative space bar",
       {fixed42, spacebar, fixed42},
       80,
       {Rect(2, 0, 42, 42), Rect(48, 0, -16, 42), Rect(36, 0, 42, 42)}},
      {"empty", {}, 375, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(bottomRowFrames(row.slots, Size{row.width, 42}, phone2D), row.frames);
  }
}

TEST_F(ButtonStripLayoutTest, TwoDimensionalColumnStepsByKeyRows) {
  const LayoutValueCollection values(Device::iPhone6, Orientation::Landscape, KeyboardMode::Mode2d);
  const Size panel{72, 202};
  const auto left = sidePanel2DFrames(Side::Left, panel, values, 5);
  ASSERT_EQ(left.size(), 5u);
  EXPECT_EQ(left[0], Rect(2, 0, 66, 40));
  EXPECT_EQ(left[1], Rect(2, 46, 66, 34));
  // Written out as the rule: the 40-point first button and its gap, then three steps of a 34-point
  // button plus 6, which gives 166.
  EXPECT_EQ(left[4], Rect(2, 40 + 6 + 3 * (6 + 34), 66, 34));
  const auto right = sidePanel2DFrames(Side::Right, panel, values, 5);
  EXPECT_EQ(right[0], Rect(4, 0, 66, 40));
  EXPECT_EQ(right[3], Rect(4, 126, 66, 34));
  // A count of 0 gives an empty list, without even the taller first button.
  EXPECT_TRUE(sidePanel2DFrames(Side::Left, panel, values, 0).empty());
}

TEST_F(ButtonStripLayoutTest, OneDimensionalPanels) {
  OrvalaSharedSettingsManager().setShowSpacebar(true);
  const LayoutValueCollection phone5(Device::iPhone5, Orientation::Landscape, KeyboardMode::Mode1d);
  const LayoutValueCollection phone6(Device::iPhone6, Orientation::Landscape, KeyboardMode::Mode1d);
  EXPECT_EQ(topLeftWidthForPosition(Side::Right, phone5), 42);
  // The left panel swaps the columns: its first button gets what remains of the 80 points after
  // the 42-point key, a margin of 2 and a gap of 4, which is 32.
  EXPECT_EQ(topLeftWidthForPosition(Side::Left, phone5), 80 - 42 - 2 - 4);
  // Positions without a side panel get a fixed 10 instead of an error, and the compact frames
  // further down use it as it is.
  for (Side other : {Side::Top, Side::Bottom, Side::None}) EXPECT_EQ(topLeftWidthForPosition(other, phone5), 10);

  // The second button fills the rest of the row: 2 + 42 + 4 = 48, and 76 - 48 = 28.
  EXPECT_EQ(sidePanel1DCompactFrames(Side::Right, phone5),
            (std::vector<Rect>{Rect(2, 0, 42, 40), Rect(48, 0, 28, 40), Rect(2, 46, 74, 58)}));
  EXPECT_EQ(sidePanel1DCompactFrames(Side::Left, phone5),
            (std::vector<Rect>{Rect(2, 0, 32, 40), Rect(38, 0, 38, 40), Rect(2, 46, 74, 58)}));
  // The iPhone6's narrower extra buttons (32) and taller 1-D key area (70).
  EXPECT_EQ(sidePanel1DCompactFrames(Side::Right, phone6),
            (std::vector<Rect>{Rect(2, 0, 32, 40), Rect(38, 0, 30, 40), Rect(2, 46, 66, 64)}));
  EXPECT_EQ(sidePanel1DCompactFrames(Side::Top, phone5)[0], Rect(2, 0, 10, 40));
  // The four-button grid's lower row stops paddingBottom short.
  EXPECT_EQ(sidePanel1DFrames(Side::Right, phone5),
            (std::vector<Rect>{Rect(2, 0, 42, 40), Rect(48, 0, 28, 40), Rect(2, 46, 42, 56), Rect(48, 46, 28, 56)}));
}

TEST_F(ButtonStripLayoutTest, OneHandedPanelFillsItsHeight) {
  // These values are for the left side and serve both calls below, so the margins must come from
  // the position argument.
  const LayoutValueCollection values(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode2d, Side::Left);
  const Size panel{55, 258};
  // The second button absorbs the panel's height: it starts at 52, and 258 - 52 - 2 = 204.
  EXPECT_EQ(sidePanelOneHandedFrames(Side::Left, panel, values),
            (std::vector<Rect>{Rect(2, 0, 49, 40), Rect(2, 52, 49, 204)}));
  EXPECT_EQ(sidePanelOneHandedFrames(Side::Right, panel, values),
            (std::vector<Rect>{Rect(4, 0, 49, 40), Rect(4, 52, 49, 204)}));
}

}  // namespace
}  // namespace orvala
