/*
 * Builds a list screen's table in a fixed order, header and cell classes first and data source and
 * delegate last, and answers with an empty list until a subclass overrides the row methods.
 */
#include "Platform/ui/controllers/TableViewController.h"

#include "Platform/ui/app/Screen.h"

namespace platform {

TableViewController::TableViewController(TableViewStyle style) : style_(style) {}

TableViewController::~TableViewController() {
  // Others may hold the table longer than this controller lives, so its unowned pointers back are
  // cleared first.
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setTableDelegate(nullptr);
  }
}

const std::shared_ptr<TableView>& TableViewController::tableView() {
  loadViewIfNeeded();
  return tableView_;
}

void TableViewController::loadView() {
  tableView_ = std::make_shared<TableView>(Screen::mainScreen().bounds(), style_);
  tableView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
  if (viewLoader()) tableView_->setTableHeaderView(viewLoader()(*this));
  registerCells(*tableView_);
  tableView_->setDataSource(this);
  tableView_->setTableDelegate(this);
  setView(tableView_);
}

std::shared_ptr<TableViewCell> TableViewController::cellForRowAtIndexPath(TableView&, IndexPath) {
  return std::make_shared<TableViewCell>();
}

}  // namespace platform
