/*
 * Drives a table view through a data source and delegate held in plain vectors, inside a window
 * with scripted touches on a test clock. The table asks the source for counts, titles and cells;
 * touches lead back to delegate callbacks, which the source journals. Tests compare the resulting
 * rectangles, visible rows, cells and journal. Changed source data shows up after a reload, and
 * touch times have to rise within a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/ui/lists/TableView.h"
#include "Platform/ui/views/Window.h"
#include "support/TouchScript.h"

namespace platform {
namespace {

using testing::TouchClock;
constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Ended = TouchPhase::Ended;

// Sections of named rows with optional titles; journals the delegate's callbacks.
struct Source : TableViewDataSource, TableViewDelegate {
  // One inner vector per section. The header and footer lists are indexed by the same section
  // number, so they need at least as many entries as this has.
  std::vector<std::vector<std::string>> rows{{"a", "b"}, {"c"}};
  std::vector<std::optional<std::string>> headers{"First", std::nullopt};
  std::vector<std::optional<std::string>> footers{std::nullopt, "The end"};
  std::vector<std::string> journal;
  // Counts requests for cells, which lets a test tell a reload of one row from a reload of
  // everything on screen.
  int cellsAsked = 0;
  // When set, willSelectRowAtIndexPath() answers with this path instead of the tapped one.
  std::optional<IndexPath> redirect;
  int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(rows.size()); }
  int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(rows[s].size()); }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tv, IndexPath ip) override {
    ++cellsAsked;
    // The result is used unchecked, so the "row" identifier has to be registered before the table
    // first asks for a cell.
    auto cell = tv.dequeueReusableCellWithIdentifier("row", ip);
    // Cells are reused, so text and accessory are set on every request; a mark left from an
    // earlier row would otherwise remain.
    cell->textLabel()->setText(rows[ip.section][ip.row()]);
    if (cell->detailTextLabel()) cell->detailTextLabel()->setText("detail");
    cell->setAccessoryType(ip.row() == 0 ? TableViewCellAccessoryType::Checkmark : TableViewCellAccessoryType::None);
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, int s) override { return headers[s]; }
  std::optional<std::string> titleForFooterInSection(TableView&, int s) override { return footers[s]; }
  // Just the first section can be edited, which gives the swipe test one row that must refuse.
  bool canEditRowAtIndexPath(TableView&, IndexPath ip) override { return ip.section == 0; }
  std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath ip) override {
    return redirect ? redirect : std::optional<IndexPath>(ip);
  }
  void didSelectRowAtIndexPath(TableView&, IndexPath ip) override { journal.push_back("select " + ip.description()); }
  void didDeselectRowAtIndexPath(TableView&, IndexPath ip) override {
    journal.push_back("deselect " + ip.description());
  }
  std::vector<std::shared_ptr<TableViewRowAction>> editActionsForRowAtIndexPath(TableView&, IndexPath) override {
    // The handler journals the action's title and path, so a test can see both that it ran and for
    // which row.
    return {TableViewRowAction::rowActionWithStyle(
        TableViewRowActionStyle::Default, "Uninstall",
        [this](TableViewRowAction& a, IndexPath ip) { journal.push_back(a.title + " " + ip.description()); })};
  }
};

struct Scene {
  TouchClock clock;
  Source source;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  std::shared_ptr<TableView> table;
  explicit Scene(TableViewStyle style = TableViewStyle::Plain, Rect frame = Rect(0, 0, 320, 480)) {
    table = std::make_shared<TableView>(frame, style);
    // Value1 gives the cells a detail label, which the layout test reads. Registration comes
    // before the data source is set, so that cells can be made as soon as the table asks.
    table->registerCellStyle("row", TableViewCellStyle::Value1);
    window->addSubview(table);
    table->setTableDelegate(&source);
    table->setDataSource(&source);
  }
  // The table was handed the address of the source, a member of this scene, so both links are cut
  // before the members are destroyed.
  ~Scene() {
    table->setDataSource(nullptr);
    table->setTableDelegate(nullptr);
  }
  // A touch and a lift 0.05 s later at the same point, too short and still to be a drag.
  void tap(double at, Point p) { clock.play(*window, {{at, 1, Began, p}, {at + 0.05, 1, Ended, p}}); }
};

TEST(TableView, RowsAndTitlesStackBySection) {
  for (auto style : {TableViewStyle::Plain, TableViewStyle::Grouped}) {
    SCOPED_TRACE(style == TableViewStyle::Plain ? "plain" : "grouped");
    Scene s(style);
    // The styles differ here in the height of the header alone. Plain rows start at 28, 72 and
    // 116, the footer at 160, and the content ends at 188. Section 0 has no footer title, so
    // section 1 follows its last row directly.
    const Float header = style == TableViewStyle::Plain ? 28 : 38;
    EXPECT_EQ(s.table->numberOfSections(), 2);
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(s.table->rectForHeaderInSection(0), Rect(0, 0, 320, header));
    EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 1}), Rect(0, header + 44, 320, 44));
    EXPECT_EQ(s.table->rectForHeaderInSection(1).size.height, 0);  // no title, no header
    EXPECT_EQ(s.table->rectForRowAtIndexPath({1, 0}), Rect(0, header + 88, 320, 44));
    EXPECT_EQ(s.table->rectForFooterInSection(1), Rect(0, header + 132, 320, 28));
    EXPECT_EQ(s.table->contentSize(), (Size{320, header + 160}));
    // In the plain style this is y = 78, inside the second row's 72 to 116.
    EXPECT_EQ(s.table->indexPathForRowAtPoint({10, header + 50}), (IndexPath{0, 1}));
    EXPECT_EQ(s.table->indexPathForRowAtPoint({10, 5}), std::nullopt);  // on the header
    ASSERT_TRUE(s.table->headerViewForSection(0));
    EXPECT_EQ(s.table->headerViewForSection(0)->textLabel()->text(), "First");
    EXPECT_EQ(s.table->footerViewForSection(1)->textLabel()->text(), "The end");
    EXPECT_EQ(s.table->headerViewForSection(1), nullptr);
    auto cell = s.table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "a");
    EXPECT_EQ(cell->detailTextLabel()->text(), "detail");
    // The source marks the first row of each section, so the second row's mark is empty.
    EXPECT_EQ(cell->accessoryMark(), "\u2713");
    EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 1})->accessoryMark(), "");
  }
}

TEST(TableView, AHeaderViewComesAboveTheSectionsAndScrollsWithThem) {
  Scene s(TableViewStyle::Plain, Rect(0, 0, 320, 100));
  // Of this frame only the height of 60 survives; the table replaces the origin and the width.
  auto help = std::make_shared<View>(Rect(40, 20, 10, 60));
  s.table->setTableHeaderView(help);
  s.table->layoutIfNeeded();
  // Across the table's width, at the top; its own height pushes everything down.
  EXPECT_EQ(help->superview(), s.table);
  EXPECT_EQ(help->frame(), Rect(0, 0, 320, 60));
  EXPECT_EQ(s.table->rectForHeaderInSection(0), Rect(0, 60, 320, 28));
  EXPECT_EQ(s.table->rectForRowAtIndexPath({1, 0}), Rect(0, 60 + 28 + 88, 320, 44));
  EXPECT_EQ(s.table->contentSize(), (Size{320, 60 + 28 + 160}));
  EXPECT_EQ(s.table->indexPathForRowAtPoint({10, 30}), std::nullopt);  // on the header view
  EXPECT_EQ(s.table->indexPathForRowAtPoint({10, 60 + 28 + 5}), (IndexPath{0, 0}));
  // Only the first row is on screen under it, and a tap on it selects nothing.
  EXPECT_EQ(s.table->indexPathsForVisibleRows(), (std::vector<IndexPath>{{0, 0}}));
  s.tap(0, {10, 30});
  EXPECT_TRUE(s.source.journal.empty());

  // A taller one, then another in its place, then none.
  help->setFrame(Rect(0, 0, 320, 100));
  // The view's new height is taken up in the table's next layout pass, which is requested here.
  s.table->setNeedsLayout();
  s.table->layoutIfNeeded();
  EXPECT_EQ(s.table->rectForHeaderInSection(0).origin.y, 100);
  auto other = std::make_shared<View>(Rect(0, 0, 320, 10));
  // Replacing the view must also detach the old one, or both would stay in the table.
  s.table->setTableHeaderView(other);
  s.table->layoutIfNeeded();
  EXPECT_EQ(help->superview(), nullptr);
  EXPECT_EQ(s.table->rectForHeaderInSection(0).origin.y, 10);
  s.table->setTableHeaderView(nullptr);
  s.table->layoutIfNeeded();
  EXPECT_EQ(other->superview(), nullptr);
  EXPECT_EQ(s.table->rectForHeaderInSection(0).origin.y, 0);
  // Back to 28 for the section header plus 160 for three rows and the footer, with no space kept
  // for the removed view.
  EXPECT_EQ(s.table->contentSize(), (Size{320, 28 + 160}));
}

TEST(TableView, DefaultCellStylesLayOutTheirLabels) {
  struct Case {
    TableViewCellStyle style;
    bool hasDetail;
    bool detailRightOfText;
    bool detailBelowText;
  };
  // Value1 and Value2 put the detail beside the text, Subtitle puts it underneath, and Default has
  // no detail label.
  for (const Case& row : std::vector<Case>{{TableViewCellStyle::Default, false, false, false},
                                           {TableViewCellStyle::Value1, true, true, false},
                                           {TableViewCellStyle::Value2, true, true, false},
                                           {TableViewCellStyle::Subtitle, true, false, true}}) {
    SCOPED_TRACE(static_cast<int>(row.style));
    auto cell = std::make_shared<TableViewCell>(row.style, "x");
    cell->setFrame(Rect(0, 0, 320, 60));
    cell->textLabel()->setText("Title");
    // Stops the test on a mismatch, since the lines below use the label without checking it.
    ASSERT_EQ(cell->detailTextLabel() != nullptr, row.hasDetail);
    if (row.hasDetail) cell->detailTextLabel()->setText("Detail");
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    cell->layoutIfNeeded();
    const Rect text = cell->textLabel()->frame();
    EXPECT_EQ(text.origin.x, 15);
    EXPECT_LT(cell->contentView()->frame().size.width, 320);  // the accessory takes the right end
    if (!row.hasDetail) continue;
    const Rect detail = cell->detailTextLabel()->frame();
    // Compares both ways: the detail has to lie where the style puts it and must not also lie in
    // the other direction.
    EXPECT_EQ(detail.minX() >= text.maxX(), row.detailRightOfText);
    EXPECT_EQ(detail.minY() >= text.maxY(), row.detailBelowText);
  }
  // An accessory view takes the mark's place.
  auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "x");
  cell->setAccessoryType(TableViewCellAccessoryType::Checkmark);
  cell->setAccessoryView(std::make_shared<View>(Rect(0, 0, 30, 30)));
  EXPECT_EQ(cell->accessoryMark(), "");
  cell->setFrame(Rect(0, 0, 320, 44));
  cell->layoutIfNeeded();
  // The view keeps its 30 × 30 size, 15 points in from the right (320 − 15 − 30 = 275) and centred
  // vertically ((44 − 30) / 2 = 7).
  EXPECT_EQ(cell->accessoryView()->frame(), Rect(275, 7, 30, 30));
}

TEST(TableView, TapsSelectRowsAndTellTheDelegate) {
  // In this plain table the header covers y 0 to 28, row [0, 0] 28 to 72, row [0, 1] 72 to 116 and
  // row [1, 0] 116 to 160.
  Scene s;
  s.tap(0, {10, 30});  // row [0, 0]
  s.tap(1, {10, 80});  // row [0, 1]
  s.tap(2, {10, 10});  // a header: nothing
  // From here on a tap on any row selects [1, 0], so the last tap lands on one row and selects
  // another.
  s.source.redirect = IndexPath{1, 0};
  s.tap(3, {10, 30});  // the delegate chooses another row
  // The old row's deselection is reported before the new row's selection. The tap on the header
  // leaves no entry and keeps the current selection.
  EXPECT_EQ(s.source.journal, (std::vector<std::string>{"select [0, 0]", "deselect [0, 0]", "select [0, 1]",
                                                        "deselect [0, 1]", "select [1, 0]"}));
  EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{1, 0}));
  EXPECT_TRUE(s.table->cellForRowAtIndexPath({1, 0})->isSelected());
  s.table->deselectRowAtIndexPath({1, 0}, true);
  EXPECT_FALSE(s.table->cellForRowAtIndexPath({1, 0})->isSelected());
  // Selects a row so that the reload has something to drop; selection does not survive
  // reloadData().
  s.table->selectRowAtIndexPath({0, 1}, false);
  s.table->reloadData();
  EXPECT_EQ(s.table->indexPathForSelectedRow(), std::nullopt);
  EXPECT_EQ(s.source.journal.size(), 5u);  // code-driven selection tells nobody
}

TEST(TableView, ReloadsAskForCellsAgainAndReuseThem) {
  Scene s(TableViewStyle::Plain, Rect(0, 0, 320, 100));  // rows [0, 0] and [0, 1] are on screen
  EXPECT_EQ(s.table->indexPathsForVisibleRows(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));
  auto first = s.table->cellForRowAtIndexPath({0, 0});
  // Taken after the first layout, so that the next check counts just the cells the reload asked
  // for.
  const int asked = s.source.cellsAsked;
  s.source.rows[0][1] = "B";
  s.table->reloadRowsAtIndexPaths({{0, 1}});
  EXPECT_EQ(s.source.cellsAsked, asked + 1);
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "B");
  // The row that was not reloaded keeps the very same cell object.
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 0}), first);
  s.source.rows[0] = {"x", "y", "z"};
  // The section's row count is read again too: three rows now, making the content 28 + 132 + 44 +
  // 28 = 232 high.
  s.table->reloadSections({0});
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "x");
  EXPECT_EQ(s.table->contentSize().height, 28 + 3 * 44 + 44 + 28);
  // Setting the offset directly is not limited to the scroll range, which ends at 232 − 100 = 132.
  // From 200 on, the last 4 points of row [1, 0] (160 to 204) and the footer are in view.
  s.table->setContentOffset({0, 200});
  EXPECT_EQ(s.table->indexPathsForVisibleRows(), (std::vector<IndexPath>{{1, 0}}));
  EXPECT_EQ(s.table->visibleCells().size(), 1u);
  LogCapture log;
  // Without an index path an unregistered identifier yields null; with one, the table logs the
  // problem and still returns a cell.
  EXPECT_EQ(s.table->dequeueReusableCellWithIdentifier("unknown"), nullptr);
  EXPECT_TRUE(s.table->dequeueReusableCellWithIdentifier("unknown", {0, 0}));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "no cell class is registered for the reuse identifier \"unknown\""));
}

TEST(TableView, ASwipeShowsTheRowActions) {
  Scene s;
  // A left swipe on the editable row [0, 1] (y 72..116).
  s.clock.play(
      *s.window,
      {{0, 1, Began, {250, 90}}, {0.05, 1, Moved, {220, 91}}, {0.1, 1, Moved, {170, 92}}, {0.15, 1, Ended, {170, 92}}});
  ASSERT_EQ(s.table->rowShowingActions(), (IndexPath{0, 1}));
  ASSERT_EQ(s.table->actionButtons().size(), 1u);
  const Rect button = s.table->actionButtons()[0]->frame();
  EXPECT_EQ(button.maxX(), 320);
  EXPECT_EQ(button.origin.y, 72);
  // The row slides left by the button's width, so its right edge meets the button's left edge.
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 1})->frame().maxX(), button.minX());
  EXPECT_EQ(s.table->contentOffset(), (Point{0, 0}));  // the sideways drag did not scroll
  EXPECT_TRUE(s.source.journal.empty());               // nor select
  // Tapping the button runs the handler, hides the actions and moves the row back to x = 0,
  // without selecting it.
  s.tap(1, {button.origin.x + 10, 90});
  EXPECT_EQ(s.source.journal, std::vector<std::string>{"Uninstall [0, 1]"});
  EXPECT_EQ(s.table->rowShowingActions(), std::nullopt);
  EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 1})->frame().origin.x, 0);

  // On a row that may not be edited nothing shows; a tap elsewhere hides shown actions.
  s.clock.play(*s.window, {{2, 1, Began, {250, 140}}, {2.1, 1, Moved, {170, 140}}, {2.15, 1, Ended, {170, 140}}});
  // The swipe at y = 140 was on row [1, 0], in the section that the source does not let the table
  // edit.
  EXPECT_EQ(s.table->rowShowingActions(), std::nullopt);
  s.clock.play(*s.window, {{3, 1, Began, {250, 40}}, {3.1, 1, Moved, {170, 40}}, {3.15, 1, Ended, {170, 40}}});
  ASSERT_EQ(s.table->rowShowingActions(), (IndexPath{0, 0}));
  // This tap lands on row [1, 0] but is used up by hiding the actions: the journal still holds its
  // single entry, so nothing was selected.
  s.tap(4, {10, 140});
  EXPECT_EQ(s.table->rowShowingActions(), std::nullopt);
  EXPECT_EQ(s.source.journal.size(), 1u);
}

}  // namespace
}  // namespace platform
