/*
 * Computes button frames for the bottom row and the side panels from sizes and layout values,
 * touching no view. The one-button-column panels share columnOf and the 1-D panels share
 * upper1DPair, so a change in either helper moves the buttons of both its callers. Later frames
 * are derived from the edges of earlier ones, which keeps the gaps consistent and makes the order
 * of computation matter.
 */
#include "OrvalaKeyboard/KeyboardView/ButtonStripLayout.h"

#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"

namespace orvala {

using platform::Float;
using platform::Rect;
using platform::Size;

// In a row 320 wide with margin 3 and gap 6, slots of 40, space bar and 80 use 120, the gaps take
// 12, and the space bar gets 320 - (120 + 6 + 12) = 182. The left edges are 3, 49 and 237, and the
// last button ends at 317, one margin short of the row's end.
std::vector<Rect> bottomRowFrames(const std::vector<BottomRowSlot>& slots, Size rowSize,
                                  const LayoutValueCollection& values) {
  std::vector<Rect> frames;
  frames.reserve(slots.size());
  Float usedWidth = 0;
  for (const auto& slot : slots) {
    // The space bar counts as 0 here, so usedWidth holds only the fixed widths when its share is
    // worked out.
    frames.emplace_back(0, 0, slot.isSpacebar ? 0 : slot.typeWidth, rowSize.height);
    usedWidth += width(frames.back());
  }
  // The empty case is split off because size() - 1 is unsigned and would wrap round to a huge
  // count.
  const Float gaps = slots.empty() ? 0 : values.keySpacingHorizontal * static_cast<Float>(slots.size() - 1);
  const Float spacebarWidth = rowSize.width - (usedWidth + 2 * values.buttonToWindowEdgePadding + gaps);
  Float runningLeft = values.buttonToWindowEdgePadding;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].isSpacebar) setWidth(frames[i], spacebarWidth);
    setLeft(frames[i], runningLeft);
    runningLeft = right(frames[i]) + values.keySpacingHorizontal;
  }
  return frames;
}

namespace {

// The column x and width shared by the 2-D and the one-handed panels.
std::pair<Float, Float> columnOf(ContainerPosition position, Size panelSize, const LayoutValueCollection& values) {
  const Float x = position == ContainerPosition::Left ? values.buttonToWindowEdgePadding : values.keySpacingHorizontal;
  // The width is the same on either side; only the end that gets the margin changes. For a panel
  // 100 wide, margin 3 and gap 6, the column is 91 wide and spans 3 to 94 on the left, 6 to 97
  // elsewhere.
  return {x, panelSize.width - (values.buttonToWindowEdgePadding + values.keySpacingHorizontal)};
}

// The two buttons beside the candidate bar, shared by both 1-D panels.
std::pair<Rect, Rect> upper1DPair(ContainerPosition position, const LayoutValueCollection& values) {
  const Rect b0(values.buttonToWindowEdgePadding, 0, topLeftWidthForPosition(position, values),
                values.candidatesHeight);
  // The two gaps are the one before b1 and the one after it, so b1 ends at leftBonusWidth less a
  // gap: with 200, gap 6 and b0 ending at 50, it spans 56 to 194.
  const Rect b1(right(b0) + values.keySpacingHorizontal, 0,
                values.leftBonusWidth - right(b0) - 2 * values.keySpacingHorizontal, height(b0));
  return {b0, b1};
}

}  // namespace

std::vector<Rect> sidePanel2DFrames(ContainerPosition position, Size panelSize, const LayoutValueCollection& values,
                                    std::size_t buttonCount) {
  const auto [x, w] = columnOf(position, panelSize, values);
  std::vector<Rect> frames;
  frames.reserve(buttonCount);
  for (std::size_t i = 0; i < buttonCount; ++i) {
    if (i == 0) {
      frames.emplace_back(x, 0, w, values.candidatesHeight);
      continue;
    }
    // The first button is handled above, so i - 1 cannot wrap. With candidatesHeight 40, gap 8 and
    // keyHeight 50, the second button is at 48 and the third at 106.
    const Float y = values.candidatesHeight + values.keySpacingVertical +
                    static_cast<Float>(i - 1) * (values.keySpacingVertical + values.keyHeight);
    frames.emplace_back(x, y, w, values.keyHeight);
  }
  return frames;
}

Float topLeftWidthForPosition(ContainerPosition position, const LayoutValueCollection& values) {
  switch (position) {
    case ContainerPosition::Right:
      return values.extraButtonWidth;
    case ContainerPosition::Left:
      return values.rightBonusWidth - values.extraButtonWidth - values.buttonToWindowEdgePadding -
             values.keySpacingHorizontal;
    default:
      return 10;
  }
}

std::vector<Rect> sidePanel1DCompactFrames(ContainerPosition position, const LayoutValueCollection& values) {
  const auto [b0, b1] = upper1DPair(position, values);
  // The width runs from b0's left to b1's right and so covers the gap between them. The gap taken
  // from the height offsets the one above, so the bottom lies at candidatesHeight +
  // keyboardHeight().
  const Rect b2(left(b0), bottom(b0) + values.keySpacingVertical, right(b1) - left(b0),
                values.keyboardHeight() - values.keySpacingVertical);
  return {b0, b1, b2};
}

std::vector<Rect> sidePanel1DFrames(ContainerPosition position, const LayoutValueCollection& values) {
  const auto [b0, b1] = upper1DPair(position, values);
  const Rect b2(values.buttonToWindowEdgePadding, bottom(b0) + values.keySpacingVertical, width(b0),
                values.keyboardHeight() - values.keySpacingVertical - values.paddingBottom);
  // Taking the column from b1 and the row from b2 keeps the grid aligned when either changes.
  const Rect b3(left(b1), top(b2), width(b1), height(b2));
  return {b0, b1, b2, b3};
}

std::vector<Rect> sidePanelOneHandedFrames(ContainerPosition position, Size panelSize,
                                           const LayoutValueCollection& values) {
  const auto [x, w] = columnOf(position, panelSize, values);
  const Rect b0(x, 0, w, values.candidatesHeight);
  const Float lowerTop = bottom(b0) + values.keySpacingVertical;
  // For a panel 260 high with lowerTop 48 and paddingBottom 4, the height is 208 and the button
  // ends at 256.
  const Rect b1(x, lowerTop, w, panelSize.height - lowerTop - values.paddingBottom);
  return {b0, b1};
}

}  // namespace orvala
