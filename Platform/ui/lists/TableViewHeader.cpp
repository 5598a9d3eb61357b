// The table's header view: above the first section, across the table's width.
#include "Platform/ui/lists/TableView.h"

namespace platform {

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  if (view == tableHeaderView_) return;
  if (tableHeaderView_ && tableHeaderView_->superview().get() == this) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  geometryValid_ = false;
  setNeedsLayout();
}

Float TableView::placeTableHeaderView() {
  if (!tableHeaderView_) return 0;
  const Float height = std::max<Float>(0, tableHeaderView_->frame().size.height);
  tableHeaderView_->setFrame(Rect(0, 0, bounds().size.width, height));
  return height;
}

}  // namespace platform
