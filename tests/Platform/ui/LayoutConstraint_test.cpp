// Constraint layout on view trees: exact frames from a full set, conflicts by priority, constants
// changed between passes, inequalities and intrinsic sizes.
#include "Platform/ui/layout/LayoutConstraint.h"

#include <gtest/gtest.h>

#include "Platform/foundation/Log.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/layout/ConstraintSolver.h"
#include "Platform/ui/views/View.h"

namespace platform {
namespace {

using A = LayoutAttribute;
constexpr LayoutRelation Eq = LayoutRelation::Equal;

std::shared_ptr<LayoutConstraint> pin(LayoutItem a, A aa, LayoutItem b, A ba, Float constant = 0) {
  return LayoutConstraint::constraintWithItem(std::move(a), aa, Eq, std::move(b), ba, 1, constant);
}
std::shared_ptr<LayoutConstraint> size(LayoutItem a, A aa, Float constant) {
  return LayoutConstraint::constraintWithItem(std::move(a), aa, Eq, nullptr, A::NotAnAttribute, 1, constant);
}

std::shared_ptr<View> placedView(const std::shared_ptr<View>& parent) {
  auto view = std::make_shared<View>();
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent->addSubview(view);
  return view;
}

// The keyboard's frame: candidate bar on top, side containers, key view, bottom row, a touch view
// over the key view and a background centred on it; the key view's height is the only optional size.
struct KeyboardTree {
  std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 320, 260));
  std::shared_ptr<LayoutGuide> top = std::make_shared<LayoutGuide>(LayoutGuide::Edge::Top, root);
  std::shared_ptr<LayoutGuide> bottom = std::make_shared<LayoutGuide>(LayoutGuide::Edge::Bottom, root);
  std::shared_ptr<View> candidates = placedView(root), left = placedView(root), right = placedView(root),
                        keys = placedView(root), touch = placedView(root), bottomRow = placedView(root),
                        background = placedView(root);
  std::shared_ptr<LayoutConstraint> leftWidth, keysHeight, topMargin;

  KeyboardTree(Float leftBonus, Float rightBonus) {
    background->setFrame(Rect(0, 0, 320, 200));
    leftWidth = size(left, A::Width, leftBonus);
    left->addConstraint(leftWidth);
    right->addConstraint(size(right, A::Width, rightBonus));
    keysHeight = size(keys, A::Height, 150);
    keysHeight->setPriority(900);
    keys->addConstraint(keysHeight);
    candidates->addConstraint(size(candidates, A::Height, 40));
    bottomRow->addConstraint(size(bottomRow, A::Height, 45));
    topMargin = pin(candidates, A::Top, top, A::Bottom, 6);
    root->addConstraints({
        pin(left, A::Left, root, A::Left),
        pin(right, A::Right, root, A::Right),
        pin(candidates, A::Left, left, A::Right),
        pin(candidates, A::Right, right, A::Left),
        pin(left, A::Top, candidates, A::Top),
        pin(right, A::Top, candidates, A::Top),
        pin(right, A::Bottom, root, A::Bottom),
        pin(left, A::Bottom, root, A::Bottom),
        pin(bottomRow, A::Left, left, A::Right),
        pin(bottomRow, A::Right, right, A::Left),
        pin(bottomRow, A::Bottom, bottom, A::Top, -4),
        topMargin,
        pin(background, A::CenterY, keys, A::CenterY),
        pin(keys, A::Top, candidates, A::Bottom),
        pin(keys, A::Left, left, A::Right),
        pin(keys, A::Right, right, A::Left),
        pin(keys, A::Bottom, bottomRow, A::Top),
        pin(keys, A::CenterX, touch, A::CenterX),
        pin(keys, A::CenterY, touch, A::CenterY),
        pin(keys, A::Height, touch, A::Height),
        pin(keys, A::Width, touch, A::Width),
    });
  }
};

