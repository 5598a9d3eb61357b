// The emoji board in a stand-in host: its three bands on each device and orientation, categories
// and their stored choice, scroll positions and snapping, typing emoji and predictions through
// the text engine, the most-used list, the delete key, the blur, and leaving.
#include "OrvalaKeyboard/Candidates/EmojiViewController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Foundation/EmojiTables.h"
#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Screen.h"
#include "support/BoardFixture.h"

namespace orvala {
namespace {

using platform::Point;
using platform::Rect;
using Category = EmojiViewController::EmojiCategory;

class EmojiBoardTest : public testing::BoardFixture {
 protected:
  // The category's enum value is also its index in bottomButtons. The button's frame is in the
  // board view's coordinates, and touches are played in the window's, hence the conversion.
  // Presses within one test need rising times in `at`. The layout pass afterwards brings the
  // visible cells up to date with the new category.
  void pressCategory(Category category, double at) {
    const Rect f = board->bottomButtons()[static_cast<std::size_t>(category)]->frame();
    tap(*window, board->view()->convertPointToView(center(f), nullptr), at);
    layout();
  }
  // Works on the same stored values as the board: a test writes a choice here before making the
  // board, or reads back what the board stored.
  OrvalaExtensionSettingsManager settings;
};

// --- Geometry on each device and orientation ---

struct DeviceCase {
  const char* model;
  bool landscape;
};

class EmojiBoardGeometry : public EmojiBoardTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(EmojiBoardGeometry, LaysOutTheThreeBandsFromTheLayoutValues) {
  makeBoard(GetParam().model);
  if (GetParam().landscape) {
    // The board already exists in portrait when it is turned, so the landscape cases also check
    // that the layout values are replaced and not just built right the first time.
    ASSERT_TRUE(platform::rotateInterface(*window, platform::InterfaceOrientation::LandscapeLeft, 0));
    layout();
  }
  const Rect screen = platform::Screen::mainScreen().bounds();
  const auto& L = board->keyboardLayoutValues();
  EXPECT_EQ(L.device(), keyboardDisplayDeviceForViewWidth(screen.size.width));
  EXPECT_EQ(L.orientation(),
            GetParam().landscape ? SimpleInterfaceOrientation::Landscape : SimpleInterfaceOrientation::Portrait);
  const Float W = board->view()->bounds().size.width, H = board->view()->bounds().size.height;
  EXPECT_EQ(W, screen.size.width);
  EXPECT_EQ(H, L.totalHeight());
  // The board's total height has to reach the host's height constraint too, since the host sizes
  // the keyboard by it.
  EXPECT_EQ(host->inputHeight->constant(), L.totalHeight());

  // Top row: the bar, then keySpacingHorizontal, then "ABC" at the right end.
  const Rect container = board->candidatesContainerView()->frame();
  EXPECT_EQ(container,
            Rect(L.buttonToWindowEdgePadding, L.paddingTop, W - 2 * L.buttonToWindowEdgePadding, L.candidatesHeight));
  const Rect abc = board->nextKeyboardButton()->frame();
  // This frame is relative to the candidates container, not to the board, which is why it is
  // measured from the container's width and starts at y 0.
  EXPECT_EQ(abc, Rect(container.size.width - L.returnButtonWidth, 0, L.returnButtonWidth, L.candidatesHeight));
  EXPECT_EQ(board->candidatesViewController()->view()->frame(),
            Rect(0, 0, abc.minX() - L.keySpacingHorizontal, L.candidatesHeight));

