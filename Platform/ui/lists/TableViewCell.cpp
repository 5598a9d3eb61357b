/*
 * Builds a table's row cells and its section header and footer views, and lays out their parts.
 * The constructors create the parts but cannot attach them, so attachParts does that once, from
 * the first accessor, superview change or layout that finds the view owned by a shared_ptr. The
 * setters of accessory, selection and highlight store their value and go through updateLook, which
 * refreshes the mark and the shade and asks for layout. layoutSubviews then works inwards from the
 * right: accessory first, content view in what is left, and image and labels inside that.
 */
#include "Platform/ui/lists/TableViewCell.h"

#include <algorithm>

namespace platform {

namespace {

constexpr Float kMargin = 15;
constexpr Float kAccessoryWidth = 20;

}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(Color::fromRGBA(1, 1, 1));
  contentView_ = std::make_shared<View>(bounds());
  imageView_ = std::make_shared<ImageView>();
  textLabel_ = std::make_shared<Label>();
  textLabel_->setFont(Font::systemFontOfSize(style == TableViewCellStyle::Value2 ? 12 : 17));
  // The content view is already held by a shared_ptr, so it can take a subview here, while the
  // cell itself cannot yet.
  contentView_->addSubview(textLabel_);
  if (style != TableViewCellStyle::Default) {
    // Made for every style but Default. The layout uses this label unchecked in the other styles,
    // so the two must agree.
    detailTextLabel_ = std::make_shared<Label>();
    const bool small = style == TableViewCellStyle::Subtitle;
    detailTextLabel_->setFont(Font::systemFontOfSize(small ? 12 : 17));
    detailTextLabel_->setTextColor(style == TableViewCellStyle::Value2 ? Color::fromRGBA(0, 0, 0)
                                                                       : Color::fromRGBA(0.56, 0.56, 0.58));
    if (style == TableViewCellStyle::Value1) detailTextLabel_->setTextAlignment(TextAlignment::Right);
  }
  // Mark and shade exist from the start because updateLook writes to them even before they are
  // attached.
  accessoryMark_ = std::make_shared<Label>();
  accessoryMark_->setTextColor(Color::fromRGBA(0.78, 0.78, 0.8));
  selectionShade_ = std::make_shared<View>();
  selectionShade_->setBackgroundColor(Color::fromRGBA(0.85, 0.85, 0.85));
  selectionShade_->setHidden(true);
}

// Does nothing until a shared_ptr owns the cell: during construction weak_from_this() is expired,
// and a later call tries again. It is const so that the accessors can call it.
void TableViewCell::attachParts() const {
  if (partsAttached_ || weak_from_this().expired()) return;
  // Set before the insertions, so a call that comes back here through an accessor returns at once.
  partsAttached_ = true;
  auto* self = const_cast<TableViewCell*>(this);
  if (backgroundView_) self->insertSubviewAt(backgroundView_, 0);
  // Order from the back: background, shade, content. With a background view the indices are 0, 1,
  // 2; without one the shade takes 0 and the content 1, so the shade never covers the labels.
  self->insertSubviewAt(selectionShade_, backgroundView_ ? 1 : 0);
  self->insertSubviewAt(contentView_, backgroundView_ ? 2 : 1);
  contentView_->addSubview(imageView_);
  contentView_->addSubview(textLabel_);
  if (detailTextLabel_) contentView_->addSubview(detailTextLabel_);
  self->addSubview(accessoryMark_);
  if (accessoryView_) self->addSubview(accessoryView_);
}

void TableViewCell::didMoveToSuperview() {
  View::didMoveToSuperview();
  attachParts();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  // Before the parts are attached the view is only stored, and attachParts inserts it later.
  // Afterwards index 0 puts it beneath the shade.
  if (backgroundView_ && partsAttached_) insertSubviewAt(backgroundView_, 0);
  setNeedsLayout();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
  accessoryType_ = type;
  updateLook();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(view);
  if (accessoryView_ && partsAttached_) addSubview(accessoryView_);
  updateLook();
}

std::string TableViewCell::accessoryMark() const {
  if (accessoryView_) return {};
  switch (accessoryType_) {
    case TableViewCellAccessoryType::None:
      return {};
    case TableViewCellAccessoryType::DisclosureIndicator:
      return "\u203A";  // ›
    case TableViewCellAccessoryType::DetailDisclosureButton:
      return "\u24D8 \u203A";
    case TableViewCellAccessoryType::Checkmark:
      return "\u2713";  // ✓
    case TableViewCellAccessoryType::DetailButton:
      return "\u24D8";
  }
  return {};
}

// The second argument is ignored, so the change shows without animation. Selection and highlight
// are kept apart: ending a highlight leaves a selected row shaded.
void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  updateLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  updateLook();
}

// Sets the flags directly, so overrides of setSelected and setHighlighted do not run. Texts,
// image, background view and selection style stay as they were, and the next user of the cell has
// to set them.
void TableViewCell::prepareForReuse() {
  selected_ = false;
  highlighted_ = false;
  setAccessoryView(nullptr);
  accessoryType_ = TableViewCellAccessoryType::None;
  // Needed again: setAccessoryView refreshed the look while the old accessory type was still set.
  updateLook();
}

