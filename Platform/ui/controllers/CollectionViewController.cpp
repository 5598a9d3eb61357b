/*
 * Builds a root view with a collection view filling it, and connects the controller to that
 * collection view as delegate and data source until destruction.
 */
#include "Platform/ui/controllers/CollectionViewController.h"

#include "Platform/ui/app/Screen.h"

namespace platform {

CollectionViewController::CollectionViewController(std::shared_ptr<CollectionViewFlowLayout> layout)
    : layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

CollectionViewController::~CollectionViewController() {
  // Null if the view never loaded. Callers may hold the collection view longer than the controller
  // lives, so its pointers back are cleared.
  if (collectionView_) {
    collectionView_->setCollectionDelegate(nullptr);
    collectionView_->setDataSource(nullptr);
  }
}

const std::shared_ptr<CollectionView>& CollectionViewController::collectionView() {
  // loadView() sets collectionView_, so loading must come before the return.
  loadViewIfNeeded();
  return collectionView_;
}

void CollectionViewController::loadView() {
  const Rect bounds = Screen::mainScreen().bounds();
  auto root = std::make_shared<View>(bounds);
  root->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
  collectionView_ = std::make_shared<CollectionView>(Rect(Point{}, bounds.size), layout_);
  collectionView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
  // Runs before the data source is set, so cell classes are registered by the time items are
  // requested.
  if (setup_) setup_(*collectionView_);
  collectionView_->setCollectionDelegate(this);
  collectionView_->setDataSource(this);
  root->addSubview(collectionView_);
  setView(root);
}

std::shared_ptr<CollectionViewCell> CollectionViewController::cellForItemAtIndexPath(CollectionView&, IndexPath) {
  return std::make_shared<CollectionViewCell>();
}

}  // namespace platform
