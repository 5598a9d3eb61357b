// The builder of LayoutValueCollection and the one table of the keyboard's sizes, in points.
// Each value stands here once; the rows are looked up by mode, orientation and device class.
#include <cstddef>
#include <initializer_list>

#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"

namespace orvala {
namespace {

using platform::Float;
using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;
using Mode = KeyboardMode;
using Panel = SidePanelType;

constexpr Orientation Portrait = Orientation::Portrait;
constexpr Orientation Landscape = Orientation::Landscape;

// The device classes a row is for.
class Devices {
 public:
  // Each device class takes the bit of its enumerator's number, so those numbers must stay below
  // the bit width of unsigned. Being constexpr, the sets are part of the compile-time tables.
  constexpr Devices(std::initializer_list<Device> devices) {
    for (Device d : devices) bits_ |= 1u << static_cast<unsigned>(d);
  }
  constexpr bool contains(Device d) const { return (bits_ & (1u << static_cast<unsigned>(d))) != 0; }

 private:
  unsigned bits_ = 0;
};

// A new device class has to be added here and to the lists in the tables below; otherwise no row
// matches it and the lookup falls through to the last row of the table.
constexpr Devices kEveryDevice{Device::iPhone5, Device::iPhone6, Device::iPhone6Plus, Device::iPad};

// The same in every layout.
namespace everywhere {
constexpr Float candidatesHeight = 40;
constexpr Float paddingTop = 4;
constexpr Float buttonToWindowEdgePadding = 2;
constexpr Float paddingBottom = 2;
constexpr Float nextKeyboardButtonWidth = 42;
constexpr Float keySpacingHorizontal = 4;
constexpr bool roundCandidatesCorners = true;
}  // namespace everywhere

// The tables are compile-time constants and cannot hold a setting read at run time, so the third
// value defers that choice to the constructor.
enum class BottomRow { Shown, Hidden, AsShowSpacebarSetting };

// By mode and orientation.
struct SpacingRow {
  // The rows below are filled by position, so the order of these fields must match the columns;
  // swapping two Float fields would still compile and exchange their values.
  Mode mode;
  Orientation orientation;
  Float keySpacingVertical;
  Float keyboardPaddingHorizontal;
  Float keyFontSize;
  Float perRowFontSizeDecreaseFactor;
  BottomRow bottomButtons;
};
// One row for each pair of mode and orientation. The decrease factor matters for the three 1-D
// bands: a font size of 19 with 0.15 gives labels of 19, 16 and 13 after the key map's rounding.
// In 2-D the factor is 0.
constexpr SpacingRow kSpacingRows[] = {
    {Mode::Mode1d, Portrait, 12, 16, 13, 0.15, BottomRow::AsShowSpacebarSetting},
    {Mode::Mode1d, Landscape, 6, 32, 19, 0.15, BottomRow::Hidden},
    {Mode::Mode2d, Portrait, 12, 2, 21, 0, BottomRow::Shown},
    {Mode::Mode2d, Landscape, 6, 2, 21, 0, BottomRow::Shown},
};

// Heights and label scale, by mode, orientation and device class.
struct HeightRow {
  Mode mode;
  Orientation orientation;
  Devices devices;
  Float height1D;
  Float keyHeight;
  Float keyboardPaddingVertical;
  Float fontSize1DScaleFactor;
};
// In the 1-D rows keyHeight sizes only the bottom button row, since the key area takes height1D.
// There the height and the vertical padding must be changed together: 80 with a padding of 28
// leaves 24, which puts the bands 12 apart, and a padding of half the height would put all three
// on one line.
constexpr HeightRow kHeightRows[] = {
    {Mode::Mode1d, Portrait, {Device::iPhone5}, 70, 36, 27, 1},
    {Mode::Mode1d, Portrait, {Device::iPhone6}, 80, 36, 28, 1.15},
    {Mode::Mode1d, Portrait, {Device::iPhone6Plus, Device::iPad}, 80, 42, 29, 1.33},
    {Mode::Mode1d, Landscape, {Device::iPhone5}, 64, 32, 24, 0.75},
    {Mode::Mode1d, Landscape, {Device::iPhone6, Device::iPhone6Plus, Device::iPad}, 70, 32, 25, 0.9},
    {Mode::Mode2d, Portrait, {Device::iPhone5, Device::iPhone6}, 70, 42, 27, 1},
    {Mode::Mode2d, Portrait, {Device::iPhone6Plus, Device::iPad}, 70, 45, 27, 1},
    {Mode::Mode2d, Landscape, kEveryDevice, 70, 34, 27, 1},
};

// Widths, side panels and flags with both hands. Return and mode buttons are as wide as each
// other, and the two sides have the same bonus width and panel.
struct WidthRow {
  Mode mode;
  Orientation orientation;
  Devices devices;
  Float returnAndModeButtonWidth;
  Float deleteButtonWidth;
  Float shiftButtonWidth;
  Float extraButtonWidth;
  Float bonusWidth;
  Panel sidePanel;
  bool showExtraBottomButtons;
  bool showOneHandedButton;
};
// For one mode and orientation the device sets do not overlap, so the order of the rows does not
// affect the result. Every portrait row has a bonus width of 0 and no panel, which the one-handed
// case relies on for the side it leaves alone.
constexpr WidthRow kWidthRows[] = {
    {Mode::Mode1d, Portrait, kEveryDevice, 42, 42, 42, 42, 0, Panel::None, true, false},
    {Mode::Mode1d, Landscape, {Device::iPhone5}, 42, 60, 40, 42, 80, Panel::Compact, true, false},
    {Mode::Mode1d, Landscape, {Device::iPhone6}, 42, 60, 42, 32, 72, Panel::Compact, false, false},
    {Mode::Mode1d, Landscape, {Device::iPhone6Plus, Device::iPad}, 94, 68, 68, 42, 104, Panel::Compact, false, false},
    {Mode::Mode2d, Portrait, {Device::iPhone5}, 42, 36, 36, 42, 0, Panel::None, true, false},
    {Mode::Mode2d,
     Portrait,
     {Device::iPhone6, Device::iPhone6Plus, Device::iPad},
     42,
     48,
     48,
     42,
     0,
     Panel::None,
     true,
     true},
    {Mode::Mode2d, Landscape, {Device::iPhone5}, 72, 72, 72, 42, 0, Panel::None, true, false},
    {Mode::Mode2d, Landscape, {Device::iPhone6}, 94, 60, 60, 42, 72, Panel::SingleColumn, false, false},
    {Mode::Mode2d,
     Landscape,
     {Device::iPhone6Plus, Device::iPad},
     94,
     70,
     70,
     42,
     104,
     Panel::SingleColumn,
     false,
     false},
};

// The one-handed side, in portrait on every class but iPhone5 and in either mode: the panel on
// that side with its bonus width, narrower delete and shift keys, no one-handed button.
constexpr Float kOneHandedKeyWidth = 36;  // delete and shift
// iPhone5 would get 94 here too, but the constructor returns before asking for it.
constexpr Float oneHandedBonusWidth(Device device) { return device == Device::iPhone6 ? 55 : 94; }
constexpr bool oneHandedSideApplies(Device device, Orientation orientation) {
  return orientation == Portrait && device != Device::iPhone5;
}

// Returns a reference into the constant table, which lives as long as the program, so the caller
// may keep it. The first matching row wins.
template <class Row, std::size_t N>
const Row& rowFor(const Row (&rows)[N], Mode mode, Orientation orientation) {
  for (const Row& row : rows) {
    if (row.mode == mode && row.orientation == orientation) return row;
  }
  return rows[N - 1];  // not reached: the rows cover every mode and orientation
}

template <class Row, std::size_t N>
const Row& rowFor(const Row (&rows)[N], Mode mode, Orientation orientation, Device device) {
  for (const Row& row : rows) {
    if (row.mode == mode && row.orientation == orientation && row.devices.contains(device)) return row;
  }
  return rows[N - 1];  // not reached: the rows cover every combination
}

}  // namespace

LayoutValueCollection::LayoutValueCollection(KeyboardDisplayDevice device, SimpleInterfaceOrientation orientation,
                                             KeyboardMode mode, ContainerPosition oneHandedContainer)
    : oneHandedContainerPosition(oneHandedContainer), _mode(mode), _device(device), _orientation(orientation) {
  // The identifier holds the side as it was asked for, even where it has no effect. On iPhone5,
  // Left and None therefore give the same sizes but collections that compare unequal.
  _identifier = orvala::description(device) + " " + orvala::description(orientation) + " " + orvala::description(mode) +
                " " + orvala::description(oneHandedContainer);
  // The closure captures the four arguments by value and not this object, so the box stays usable
  // by copies that outlive it. Nothing is built until the first nextLayout(); building the other
  // mode here at once would recurse without end, as that collection makes a box for this mode in
  // turn.
  _nextLayoutBox =
      std::make_shared<LazyValueBox<LayoutValueCollection>>([device, orientation, mode, oneHandedContainer] {
        return LayoutValueCollection(device, orientation, toggle(mode), oneHandedContainer);
      });

  candidatesHeight = everywhere::candidatesHeight;
  paddingTop = everywhere::paddingTop;
  buttonToWindowEdgePadding = everywhere::buttonToWindowEdgePadding;
  paddingBottom = everywhere::paddingBottom;
  nextKeyboardButtonWidth = everywhere::nextKeyboardButtonWidth;
  keySpacingHorizontal = everywhere::keySpacingHorizontal;
  roundCandidatesCorners = everywhere::roundCandidatesCorners;

  const SpacingRow& spacing = rowFor(kSpacingRows, mode, orientation);
  keySpacingVertical = spacing.keySpacingVertical;
  keyboardPaddingHorizontal = spacing.keyboardPaddingHorizontal;
  keyFontSize = spacing.keyFontSize;
  perRowFontSizeDecreaseFactor = spacing.perRowFontSizeDecreaseFactor;
  switch (spacing.bottomButtons) {
    case BottomRow::Shown:
      bottomButtonsVisible = true;
      break;
    case BottomRow::Hidden:
      bottomButtonsVisible = false;
      break;
    case BottomRow::AsShowSpacebarSetting:
      // Read once at construction, so a later change of the setting shows only in collections
      // built afterwards. The other mode's collection reads it when the box is first filled, which
      // may be later than this one.
      bottomButtonsVisible = OrvalaSharedSettingsManager().showSpacebar();
      break;
  }

  const HeightRow& heights = rowFor(kHeightRows, mode, orientation, device);
  _height1D = heights.height1D;
  keyHeight = heights.keyHeight;
  keyboardPaddingVertical = heights.keyboardPaddingVertical;
  fontSize1DScaleFactor = heights.fontSize1DScaleFactor;

  const WidthRow& widths = rowFor(kWidthRows, mode, orientation, device);
  // One table value serves both buttons, and likewise one bonus width and one panel serve both
  // sides below. The one-handed case must come after these assignments, because it overwrites some
  // of them.
  returnButtonWidth = modeButtonWidth = widths.returnAndModeButtonWidth;
  deleteButtonWidth = widths.deleteButtonWidth;
  shiftButtonWidth = widths.shiftButtonWidth;
  extraButtonWidth = widths.extraButtonWidth;
  leftBonusWidth = rightBonusWidth = widths.bonusWidth;
  sidePanelLeft = sidePanelRight = widths.sidePanel;
  showExtraBottomButtons = widths.showExtraBottomButtons;
  showOneHandedButton = widths.showOneHandedButton;

  // Without a side that applies, the two-handed values stand as they are.
  if (oneHandedContainer == ContainerPosition::None || !oneHandedSideApplies(device, orientation)) return;
  // For iPhone6 in 2-D portrait with Left, delete and shift go from 48 to 36 and the left bonus
  // width from 0 to 55, while the right side keeps 0 and no panel.
  deleteButtonWidth = shiftButtonWidth = kOneHandedKeyWidth;
  showOneHandedButton = false;
  if (oneHandedContainer == ContainerPosition::Left) {
    sidePanelLeft = Panel::OneHanded;
    leftBonusWidth = oneHandedBonusWidth(device);
  } else if (oneHandedContainer == ContainerPosition::Right) {
    sidePanelRight = Panel::OneHanded;
    rightBonusWidth = oneHandedBonusWidth(device);
  }
}

}  // namespace orvala
