#pragma once
// The flow layout of a collection view: items in lines across the scrolling axis, sections
// one after another along it. Vertical scrolling fills rows left to right and the rows top to
// bottom; horizontal scrolling fills columns top to bottom and the columns left to right.
//
// Per section, along the scrolling axis: the header (full width of the cross axis, the header
// reference size's length along the axis; none when that length is 0), the section inset's
// leading edge, the lines, the trailing inset, the footer. In a line, items are placed from the
// cross axis's inset start with at least the minimum inter-item spacing: a full line (another
// item would not fit) spreads its leftover space evenly between its items, a line of one item
// is centred, the section's last line keeps the minimum spacing. Items of different lengths
// are centred on their line; lines are the minimum line spacing apart. Insets may be negative
// (the content then starts before the origin or runs past the bounds).
//
// Item sizes come from the collection view's flow delegate when it answers, else `itemSize`;
// likewise the insets, spacings and header and footer sizes per section. Negative or NaN sizes
// are logged and taken as zero. Main thread only.

#include <optional>
#include <vector>

#include "Platform/ui/lists/CollectionViewCell.h"

namespace platform {

class CollectionView;

enum class CollectionViewScrollDirection { Vertical, Horizontal };

class CollectionViewFlowLayout {
 public:
  virtual ~CollectionViewFlowLayout() = default;

  CollectionViewScrollDirection scrollDirection() const { return direction_; }
  void setScrollDirection(CollectionViewScrollDirection direction);
  Size itemSize() const { return itemSize_; }
  void setItemSize(Size size);
  Float minimumLineSpacing() const { return lineSpacing_; }
  void setMinimumLineSpacing(Float spacing);
  Float minimumInteritemSpacing() const { return itemSpacing_; }
  void setMinimumInteritemSpacing(Float spacing);
  EdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(EdgeInsets insets);
  Size headerReferenceSize() const { return headerSize_; }
  void setHeaderReferenceSize(Size size);
  Size footerReferenceSize() const { return footerSize_; }
  void setFooterReferenceSize(Size size);

  // The collection view using the layout (it sets itself), or nullptr.
  CollectionView* collectionView() const { return collectionView_; }

  // Computes every element's attributes from the collection view's data source and bounds.
  virtual void prepareLayout();
  void invalidateLayout() { valid_ = false; }
  Size collectionViewContentSize();
  // Elements whose frames meet `rect`, cells and supplementary views, in section order.
  std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(Rect rect);
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(IndexPath indexPath);
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                                                                           IndexPath indexPath);

 private:
  friend class CollectionView;
  void ensurePrepared();
  void layOutSection(int section, Float& along, Float crossLength);

  CollectionView* collectionView_ = nullptr;
  CollectionViewScrollDirection direction_ = CollectionViewScrollDirection::Vertical;
  Size itemSize_{50, 50};
  Float lineSpacing_ = 10;
  Float itemSpacing_ = 10;
  EdgeInsets sectionInset_;
  Size headerSize_;
  Size footerSize_;
  bool valid_ = false;
  Size contentSize_;
  std::vector<CollectionViewLayoutAttributes> cells_;
  std::vector<CollectionViewLayoutAttributes> supplementary_;
};

}  // namespace platform
