#pragma once
// A visual-effect view: a blurred backdrop. What lies under the view is blurred by
// `kBlurRadius` points, the translucent tint of its style (`tintForStyle`) laid over it, and
// the view holds its content in `contentView`, which fills it. Main thread only.

#include <memory>
#include <optional>

#include "Platform/ui/views/View.h"

namespace platform {

enum class BlurEffectStyle { ExtraLight, Light, Dark };

struct BlurEffect {
  BlurEffectStyle style = BlurEffectStyle::Light;
  friend bool operator==(const BlurEffect&, const BlurEffect&) = default;
};

class VisualEffectView : public View {
 public:
  explicit VisualEffectView(std::optional<BlurEffect> effect = std::nullopt);

  const std::optional<BlurEffect>& effect() const { return effect_; }
  // Nothing: no backdrop is painted.
  void setEffect(std::optional<BlurEffect> effect);
  // Made on first use; it follows the view's size.
  const std::shared_ptr<View>& contentView();

  static Color tintForStyle(BlurEffectStyle style);
  static constexpr Float kBlurRadius = 20;

  void layoutSubviews() override;

 private:
  std::optional<BlurEffect> effect_;
  std::shared_ptr<View> contentView_;
};

}  // namespace platform
