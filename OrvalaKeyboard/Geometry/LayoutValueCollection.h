#pragma once
// Every size of the keyboard, in points, for one device class, orientation, keyboard mode and
// one-handed side: the candidate bar, the key area, the keys and their gaps, the control
// buttons, the side panels and the bottom button row, with the same values for the other mode.
//
// Made only by the builder, from the fixed table of LayoutValueTable.cpp; in 1-D mode it reads
// the shared `showSpacebar` setting once, through a settings manager made for that read.
//
// A plain value: the fields are set by the builder and only read afterwards. Copies are
// independent except that all copies of one built collection share the box of the other mode's
// values, so `nextLayout()` builds those once for all of them, on its first read. Two
// collections are equal when their identifiers are: the collections of one key differ only in
// `bottomButtonsVisible` (the setting), which equality ignores.
//
// Threads: building and reading may happen on any thread; the box's first fill is guarded.

#include <memory>
#include <string>

#include "OrvalaKeyboard/Geometry/KeyboardDisplayDevice.h"
#include "OrvalaKeyboard/Geometry/LazyValueBox.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewTypes.h"
#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "Platform/ui/layout/Geometry.h"

namespace orvala {

struct LayoutValueCollection {
  using Float = platform::Float;

  // The values of the table for these four; the side is None when both hands are used.
  LayoutValueCollection(KeyboardDisplayDevice device, SimpleInterfaceOrientation orientation, KeyboardMode mode,
                        ContainerPosition oneHandedContainer = ContainerPosition::None);

  KeyboardMode mode() const { return _mode; }
  KeyboardDisplayDevice device() const { return _device; }
  SimpleInterfaceOrientation orientation() const { return _orientation; }
  // The key area's height in 1-D mode (also set, unused, in 2-D).
  Float height1D() const { return _height1D; }

  // The side the values were built for: Left or Right in one-handed use, else None.
  ContainerPosition oneHandedContainerPosition = ContainerPosition::None;
  Float candidatesHeight = 0;
  Float paddingTop = 0;                 // above the candidate bar
  Float buttonToWindowEdgePadding = 0;  // outermost control buttons to the keyboard's edge
  Float paddingBottom = 0;              // below the bottom button row
  Float leftBonusWidth = 0;             // the area left of the key view, for the left side panel
  Float rightBonusWidth = 0;            // the same on the right
  Float returnButtonWidth = 0;
  Float modeButtonWidth = 0;
  Float nextKeyboardButtonWidth = 0;
  Float deleteButtonWidth = 0;
  Float shiftButtonWidth = 0;
  // The other fixed-width control buttons, and the side slots of the candidate row.
  Float extraButtonWidth = 0;
  Float keySpacingVertical = 0;         // above, between and below the 2-D key rows
  Float keySpacingHorizontal = 0;       // between neighbouring keys, and neighbouring buttons
  Float keyboardPaddingHorizontal = 0;  // keys from the key area's left and right edges
  Float keyHeight = 0;                  // one 2-D key row, and the bottom button row
  Float keyboardPaddingVertical = 0;    // 1-D keys from the key area's top and bottom edges
  Float keyFontSize = 0;
  // How much smaller, as a fraction of keyFontSize, each further 1-D staggering row's labels are.
  Float perRowFontSizeDecreaseFactor = 0;
  Float fontSize1DScaleFactor = 0;  // the device class's scale for 1-D key labels
  SidePanelType sidePanelRight = SidePanelType::None;
  SidePanelType sidePanelLeft = SidePanelType::None;
  bool bottomButtonsVisible = false;    // mode toggle, space bar and return
  bool showExtraBottomButtons = false;  // whether that row may carry more buttons
  bool showOneHandedButton = false;     // whether the candidate row may show the one-handed button
  bool roundCandidatesCorners = false;

  // The key area: 3 rows of keyHeight and 4 gaps of keySpacingVertical in 2-D (whatever the
  // keyboard's row count), height1D in 1-D.
  Float keyboardHeight() const;
  // keyHeight when the bottom row shows, else 0.
  Float bottomButtonsHeight() const;
  Float totalHeight() const;

  // The values of the same device class, orientation and side in the other mode; built on the
  // first read on any copy, the same values on every later read.
  LayoutValueCollection nextLayout() const;

  // The height differences run from this mode to the other (other minus this); the width
  // differences the other way (this minus other), so that transitionKeyboardWidthDifference is
  // how much wider the other mode's key view is.
  Float transitionKeyboardHeightDifference() const;
  Float transitionTotalHeightDifference() const;
  Float transitionWidthDifferenceLeft() const;
  Float transitionWidthDifferenceRight() const;
  Float transitionKeyboardWidthDifference() const;

  // "<device> <orientation> <mode> <side>", for example "iPhone6 Portrait 2D None".
  const std::string& description() const { return _identifier; }
  friend bool operator==(const LayoutValueCollection& a, const LayoutValueCollection& b) {
    return a._identifier == b._identifier;
  }

 private:
  KeyboardMode _mode = KeyboardMode::Mode2d;
  Float _height1D = 0;
  KeyboardDisplayDevice _device = KeyboardDisplayDevice::iPhone5;
  SimpleInterfaceOrientation _orientation = SimpleInterfaceOrientation::Portrait;
  std::string _identifier;
  std::shared_ptr<LazyValueBox<LayoutValueCollection>> _nextLayoutBox;
};

}  // namespace orvala
