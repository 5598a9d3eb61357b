#pragma once
// The key nearest to a point, for taps and drags that land between keys or beside them.
//
// Walks `views` in order and returns the nearest one that counts, or nullptr when none does (an
// empty list, or only keys without a glyph: a tap there should then do nothing). Hidden views do
// not count, nor do key views (KeyboardKeyButton) that show no key: a placeholder, whose
// lower-case glyph is empty, or one whose key item is none (its frame is left from an earlier
// layout until its placeholder arrives). A view's distance is 0 when its frame contains the point,
// else the distance to the nearest point of the frame; among views whose frames all contain the
// point (overlapping frames), the distance to the frame's centre decides. A later view wins only
// when strictly nearer, so ties go to the earlier one. Frames are read in the views' superview's coordinates,
// which the point must be given in.
//
// With `shouldSetHighlightToFalse`, every control in the list is unhighlighted first, hidden
// ones included. Main thread only.

#include <memory>
#include <vector>

#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/views/View.h"

namespace orvala {

std::shared_ptr<platform::View> findNearestActiveGlyphView(platform::Point point,
                                                           const std::vector<std::shared_ptr<platform::View>>& views,
                                                           bool shouldSetHighlightToFalse = false);

}  // namespace orvala
