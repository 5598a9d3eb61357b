/*
 * Tests the flow layout, the collection view that shows its items, and the cell that stacks its
 * backgrounds. A Scene joins a Source, which is both data source and delegate, to a layout and a
 * view; a test sets up the layout and counts, calls attach() and then scrolls, reloads or plays
 * touches. The view asks the layout which items lie on screen, gets their cells from the source
 * and takes back cells that scroll off for reuse. New counts take effect when the view is told
 * through a reload or an insertion.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/ui/lists/CollectionView.h"
#include "Platform/ui/views/Window.h"
#include "support/TouchScript.h"

namespace platform {
namespace {

using testing::TouchClock;
constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Ended = TouchPhase::Ended;

// A cell that counts its reuses and shows the item it was last given.
class NumberCell : public CollectionViewCell {
 public:
  using CollectionViewCell::CollectionViewCell;
  // Counts how often the cell was handed out again, which tells a reused object from a new one.
  int reuses = 0;
  // -1 means that no item has been given to the cell yet, as 0 is a valid item.
  int shown = -1;
  void prepareForReuse() override {
    // The base class has its own state to clear, such as the selection, so an override must call
    // it.
    CollectionViewCell::prepareForReuse();
    ++reuses;
  }
};

// Its own type lets a test pick the headers out of the view's subviews with a cast.
class HeaderView : public CollectionReusableView {};

// A data source of sections with given item counts; items sized by the flow delegate when
// `sizes` is set. It journals the selection callbacks.
struct Source : CollectionViewDataSource, CollectionViewDelegateFlowLayout {
  std::vector<int> counts{20};
  std::vector<Size> sizes;
  bool headers = false;
  std::vector<std::string> journal;
  int numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<int>(counts.size()); }
  int numberOfItemsInSection(CollectionView&, int s) override { return counts[s]; }
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, IndexPath ip) override {
    // The cell may be new or reused, so its content must be set each time. The cast holds because
    // Scene registers NumberCell for this identifier.
    auto cell = std::static_pointer_cast<NumberCell>(cv.dequeueReusableCell("number", ip));
    cell->shown = ip.item;
    return cell;
  }
  std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& cv, const std::string& kind,
                                                                            IndexPath ip) override {
    // Null means that the section shows no header view, although the layout may still reserve room
    // for one.
    return headers ? cv.dequeueReusableSupplementaryView(kind, "header", ip) : nullptr;
  }
  std::optional<Size> sizeForItemAtIndexPath(CollectionView&, IndexPath ip) override {
    // No answer lets the layout use its own item size. The test also keeps the modulo below from
    // dividing by zero.
    if (sizes.empty()) return std::nullopt;
    // The sizes repeat when there are more items than sizes.
    return sizes[ip.item % sizes.size()];
  }
  void didSelectItemAtIndexPath(CollectionView&, IndexPath ip) override {
    journal.push_back("select " + ip.description());
  }
  void didDeselectItemAtIndexPath(CollectionView&, IndexPath ip) override {
    journal.push_back("deselect " + ip.description());
  }
};

// Turns the layout's answer into short lines such as "0.1 35,0 30x30" (section, item, origin,
// size), so that a whole layout can be compared and read at once. A non-empty kind marks a header.
std::vector<std::string> frames(CollectionViewFlowLayout& layout, Rect rect) {
  std::vector<std::string> out;
  for (const auto& a : layout.layoutAttributesForElementsInRect(rect)) {
    char line[96];
    std::snprintf(line, sizeof line, "%s%d.%d %g,%g %gx%g", a.kind.empty() ? "" : "header ", a.indexPath.section,
                  a.indexPath.item, a.frame.origin.x, a.frame.origin.y, a.frame.size.width, a.frame.size.height);
    out.push_back(line);
  }
  return out;
}

// Owns the source, layout and view of one test. The view reaches the source through a plain
// pointer, so the scene must outlive its use.
struct Scene {
  Source source;
  std::shared_ptr<CollectionViewFlowLayout> layout = std::make_shared<CollectionViewFlowLayout>();
  std::shared_ptr<CollectionView> view;
  explicit Scene(Rect frame = Rect(0, 0, 100, 60)) {
    view = std::make_shared<CollectionView>(frame, layout);
    view->registerCellClass<NumberCell>("number");
    view->registerSupplementaryViewClass<HeaderView>(CollectionElementKindSectionHeader, "header");
  }
  // Separate from the constructor, so a test can set up the layout and the counts before the view
  // asks for them.
  void attach() {
    // The delegate goes first, so it can already answer for item sizes when the data source makes
    // the items known.
    view->setCollectionDelegate(&source);
    view->setDataSource(&source);
  }
  // A window may hold the view longer than the scene lives. Clearing both pointers keeps the view
  // from calling a source that is gone.
  ~Scene() {
    view->setDataSource(nullptr);
    view->setCollectionDelegate(nullptr);
  }
};

TEST(CollectionViewFlowLayout, PlacesItemsInLinesWithSpacingInsetsAndHeaders) {
  // Empty sizes mean the 30 × 30 set on the layout. The insets run top, left, bottom, right.
  struct Case {
    const char* name;
    CollectionViewScrollDirection direction;
    std::vector<int> counts;
    EdgeInsets inset;
    Size header;
    std::vector<Size> sizes;
    Size contentSize;
    std::vector<std::string> expected;
  };
  // In the first case three items and two gaps of 5 fill the width of 100, and two rows with 10
  // between them are 70 high. A lone item sits in the middle of its line: with insets of 10 that
  // is 10 + (80 - 30) / 2 = 35. A section with header and insets is 20 + 5 + 30 + 5 = 60 high,
  // where the next header starts. In the last case the 20-high item is centred on the 40-high
  // line, at y 10.
  const std::vector<Case> cases = {
      {"vertical: full rows spread, the last row keeps the minimum spacing",
       CollectionViewScrollDirection::Vertical,
       {5},
       {},
       {},
       {},
       {100, 70},
       {"0.0 0,0 30x30", "0.1 35,0 30x30", "0.2 70,0 30x30", "0.3 0,40 30x30", "0.4 35,40 30x30"}},
      {"a header per section, insets around the items",
       CollectionViewScrollDirection::Vertical,
       {1, 2},
       {5, 10, 5, 10},
       {0, 20},
       {},
       {100, 120},
       {"header 0.0 0,0 100x20", "0.0 35,25 30x30", "header 1.0 0,60 100x20", "1.0 10,85 30x30", "1.1 45,85 30x30"}},
      {"horizontal: columns top to bottom, then left to right",
       CollectionViewScrollDirection::Horizontal,
       {5},
       {},
       {},
       {},
       {110, 60},
       {"0.0 0,0 30x30", "0.1 0,30 30x30", "0.2 40,0 30x30", "0.3 40,30 30x30", "0.4 80,15 30x30"}},
      {"a negative inset starts the content before the origin",
       CollectionViewScrollDirection::Horizontal,
       {2},
       {0, -5, 0, 0},
       {},
       {},
       {25, 60},
       {"0.0 -5,0 30x30", "0.1 -5,30 30x30"}},
      {"item sizes from the delegate, centred on their line",
       CollectionViewScrollDirection::Vertical,
       {2},
       {},
       {},
       {{40, 20}, {40, 40}},
       {100, 40},
       {"0.0 0,10 40x20", "0.1 45,0 40x40"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.layout->setScrollDirection(row.direction);
    s.layout->setItemSize({30, 30});
    s.layout->setMinimumInteritemSpacing(5);
    s.layout->setMinimumLineSpacing(10);
    // When scrolling sideways this spacing separates the items of a column. Two items of 30 fill
    // the height of 60 exactly, so a gap of 5 would leave one per column.
    if (row.direction == CollectionViewScrollDirection::Horizontal) s.layout->setMinimumInteritemSpacing(0);
    s.layout->setSectionInset(row.inset);
    s.layout->setHeaderReferenceSize(row.header);
    s.source.counts = row.counts;
    s.source.sizes = row.sizes;
    s.attach();
    EXPECT_EQ(s.layout->collectionViewContentSize(), row.contentSize);
    // The rectangle starts at -100 to include the items that a negative inset moves to x -5.
    EXPECT_EQ(frames(*s.layout, Rect(-100, -100, 1000, 1000)), row.expected);
  }
}

TEST(CollectionView, AHorizontalBarShowsTheCellsOnScreenAndReusesThem) {
  Scene s;  // 100 × 60 over 20 items of 30 × 60 one point apart: 619 points of content
  s.layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
  s.layout->setItemSize({30, 60});
  // Each column holds one item of 60, so the line spacing is the gap between neighbouring cells
  // and item n starts at 31 × n.
  s.layout->setMinimumLineSpacing(1);
  s.attach();
  // 20 × 30 for the items and 19 × 1 for the gaps make 619.
  EXPECT_EQ(s.view->contentSize(), (Size{619, 60}));
  EXPECT_EQ(s.view->indexPathsForVisibleItems(),
            (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));  // 0..30, 31..61, 62..92, 93..123
  struct Point_ {
    Point p;
    std::optional<IndexPath> item;
  };
  // An item includes its left edge but not its right one. Item 19 covers 589 up to 619, so 618
  // hits it and 619 hits nothing.
  for (const auto& [p, item] : std::vector<Point_>{{{0, 10}, IndexPath{0, 0}},
                                                   {{30.5, 10}, std::nullopt},  // the gap
                                                   {{31, 59}, IndexPath{0, 1}},
                                                   {{618, 0}, IndexPath{0, 19}},
                                                   {{619, 0}, std::nullopt}}) {
    EXPECT_EQ(s.view->indexPathForItemAtPoint(p), item) << p.x;
  }
  auto first = std::static_pointer_cast<NumberCell>(s.view->cellForItemAtIndexPath({0, 0}));
  ASSERT_TRUE(first);
  // Scrolling by four cells puts the first ones back and hands the same objects out again.
  s.view->setContentOffset({124, 0});
  // The offset 124 is 4 × 31, the start of item 4. Item 7 starts at 217, before the right edge at
  // 224, and so is partly visible.
  EXPECT_EQ(s.view->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 4}, {0, 5}, {0, 6}, {0, 7}}));
  EXPECT_EQ(first->superview(), s.view);
  EXPECT_EQ(first->reuses, 1);
  EXPECT_EQ(s.view->indexPathForCell(first.get()), (IndexPath{0, 4}));  // the first put back is the first out
  EXPECT_EQ(first->shown, 4);
  EXPECT_EQ(first->frame(), Rect(124, 0, 30, 60));
  EXPECT_EQ(s.view->visibleCells().size(), 4u);
  // Cells waiting for reuse must not pile up in the view: four are visible and four are subviews.
  EXPECT_EQ(s.view->subviews().size(), 4u);

  // A reload asks again and keeps no more cells than before.
  s.source.counts = {2};
  s.view->reloadData();
  // Two items and one gap: 30 + 1 + 30 = 61.
  EXPECT_EQ(s.view->contentSize(), (Size{61, 60}));
  EXPECT_EQ(s.view->indexPathsForVisibleItems(), (std::vector<IndexPath>{}));  // offset 124 is past the content
  // The reload left the offset where it was, so the test scrolls back to bring the two items on
  // screen.
  s.view->setContentOffset({0, 0});
  EXPECT_EQ(s.view->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));
  EXPECT_EQ(s.view->subviews().size(), 2u);
}

TEST(CollectionView, HeadersAreDequeuedAndSectionsInsertedOrReloaded) {
  // The view is 500 high so that all sections stay on screen, even at the final content height of
  // 220.
  Scene s(Rect(0, 0, 100, 500));
  s.layout->setItemSize({100, 40});
  s.layout->setMinimumLineSpacing(0);
  // When scrolling vertically only the height counts; the header spans the view's width, whatever
  // width is given here.
  s.layout->setHeaderReferenceSize({0, 20});
  s.source.headers = true;
  s.source.counts = {1, 1};
  s.attach();
  auto header = s.view->layoutAttributesForSupplementaryElementOfKind(CollectionElementKindSectionHeader, {1, 0});
  ASSERT_TRUE(header);
  // Section 0 takes 20 for its header and 40 for its item, so the next header starts at 60.
  EXPECT_EQ(header->frame, Rect(0, 60, 100, 20));
  s.view->selectItemAtIndexPath({1, 0}, false);
  // The source must have its new counts before the view is told, since the view asks it again
  // during the insertion.
  s.source.counts = {2, 1, 1};
  s.view->insertSections({0});
  // The selection follows its item: a section inserted at 0 moves it from section 1 to section 2.
  EXPECT_EQ(s.view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{2, 0}}));
  // Three headers of 20 and four items of 40 make 220.
  EXPECT_EQ(s.view->contentSize(), (Size{100, 220}));
  EXPECT_TRUE(s.view->cellForItemAtIndexPath({2, 0})->isSelected());
  // Unlike an insertion, a reload of the section drops the selection inside it.
  s.view->reloadSections({2});
  EXPECT_TRUE(s.view->indexPathsForSelectedItems().empty());
  int headers = 0;
  for (const auto& v : s.view->subviews()) headers += std::dynamic_pointer_cast<HeaderView>(v) ? 1 : 0;
  // One header for each section: neither the insertion nor the reload may leave an old one behind.
  EXPECT_EQ(headers, 3);
}

TEST(CollectionView, ATapSelectsAndTellsTheDelegate) {
  TouchClock clock;
  // Declared before the scene, so it is destroyed after it and still holds the view while the
  // scene detaches its source.
  auto window = std::make_shared<Window>(Rect(0, 0, 100, 100));
  Scene s(Rect(0, 0, 100, 100));
  window->addSubview(s.view);
  // Items of 50 without gaps form a grid of two by two: {60, 10} lies in item 1 and {60, 60} in
  // item 3.
  s.layout->setItemSize({50, 50});
  s.layout->setMinimumInteritemSpacing(0);
  s.layout->setMinimumLineSpacing(0);
  s.source.counts = {4};
  s.attach();
  clock.play(*window, {{0, 1, Began, {10, 10}}, {0.05, 1, Ended, {10, 10}}});
  // The touch goes down without an end, so that the highlight can be seen while the finger rests
  // on the cell.
  clock.play(*window, {{1, 1, Began, {60, 60}}});
  clock.runTo(1.2);  // past the content-touch delay: the cell is highlighted
  EXPECT_TRUE(s.view->cellForItemAtIndexPath({0, 3})->isHighlighted());
  // Lifting the finger selects item 3. With single selection, item 0 is deselected first, as the
  // journal shows.
  clock.play(*window, {{1.3, 1, Ended, {60, 60}}});
  // From here on a tap toggles its own item and leaves the others alone. Item 1 is selected and
  // then deselected, while item 3 stays selected.
  s.view->setAllowsMultipleSelection(true);
  clock.play(*window, {{2, 1, Began, {60, 10}}, {2.05, 1, Ended, {60, 10}}});
  clock.play(*window, {{3, 1, Began, {60, 10}}, {3.05, 1, Ended, {60, 10}}});
  // A drag scrolls (nothing to scroll here, but the pan takes the touch) and selects nothing.
  clock.play(*window, {{4, 1, Began, {10, 60}}, {4.05, 1, Moved, {10, 30}}, {4.1, 1, Ended, {10, 30}}});
  EXPECT_EQ(s.source.journal, (std::vector<std::string>{"select [0, 0]", "deselect [0, 0]", "select [0, 3]",
                                                        "select [0, 1]", "deselect [0, 1]"}));
  EXPECT_EQ(s.view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 3}}));
  // The highlight belongs to the touch and ends with it, although the item is still selected.
  EXPECT_FALSE(s.view->cellForItemAtIndexPath({0, 3})->isHighlighted());
}

TEST(CollectionView, AnUnregisteredIdentifierIsLoggedAndGivesAPlainCell) {
  Scene s;
  LogCapture log;
  // The view needs no data source for this. An unknown identifier gives a usable cell that carries
  // the identifier, not null.
  auto cell = s.view->dequeueReusableCell("missing", {0, 0});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "missing");
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "no cell class is registered for the reuse identifier \"missing\""));
  s.layout->setItemSize({-3, 10});
  // A negative width becomes 0 while the valid height is kept.
  EXPECT_EQ(s.layout->itemSize(), (Size{0, 10}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(CollectionViewCell, BackgroundViewsSitBehindTheContentAndFillTheCell) {
  auto cell = std::make_shared<CollectionViewCell>(Rect(0, 0, 40, 30));
  auto background = std::make_shared<View>();
  auto selected = std::make_shared<View>();
  cell->setBackgroundView(background);
  cell->setSelectedBackgroundView(selected);
  // The backgrounds were created without a size. They get theirs from the cell's bounds at layout,
  // so the frame is changed before that.
  cell->setFrame(Rect(0, 0, 50, 20));
  cell->layoutIfNeeded();
  // Lists the subviews from back to front by name; "?" would reveal a view that doesn't belong
  // there.
  auto order = [&] {
    std::vector<std::string> names;
    for (const auto& v : cell->subviews())
      names.push_back(v == background            ? "background"
                      : v == selected            ? "selected"
                      : v == cell->contentView() ? "content"
                                                 : "?");
    return names;
  };
  // The selected background is set but stays out of the subviews until the cell is selected.
  EXPECT_EQ(order(), (std::vector<std::string>{"background", "content"}));
  EXPECT_EQ(background->frame(), Rect(0, 0, 50, 20));
  cell->setSelected(true);
  // Once added it goes between the two others: over the normal background, under the content.
  EXPECT_EQ(order(), (std::vector<std::string>{"background", "selected", "content"}));
  cell->prepareForReuse();  // a reused cell comes back unselected
  EXPECT_FALSE(cell->isSelected());
  // Clearing the selection for reuse also takes the selected background out again, so the next
  // item doesn't start with it.
  EXPECT_EQ(order(), (std::vector<std::string>{"background", "content"}));
}

}  // namespace
}  // namespace platform
