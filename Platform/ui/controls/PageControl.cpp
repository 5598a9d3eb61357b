/*
 * Shows pages as a centred row of dots and turns a lifted touch into a step of one page. Touch
 * tracking comes from the base class, which calls endTrackingWithTouch on the lift. Only that path
 * sends ValueChanged; the setters change the page silently. Both setters clamp the page, so
 * drawing finds a current dot whenever there are pages.
 */
#include "Platform/ui/controls/PageControl.h"

#include <algorithm>

#include "Platform/foundation/Log.h"
#include "Platform/ui/drawing/GraphicsContext.h"

namespace platform {

void PageControl::setNumberOfPages(int pages) {
  if (pages < 0) {
    systemLog("PageControl: numberOfPages must not be negative; taken as zero");
    pages = 0;
  }
  numberOfPages_ = pages;
  // The inner max keeps the clamp's range valid with no pages. Going from 5 pages to 3 while on
  // page 4 moves to page 2.
  currentPage_ = std::clamp(currentPage_, 0, std::max(0, pages - 1));
  updateVisibility();
  setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
  const int clamped = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
  if (clamped != page) systemLog("PageControl: page " + std::to_string(page) + " is outside the pages; clamped");
  currentPage_ = clamped;
  setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides) {
  hidesForSinglePage_ = hides;
  updateVisibility();
}

void PageControl::updateVisibility() {
  if (hidesForSinglePage_) setHidden(numberOfPages_ <= 1);
}

Size PageControl::sizeForNumberOfPages(int pages) {
  if (pages <= 0) return {0, 37};
  // Three pages give 3 * 7 + 2 * 9 = 39. Zero pages are handled above, as the formula would give
  // -9.
  return {pages * kDotDiameter + (pages - 1) * kDotSpacing, 37};
}

Size PageControl::sizeThatFits(Size) const { return sizeForNumberOfPages(numberOfPages_); }

Rect PageControl::rectForDot(int page) const {
  const Size row = sizeForNumberOfPages(numberOfPages_);
  const Rect b = bounds();
  // In bounds 100 wide, three dots start at 30.5, 46.5 and 62.5.
  const Float x0 = b.origin.x + (b.size.width - row.width) / 2;
  return Rect(x0 + page * (kDotDiameter + kDotSpacing), b.origin.y + (b.size.height - kDotDiameter) / 2, kDotDiameter,
              kDotDiameter);
}

void PageControl::endTrackingWithTouch(const Touch* touch, const Event*) {
  // With no pages the clamp below would have an upper limit under its lower one, hence the early
  // return.
  if (!touch || numberOfPages_ == 0 || !isInsideTrackingArea(touch->locationInView(this))) return;
  const Float middle = bounds().origin.x + bounds().size.width / 2;
  const int step = touch->locationInView(this).x < middle ? -1 : 1;
  const int next = std::clamp(currentPage_ + step, 0, numberOfPages_ - 1);
  // A tap past the first or last page changes nothing and sends nothing.
  if (next == currentPage_) return;
  currentPage_ = next;
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::drawRect(GraphicsContext& context, Rect) {
  const Color current = currentPageIndicatorTintColor_.value_or(Color::fromRGBA(1, 1, 1));
  const Color other = pageIndicatorTintColor_.value_or(Color::fromRGBA(1, 1, 1, 0.2));
  for (int page = 0; page < numberOfPages_; ++page) {
    context.beginPath();
    context.addEllipseInRect(rectForDot(page));
    context.setFillColor(page == currentPage_ ? current : other);
    context.fillPath();
  }
}

}  // namespace platform
