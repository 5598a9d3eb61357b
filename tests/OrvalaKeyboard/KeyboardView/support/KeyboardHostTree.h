#pragma once
// The view tree the keyboard lives in on a device, for the keyboard view's tests: a window of the
// device's screen width, the input view along its bottom edge (as high as the keyboard asks),
// and in it the keyboard container of fixed height 260, pinned to the input view's left, right
// and bottom edges. The keyboard's root view is pinned to the container's left, right and
// bottom edges and takes its height from its own constraints, so a keyboard taller than 260
// points reaches above the container.

#include <memory>

#include "OrvalaKeyboard/KeyboardView/KeyboardContainerView.h"
#include "Platform/ui/views/Window.h"

namespace orvala::testing {

struct KeyboardHostTree {
  static constexpr platform::Float containerHeight = 260;
  static constexpr platform::Float windowHeight = 600;

  // A plain container view instead of the keyboard's own shows what the overhang would lose.
  KeyboardHostTree(platform::Float width, platform::Float inputViewHeight, bool plainContainer = false);

  // Pins `keyboardRoot` into the container (and stops it translating its autoresizing mask).
  void embed(const std::shared_ptr<platform::View>& keyboardRoot);
  // The input view's height, as the keyboard controller's resizing sets it.
  void setInputViewHeight(platform::Float height);
  void layout() { window->layoutIfNeeded(); }

  std::shared_ptr<platform::Window> window;
  std::shared_ptr<platform::View> inputView;
  std::shared_ptr<platform::View> container;
};

}  // namespace orvala::testing
