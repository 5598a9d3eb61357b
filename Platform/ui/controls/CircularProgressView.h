#pragma once
// A circular progress view: a thin track circle in the tint colour, an arc over it growing
// clockwise from twelve o'clock as the progress goes from 0 to 1, and a small icon in the
// middle (a filled square, "stop", unless another path is set). Instead of a fraction it can
// spin: a quarter arc turning once a second, for a task whose size is not known yet.
//
// Contract:
// - Main thread only. Made with make() (it builds subviews, which a view takes only once owned).
// - `setProgress` inside a view animation block (ViewAnimation.h) moves the arc from the value
//   shown to the new one along the block's curve; outside a block it jumps. The value is kept
//   clamped to 0...1 (not a number counts as 0). `progress()` is the model value at once;
//   `displayedProgress()` is what is drawn now, mid-animation included.
// - The spin is an animation of its own layer; starting it twice keeps one spin, stopping it
//   removes it. The arc and the spin may show together.
// - The track, arc, spinner and icon take `tintColor()` (View.h); a change of tint redraws.
// - The icon path is in the view's own coordinates centred on the view's centre: a path of
//   zero size (an oval in an empty rectangle) shows no icon. Hiding the icons hides the icon
//   only; the ring stays.

#include <memory>
#include <optional>

#include "Platform/ui/drawing/Path.h"
#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/views/View.h"

namespace platform {

class CircularProgressView : public View {
 public:
  static std::shared_ptr<CircularProgressView> make(Rect frame = {});
  // Use make(); the view is whole only after it.
  explicit CircularProgressView(Rect frame);

  Float progress() const;
  void setProgress(Float progress);
  // The progress drawn at the current time (the animated value while an animation runs).
  Float displayedProgress() const;

  void startSpinning();
  void stopSpinning();
  bool isSpinning() const { return spinning_; }

  // The centre icon, relative to the view's centre; none: the default stop square.
  const std::optional<Path>& centreIconPath() const { return iconPath_; }
  void setCentreIconPath(std::optional<Path> path);
  // The icon drawn now: the set path or the default square.
  Path effectiveCentreIconPath() const;
  bool iconsHidden() const { return iconsHidden_; }
  void hideIcons() { setIconsHidden(true); }
  void showIcons() { setIconsHidden(false); }
  void setIconsHidden(bool hidden);

  Float lineWidth() const { return lineWidth_; }
  void setLineWidth(Float width);

  void tintColorDidChange() override;
  void layoutSubviews() override;
  void drawRect(GraphicsContext& context, Rect rect) override;

  // The rotation key of the spin on the spinner's layer.
  static constexpr const char* kSpinAnimationKey = "circularProgressSpin";
  // The quarter arc that turns while spinning, a sublayer of the view's layer.
  const std::shared_ptr<ShapeLayer>& spinnerLayer() const { return spinner_; }

 private:
  void placeSpinner();

  // The progress rides on this hidden view's alpha, so that view animations move it like any
  // other animatable value and the drawing can read its presentation value.
  std::shared_ptr<View> progressCarrier_;
  std::shared_ptr<ShapeLayer> spinner_;
  std::optional<Path> iconPath_;
  Float lineWidth_ = 2;
  bool spinning_ = false;
  bool iconsHidden_ = false;
};

}  // namespace platform