  // Grid: between the rows, with whole columns of the measured cell.
  const Rect grid = board->emojiView()->frame();
  // The grid keeps 2 points free above and 2 below: it starts at candidatesHeight + 2 and ends 2
  // points short of the bottom row, which makes the 4 taken from the height.
  EXPECT_EQ(grid, Rect(0, L.candidatesHeight + 2, W, H - L.bottomButtonsHeight() - L.candidatesHeight - 4));
  const platform::Size cell = board->_calculateCellSize();
  ASSERT_GT(board->columns(), 0);
  ASSERT_GT(board->rows(), 0);
  // Only cells that fit completely count, so both divisions round down and a leftover part of a
  // column or row is not used.
  EXPECT_EQ(board->columns(), static_cast<int>(std::floor(grid.size.width / cell.width)));
  EXPECT_EQ(board->rows(), static_cast<int>(std::floor(grid.size.height / cell.height)));
  // The leftover width is shared among the columns, and the left inset takes up what rounding the
  // cell width adds or drops. For example, 375 points in 8 columns is 46.875 each; cells of 47
  // would fill 376 and need an inset of -1. So the inset may be negative, but rounding by at most
  // half a point per column keeps it within 0.5 * columns, here 4.
  EXPECT_EQ(board->cellWidth(), CGFloatIntegral(grid.size.width / board->columns()));
  const auto insets = board->emojiView()->collectionViewLayout()->sectionInset();
  EXPECT_DOUBLE_EQ(insets.left + board->columns() * board->cellWidth(), grid.size.width);
  EXPECT_LE(std::fabs(insets.left), 0.5 * board->columns());

  // Bottom row: six category buttons, then the delete key at the right end.
  const Rect del = board->deleteButton()->frame();
  EXPECT_EQ(del.maxX(), W - L.buttonToWindowEdgePadding);
  EXPECT_EQ(del.maxY(), H - L.buttonToWindowEdgePadding);
  const auto& buttons = board->bottomButtons();
  ASSERT_EQ(buttons.size(), 6u);
  EXPECT_DOUBLE_EQ(buttons[0]->frame().minX(), L.buttonToWindowEdgePadding);
  // The six buttons share the width left of the delete key. Their edges come from divided widths,
  // so they are compared with a small tolerance instead of exactly.
  EXPECT_NEAR(buttons[5]->frame().maxX(), del.minX() - L.keySpacingHorizontal, 1e-9);
  EXPECT_NEAR(buttons[1]->frame().minX() - buttons[0]->frame().maxX(), BOTTOM_BUTTON_SPACING, 1e-9);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Only the two outer buttons of the row carry a mask; the four between them are left unmasked.
    EXPECT_EQ(buttons[i]->layer()->mask() != nullptr, i == 0 || i == 5) << i;
  }

  // A category replaces the grid's emoji.
  pressCategory(Category::Things, 0);
  EXPECT_EQ(board->emojiForDisplay(), EMOJI_OBJECTS_ARRAY());
  const auto shown = visibleEmoji();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), EMOJI_OBJECTS_ARRAY().front());
  // The grid fills column by column, so a visible count that divides by the row count means no
  // column is partly shown.
  EXPECT_EQ(static_cast<int>(shown.size()) % board->rows(), 0) << "whole columns";
}

// Four device models, each in portrait and in landscape, so that both sets of layout values are
// checked for each of them.
INSTANTIATE_TEST_SUITE_P(Devices, EmojiBoardGeometry,
                         ::testing::Values(DeviceCase{"iPhone8,4", false}, DeviceCase{"iPhone7,2", false},
                                           DeviceCase{"iPhone7,1", false}, DeviceCase{"iPad4,1", false},
                                           DeviceCase{"iPhone8,4", true}, DeviceCase{"iPhone7,2", true},
                                           DeviceCase{"iPhone7,1", true}, DeviceCase{"iPad4,1", true}));

// The board has to notice the new width in its own layout pass. Changing the width picks other
// layout values, and their total height then goes into the host's height constraint, so the checks
// come after two passes. Going back to 375 must give the first portrait height again, which shows
// that nothing of the landscape values is left behind.
TEST_F(EmojiBoardTest, AWidthChangeFromTheHostRebuildsTheLayoutValues) {
  makeBoard("iPhone7,2");
  const Float portraitHeight = board->keyboardLayoutValues().totalHeight();
  // The host turns the keyboard through its constraints: no rotation message reaches the board.
  window->setFrame(Rect(0, 0, 667, 375));
  layout();
  layout();
  const auto& L = board->keyboardLayoutValues();
  EXPECT_EQ(L.orientation(), SimpleInterfaceOrientation::Landscape);
  // The width is now 667, yet the device must still be recognised as the same phone, turned on its
  // side, and not as a wider model.
  EXPECT_EQ(L.device(), KeyboardDisplayDevice::iPhone6);
  EXPECT_NE(L.totalHeight(), portraitHeight);
  EXPECT_EQ(host->inputHeight->constant(), L.totalHeight());
  EXPECT_EQ(board->view()->bounds().size.height, L.totalHeight());
  EXPECT_EQ(board->candidatesContainerView()->frame().size.height, L.candidatesHeight);
  EXPECT_EQ(board->emojiView()->frame().size.width, 667);
  window->setFrame(Rect(0, 0, 375, 667));
  layout();
  layout();
  EXPECT_EQ(board->keyboardLayoutValues().totalHeight(), portraitHeight);
}

