#pragma once
// A view controller that shows a collection view it is the data source and (flow-layout)
// delegate of: a screen that is a grid. Subclasses override the data-source and delegate
// operations (CollectionView.h); the base answers no items.
//
// The root view is a plain view that the collection view fills, so that views a screen lays
// over its grid (a panel along the bottom, say) stay where they are while the grid scrolls.
// The scene that makes the controller (a storyboard) gives the collection view its prototypes
// (cell and supplementary view classes) and look with setCollectionViewSetup() before the view
// loads; they are in place before the collection view first asks for items.
//
// Main thread only. The controller owns its views; the collection view points back at the
// controller without owning it (the controller clears that when it goes).

#include <functional>
#include <memory>

#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/lists/CollectionView.h"

namespace platform {

class CollectionViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegateFlowLayout {
 public:
  explicit CollectionViewController(std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);
  ~CollectionViewController() override;

  // The collection view, loading the view first.
  const std::shared_ptr<CollectionView>& collectionView();
  std::shared_ptr<CollectionView> collectionViewIfLoaded() const { return collectionView_; }

  // Run on the new collection view when the view loads, before it gets its data source.
  void setCollectionViewSetup(std::function<void(CollectionView&)> setup) { setup_ = std::move(setup); }

  void loadView() override;
  int numberOfItemsInSection(CollectionView&, int) override { return 0; }
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, IndexPath) override;

 private:
  std::shared_ptr<CollectionViewFlowLayout> layout_;
  std::function<void(CollectionView&)> setup_;
  std::shared_ptr<CollectionView> collectionView_;
};

}  // namespace platform
