#include "OrvalaKeyboard/Geometry/FindNearestActiveGlyphView.h"

#include <limits>

#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"
#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "Platform/ui/controls/Control.h"

namespace orvala {

namespace {

// A key view counts only while it shows a key with a glyph.
bool showsAKey(const platform::View& view) {
  const auto* key = dynamic_cast<const KeyboardKeyButton*>(&view);
  if (!key) return true;
  return key->keyItem() && !key->keyItem()->lowercase().empty();
}

}  // namespace

std::shared_ptr<platform::View> findNearestActiveGlyphView(platform::Point point,
                                                           const std::vector<std::shared_ptr<platform::View>>& views,
                                                           bool shouldSetHighlightToFalse) {
  std::shared_ptr<platform::View> nearest;
  platform::Float best = std::numeric_limits<platform::Float>::infinity();
  platform::Float bestToCentre = std::numeric_limits<platform::Float>::infinity();
  for (const auto& view : views) {
    if (!view) continue;
    if (shouldSetHighlightToFalse) {
      if (auto* control = dynamic_cast<platform::Control*>(view.get())) control->setHighlighted(false);
    }
    if (view->isHidden() || !showsAKey(*view)) continue;
    const platform::Float distance = distanceBetween(view->frame(), point);
    // Overlapping frames (the markers of a long 1-D row) both hold the point: the nearer
    // centre wins there.
    const platform::Float toCentre = distance == 0 ? distanceBetween(center(view->frame()), point) : 0;
    if (distance < best || (distance == 0 && best == 0 && toCentre < bestToCentre)) {
      best = distance;
      bestToCentre = toCentre;
      nearest = view;
    }
  }
  return nearest;
}

}  // namespace orvala
