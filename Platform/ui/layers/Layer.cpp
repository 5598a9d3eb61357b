// The layer tree and the layers' values. Geometry between layers is in LayerGeometry.cpp.
#include "Platform/ui/layers/Layer.h"

#include <algorithm>

#include "Platform/foundation/Log.h"
#include "Platform/ui/views/ValueChecks.h"
#include "Platform/ui/views/View.h"

namespace platform {

// Keeps two things consistent: the links between layers and the model values stored in each layer.
// Each strong link downwards, to a sublayer or mask, is paired with a weak link upwards, and the
// two are changed together by insertAt, setMask and removeFromSuperlayer. The public insertion
// methods only work out an index and leave the moving to insertAt. Setters for values that view
// animations follow call willChangeModel while the old value is still in place, then store the new
// one. The subclass methods at the end work out line width, gradient stops and font size.
Layer::Layer() = default;

Layer::~Layer() {
  if (mask_) mask_->superlayer_.reset();
  // Animations that die with their layer did not finish.
  std::vector<AttachedAnimation> entries;
  // Empties the member before any entry is stopped. stopAnimation's queued notices hold the
  // delegate and the animation but not the layer, so they can run after the layer is gone.
  entries.swap(animations_);
  for (auto& entry : entries) stopAnimation(std::move(entry), false);
}

namespace {

// Climbs from `layer` to the root. A mask's superlayer is the layer it masks, so the climb also
// leaves a mask's subtree and finds the layers above it.
bool isAncestorOrSelf(const Layer* candidate, const Layer* layer) {
  for (const Layer* l = layer; l; l = l->superlayer().get()) {
    if (l == candidate) return true;
  }
  return false;
}

}  // namespace

void Layer::insertAt(std::shared_ptr<Layer> layer, std::size_t index) {
  if (!layer) {
    systemLog("Layer: a null sublayer was not added");
    return;
  }
  // Accepting an ancestor would close a loop of owning pointers, and every walk up the superlayers
  // would then run forever.
  if (isAncestorOrSelf(layer.get(), this)) {
    systemLog("Layer: a layer cannot be a sublayer of itself or of its own sublayers");
    return;
  }
  // Detaches the layer from its old place first, so it is never listed twice. The old superlayer
  // may hold it as its mask rather than in `sublayers_`, hence the check before erase and the
  // separate reset of `mask_`.
  if (auto old = layer->superlayer()) {
    auto& siblings = old->sublayers_;
    auto it = std::find(siblings.begin(), siblings.end(), layer);
    // Moving within this layer: the index counts the layers without the moved one.
    if (it != siblings.end()) siblings.erase(it);
    if (old->mask_ == layer) old->mask_.reset();
  }
  // Clamped only after the removal, which may have shortened this very list. With sublayers A, B,
  // C, adding A again arrives with index 3; the list is then B, C, the index becomes 2 and the
  // result is B, C, A.
  index = std::min(index, sublayers_.size());
  // Set before the insertion, because `layer` is moved from on the next line.
  layer->superlayer_ = weak_from_this();
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) { insertAt(std::move(layer), sublayers_.size()); }

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) { insertAt(std::move(layer), index); }

namespace {

// Compares addresses. insertAt refuses null layers, so a null `sibling` is never found.
std::optional<std::size_t> indexOf(const std::vector<std::shared_ptr<Layer>>& layers, const Layer* layer) {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].get() == layer) return i;
  }
  return std::nullopt;
}

}  // namespace

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
  auto index = indexOf(sublayers_, sibling);
  if (!index) systemLog("Layer: insertSublayerBelow with a sibling that is not a sublayer; appended");
  insertAt(std::move(layer), index.value_or(sublayers_.size()));
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling) {
  auto index = indexOf(sublayers_, sibling);
  if (!index) systemLog("Layer: insertSublayerAbove with a sibling that is not a sublayer; appended");
  insertAt(std::move(layer), index ? *index + 1 : sublayers_.size());
}

void Layer::removeFromSuperlayer() {
  auto old = superlayer();
  if (!old) return;
  // The superlayer may hold the last owning pointer. `keep` holds the layer alive until its own
  // `superlayer_` has been cleared.
  auto keep = shared_from_this();
  if (old->mask_.get() == this) {
    old->mask_.reset();
  } else {
    auto& siblings = old->sublayers_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  }
  superlayer_.reset();
}

void Layer::setMask(std::shared_ptr<Layer> mask) {
  if (mask && isAncestorOrSelf(mask.get(), this)) {
    systemLog("Layer: a layer cannot be masked by itself or an ancestor");
    return;
  }
  // Cuts the old mask's upward link first. If the same mask is being set again,
  // removeFromSuperlayer then finds no superlayer and returns at once, and the link is restored
  // below.
  if (mask_) mask_->superlayer_.reset();
  if (mask) {
    // Takes the mask out of wherever it was, including this layer's own sublayers, so that it has
    // one place in the tree.
    mask->removeFromSuperlayer();
    mask->superlayer_ = weak_from_this();
  }
  mask_ = std::move(mask);
}

void Layer::setPosition(Point position) {
  willChangeModel("position");
  model_.position = checkedPoint(position, "Layer.position");
}