// Covers a grid with no whole row and then one with no whole column. Both can occur while a host
// is resizing the keyboard, and the cell width is a division by the column count, so zero columns
// needs its own handling. In either case the grid must report no items instead of failing.
TEST_F(EmojiBoardTest, AGridTooSmallForOneCellShowsNothing) {
  makeBoard("iPhone7,2");
  const std::size_t capacity = board->mostUsedEmoji()->minCapacity();
  board->setInputViewHeight(60);  // lower than the two rows of buttons
  layout();
  EXPECT_EQ(board->rows(), 0);
  EXPECT_EQ(board->emojiView()->numberOfItemsInSection(0), 0);
  EXPECT_TRUE(visibleEmoji().empty());
  // A page of zero cells must not lower the capacity of the most-used list, or recorded emoji
  // could be lost during a brief squeeze.
  EXPECT_EQ(board->mostUsedEmoji()->minCapacity(), capacity);

  window->setFrame(Rect(0, 0, 30, 667));  // narrower than one cell
  // The height is restored first, so that this time the width alone is what leaves no room for a
  // cell.
  board->setInputViewHeight(board->keyboardLayoutValues().totalHeight());
  layout();
  layout();
  EXPECT_EQ(board->columns(), 0);
  EXPECT_TRUE(visibleEmoji().empty());

  window->setFrame(Rect(0, 0, 375, 667));
  layout();
  layout();
  EXPECT_GT(board->columns(), 0);
  EXPECT_FALSE(visibleEmoji().empty()) << "cells come back once they fit";
}

// The most-used list must be able to fill every cell of its page, so its minimum capacity rises to
// rows times columns when a page is large. The assertion on 50 makes sure this device really has
// such a page.
TEST_F(EmojiBoardTest, OnePageOfCellsRaisesTheMostUsedCapacity) {
  makeBoard("iPad4,1");
  const std::size_t page = static_cast<std::size_t>(board->rows() * board->columns());
  ASSERT_GT(page, 50u);
  EXPECT_EQ(board->mostUsedEmoji()->minCapacity(), page);
}

// --- Categories ---

TEST_F(EmojiBoardTest, TheFirstShowingIsPeopleWithItsButtonSelected) {
  // No category has been stored at this point, so the board has to choose its own. People is
  // button 1, because button 0 belongs to the most-used page.
  makeBoard();
  const auto theme = ThemeManager::currentTheme();
  EXPECT_EQ(board->displayCategory(), Category::People);
  EXPECT_EQ(board->selectedButton(), board->bottomButtons()[1]);
  EXPECT_EQ(board->bottomButtons()[1]->backgroundColor(), theme->colourForKey("secondaryButtonTintColour"));
  EXPECT_EQ(board->bottomButtons()[0]->backgroundColor(), theme->colourForKey("secondaryButtonColour"));
  EXPECT_EQ(visibleEmoji().front(), EMOJI_PEOPLE_ARRAY().front());
  EXPECT_EQ(board->nextKeyboardButton()->currentTitle(), "ABC");
}

// The top row is mirrored: "ABC" starts at the container's left edge, and the bar follows after
// one key spacing and runs to the right edge. The setting is written before the board is made,
// because the board lays itself out from it.
TEST_F(EmojiBoardTest, LeftHandedPutsABCOnTheLeft) {
  settings.setIsRightHanded(false);
  makeBoard();
  const auto& L = board->keyboardLayoutValues();
  EXPECT_EQ(board->nextKeyboardButton()->frame(), Rect(0, 0, L.returnButtonWidth, L.candidatesHeight));
  const Rect bar = board->candidatesViewController()->view()->frame();
  EXPECT_EQ(bar.minX(), L.returnButtonWidth + L.keySpacingHorizontal);
  EXPECT_EQ(bar.maxX(), board->candidatesContainerView()->bounds().size.width);
}

