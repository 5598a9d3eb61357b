#pragma once
// A table view: a vertically scrolling list of rows in sections, each section with an optional
// header and footer title, drawn by cells that a data source hands out (TableViewCell.h).
//
// Contract:
// - Main thread only. Data source and delegate are not owned (clear them before they go).
// - Geometry: the table header view when one is set (as wide as the table, as tall as its own
//   frame; it scrolls with the rows), then top to bottom per section: the header (the delegate's height, else
//   `sectionHeaderHeight` when the section has a title, else none), the rows (the delegate's
//   height, else `rowHeight`), the footer (likewise with `sectionFooterHeight`). Plain and
//   grouped tables differ in their background and their default header height.
// - Cells come from the reuse queue by identifier: the two-argument dequeue always gives a
//   cell (an identifier never registered is logged and gives a Default cell); the one-argument
//   dequeue gives nullptr when nothing waits and nothing is registered. Cells on screen are
//   those whose rows meet the bounds; reloadData, reloadRows and reloadSections ask anew.
// - Selection: a touch that lifts on the row it landed on asks willSelect (which may choose
//   another row or none), deselects the previous row with single selection (didDeselect), then
//   selects and tells didSelect; with multiple selection a selected row is deselected instead.
//   reloadData and reloadSections clear the selection of what they reload; selectRow /
//   deselectRow tell no delegate.
// - Swipe actions: a swipe to the left on a row the data source may edit shows the delegate's
//   row actions at the row's right end (the cell moves left to make room). Tapping an action
//   runs its handler and hides them; a touch elsewhere hides them and does nothing else.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/ui/controls/Button.h"
#include "Platform/ui/lists/IndexPath.h"
#include "Platform/ui/lists/ReuseQueue.h"
#include "Platform/ui/lists/ScrollView.h"
#include "Platform/ui/lists/TableViewCell.h"
#include "Platform/ui/touch/SwipeGestureRecognizer.h"

namespace platform {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewRowActionStyle { Default, Destructive, Normal };

struct TableViewRowAction {
  using Handler = std::function<void(TableViewRowAction&, IndexPath)>;
  static std::shared_ptr<TableViewRowAction> rowActionWithStyle(TableViewRowActionStyle style, std::string title,
                                                                Handler handler);
  TableViewRowActionStyle style = TableViewRowActionStyle::Default;
  std::string title;
  // Nothing: red for Default and Destructive, grey for Normal.
  std::optional<Color> backgroundColor;
  Handler handler;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView&) { return 1; }
  virtual int numberOfRowsInSection(TableView&, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) = 0;
  virtual std::optional<std::string> titleForHeaderInSection(TableView&, int) { return std::nullopt; }
  virtual std::optional<std::string> titleForFooterInSection(TableView&, int) { return std::nullopt; }
  virtual bool canEditRowAtIndexPath(TableView&, IndexPath) { return false; }
  virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) {}
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual std::optional<Float> heightForRowAtIndexPath(TableView&, IndexPath) { return std::nullopt; }
  virtual std::optional<Float> heightForHeaderInSection(TableView&, int) { return std::nullopt; }
  virtual std::optional<Float> heightForFooterInSection(TableView&, int) { return std::nullopt; }
  virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath indexPath) { return indexPath; }
  virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
  virtual void didDeselectRowAtIndexPath(TableView&, IndexPath) {}
  virtual std::vector<std::shared_ptr<TableViewRowAction>> editActionsForRowAtIndexPath(TableView&, IndexPath) {
    return {};
  }
};

class TableView : public ScrollView {
 public:
  TableView(Rect frame, TableViewStyle style);
  ~TableView() override;

