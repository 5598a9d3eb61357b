// Constraints, layout guides and the constraint pass of a view tree.
#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <typeinfo>

#include "Platform/foundation/Log.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/layout/ConstraintSolver.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/views/View.h"

namespace platform {

// ---- Layout guides and items ----

void LayoutGuide::setLength(Float length) {
  // NaN and infinities become 0 and negative lengths are raised to 0, so layoutFrame and the
  // constraint pass work with a finite length that is not negative.
  length_ = std::isfinite(length) ? std::max<Float>(length, 0) : 0;
  if (auto owner = owningView()) owner->setNeedsLayout();
}

Rect LayoutGuide::layoutFrame() const {
  const auto owner = owningView();
  const Size size = owner ? owner->bounds().size : Size{};
  // With an owner 100 high, a bottom guide of length 20 starts at y = 80, while a top guide starts
  // at 0.
  return edge_ == Edge::Top ? Rect(0, 0, size.width, length_) : Rect(0, size.height - length_, size.width, length_);
}

// A view hosts itself and a guide is hosted by its owning view. The item holds weak references, so
// this is also null once the view or guide has been destroyed.
std::shared_ptr<View> LayoutItem::hostView() const {
  if (auto view = view_.lock()) return view;
  if (auto guide = guide_.lock()) return guide->owningView();
  return nullptr;
}

// ---- Constraints ----

std::string describeView(const View& view) {
  const char* mangled = typeid(view).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence the free below, which accepts null as
  // well. When demangling fails, the raw type name is used instead.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // The prefix is 10 characters long, and rfind with position 0 matches it at the start of the
  // name only.
  if (name.rfind("platform::", 0) == 0) name.erase(0, 10);
  char address[32];
  std::snprintf(address, sizeof address, " %p", static_cast<const void*>(&view));
  return name + address;
}

const char* layoutAttributeName(LayoutAttribute attribute) {
  switch (attribute) {
    case LayoutAttribute::NotAnAttribute:
      return "none";
    case LayoutAttribute::Left:
      return "left";
    case LayoutAttribute::Right:
      return "right";
    case LayoutAttribute::Top:
      return "top";
    case LayoutAttribute::Bottom:
      return "bottom";
    case LayoutAttribute::Leading:
      return "leading";
    case LayoutAttribute::Trailing:
      return "trailing";
    case LayoutAttribute::Width:
      return "width";
    case LayoutAttribute::Height:
      return "height";
    case LayoutAttribute::CenterX:
      return "centerX";
    case LayoutAttribute::CenterY:
      return "centerY";
    case LayoutAttribute::TopMargin:
      return "topMargin";
  }
  return "?";
}

namespace {

std::string describeItem(const LayoutItem& item) {
  if (auto view = item.view()) return describeView(*view);
  if (auto guide = item.guide()) {
    const auto owner = guide->owningView();
    return std::string(guide->edge() == LayoutGuide::Edge::Top ? "top" : "bottom") + " layout guide of " +
           (owner ? describeView(*owner) : std::string("nothing"));
  }
  return "nothing";
}

// Attributes not listed here count as vertical, NotAnAttribute included. This is why run() removes
// constraints whose first attribute is NotAnAttribute before either axis is solved.
bool isHorizontal(LayoutAttribute a) {
  return a == LayoutAttribute::Left || a == LayoutAttribute::Right || a == LayoutAttribute::Leading ||
         a == LayoutAttribute::Trailing || a == LayoutAttribute::Width || a == LayoutAttribute::CenterX;
}

// Climbs from `a` and returns the first view that is `b` or contains it, so `a` itself is the
// answer when `b` lies inside it. The result is null when the two have no common ancestor, or when
// `b` is given without `a`.
std::shared_ptr<View> nearestCommonAncestor(const std::shared_ptr<View>& a, const std::shared_ptr<View>& b) {
  if (!b) return a;  // a constraint of one item lives on the item
  for (auto v = a; v; v = v->superview()) {
    if (b.get() == v.get() || b->isDescendantOfView(v.get())) return v;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<LayoutConstraint> LayoutConstraint::constraintWithItem(LayoutItem first, LayoutAttribute firstAttribute,
                                                                       LayoutRelation relation, LayoutItem second,
                                                                       LayoutAttribute secondAttribute,
                                                                       Float multiplier, Float constant) {
  auto c = make();
  c->first_ = std::move(first);
  c->firstAttribute_ = firstAttribute;
  c->relation_ = relation;
  c->second_ = std::move(second);
  c->secondAttribute_ = secondAttribute;
  // The replacements are stored before the log call below, so the description it prints shows the
  // values that are really in use.
  c->multiplier_ = std::isfinite(multiplier) ? multiplier : 1;
  c->constant_ = std::isfinite(constant) ? constant : 0;
  if (!std::isfinite(multiplier) || !std::isfinite(constant)) {
    systemLog("Layout: a constraint with a non-finite multiplier or constant uses 1 and 0: " + c->description());
  }
  return c;
}

void LayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (const auto& c : constraints) {
    if (c) c->setActive(true);
  }
}

void LayoutConstraint::deactivateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (const auto& c : constraints) {
    if (c) c->setActive(false);
  }
}

void LayoutConstraint::markLayout() const {
  if (auto view = installedOn()) view->setNeedsLayout();
}

void LayoutConstraint::setConstant(Float constant) {
  if (!std::isfinite(constant)) {
    systemLog("Layout: a non-finite constant is ignored: " + description());
    return;
  }
  // Setting the same value again requests no layout.
  if (constant == constant_) return;
  constant_ = constant;
  markLayout();
}

void LayoutConstraint::setPriority(LayoutPriority priority) {
  // A priority that is not finite becomes required, and the rest are clamped, so 0 is stored as 1.
  priority_ = std::clamp<LayoutPriority>(std::isfinite(priority) ? priority : LayoutPriorityRequired, 1,
                                         LayoutPriorityRequired);
  markLayout();
}

void LayoutConstraint::setActive(bool active) {
  if (active == isActive()) return;
  if (!active) {
    // Removal goes through the host view, which drops its owning reference and clears the
    // constraint's link back to it in one place.
    installedOn()->removeConstraint(this);
    return;
  }
  // The host is the lowest view whose subtree holds both items, or the first item's own host when
  // the second has none. Activation therefore needs the views to be in one tree already.
  const auto host = nearestCommonAncestor(first_.hostView(), second_.hostView());
  if (!host) {
    // An empty first item is a placeholder, which addConstraint ignores too, so it is passed over
    // without a log line.
    if (!first_.isEmpty())
      systemLog("Layout: the items of a constraint share no view tree; not activated: " + description());
    return;
  }
  host->addConstraint(shared_from_this());
}

std::string LayoutConstraint::description() const {
  const char* relation = relation_ == LayoutRelation::Equal             ? "=="
                         : relation_ == LayoutRelation::LessThanOrEqual ? "<="
                                                                        : ">=";
  // For a multiplier of 2, a constant of 8 and a priority of 750, the text has the form "A.width
  // == B.width * 2.000000 + 8.000000 @750". A negative constant reads "+ -8.000000".
  std::string text = describeItem(first_) + "." + layoutAttributeName(firstAttribute_) + " " + relation + " ";
  if (!second_.isEmpty() && secondAttribute_ != LayoutAttribute::NotAnAttribute) {
    text += describeItem(second_) + "." + layoutAttributeName(secondAttribute_);
    if (multiplier_ != 1) text += " * " + std::to_string(multiplier_);
    text += " + ";
  }
  text += std::to_string(constant_);
  if (priority_ != LayoutPriorityRequired) text += " @" + std::to_string(static_cast<int>(priority_));
  if (!identifier_.empty()) text += " (" + identifier_ + ")";
  return text;
}

// ---- Views' constraint members ----

void View::addConstraint(std::shared_ptr<LayoutConstraint> constraint) {
  if (!constraint || constraint->first_.isEmpty()) return;  // a placeholder
  if (constraint->installedOn().get() == this) return;
  // A constraint is installed on one view at a time. The old host must let go before the new link
  // is set, because removeConstraint resets installedOn_ and would otherwise wipe out the new one.
  // The parameter keeps the constraint alive in between.
  if (auto other = constraint->installedOn()) other->removeConstraint(constraint.get());
  // The link back is weak because the view owns the constraint through constraints_; a strong one
  // would form a cycle that keeps both alive.
  constraint->installedOn_ = weak_from_this();
  constraints_.push_back(std::move(constraint));
  setNeedsLayout();
}

void View::addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (const auto& c : constraints) addConstraint(c);
}

void View::removeConstraint(const LayoutConstraint* constraint) {
  const auto it = std::find_if(constraints_.begin(), constraints_.end(),
                               [&](const std::shared_ptr<LayoutConstraint>& c) { return c.get() == constraint; });
  // A constraint that is not installed here changes nothing and requests no layout.
  if (it == constraints_.end()) return;
  (*it)->installedOn_.reset();
  // Erasing can release the last owner and invalidates the iterator, so the link back had to be
  // cleared before this.
  constraints_.erase(it);
  setNeedsLayout();
}

void View::removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (const auto& c : constraints) removeConstraint(c.get());
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
  if (translates == translatesAutoresizingMask_) return;
  translatesAutoresizingMask_ = translates;
  setNeedsLayout();
  // The flag decides whether the constraint pass may place this view within its superview, so the
  // superview's layout is affected as well.
  if (auto up = superview()) up->setNeedsLayout();
}

