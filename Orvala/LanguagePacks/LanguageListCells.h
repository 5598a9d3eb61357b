#pragma once
// The language store's rows and their progress indicator:
//   PieChartProgressBar    a thin circle with a filled sector growing clockwise from twelve
//                          o'clock as the fraction goes from 0 to 1;
//   LanguageAvailableCell  a language that can be downloaded: while its pack downloads it shows
//                          "Downloading" and the bar as its accessory view;
//   LanguageSubtitleCell   an installed language: a title, a subtitle and a detail at the right.
// None holds language data; the screen decides what they show. Main thread only, except
// PieChartProgressBar::setProgress and LanguageAvailableCell::updateDownloadProgress, which any
// thread may call: they queue the change on the main queue, applied in the order of the calls.
// Made with make() (a view takes subviews only once it is owned).

#include <memory>
#include <string>

#include "Platform/ui/lists/TableViewCell.h"
#include "Platform/ui/views/View.h"

namespace orvala {

class PieChartProgressBar : public platform::View {
 public:
  static std::shared_ptr<PieChartProgressBar> make(platform::Rect frame);
  explicit PieChartProgressBar(platform::Rect frame);

  platform::Float strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(platform::Float width) { strokeWidth_ = width; }
  const platform::Color& fillColour() const { return fillColour_; }
  void setFillColour(platform::Color colour) { fillColour_ = colour; }
  platform::Float padding() const { return padding_; }
  void setPadding(platform::Float padding) { padding_ = padding; }
  // The fraction as stored; each drawing clamps it into 0...1 (a value that is not a number
  // counts as 0) and keeps the clamped value.
  platform::Float progress() const { return progress_; }
  // Stores the value only: nothing is redrawn until something asks for it.
  void storeProgress(platform::Float progress) { progress_ = progress; }
  // Queues on the main queue: store the value and redraw. Any thread.
  void setProgress(double progress);

  void drawRect(platform::GraphicsContext& context, platform::Rect rect) override;

 private:
  platform::Float strokeWidth_ = 1;
  platform::Color fillColour_;
  platform::Float progress_ = 0;
  platform::Float padding_ = 4;
};

class LanguageAvailableCell : public platform::TableViewCell {
 public:
  static std::shared_ptr<LanguageAvailableCell> make(std::string reuseIdentifier);
  explicit LanguageAvailableCell(std::string reuseIdentifier);

  const std::shared_ptr<PieChartProgressBar>& pieChartProgressBar() const { return pieChartProgressBar_; }
  bool downloading() const { return downloading_; }
  // True: "Downloading" in the detail label, the bar emptied and shown as the accessory view.
  // False: no accessory view (the detail text stays). Runs on every assignment.
  void setDownloading(bool downloading);
  // The bar's setProgress: any thread.
  void updateDownloadProgress(double progress);

 private:
  std::shared_ptr<PieChartProgressBar> pieChartProgressBar_;
  bool downloading_ = false;
};

class LanguageSubtitleCell : public platform::TableViewCell {
 public:
  static std::shared_ptr<LanguageSubtitleCell> make(std::string reuseIdentifier);
  explicit LanguageSubtitleCell(std::string reuseIdentifier);

  const std::shared_ptr<platform::Label>& labelTitle() const { return textLabel(); }
  const std::shared_ptr<platform::Label>& labelSubtitle() const { return detailTextLabel(); }
  // At the right end of the row; a subview of the content from its first use.
  const std::shared_ptr<platform::Label>& labelDetail();
  void layoutSubviews() override;

 private:
  std::shared_ptr<platform::Label> labelDetail_;
};

}  // namespace orvala
