#pragma once
// The fixed-height view that holds the whole keyboard in the input view. The keyboard inside it
// may be taller than it (a 2-D layout of 262 or 274 points in a 260-point container) and then
// reaches above its top edge, with part of the candidate bar there. A touch in that strip still
// belongs to the keyboard: a point counts as inside the container when it lies in its bounds or
// in the frame of one of its visible subviews, so hit testing goes on into the overhanging view.
//
// Main thread only, like every view.

#include "Platform/ui/views/View.h"

namespace orvala {

class KeyboardContainerView : public platform::View {
 public:
  using platform::View::View;

  bool pointInside(platform::Point point) const override;
};

}  // namespace orvala