LayoutPriority View::contentHuggingPriority(LayoutAxis axis) const { return hugging_[static_cast<int>(axis)]; }
void View::setContentHuggingPriority(LayoutPriority priority, LayoutAxis axis) {
  // solveAxis uses this as the priority of the row that keeps the view from growing past its
  // intrinsic size on this axis.
  hugging_[static_cast<int>(axis)] = priority;
  setNeedsLayout();
}
LayoutPriority View::contentCompressionResistancePriority(LayoutAxis axis) const {
  return compressionResistance_[static_cast<int>(axis)];
}
void View::setContentCompressionResistancePriority(LayoutPriority priority, LayoutAxis axis) {
  // The counterpart of hugging: solveAxis uses this for the row that keeps the view from shrinking
  // below its intrinsic size.
  compressionResistance_[static_cast<int>(axis)] = priority;
  setNeedsLayout();
}

void View::updateConstraints() {
  if (viewController_) ViewControllerHooks::updateConstraints(*viewController_);
}

void View::updateConstraintsIfNeeded() {
  // updateConstraints can run arbitrary overrides. Holding a reference to this view and looping
  // over a copy of the subviews keeps the walk valid if an override changes the hierarchy.
  auto keep = shared_from_this();
  const std::vector<std::shared_ptr<View>> current = subviews_;
  for (const auto& subview : current) subview->updateConstraintsIfNeeded();
  if (needsUpdateConstraints_) {
    // Subviews have been updated by now. The flag is cleared before the call so that a request
    // made inside updateConstraints is kept for the next pass instead of being erased.
    needsUpdateConstraints_ = false;
    updateConstraints();
  }
}