  TableViewStyle style() const { return style_; }
  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* dataSource);
  TableViewDelegate* tableDelegate() const { return tableDelegate_; }
  // Also the scroll delegate.
  void setTableDelegate(TableViewDelegate* delegate);

  Float rowHeight() const { return rowHeight_; }
  void setRowHeight(Float height);
  Float sectionHeaderHeight() const { return headerHeight_; }
  void setSectionHeaderHeight(Float height);
  Float sectionFooterHeight() const { return footerHeight_; }
  void setSectionFooterHeight(Float height);

  template <class Cell>
  void registerCellClass(const std::string& identifier) {
    factories_[identifier] = [] { return std::make_shared<Cell>(); };
  }
  // Cells of a default style.
  void registerCellStyle(const std::string& identifier, TableViewCellStyle style);
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier, IndexPath indexPath);

  void reloadData();
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
  void reloadSections(const std::set<int>& sections);
  int numberOfSections();
  int numberOfRowsInSection(int section);

  Rect rectForRowAtIndexPath(IndexPath indexPath);
  Rect rectForHeaderInSection(int section);
  Rect rectForFooterInSection(int section);
  std::optional<IndexPath> indexPathForRowAtPoint(Point point);
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath);
  std::optional<IndexPath> indexPathForCell(const TableViewCell* cell);
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows();
  // The header (footer) view on screen, or nullptr.
  std::shared_ptr<TableViewHeaderFooterView> headerViewForSection(int section);
  std::shared_ptr<TableViewHeaderFooterView> footerViewForSection(int section);

  // A view above the first section: help text, say. The table owns it; setting another (or
  // nullptr) takes the previous one out. Its height is read at each layout.
  const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> view);

  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }
  void selectRowAtIndexPath(IndexPath indexPath, bool animated);
  void deselectRowAtIndexPath(IndexPath indexPath, bool animated);

  // The row whose actions are shown, and their buttons (left to right).
  std::optional<IndexPath> rowShowingActions() const { return actionsRow_; }
  const std::vector<std::shared_ptr<Button>>& actionButtons() const { return actionButtons_; }
  void hideRowActions();

  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 protected:
  void contentOffsetDidChange() override { tile(); }
  bool shouldBeginDragging(const PanGestureRecognizer& pan) override;

 private:
  struct SectionGeometry {
    Float top = 0;
    Float header = 0;
    std::vector<Float> rowTops;
    std::vector<Float> rowHeights;
    Float footer = 0;
    Float bottom = 0;
  };
  void computeGeometry();
  // The header view's height, and its frame set across the table's width.
  Float placeTableHeaderView();
  void ensureGeometry();
  void recycleCells();
  void tile();
  void highlight(const std::optional<IndexPath>& indexPath);
  void tapped(IndexPath indexPath);
  void swiped(GestureRecognizer& swipe);
  void showActions(IndexPath indexPath, std::vector<std::shared_ptr<TableViewRowAction>> actions);
  bool validIndexPath(IndexPath indexPath);
  void placeActions();
  std::shared_ptr<TableViewHeaderFooterView> supplementaryView(
      std::map<int, std::shared_ptr<TableViewHeaderFooterView>>& map, int section,
      const std::optional<std::string>& title, Rect frame);

  TableViewStyle style_;
  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* tableDelegate_ = nullptr;
  Float rowHeight_ = 44;
  Float headerHeight_;
  Float footerHeight_ = 28;
  std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> factories_;
  ReuseQueue<TableViewCell> queue_;
  std::shared_ptr<View> tableHeaderView_;
  std::vector<SectionGeometry> geometry_;
  bool geometryValid_ = false;
  bool tiling_ = false;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visibleCells_;
  std::map<int, std::shared_ptr<TableViewHeaderFooterView>> headers_;
  std::map<int, std::shared_ptr<TableViewHeaderFooterView>> footers_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
  std::set<IndexPath> selected_;
  std::shared_ptr<Touch> selectionTouch_;
  std::optional<IndexPath> touchedRow_;
  bool touchHidActions_ = false;
  std::shared_ptr<SwipeGestureRecognizer> swipe_;
  std::optional<IndexPath> actionsRow_;
  std::vector<std::shared_ptr<TableViewRowAction>> actions_;
  std::vector<std::shared_ptr<Button>> actionButtons_;
};

}  // namespace platform
