// The table of keyboard sizes, row by row as the layout design writes it, and the heights that
// follow from it.
#include <gtest/gtest.h>

#include <vector>

#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"

namespace orvala {
namespace {

using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;
using Mode = KeyboardMode;
using Panel = SidePanelType;
using Side = ContainerPosition;
using Devices = std::vector<Device>;

// The loops and the coverage check below run over this list, so a device class missing here would
// go untested without a failure.
const Devices kAllDevices{Device::iPhone5, Device::iPhone6, Device::iPhone6Plus, Device::iPad};
const Orientation P = Orientation::Portrait, L = Orientation::Landscape;
const Mode M1 = Mode::Mode1d, M2 = Mode::Mode2d;

class LayoutValueTableTest : public testing::LanguagesTest {
 protected:
  // Call this before building a collection: a 1-D portrait one fixes its bottom row at
  // construction and does not follow later changes.
  static void setShowSpacebar(bool on) { OrvalaSharedSettingsManager().setShowSpacebar(on); }
};

// Every combination of device, orientation and mode is listed by exactly one row of `rows`.
template <class Row>
void expectEveryCombinationOnce(const std::vector<Row>& rows) {
  for (Mode mode : {M1, M2}) {
    for (Orientation orientation : {P, L}) {
      for (Device device : kAllDevices) {
        int matches = 0;
        for (const Row& row : rows) {
          if (row.mode != mode || row.orientation != orientation) continue;
          // Adds one for each listing, so a device repeated inside a single row is caught as well
          // as one claimed by two rows.
          for (Device d : row.devices) matches += d == device;
        }
        // 0 means that a combination was left out of the table, 2 or more that it is listed twice,
        // perhaps with conflicting numbers. Without this check a forgotten combination would pass
        // unnoticed, since the value tests visit just what the rows name.
        EXPECT_EQ(matches, 1) << description(device) << " " << description(orientation) << " " << description(mode);
      }
    }
  }
}

TEST_F(LayoutValueTableTest, SameInEveryLayout) {
  for (Mode mode : {M1, M2}) {
    for (Orientation orientation : {P, L}) {
      for (Device device : kAllDevices) {
        // Two modes, two orientations, four devices and five sides make 80 collections, so a
        // constant that starts to depend on one of them fails here with the layout's name in the
        // trace.
        for (Side side : {Side::None, Side::Left, Side::Right, Side::Top, Side::Bottom}) {
          const LayoutValueCollection v(device, orientation, mode, side);
          SCOPED_TRACE(v.description());
          EXPECT_EQ(v.candidatesHeight, 40);
          EXPECT_EQ(v.paddingTop, 4);
          EXPECT_EQ(v.buttonToWindowEdgePadding, 2);
          EXPECT_EQ(v.paddingBottom, 2);
          EXPECT_EQ(v.nextKeyboardButtonWidth, 42);
          EXPECT_EQ(v.keySpacingHorizontal, 4);
          EXPECT_TRUE(v.roundCandidatesCorners);
          EXPECT_EQ(v.mode(), mode);
          EXPECT_EQ(v.device(), device);
          EXPECT_EQ(v.orientation(), orientation);
          EXPECT_EQ(v.oneHandedContainerPosition, side);
          // These two panel types have a button count of their own or a place in the enum, but no
          // layout in the table uses them on either side.
          EXPECT_NE(v.sidePanelLeft, Panel::CompactDouble);
          EXPECT_NE(v.sidePanelLeft, Panel::DoubleColumn);
          EXPECT_NE(v.sidePanelRight, Panel::CompactDouble);
          EXPECT_NE(v.sidePanelRight, Panel::DoubleColumn);
        }
      }
    }
  }
}

TEST_F(LayoutValueTableTest, ByModeAndOrientation) {
  struct Row {
    Mode mode;
    Orientation orientation;
    double keySpacingVertical, keyboardPaddingHorizontal, keyFontSize, perRowFontSizeDecreaseFactor;
  };
  // The device plays no part in these four values. Vertical spacing follows the orientation alone
  // (12 or 6), while the horizontal padding is 2 throughout 2-D and 16 or 32 in 1-D.
  const Row rows[] = {
      {M1, P, 12, 16, 13, 0.15},
      {M1, L, 6, 32, 19, 0.15},
      {M2, P, 12, 2, 21, 0},
      {M2, L, 6, 2, 21, 0},
  };
  for (const Row& row : rows) {
    for (Device device : kAllDevices) {
      const LayoutValueCollection v(device, row.orientation, row.mode);
      SCOPED_TRACE(v.description());
      EXPECT_EQ(v.keySpacingVertical, row.keySpacingVertical);
      EXPECT_EQ(v.keyboardPaddingHorizontal, row.keyboardPaddingHorizontal);
      EXPECT_EQ(v.keyFontSize, row.keyFontSize);
      // Doubles are compared exactly here and in the tables below, so a factor has to be the same
      // double as the literal; one reached through rounding arithmetic could miss by a last digit.
      EXPECT_EQ(v.perRowFontSizeDecreaseFactor, row.perRowFontSizeDecreaseFactor);
    }
  }
}

TEST_F(LayoutValueTableTest, BottomRowFollowsTheSpaceBarSettingOnlyIn1DPortrait) {
  for (bool showSpacebar : {false, true}) {
    setShowSpacebar(showSpacebar);
    for (Device device : kAllDevices) {
      // Built anew inside the loop, because a collection kept from the previous pass would still
      // hold the earlier setting.
      EXPECT_EQ(LayoutValueCollection(device, P, M1).bottomButtonsVisible, showSpacebar);
      EXPECT_FALSE(LayoutValueCollection(device, L, M1).bottomButtonsVisible);
      EXPECT_TRUE(LayoutValueCollection(device, P, M2).bottomButtonsVisible);
      EXPECT_TRUE(LayoutValueCollection(device, L, M2).bottomButtonsVisible);
    }
  }
  setShowSpacebar(false);
  const LayoutValueCollection hidden(Device::iPhone6, P, M1);
  // A hidden bottom row takes no height at all: 80 for the keys, 40 for the candidates and
  // paddings of 4 and 2 make 126. Shown, it adds one key height, 36, and the total becomes 162.
  EXPECT_EQ(hidden.bottomButtonsHeight(), 0);
  EXPECT_EQ(hidden.totalHeight(), 126);
  setShowSpacebar(true);
  const LayoutValueCollection shown(Device::iPhone6, P, M1);
  EXPECT_EQ(shown.bottomButtonsHeight(), 36);
  EXPECT_EQ(shown.totalHeight(), 162);
  // Equal by name although the rows differ.
  EXPECT_EQ(hidden, shown);
}

TEST_F(LayoutValueTableTest, HeightsAndLabelScale) {
  struct Row {
    Mode mode;
    Orientation orientation;
    Devices devices;
    double height1D, keyHeight, keyboardPaddingVertical, fontSize1DScaleFactor;
  };
  // Devices with equal numbers share a row. The 2-D rows carry a height1D of 70 too, although the
  // 2-D keyboard height is a different figure, such as 174 on iPhone6 in portrait. The label scale
  // varies in 1-D and stays 1 in 2-D.
  const std::vector<Row> rows = {
      {M1, P, {Device::iPhone5}, 70, 36, 27, 1},
      {M1, P, {Device::iPhone6}, 80, 36, 28, 1.15},
      {M1, P, {Device::iPhone6Plus, Device::iPad}, 80, 42, 29, 1.33},
      {M1, L, {Device::iPhone5}, 64, 32, 24, 0.75},
      {M1, L, {Device::iPhone6, Device::iPhone6Plus, Device::iPad}, 70, 32, 25, 0.9},
      {M2, P, {Device::iPhone5, Device::iPhone6}, 70, 42, 27, 1},
      {M2, P, {Device::iPhone6Plus, Device::iPad}, 70, 45, 27, 1},
      {M2, L, kAllDevices, 70, 34, 27, 1},
  };
  expectEveryCombinationOnce(rows);
  for (const Row& row : rows) {
    for (Device device : row.devices) {
      const LayoutValueCollection v(device, row.orientation, row.mode);
      SCOPED_TRACE(v.description());
      EXPECT_EQ(v.height1D(), row.height1D);
      EXPECT_EQ(v.keyHeight, row.keyHeight);
      EXPECT_EQ(v.keyboardPaddingVertical, row.keyboardPaddingVertical);
      EXPECT_EQ(v.fontSize1DScaleFactor, row.fontSize1DScaleFactor);
    }
  }
}

// One number stands for two fields where they must agree: returnAndMode covers the return and mode
// buttons, and bonusWidth and panel each cover the left and right sides. A layout whose sides
// differ therefore cannot be written as a row.
struct WidthRow {
  Mode mode;
  Orientation orientation;
  Devices devices;
  double returnAndMode, deleteWidth, shiftWidth, extraWidth, bonusWidth;
  Panel panel;
  bool showExtraBottomButtons, showOneHandedButton;
};

const std::vector<WidthRow>& widthRows() {
  // Rows are filled by position, so the column order must match the struct. Delete and shift
  // widths differ in just two rows (60 and 40, 60 and 42), and there alone would swapping them be
  // noticed. A nonzero bonus goes together with a side panel.
  static const std::vector<WidthRow> rows = {
      {M1, P, kAllDevices, 42, 42, 42, 42, 0, Panel::None, true, false},
      {M1, L, {Device::iPhone5}, 42, 60, 40, 42, 80, Panel::Compact, true, false},
      {M1, L, {Device::iPhone6}, 42, 60, 42, 32, 72, Panel::Compact, false, false},
      {M1, L, {Device::iPhone6Plus, Device::iPad}, 94, 68, 68, 42, 104, Panel::Compact, false, false},
      {M2, P, {Device::iPhone5}, 42, 36, 36, 42, 0, Panel::None, true, false},
      {M2, P, {Device::iPhone6, Device::iPhone6Plus, Device::iPad}, 42, 48, 48, 42, 0, Panel::None, true, true},
      {M2, L, {Device::iPhone5}, 72, 72, 72, 42, 0, Panel::None, true, false},
      {M2, L, {Device::iPhone6}, 94, 60, 60, 42, 72, Panel::SingleColumn, false, false},
      {M2, L, {Device::iPhone6Plus, Device::iPad}, 94, 70, 70, 42, 104, Panel::SingleColumn, false, false},
  };
  return rows;
}

// Failures are reported from inside this helper, so the caller sets a trace with the layout's name
// first; otherwise the failing row could not be told.
void expectWidths(const LayoutValueCollection& v, const WidthRow& row) {
  EXPECT_EQ(v.returnButtonWidth, row.returnAndMode);
  EXPECT_EQ(v.modeButtonWidth, row.returnAndMode);
  EXPECT_EQ(v.deleteButtonWidth, row.deleteWidth);
  EXPECT_EQ(v.shiftButtonWidth, row.shiftWidth);
  EXPECT_EQ(v.extraButtonWidth, row.extraWidth);
  EXPECT_EQ(v.leftBonusWidth, row.bonusWidth);
  EXPECT_EQ(v.rightBonusWidth, row.bonusWidth);
  EXPECT_EQ(v.sidePanelLeft, row.panel);
  EXPECT_EQ(v.sidePanelRight, row.panel);
  EXPECT_EQ(v.showExtraBottomButtons, row.showExtraBottomButtons);
  EXPECT_EQ(v.showOneHandedButton, row.showOneHandedButton);
}

TEST_F(LayoutValueTableTest, WidthsPanelsAndFlagsWithBothHands) {
  // Checked first, as the loop below proves nothing about a combination that no row lists. The
  // one-handed test further down relies on the same table.
  expectEveryCombinationOnce(widthRows());
  for (const WidthRow& row : widthRows()) {
    for (Device device : row.devices) {
      const LayoutValueCollection v(device, row.orientation, row.mode);
      SCOPED_TRACE(v.description());
      expectWidths(v, row);
    }
  }
}

TEST_F(LayoutValueTableTest, OneHandedSideInPortraitOnTheLargerPhonesAndTablets) {
  // iPhone5 is absent because a one-handed side leaves its sizes alone, as the next test checks.
  // The bonus is narrower on iPhone6 than on the two larger classes.
  const std::pair<Device, double> bonus[] = {{Device::iPhone6, 55}, {Device::iPhone6Plus, 94}, {Device::iPad, 94}};
  for (Mode mode : {M1, M2}) {
    for (const auto& [device, bonusWidth] : bonus) {
      // The two-handed layout of the same device and mode serves as the baseline for what must
      // stay unchanged.
      const LayoutValueCollection both(device, P, mode);
      for (Side side : {Side::Left, Side::Right, Side::Top, Side::Bottom}) {
        const LayoutValueCollection v(device, P, mode, side);
        SCOPED_TRACE(v.description());
        // Any side other than None narrows these keys, Top and Bottom included: from 42 in 1-D and
        // from 48 in 2-D, down to 36.
        EXPECT_EQ(v.deleteButtonWidth, 36);
        EXPECT_EQ(v.shiftButtonWidth, 36);
        EXPECT_FALSE(v.showOneHandedButton);
        // Panel and bonus appear on the named side alone. Left on iPhone6 gives 55 on the left and
        // 0 on the right; Top and Bottom give neither a panel nor a bonus.
        EXPECT_EQ(v.sidePanelLeft, side == Side::Left ? Panel::OneHanded : Panel::None);
        EXPECT_EQ(v.sidePanelRight, side == Side::Right ? Panel::OneHanded : Panel::None);
        EXPECT_EQ(v.leftBonusWidth, side == Side::Left ? bonusWidth : 0);
        EXPECT_EQ(v.rightBonusWidth, side == Side::Right ? bonusWidth : 0);
        // Nothing else changes.
        EXPECT_EQ(v.returnButtonWidth, both.returnButtonWidth);
        EXPECT_EQ(v.extraButtonWidth, both.extraButtonWidth);
        EXPECT_EQ(v.showExtraBottomButtons, both.showExtraBottomButtons);
        EXPECT_EQ(v.totalHeight(), both.totalHeight());
        // The side is part of the name, and equality goes by name.
        EXPECT_NE(v, both);
      }
    }
  }
}

TEST_F(LayoutValueTableTest, OneHandedSideIsOnlyRecordedInLandscapeAndOnTheSmallPhone) {
  for (const WidthRow& row : widthRows()) {
    for (Device device : row.devices) {
      // Skips the portrait layouts covered by the test above, where the side does change widths.
      // What remains is landscape for all devices and portrait for iPhone5.
      if (row.orientation == P && device != Device::iPhone5) continue;
      for (Side side : {Side::Left, Side::Right, Side::Top, Side::Bottom}) {
        const LayoutValueCollection v(device, row.orientation, row.mode, side);
        SCOPED_TRACE(v.description());
        // The two-handed row is expected unchanged, so the side has no effect on widths, panels or
        // flags here.
        expectWidths(v, row);
        EXPECT_EQ(v.oneHandedContainerPosition, side);
        // Still unequal despite identical sizes, because the recorded side changes the name.
        // Equality therefore cannot be used to ask whether two layouts measure the same.
        EXPECT_NE(v, LayoutValueCollection(device, row.orientation, row.mode));
      }
    }
  }
}

TEST_F(LayoutValueTableTest, DerivedHeights) {
  struct Row {
    Mode mode;
    Orientation orientation;
    Devices devices;
    double keyboardHeight, totalWithBottomRow, totalWithout;
  };
  // In 2-D the keyboard height is three key heights and four vertical spacings: 3 * 42 + 4 * 12 =
  // 174 on iPhone6 in portrait, 3 * 34 + 4 * 6 = 126 in landscape. In 1-D it equals height1D.
  // Totals add 46 for candidates and paddings, plus one key height when the bottom row shows: 174
  // + 46 + 42 = 262.
  const std::vector<Row> rows = {
      {M1, P, {Device::iPhone5}, 70, 152, 116},
      {M1, P, {Device::iPhone6}, 80, 162, 126},
      {M1, P, {Device::iPhone6Plus, Device::iPad}, 80, 168, 126},
      {M1, L, {Device::iPhone5}, 64, 110, 110},
      {M1, L, {Device::iPhone6, Device::iPhone6Plus, Device::iPad}, 70, 116, 116},
      {M2, P, {Device::iPhone5, Device::iPhone6}, 174, 262, 262},
      {M2, P, {Device::iPhone6Plus, Device::iPad}, 183, 274, 274},
      {M2, L, kAllDevices, 126, 206, 206},
  };
  expectEveryCombinationOnce(rows);
  for (bool showSpacebar : {true, false}) {
    // Changes the totals of the 1-D portrait rows alone, as in 152 against 116. The other rows run
    // under both settings to show that they ignore it.
    setShowSpacebar(showSpacebar);
    for (const Row& row : rows) {
      for (Device device : row.devices) {
        const LayoutValueCollection v(device, row.orientation, row.mode);
        SCOPED_TRACE(v.description());
        EXPECT_EQ(v.keyboardHeight(), row.keyboardHeight);
        EXPECT_EQ(v.totalHeight(), showSpacebar ? row.totalWithBottomRow : row.totalWithout);
      }
    }
  }
}

TEST_F(LayoutValueTableTest, NamesJoinFourWords) {
  EXPECT_EQ(LayoutValueCollection(Device::iPhone6, P, M2).description(), "iPhone6 Portrait 2D None");
  EXPECT_EQ(LayoutValueCollection(Device::iPad, P, M1, Side::Left).description(), "iPad Portrait 1D Left");
  // This device name contains a space itself, so splitting a description at spaces does not
  // reliably give four parts.
  EXPECT_EQ(LayoutValueCollection(Device::iPhone5, L, M2, Side::Right).description(), "iPhone 4/5 Landscape 2D Right");
  EXPECT_EQ(LayoutValueCollection(Device::iPhone6Plus, L, M1, Side::Top).description(), "iPhone6+ Landscape 1D Top");
  // The two largest classes have the same sizes and differ only by name.
  for (Mode mode : {M1, M2}) {
    for (Orientation orientation : {P, L}) {
      // Equal sizes do not make the classes interchangeable: the name keeps them apart, so code
      // comparing collections sees a change between them.
      const LayoutValueCollection plus(Device::iPhone6Plus, orientation, mode), pad(Device::iPad, orientation, mode);
      EXPECT_EQ(plus.totalHeight(), pad.totalHeight());
      EXPECT_EQ(plus.keyFontSize, pad.keyFontSize);
      EXPECT_EQ(plus.fontSize1DScaleFactor, pad.fontSize1DScaleFactor);
      EXPECT_NE(plus, pad);
    }
  }
}

}  // namespace
}  // namespace orvala
