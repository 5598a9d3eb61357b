// Balloons and long-press menus on the assembled keyboard: every key of every shipped layout,
// touched and held through the window, shows its balloon and its menu inside the keyboard, and a
// picture of the widest menu at the keyboard's edge.
#include <gtest/gtest.h>

#include <sstream>

#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardFixture.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardViewTestSupport.h"
#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "OrvalaKeyboard/Keys/KeyboardTouchView.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/Languages/LanguageNames.h"
#include "OrvalaKeyboard/Menus/MenuView.h"
#include "Platform/ui/support/TouchScript.h"

namespace orvala {
namespace {

using platform::Point;
using platform::Rect;
using platform::TouchPhase;
using testing::KeyboardFixture;

// Plays scripted touches on the assembled keyboard and measures, in keyboard coordinates, where
// the balloon and the long-press menu land. For each width, language, layout and character set the
// keyboard is updated, and then each visible key with a glyph gets one press, held until the menu
// is due and then cancelled. One touch clock runs through the whole walk, so its times grow from
// key to key. The second test holds a single key and draws the keyboard while the menu is open.
const char* const kShippedLanguages[] = {"en", "fr", "es",    "de",    "sv", "tr", "it",
                                         "nl", "pl", "pt-br", "pt-pt", "cs", "ru", "da"};

class KeyboardPopupsTest : public testing::KeyboardViewTest {
 protected:
  // The window point at the centre of `key`.
  static Point centreOf(const KeyboardKeyButton& key) {
    // A frame is in its superview's coordinates, so the superview does the conversion and the key
    // must already be in the tree; nullptr stands for the window.
    const Rect f = key.frame();
    return key.superview()->convertPointToView({f.minX() + f.size.width / 2, f.minY() + f.size.height / 2}, nullptr);
  }
  // What sticks out of the keyboard's sides, or nothing.
  static std::string overhang(const KeyboardFixture& k, const MenuView& menu) {
    const Rect inKeyboard = k.frameInKeyboard(menu);
    const Rect keyboard = k.controller->view()->bounds();
    std::ostringstream out;
    // Only the sides are compared, so a menu rising above the keyboard is no overhang. The slack
    // lets a right edge at 320.0000001 pass on a keyboard 320 wide.
    if (inKeyboard.minX() < keyboard.minX() - 1e-6 || inKeyboard.maxX() > keyboard.maxX() + 1e-6) {
      out << "x " << inKeyboard.minX() << ".." << inKeyboard.maxX() << " outside 0.." << keyboard.maxX();
    }
    return out.str();
  }

  platform::testing::TouchClock touches;
  double now = 0;
};

TEST_F(KeyboardPopupsTest, EveryKeysBalloonAndMenuStaysOnTheKeyboard) {
  KeyboardDataLoader loader;
  int menusSeen = 0;
  int wrapped = 0;  // menus whose row had to run past the key on both sides
  for (const platform::Float width : {320.0, 375.0, 667.0}) {
    KeyboardFixture k(width, KeyboardMode::Mode2d);
    for (const char* language : kShippedLanguages) {
      ASSERT_TRUE(display_name_for_short_name(language)) << language;
      const auto layouts = loader.layoutsForLanguage(language);
      ASSERT_TRUE(layouts && !layouts->empty()) << language;
      for (const auto& layout : *layouts) {
        k.manager->setLanguage(language, layout.identifier);
        for (const auto set : {KeyboardDisplayCharacterSet::Letters, KeyboardDisplayCharacterSet::Numbers,
                               KeyboardDisplayCharacterSet::Specials}) {
          k.manager->setCharacterSet(set);
          // The language, layout and set are changed on the manager first; the update and the
          // layout pass then bring the views in line before the key list is read.
          k.controller->updateKeyboard(false);
          k.layout();
          const auto& touchView = k.controller->keyboardTouchView();
          for (const auto& view : k.controller->flexibleKeyboardView()->viewsForHitTesting()) {
            auto key = std::dynamic_pointer_cast<KeyboardKeyButton>(view);
            // Not the glyph-less placeholders parked past a row's end.
            if (!key || !key->keyItem() || key->keyItem()->lowercase().empty() || key->isHidden()) continue;
            const std::string where = std::string(language) + " " + layout.identifier + " width " +
                                      std::to_string(static_cast<int>(width)) + " key " + key->keyItem()->lowercase();
            const Point centre = centreOf(*key);
            // Each key gets a second of its own: the first is touched at 1, cancelled at 1.4 and
            // run on to 1.5, and the next starts at 2.
            now += 1;
            touches.play(*k.host.window, {{now, 1, TouchPhase::Began, centre}});
            if (touchView->popupView()) {
              EXPECT_EQ(overhang(k, *touchView->popupView()), "") << where << ": balloon";
            }
            // Just past the long-press delay, so a menu is due. The delay plus 0.05 has to stay
            // under 0.4, or the clock would already be beyond the cancel below.
            touches.runTo(now + kPeripheralMenuPressDuration + 0.05);
            if (const auto& menu = touchView->menuView()) {
              ++menusSeen;
              EXPECT_EQ(overhang(k, *menu), "") << where << ": menu of " << menu->peripheralsInView().size();
              const auto row = menu->cellsLeftToRight();
              const auto& keyCell = menu->peripheralsInView().front();
              // The key's own cell is the first peripheral, wherever it stands in the row. In a
              // row of four, a key cell at either end is not counted, while one in second or third
              // place is.
              if (row.front() != keyCell && row.back() != keyCell) ++wrapped;
              // The cell over the key still stands over it.
              const Rect cell = k.frameInKeyboard(*keyCell);
              // Any overlap in x is enough: for a key at 32..64, a cell at 60..92 passes and one
              // at 64..96 fails.
              const Rect keyFrame = k.frameInKeyboard(*key);
              EXPECT_LT(cell.minX(), keyFrame.maxX()) << where;
              EXPECT_GT(cell.maxX(), keyFrame.minX()) << where;
            }
            touches.play(*k.host.window, {{now + 0.4, 1, TouchPhase::Cancelled, centre}});
            touches.runTo(now + 0.5);
          }
        }
      }
    }
  }
  // Keys that open no menu are passed over without a failure, so a walk that opened none at all
  // would otherwise succeed.
  EXPECT_GT(menusSeen, 1000) << "the walk reached the keys";
  EXPECT_GT(wrapped, 0) << "some menus needed the row moved";
}

TEST_F(KeyboardPopupsTest, PictureOfAWideMenuAtTheKeyboardsEdge) {
  KeyboardFixture k(320, KeyboardMode::Mode2d);
  for (const auto& view : k.controller->flexibleKeyboardView()->viewsForHitTesting()) {
    auto key = std::dynamic_pointer_cast<KeyboardKeyButton>(view);
    if (!key || !key->keyItem() || key->keyItem()->lowercase() != "e") continue;
    touches.play(*k.host.window, {{1, 1, TouchPhase::Began, centreOf(*key)}});
    // The touch is neither ended nor cancelled, so the menu is still up for the checks and the
    // picture.
    touches.runTo(1.4);
  }
  const auto& menu = k.controller->keyboardTouchView()->menuView();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->peripheralsInView().size(), 8u) << "e and its seven accents";
  EXPECT_EQ(overhang(k, *menu), "");
  const auto path = k.drawPicture("keyboard-2d-menu-of-e");
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace orvala
