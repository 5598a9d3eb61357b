// Geometry between layers: a layer's frame in its superlayer and conversion across the tree.
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/ui/layers/Layer.h"

namespace platform {

AffineTransform Layer::transformToSuperlayer() const {
  const Rect& b = model_.bounds;
  const Point anchor{b.origin.x + model_.anchorPoint.x * b.size.width,
                     b.origin.y + model_.anchorPoint.y * b.size.height};
  return AffineTransform::translation(-anchor.x, -anchor.y)
      .concat(model_.transform)
      .concat(AffineTransform::translation(model_.position.x, model_.position.y));
}

Rect Layer::frame() const { return transformToSuperlayer().applyToRect(model_.bounds); }

namespace {

const Layer* rootOf(const Layer* layer) {
  const Layer* root = layer;
  while (auto up = root->superlayer()) root = up.get();
  return root;
}

// The transform from `layer`'s coordinates to its root's.
AffineTransform transformToRoot(const Layer* layer) {
  AffineTransform t;
  for (const Layer* l = layer; l; l = l->superlayer().get()) {
    if (!l->superlayer()) break;
    t = t.concat(l->transformToSuperlayer());
  }
  return t;
}

// The transform from `from`'s coordinates to `to`'s (nullptr: the root's), or nothing when
// they are in different trees or `to` has a singular transform.
std::optional<AffineTransform> transformBetween(const Layer* from, const Layer* to) {
  if (to && rootOf(from) != rootOf(to)) {
    systemLog("Layer: coordinates converted between layers of different trees; left unchanged");
    return std::nullopt;
  }
  AffineTransform up = transformToRoot(from);
  if (!to) return up;
  auto down = transformToRoot(to).inverted();
  if (!down) {
    systemLog("Layer: coordinates converted into a layer with a singular transform; left unchanged");
    return std::nullopt;
  }
  return up.concat(*down);
}

}  // namespace

Point Layer::convertPointToLayer(Point point, const Layer* layer) const {
  auto t = transformBetween(this, layer);
  return t ? t->apply(point) : point;
}

Point Layer::convertPointFromLayer(Point point, const Layer* layer) const {
  if (!layer) {
    auto t = transformBetween(rootOf(this), this);
    return t ? t->apply(point) : point;
  }
  return layer->convertPointToLayer(point, this);
}

Rect Layer::convertRectToLayer(Rect rect, const Layer* layer) const {
  auto t = transformBetween(this, layer);
  return t ? t->applyToRect(rect) : rect;
}

Rect Layer::convertRectFromLayer(Rect rect, const Layer* layer) const {
  if (!layer) {
    auto t = transformBetween(rootOf(this), this);
    return t ? t->applyToRect(rect) : rect;
  }
  return layer->convertRectToLayer(rect, this);
}

}  // namespace platform
