/*
 * Checks on a chain of three nested views that rootView climbs to the topmost one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "OrvalaKeyboard/Foundation/ViewHierarchy.h"
#include "Platform/ui/views/View.h"

namespace orvala {
namespace {

TEST(ViewHierarchyTest, RootViewIsTheTopmostAncestorOrTheViewItself) {
  auto top = std::make_shared<platform::View>(platform::Rect(0, 0, 100, 100));
  auto middle = std::make_shared<platform::View>(platform::Rect(10, 10, 50, 50));
  auto leaf = std::make_shared<platform::View>(platform::Rect(1, 1, 5, 5));
  top->addSubview(middle);
  middle->addSubview(leaf);
  EXPECT_EQ(rootView(*leaf), top.get());
  EXPECT_EQ(rootView(*middle), top.get());
  EXPECT_EQ(rootView(*top), top.get());
  // Cutting the chain here leaves leaf attached to middle, so the answer has to follow the current
  // hierarchy and not a root found earlier.
  middle->removeFromSuperview();
  EXPECT_EQ(rootView(*leaf), middle.get());
}

}  // namespace
}  // namespace orvala
