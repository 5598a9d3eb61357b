#pragma once
// A view that sweeps a bright band across its content view while shimmering: the content shows
// at kShimmerDimOpacity except under the band, which travels from left to right across it and
// then, after a pause, starts again, for as long as shimmering is on.
//
// Timing: one pass takes kShimmerSweepDuration seconds for the band to cross from just left of
// the content to just right of it, followed by kShimmerPauseDuration seconds without a band;
// passes repeat without end, linearly, on the layer clock (so a test reads the band's place at
// any virtual time). The band is as wide as the content and fades in and out over that width.
//
// It is a mask of the content view's layer (a gradient layer with an animation of "position.x"),
// made when shimmering starts and again when the content's size changes, removed when it stops.
// Main thread only; made with std::make_shared.

#include <memory>

#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/views/View.h"

namespace platform {

inline constexpr double kShimmerSweepDuration = 1.0;
inline constexpr double kShimmerPauseDuration = 0.4;
inline constexpr Float kShimmerDimOpacity = 0.5;

class ShimmeringView : public View {
 public:
  using View::View;

  // The view the band sweeps across; it fills the shimmering view's bounds. Replacing it moves
  // the shimmer to the new one.
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  void setContentView(std::shared_ptr<View> content);

  bool isShimmering() const { return shimmering_; }
  void setShimmering(bool shimmering);

  void layoutSubviews() override;

  // The band's mask on the content layer while shimmering, else null (for tests).
  const std::shared_ptr<GradientLayer>& shimmerMask() const { return mask_; }
  // The x of the band's centre in the content's coordinates `secondsIntoPass` after a pass began
  // (the sweep described above; before 0 it is at its start).
  static Float bandCentreAt(double secondsIntoPass, Float contentWidth);

 private:
  void startSweep();
  void stopSweep();

  std::shared_ptr<View> contentView_;
  std::shared_ptr<GradientLayer> mask_;
  Size maskedSize_;
  bool shimmering_ = false;
};

}  // namespace platform
