#pragma once
// A page control: a row of dots, one per page, the current one brighter. A tap on the left
// half of the dots goes one page back, on the right half one page on, and sends
// ValueChanged. The current page stays within 0 … numberOfPages − 1 (set outside, it is
// clamped and logged). Main thread only.

#include "Platform/ui/controls/Control.h"

namespace platform {

class PageControl : public Control {
 public:
  using Control::Control;
  static constexpr Float kDotDiameter = 7;
  static constexpr Float kDotSpacing = 9;

  int numberOfPages() const { return numberOfPages_; }
  void setNumberOfPages(int pages);
  int currentPage() const { return currentPage_; }
  void setCurrentPage(int page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides);
  std::optional<Color> pageIndicatorTintColor() const { return pageIndicatorTintColor_; }
  void setPageIndicatorTintColor(std::optional<Color> color) { pageIndicatorTintColor_ = color; }
  std::optional<Color> currentPageIndicatorTintColor() const { return currentPageIndicatorTintColor_; }
  void setCurrentPageIndicatorTintColor(std::optional<Color> color) { currentPageIndicatorTintColor_ = color; }

  // The dots' row for `pages` pages.
  static Size sizeForNumberOfPages(int pages);
  Size sizeThatFits(Size size) const override;
  // Where dot `page` is drawn, in the control's coordinates.
  Rect rectForDot(int page) const;

  void endTrackingWithTouch(const Touch* touch, const Event* event) override;
  // The dots: the current one in its tint (white by default), the others dimmer.
  void drawRect(GraphicsContext& context, Rect rect) override;

 private:
  void updateVisibility();

  int numberOfPages_ = 0;
  int currentPage_ = 0;
  bool hidesForSinglePage_ = false;
  std::optional<Color> pageIndicatorTintColor_;
  std::optional<Color> currentPageIndicatorTintColor_;
};

}  // namespace platform