// The categories run from 0 to 5, so a stored 9 names none of them and must not be used as a
// button index. The board falls back to category 0, and as nothing has been typed yet, that page
// shows the placeholder emoji.
TEST_F(EmojiBoardTest, AStoredCategoryOutsideTheRangeShowsTheMostUsed) {
  settings.setEmojiSelectedCategory(9);
  makeBoard();
  EXPECT_EQ(board->displayCategory(), Category::LastUsed);
  EXPECT_EQ(board->selectedButton(), board->bottomButtons()[0]);
  EXPECT_EQ(board->emojiForDisplay(), PLACEHOLDER_COMMON_EMOJI());
}

// The checks stand between the Began and Ended touches, which proves that the choice takes effect
// and is stored without waiting for the lift. The new board then reads the stored value.
TEST_F(EmojiBoardTest, APressedCategoryIsStoredAtTouchDownAndShownByTheNextBoard) {
  makeBoard();
  const Rect f = board->bottomButtons()[2]->frame();
  clock.play(*window, {{0, 1, platform::TouchPhase::Began, board->view()->convertPointToView(center(f), nullptr)}});
  EXPECT_EQ(settings.emojiSelectedCategory(), 2);
  EXPECT_EQ(board->displayCategory(), Category::Nature);
  EXPECT_EQ(board->selectedButton(), board->bottomButtons()[2]);
  clock.play(*window, {{0.05, 1, platform::TouchPhase::Ended, board->view()->convertPointToView(center(f), nullptr)}});
  remakeBoard();
  EXPECT_EQ(board->displayCategory(), Category::Nature);
  EXPECT_EQ(visibleEmoji().front(), EMOJI_NATURE_ARRAY().front());
}

// The offsets live in the board object, one for each category, and not in the stored settings.
// Nature starts at 0 on its first visit, People gets its 400 back on return, and a newly made
// board starts at 0 although it opens on the same category.
TEST_F(EmojiBoardTest, EachCategoryKeepsItsScrollPositionForTheBoardsLife) {
  makeBoard();
  board->emojiView()->setContentOffset({400, 0});
  pressCategory(Category::Nature, 0);
  EXPECT_EQ(board->emojiView()->contentOffset().x, 0);
  pressCategory(Category::People, 0.2);
  EXPECT_EQ(board->emojiView()->contentOffset().x, 400);
  pressCategory(Category::People, 0.4);
  EXPECT_EQ(board->emojiView()->contentOffset().x, 400) << "the same category keeps its offset";
  remakeBoard();
  EXPECT_EQ(board->emojiView()->contentOffset().x, 0);
}

TEST_F(EmojiBoardTest, ADecelerationSnapsToWholeColumns) {
  makeBoard();
  const Float w = board->cellWidth();
  ASSERT_GT(w, 0);
  struct Row {
    double x;
    double snapped;
  };
  // The target is the nearest column edge, with a half going up: 2.4 columns go back to 2, 2.5 go
  // on to 3, and 0.2 goes back to the start.
  for (const Row& row : {Row{2.4 * w, 2 * w}, Row{2.5 * w, 3 * w}, Row{0.2 * w, 0}}) {
    board->emojiView()->setContentOffset({row.x, 0});
    // The delegate method is called directly in place of a real fling. The run loop is then given
    // half a second, so that an animated scroll has ended before the offset is read.
    board->scrollViewDidEndDecelerating(*board->emojiView());
    platform::RunLoop::main().runFor(0.5);
    EXPECT_DOUBLE_EQ(board->emojiView()->contentOffset().x, row.snapped) << row.x;
    EXPECT_EQ(board->emojiView()->contentOffset().y, 0);
  }
}

// --- Typing ---

