#pragma once
// A collection view: a scroll view that shows the items of a data source as cells placed by a
// flow layout (CollectionViewFlowLayout.h), with supplementary views such as section headers.
//
// Contract:
// - Main thread only. Data source and delegate are not owned (clear them before they go).
// - Cells and supplementary views are made from classes registered under reuse identifiers
//   and handed out by the dequeue functions: a view put back when it left the screen or at a
//   reload comes back as the same object, after its prepareForReuse. Dequeuing an identifier
//   that was never registered is logged and gives a plain view.
// - The cells on screen are those whose layout frames meet the bounds; they are placed again
//   whenever the offset or the size changes, and asked anew from the data source at
//   reloadData, insertSections and reloadSections (all at once, without animation).
// - Selection: a touch that lifts on the cell it landed on selects its item (asking the
//   delegate's shouldSelect; with single selection the previous item is deselected first and
//   told), then tells didSelect; with multiple selection a selected item is deselected instead.
//   A touch taken by the scroll (cancelled) selects nothing. selectItem / deselectItem tell no
//   delegate.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/ui/lists/CollectionViewCell.h"
#include "Platform/ui/lists/CollectionViewFlowLayout.h"
#include "Platform/ui/lists/ReuseQueue.h"
#include "Platform/ui/lists/ScrollView.h"

namespace platform {

class CollectionView;

class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;
  virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
  virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
  virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, IndexPath indexPath) = 0;
  // nullptr: none (the layout's place for it stays empty).
  virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&,
                                                                                    const std::string& /*kind*/,
                                                                                    IndexPath) {
    return nullptr;
  }
};

class CollectionViewDelegate : public ScrollViewDelegate {
 public:
  virtual bool shouldSelectItemAtIndexPath(CollectionView&, IndexPath) { return true; }
  virtual void didSelectItemAtIndexPath(CollectionView&, IndexPath) {}
  virtual bool shouldDeselectItemAtIndexPath(CollectionView&, IndexPath) { return true; }
  virtual void didDeselectItemAtIndexPath(CollectionView&, IndexPath) {}
};

// The flow layout's questions; an empty answer means "use the layout's own value".
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
 public:
  virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView&, IndexPath) { return std::nullopt; }
  virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<Float> minimumLineSpacingForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<Float> minimumInteritemSpacingForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<Size> referenceSizeForHeaderInSection(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<Size> referenceSizeForFooterInSection(CollectionView&, int) { return std::nullopt; }
};

class CollectionView : public ScrollView {
 public:
  CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout);
  ~CollectionView() override;

  const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
  CollectionViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(CollectionViewDataSource* dataSource);
  CollectionViewDelegate* collectionDelegate() const { return collectionDelegate_; }
  // Also the scroll delegate.
  void setCollectionDelegate(CollectionViewDelegate* delegate);

  template <class Cell>
  void registerCellClass(const std::string& identifier) {
    cellFactories_[identifier] = [] { return std::make_shared<Cell>(); };
  }
  template <class V>
  void registerSupplementaryViewClass(const std::string& kind, const std::string& identifier) {
    supplementaryFactories_[kind + '\n' + identifier] = [] { return std::make_shared<V>(); };
  }
  // A prototype: `make` builds each new view with its subviews in place (as a storyboard lays
  // out a prototype and connects its outlets before the view is first handed out).
  void registerSupplementaryViewPrototype(const std::string& kind, const std::string& identifier,
                                          std::function<std::shared_ptr<CollectionReusableView>()> make) {
    supplementaryFactories_[kind + '\n' + identifier] = std::move(make);
  }
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);
  std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                           const std::string& identifier,
                                                                           IndexPath indexPath);

  void reloadData();
  void insertSections(const std::set<int>& sections);
  void reloadSections(const std::set<int>& sections);
  int numberOfSections();
  int numberOfItemsInSection(int section);

  // In the collection view's own (content) coordinates.
  std::optional<IndexPath> indexPathForItemAtPoint(Point point);
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleItems();
  // The visible cell of the item, or nullptr.
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(IndexPath indexPath);
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell);
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(IndexPath indexPath);
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryElementOfKind(const std::string& kind,
                                                                                              IndexPath indexPath);

  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
  void selectItemAtIndexPath(IndexPath indexPath, bool animated);
  void deselectItemAtIndexPath(IndexPath indexPath, bool animated);

  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 protected:
  void contentOffsetDidChange() override { tile(); }

 private:
  struct SupplementaryKey {
    std::string kind;
    IndexPath indexPath;
    friend auto operator<=>(const SupplementaryKey&, const SupplementaryKey&) = default;
  };
  void queryCounts();
  void recycleAll();
  void tile();
  void highlight(const std::optional<IndexPath>& indexPath);
  bool validIndexPath(IndexPath indexPath);

  std::shared_ptr<CollectionViewFlowLayout> layout_;
  CollectionViewDataSource* dataSource_ = nullptr;
  CollectionViewDelegate* collectionDelegate_ = nullptr;
  std::map<std::string, std::function<std::shared_ptr<CollectionViewCell>()>> cellFactories_;
  std::map<std::string, std::function<std::shared_ptr<CollectionReusableView>()>> supplementaryFactories_;
  ReuseQueue<CollectionViewCell> cellQueue_;
  ReuseQueue<CollectionReusableView> supplementaryQueue_;
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visibleCells_;
  std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> visibleSupplementary_;
  std::vector<int> itemCounts_;
  bool countsValid_ = false;
  bool tiling_ = false;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
  std::set<IndexPath> selected_;
  std::shared_ptr<Touch> selectionTouch_;
  std::optional<IndexPath> touchedItem_;
};

}  // namespace platform
