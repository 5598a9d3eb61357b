/*
 * Checks the view tree: subview order and the matching layer order, ownership, the callbacks sent
 * on a move, tag search, inherited tint and the setters that write through to the layer. Order is
 * compared as short strings such as "ab*c", so a failure shows the whole arrangement. Callbacks
 * are compared as a journal whose superview and window entries also tell whether there was one at
 * that moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

// Subview names back to front, and the superlayer's sublayers by the same names ("free" for a
// layer that backs no view of the list).
struct Named {
  std::vector<std::shared_ptr<View>> views;
  // Runs parallel to views: names[i] belongs to views[i]. views holds shared pointers, so a view
  // taken out of its parent stays alive and can still be named.
  std::vector<std::string> names;
  std::string nameOf(const View* v) const {
    for (std::size_t i = 0; i < views.size(); ++i) {
      if (views[i].get() == v) return names[i];
    }
    return "?";
  }
  std::string subviews(const View& parent) const {
    std::string out;
    for (const auto& v : parent.subviews()) out += nameOf(v.get());
    return out;
  }
  std::string sublayers(const View& parent) const {
    std::string out;
    for (const auto& l : parent.layer()->sublayers()) out += l->view() ? nameOf(l->view()) : std::string("*");
    return out;
  }
};

struct OrderCase {
  const char* name;
  // Receives a parent holding a, b and c. n.views[3] is d, not yet in the tree, and n.views[4] is
  // e, which is in no tree at all and serves as the stranger.
  std::function<void(View& parent, Named& n)> change;
  const char* subviews;
  const char* sublayers;  // "*" is a free layer added between b and c
};

TEST(ViewTree, SubviewsAndTheirLayersKeepOneOrder) {
  // A subview index is not a layer index: inserting at 2 puts d's layer directly below c's, above
  // the free layer, giving "ab*dc" rather than "abd*c". For a view that is already a subview the
  // index counts after it is taken out: without a the list is "bc", so index 2 is the end and the
  // result is "bca".
  const std::vector<OrderCase> cases = {
      {"as built", [](View&, Named&) {}, "abc", "ab*c"},
      {"add appends", [](View& p, Named& n) { p.addSubview(n.views[3]); }, "abcd", "ab*cd"},
      {"insert at 0", [](View& p, Named& n) { p.insertSubviewAt(n.views[3], 0); }, "dabc", "dab*c"},
      {"insert at 2 goes below c", [](View& p, Named& n) { p.insertSubviewAt(n.views[3], 2); }, "abdc", "ab*dc"},
      {"insert past the end appends", [](View& p, Named& n) { p.insertSubviewAt(n.views[3], 99); }, "abcd", "ab*cd"},
      {"insert above a", [](View& p, Named& n) { p.insertSubviewAbove(n.views[3], n.views[0].get()); }, "adbc",
       "adb*c"},
      {"insert below c", [](View& p, Named& n) { p.insertSubviewBelow(n.views[3], n.views[2].get()); }, "abdc",
       "ab*dc"},
      {"insert below a stranger appends", [](View& p, Named& n) { p.insertSubviewBelow(n.views[3], n.views[4].get()); },
       "abcd", "ab*cd"},
      {"bring a to front", [](View& p, Named& n) { p.bringSubviewToFront(n.views[0].get()); }, "bca", "b*ca"},
      {"send c to back", [](View& p, Named& n) { p.sendSubviewToBack(n.views[2].get()); }, "cab", "cab*"},
      {"re-adding a subview moves it to the front", [](View& p, Named& n) { p.addSubview(n.views[0]); }, "bca", "b*ca"},
      {"moving a subview up by index", [](View& p, Named& n) { p.insertSubviewAt(n.views[0], 2); }, "bca", "b*ca"},
      {"remove b", [](View&, Named& n) { n.views[1]->removeFromSuperview(); }, "ac", "a*c"},
  };
  for (const OrderCase& row : cases) {
    SCOPED_TRACE(row.name);
    LogCapture log;
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    Named n;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      n.views.push_back(std::make_shared<View>());
      n.names.push_back(name);
    }
    for (int i = 0; i < 3; ++i) parent->addSubview(n.views[i]);
    // The free layer goes directly above b's, after c was added, so there are four sublayers
    // against three subviews. Without it, code that used one index for both lists could pass.
    parent->layer()->insertSublayerAbove(Layer::make(), n.views[1]->layer().get());
    row.change(*parent, n);
    EXPECT_EQ(n.subviews(*parent), row.subviews);
    EXPECT_EQ(n.sublayers(*parent), row.sublayers);
    for (const auto& v : parent->subviews()) EXPECT_EQ(v->superview(), parent);
  }
}

TEST(ViewTree, AViewHasOneSuperviewAndTheSuperviewOwnsIt) {
  auto first = std::make_shared<View>();
  auto second = std::make_shared<View>();
  std::weak_ptr<View> child;
  {
    auto made = std::make_shared<View>();
    child = made;
    first->addSubview(made);
  }
  ASSERT_FALSE(child.expired()) << "the superview keeps its subview alive";
  second->addSubview(child.lock());
  EXPECT_TRUE(first->subviews().empty());
  EXPECT_EQ(child.lock()->superview(), second);
  EXPECT_EQ(child.lock()->layer()->superlayer(), second->layer());
  // The temporary from lock() holds the view during the call and is gone at the end of the
  // statement. first gave the view up in the move, so nothing owns it after that and the weak
  // pointer expires.
  child.lock()->removeFromSuperview();
  EXPECT_TRUE(child.expired());

  // The superview is not owned by its subviews.
  auto kept = std::make_shared<View>();
  std::weak_ptr<View> parent;
  {
    auto made = std::make_shared<View>();
    parent = made;
    made->addSubview(kept);
  }
  // made was the only owner, so the parent died at the end of the block. kept must then report no
  // superview, and its layer no superlayer, instead of pointers to what was destroyed.
  EXPECT_TRUE(parent.expired());
  EXPECT_EQ(kept->superview(), nullptr);
  EXPECT_EQ(kept->layer()->superlayer(), nullptr);
}

TEST(ViewTree, CyclesAndNullViewsAreRefusedAndLogged) {
  LogCapture log;
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  a->addSubview(b);
  // Three refused calls: a view into itself, a view into its own descendant, and null. They log 3
  // lines in all and leave the tree as it was, with b alone under a.
  a->addSubview(a);
  b->addSubview(a);
  a->addSubview(nullptr);
  EXPECT_EQ(a->subviews().size(), 1u);
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_TRUE(b->subviews().empty());
  EXPECT_EQ(log.lines(LogChannel::SystemLog).size(), 3u);
}

// Records the callbacks it gets, with the window it is in at the time.
class CallbackView : public View {
 public:
  CallbackView(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}
  void willMoveToSuperview(View* s) override { note("willMoveToSuperview", s != nullptr); }
  // The will callbacks judge by their argument, the did callbacks by the view's current state, so
  // a did entry without "(none)" proves that the link was already in place when it was sent.
  void didMoveToSuperview() override { note("didMoveToSuperview", superview() != nullptr); }
  void willMoveToWindow(Window* w) override { note("willMoveToWindow", w != nullptr); }
  void didMoveToWindow() override { note("didMoveToWindow", window() != nullptr); }
  void didAddSubview(View*) override { note("didAddSubview", true); }
  void willRemoveSubview(View*) override { note("willRemoveSubview", true); }

 private:
  void note(const char* what, bool present) { journal_->push_back(name_ + "." + what + (present ? "" : "(none)")); }
  std::string name_;
  std::vector<std::string>* journal_;
};

TEST(ViewTree, MovingIntoAndOutOfAWindowTellsTheWholeSubtree) {
  std::vector<std::string> journal;
  auto window = std::make_shared<Window>(Rect(0, 0, 100, 100));
  auto host = std::make_shared<CallbackView>("host", &journal);
  auto parent = std::make_shared<CallbackView>("parent", &journal);
  auto child = std::make_shared<CallbackView>("child", &journal);
  window->addSubview(host);
  parent->addSubview(child);
  journal.clear();

  // Window callbacks run parent before child, both wills before either did, inside the superview
  // pair of the moved view. child gets no superview callback, because its own superview is still
  // parent. host hears of its new subview last.
  host->addSubview(parent);
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "parent.willMoveToSuperview",
                         "parent.willMoveToWindow",
                         "child.willMoveToWindow",
                         "parent.didMoveToWindow",
                         "child.didMoveToWindow",
                         "parent.didMoveToSuperview",
                         "host.didAddSubview",
                     }));
  EXPECT_EQ(child->window(), window.get());

  journal.clear();
  parent->removeFromSuperview();
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "parent.willMoveToSuperview(none)",
                         "parent.willMoveToWindow(none)",
                         "child.willMoveToWindow(none)",
                         "host.willRemoveSubview",
                         "parent.didMoveToWindow(none)",
                         "child.didMoveToWindow(none)",
                         "parent.didMoveToSuperview(none)",
                     }));
  EXPECT_EQ(child->window(), nullptr);

  // A move between two views outside any window tells of no window.
  journal.clear();
  auto other = std::make_shared<View>();
  other->addSubview(parent);
  EXPECT_EQ(journal, (std::vector<std::string>{"parent.willMoveToSuperview", "parent.didMoveToSuperview"}));
}

TEST(ViewTree, ViewWithTagSearchesTheSubtreeDepthFirst) {
  auto root = std::make_shared<View>();
  auto a = std::make_shared<View>();
  auto a1 = std::make_shared<View>();
  auto b = std::make_shared<View>();
  a1->setTag(7);
  b->setTag(7);
  root->addSubview(a);
  a->addSubview(a1);
  root->addSubview(b);
  // Both a1 and b carry 7. b is nearer to root, so a breadth-first search would return it;
  // depth-first reaches a1 through a first. Tag 0 finds root itself, as the search includes the
  // receiver and an unset tag is 0.
  EXPECT_EQ(root->viewWithTag(7), a1.get());
  EXPECT_EQ(root->viewWithTag(8), nullptr);
  EXPECT_EQ(root->viewWithTag(0), root.get());
  EXPECT_TRUE(a1->isDescendantOfView(root.get()));
  EXPECT_FALSE(root->isDescendantOfView(a1.get()));
}

class TintWatcher : public View {
 public:
  void tintColorDidChange() override { ++changes; }
  int changes = 0;
};

TEST(ViewTree, TintColourIsInheritedUntilAViewSetsItsOwn) {
  const Color red = Color::fromRGBA(1, 0, 0, 1);
  const Color blue = Color::fromRGBA(0, 0, 1, 1);
  auto root = std::make_shared<View>();
  auto middle = std::make_shared<TintWatcher>();
  auto leaf = std::make_shared<TintWatcher>();
  root->addSubview(middle);
  middle->addSubview(leaf);
  EXPECT_EQ(leaf->tintColor(), Color::fromRGBA(0, 122.0 / 255, 1, 1)) << "the system's blue by default";
  root->setTintColor(red);
  EXPECT_EQ(leaf->tintColor(), red);
  EXPECT_EQ(leaf->changes, 1);
  // leaf is told when its inherited colour changes, not only when its own is set. Once middle has
  // blue, root's later green is hidden from leaf, so its count stays at 2.
  middle->setTintColor(blue);
  EXPECT_EQ(leaf->tintColor(), blue);
  EXPECT_EQ(leaf->changes, 2);
  root->setTintColor(Color::fromRGBA(0, 1, 0, 1));
  EXPECT_EQ(leaf->tintColor(), blue) << "a view's own tint hides its ancestors'";
  EXPECT_EQ(leaf->changes, 2);
  leaf->removeFromSuperview();
  // The default tint has green at 122/255, so it differs from the pure blue that leaf inherited
  // from middle.
  EXPECT_NE(leaf->tintColor(), blue);
  EXPECT_EQ(leaf->changes, 3) << "leaving the tree changes the inherited tint";
}

TEST(ViewTree, LookSettersReachTheLayer) {
  LogCapture log;
  auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
  view->setBackgroundColor(Color::fromRGBA(1, 0, 0, 1));
  view->setAlpha(0.5);
  view->setHidden(true);
  view->setClipsToBounds(true);
  const LayerValues& v = view->layer()->modelValues();
  EXPECT_EQ(v.backgroundColor, Color::fromRGBA(1, 0, 0, 1));
  EXPECT_EQ(v.opacity, 0.5);
  EXPECT_TRUE(v.hidden);
  EXPECT_TRUE(v.masksToBounds);
  view->setBackgroundColor(std::nullopt);
  EXPECT_EQ(view->layer()->backgroundColor(), Color::clear());
  // 3 is out of range: alpha is held at 1, and the log line speaks of opacity, the layer's name
  // for the value.
  view->setAlpha(3);
  EXPECT_EQ(view->alpha(), 1);
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "opacity"));
}

}  // namespace
}  // namespace platform
