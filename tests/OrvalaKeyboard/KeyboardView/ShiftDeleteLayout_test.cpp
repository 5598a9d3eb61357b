// Where the shift and delete keys, the candidate row's buttons and the candidate bar go, in the
// layout design's numbers.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/KeyboardView/ShiftDeleteLayout.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"

namespace orvala {
namespace {

using platform::EdgeInsets;
using platform::Rect;
using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;

class ShiftDeleteLayoutTest : public testing::LanguagesTest {};

// One device and orientation with the frames and touch insets expected for it. The insets run top,
// left, bottom, right, and a negative number widens the touch area beyond the key's frame on that
// side.
struct Row2D {
  Device device;
  Orientation orientation;
  Rect keyView;  // root-view coordinates, as the constraint layout places it
  Rect shift, del;
  EdgeInsets shiftInsets, deleteInsets;
};

// Each touch area ends at the key view's bottom corner. On iPhone5 in portrait the shift key spans
// y 164 to 206 and the key view ends at 44 + 174 = 218, hence the bottom inset of -12; its left
// edge at 2 gives -2. The delete key ends at x 314 of 320, hence -6.
TEST_F(ShiftDeleteLayoutTest, TwoDimensionalKeysStandBesideTheThirdRowWithTouchAreasToTheCorners) {
  const Row2D rows[] = {
      {Device::iPhone5,
       Orientation::Portrait,
       Rect(0, 44, 320, 174),
       Rect(2, 164, 36, 42),
       Rect(278, 164, 36, 42),
       {0, -2, -12, 0},
       {0, 0, -12, -6}},
      {Device::iPhone6,
       Orientation::Portrait,
       Rect(0, 44, 375, 174),
       Rect(2, 164, 48, 42),
       Rect(321, 164, 48, 42),
       {0, -2, -12, 0},
       {0, 0, -12, -6}},
      {Device::iPad,
       Orientation::Portrait,
       Rect(0, 44, 768, 183),
       Rect(2, 170, 48, 45),
       Rect(714, 170, 48, 45),
       {0, -2, -12, 0},
       {0, 0, -12, -6}},
      {Device::iPhone5,
       Orientation::Landscape,
       Rect(0, 44, 568, 126),
       Rect(2, 130, 72, 34),
       Rect(490, 130, 72, 34),
       {0, -2, -6, 0},
       {0, 0, -6, -6}},
      {Device::iPhone6,
       Orientation::Landscape,
       Rect(72, 44, 523, 126),
       Rect(74, 130, 60, 34),
       Rect(529, 130, 60, 34),
       {0, -2, -6, 0},
       {0, 0, -6, -6}},
      {Device::iPad,
       Orientation::Landscape,
       Rect(104, 44, 816, 126),
       Rect(106, 130, 70, 34),
       Rect(844, 130, 70, 34),
       {0, -2, -6, 0},
       {0, 0, -6, -6}},
  };
  // The frames follow the key view's origin, not the screen's edge. In the iPhone6 landscape row
  // the key view starts at x 72, so the shift key stands at 74, and the delete key ends at 589,
  // which is 6 short of the key view's right edge at 595.
  for (const auto& row : rows) {
    const LayoutValueCollection values(row.device, row.orientation, KeyboardMode::Mode2d);
    SCOPED_TRACE(values.description());
    const auto placement = shiftDeletePlacement2D(values, row.keyView, false);
    EXPECT_EQ(placement.shiftFrame, row.shift);
    EXPECT_EQ(placement.deleteFrame, row.del);
    EXPECT_EQ(placement.shiftTouchInsets, row.shiftInsets);
    EXPECT_EQ(placement.deleteTouchInsets, row.deleteInsets);
    // In this mode the shift and delete placement leaves the bar's frame empty;
    // candidateRowPlacement2D is what gives the bar its place here.
    EXPECT_FALSE(placement.candidateBarFrame);
  }
}

// The layout's name is matched whole and without regard to case, so "DVORAK" counts and "dvorak2"
// does not. The keys are 38 wide instead of 48, and the delete key's left edge moves from 321 to
// 331 so that its right edge stays at 369. Both keys stand at y 56, which is 12 below the key
// view's top, and their touch areas get no extension.
TEST_F(ShiftDeleteLayoutTest, DvorakPutsNarrowerKeysOnTheFirstRowKeepingTheDeleteKeysRightEdge) {
  EXPECT_TRUE(isDvorakLayout("dvorak"));
  EXPECT_TRUE(isDvorakLayout("DVORAK"));
  EXPECT_TRUE(isDvorakLayout("Dvorak"));
  EXPECT_FALSE(isDvorakLayout("dvorak2"));
  EXPECT_FALSE(isDvorakLayout("qwerty"));

  const LayoutValueCollection values(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode2d);
  const Rect keyView(0, 44, 375, 174);
  const auto dvorak = shiftDeletePlacement2D(values, keyView, true);
  const auto qwerty = shiftDeletePlacement2D(values, keyView, false);
  EXPECT_EQ(dvorak.shiftFrame, Rect(2, 56, 38, 42));
  EXPECT_EQ(dvorak.deleteFrame, Rect(331, 56, 38, 42));
  EXPECT_EQ(dvorak.deleteFrame.maxX(), qwerty.deleteFrame.maxX());
  EXPECT_EQ(dvorak.shiftTouchInsets, EdgeInsets{});
  EXPECT_EQ(dvorak.deleteTouchInsets, EdgeInsets{});
}

// The bar takes what the two keys leave, with 2 points outside each key and 4 between a key and
// the bar. For a width of 375 the shift key ends at 44, the bar runs from 48 to 327 and the delete
// key from 331 to 373. The width given is the container's, which can be narrower than the screen,
// as 408 is for iPhone5 in landscape.
TEST_F(ShiftDeleteLayoutTest, OneDimensionalKeysStandAtTheEndsOfTheCandidateRow) {
  struct Row {
    Device device;
    Orientation orientation;
    platform::Float containerWidth;
    Rect shift, del, bar;
  } rows[] = {
      {Device::iPhone6, Orientation::Portrait, 375, Rect(2, 0, 42, 40), Rect(331, 0, 42, 40), Rect(48, 0, 279, 40)},
      {Device::iPhone5, Orientation::Landscape, 408, Rect(2, 0, 40, 40), Rect(346, 0, 60, 40), Rect(46, 0, 296, 40)},
      {Device::iPad, Orientation::Landscape, 816, Rect(2, 0, 68, 40), Rect(746, 0, 68, 40), Rect(74, 0, 668, 40)},
  };
  for (const auto& row : rows) {
    const LayoutValueCollection values(row.device, row.orientation, KeyboardMode::Mode1d);
    SCOPED_TRACE(values.description());
    const auto placement = shiftDeletePlacement1D(values, row.containerWidth);
    EXPECT_EQ(placement.shiftFrame, row.shift);
    EXPECT_EQ(placement.deleteFrame, row.del);
    // The frame is optional, so the test must stop here when it is absent rather than dereference
    // an empty value on the next line.
    ASSERT_TRUE(placement.candidateBarFrame);
    EXPECT_EQ(*placement.candidateBarFrame, row.bar);
    EXPECT_EQ(placement.shiftTouchInsets, EdgeInsets{});
    EXPECT_EQ(placement.deleteTouchInsets, EdgeInsets{});
  }
}

// The buttons gather on the chosen side, the one-handed button outermost, and the bar runs on to
// the opposite edge without a margin. With both on the right they start at 331 and 285, and the
// bar is 285 - 4 = 281 wide. With one button the bar is 327 wide, whichever button it is. With
// none it fills all 375 points and the side makes no difference.
TEST_F(ShiftDeleteLayoutTest, CandidateRowButtonsByHandAndWish) {
  const LayoutValueCollection values(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode2d);
  const platform::Size container{375, 40};
  using R = std::optional<Rect>;
  struct Row {
    bool oneHanded, emoji, right;
    R oneHandedFrame, emojiFrame;
    Rect bar;
  } rows[] = {
      {true, true, true, Rect(331, 0, 42, 40), Rect(285, 0, 42, 40), Rect(0, 0, 281, 40)},
      {true, true, false, Rect(2, 0, 42, 40), Rect(48, 0, 42, 40), Rect(94, 0, 281, 40)},
      {true, false, true, Rect(331, 0, 42, 40), std::nullopt, Rect(0, 0, 327, 40)},
      {true, false, false, Rect(2, 0, 42, 40), std::nullopt, Rect(48, 0, 327, 40)},
      {false, true, true, std::nullopt, Rect(331, 0, 42, 40), Rect(0, 0, 327, 40)},
      {false, true, false, std::nullopt, Rect(2, 0, 42, 40), Rect(48, 0, 327, 40)},
      {false, false, true, std::nullopt, std::nullopt, Rect(0, 0, 375, 40)},
      {false, false, false, std::nullopt, std::nullopt, Rect(0, 0, 375, 40)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << "one-handed " << row.oneHanded << " emoji " << row.emoji << " right "
                                      << row.right);
    const auto placement = candidateRowPlacement2D(values, container, row.oneHanded, row.emoji, row.right);
    EXPECT_EQ(placement.oneHandedButtonFrame, row.oneHandedFrame);
    EXPECT_EQ(placement.emojiButtonFrame, row.emojiFrame);
    EXPECT_EQ(placement.candidateBarFrame, row.bar);
  }
}

}  // namespace
}  // namespace orvala
