/*
 * Draws a download's progress as a filling circle and supplies two kinds of table row. A fraction
 * passes from updateDownloadProgress to the bar's setProgress, which stores it on the main queue
 * and asks for a redraw; drawRect then turns it into a sector. The downloading row creates its bar
 * once and only attaches or detaches it, so updates reach the bar even while it is not shown. The
 * subtitle row adds its third label on first use, and its layout leaves that label alone until
 * then.
 */
#include "Orvala/LanguagePacks/LanguageListCells.h"

#include <cmath>
#include <numbers>

#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/ui/drawing/GraphicsContext.h"

namespace orvala {

std::shared_ptr<PieChartProgressBar> PieChartProgressBar::make(platform::Rect frame) {
  return std::make_shared<PieChartProgressBar>(frame);
}

PieChartProgressBar::PieChartProgressBar(platform::Rect frame) : View(frame), fillColour_(colorWithHex(0x007AFF)) {
  setBackgroundColor(platform::Color::clear());
}

void PieChartProgressBar::setProgress(double progress) {
  // Only a weak reference waits in the queue, so a pending update neither keeps a removed bar
  // alive nor touches a destroyed one.
  std::weak_ptr<View> weak = weak_from_this();
  platform::DispatchQueue::main().async([weak, progress] {
    auto self = std::static_pointer_cast<PieChartProgressBar>(weak.lock());
    if (!self) return;
    self->progress_ = static_cast<platform::Float>(progress);
    self->setNeedsDisplay();
  });
}

void PieChartProgressBar::drawRect(platform::GraphicsContext& context, platform::Rect rect) {
  // With the default stroke and padding, a bar 30 high gets 15 - 2 - 4 = 9. Only the height enters
  // the sum, not the width.
  const platform::Float radius = bounds().size.height / 2 - 2 * strokeWidth_ - padding_;
  // Nothing to draw inside a bar too small for its outline and padding.
  if (!(radius > 0)) return;
  const platform::Point centre{(rect.minX() + rect.maxX()) / 2, (rect.minY() + rect.maxY()) / 2};
  const platform::Rect circle(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
  context.saveState();
  context.setStrokeColor(fillColour_);
  context.setLineWidth(strokeWidth_);
  context.beginPath();
  context.addEllipseInRect(circle);
  context.strokePath();

  if (!(progress_ >= 0)) progress_ = 0;  // also a value that is not a number
  if (progress_ > 1) progress_ = 1;
  const platform::Float start = -std::numbers::pi / 2;
  // The quarter turn taken off puts zero at twelve o'clock: 0.25 gives pi/2 - pi/2 = 0, which is
  // three o'clock, and 1 gives 3pi/2, a full turn from start.
  const platform::Float end = 2 * std::numbers::pi * progress_ - std::numbers::pi / 2;
  if (progress_ > 0) {
    context.setFillColor(fillColour_);
    context.beginPath();
    context.moveTo(centre);
    context.lineTo(platform::Point{centre.x, circle.minY()});
    // Angles grow clockwise on screen, y pointing down.
    context.addArc(centre, radius, start, end, true);
    context.closePath();
    context.fillPath();
  }
  context.restoreState();
}

std::shared_ptr<LanguageAvailableCell> LanguageAvailableCell::make(std::string reuseIdentifier) {
  return std::make_shared<LanguageAvailableCell>(std::move(reuseIdentifier));
}

LanguageAvailableCell::LanguageAvailableCell(std::string reuseIdentifier)
    : TableViewCell(platform::TableViewCellStyle::Value1, std::move(reuseIdentifier)),
      pieChartProgressBar_(PieChartProgressBar::make(platform::Rect(0, 0, 30, 30))) {}

void LanguageAvailableCell::setDownloading(bool downloading) {
  downloading_ = downloading;
  if (downloading) {
    detailTextLabel()->setText("Downloading");
    // The zero takes the same queue as the updates, so one still waiting from an earlier download
    // is applied before it and cannot outlast it.
    pieChartProgressBar_->setProgress(0);
    setAccessoryView(pieChartProgressBar_);
  } else {
    setAccessoryView(nullptr);
  }
}

void LanguageAvailableCell::updateDownloadProgress(double progress) { pieChartProgressBar_->setProgress(progress); }

std::shared_ptr<LanguageSubtitleCell> LanguageSubtitleCell::make(std::string reuseIdentifier) {
  return std::make_shared<LanguageSubtitleCell>(std::move(reuseIdentifier));
}

const std::shared_ptr<platform::Label>& LanguageSubtitleCell::labelDetail() {
  if (!labelDetail_->superview()) contentView()->addSubview(labelDetail_);
  return labelDetail_;
}

LanguageSubtitleCell::LanguageSubtitleCell(std::string reuseIdentifier)
    : TableViewCell(platform::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)),
      labelDetail_(std::make_shared<platform::Label>()) {}

void LanguageSubtitleCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  if (!labelDetail_->superview()) return;
  // The detail at the right end of the content, vertically centred.
  const platform::Rect content = contentView()->bounds();
  const platform::Size size = labelDetail_->sizeThatFits(content.size);
  // In content 320 wide and 44 high, a label of 60 by 20 lands at x = 320 - 15 - 60 = 245 and y =
  // (44 - 20) / 2 = 12.
  labelDetail_->setFrame(platform::Rect(content.maxX() - 15 - size.width, (content.size.height - size.height) / 2,
                                        size.width, size.height));
}

}  // namespace orvala
