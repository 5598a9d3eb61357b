#pragma once
// A view controller whose view is a table it is the data source and delegate of: a screen that is
// a list. Subclasses override the data-source and delegate operations (TableView.h); the base
// answers one empty section.
//
// Main thread only. The controller owns its table (its root view); the table points back at
// the controller without owning it.

#include <memory>

#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/lists/TableView.h"

namespace platform {

class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  explicit TableViewController(TableViewStyle style = TableViewStyle::Plain);
  ~TableViewController() override;

  // The table, loading the view first.
  const std::shared_ptr<TableView>& tableView();

  // A table of the screen's bounds, resizing with its superview; its cell classes are registered
  // (registerCells) before it gets its data source, since it asks for its first rows then. The
  // view a storyboard scene's loader makes (setViewLoader), if any, is the table's header view.
  void loadView() override;
  // Registers the table's cell classes by reuse identifier; the base registers none.
  virtual void registerCells(TableView&) {}
  int numberOfRowsInSection(TableView&, int) override { return 0; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

 private:
  TableViewStyle style_;
  std::shared_ptr<TableView> tableView_;
};

}  // namespace platform
