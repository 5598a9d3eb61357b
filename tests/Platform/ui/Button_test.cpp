/*
 * Checks how a button picks its title, colour and images for its state, how it lays out its parts,
 * and how an image view tints and places its image. Setting a value or a state flag updates the
 * label at once, while the frames are ready only after layoutIfNeeded(). Drawing is checked
 * through a RecordingContext, which lists the calls it receives as text.
 */
#include "Platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/support/RecordingContext.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

// Builds width × height equal pixels of four bytes each: red, green, blue, alpha. The red value
// tells images apart, and an alpha below 255 makes them translucent.
Image solid(std::uint32_t width, std::uint32_t height, std::uint8_t red = 255, std::uint8_t alpha = 255) {
  std::vector<std::uint8_t> pixels;
  for (std::uint32_t i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {red, 0, 0, alpha});
  return *Image::fromPixels(width, height, pixels);
}

// One combination of the state flags with the title and colour that must result.
struct StateCase {
  const char* name;
  bool highlighted;
  bool selected;
  const char* title;
  Color colour;
};

TEST(Button, ValuesFollowTheStateAndFallBackToNormal) {
  const Color white = Color::fromRGBA(1, 1, 1, 1);
  const Color blue = Color::fromRGBA(0, 0, 1, 1);
  auto button = std::make_shared<Button>(Rect(0, 0, 220, 50));
  button->setTitle("Tap Here to Continue", ControlStateNormal);
  button->setTitle("Selected", ControlStateSelected);
  button->setTitleColor(white, ControlStateNormal);
  button->setTitleColor(blue, ControlStateHighlighted);
  const std::vector<StateCase> cases = {
      {"normal", false, false, "Tap Here to Continue", white},
      {"highlighted", true, false, "Tap Here to Continue", blue},
      {"selected", false, true, "Selected", white},
      {"both: no value of its own, so normal's", true, true, "Tap Here to Continue", white},
  };
  // All rows use the same button, so both flags are set every time; otherwise a row would inherit
  // the state of the one before. Highlighted and selected together count as a state of their own.
  // With no entry for it the button goes straight to normal, so the last row shows neither
  // "Selected" nor blue.
  for (const StateCase& row : cases) {
    SCOPED_TRACE(row.name);
    button->setHighlighted(row.highlighted);
    button->setSelected(row.selected);
    EXPECT_EQ(button->currentTitle(), row.title);
    EXPECT_EQ(button->titleLabel()->text(), row.title);
    EXPECT_EQ(button->titleLabel()->textColor(), row.colour);
  }
  button->setTitle(std::nullopt, ControlStateNormal);
  // The last row left both flags on. They are cleared so that the normal state, whose title was
  // just removed, is the one read.
  button->setSelected(false);
  button->setHighlighted(false);
  EXPECT_EQ(button->currentTitle(), std::nullopt);
  // Without a title the label is hidden, not just left empty.
  EXPECT_TRUE(button->titleLabel()->isHidden());
}

TEST(Button, PartsAreCentredInTheContentInsets) {
  auto button = std::make_shared<Button>(Rect(0, 0, 200, 60));
  button->setImage(solid(20, 10), ControlStateNormal);
  button->setBackgroundImage(solid(4, 4), ControlStateNormal);
  button->setTitle("Go", ControlStateNormal);
  // The insets run top, left, bottom, right, so the 40 narrows the content area from the left.
  button->setContentEdgeInsets(EdgeInsets{0, 40, 0, 0});
  button->layoutIfNeeded();
  // The title is measured because its size depends on the font; the expected positions are built
  // from that measure.
  const Size title = button->titleLabel()->sizeThatFits(Size{});
  const Rect image = button->imageView()->frame();
  const Rect label = button->titleLabel()->frame();
  // The content area is x 40...200, its centre 120.
  EXPECT_DOUBLE_EQ(image.origin.x, 120 - (20 + title.width) / 2);
  EXPECT_EQ(image.size, (Size{20, 10}));
  // Centred in the height: (60 - 10) / 2 = 25.
  EXPECT_DOUBLE_EQ(image.origin.y, 25);
  // The label starts where the 20-point image ends, with no gap.
  EXPECT_DOUBLE_EQ(label.origin.x, image.origin.x + 20);
  EXPECT_DOUBLE_EQ(label.origin.y, 30 - title.height / 2);
  // The background fills the bounds, behind the other parts.
  ASSERT_EQ(button->subviews().size(), 3u);
  // Subviews are ordered from back to front, so the background has to be the first.
  EXPECT_EQ(button->subviews()[0]->frame(), button->bounds());
  EXPECT_EQ(button->subviews().back(), button->titleLabel());
  // The fitting width is inset, image and title added up. The height is the title's, being taller
  // than the 10-point image, and the background image doesn't count.
  EXPECT_EQ(button->sizeThatFits(Size{}), (Size{40 + 20 + title.width, title.height}));
}

TEST(Button, TheButtonTakesTheTouchesOverItsParts) {
  auto window = std::make_shared<Window>(Rect(0, 0, 100, 100));
  auto button = std::make_shared<Button>(Rect(0, 0, 100, 40));
  button->setTitle("OK", ControlStateNormal);
  window->addSubview(button);
  // Gives the label its frame. Without it the point below would not lie over a part of the button.
  window->layoutIfNeeded();
  // The middle of the button is covered by the label, yet the hit is the button, so touches reach
  // the control.
  EXPECT_EQ(window->hitTest({50, 20}), button);
}

TEST(ImageView, TemplateImagesDrawInTheTintColour) {
  // A template image lends only its alpha; the red must disappear once the tint is applied.
  auto view = std::make_shared<ImageView>(solid(2, 1, 255, 128).withRenderingMode(ImageRenderingMode::AlwaysTemplate));
  EXPECT_EQ(view->frame(), Rect(0, 0, 2, 1));
  view->setTintColor(Color::fromRGBA(0, 0, 1, 1));
  auto shown = view->displayedImage();
  ASSERT_TRUE(shown.has_value());
  // Both pixels take the blue of the tint and keep their alpha of 128. The colour is not
  // multiplied by the alpha, or blue would read about 128.
  EXPECT_EQ(shown->rgbaPixels(), (std::vector<std::uint8_t>{0, 0, 255, 128, 0, 0, 255, 128}));
  // An original image keeps its colours whatever the tint.
  view->setImage(solid(1, 1, 200));
  EXPECT_EQ(view->displayedImage()->rgbaPixels(), (std::vector<std::uint8_t>{200, 0, 0, 255}));
}

TEST(ImageView, DrawsTheImageWhereTheContentModePutsIt) {
  auto view = std::make_shared<ImageView>(Rect(0, 0, 100, 40));
  view->setImage(solid(20, 10));
  // The scale is the smaller of 100 / 20 = 5 and 40 / 10 = 4. That gives 80 × 40, which leaves 10
  // points on either side.
  view->setContentMode(ContentMode::ScaleAspectFit);
  RecordingContext context;
  view->layer()->drawInContext(context);
  EXPECT_EQ(context.calls, std::vector<std::string>{"image 20 10 10 0 80 40"});
  // The fitting size is that of the image, not of the 100 × 40 view or the scaled picture.
  EXPECT_EQ(view->sizeThatFits(Size{}), (Size{20, 10}));
  view->setHighlightedImage(solid(3, 3));
  view->setHighlighted(true);
  EXPECT_EQ(view->displayedImage()->pixelWidth(), 3u);
}

}  // namespace
}  // namespace platform
