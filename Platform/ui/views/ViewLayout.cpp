// The layout cycle: marks, the top-down pass, autoresizing and fitting sizes.
#include <algorithm>

#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/views/View.h"
#include "Platform/ui/views/Window.h"

namespace platform {

void View::setNeedsLayout() { needsLayout_ = true; }

void View::layoutIfNeeded() {
  auto keep = shared_from_this();
  // Constraints first: the update pass over the whole tree, then the frames they give.
  View* root = this;
  while (auto up = root->superview()) root = up.get();
  root->updateConstraintsIfNeeded();
  solveConstraintsOfTree(*root);
  // A marked ancestor is laid out first, since its layoutSubviews may move this view.
  View* top = this;
  for (auto v = superview(); v; v = v->superview()) {
    if (v->needsLayout_) top = v.get();
  }
  top->layoutSubtree();
  // The pass may have moved or resized the keyboard (a turned screen, a keyboard of another height).
  if (auto* window = dynamic_cast<Window*>(root)) window->announceKeyboard();
}

void View::layoutSubtree() {
  auto keep = shared_from_this();
  if (needsLayout_) {
    needsLayout_ = false;
    if (viewController_) ViewControllerHooks::willLayoutSubviews(*viewController_);
    layoutSubviews();
    if (viewController_) ViewControllerHooks::didLayoutSubviews(*viewController_);
  }
  // layoutSubviews may add or remove subviews: walk the ones there now.
  const std::vector<std::shared_ptr<View>> current = subviews_;
  for (const auto& subview : current) {
    if (subview->superview_.lock().get() == this) subview->layoutSubtree();
  }
}

void View::boundsSizeDidChange(Size oldSize) {
  setNeedsLayout();
  if (auto up = superview()) up->setNeedsLayout();
  if (contentMode_ == ContentMode::Redraw) setNeedsDisplay();
  if (autoresizesSubviews_) autoresizeSubviews(oldSize);
}

namespace {

struct AxisChange {
  Float margin = 0;  // added to the leading margin
  Float length = 0;  // added to the length
};

// Shares `delta` among the flexible parts of one axis in proportion to their current sizes
// (evenly when they are all zero).
AxisChange shareAlongAxis(Float delta, bool flexLeading, Float leading, bool flexLength, Float length,
                          bool flexTrailing, Float trailing) {
  const Float parts[3] = {flexLeading ? std::max<Float>(leading, 0) : 0, flexLength ? std::max<Float>(length, 0) : 0,
                          flexTrailing ? std::max<Float>(trailing, 0) : 0};
  const int flexible = int(flexLeading) + int(flexLength) + int(flexTrailing);
  if (flexible == 0 || delta == 0) return {};
  const Float total = parts[0] + parts[1] + parts[2];
  auto share = [&](int i, bool flex) {
    if (!flex) return 0.0;
    return total > 0 ? delta * parts[i] / total : delta / flexible;
  };
  return {share(0, flexLeading), share(1, flexLength)};
}

}  // namespace

void View::autoresizeSubviews(Size oldSize) {
  const Size newSize = bounds().size;
  for (const auto& subview : subviews_) {
    const AutoresizingMask mask = subview->autoresizingMask_;
    if (mask == ViewAutoresizingNone) continue;
    const Rect f = subview->frame();
    const AxisChange x = shareAlongAxis(newSize.width - oldSize.width, mask & ViewAutoresizingFlexibleLeftMargin,
                                        f.minX(), mask & ViewAutoresizingFlexibleWidth, f.size.width,
                                        mask & ViewAutoresizingFlexibleRightMargin, oldSize.width - f.maxX());
    const AxisChange y = shareAlongAxis(newSize.height - oldSize.height, mask & ViewAutoresizingFlexibleTopMargin,
                                        f.minY(), mask & ViewAutoresizingFlexibleHeight, f.size.height,
                                        mask & ViewAutoresizingFlexibleBottomMargin, oldSize.height - f.maxY());
    if (subview->transform().isIdentity()) {
      subview->setFrame(Rect(f.minX() + x.margin, f.minY() + y.margin, std::max<Float>(f.size.width + x.length, 0),
                             std::max<Float>(f.size.height + y.length, 0)));
    } else {
      // A transformed view keeps its transform: its centre moves and its bounds resize.
      const Rect b = subview->bounds();
      const Point c = subview->center();
      subview->setCenter({c.x + x.margin + x.length / 2, c.y + y.margin + y.length / 2});
      subview->setBounds(Rect(
          b.origin, Size{std::max<Float>(b.size.width + x.length, 0), std::max<Float>(b.size.height + y.length, 0)}));
    }
  }
}

Size View::sizeThatFits(Size) const { return bounds().size; }

void View::sizeToFit() {
  const Size fitted = sizeThatFits(bounds().size);
  if (transform().isIdentity()) {
    setFrame(Rect(frame().origin, fitted));
  } else {
    setBounds(Rect(bounds().origin, fitted));
  }
}

Rect rectForContentMode(ContentMode mode, Size content, Rect bounds) {
  const Float w = bounds.size.width, h = bounds.size.height;
  const Float x0 = bounds.origin.x, y0 = bounds.origin.y;
  switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
      return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      if (content.width <= 0 || content.height <= 0) return Rect(x0 + w / 2, y0 + h / 2, 0, 0);
      const Float sx = w / content.width, sy = h / content.height;
      const Float s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      const Float cw = content.width * s, ch = content.height * s;
      return Rect(x0 + (w - cw) / 2, y0 + (h - ch) / 2, cw, ch);
    }
    default:
      break;
  }
  const Float cw = content.width, ch = content.height;
  Float x = x0 + (w - cw) / 2, y = y0 + (h - ch) / 2;
  switch (mode) {
    case ContentMode::Left:
    case ContentMode::TopLeft:
    case ContentMode::BottomLeft:
      x = x0;
      break;
    case ContentMode::Right:
    case ContentMode::TopRight:
    case ContentMode::BottomRight:
      x = x0 + w - cw;
      break;
    default:
      break;
  }
  switch (mode) {
    case ContentMode::Top:
    case ContentMode::TopLeft:
    case ContentMode::TopRight:
      y = y0;
      break;
    case ContentMode::Bottom:
    case ContentMode::BottomLeft:
    case ContentMode::BottomRight:
      y = y0 + h - ch;
      break;
    default:
      break;
  }
  return Rect(x, y, cw, ch);
}

}  // namespace platform
