#pragma once
// The rows of a table view and its section header and footer views.
//
// A cell of a default style has a text label, an image view and, for Value1 (detail at the
// right), Value2 (detail after a narrow title) and Subtitle (detail below the text), a detail
// label; Default has none (detailTextLabel() is nullptr). The accessory sits at the right end:
// an accessory view when one is set, else the mark of the accessory type; the content view
// takes the rest of the width. Layout (layoutSubviews): 15 points of margin at each side, the
// image first, then the labels. Overrides of prepareForReuse call the base. Main thread only.

#include <memory>
#include <string>

#include "Platform/ui/controls/ImageView.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/views/View.h"

namespace platform {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

class TableViewCell : public View {
 public:
  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  const std::shared_ptr<View>& contentView() const {
    attachParts();
    return contentView_;
  }
  const std::shared_ptr<Label>& textLabel() const {
    attachParts();
    return textLabel_;
  }
  const std::shared_ptr<Label>& detailTextLabel() const {
    attachParts();
    return detailTextLabel_;
  }
  const std::shared_ptr<ImageView>& imageView() const {
    attachParts();
    return imageView_;
  }
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType type);
  const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> view);
  // The text of the mark drawn for the accessory type ("" for none or with an accessory view).
  std::string accessoryMark() const;

  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated = false);

  // Clears selection, highlight and the accessory.
  virtual void prepareForReuse();
  void layoutSubviews() override;
  void didMoveToSuperview() override;

 private:
  friend class TableView;
  void updateLook();
  // The parts become subviews on first use (a view cannot take subviews in its constructor).
  void attachParts() const;

  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<Label> accessoryMark_;
  std::shared_ptr<View> selectionShade_;  // the whole row's shade while selected or highlighted
  std::shared_ptr<View> accessoryView_;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
  bool selected_ = false;
  bool highlighted_ = false;
  mutable bool partsAttached_ = false;
};

// A section's header or footer: its title in a label.
class TableViewHeaderFooterView : public View {
 public:
  TableViewHeaderFooterView();
  const std::shared_ptr<Label>& textLabel() const {
    attachParts();
    return textLabel_;
  }
  void layoutSubviews() override;
  void didMoveToSuperview() override;

 private:
  void attachParts() const;
  std::shared_ptr<Label> textLabel_;
  mutable bool partsAttached_ = false;
};

}  // namespace platform