void Layer::setBounds(Rect bounds) {
  willChangeModel("bounds");
  // The old size is read before the store, and the view is told after it, so the view already sees
  // the new bounds. A change of origin alone does not reach the view.
  const Size oldSize = model_.bounds.size;
  model_.bounds = checkedRect(bounds, "Layer.bounds");
  if (view_ && oldSize != model_.bounds.size) view_->boundsSizeDidChange(oldSize);
}

// Leaves the position alone, so the frame moves. With an identity transform, a width of 100 and
// position x 60, the frame starts at x 10 for anchor x 0.5 and at x 60 for anchor x 0. A view
// animation block does not record this change, as there is no willChangeModel call.
void Layer::setAnchorPoint(Point anchorPoint) { model_.anchorPoint = checkedPoint(anchorPoint, "Layer.anchorPoint"); }

void Layer::setTransform(const AffineTransform& transform) {
  const AffineTransform& t = transform;
  // One bad component rejects the whole matrix, before anything is recorded for an animation.
  for (Float v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
    if (!std::isfinite(v)) {
      systemLog("Layer.transform: not finite, kept the previous transform");
      return;
    }
  }
  willChangeModel("transform");
  model_.transform = transform;
}

void Layer::setFrame(Rect frame) {
  willChangeModel("position");
  const Rect checked = checkedRect(frame, "Layer.frame");
  const Point anchor = model_.anchorPoint;
  // Uses the checked size, so the position and the bounds agree. A frame at (10, 20) of size 100
  // by 50 with the anchor at (0.5, 0.5) gives position (60, 45).
  model_.position = {checked.origin.x + anchor.x * checked.size.width,
                     checked.origin.y + anchor.y * checked.size.height};
  // Keeps the bounds' origin, and goes through setBounds so that the change is recorded under
  // "bounds" and a backing view hears of a new size.
  setBounds(Rect(model_.bounds.origin, checked.size));
}

void Layer::setOpacity(Float opacity) {
  willChangeModel("opacity");
  model_.opacity = checkedInRange(opacity, 0, 1, "Layer.opacity");
}
void Layer::setHidden(bool hidden) { model_.hidden = hidden; }
void Layer::setMasksToBounds(bool masks) { model_.masksToBounds = masks; }
void Layer::setBackgroundColor(const Color& color) {
  willChangeModel("backgroundColor");
  model_.backgroundColor = color;
}
void Layer::setCornerRadius(Float radius) {
  willChangeModel("cornerRadius");
  model_.cornerRadius = checkedLength(radius, "Layer.cornerRadius");
}
void Layer::setBorderWidth(Float width) {
  willChangeModel("borderWidth");
  model_.borderWidth = checkedLength(width, "Layer.borderWidth");
}
void Layer::setBorderColor(const Color& color) { model_.borderColor = color; }
void Layer::setShadowColor(const Color& color) { model_.shadowColor = color; }
void Layer::setShadowOpacity(Float opacity) {
  model_.shadowOpacity = checkedInRange(opacity, 0, 1, "Layer.shadowOpacity");
}
void Layer::setShadowOffset(Size offset) {
  model_.shadowOffset = {checkedCoordinate(offset.width, "Layer.shadowOffset"),
                         checkedCoordinate(offset.height, "Layer.shadowOffset")};
}
void Layer::setShadowRadius(Float radius) { model_.shadowRadius = checkedLength(radius, "Layer.shadowRadius"); }
void Layer::setShadowPath(std::optional<Path> path) { model_.shadowPath = std::move(path); }

void Layer::setContentsScale(Float scale) {
  // Zero is refused along with negative and non-finite scales, so the stored scale stays positive.
  if (!std::isfinite(scale) || scale <= 0) {
    systemLog("Layer.contentsScale: not a positive number, kept " + std::to_string(contentsScale_));
    return;
  }
  contentsScale_ = scale;
}

void Layer::drawInContext(GraphicsContext& context) {
  // Cleared before drawing, so a setNeedsDisplay call made during drawRect is kept for the next
  // pass.
  needsDisplay_ = false;
  if (view_) view_->drawRect(context, model_.bounds);
}

void ShapeLayer::setLineWidth(Float width) { lineWidth_ = checkedLength(width, "ShapeLayer.lineWidth"); }

void GradientLayer::setLocations(std::optional<std::vector<Float>> locations) { locations_ = std::move(locations); }

std::vector<Float> GradientLayer::effectiveLocations() const {
  // The counts are compared on reading, not in the setters, so colours and locations can be set in
  // either order.
  if (locations_ && locations_->size() == colors_.size()) return *locations_;
  if (locations_) systemLog("GradientLayer: locations do not match the colours, spaced evenly");
  std::vector<Float> even(colors_.size(), 0);
  for (std::size_t i = 0; i < even.size(); ++i) {
    // Five colours give 0, 0.25, 0.5, 0.75 and 1. A single colour gets 0, which avoids dividing by
    // zero, and no colours give an empty list.
    even[i] = even.size() == 1 ? 0 : static_cast<Float>(i) / static_cast<Float>(even.size() - 1);
  }
  return even;
}

void TextLayer::setFontSize(Float size) {
  const Float checked = checkedLength(size, "TextLayer.fontSize");
  // Looks the current font up again by name at the new size. If that yields no font, the system
  // font of the same size is used.
  font_ = Font::withName(font_.fontName(), checked).value_or(Font::systemFontOfSize(checked));
}

}  // namespace platform
