#pragma once
// A spinner: twelve spokes around the centre of its bounds, shown while animating. With
// `hidesWhenStopped` (the default) it is hidden whenever it is stopped. Main thread only.

#include "Platform/ui/views/View.h"

namespace platform {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
 public:
  explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

  ActivityIndicatorStyle style() const { return style_; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);
  // The spokes' colour: white for the white styles, grey for Gray, unless set.
  const Color& color() const { return color_; }
  void setColor(const Color& color);

  // 37 points square for the large style, 20 for the others.
  Size sizeThatFits(Size) const override;
  Size intrinsicContentSize() const override { return sizeThatFits(Size{}); }
  void drawRect(GraphicsContext& context, Rect rect) override;

 private:
  ActivityIndicatorStyle style_;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
  Color color_;
};

}  // namespace platform