// ---- The constraint pass ----

namespace {

constexpr Float kTopLayoutMargin = 8;

// sum(coefficient × unknown) + constant.
struct Linear {
  std::map<std::size_t, double> terms;
  double constant = 0;

  // Changes this expression in place and returns it for chaining, so callers copy a value first
  // when they still need it. Adding x + 2 with factor -0.5 to x + 5 gives 0.5x + 4.
  Linear& add(const Linear& other, double factor = 1) {
    for (const auto& [unknown, coefficient] : other.terms) terms[unknown] += factor * coefficient;
    constant += factor * other.constant;
    return *this;
  }
};

Linear constantOf(double value) { return Linear{{}, value}; }
Linear unknownOf(std::size_t index) { return Linear{{{index, 1.0}}, 0}; }

// One axis of an item's rectangle in the root's coordinates.
struct Span {
  Linear min, size;
};

// One constraint pass over a whole tree: gather the constraints, choose the views to place, solve
// the two axes separately, then write the frames. An object serves a single run, as its lists are
// not cleared, and its raw view pointers need the tree to stay as it is until the run ends.
class TreePass {
 public:
  explicit TreePass(View& root) : root_(root) {}

  void run();

 private:
  void collect(View& view);
  bool isUnknown(const View& view) const { return unknownIndex_.count(&view) > 0; }
  // Unknowns of one axis: the sizes of the placed views first, then their minimum edges, so that
  // a view whose size nothing fixes keeps it and moves (the solver gives defaults in index order).
  std::size_t sizeUnknown(const View& view) const { return unknownIndex_.at(&view); }
  // With 3 placed views, the view at index 1 has its size at unknown 1 and its minimum edge at
  // unknown 4. Both axes use the same numbering, each in its own solve.
  std::size_t minUnknown(const View& view) const { return unknownViews_.size() + unknownIndex_.at(&view); }

