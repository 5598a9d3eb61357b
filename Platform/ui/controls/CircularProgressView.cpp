/*
 * Draws a ring, a progress arc and a centre icon in drawRect(), and spins a separate quarter arc
 * on a shape layer of its own. Progress is stored as the alpha of a hidden subview: setProgress()
 * writes it, progress() reads the model value, and drawing reads the presentation value.
 * placeSpinner() rebuilds the spinner's geometry and colour whenever size, tint or line width
 * changes, while the spin itself is only an animation added to or removed from that layer.
 */
#include "Platform/ui/controls/CircularProgressView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Platform/ui/drawing/GraphicsContext.h"
#include "Platform/ui/layers/Animation.h"

namespace platform {

namespace {

constexpr Float kQuarterTurn = std::numbers::pi / 2;
// One turn a second while spinning.
constexpr double kSpinPeriod = 1.0;

Float clampedProgress(Float progress) {
  if (!(progress >= 0)) return 0;  // also a value that is not a number
  return std::min<Float>(progress, 1);
}

// Scales the colour's own alpha instead of replacing it: a tint at 0.5 with a factor of 0.35 comes
// out at 0.175.
Color withAlpha(const Color& colour, Float alpha) {
  const RGBA rgba = colour.getRGBA().value_or(RGBA{});
  return Color::fromRGBA(rgba.red, rgba.green, rgba.blue, rgba.alpha * alpha);
}

// Appends the path to the context's current path, moved by `offset`. The caller begins the path
// before and fills it after. An arc's radius and angles pass unchanged, since moving a path does
// not alter them.
void replay(GraphicsContext& context, const Path& path, Point offset) {
  for (const PathElement& e : path.elements()) {
    const auto at = [&](int i) { return Point{e.points[i].x + offset.x, e.points[i].y + offset.y}; };
    switch (e.kind) {
      case PathElement::Kind::MoveTo:
        context.moveTo(at(0));
        break;
      case PathElement::Kind::LineTo:
        context.lineTo(at(0));
        break;
      case PathElement::Kind::CurveTo:
        context.curveTo(at(0), at(1), at(2));
        break;
      case PathElement::Kind::Arc:
        context.addArc(at(0), e.radius, e.startAngle, e.endAngle, e.clockwise);
        break;
      case PathElement::Kind::Close:
        context.closePath();
        break;
    }
  }
}

}  // namespace

std::shared_ptr<CircularProgressView> CircularProgressView::make(Rect frame) {
  // The carrier is added here and not in the constructor, because the view has no owning shared
  // pointer until make_shared returns. An alpha of 0 makes a new view start with no progress.
  auto view = std::make_shared<CircularProgressView>(frame);
  view->progressCarrier_->setHidden(true);
  view->progressCarrier_->setAlpha(0);
  view->progressCarrier_->setUserInteractionEnabled(false);
  view->addSubview(view->progressCarrier_);
  return view;
}

CircularProgressView::CircularProgressView(Rect frame)
    : View(frame), progressCarrier_(std::make_shared<View>()), spinner_(ShapeLayer::make()) {
  setBackgroundColor(Color::clear());
  setContentMode(ContentMode::Redraw);
  spinner_->setFillColor(std::nullopt);
  spinner_->setHidden(true);
  layer()->addSublayer(spinner_);
  placeSpinner();
}

Float CircularProgressView::progress() const { return progressCarrier_->alpha(); }

void CircularProgressView::setProgress(Float progress) {
  progressCarrier_->setAlpha(clampedProgress(progress));
  setNeedsDisplay();
}

Float CircularProgressView::displayedProgress() const {
  // Clamped again on reading, so an animated value outside 0...1 cannot draw a negative arc or
  // more than a full circle.
  return clampedProgress(progressCarrier_->layer()->presentationValues().opacity);
}

void CircularProgressView::startSpinning() {
  if (spinning_) return;
  spinning_ = true;
  auto spin = BasicAnimation::animationWithKeyPath("transform.rotation.z");
  spin->setFromValue(Float{0});
  // Zero and a full turn look the same, and the linear timing keeps the speed constant, so each
  // repeat joins the next without a visible jump.
  spin->setToValue(Float{2 * std::numbers::pi});
  spin->setDuration(kSpinPeriod);
  spin->setRepeatCount(std::numeric_limits<double>::infinity());
  spin->setTimingFunction(MediaTimingFunction::functionWithName(TimingFunctionName::Linear));
  spinner_->setHidden(false);
  spinner_->addAnimation(spin, kSpinAnimationKey);
}

void CircularProgressView::stopSpinning() {
  if (!spinning_) return;
  spinning_ = false;
  spinner_->removeAnimationForKey(kSpinAnimationKey);
  spinner_->setHidden(true);
}

void CircularProgressView::setCentreIconPath(std::optional<Path> path) {
  iconPath_ = std::move(path);
  setNeedsDisplay();
}

Path CircularProgressView::effectiveCentreIconPath() const {
  if (iconPath_) return *iconPath_;
  // The default square is centred on (0, 0), because drawRect() moves icon paths to the view's
  // centre. A view of 50 by 80 gets a square of side 12, from -6 to 6.
  const Float side = std::max<Float>(0, std::min(bounds().size.width, bounds().size.height) * 0.24f);
  return Path::rect(Rect(-side / 2, -side / 2, side, side));
}

void CircularProgressView::setIconsHidden(bool hidden) {
  if (iconsHidden_ == hidden) return;
  iconsHidden_ = hidden;
  setNeedsDisplay();
}

void CircularProgressView::setLineWidth(Float width) {
  // Zero, negative and not-a-number widths all become 0, as the comparison is false for each.
  lineWidth_ = width > 0 ? width : 0;
  placeSpinner();
  setNeedsDisplay();
}

void CircularProgressView::tintColorDidChange() {
  placeSpinner();
  setNeedsDisplay();
}

void CircularProgressView::layoutSubviews() { placeSpinner(); }

void CircularProgressView::placeSpinner() {
  const Rect b = bounds();
  const Float side = std::min(b.size.width, b.size.height);
  // Same radius as in drawRect(), so the spinning arc lies on the ring. A 40-point view with a
  // line width of 2 gives 18.
  const Float radius = side / 2 - lineWidth_;
  spinner_->setBounds(Rect(0, 0, side, side));
  spinner_->setPosition({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
  spinner_->setStrokeColor(tintColor());
  spinner_->setLineWidth(lineWidth_);
  Path arc;
  // With no room for a ring the empty path is still set below, which clears an arc left from a
  // larger size.
  if (radius > 0) {
    arc.moveTo({side / 2, side / 2 - radius});
    // Runs from twelve o'clock to three o'clock, a quarter of the circle.
    arc.addArc({side / 2, side / 2}, radius, -kQuarterTurn, 0, true);
  }
  spinner_->setPath(arc);
}

void CircularProgressView::drawRect(GraphicsContext& context, Rect) {
  const Rect b = bounds();
  const Float radius = std::min(b.size.width, b.size.height) / 2 - lineWidth_;
  // Nothing fits inside a view smaller than its own line.
  if (!(radius > 0)) return;
  const Point centre{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
  const Color tint = tintColor();
  context.saveState();
  // The track is half as wide as the progress arc drawn over it.
  context.setLineWidth(lineWidth_ / 2);
  context.setStrokeColor(withAlpha(tint, 0.35f));
  context.beginPath();
  context.addEllipseInRect(Rect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
  context.strokePath();

  const Float shown = displayedProgress();
  if (shown > 0) {
    context.setLineWidth(lineWidth_);
    context.setLineCap(LineCap::Butt);
    context.setStrokeColor(tint);
    context.beginPath();
    context.moveTo({centre.x, centre.y - radius});
    // Angles grow clockwise on screen, y pointing down.
    context.addArc(centre, radius, -kQuarterTurn, 2 * std::numbers::pi * shown - kQuarterTurn, true);
    context.strokePath();
  }
  if (!iconsHidden_) {
    const Path icon = effectiveCentreIconPath();
    // A path without area is skipped, which lets a caller show no icon by setting one. A purely
    // horizontal or vertical line counts as such too.
    if (!icon.isEmpty() && icon.bounds().size.width > 0 && icon.bounds().size.height > 0) {
      context.setFillColor(tint);
      context.beginPath();
      replay(context, icon, centre);
      context.fillPath();
    }
  }
  context.restoreState();
}

}  // namespace platform
