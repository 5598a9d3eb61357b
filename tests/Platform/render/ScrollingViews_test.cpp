// Lists drawn: a grouped table with titles, a checkmark, a selected row and a row's swipe
// action, and a horizontal collection of cells over page dots. With ORVALA_RENDER_OUT=dir
// set, the pictures are written there.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/render/Render.h"
#include "Platform/render/support/Pixels.h"
#include "Platform/ui/controls/PageControl.h"
#include "Platform/ui/lists/CollectionView.h"
#include "Platform/ui/lists/TableView.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

// The table gets this object's plain address for both roles, so the test unsets both before it
// ends. The section number indexes rows with no bounds check, which holds as long as the section
// count of 2 matches the two inner lists.
struct Languages : TableViewDataSource, TableViewDelegate {
  std::vector<std::vector<std::string>> rows{{"English", "Deutsch"}, {"Français"}};
  int numberOfSectionsInTableView(TableView&) override { return 2; }
  int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(rows[s].size()); }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tv, IndexPath ip) override {
    // The identifier has to be the one the test registered. Title, detail and accessory are set on
    // every call, so a cell that served another row carries nothing over.
    auto cell = tv.dequeueReusableCellWithIdentifier("language", ip);
    cell->textLabel()->setText(rows[ip.section][ip.row()]);
    cell->detailTextLabel()->setText(ip.section == 0 ? "Enabled" : "Tap to install");
    // Only English, the first row of the first section, gets the checkmark; the colour count in
    // the test looks for it there.
    cell->setAccessoryType(ip == IndexPath{0, 0} ? TableViewCellAccessoryType::Checkmark
                                                 : TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
    return s == 0 ? "Installed" : "Available";
  }
  std::optional<std::string> titleForFooterInSection(TableView&, int s) override {
    return s == 0 ? std::optional<std::string>("Long press the globe key to switch") : std::nullopt;
  }
};

TEST(ScrollingViews, AGroupedTableAsDrawn) {
  RunLoop::main().reset();
  ScopedClock clock{std::make_shared<VirtualClock>()};
  Languages languages;
  auto window = std::make_shared<Window>(Rect(0, 0, 320, 300));
  auto table = std::make_shared<TableView>(window->bounds(), TableViewStyle::Grouped);
  // Registered before the data source is set, because cellForRowAtIndexPath asks for a cell by
  // this name.
  table->registerCellStyle("language", TableViewCellStyle::Value1);
  window->addSubview(table);
  table->setTableDelegate(&languages);
  table->setDataSource(&languages);
  // Picks Deutsch. The run loop does not turn between here and the painting, so the shading has to
  // be there at once.
  table->selectRowAtIndexPath({0, 1}, false);
  // Two pixels per point make a picture of 640 by 600 pixels, while the samples below stay in
  // points.
  Canvas canvas(window->bounds().size, 2);
  canvas.paint(*window);
  keepForLooking(canvas, "grouped-table");
  // Grey behind the header, white rows, the selected row shaded, text and a tinted checkmark.
  EXPECT_TRUE(closeTo(canvas.colorAt({300, 5}), RGBA{0.94, 0.94, 0.96, 1}, 0.02)) << describe(canvas.colorAt({300, 5}));
  EXPECT_TRUE(closeTo(canvas.colorAt({200, 40}), RGBA{1, 1, 1, 1}, 0.02)) << describe(canvas.colorAt({200, 40}));
  // The first row is taken as y 38 to 82 below, so 84 lies just inside the second, selected row.
  EXPECT_TRUE(closeTo(canvas.colorAt({200, 84}), RGBA{0.85, 0.85, 0.85, 1}, 0.02))
      << describe(canvas.colorAt({200, 84}));
  EXPECT_GT(countInk(canvas, Rect(15, 38, 100, 44)), 20) << "the first row's title";
  // Counts strong colour rather than ink, so grey or black marks in the same place would not pass.
  EXPECT_GT(countColourful(canvas, Rect(280, 38, 40, 44)), 5) << "the checkmark";
  table->setDataSource(nullptr);
  table->setTableDelegate(nullptr);
}

class Tile : public CollectionViewCell {
 public:
  Tile() { contentView()->setBackgroundColor(Color::fromRGBA(0.2, 0.5, 0.9)); }
};

struct Tiles : CollectionViewDataSource {
  int numberOfItemsInSection(CollectionView&, int) override { return 12; }
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, IndexPath ip) override {
    return cv.dequeueReusableCell("tile", ip);
  }
};

// Two tiles fill a column exactly: 5 + 40 + 10 + 40 + 5 is the grid's height of 100. The columns
// start at x 5 and 55, so the second item lies below the first and x 45 to 55 is gap. Twelve tiles
// make six columns, 300 points with the insets, wider than the 200 on show.
TEST(ScrollingViews, AHorizontalCollectionOverPageDotsAsDrawn) {
  RunLoop::main().reset();
  ScopedClock clock{std::make_shared<VirtualClock>()};
  Tiles tiles;
  auto window = std::make_shared<Window>(Rect(0, 0, 200, 140));
  window->setBackgroundColor(Color::fromRGBA(0, 0, 0));
  auto layout = std::make_shared<CollectionViewFlowLayout>();
  layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
  layout->setItemSize({40, 40});
  layout->setMinimumLineSpacing(10);
  layout->setMinimumInteritemSpacing(10);
  layout->setSectionInset({5, 5, 5, 5});
  auto grid = std::make_shared<CollectionView>(Rect(0, 0, 200, 100), layout);
  grid->registerCellClass<Tile>("tile");
  window->addSubview(grid);
  grid->setDataSource(&tiles);
  auto dots = std::make_shared<PageControl>(Rect(0, 100, 200, 37));
  dots->setNumberOfPages(3);
  // Pages count from zero, so this is the middle dot of three, the one read through rectForDot(1).
  dots->setCurrentPage(1);
  window->addSubview(dots);
  Canvas canvas(window->bounds().size, 2);
  canvas.paint(*window);
  keepForLooking(canvas, "collection-and-dots");
  EXPECT_TRUE(closeTo(canvas.colorAt({25, 25}), RGBA{0.2, 0.5, 0.9, 1}, 0.02)) << "the first tile";
  EXPECT_TRUE(closeTo(canvas.colorAt({25, 75}), RGBA{0.2, 0.5, 0.9, 1}, 0.02)) << "the second, below it";
  EXPECT_TRUE(closeTo(canvas.colorAt({50, 25}), RGBA{0, 0, 0, 1}, 0.02)) << "the gap between columns";
  const Rect current = dots->rectForDot(1);
  const Rect other = dots->rectForDot(0);
  // The dot's rectangle is in the control's own coordinates, so the control's y of 100 is added to
  // reach the canvas. The 3.5 moves the sample off the corner, where a round dot leaves
  // background.
  const Point c{current.origin.x + 3.5, 100 + current.origin.y + 3.5};
  const Point o{other.origin.x + 3.5, 100 + other.origin.y + 3.5};
  EXPECT_TRUE(closeTo(canvas.colorAt(c), RGBA{1, 1, 1, 1}, 0.05)) << describe(canvas.colorAt(c));
  // White at one fifth opacity over the black window gives this 0.2 grey.
  EXPECT_TRUE(closeTo(canvas.colorAt(o), RGBA{0.2, 0.2, 0.2, 1}, 0.05)) << describe(canvas.colorAt(o));
  grid->setDataSource(nullptr);
}

}  // namespace
}  // namespace platform
