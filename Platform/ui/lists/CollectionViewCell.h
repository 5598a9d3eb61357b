#pragma once
// The views a collection view shows: reusable views (headers and other supplementary views)
// and cells. A cell has a content view (add subviews there), an optional background view behind
// it and a selected background view shown while selected or highlighted; each fills the cell.
// `prepareForReuse` runs when the view is dequeued again; overrides call the base. Main thread
// only.

#include <memory>
#include <string>

#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/lists/IndexPath.h"
#include "Platform/ui/views/View.h"

namespace platform {

enum class CollectionElementCategory { Cell, SupplementaryView };

inline constexpr const char* CollectionElementKindSectionHeader = "CollectionElementKindSectionHeader";
inline constexpr const char* CollectionElementKindSectionFooter = "CollectionElementKindSectionFooter";

// Where the layout puts one element.
struct CollectionViewLayoutAttributes {
  IndexPath indexPath;
  CollectionElementCategory category = CollectionElementCategory::Cell;
  std::string kind;  // a supplementary view's kind; empty for cells
  Rect frame;
  Float alpha = 1;
  bool hidden = false;
  int zIndex = 0;
  Point center() const { return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}; }
  Size size() const { return frame.size; }
};

class CollectionReusableView : public View {
 public:
  using View::View;
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  virtual void prepareForReuse() {}
  // Places the view at the attributes (frame, alpha, hidden).
  virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

 private:
  friend class CollectionView;
  std::string reuseIdentifier_;
};

class CollectionViewCell : public CollectionReusableView {
 public:
  CollectionViewCell();
  explicit CollectionViewCell(Rect frame);

  const std::shared_ptr<View>& contentView() const {
    attachParts();
    return contentView_;
  }
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> view);

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);

  // Clears selection and highlight.
  void prepareForReuse() override;
  void layoutSubviews() override;
  void didMoveToSuperview() override;

 private:
  void updateBackgrounds();
  // The parts become subviews on first use (a view cannot take subviews in its constructor).
  void attachParts() const;

  std::shared_ptr<View> contentView_;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  bool selected_ = false;
  bool highlighted_ = false;
  mutable bool partsAttached_ = false;
};

}  // namespace platform
