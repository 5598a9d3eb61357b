/*
 * Extends hit testing beyond the view's bounds; subview frames are in its own coordinates, so the
 * point needs no conversion.
 */
#include "OrvalaKeyboard/KeyboardView/KeyboardContainerView.h"

namespace orvala {

bool KeyboardContainerView::pointInside(platform::Point point) const {
  if (platform::View::pointInside(point)) return true;
  for (const auto& subview : subviews()) {
    if (!subview->isHidden() && subview->frame().contains(point)) return true;
  }
  return false;
}

}  // namespace orvala