TEST(LayoutConstraint, TheKeyboardsConstraintsGiveExactFramesAndTheKeyViewAbsorbsTheHeight) {
  const struct {
    Float rootHeight, leftBonus, rightBonus;
    Rect candidates, left, right, keys, bottomRow;
    Float backgroundMidY;
  } rows[] = {
      // 6 + 40 + 150 + 45 + 4 = 245: the key view grows by 15 in a root of 260.
      {260,
       20,
       30,
       {20, 6, 270, 40},
       {0, 6, 20, 254},
       {290, 6, 30, 254},
       {20, 46, 270, 165},
       {20, 211, 270, 45},
       128.5},
      // A shorter root: the key view shrinks; nothing else changes.
      {200, 20, 30, {20, 6, 270, 40}, {0, 6, 20, 194}, {290, 6, 30, 194}, {20, 46, 270, 105}, {20, 151, 270, 45}, 98.5},
      // No side containers: the column starts and ends at the root's edges.
      {260, 0, 0, {0, 6, 320, 40}, {0, 6, 0, 254}, {320, 6, 0, 254}, {0, 46, 320, 165}, {0, 211, 320, 45}, 128.5},
  };
  for (const auto& row : rows) {
    KeyboardTree tree(row.leftBonus, row.rightBonus);
    tree.root->setFrame(Rect(0, 0, 320, row.rootHeight));
    LogCapture log;
    tree.root->layoutIfNeeded();
    EXPECT_EQ(tree.candidates->frame(), row.candidates) << row.rootHeight;
    EXPECT_EQ(tree.left->frame(), row.left);
    EXPECT_EQ(tree.right->frame(), row.right);
    EXPECT_EQ(tree.keys->frame(), row.keys);
    EXPECT_EQ(tree.touch->frame(), row.keys);  // exactly over the key view
    EXPECT_EQ(tree.bottomRow->frame(), row.bottomRow);
    EXPECT_DOUBLE_EQ(tree.background->frame().origin.y + 100, row.backgroundMidY);
    EXPECT_EQ(tree.background->frame().size, (Size{320, 200}));  // its size was free: it stays
    EXPECT_TRUE(log.lines(LogChannel::SystemLog).empty()) << "no conflicts";
  }
}

TEST(LayoutConstraint, AChangedConstantMovesTheViewsAtTheNextPassOnly) {
  KeyboardTree tree(20, 30);
  tree.root->layoutIfNeeded();
  tree.leftWidth->setConstant(50);
  tree.topMargin->setConstant(0);
  EXPECT_EQ(tree.keys->frame().origin.x, 20);  // not inside the setter
  tree.root->layoutIfNeeded();
  EXPECT_EQ(tree.keys->frame(), Rect(50, 40, 240, 171));
  EXPECT_EQ(tree.candidates->frame(), Rect(50, 0, 240, 40));
}

TEST(LayoutConstraint, ConflictsDropTheLowerPriorityAndARequiredConflictIsLoggedWithBothItems) {
  auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto box = placedView(root);
  auto other = placedView(root);
  auto width40 = size(box, A::Width, 40);
  auto width60 = size(box, A::Width, 60);
  width60->setPriority(500);
  auto equalWidths = pin(box, A::Width, other, A::Width, 10);  // other = box - 10
  auto otherWidth = size(other, A::Width, 50);                 // contradicts: box would be 60
  root->addConstraints({width60, width40, equalWidths, otherWidth, pin(box, A::Left, root, A::Left),
                        pin(other, A::Left, root, A::Left)});
  LogCapture log;
  root->layoutIfNeeded();
  EXPECT_EQ(box->frame().size.width, 40);    // the optional 60 lost to the required 40
  EXPECT_EQ(other->frame().size.width, 30);  // the second required constraint was dropped
  const auto lines = log.lines(LogChannel::SystemLog);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("View "), std::string::npos);
  EXPECT_NE(lines[0].find(".width == 50"), std::string::npos) << lines[0];
}

TEST(LayoutConstraint, AnInequalityBoundsAFreeWidthAndIntrinsicSizesResist) {
  struct Labelish : View {
    Size intrinsicContentSize() const override { return {20, 12}; }
  };
  auto root = std::make_shared<View>(Rect(0, 0, 200, 100));
  auto button = std::make_shared<Labelish>();
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(button);
  auto atLeast30 = LayoutConstraint::constraintWithItem(button, A::Width, LayoutRelation::GreaterThanOrEqual, nullptr,
                                                        A::NotAnAttribute, 1, 30);
  LayoutConstraint::activateConstraints(
      {atLeast30, pin(button, A::Right, root, A::Right, -8), pin(button, A::CenterY, root, A::CenterY)});
  EXPECT_EQ(atLeast30->installedOn(), button);  // one item: installed on the item itself
  root->layoutIfNeeded();
  // The intrinsic 20 would hug it, but the required minimum of 30 wins; the height hugs 12.
  EXPECT_EQ(button->frame(), Rect(162, 44, 30, 12));

  atLeast30->setActive(false);
  root->layoutIfNeeded();
  EXPECT_EQ(button->frame(), Rect(172, 44, 20, 12));
}