  // The origin of `view`'s bounds space in root coordinates, along one axis.
  Linear boundsOrigin(const View& view, bool horizontal) const;
  Span spanOf(const View& view, bool horizontal) const;
  std::optional<Span> spanOf(const LayoutItem& item, bool horizontal) const;
  std::optional<Linear> attributeOf(const LayoutItem& item, LayoutAttribute attribute) const;
  void solveAxis(bool horizontal, std::vector<double>& values);
  void apply(View& view, const std::vector<double>& xs, const std::vector<double>& ys);
  // The root coordinates of the origin of `view`'s bounds space, read from the frames as they are.
  Point rootOriginOfBounds(const View* view) const;

  View& root_;
  bool marked_ = false;
  // A constraint's position in this list is its row id in the solver, so the list must not change
  // between building the rows and reading the dropped ids.
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
  std::vector<View*> unknownViews_;  // in tree order, parents first
  std::map<const View*, std::size_t> unknownIndex_;
};

// A view's constraints are listed ahead of its subviews' own, and one view that needs layout is
// enough to make the whole tree solve.
void TreePass::collect(View& view) {
  marked_ = marked_ || view.needsLayout();
  for (const auto& c : view.constraints()) constraints_.push_back(c);
  for (const auto& subview : view.subviews()) collect(*subview);
}

Linear TreePass::boundsOrigin(const View& view, bool horizontal) const {
  const Rect bounds = view.bounds();
  const Float boundsMin = horizontal ? bounds.origin.x : bounds.origin.y;
  if (&view == &root_) return constantOf(0);  // the root's bounds space is the root space
  Span span = spanOf(view, horizontal);
  // Subtracting the bounds origin accounts for scrolled content: a view whose minimum edge is at
  // 100 and whose bounds start at 30 has its bounds origin at 70, so a subview at 10 lands at 80.
  return span.min.add(constantOf(-boundsMin));
}

Span TreePass::spanOf(const View& view, bool horizontal) const {
  if (&view == &root_) {
    const Rect b = view.bounds();
    return {constantOf(horizontal ? b.origin.x : b.origin.y), constantOf(horizontal ? b.size.width : b.size.height)};
  }
  // A placed view is described by its two unknowns alone, whatever its frame is now.
  if (isUnknown(view)) return {unknownOf(minUnknown(view)), unknownOf(sizeUnknown(view))};
  const Rect f = view.frame();
  const auto superview = view.superview();
  // A view that keeps its frame still moves with its superview. Inside a placed superview whose
  // bounds start at 0, a frame at x = 10 becomes that superview's unknown minimum plus 10. The
  // mutual recursion with boundsOrigin ends at the root or at a placed view.
  Linear min = superview ? boundsOrigin(*superview, horizontal) : Linear{};
  min.add(constantOf(horizontal ? f.origin.x : f.origin.y));
  return {min, constantOf(horizontal ? f.size.width : f.size.height)};
}

std::optional<Span> TreePass::spanOf(const LayoutItem& item, bool horizontal) const {
  if (auto view = item.view()) return spanOf(*view, horizontal);
  auto guide = item.guide();
  if (!guide) return std::nullopt;
  auto owner = guide->owningView();
  if (!owner) return std::nullopt;
  const Span ownerSpan = spanOf(*owner, horizontal);
  Linear origin = boundsOrigin(*owner, horizontal);
  // Along the horizontal axis either guide spans its owner's full width; its length matters only
  // vertically.
  if (horizontal) return Span{origin, ownerSpan.size};
  if (guide->edge() == LayoutGuide::Edge::Top) return Span{origin, constantOf(guide->length())};
  // The owner's height may be an unknown, so the guide's top edge stays an expression. For a fixed
  // height of 600 and a length of 50 it is the origin plus 550.
  origin.add(ownerSpan.size).add(constantOf(-guide->length()));
  return Span{origin, constantOf(guide->length())};
}

std::optional<Linear> TreePass::attributeOf(const LayoutItem& item, LayoutAttribute attribute) const {
  const auto span = spanOf(item, isHorizontal(attribute));
  if (!span) return std::nullopt;
  switch (attribute) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Leading:
    case LayoutAttribute::Top:
      return span->min;
    case LayoutAttribute::TopMargin:
      return Linear(span->min).add(constantOf(kTopLayoutMargin));
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing:
    case LayoutAttribute::Bottom:
      return Linear(span->min).add(span->size);
    case LayoutAttribute::CenterX:
    case LayoutAttribute::CenterY:
      // A minimum of 20 and a size of 100 give a center of 70.
      return Linear(span->min).add(span->size, 0.5);
    case LayoutAttribute::Width:
    case LayoutAttribute::Height:
      return span->size;
    case LayoutAttribute::NotAnAttribute:
      return std::nullopt;
  }
  return std::nullopt;
}

