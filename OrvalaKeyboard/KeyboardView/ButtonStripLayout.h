#pragma once
// The arithmetic of the strips of control buttons: the bottom row, and the side panels beside
// the keys. Frames are in the strip's own coordinates, written (x, y, width, height). Pure
// functions of the layout values; the strip views apply them to their buttons.

#include <vector>

#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewTypes.h"
#include "Platform/ui/layout/Geometry.h"

namespace orvala {

// One button of the bottom row: its width by type, and whether it is the space bar, which takes
// what the others leave.
struct BottomRowSlot {
  platform::Float typeWidth = 0;
  bool isSpacebar = false;
};

// The bottom row packed from the left margin (buttonToWindowEdgePadding), keySpacingHorizontal
// apart, each button the row's full height. The space bar's width is the row's width less the
// other widths, both margins and the gaps; it is not clamped, so fixed widths wider than the
// row give it a negative width, and a second space bar runs past the right edge.
std::vector<platform::Rect> bottomRowFrames(const std::vector<BottomRowSlot>& slots, platform::Size rowSize,
                                            const LayoutValueCollection& values);

// The 2-D column: the first button level with the candidate bar, each further one a key row
// lower. Indented by buttonToWindowEdgePadding on the left side, keySpacingHorizontal elsewhere.
std::vector<platform::Rect> sidePanel2DFrames(ContainerPosition position, platform::Size panelSize,
                                              const LayoutValueCollection& values, std::size_t buttonCount);

// The top-left button's width in the 1-D panels: extraButtonWidth on the right; on the left
// what rightBonusWidth leaves after extraButtonWidth, the margin and a gap; 10 elsewhere.
platform::Float topLeftWidthForPosition(ContainerPosition position, const LayoutValueCollection& values);

// The compact 1-D panel's three buttons: two beside the candidate bar, the third across both
// beneath them.
std::vector<platform::Rect> sidePanel1DCompactFrames(ContainerPosition position, const LayoutValueCollection& values);

// The four-button 1-D panel: a two-by-two grid whose lower row stops paddingBottom short.
std::vector<platform::Rect> sidePanel1DFrames(ContainerPosition position, const LayoutValueCollection& values);

// The one-handed panel's two buttons: one level with the candidate bar, the other down to
// paddingBottom above the panel's bottom.
std::vector<platform::Rect> sidePanelOneHandedFrames(ContainerPosition position, platform::Size panelSize,
                                                     const LayoutValueCollection& values);

}  // namespace orvala
