#include "OrvalaKeyboard/Foundation/ViewHierarchy.h"

#include <memory>

#include "Platform/ui/views/View.h"

namespace orvala {

platform::View* rootView(platform::View& view) {
  platform::View* top = &view;
  // The superview chain is held by the tree itself; raw pointers stay valid during the walk.
  for (std::shared_ptr<platform::View> up = view.superview(); up; up = up->superview()) top = up.get();
  return top;
}

}  // namespace orvala