// The row compares the whole expression with 0, so callers must have moved both sides of a
// relation into it.
SolverRow rowOf(const Linear& expression, SolverRelation relation, double priority, std::size_t id) {
  SolverRow row;
  for (const auto& [unknown, coefficient] : expression.terms) row.terms.emplace_back(unknown, coefficient);
  row.constant = expression.constant;
  row.relation = relation;
  row.priority = priority;
  row.id = id;
  return row;
}

void TreePass::solveAxis(bool horizontal, std::vector<double>& values) {
  std::vector<SolverRow> rows;
  for (std::size_t i = 0; i < constraints_.size(); ++i) {
    const LayoutConstraint& c = *constraints_[i];
    // Checking the first attribute is enough, because run() has already removed constraints that
    // relate attributes of different axes.
    if (isHorizontal(c.firstAttribute()) != horizontal) continue;
    const auto first = attributeOf(c.firstItem(), c.firstAttribute());
    if (!first) continue;
    Linear expression = *first;
    const bool hasSecond = !c.secondItem().isEmpty() && c.secondAttribute() != LayoutAttribute::NotAnAttribute;
    if (hasSecond) {
      const auto second = attributeOf(c.secondItem(), c.secondAttribute());
      if (!second) continue;
      expression.add(*second, -c.multiplier());
    }
    // Everything now stands on the left side: first == 2 × second + 10 becomes first - 2 × second
    // - 10 == 0, and inequalities keep their direction.
    expression.add(constantOf(-c.constant()));
    const SolverRelation relation = c.relation() == LayoutRelation::Equal             ? SolverRelation::Equal
                                    : c.relation() == LayoutRelation::LessThanOrEqual ? SolverRelation::LessOrEqual
                                                                                      : SolverRelation::GreaterOrEqual;
    rows.push_back(rowOf(expression, relation, c.priority(), i));
  }
  // Intrinsic sizes: resist shrinking below and growing past them.
  const std::size_t intrinsicId = constraints_.size();
  const LayoutAxis axis = horizontal ? LayoutAxis::Horizontal : LayoutAxis::Vertical;
  for (View* view : unknownViews_) {
    const Size intrinsic = view->intrinsicContentSize();
    const Float length = horizontal ? intrinsic.width : intrinsic.height;
    // A negative or NaN intrinsic length means the view has no natural size on this axis, so it
    // gets neither row.
    if (!(length >= 0)) continue;
    // For an intrinsic width of 80 the expression is size - 80. The first row asks for it to be at
    // least 0 and the second for at most 0, which together ask for exactly 80, each at its own
    // priority.
    const Linear size = Linear(unknownOf(sizeUnknown(*view))).add(constantOf(-length));
    rows.push_back(
        rowOf(size, SolverRelation::GreaterOrEqual, view->contentCompressionResistancePriority(axis), intrinsicId));
    rows.push_back(rowOf(size, SolverRelation::LessOrEqual, view->contentHuggingPriority(axis), intrinsicId));
  }

  std::vector<double> defaults(unknownViews_.size() * 2);
  for (View* view : unknownViews_) {
    // Where the view is now, with every frame as it stands.
    const Rect f = view->frame();
    // Frames are relative to the superview's bounds space while the unknowns are in root
    // coordinates, so the origin is added here and subtracted again in apply().
    const Point origin = rootOriginOfBounds(view->superview().get());
    defaults[minUnknown(*view)] = horizontal ? f.origin.x + origin.x : f.origin.y + origin.y;
    defaults[sizeUnknown(*view)] = horizontal ? f.size.width : f.size.height;
  }

  SolverResult result = solveLinearRelations(unknownViews_.size() * 2, std::move(rows), defaults);
  for (std::size_t id : result.dropped) {
    // Intrinsic size rows share the id one past the last constraint, so they have no constraint to
    // report.
    if (id >= constraints_.size()) continue;
    const LayoutConstraint& c = *constraints_[id];
    // Giving up an optional constraint is a normal outcome and is not logged.
    if (c.priority() < LayoutPriorityRequired) continue;
    systemLog("Layout: unable to satisfy a required constraint together with those placed before it; dropped: " +
              c.description());
  }
  values = std::move(result.values);
}

