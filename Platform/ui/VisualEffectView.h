#pragma once
// A visual-effect view: a blurred backdrop. This platform draws no blur; the view paints the
// translucent tint a blur of its style shows (`tintForStyle`), and holds its content in
// `contentView`, which fills it. Main thread only.

#include <memory>
#include <optional>

#include "Platform/ui/View.h"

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

  void layoutSubviews() override;

 private:
  std::optional<BlurEffect> effect_;
  std::shared_ptr<View> contentView_;
};

}  // namespace platform
