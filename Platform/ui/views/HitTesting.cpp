// Which view a point falls on, and points and rectangles from one view's coordinates to
// another's (through the layers, so transforms count).
#include "Platform/ui/views/View.h"

namespace platform {

bool View::pointInside(Point point) const { return bounds().contains(point); }

std::shared_ptr<View> View::hitTest(Point point) {
  if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
  if (!pointInside(point)) return nullptr;
  // Front to back; a hit subview may remove views, so walk a copy.
  const std::vector<std::shared_ptr<View>> current = subviews_;
  for (auto it = current.rbegin(); it != current.rend(); ++it) {
    auto toSubview = (*it)->layer_->transformToSuperlayer().inverted();
    if (!toSubview) continue;  // a zero-scaled view covers nothing
    if (auto hit = (*it)->hitTest(toSubview->apply(point))) return hit;
  }
  return shared_from_this();
}

Point View::convertPointToView(Point point, const View* view) const {
  return layer_->convertPointToLayer(point, view ? view->layer_.get() : nullptr);
}

Point View::convertPointFromView(Point point, const View* view) const {
  return layer_->convertPointFromLayer(point, view ? view->layer_.get() : nullptr);
}

Rect View::convertRectToView(Rect rect, const View* view) const {
  return layer_->convertRectToLayer(rect, view ? view->layer_.get() : nullptr);
}

Rect View::convertRectFromView(Rect rect, const View* view) const {
  return layer_->convertRectFromLayer(rect, view ? view->layer_.get() : nullptr);
}

}  // namespace platform
