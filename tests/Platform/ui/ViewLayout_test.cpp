/*
 * Checks which views a layout pass visits, how subviews follow their superview's new size, and
 * where content is placed. The layout rows each build a fresh tree of four views, apply one
 * change, check that nothing has run yet, then call layoutIfNeeded on one view and compare the
 * journal with the expected names in order. The autoresizing and content mode tests run no layout
 * pass and compare the resulting rectangles directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/support/RecordingContext.h"
#include "Platform/ui/views/View.h"

namespace platform {
namespace {

using Journal = std::vector<std::string>;

// A view that writes its name into a journal when it lays out, and runs an optional step then.
class JournalView : public View {
 public:
  JournalView(std::string name, Journal* journal, Rect frame)
      : View(frame), name_(std::move(name)), journal_(journal) {}
  void layoutSubviews() override {
    journal_->push_back(name_);
    if (onLayout) onLayout();
  }
  std::function<void()> onLayout;

 private:
  std::string name_;
  Journal* journal_;
};

// The fixed tree is root, then a, then b and c under a. The views keep a raw pointer to the
// journal member, so a Tree is passed by reference and must not be copied or moved while its views
// are in use.
struct Tree {
  Journal journal;
  std::shared_ptr<JournalView> root, a, b, c;
  Tree() {
    root = std::make_shared<JournalView>("root", &journal, Rect(0, 0, 300, 300));
    a = std::make_shared<JournalView>("a", &journal, Rect(10, 10, 200, 200));
    b = std::make_shared<JournalView>("b", &journal, Rect(0, 0, 50, 50));
    c = std::make_shared<JournalView>("c", &journal, Rect(60, 0, 50, 50));
    root->addSubview(a);
    a->addSubview(b);
    a->addSubview(c);
    // Building the tree marks views for layout. This pass clears those marks and the next line
    // drops its entries, so a test starts with nothing marked and an empty journal.
    root->layoutIfNeeded();
    journal.clear();
  }
};

struct LayoutCase {
  const char* name;
  std::function<void(Tree&)> change;
  // The view whose layoutIfNeeded runs the pass.
  std::function<View&(Tree&)> passOn;
  Journal laidOut;
};

TEST(ViewLayout, WhichViewsLayOutAfterAChange) {
  auto onRoot = [](Tree& t) -> View& { return *t.root; };
  const std::vector<LayoutCase> cases = {
      {"nothing marked", [](Tree&) {}, onRoot, {}},
      {"setNeedsLayout marks that view alone", [](Tree& t) { t.b->setNeedsLayout(); }, onRoot, {"b"}},
      {"a new size marks the view and its superview",
       [](Tree& t) { t.b->setFrame(Rect(0, 0, 60, 50)); },
       onRoot,
       {"a", "b"}},
      {"a new bounds size does the same", [](Tree& t) { t.c->setBounds(Rect(0, 0, 10, 10)); }, onRoot, {"a", "c"}},
      {"a move alone marks nothing", [](Tree& t) { t.b->setFrame(Rect(5, 5, 50, 50)); }, onRoot, {}},
      {"a new centre marks nothing",
       [](Tree& t) {
         t.b->setCenter({90, 90});
       },
       onRoot,
       {}},
      {"a new bounds origin marks nothing", [](Tree& t) { t.b->setBounds(Rect(3, 3, 50, 50)); }, onRoot, {}},
      {"adding marks the superview and the new subview",
       [](Tree& t) { t.b->addSubview(std::make_shared<JournalView>("d", &t.journal, Rect(0, 0, 5, 5))); },
       onRoot,
       {"b", "d"}},
      {"removal marks the old superview", [](Tree& t) { t.c->removeFromSuperview(); }, onRoot, {"a"}},
      {"moving to another superview marks both", [](Tree& t) { t.root->addSubview(t.c); }, onRoot, {"root", "a", "c"}},
      {"a pass on a subview starts at its highest marked ancestor",
       [](Tree& t) {
         // The mark on root is above a, which stays unmarked. A pass from b has to climb through a
         // to find root, and a is then skipped on the way down, giving root, b.
         t.root->setNeedsLayout();
         t.b->setNeedsLayout();
       },
       [](Tree& t) -> View& { return *t.b; },
       {"root", "b"}},
      {"a pass on a view lays out its marked descendants only",
       [](Tree& t) {
         t.root->setNeedsLayout();
         t.b->setNeedsLayout();
       },
       [](Tree& t) -> View& { return *t.a; },
       {"root", "b"}},
      {"a pass does not reach unmarked views above an unmarked start",
       [](Tree& t) { t.c->setNeedsLayout(); },
       [](Tree& t) -> View& { return *t.b; },
       {}},
      {"a size set during a superview's layout is laid out in the same pass",
       [](Tree& t) {
         // c grows from 50×50 to 80×80 while a is laying out. c must still be visited after a, and
         // a must not be visited again in that pass even though a subview's new size marks its
         // superview.
         t.a->onLayout = [&t] { t.c->setFrame(Rect(60, 0, 80, 80)); };
         t.a->setNeedsLayout();
       },
       onRoot,
       {"a", "c"}},
  };
  for (const LayoutCase& row : cases) {
    SCOPED_TRACE(row.name);
    Tree tree;
    row.change(tree);
    EXPECT_TRUE(tree.journal.empty()) << "a change must never lay out by itself";
    row.passOn(tree).layoutIfNeeded();
    EXPECT_EQ(tree.journal, row.laidOut);
  }
}

TEST(ViewLayout, AViewThatMarksItselfWhileLayingOutWaitsForTheNextPass) {
  Tree tree;
  int passes = 0;
  tree.b->onLayout = [&] {
    // Only the first call marks b again. If the pass served that mark itself, the journal would
    // hold b twice after one layoutIfNeeded; the second call sets no mark, so needsLayout ends
    // false.
    if (++passes == 1) tree.b->setNeedsLayout();
  };
  tree.b->setNeedsLayout();
  tree.root->layoutIfNeeded();
  EXPECT_EQ(tree.journal, Journal{"b"});
  EXPECT_TRUE(tree.b->needsLayout());
  tree.root->layoutIfNeeded();
  EXPECT_EQ(tree.journal, (Journal{"b", "b"}));
  EXPECT_FALSE(tree.b->needsLayout());
}

struct AutoresizeCase {
  const char* name;
  AutoresizingMask mask;
  // The child starts at (10, 20, 30, 40), and the parent gains 100 in width and 50 in height. A
  // lone flexible part takes the whole gain on its axis: width 30 + 100 = 130, height 40 + 50 =
  // 90, left margin 10 + 100 = 110.
  Rect expected;  // child frame after the parent grows from 100×100 to 200×150
};

TEST(ViewLayout, AutoresizingFollowsTheSuperviewsNewSize) {
  const std::vector<AutoresizeCase> cases = {
      {"fixed", ViewAutoresizingNone, Rect(10, 20, 30, 40)},
      {"flexible width", ViewAutoresizingFlexibleWidth, Rect(10, 20, 130, 40)},
      {"flexible height", ViewAutoresizingFlexibleHeight, Rect(10, 20, 30, 90)},
      {"flexible width and height", ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight,
       Rect(10, 20, 130, 90)},
      {"flexible left margin", ViewAutoresizingFlexibleLeftMargin, Rect(110, 20, 30, 40)},
      // Left margin 10, width 30, right margin 60: the 100 extra points go 10 : 30 : 60.
      {"all horizontal parts flexible",
       ViewAutoresizingFlexibleLeftMargin | ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleRightMargin,
       Rect(20, 20, 60, 40)},
  };
  for (const AutoresizeCase& row : cases) {
    SCOPED_TRACE(row.name);
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<View>(Rect(10, 20, 30, 40));
    child->setAutoresizingMask(row.mask);
    parent->addSubview(child);
    parent->setFrame(Rect(0, 0, 200, 150));
    // No layoutIfNeeded comes between: the child's frame must have changed by the time setFrame
    // returns.
    EXPECT_EQ(child->frame(), row.expected);
  }
}

TEST(ViewLayout, AutoresizingCanBeTurnedOffAndShrinksNoSizeBelowZero) {
  auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto child = std::make_shared<View>(Rect(0, 0, 50, 50));
  child->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
  parent->addSubview(child);
  parent->setAutoresizesSubviews(false);
  parent->setFrame(Rect(0, 0, 150, 100));
  EXPECT_EQ(child->frame().size.width, 50);
  // Turning the switch back on does not replay the missed growth. The next resize is measured from
  // 150 to 40, so the width would be 50 - 110 = -60 and is held at 0.
  parent->setAutoresizesSubviews(true);
  parent->setFrame(Rect(0, 0, 40, 100));  // 110 narrower
  EXPECT_EQ(child->frame().size.width, 0);
}

TEST(ViewLayout, SizeToFitKeepsTheOriginAndUsesSizeThatFits) {
  class Fixed : public View {
   public:
    using View::View;
    Size sizeThatFits(Size) const override { return {42, 7}; }
  };
  auto view = std::make_shared<Fixed>(Rect(5, 6, 100, 100));
  view->sizeToFit();
  EXPECT_EQ(view->frame(), Rect(5, 6, 42, 7));
}

TEST(ViewLayout, ContentModeRedrawMarksDisplayOnResize) {
  auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
  EXPECT_FALSE(view->needsDisplay());
  view->setFrame(Rect(0, 0, 20, 20));
  EXPECT_FALSE(view->needsDisplay()) << "scale-to-fill content is stretched, not redrawn";
  view->setContentMode(ContentMode::Redraw);
  RecordingContext context;
  view->layer()->drawInContext(context);
  EXPECT_FALSE(view->needsDisplay());
  // The draw above leaves the view unmarked. Only the origin differs here; it is the width going
  // from 20 to 30 below that marks it.
  view->setFrame(Rect(5, 5, 20, 20));
  EXPECT_FALSE(view->needsDisplay()) << "a move keeps the content";
  view->setFrame(Rect(0, 0, 30, 20));
  EXPECT_TRUE(view->needsDisplay());
}

struct ContentModeCase {
  ContentMode mode;
  // Width allows a scale of 5 and height one of 4. Fit takes the smaller, 80×40 with 10 left on
  // each side; aspect fill takes the larger, 100×50, and centring it gives y = (40 - 50) / 2 = -5.
  // The unscaled modes keep 20×10, so Center is at (100 - 20) / 2 = 40 and (40 - 10) / 2 = 15.
  Rect expected;  // a 20×10 content in bounds (0, 0, 100, 40)
};

TEST(ViewLayout, ContentModesPlaceContentInTheBounds) {
  const std::vector<ContentModeCase> cases = {
      {ContentMode::ScaleToFill, Rect(0, 0, 100, 40)},
      {ContentMode::ScaleAspectFit, Rect(10, 0, 80, 40)},
      {ContentMode::ScaleAspectFill, Rect(0, -5, 100, 50)},
      {ContentMode::Center, Rect(40, 15, 20, 10)},
      {ContentMode::TopLeft, Rect(0, 0, 20, 10)},
      {ContentMode::BottomRight, Rect(80, 30, 20, 10)},
      {ContentMode::Top, Rect(40, 0, 20, 10)},
      {ContentMode::Right, Rect(80, 15, 20, 10)},
  };
  for (const ContentModeCase& row : cases) {
    SCOPED_TRACE(static_cast<int>(row.mode));
    EXPECT_EQ(rectForContentMode(row.mode, Size{20, 10}, Rect(0, 0, 100, 40)), row.expected);
  }
}

}  // namespace
}  // namespace platform