TEST_F(EmojiBoardTest, ATappedEmojiIsTypedRecordedAsRecentAndMovedToTheFront) {
  makeBoard();
  // Items follow the order of the category's array, so the item at index 3 is the array's fourth
  // emoji.
  const std::string emoji = EMOJI_PEOPLE_ARRAY()[3];
  tap(*window, itemCentre(3), 0);
  EXPECT_EQ(host->field->text(), emoji);
  // One tap has several effects: the text reaches the field, the engine hears of the recent emoji,
  // and the most-used list puts it first. The item is also deselected, so no cell stays marked.
  EXPECT_EQ(engineObject->recentEmoji, (std::vector<std::string>{emoji}));
  EXPECT_EQ(board->mostUsedEmoji()->emoji().front(), emoji);
  EXPECT_TRUE(board->emojiView()->indexPathsForSelectedItems().empty());
  // The next board (a new showing of the keyboard) reads the list from the defaults.
  settings.setEmojiSelectedCategory(0);
  remakeBoard();
  EXPECT_EQ(board->emojiForDisplay().front(), emoji);
  EXPECT_EQ(visibleEmoji().front(), emoji);
}

// The page shows a copy of the list taken when the category was chosen. A typed emoji moves to the
// front of the list at once, but the cells stay where they are, so a second tap in the same place
// types the same emoji. Pressing the category again takes a new copy. Scrolling is off on this
// page and must come back on for the others.
TEST_F(EmojiBoardTest, TheMostUsedPageKeepsItsOrderUntilShownAgainAndDoesNotScroll) {
  settings.setEmojiSelectedCategory(0);
  makeBoard();
  EXPECT_FALSE(board->emojiView()->isScrollEnabled());
  const auto before = board->emojiForDisplay();
  tap(*window, itemCentre(5), 0);
  EXPECT_EQ(host->field->text(), before[5]);
  EXPECT_EQ(board->emojiForDisplay(), before);
  EXPECT_EQ(board->mostUsedEmoji()->emoji().front(), before[5]);
  pressCategory(Category::LastUsed, 0.3);
  EXPECT_EQ(board->emojiForDisplay().front(), before[5]);
  pressCategory(Category::People, 0.6);
  EXPECT_TRUE(board->emojiView()->isScrollEnabled());
}

// The engine's answers and the field's text are put in place before the board is remade, because
// the new board asks for predictions from the text it finds. The tapped emoji is added after
// "party " without replacing anything, and the most-used list keeps its front entry, unlike after
// a tap in the grid.
TEST_F(EmojiBoardTest, APredictedEmojiIsTypedButNotRecorded) {
  makeBoard("iPhone7,2", true);
  engineObject->emoji = testing::makeResults({"🎉", "😀"});
  host->field->hostReplaceText("party ");
  remakeBoard();
  ASSERT_EQ(engineObject->emojiInputs.back(), "party ");
  const auto& bar = *board->candidatesViewController();
  ASSERT_EQ(bar.fullCandidatesArray().size(), 2u);
  const auto seedFront = board->mostUsedEmoji()->emoji().front();
  const auto a = bar.collectionView()->layoutAttributesForItemAtIndexPath(platform::IndexPath::forItem(0, 0));
  ASSERT_TRUE(a);
  const Point inWindow = bar.collectionView()->convertPointToView(a->center(), nullptr);
  tap(*window, inWindow, 0);
  EXPECT_EQ(host->field->text(), "party 🎉");
  EXPECT_EQ(board->mostUsedEmoji()->emoji().front(), seedFront);
  // A long press on a predicted emoji shows no forget overlay.
  press(*window, inWindow, 0.5, 1.0);
  EXPECT_FALSE(bar.forgetCandidateView());
}

TEST_F(EmojiBoardTest, TheDeleteKeyDeletesThroughTheHostsProxyWhileHeld) {
  makeBoard();
  host->field->hostReplaceText("abcdef😀");
  const Point key = board->view()->convertPointToView(center(board->deleteButton()->frame()), nullptr);
  // The emoji takes four bytes in UTF-8 but must go as one character, leaving "abcdef" and no
  // broken remainder.
  tap(*window, key, 0);
  EXPECT_EQ(host->field->text(), "abcdef") << "one character at touch down";
  // Held for 1.1 s: at 0, 0.5 and 1.0 s; the text engine is not told.
  press(*window, key, 1, 1.1);
  // The three deletions at 0, 0.5 and 1.0 s take f, e and d. The next would be due after the lift
  // at 1.1 s.
  EXPECT_EQ(host->field->text(), "abc");
  EXPECT_TRUE(engineObject->requests.empty());
  // The clock runs well past the lift, so a repeat timer that was still going would show itself by
  // deleting more.
  runTo(4);
  EXPECT_EQ(host->field->text(), "abc") << "nothing after the lift";
}

