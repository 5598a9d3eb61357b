// The emoji board as drawn: the emoji in colour in whole columns, the "ABC" and delete keys, the
// category buttons with the selected one marked, in portrait and landscape. With
// ORVALA_RENDER_OUT=dir set, the pictures are written there.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/render/Render.h"
#include "Platform/render/support/Pixels.h"
#include "support/BoardFixture.h"

namespace orvala {
namespace {

using platform::Canvas;
using platform::Rect;
using platform::RGBA;

class EmojiBoardPictures : public testing::BoardFixture {
 protected:
  std::unique_ptr<Canvas> draw(const std::string& name) {
    layout();
    auto canvas = std::make_unique<Canvas>(window->bounds().size, 2);
    canvas->clear(platform::Color::fromRGBA(1, 1, 1, 1));
    canvas->paint(*window);
    platform::keepForLooking(*canvas, name);
    return canvas;
  }
  Rect inWindow(const std::shared_ptr<platform::View>& v) { return v->convertRectToView(v->bounds(), nullptr); }

  void expectTheBoardAsAUserSeesIt(const Canvas& canvas, std::size_t selectedIndex = 1) {
    // Emoji are drawn in colour in every column of the grid's first page.
    const Rect grid = inWindow(board->emojiView());
    const double column = board->cellWidth();
    for (int c = 0; c < board->columns(); ++c) {
      EXPECT_GT(platform::countColourful(canvas, Rect(grid.minX() + c * column, grid.minY(), column, grid.size.height)),
                40)
          << "column " << c;
    }
    // "ABC" is inked inside its key, not clipped at its edges.
    const Rect abc = inWindow(board->nextKeyboardButton());
    EXPECT_GT(platform::countInk(canvas, abc), 20);
    EXPECT_EQ(platform::countInk(canvas, Rect(abc.minX(), abc.minY(), 3, abc.size.height)), 0);
    EXPECT_EQ(platform::countInk(canvas, Rect(abc.maxX() - 3, abc.minY(), 3, abc.size.height)), 0);
    // The selected category stands out from the others, and every category's icon is inked on
    // its button, the selected one's too; the delete key shows its icon.
    const Rect chosen = inWindow(board->bottomButtons()[selectedIndex]);
    const Rect misc = inWindow(board->bottomButtons()[5]);
    const RGBA selected = canvas.colorAt({chosen.minX() + 6, chosen.minY() + 3});
    const RGBA plain = canvas.colorAt({misc.minX() + 6, misc.minY() + 3});
    EXPECT_GT(selected.red - plain.red, 0.2) << platform::describe(selected) << " " << platform::describe(plain);
    for (const auto& button : board->bottomButtons()) EXPECT_GT(platform::countInk(canvas, inWindow(button)), 40);
    EXPECT_GT(platform::countInk(canvas, inWindow(board->deleteButton())), 20);
  }
};

TEST_F(EmojiBoardPictures, PortraitPhone) {
  makeBoard("iPhone7,2");
  const auto canvas = draw("emoji-board-portrait");
  expectTheBoardAsAUserSeesIt(*canvas);
}

TEST_F(EmojiBoardPictures, PredictionsInTheBarAndTheMostUsedPage) {
  makeBoard("iPhone8,4");
  engineObject->emoji = testing::makeResults({"🍕", "❤", "😋", "🍔"});
  OrvalaExtensionSettingsManager().setEmojiSelectedCategory(0);
  remakeBoard();
  const auto canvas = draw("emoji-board-predictions");
  expectTheBoardAsAUserSeesIt(*canvas, 0);
  // Each predicted emoji is drawn in colour inside its own item of the bar.
  const auto& bar = *board->candidatesViewController();
  ASSERT_EQ(bar.fullCandidatesArray().size(), 4u);
  for (int item = 0; item < 4; ++item) {
    const auto a = bar.collectionView()->layoutAttributesForItemAtIndexPath(platform::IndexPath::forItem(item, 0));
    ASSERT_TRUE(a);
    const Rect r = bar.collectionView()->convertRectToView(a->frame, nullptr);
    EXPECT_GT(platform::countColourful(*canvas, r), 20) << item;
  }
}

TEST_F(EmojiBoardPictures, LandscapePhone) {
  makeBoard("iPhone7,2");
  ASSERT_TRUE(platform::rotateInterface(*window, platform::InterfaceOrientation::LandscapeLeft, 0));
  const auto canvas = draw("emoji-board-landscape");
  expectTheBoardAsAUserSeesIt(*canvas);
}

}  // namespace
}  // namespace orvala
