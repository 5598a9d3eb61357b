/*
 * Ties the keyboard face's views together with constraints once, then resizes the face by changing
 * constants. The first update that finds the required views runs build, which replaces the
 * placeholder constraints with installed ones; later updates go straight to applyLayoutValues. The
 * edge relations are never touched again, so a size that has to change later needs a stored
 * constraint.
 */
#include "OrvalaKeyboard/KeyboardView/KeyboardConstraintLayout.h"

#include "Platform/foundation/Log.h"

namespace orvala {

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutItem;
using platform::LayoutRelation;

namespace {

using Attr = LayoutAttribute;

// Reads as first = second * 1 + constant, so a positive constant moves an edge down or right.
std::shared_ptr<LayoutConstraint> equal(LayoutItem first, Attr firstAttribute, LayoutItem second, Attr secondAttribute,
                                        platform::Float constant = 0) {
  return LayoutConstraint::constraintWithItem(std::move(first), firstAttribute, LayoutRelation::Equal,
                                              std::move(second), secondAttribute, 1, constant);
}

// With no second item the constant itself is the size.
std::shared_ptr<LayoutConstraint> size(LayoutItem item, Attr attribute, platform::Float constant) {
  return equal(std::move(item), attribute, nullptr, Attr::NotAnAttribute, constant);
}

// A size constraint concerns one view and goes on that view; those relating two views go on the
// root in build.
void install(platform::View& on, const std::shared_ptr<platform::View>& item,
             const std::shared_ptr<LayoutConstraint>& constraint) {
  (item ? *item : on).addConstraint(constraint);
}

}  // namespace

// The placeholders keep the accessors and applyLayoutValues free of null checks before the first
// build. As build replaces them, a pointer copied earlier does not refer to an installed
// constraint.
KeyboardConstraintLayout::KeyboardConstraintLayout()
    : leftWidth_(LayoutConstraint::make()),
      rightWidth_(LayoutConstraint::make()),
      keyHeight_(LayoutConstraint::make()),
      candidatesHeight_(LayoutConstraint::make()),
      bottomHeight_(LayoutConstraint::make()),
      topMargin_(LayoutConstraint::make()) {}

void KeyboardConstraintLayout::update(const KeyboardFaceViews& views, const LayoutValueCollection& values) {
  // Once built, the views argument is ignored: passing other views later does not tie them in.
  if (built_) {
    applyLayoutValues(values);
    return;
  }
  // All seven views are checked before the first constraint is made, so a missing one cannot leave
  // half a set installed. The background and the guides are optional.
  if (!views.root || !views.candidatesContainer || !views.keyView || !views.leftButtonsContainer ||
      !views.rightButtonsContainer || !views.touchView || !views.bottomButtonsContainer) {
    platform::systemLog("keyboard constraints: a view of the keyboard face is missing; nothing built");
    return;
  }
  build(views, values);
  built_ = true;
}

void KeyboardConstraintLayout::build(const KeyboardFaceViews& v, const LayoutValueCollection& values) {
  platform::View& root = *v.root;
  leftWidth_ = size(v.leftButtonsContainer, Attr::Width, values.leftBonusWidth);
  rightWidth_ = size(v.rightButtonsContainer, Attr::Width, values.rightBonusWidth);
  install(root, v.leftButtonsContainer, leftWidth_);
  install(root, v.rightButtonsContainer, rightWidth_);

  keyHeight_ = size(v.keyView, Attr::Height, values.keyboardHeight());
  // The vertical chain is fixed at both ends, so one link must yield. If the root is 250 high and
  // the other links take 60, the key view becomes 190 even when keyboardHeight() is 200. The
  // priority is set before the constraint is installed.
  keyHeight_->setPriority(keyViewHeightPriority);
  install(root, v.keyView, keyHeight_);
  candidatesHeight_ = size(v.candidatesContainer, Attr::Height, values.candidatesHeight);
  install(root, v.candidatesContainer, candidatesHeight_);
  bottomHeight_ = size(v.bottomButtonsContainer, Attr::Height, values.keyHeight);
  install(root, v.bottomButtonsContainer, bottomHeight_);

  const LayoutItem topGuide = v.topLayoutGuide ? LayoutItem(v.topLayoutGuide) : LayoutItem(v.root);
  const LayoutItem bottomGuide = v.bottomLayoutGuide ? LayoutItem(v.bottomLayoutGuide) : LayoutItem(v.root);
  // A guide bounds the content with its inner edge, the root with its outer one, so the attribute
  // has to change together with the item.
  const Attr topGuideEdge = v.topLayoutGuide ? Attr::Bottom : Attr::Top;
  const Attr bottomGuideEdge = v.bottomLayoutGuide ? Attr::Top : Attr::Bottom;
  topMargin_ = equal(v.candidatesContainer, Attr::Top, topGuide, topGuideEdge, values.paddingTop);
  // The constant is negative because y grows downwards: a padding of 4 puts the row's bottom 4
  // above the guide. This constraint is not stored, so applyLayoutValues leaves it alone.
  const auto bottomMargin =
      equal(v.bottomButtonsContainer, Attr::Bottom, bottomGuide, bottomGuideEdge, -values.paddingBottom);

  root.addConstraints({
      equal(v.leftButtonsContainer, Attr::Left, v.root, Attr::Left),
      equal(v.rightButtonsContainer, Attr::Right, v.root, Attr::Right),
      equal(v.candidatesContainer, Attr::Left, v.leftButtonsContainer, Attr::Right),
      equal(v.candidatesContainer, Attr::Right, v.rightButtonsContainer, Attr::Left),
      equal(v.leftButtonsContainer, Attr::Top, v.candidatesContainer, Attr::Top),
      equal(v.rightButtonsContainer, Attr::Top, v.candidatesContainer, Attr::Top),
  });
  // The side containers end at the root's own bottom, not at the guide, so they reach past the
  // padding below the bottom row.
  root.addConstraints({
      equal(v.rightButtonsContainer, Attr::Bottom, v.root, Attr::Bottom),
      equal(v.leftButtonsContainer, Attr::Bottom, v.root, Attr::Bottom),
      equal(v.bottomButtonsContainer, Attr::Left, v.leftButtonsContainer, Attr::Right),
      equal(v.bottomButtonsContainer, Attr::Right, v.rightButtonsContainer, Attr::Left),
      bottomMargin,
      topMargin_,
  });
  if (v.background) root.addConstraint(equal(v.background, Attr::CenterY, v.keyView, Attr::CenterY));
  // All four edges are pinned to neighbours, so the key view takes what the containers round it
  // leave.
  root.addConstraints({
      equal(v.keyView, Attr::Top, v.candidatesContainer, Attr::Bottom),
      equal(v.keyView, Attr::Left, v.leftButtonsContainer, Attr::Right),
      equal(v.keyView, Attr::Right, v.rightButtonsContainer, Attr::Left),
      equal(v.keyView, Attr::Bottom, v.bottomButtonsContainer, Attr::Top),
  });
  // Equal centres and equal sizes make the touch view cover the key view exactly, whatever size
  // that ends up with.
  root.addConstraints({
      equal(v.keyView, Attr::CenterX, v.touchView, Attr::CenterX),
      equal(v.keyView, Attr::CenterY, v.touchView, Attr::CenterY),
      equal(v.keyView, Attr::Height, v.touchView, Attr::Height),
      equal(v.keyView, Attr::Width, v.touchView, Attr::Width),
  });
  bottomHeight_->setConstant(values.keyHeight);
}

// Before the set is built this only writes to the placeholders and moves nothing; build takes its
// sizes from the values it is given.
void KeyboardConstraintLayout::applyLayoutValues(const LayoutValueCollection& values) {
  keyHeight_->setConstant(values.keyboardHeight());
  bottomHeight_->setConstant(values.bottomButtonsHeight());
  candidatesHeight_->setConstant(values.candidatesHeight);
  leftWidth_->setConstant(values.leftBonusWidth);
  rightWidth_->setConstant(values.rightBonusWidth);
  topMargin_->setConstant(values.paddingTop);
}

}  // namespace orvala
