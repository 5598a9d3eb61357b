/*
 * Computes the frames of cells, headers and footers in one pass and answers queries from the
 * stored result. Setters only mark the result stale; the next query runs prepareLayout through
 * ensurePrepared. That pass walks the sections in order, handing a running position along the
 * scrolling axis from one to the next, and its final value becomes the content length. The
 * geometry is worked out in (along, cross) terms and turned into x and y at the end, so both
 * scroll directions share the same code.
 */
#include "Platform/ui/lists/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Log.h"
#include "Platform/ui/lists/CollectionView.h"

namespace platform {

namespace {

// NaN fails the >= 0 test too, so it is caught here. Only the bad dimension is replaced: {-5, 20}
// becomes {0, 20}.
Size checkedSize(Size size, const char* what) {
  if (size.width >= 0 && size.height >= 0) return size;
  systemLog(std::string("CollectionViewFlowLayout: ") + what + " must be non-negative numbers; taken as zero");
  return {size.width >= 0 ? size.width : 0, size.height >= 0 ? size.height : 0};
}

Float checkedSpacing(Float spacing, const char* what) {
  if (spacing >= 0) return spacing;
  systemLog(std::string("CollectionViewFlowLayout: ") + what + " must be a non-negative number; taken as zero");
  return 0;
}

// Strict comparisons: rectangles that merely share an edge do not meet, so a frame ending at y =
// 50 is left out of a rect starting at 50.
bool meets(Rect a, Rect b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection direction) {
  direction_ = direction;
  invalidateLayout();
}
void CollectionViewFlowLayout::setItemSize(Size size) {
  itemSize_ = checkedSize(size, "itemSize");
  invalidateLayout();
}
void CollectionViewFlowLayout::setMinimumLineSpacing(Float spacing) {
  lineSpacing_ = checkedSpacing(spacing, "minimumLineSpacing");
  invalidateLayout();
}
void CollectionViewFlowLayout::setMinimumInteritemSpacing(Float spacing) {
  itemSpacing_ = checkedSpacing(spacing, "minimumInteritemSpacing");
  invalidateLayout();
}
void CollectionViewFlowLayout::setSectionInset(EdgeInsets insets) {
  sectionInset_ = insets;
  invalidateLayout();
}
void CollectionViewFlowLayout::setHeaderReferenceSize(Size size) {
  headerSize_ = checkedSize(size, "headerReferenceSize");
  invalidateLayout();
}
void CollectionViewFlowLayout::setFooterReferenceSize(Size size) {
  footerSize_ = checkedSize(size, "footerReferenceSize");
  invalidateLayout();
}

void CollectionViewFlowLayout::prepareLayout() {
  cells_.clear();
  supplementary_.clear();
  contentSize_ = {};
  // Set before the data source and delegate are asked, so a layout query made from one of their
  // callbacks does not start a second pass, and an invalidateLayout made there still holds
  // afterwards.
  valid_ = true;
  if (!collectionView_) return;
  const bool vertical = direction_ == CollectionViewScrollDirection::Vertical;
  const Size bounds = collectionView_->bounds().size;
  const Float cross = vertical ? bounds.width : bounds.height;
  Float along = 0;
  const int sections = collectionView_->numberOfSections();
  for (int s = 0; s < sections; ++s) layOutSection(s, along, cross);
  contentSize_ = vertical ? Size{cross, along} : Size{along, cross};
}

void CollectionViewFlowLayout::layOutSection(int section, Float& along, Float cross) {
  CollectionView& view = *collectionView_;
  // The delegate may be a plain CollectionViewDelegate; the cast then gives null and each value
  // below falls back to the layout's own.
  auto* flow = dynamic_cast<CollectionViewDelegateFlowLayout*>(view.collectionDelegate());
  const bool vertical = direction_ == CollectionViewScrollDirection::Vertical;
  auto ask = [&](auto answer, auto fallback) { return answer ? *answer : fallback; };
  const EdgeInsets inset = ask(flow ? flow->insetForSectionAtIndex(view, section) : std::nullopt, sectionInset_);
  const Float lineGap =
      checkedSpacing(ask(flow ? flow->minimumLineSpacingForSectionAtIndex(view, section) : std::nullopt, lineSpacing_),
                     "minimumLineSpacing");
  const Float itemGap = checkedSpacing(
      ask(flow ? flow->minimumInteritemSpacingForSectionAtIndex(view, section) : std::nullopt, itemSpacing_),
      "minimumInteritemSpacing");
  const Size header = checkedSize(
      ask(flow ? flow->referenceSizeForHeaderInSection(view, section) : std::nullopt, headerSize_), "header size");
  const Size footer = checkedSize(
      ask(flow ? flow->referenceSizeForFooterInSection(view, section) : std::nullopt, footerSize_), "footer size");
  // (along, cross) rectangles to frames.
  auto frameOf = [vertical](Float a, Float c, Float aLen, Float cLen) {
    return vertical ? Rect(c, a, cLen, aLen) : Rect(a, c, aLen, cLen);
  };
  auto addSupplementary = [&](const char* kind, Size size) {
    const Float len = vertical ? size.height : size.width;
    // A zero length stores no attributes and takes no room, so a later lookup for this element
    // returns nullopt.
    if (len <= 0) return;
    CollectionViewLayoutAttributes a;
    a.indexPath = IndexPath{section, 0};
    a.category = CollectionElementCategory::SupplementaryView;
    a.kind = kind;
    // Starts at cross position 0 and spans the whole cross length: the section inset does not
    // apply, and the size's other dimension is ignored.
    a.frame = frameOf(along, 0, len, cross);
    supplementary_.push_back(a);
    along += len;
  };
  addSupplementary(CollectionElementKindSectionHeader, header);
  const int count = view.numberOfItemsInSection(section);
  // An empty section contributes only its header and footer; its insets are skipped as well.
  if (count > 0) {
    const Float leadAlong = vertical ? inset.top : inset.left;
    const Float trailAlong = vertical ? inset.bottom : inset.right;
    const Float crossStart = vertical ? inset.left : inset.top;
    const Float available = cross - crossStart - (vertical ? inset.right : inset.bottom);
    std::vector<Size> sizes(count);
    for (int i = 0; i < count; ++i) {
      const IndexPath ip{section, i};
      sizes[i] = checkedSize(ask(flow ? flow->sizeForItemAtIndexPath(view, ip) : std::nullopt, itemSize_), "item size");
    }
    auto alongLen = [vertical](Size s) { return vertical ? s.height : s.width; };
    auto crossLen = [vertical](Size s) { return vertical ? s.width : s.height; };
    along += leadAlong;
    int first = 0;
    while (first < count) {
      // Gather one line.
      int end = first + 1;
      Float used = crossLen(sizes[first]);
      // With 340 available, items 100 long and a gap of 10, the used length grows 100, 210, 320; a
      // fourth item would need 430, so the line holds three.
      while (end < count && used + itemGap + crossLen(sizes[end]) <= available)
        used += itemGap + crossLen(sizes[end++]);
      const int n = end - first;
      const bool lastLine = end == count;
      Float thickness = 0;
      Float sum = 0;
      for (int i = first; i < end; ++i) {
        thickness = std::max(thickness, alongLen(sizes[i]));
        sum += crossLen(sizes[i]);
      }
      Float gap = itemGap;
      Float c = crossStart;
      // Tested first, so a single item is centred even on the last line and the division by n - 1
      // below never sees zero. An item longer than the line gets a negative offset: 400 in 320
      // starts 40 before crossStart.
      if (n == 1) {
        c = crossStart + (available - sum) / 2;
      } else if (!lastLine) {
        // For three items of 100 in 340 the gap becomes (340 - 300) / 2 = 20, which puts the last
        // item's end at the inset edge.
        gap = (available - sum) / (n - 1);
      }
      for (int i = first; i < end; ++i) {
        CollectionViewLayoutAttributes a;
        a.indexPath = IndexPath{section, i};
        a.frame = frameOf(along + (thickness - alongLen(sizes[i])) / 2, c, alongLen(sizes[i]), crossLen(sizes[i]));
        cells_.push_back(a);
        c += crossLen(sizes[i]) + gap;
      }
      along += thickness;
      // Line spacing goes only between lines; the trailing inset follows the last one directly.
      if (!lastLine) along += lineGap;
      first = end;
    }
    along += trailAlong;
  }
  addSupplementary(CollectionElementKindSectionFooter, footer);
}

void CollectionViewFlowLayout::ensurePrepared() {
  if (!valid_) prepareLayout();
}

Size CollectionViewFlowLayout::collectionViewContentSize() {
  ensurePrepared();
  return contentSize_;
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(Rect rect) {
  ensurePrepared();
  std::vector<CollectionViewLayoutAttributes> out;
  for (const auto& a : supplementary_) {
    if (meets(a.frame, rect)) out.push_back(a);
  }
  for (const auto& a : cells_) {
    if (meets(a.frame, rect)) out.push_back(a);
  }
  // Sorting by section alone relies on stability: within a section the header and footer stay
  // ahead of the cells, which keep their item order.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& x, const auto& y) { return x.indexPath.section < y.indexPath.section; });
  return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    IndexPath indexPath) {
  ensurePrepared();
  for (const auto& a : cells_) {
    if (a.indexPath == indexPath) return a;
  }
  return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, IndexPath indexPath) {
  ensurePrepared();
  // Headers and footers are stored under item 0 of their section, so an index path with another
  // item finds nothing.
  for (const auto& a : supplementary_) {
    if (a.kind == kind && a.indexPath == indexPath) return a;
  }
  return std::nullopt;
}

}  // namespace platform