// Recording does not depend on typing: with no receiver the field stays empty, but the emoji still
// goes to the front of the most-used list. The log line is then the only sign that the text was
// dropped.
TEST_F(EmojiBoardTest, WithoutASharedEngineEmojiAreRecordedButNotTypedAndTheLogSaysSo) {
  makeBoard("iPhone7,2", /*withEngine=*/false);
  // The capture has to be open before the tap, since the line is written while the tap is handled.
  platform::LogCapture log;
  tap(*window, itemCentre(0), 0);
  EXPECT_EQ(host->field->text(), "");
  EXPECT_TRUE(
      log.contains(platform::LogChannel::SystemLog, "emoji board: an emoji dropped: the input receiver is gone"));
  EXPECT_EQ(board->mostUsedEmoji()->emoji().front(), EMOJI_PEOPLE_ARRAY().front());
}

// The board reads the field's appearance when it is told of a text change, so each new set of
// traits is followed by textDidChange. A change of style swaps the blur view for a new one, and
// the old one must leave the image view or the blurs would pile up.
TEST_F(EmojiBoardTest, TheBlurFollowsTheFieldsKeyboardAppearance) {
  makeBoard();
  EXPECT_EQ(board->backgroundBlurView()->effect()->style, platform::BlurEffectStyle::Light);
  platform::TextInputTraits traits;
  traits.keyboardAppearance = platform::KeyboardAppearance::Dark;
  host->field->setTextInputTraits(traits);
  board->textDidChange(host->field.get());
  EXPECT_EQ(board->backgroundBlurView()->effect()->style, platform::BlurEffectStyle::Dark);
  EXPECT_EQ(board->backgroundBlurView()->superview(), board->backgroundImageView());
  EXPECT_EQ(board->backgroundImageView()->subviews().size(), 1u) << "the old blur is gone";
  // Empty traits leave the appearance unset, which is not the same as Default: unset keeps the
  // dark blur, while an explicit Default further down brings back the light one.
  host->field->setTextInputTraits({});
  board->textDidChange(host->field.get());
  EXPECT_EQ(board->backgroundBlurView()->effect()->style, platform::BlurEffectStyle::Dark) << "no answer: unchanged";
  traits.keyboardAppearance = platform::KeyboardAppearance::Default;
  host->field->setTextInputTraits(traits);
  board->textDidChange(host->field.get());
  EXPECT_EQ(board->backgroundBlurView()->effect()->style, platform::BlurEffectStyle::Light);
}

TEST_F(EmojiBoardTest, ABCAsksForTheLettersAndLeavingTakesTheEngineFromTheHost) {
  makeBoard();
  const Rect abc = board->nextKeyboardButton()->frame();
  // "ABC" sits inside the candidates container, so its centre is converted from there; converting
  // from the board's view would miss the container's padding.
  tap(*window, board->candidatesContainerView()->convertPointToView(center(abc), nullptr), 0);
  EXPECT_EQ(host->presented, (std::vector<OrvalaInputControllerType>{OrvalaInputControllerType::OrvalaKeyboard}));
  // Checked first, so that the empty engine after hostWillDisappear is known to be the board's
  // doing and not the state from the start.
  ASSERT_TRUE(host->engine);
  board->hostWillDisappear();
  EXPECT_FALSE(host->engine);
}

// With no host, the board has to fall back on itself: the height reads 0, its own view serves as
// the container, and a height that is set goes to its own constraint.
TEST_F(EmojiBoardTest, WithoutAHostTheBoardStillBuildsItsViews) {
  testing::useRepositoryBundle();
  auto lone = std::make_shared<EmojiViewController>();
  lone->loadViewIfNeeded();
  EXPECT_EQ(lone->bottomButtons().size(), 6u);
  EXPECT_EQ(lone->inputViewHeight(), 0);
  EXPECT_EQ(lone->containerView(), lone->view());
  lone->setInputViewHeight(200);
  EXPECT_EQ(lone->boardHeightConstraint()->constant(), 200);
  // Nothing is checked after these two calls; the test passes if leaving and pressing "ABC" return
  // normally with no host to talk to.
  lone->hostWillDisappear();
  lone->nextKeyboardAction(nullptr);
}

}  // namespace
}  // namespace orvala
