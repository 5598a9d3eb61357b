// The candidate bar as drawn: the selected candidate on its highlight, the texts inked and not
// clipped, the faded right edge, and the forget overlay over the bar. With ORVALA_RENDER_OUT=dir
// set, the pictures are written there.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/render/Render.h"
#include "Platform/render/support/Pixels.h"
#include "support/BarFixture.h"

namespace orvala {
namespace {

using platform::Canvas;
using platform::Rect;
using platform::RGBA;

class CandidateBarPictures : public testing::BarFixture {
 protected:
  std::unique_ptr<Canvas> draw(const std::string& name) {
    auto canvas = std::make_unique<Canvas>(window->bounds().size, 2);
    canvas->paint(*window);
    platform::keepForLooking(*canvas, name);
    return canvas;
  }
  // The item's rectangle in window coordinates.
  Rect itemRect(int item) {
    const auto a = bar->collectionView()->layoutAttributesForItemAtIndexPath(platform::IndexPath::forItem(item, 0));
    return bar->collectionView()->convertRectToView(a->frame, nullptr);
  }
};

TEST_F(CandidateBarPictures, TheBarWithALiteralEntryAndTheSelectedCandidate) {
  show(testing::makeList({"the", "then", "they", "there"}, "teh", 0));
  const auto canvas = draw("candidate-bar");
  const Rect selected = itemRect(1);
  // The selected candidate sits on the theme's blue, its text in white.
  const RGBA blue = canvas->colorAt({selected.minX() + 3, selected.minY() + 3});
  EXPECT_TRUE(platform::closeTo(blue, RGBA{0.184, 0.486, 0.965, 1}, 0.03)) << platform::describe(blue);
  // Each text is inked inside its own item, with room on both sides (nothing clipped).
  for (int item : {0, 2, 3}) {
    const Rect r = itemRect(item);
    ASSERT_GT(platform::countInk(*canvas, r), 30) << item;
    EXPECT_EQ(platform::countInk(*canvas, Rect(r.minX(), r.minY(), 2, r.size.height)), 0) << item;
    EXPECT_EQ(platform::countInk(*canvas, Rect(r.maxX() - 2, r.minY(), 2, r.size.height)), 0) << item;
  }
  // The items run past the right edge, which fades into the background.
  const RGBA edge = canvas->colorAt({319.5, 30});
  const RGBA background = canvas->colorAt({160, 55});
  EXPECT_TRUE(platform::closeTo(edge, background, 0.05)) << platform::describe(edge);
}

TEST_F(CandidateBarPictures, TheForgetOverlayCoversTheBar) {
  show(testing::makeList({"the", "then", "they"}, "", 0));
  press(itemCentre(0), 0, 0.9);
  runTo(1.5);
  window->layoutIfNeeded();
  const auto canvas = draw("candidate-bar-forget");
  // The candidates are gone (the collection view is transparent): the selected blue shows
  // nowhere; the label reads in ink across the middle, and the undo icon and caption on the left.
  EXPECT_EQ(platform::countColourful(*canvas, Rect(0, 10, 320, 40)), 0);
  EXPECT_GT(platform::countInk(*canvas, Rect(60, 10, 250, 40)), 100);
  EXPECT_GT(platform::countInk(*canvas, Rect(0, 10, 48, 40)), 30);
  // Centred in the label area, with room to spare on both sides (nothing clipped).
  EXPECT_EQ(platform::countInk(*canvas, Rect(49, 10, 40, 40)), 0);
  EXPECT_EQ(platform::countInk(*canvas, Rect(280, 10, 40, 40)), 0);
}

}  // namespace
}  // namespace orvala
