/*
 * Computes frames around the letter grid from the layout values, touching no view. The 2-D shift
 * and delete path places both keys at their usual widths, narrows them against the letter keys,
 * then derives touch insets; the 1-D path and the candidate row are direct sums. No state is kept
 * between calls.
 */
#include "OrvalaKeyboard/KeyboardView/ShiftDeleteLayout.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"

namespace orvala {

using platform::EdgeInsets;
using platform::Float;
using platform::Rect;
using platform::Size;

bool isDvorakLayout(std::string_view keyboardIdentifier) {
  std::string lower(keyboardIdentifier);
  // The lambda takes unsigned char because std::tolower is undefined for a negative char, which a
  // non-ASCII byte can be.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "dvorak";
}

namespace {

constexpr Float kDvorakNarrowing = 10;

// Strict comparisons, so rows that merely touch, such as 0 to 40 and 40 to 80, are not level.
bool level(const Rect& a, const Rect& b) { return top(a) < bottom(b) && top(b) < bottom(a); }

// Narrows shift (on the left) and delete (on the right) so that neither reaches within a key
// spacing of a letter key level with it; their outer edges stay.
void keepClearOfLetterKeys(ShiftDeletePlacement& placement, const std::vector<Rect>& letterKeys, Float spacing) {
  Rect& s = placement.shiftFrame;
  Rect& d = placement.deleteFrame;
  for (const Rect& key : letterKeys) {
    // With shift from 3 to 43, a key at 40 and spacing 6, shift must end at 34, so its width
    // becomes 31. Later keys test the already narrowed frame, so the order of the list does not
    // matter.
    if (level(key, s) && left(key) >= left(s) && right(s) > left(key) - spacing)
      s.size.width = std::max<Float>(0, left(key) - spacing - left(s));
    if (level(key, d) && right(key) <= right(d) && left(d) < right(key) + spacing) {
      // The right edge is saved before the origin moves, because the new width is measured from
      // it.
      const Float r = right(d);
      d.origin.x = std::min(r, right(key) + spacing);
      d.size.width = r - d.origin.x;
    }
  }
}

}  // namespace

ShiftDeletePlacement shiftDeletePlacement2D(const LayoutValueCollection& values, Rect keyViewFrame, bool dvorak,
                                            const std::vector<Rect>& letterKeys) {
  const Float offset = dvorak ? kDvorakNarrowing : 0;
  // The first letter row for dvorak, else the third, just above the bottom row.
  const Float y = dvorak ? top(keyViewFrame) + values.keySpacingVertical
                         : values.totalHeight() - values.keyHeight - values.paddingBottom - values.keySpacingVertical -
                               values.keyHeight;
  ShiftDeletePlacement placement;
  placement.shiftFrame = Rect(left(keyViewFrame) + values.buttonToWindowEdgePadding, y,
                              values.shiftButtonWidth - offset, values.keyHeight);
  // The offset is added to the left edge and taken from the width, so the right edge stays put.
  placement.deleteFrame = Rect(right(keyViewFrame) - values.deleteButtonWidth - values.keySpacingHorizontal -
                                   values.buttonToWindowEdgePadding + offset,
                               y, values.deleteButtonWidth - offset, values.keyHeight);
  keepClearOfLetterKeys(placement, letterKeys, values.keySpacingHorizontal);
  if (!dvorak) {
    const Rect& d = placement.deleteFrame;
    const Rect& s = placement.shiftFrame;
    // Negative insets enlarge the touch area: a delete key ending at 162 in a key view ending at
    // 216 gets a bottom inset of -54.
    placement.deleteTouchInsets =
        EdgeInsets{0, 0, -(bottom(keyViewFrame) - bottom(d)), -(right(keyViewFrame) - right(d))};
    placement.shiftTouchInsets = EdgeInsets{0, -(left(s) - left(keyViewFrame)), -(bottom(keyViewFrame) - bottom(s)), 0};
  }
  return placement;
}

ShiftDeletePlacement shiftDeletePlacement1D(const LayoutValueCollection& values, Float containerWidth) {
  ShiftDeletePlacement placement;
  placement.shiftFrame = Rect(values.buttonToWindowEdgePadding, 0, values.shiftButtonWidth, values.candidatesHeight);
  placement.deleteFrame = Rect(containerWidth - (values.deleteButtonWidth + values.buttonToWindowEdgePadding), 0,
                               values.deleteButtonWidth, values.candidatesHeight);
  const Float barLeft = right(placement.shiftFrame) + values.keySpacingHorizontal;
  placement.candidateBarFrame =
      Rect(barLeft, 0, left(placement.deleteFrame) - right(placement.shiftFrame) - 2 * values.keySpacingHorizontal,
           values.candidatesHeight);
  return placement;
}

CandidateRowPlacement candidateRowPlacement2D(const LayoutValueCollection& values, Size containerSize,
                                              bool oneHandedButtonWanted, bool emojiButtonWanted, bool rightHanded) {
  const Float W = containerSize.width;
  const Float H = containerSize.height;
  const Float slotWidth = values.extraButtonWidth;
  const Float spacing = values.keySpacingHorizontal;
  const Rect leftSlot(values.buttonToWindowEdgePadding, 0, slotWidth, H);
  const Rect rightSlot(W - slotWidth - values.buttonToWindowEdgePadding, 0, slotWidth, H);
  const Rect& outer = rightHanded ? rightSlot : leftSlot;
  // The second button stands one slot plus a gap further in from the outer slot.
  const Float inward = rightHanded ? -(slotWidth + spacing) : slotWidth + spacing;

  CandidateRowPlacement placement;
  // Ends up as the innermost visible button, the one the bar must clear; if unset, the bar takes
  // the whole width.
  std::optional<Rect> occupied;
  if (oneHandedButtonWanted) {
    placement.oneHandedButtonFrame = outer;
    occupied = outer;
  }
  if (emojiButtonWanted) {
    Rect emoji = outer;
    // Without the one-handed button, emoji keeps the outer slot. Right-handed in a width of 320,
    // with slots of 40, padding 3 and spacing 6, the outer slot starts at 277, the moved one at
    // 231, and the bar ends at 225.
    if (oneHandedButtonWanted) emoji.origin.x += inward;
    placement.emojiButtonFrame = emoji;
    occupied = emoji;
  }
  Float barLeft = 0;
  Float barRight = W;
  if (occupied && rightHanded) barRight = left(*occupied) - spacing;
  if (occupied && !rightHanded) barLeft = right(*occupied) + spacing;
  placement.candidateBarFrame = Rect(barLeft, 0, barRight - barLeft, H);
  return placement;
}

}  // namespace orvala
