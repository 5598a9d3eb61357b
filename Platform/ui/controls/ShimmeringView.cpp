#include "Platform/ui/controls/ShimmeringView.h"

#include <cmath>
#include <limits>

#include "Platform/ui/layers/Animation.h"
#include "Platform/ui/layers/TimingFunction.h"

namespace platform {

namespace {

// The mask is five content widths wide with the band in its middle fifth, so that wherever the
// band is during a pass the dim part still covers the whole content.
constexpr Float kMaskWidths = 5;
// The band starts half a width left of the content and crosses it at this speed (widths per
// second), running on out of sight during the pause.
constexpr Float kStartOffset = -0.5;
constexpr Float kTravelPerSecond = 2 / kShimmerSweepDuration;

}  // namespace

Float ShimmeringView::bandCentreAt(double secondsIntoPass, Float contentWidth) {
  const double pass = kShimmerSweepDuration + kShimmerPauseDuration;
  const double t = std::fmod(std::fmax(0, secondsIntoPass), pass);
  return contentWidth * (kStartOffset + kTravelPerSecond * t);
}

void ShimmeringView::setContentView(std::shared_ptr<View> content) {
  if (content == contentView_) return;
  stopSweep();
  if (contentView_) contentView_->removeFromSuperview();
  contentView_ = std::move(content);
  if (!contentView_) return;
  contentView_->setFrame(bounds());
  addSubview(contentView_);
  if (shimmering_) startSweep();
}

void ShimmeringView::setShimmering(bool shimmering) {
  if (shimmering == shimmering_) return;
  shimmering_ = shimmering;
  if (shimmering_) {
    startSweep();
  } else {
    stopSweep();
  }
}

void ShimmeringView::layoutSubviews() {
  if (!contentView_) return;
  contentView_->setFrame(bounds());
  if (shimmering_ && contentView_->bounds().size != maskedSize_) startSweep();
}

void ShimmeringView::startSweep() {
  stopSweep();
  if (!contentView_) return;
  const Size size = contentView_->bounds().size;
  const Float w = size.width;
  const Color dim = Color::fromRGBA(0, 0, 0, kShimmerDimOpacity);
  const Color bright = Color::fromRGBA(0, 0, 0, 1);
  mask_ = GradientLayer::make();
  mask_->setColors({dim, dim, bright, dim, dim});
  mask_->setLocations(std::vector<Float>{0, 0.4, 0.5, 0.6, 1});
  mask_->setStartPoint({0, 0.5});
  mask_->setEndPoint({1, 0.5});
  mask_->setBounds(Rect(0, 0, w * kMaskWidths, size.height));
  mask_->setPosition({bandCentreAt(0, w), size.height / 2});

  auto sweep = BasicAnimation::animationWithKeyPath("position.x");
  const double pass = kShimmerSweepDuration + kShimmerPauseDuration;
  sweep->setFromValue(Float{bandCentreAt(0, w)});
  sweep->setToValue(Float{w * (kStartOffset + kTravelPerSecond * pass)});
  sweep->setDuration(pass);
  sweep->setRepeatCount(std::numeric_limits<double>::infinity());
  sweep->setTimingFunction(MediaTimingFunction::functionWithName(TimingFunctionName::Linear));
  mask_->addAnimation(sweep, "shimmer");
  contentView_->layer()->setMask(mask_);
  maskedSize_ = size;
}

void ShimmeringView::stopSweep() {
  if (mask_) mask_->removeAllAnimations();
  if (contentView_ && contentView_->layer()->mask() == mask_) contentView_->layer()->setMask(nullptr);
  mask_.reset();
  maskedSize_ = {};
}

}  // namespace platform