void TableViewCell::updateLook() {
  accessoryMark_->setText(accessoryMark());
  accessoryMark_->setTextColor(
      accessoryType_ == TableViewCellAccessoryType::Checkmark ? tintColor() : Color::fromRGBA(0.78, 0.78, 0.8));
  const bool shaded = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  selectionShade_->setHidden(!shaded);
  setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
  attachParts();
  const Rect b(Point{}, bounds().size);
  if (backgroundView_) backgroundView_->setFrame(b);
  selectionShade_->setFrame(b);
  Float right = b.size.width;
  // A mark may take up to 60 points, three times the constant.
  const Size mark = accessoryMark_->sizeThatFits({kAccessoryWidth * 3, b.size.height});
  if (accessoryView_) {
    const Size s = accessoryView_->bounds().size;
    // An accessory view keeps its own size and is only positioned, centred vertically.
    accessoryView_->setFrame(Rect(right - kMargin - s.width, (b.size.height - s.height) / 2, s.width, s.height));
    right -= kMargin + s.width;
  } else if (!accessoryMark().empty()) {
    accessoryMark_->setFrame(
        Rect(right - kMargin - mark.width, (b.size.height - mark.height) / 2, mark.width, mark.height));
    right -= kMargin + mark.width;
  } else {
    accessoryMark_->setFrame(Rect());
  }
  // The content view starts at 0, so x and right mean the same inside it as in the cell. In a 320
  // point cell a 10 point mark gives right = 320 - 15 - 10 = 295.
  contentView_->setFrame(Rect(0, 0, std::max<Float>(0, right), b.size.height));
  const Float h = b.size.height;
  Float x = kMargin;
  if (imageView_->image()) {
    const Size s = imageView_->sizeThatFits({h, h});
    imageView_->setFrame(Rect(x, (h - s.height) / 2, s.width, s.height));
    x += s.width + kMargin;
  } else {
    imageView_->setFrame(Rect());
  }
  // Room between the margins: with right = 295 and no image, 295 - 15 - 15 = 265.
  const Float width = std::max<Float>(0, right - kMargin - x);
  const Size text = textLabel_->sizeThatFits({width, h});
  switch (style_) {
    case TableViewCellStyle::Default:
      textLabel_->setFrame(Rect(x, (h - text.height) / 2, width, text.height));
      break;
    case TableViewCellStyle::Value1: {
      const Size detail = detailTextLabel_->sizeThatFits({width, h});
      textLabel_->setFrame(Rect(x, (h - text.height) / 2, std::min(text.width, width), text.height));
      detailTextLabel_->setFrame(
          Rect(right - kMargin - detail.width, (h - detail.height) / 2, detail.width, detail.height));
      break;
    }
    case TableViewCellStyle::Value2: {
      const Float titleWidth = 67;
      const Size detail = detailTextLabel_->sizeThatFits({width, h});
      textLabel_->setFrame(Rect(x, (h - text.height) / 2, titleWidth, text.height));
      // The detail starts 6 points after the 67 point title: at x = 15 it begins at 88, and of a
      // width of 265 it gets 192. Clamped at 0 in narrow cells.
      detailTextLabel_->setFrame(
          Rect(x + titleWidth + 6, (h - detail.height) / 2, std::max<Float>(0, width - titleWidth - 6), detail.height));
      break;
    }
    case TableViewCellStyle::Subtitle: {
      const Size detail = detailTextLabel_->sizeThatFits({width, h});
      // Both labels are centred as one block: heights of 20 and 14 in a 44 point row put the text
      // at 5 and the detail at 25.
      const Float top = (h - text.height - detail.height) / 2;
      textLabel_->setFrame(Rect(x, top, width, text.height));
      detailTextLabel_->setFrame(Rect(x, top + text.height, width, detail.height));
      break;
    }
  }
}

TableViewHeaderFooterView::TableViewHeaderFooterView() {
  textLabel_ = std::make_shared<Label>();
  textLabel_->setFont(Font::systemFontOfSize(13));
  textLabel_->setTextColor(Color::fromRGBA(0.43, 0.43, 0.45));
  // A long footer wraps within the width rather than being cut; the section's height is the
  // delegate's to give.
  textLabel_->setNumberOfLines(0);
}

// Waits for a shared_ptr owner and runs once, as in the cell.
void TableViewHeaderFooterView::attachParts() const {
  if (partsAttached_ || weak_from_this().expired()) return;
  partsAttached_ = true;
  const_cast<TableViewHeaderFooterView*>(this)->addSubview(textLabel_);
}

void TableViewHeaderFooterView::didMoveToSuperview() {
  View::didMoveToSuperview();
  attachParts();
}

void TableViewHeaderFooterView::layoutSubviews() {
  attachParts();
  const Size s = bounds().size;
  const Size text = textLabel_->sizeThatFits({s.width - 30, s.height});
  // The title sits 6 points above the bottom edge, so extra height opens above it: a 16 point text
  // in a 28 point view starts at 6.
  textLabel_->setFrame(Rect(15, s.height - text.height - 6, s.width - 30, text.height));
}

}  // namespace platform