TEST(LayoutConstraint, UnconstrainedAttributesKeepTheirFramesAndPlaceholdersDoNothing) {
  auto root = std::make_shared<View>(Rect(0, 0, 200, 100));
  auto inner = std::make_shared<View>(Rect(10, 10, 100, 50));
  root->addSubview(inner);  // translates its frame: fixed where it is
  auto child = std::make_shared<View>(Rect(3, 4, 5, 6));
  child->setTranslatesAutoresizingMaskIntoConstraints(false);
  inner->addSubview(child);
  inner->addConstraint(LayoutConstraint::make());  // a placeholder is never installed
  EXPECT_TRUE(inner->constraints().empty());
  auto rightEdge = pin(child, A::Right, root, A::Right, -10);
  LayoutConstraint::activateConstraints({rightEdge});
  EXPECT_EQ(rightEdge->installedOn(), root);  // the items' nearest common ancestor
  root->layoutIfNeeded();
  // Right edge at 190 in the root, inside `inner` at 10: x = 175; the rest as it was.
  EXPECT_EQ(child->frame(), Rect(175, 4, 5, 6));
  EXPECT_EQ(inner->frame(), Rect(10, 10, 100, 50));

  // A constraint whose view is gone does nothing.
  auto gone = std::make_shared<View>();
  gone->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addConstraint(pin(gone, A::Left, root, A::Left));
  gone.reset();
  root->setNeedsLayout();
  root->layoutIfNeeded();
  EXPECT_EQ(child->frame(), Rect(175, 4, 5, 6));
}

// The solver alone: an optional inequality bounds what the equalities leave free.
TEST(ConstraintSolver, InequalitiesBoundFreeUnknownsBeforeTheirDefaultsApply) {
  // x0 + x1 = 100 (required); x1 <= 30 @500; defaults 10 and 90.
  std::vector<SolverRow> rows{
      {{{0, 1.0}, {1, 1.0}}, -100, SolverRelation::Equal, 1000, 0},
      {{{1, 1.0}}, -30, SolverRelation::LessOrEqual, 500, 1},
  };
  SolverResult result = solveLinearRelations(2, rows, {10, 90});
  EXPECT_NEAR(result.values[0], 70, 1e-9);
  EXPECT_NEAR(result.values[1], 30, 1e-9);
  EXPECT_TRUE(result.dropped.empty());
  // Satisfied by the defaults: nothing is pulled tight.
  result = solveLinearRelations(2, rows, {80, 20});
  EXPECT_NEAR(result.values[1], 20, 1e-9);
}

// A controller's constraints, built in its update pass, place its views in the same layout pass.
TEST(LayoutConstraint, AControllersUpdatePassRunsBeforeTheSolveAndItsGuidesAreItems) {
  struct Controller : ViewController {
    std::shared_ptr<View> bar;
    int updates = 0;
    void updateViewConstraints() override {
      ++updates;
      bar = placedView(view());
      view()->addConstraints({pin(bar, A::Top, topLayoutGuide(), A::Bottom, 6),
                              pin(bar, A::Bottom, bottomLayoutGuide(), A::Top, -4), pin(bar, A::Left, view(), A::Left),
                              pin(bar, A::Right, view(), A::Right)});
      ViewController::updateViewConstraints();
    }
  };
  auto controller = std::make_shared<Controller>();
  controller->view()->setFrame(Rect(0, 0, 300, 200));
  controller->view()->layoutIfNeeded();
  ASSERT_TRUE(controller->bar);
  EXPECT_EQ(controller->bar->frame(), Rect(0, 6, 300, 190));
  controller->view()->setNeedsLayout();
  controller->view()->layoutIfNeeded();
  EXPECT_EQ(controller->updates, 1);  // only when marked
  controller->topLayoutGuide()->setLength(20);
  controller->view()->layoutIfNeeded();
  EXPECT_EQ(controller->bar->frame(), Rect(0, 26, 300, 170));
}

}  // namespace
}  // namespace platform
