#pragma once
// Constraint layout: `first.attribute R multiplier × second.attribute + constant`, between views
// and layout guides, each with a priority (1...1000; 1000 is required).
//
// Contract:
// - Main thread only. A constraint points at its items without owning them; the view it is
//   installed on (View::addConstraint, or activation, which installs it on the items' nearest
//   common ancestor, or on the item itself when there is one) owns it. A constraint whose item is gone does nothing.
// - A change of constant, multiplier-free priority or activity marks the installing view for
//   layout; it takes effect at the next layout pass, never inside the setter.
// - Solving: at each layout pass (View::layoutIfNeeded) the constraints of the whole tree are
//   solved per axis (ConstraintSolver.h): required ones first, then optional ones by falling
//   priority; an optional constraint that contradicts those already placed is dropped quietly, a
//   required one is dropped and logged, naming both items and attributes. Views that do not
//   translate their autoresizing mask into constraints get their frames from the solver; an
//   attribute nothing fixes keeps its frame's value. Views that translate it (the default) are
//   fixed where their frames put them and keep autoresizing.
// - Intrinsic content size: a view with one (labels, buttons) resists being made smaller than it
//   at its compression-resistance priority (750) and larger at its hugging priority (250).
// - Coordinates: attributes are measured in the tree's root coordinates; transforms are ignored,
//   as the frames they would act on are the untransformed ones. Leading and trailing are left and
//   right (left-to-right text); the top margin is the top plus the view's top layout margin (8).

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/layout/Geometry.h"

namespace platform {

class View;
class LayoutGuide;

enum class LayoutAttribute {
  NotAnAttribute,
  Left,
  Right,
  Top,
  Bottom,
  Leading,
  Trailing,
  Width,
  Height,
  CenterX,
  CenterY,
  TopMargin,
};

enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

enum class LayoutAxis { Horizontal, Vertical };

using LayoutPriority = float;
inline constexpr LayoutPriority LayoutPriorityRequired = 1000;
inline constexpr LayoutPriority LayoutPriorityDefaultHigh = 750;
inline constexpr LayoutPriority LayoutPriorityDefaultLow = 250;

// The top or bottom band of a view controller's view that its content keeps clear of (a status
// bar, a toolbar): `length` high, the full width of its owning view, at the top or the bottom.
class LayoutGuide {
 public:
  enum class Edge { Top, Bottom };
  LayoutGuide(Edge edge, std::weak_ptr<View> owningView) : edge_(edge), owningView_(std::move(owningView)) {}

  Edge edge() const { return edge_; }
  std::shared_ptr<View> owningView() const { return owningView_.lock(); }
  Float length() const { return length_; }
  // Marks the owning view for layout.
  void setLength(Float length);
  // In the owning view's coordinates.
  Rect layoutFrame() const;

 private:
  Edge edge_;
  std::weak_ptr<View> owningView_;
  Float length_ = 0;
};

// A view or a layout guide; empty for "no item".
class LayoutItem {
 public:
  LayoutItem() = default;
  LayoutItem(std::nullptr_t) {}
  template <typename V>
  LayoutItem(const std::shared_ptr<V>& view) requires std::is_base_of_v<View, V> : view_(view) {}
  LayoutItem(const std::shared_ptr<LayoutGuide>& guide) : guide_(guide) {}

  std::shared_ptr<View> view() const { return view_.lock(); }
  std::shared_ptr<LayoutGuide> guide() const { return guide_.lock(); }
  bool isEmpty() const { return view_.expired() && guide_.expired(); }
  // The view the item lives in: the view itself, or the guide's owning view.
  std::shared_ptr<View> hostView() const;

 private:
  std::weak_ptr<View> view_;
  std::weak_ptr<LayoutGuide> guide_;
};

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  // A constraint with no items (a placeholder): installing or activating it does nothing.
  static std::shared_ptr<LayoutConstraint> make() { return std::shared_ptr<LayoutConstraint>(new LayoutConstraint()); }
  // With no second item (or NotAnAttribute), the first attribute is related to the constant alone.
  static std::shared_ptr<LayoutConstraint> constraintWithItem(LayoutItem first, LayoutAttribute firstAttribute,
                                                              LayoutRelation relation, LayoutItem second,
                                                              LayoutAttribute secondAttribute, Float multiplier,
                                                              Float constant);

  // Installs each constraint on the nearest common ancestor of its items (logged and skipped when
  // the items share no tree).
  static void activateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  static void deactivateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

  const LayoutItem& firstItem() const { return first_; }
  LayoutAttribute firstAttribute() const { return firstAttribute_; }
  LayoutRelation relation() const { return relation_; }
  const LayoutItem& secondItem() const { return second_; }
  LayoutAttribute secondAttribute() const { return secondAttribute_; }
  Float multiplier() const { return multiplier_; }

  Float constant() const { return constant_; }
  void setConstant(Float constant);
  LayoutPriority priority() const { return priority_; }
  // Clamped to 1...1000.
  void setPriority(LayoutPriority priority);
  // Installed on a view.
  bool isActive() const { return !installedOn_.expired(); }
  void setActive(bool active);
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  // The view that holds it, or nullptr.
  std::shared_ptr<View> installedOn() const { return installedOn_.lock(); }
  // "<first> <attribute> == <second> <attribute> × m + c" for log lines.
  std::string description() const;

 private:
  friend class View;
  LayoutConstraint() = default;
  void markLayout() const;

  LayoutItem first_;
  LayoutAttribute firstAttribute_ = LayoutAttribute::NotAnAttribute;
  LayoutRelation relation_ = LayoutRelation::Equal;
  LayoutItem second_;
  LayoutAttribute secondAttribute_ = LayoutAttribute::NotAnAttribute;
  Float multiplier_ = 1;
  Float constant_ = 0;
  LayoutPriority priority_ = LayoutPriorityRequired;
  std::string identifier_;
  std::weak_ptr<View> installedOn_;
};

// A view's name in log lines: its class and address.
std::string describeView(const View& view);
const char* layoutAttributeName(LayoutAttribute attribute);

// Solves the constraints of the tree that `view` is in and sets the frames of the views they
// place (View::layoutIfNeeded calls it before laying out).
void solveConstraintsOfTree(View& view);

}  // namespace platform
