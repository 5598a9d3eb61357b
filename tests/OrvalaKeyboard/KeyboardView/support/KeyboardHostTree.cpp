/*
 * Builds the window, input view and container from the outside in, then hangs a keyboard's root
 * view in the container. The input view is placed by its frame, while the container and the root
 * follow it through constraints, so changing the input view's height moves everything at the next
 * layout.
 */
#include "OrvalaKeyboard/KeyboardView/support/KeyboardHostTree.h"

#include "Platform/ui/layout/LayoutConstraint.h"

namespace orvala::testing {

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;
using platform::Rect;
using platform::View;

namespace {

// Makes the same edge of both views equal, with no offset. The view that holds the constraint must
// contain both, so `inner` has to be in the tree before this is called.
void pin(View& on, const std::shared_ptr<View>& inner, const std::shared_ptr<View>& outer, LayoutAttribute attribute) {
  on.addConstraint(
      LayoutConstraint::constraintWithItem(inner, attribute, LayoutRelation::Equal, outer, attribute, 1, 0));
}

}  // namespace

KeyboardHostTree::KeyboardHostTree(platform::Float width, platform::Float inputViewHeight, bool plainContainer)
    : window(std::make_shared<platform::Window>(Rect(0, 0, width, windowHeight))),
      inputView(std::make_shared<View>()),
      container(plainContainer ? std::make_shared<View>() : std::make_shared<KeyboardContainerView>()) {
  window->addSubview(inputView);
  setInputViewHeight(inputViewHeight);
  inputView->addSubview(container);
  container->setTranslatesAutoresizingMaskIntoConstraints(false);
  for (auto attribute : {LayoutAttribute::Left, LayoutAttribute::Right, LayoutAttribute::Bottom}) {
    pin(*inputView, container, inputView, attribute);
  }
  container->addConstraint(LayoutConstraint::constraintWithItem(container, LayoutAttribute::Height,
                                                                LayoutRelation::Equal, nullptr,
                                                                LayoutAttribute::NotAnAttribute, 1, containerHeight));
}

void KeyboardHostTree::embed(const std::shared_ptr<View>& keyboardRoot) {
  container->addSubview(keyboardRoot);
  keyboardRoot->setTranslatesAutoresizingMaskIntoConstraints(false);
  for (auto attribute : {LayoutAttribute::Left, LayoutAttribute::Right, LayoutAttribute::Bottom}) {
    pin(*container, keyboardRoot, container, attribute);
  }
}

void KeyboardHostTree::setInputViewHeight(platform::Float height) {
  // Keeps the bottom edge fixed and moves the top: a height of 219 in the 600-point window gives y
  // 381. The container, 260 high, then starts at 340, above the input view's top.
  inputView->setFrame(Rect(0, windowHeight - height, window->bounds().size.width, height));
}

}  // namespace orvala::testing
