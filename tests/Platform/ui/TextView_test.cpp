// The text view: text wrapped to its width inside its inset, as tall as that when sized to fit.
#include "Platform/ui/controls/TextView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform {
namespace {

const std::string kHelp = "Tap an available language to download it; swipe an installed one to remove it.";

// The label inside, which sets the text.
Label& textLabel(TextView& view) {
  for (const auto& subview : view.subviews())
    if (auto* label = dynamic_cast<Label*>(subview.get())) return *label;
  ADD_FAILURE() << "no label in the text view";
  static Label none;
  return none;
}

TEST(TextView, TheTextWrapsInsideTheInsetAndSizesTheView) {
  auto made = std::make_shared<TextView>();
  TextView& view = *made;
  view.setFont(Font::systemFontOfSize(15));
  view.setText(kHelp);
  EXPECT_EQ(view.textContainerInset(), TextView::kDefaultTextContainerInset);
  view.setTextContainerInset({10, 20, 6, 12});

  const Size wide = view.sizeThatFits({2000, 0});
  const Size narrow = view.sizeThatFits({200, 0});
  EXPECT_EQ(wide.width, 2000);
  EXPECT_EQ(narrow.width, 200);
  // The text wrapped within the width less the side insets, with the top and bottom ones.
  Label reference;
  reference.setFont(Font::systemFontOfSize(15));
  reference.setNumberOfLines(0);
  reference.setLineBreakMode(LineBreakMode::ByWordWrapping);
  reference.setText(kHelp);
  EXPECT_EQ(wide.height, reference.sizeThatFits({2000 - 32, 0}).height + 16);
  EXPECT_EQ(narrow.height, reference.sizeThatFits({200 - 32, 0}).height + 16);
  EXPECT_GT(narrow.height, wide.height);
  // Unlimited width: the text's own width with the side insets.
  EXPECT_EQ(view.sizeThatFits({0, 0}).width, reference.sizeThatFits({0, 0}).width + 32);

  view.setFrame(Rect(0, 0, 200, narrow.height));
  view.layoutIfNeeded();
  const Label& label = textLabel(view);
  EXPECT_EQ(label.frame(), Rect(20, 10, 168, narrow.height - 16));
  EXPECT_EQ(label.text(), kHelp);
  EXPECT_EQ(label.numberOfLines(), 0);

  // New text lays out again: a shorter text takes one line.
  view.setText("Help");
  view.layoutIfNeeded();
  EXPECT_EQ(textLabel(view).text(), "Help");
  EXPECT_EQ(textLabel(view).frame().size.height, view.sizeThatFits({200, 0}).height - 16);
  EXPECT_EQ(view.sizeThatFits({200, 0}).height, view.sizeThatFits({2000, 0}).height);
  EXPECT_LT(view.sizeThatFits({200, 0}).height, narrow.height);
}

}  // namespace
}  // namespace platform
