/*
 * Shows a data source's items and supplementary views inside a scroll view, creating views only
 * for what the layout puts in the current bounds. Reloads, section changes and layout passes meet
 * in tile(), which asks the layout for the elements in view, keeps the views still needed, queues
 * the rest for reuse and asks the data source for those lacking. The data source's callbacks are
 * expected to get their views from the dequeue methods, which draw on the same queues. Item counts
 * are cached until a reload or section change clears them. Selection is held by index path apart
 * from the cells, so it outlives their recycling, and one tracked touch drives highlighting and
 * selection.
 */
#include "Platform/ui/lists/CollectionView.h"

#include <algorithm>

#include "Platform/foundation/Log.h"

namespace platform {

CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(std::move(layout)) {
  if (!layout_) {
    systemLog("CollectionView: made without a layout; a default flow layout is used");
    layout_ = std::make_shared<CollectionViewFlowLayout>();
  }
  // The layout points back without owning the view, so the destructor has to clear this pointer.
  layout_->collectionView_ = this;
}

CollectionView::~CollectionView() {
  // Cleared only while it still names this view: the layout is shared, and another collection view
  // may have attached itself since.
  if (layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
  dataSource_ = dataSource;
  reloadData();
}

void CollectionView::setCollectionDelegate(CollectionViewDelegate* delegate) {
  collectionDelegate_ = delegate;
  // The same object also receives the scroll view's delegate calls. Unlike setDataSource, nothing
  // is tiled here.
  setDelegate(delegate);
  layout_->invalidateLayout();
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier, IndexPath) {
  if (auto cell = cellQueue_.dequeue(identifier)) {
    // Only cells from the queue are reset; one fresh from a factory is returned as made.
    cell->prepareForReuse();
    return cell;
  }
  auto factory = cellFactories_.find(identifier);
  std::shared_ptr<CollectionViewCell> cell;
  if (factory == cellFactories_.end()) {
    systemLog("CollectionView: no cell class is registered for the reuse identifier \"" + identifier +
              "\"; a plain cell is used");
    cell = std::make_shared<CollectionViewCell>();
  } else {
    cell = factory->second();
  }
  cell->reuseIdentifier_ = identifier;
  return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& identifier,
                                                                                         IndexPath) {
  // The line break keeps the two parts apart: without it, kind "ab" with identifier "c" and kind
  // "a" with "bc" would share one key.
  const std::string key = kind + '\n' + identifier;
  if (auto view = supplementaryQueue_.dequeue(key)) {
    view->prepareForReuse();
    return view;
  }
  auto factory = supplementaryFactories_.find(key);
  std::shared_ptr<CollectionReusableView> view;
  if (factory == supplementaryFactories_.end()) {
    systemLog("CollectionView: no view class is registered for the kind \"" + kind + "\" and reuse identifier \"" +
              identifier + "\"; a plain view is used");
    view = std::make_shared<CollectionReusableView>();
  } else {
    view = factory->second();
  }
  // Replaced by a plain view so that the key below has something to be stored on and the caller
  // gets a view.
  if (!view) {
    systemLog("CollectionView: the prototype for the reuse identifier \"" + identifier + "\" made no view");
    view = std::make_shared<CollectionReusableView>();
  }
  // Holds the combined key, not the bare identifier, because recycleAll() queues the view under
  // its reuse identifier and the lookup above uses the combined form.
  view->reuseIdentifier_ = key;
  return view;
}

void CollectionView::queryCounts() {
  itemCounts_.clear();
  // Set before the data source is asked, so a count query made from inside its callbacks reads
  // what has been gathered so far instead of starting over without end. With no data source, zero
  // sections is a valid answer.
  countsValid_ = true;
  if (!dataSource_) return;
  const int sections = std::max(0, dataSource_->numberOfSectionsInCollectionView(*this));
  for (int s = 0; s < sections; ++s) itemCounts_.push_back(std::max(0, dataSource_->numberOfItemsInSection(*this, s)));
}

int CollectionView::numberOfSections() {
  if (!countsValid_) queryCounts();
  return static_cast<int>(itemCounts_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
  if (!countsValid_) queryCounts();
  if (section < 0 || section >= static_cast<int>(itemCounts_.size())) return 0;
  return itemCounts_[section];
}

bool CollectionView::validIndexPath(IndexPath ip) {
  // A section out of range, negative ones included, counts zero items, so this one test covers
  // both parts of the path.
  return ip.item >= 0 && ip.item < numberOfItemsInSection(ip.section);
}

void CollectionView::recycleAll() {
  for (auto& [ip, cell] : visibleCells_) {
    cell->removeFromSuperview();
    cellQueue_.enqueue(cell->reuseIdentifier(), cell);
  }
  visibleCells_.clear();
  for (auto& [key, view] : visibleSupplementary_) {
    view->removeFromSuperview();
    supplementaryQueue_.enqueue(view->reuseIdentifier(), view);
  }
  visibleSupplementary_.clear();
}

void CollectionView::reloadData() {
  countsValid_ = false;
  selected_.clear();
  touchedItem_.reset();
  // tile() keeps a cell whose index path is still on screen without asking the data source again,
  // so old contents would stay if the views were not recycled first.
  recycleAll();
  layout_->invalidateLayout();
  tile();
}

void CollectionView::insertSections(const std::set<int>& sections) {
  std::set<IndexPath> moved;
  for (IndexPath ip : selected_) {
    // The new indices are in the numbering after the insertion, and the set yields them in
    // ascending order, which the running shift relies on. Inserting {0, 3} moves a selection in
    // section 2 to 3, and then, as 3 >= 3, to 4.
    for (int s : sections) {
      if (ip.section >= s) ++ip.section;
    }
    moved.insert(ip);
  }
  selected_ = std::move(moved);
  countsValid_ = false;
  recycleAll();
  layout_->invalidateLayout();
  tile();
}

void CollectionView::reloadSections(const std::set<int>& sections) {
  // Only the named sections lose their selection, but the counts and visible views of all sections
  // are fetched anew below.
  std::erase_if(selected_, [&](const IndexPath& ip) { return sections.count(ip.section) > 0; });
  countsValid_ = false;
  recycleAll();
  layout_->invalidateLayout();
  tile();
}

void CollectionView::layoutSubviews() {
  // The item counts stay cached here, so a data source whose counts have changed needs a reload or
  // section call.
  layout_->invalidateLayout();
  tile();
}

void CollectionView::tile() {
  // Callbacks made below can lead back here; a nested call returns at once and leaves the maps to
  // the outer one.
  if (tiling_) return;
  tiling_ = true;
  if (!countsValid_) queryCounts();
  setContentSize(layout_->collectionViewContentSize());
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> cells;
  std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> supplementary;
  // A copy, so the loops below stay valid even if a callback invalidates the layout.
  const auto onScreen = layout_->layoutAttributesForElementsInRect(bounds());
  // Views that went off screen go back first, so that the new ones can be them.
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> staying;
  std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> stayingSupplementary;
  for (const auto& a : onScreen) {
    if (a.category == CollectionElementCategory::Cell) {
      auto it = visibleCells_.find(a.indexPath);
      if (it != visibleCells_.end()) staying.insert(visibleCells_.extract(it));
    } else {
      auto it = visibleSupplementary_.find(SupplementaryKey{a.kind, a.indexPath});
      if (it != visibleSupplementary_.end()) stayingSupplementary.insert(visibleSupplementary_.extract(it));
    }
  }
  // Only views that left the screen remain in the maps by now. If items 0 to 4 were visible and 1
  // to 5 are wanted, cell 0 is queued here and can come back as cell 5 when their identifiers
  // match.
  recycleAll();
  visibleCells_ = std::move(staying);
  visibleSupplementary_ = std::move(stayingSupplementary);
  for (const auto& a : onScreen) {
    if (a.category == CollectionElementCategory::Cell) {
      auto it = visibleCells_.find(a.indexPath);
      std::shared_ptr<CollectionViewCell> cell;
      if (it != visibleCells_.end()) {
        cell = it->second;
        // Handled cells move to the local map, so until the loop ends a lookup from a data source
        // callback finds only the staying cells not yet reached.
        visibleCells_.erase(it);
      } else if (dataSource_) {
        cell = dataSource_->cellForItemAtIndexPath(*this, a.indexPath);
      }
      if (!cell) continue;
      cell->applyLayoutAttributes(a);
      // Set on each pass, because a reused cell may still carry the state of the item it showed
      // before.
      cell->setSelected(selected_.count(a.indexPath) > 0);
      if (cell->superview().get() != this) insertSubviewAt(cell, 0);
      cells[a.indexPath] = cell;
    } else {
      const SupplementaryKey key{a.kind, a.indexPath};
      auto it = visibleSupplementary_.find(key);
      std::shared_ptr<CollectionReusableView> view;
      if (it != visibleSupplementary_.end()) {
        view = it->second;
        visibleSupplementary_.erase(it);
      } else if (dataSource_) {
        view = dataSource_->viewForSupplementaryElementOfKind(*this, a.kind, a.indexPath);
      }
      if (!view) continue;
      view->applyLayoutAttributes(a);
      if (view->superview().get() != this) insertSubviewAt(view, 0);
      supplementary[key] = view;
    }
  }
  visibleCells_ = std::move(cells);
  visibleSupplementary_ = std::move(supplementary);
  tiling_ = false;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
  // The tiny rectangle only narrows the candidates; the containment test decides. Maximum edges
  // are excluded, so with frames spanning 0 to 50 and 50 to 100, x = 50 belongs to the second.
  for (const auto& a : layout_->layoutAttributesForElementsInRect(Rect(point, Size{0.001, 0.001}))) {
    if (a.category == CollectionElementCategory::Cell && a.frame.contains(point)) return a.indexPath;
  }
  return std::nullopt;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
  std::vector<std::shared_ptr<CollectionViewCell>> out;
  for (const auto& [ip, cell] : visibleCells_) out.push_back(cell);
  return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
  std::vector<IndexPath> out;
  for (const auto& [ip, cell] : visibleCells_) out.push_back(ip);
  return out;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath indexPath) {
  auto it = visibleCells_.find(indexPath);
  // Null for an item that is off screen; no cell is made for it.
  return it == visibleCells_.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) {
  for (const auto& [ip, c] : visibleCells_) {
    if (c.get() == cell) return ip;
  }
  return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(IndexPath ip) {
  return layout_->layoutAttributesForItemAtIndexPath(ip);
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForSupplementaryElementOfKind(
    const std::string& kind, IndexPath ip) {
  return layout_->layoutAttributesForSupplementaryViewOfKind(kind, ip);
}

void CollectionView::selectItemAtIndexPath(IndexPath ip, bool) {
  if (!validIndexPath(ip)) {
    systemLog("CollectionView: selectItem: no item at " + ip.description());
    return;
  }
  if (!allowsMultipleSelection_) {
    // Walks a copy, since deselecting erases from the set. The delegate is not told of changes
    // made through this method; touchesEnded() does that itself.
    for (const IndexPath& other : std::set<IndexPath>(selected_)) {
      if (other != ip) deselectItemAtIndexPath(other, false);
    }
  }
  selected_.insert(ip);
  if (auto cell = cellForItemAtIndexPath(ip)) cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(IndexPath ip, bool) {
  selected_.erase(ip);
  if (auto cell = cellForItemAtIndexPath(ip)) cell->setSelected(false);
}

void CollectionView::highlight(const std::optional<IndexPath>& ip) {
  for (const auto& [path, cell] : visibleCells_) cell->setHighlighted(ip && path == *ip);
}

void CollectionView::touchesBegan(const TouchSet& touches, const Event*) {
  // One touch is followed at a time; further ones are ignored until it ends or is cancelled.
  if (selectionTouch_ || touches.empty() || !allowsSelection_) return;
  selectionTouch_ = touches.front();
  touchedItem_ = indexPathForItemAtPoint(selectionTouch_->locationInView(this));
  highlight(touchedItem_);
}

void CollectionView::touchesMoved(const TouchSet& touches, const Event*) {
  if (!selectionTouch_ || std::find(touches.begin(), touches.end(), selectionTouch_) == touches.end()) return;
  const auto now = indexPathForItemAtPoint(selectionTouch_->locationInView(this));
  // Sliding off the item removes the highlight and sliding back restores it; the item first
  // touched does not change.
  highlight(now == touchedItem_ ? touchedItem_ : std::nullopt);
}

void CollectionView::touchesEnded(const TouchSet& touches, const Event*) {
  if (!selectionTouch_ || std::find(touches.begin(), touches.end(), selectionTouch_) == touches.end()) return;
  const auto lifted = indexPathForItemAtPoint(selectionTouch_->locationInView(this));
  const auto item = touchedItem_;
  // The touch state is cleared before the delegate is called, so a callback that reloads or
  // selects meets no touch in progress.
  selectionTouch_.reset();
  touchedItem_.reset();
  highlight(std::nullopt);
  // Also ends here after a reload during the touch, which forgets the touched item.
  if (!item || lifted != item) return;
  const IndexPath ip = *item;
  CollectionViewDelegate* d = collectionDelegate_;
  if (allowsMultipleSelection_ && selected_.count(ip)) {
    if (d && !d->shouldDeselectItemAtIndexPath(*this, ip)) return;
    deselectItemAtIndexPath(ip, false);
    if (d) d->didDeselectItemAtIndexPath(*this, ip);
    return;
  }
  if (d && !d->shouldSelectItemAtIndexPath(*this, ip)) return;
  if (!allowsMultipleSelection_) {
    // Done here although selectItemAtIndexPath() would deselect the others too, because there the
    // delegate would not hear of it.
    for (const IndexPath& other : std::set<IndexPath>(selected_)) {
      if (other == ip) continue;
      deselectItemAtIndexPath(other, false);
      if (d) d->didDeselectItemAtIndexPath(*this, other);
    }
  }
  selectItemAtIndexPath(ip, false);
  if (d) d->didSelectItemAtIndexPath(*this, ip);
}

void CollectionView::touchesCancelled(const TouchSet& touches, const Event*) {
  if (!selectionTouch_ || std::find(touches.begin(), touches.end(), selectionTouch_) == touches.end()) return;
  selectionTouch_.reset();
  touchedItem_.reset();
  highlight(std::nullopt);
}

}  // namespace platform