Point TreePass::rootOriginOfBounds(const View* view) const {
  Point origin;
  // The root's own frame is left out because its bounds space is the reference, as in
  // boundsOrigin. A null view gives a zero origin.
  for (const View* up = view; up && up != &root_; up = up->superview().get()) {
    const Rect frame = up->frame(), bounds = up->bounds();
    origin.x += frame.origin.x - bounds.origin.x;
    origin.y += frame.origin.y - bounds.origin.y;
  }
  return origin;
}

void TreePass::apply(View& view, const std::vector<double>& xs, const std::vector<double>& ys) {
  if (isUnknown(view)) {
    // Parents are placed first, so the superview's frame is final here.
    const Point origin = rootOriginOfBounds(view.superview().get());
    const std::size_t min = minUnknown(view), size = sizeUnknown(view);
    const Rect frame(xs[min] - origin.x, ys[min] - origin.y, xs[size], ys[size]);
    // Views already in place are skipped, so a pass that changes nothing sets no frame.
    if (!(view.frame() == frame)) view.setFrame(frame);
  }
  for (const auto& subview : view.subviews()) apply(*subview, xs, ys);
}

void TreePass::run() {
  collect(root_);
  // Without a view that needs layout, or without constraints, the current frames stand and nothing
  // is solved.
  if (!marked_ || constraints_.empty()) return;
  // Drop constraints whose items are gone or outside this tree.
  auto inTree = [&](const LayoutItem& item) {
    auto host = item.hostView();
    return host && (host.get() == &root_ || host->isDescendantOfView(&root_));
  };
  // This filter has to run before the unknowns are chosen and the rows are built: it shifts
  // positions in the list, and the code below relies on the remaining constraints having hosts in
  // this tree.
  std::erase_if(constraints_, [&](const std::shared_ptr<LayoutConstraint>& c) {
    if (!inTree(c->firstItem())) return true;
    if (!c->secondItem().isEmpty() && !inTree(c->secondItem())) return true;
    if (c->secondAttribute() != LayoutAttribute::NotAnAttribute && !c->secondItem().isEmpty() &&
        isHorizontal(c->firstAttribute()) != isHorizontal(c->secondAttribute())) {
      systemLog("Layout: a constraint relates attributes of different axes; ignored: " + c->description());
      return true;
    }
    return c->firstAttribute() == LayoutAttribute::NotAnAttribute;
  });
  // The unknowns: views placed by the solver, in tree order.
  std::vector<View*> named;
  for (const auto& c : constraints_) {
    for (const LayoutItem* item : {&c->firstItem(), &c->secondItem()}) {
      // The root and views that translate their autoresizing mask keep their frames and enter the
      // rows as known values. A guide adds no unknown for its owner; the owner is placed only if a
      // constraint names it directly.
      if (auto view = item->view();
          view && view.get() != &root_ && !view->translatesAutoresizingMaskIntoConstraints()) {
        named.push_back(view.get());
      }
    }
  }
  // Constraints can name views repeatedly and in any order. Walking the tree gives each named view
  // one index and puts parents ahead of their descendants. A std::function is used because the
  // lambda calls itself.
  std::function<void(View&)> order = [&](View& view) {
    if (std::find(named.begin(), named.end(), &view) != named.end() && !unknownIndex_.count(&view)) {
      unknownIndex_[&view] = unknownViews_.size();
      unknownViews_.push_back(&view);
    }
    for (const auto& subview : view.subviews()) order(*subview);
  };
  order(root_);
  if (unknownViews_.empty()) return;
  std::vector<double> xs, ys;
  // Both axes are solved before any frame is written, since solveAxis reads the current frames for
  // its defaults and for the views that are not placed.
  solveAxis(true, xs);
  solveAxis(false, ys);
  apply(root_, xs, ys);
}

}  // namespace

// Can be called on any view of the tree. The pass starts from the topmost superview, because
// constraints installed on an ancestor can place this view too.
void solveConstraintsOfTree(View& view) {
  View* root = &view;
  while (auto up = root->superview()) root = up.get();
  TreePass(*root).run();
}

}  // namespace platform
