// The key view's pool of keys and its layout cycle: the English keyboards laid out with the key
// map's frames, the pages, the case and the font, the keys a keyboard lacks, the cache, and the
// map of the other mode prepared in the background.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Geometry/FindNearestActiveGlyphView.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/Geometry/support/KeyViewTestSupport.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/Screen.h"

namespace orvala {
namespace {

using platform::Point;
using platform::Rect;
using testing::finishKeyViewWork;
using testing::gridModel;
using testing::StandInLayoutDataSource;
using Mode = KeyboardMode;
using Set = KeyboardDisplayCharacterSet;

std::vector<KeyPosition> allPositions() {
  std::vector<KeyPosition> positions;
  for (std::int64_t row = 0; row < 3; ++row) {
    for (std::int64_t item = 0; item < 12; ++item) positions.push_back({row, item});
  }
  return positions;
}

class KeyViewTest : public testing::KeyViewFixture {
 protected:
  // Every key of `map` shown by the button of its position, at its frame made whole, in the given
  // case; the other buttons show nothing.
  void expectKeysOf(const KeyboardLayoutMap& map, bool lowercase) {
    for (const KeyPosition& position : allPositions()) {
      const auto button = view_->keyButtonAtPosition(position);
      const auto item = map.keyItemAtPosition(position);
      if (!item) {
        EXPECT_EQ(button->label()->text(), "") << position.description();
        ASSERT_TRUE(button->keyItem()) << position.description();  // its placeholder
        EXPECT_EQ(button->keyItem()->lowercase(), "") << position.description();
        continue;
      }
      ASSERT_TRUE(button->keyItem()) << position.description();
      EXPECT_EQ(button->keyItem()->frame, item->frame) << position.description();
      EXPECT_EQ(button->frame(), platform::integralRect(item->frame)) << position.description();
      EXPECT_EQ(button->label()->text(), lowercase ? item->lowercase() : item->uppercase()) << position.description();
      EXPECT_EQ(button->label()->font().pointSize(), item->fontSize) << position.description();
    }
  }
};

TEST_F(KeyViewTest, ANewViewHas36EmptyKeysAtFixedPositions) {
  auto view = FlexibleKeyboardView::make();
  EXPECT_EQ(view->frame(), Rect());
  EXPECT_EQ(view->subviews().size(), 36u);
  EXPECT_TRUE(view->isMultipleTouchEnabled());
  const auto highlighted = ThemeManager::currentTheme()->colourForKey("menuColourHighlighted");
  std::set<const platform::View*> subviews;
  for (const auto& s : view->subviews()) subviews.insert(s.get());
  for (const KeyPosition& position : allPositions()) {
    const auto button = view->keyButtonAtPosition(position);
    ASSERT_TRUE(button) << position.description();
    EXPECT_EQ(subviews.count(button.get()), 1u);
    EXPECT_EQ(button->frame(), Rect());
    EXPECT_FALSE(button->keyItem());
    EXPECT_EQ(button->label()->textAlignment(), platform::TextAlignment::Center);
    EXPECT_EQ(button->keyColourNormal(), platform::Color::clear());
    EXPECT_EQ(button->keyColourHighlighted(), highlighted);
  }
  EXPECT_FALSE(view->keyButtonAtPosition({3, 0}));
  EXPECT_FALSE(view->keyButtonAtPosition({0, 12}));
  EXPECT_EQ(view->viewsForHitTesting().size(), 36u);
  EXPECT_EQ(view->viewsForInteractiveTransitioning().size(), 36u);
  // No map yet: both conversions give the origin, and a layout pass without a source does nothing.
  EXPECT_EQ(view->normalize({100, 50}), (Point{0, 0}));
  EXPECT_EQ(view->denormalize({0.5, 0.5}), (Point{0, 0}));
  view->layoutIfNeeded();
  EXPECT_FALSE(view->layoutMap());
}

TEST_F(KeyViewTest, LaysOutTheEnglishGridWithTheKeyMapsFrames) {
  layOut();
  ASSERT_TRUE(view_->layoutMap());
  const KeyboardLayoutMap& map = *view_->layoutMap();
  EXPECT_EQ(map.mode(), Mode::Mode2d);
  EXPECT_EQ(map.size().width, 375);
  expectKeysOf(map, true);
  EXPECT_EQ(view_->keyButtonAtPosition({0, 0})->label()->text(), "q");
  EXPECT_EQ(view_->keyButtonAtPosition({2, 6})->label()->text(), "m");
  // The point conversions are the current map's.
  const Point centre = map.keyItemAtPosition({1, 4})->center();
  EXPECT_EQ(view_->normalize(centre), map.normalizer()(centre));
  const Point back = view_->denormalize(view_->normalize(centre));
  EXPECT_NEAR(back.x, centre.x, 1e-9);
  EXPECT_NEAR(back.y, centre.y, 1e-9);
}

TEST_F(KeyViewTest, LaysOutTheEnglishLine) {
  source_->mode = Mode::Mode1d;
  view_->setFrame(Rect(0, 0, 375, 80));
  layOut();
  ASSERT_TRUE(view_->layoutMap());
  EXPECT_EQ(view_->layoutMap()->mode(), Mode::Mode1d);
  expectKeysOf(*view_->layoutMap(), true);
  // Staggered markers: q, a and z start the three bands.
  EXPECT_EQ(view_->keyButtonAtPosition({0, 0})->label()->text(), "q");
  EXPECT_EQ(view_->keyButtonAtPosition({1, 0})->label()->text(), "a");
  EXPECT_EQ(view_->keyButtonAtPosition({2, 0})->label()->text(), "z");
}

TEST_F(KeyViewTest, SwitchesBetweenLettersNumbersAndSpecials) {
  std::set<std::string> shown[3];
  const Set pages[] = {Set::Letters, Set::Numbers, Set::Specials};
  for (int i = 0; i < 3; ++i) {
    source_->characterSet = pages[i];
    view_->reloadKeyboard();
    finishKeyViewWork();
    ASSERT_TRUE(view_->layoutMap());
    EXPECT_EQ(view_->layoutMap()->displayCharacterSet(), pages[i]);
    expectKeysOf(*view_->layoutMap(), true);
    for (const auto& key : view_->viewsForInteractiveTransitioning()) {
      if (!key->label()->text().empty()) shown[i].insert(key->label()->text());
    }
  }
  EXPECT_EQ(shown[0].size(), 26u);
  EXPECT_TRUE(shown[1].count("1") && shown[1].count("0")) << "numbers page";
  EXPECT_FALSE(shown[2].empty());
  EXPECT_NE(shown[1], shown[2]);
}

// Row 0 of the English grid has ten keys: (0, 10) and (0, 11) wait one and two key widths right
// of the centre of (0, 9); rows 1 and 2 likewise after their last keys.
TEST_F(KeyViewTest, KeysTheKeyboardLacksWaitAsPlaceholdersRightOfTheirRow) {
  view_->reloadKeyboard();
  for (const KeyPosition& position : {KeyPosition{0, 10}, KeyPosition{0, 11}, KeyPosition{1, 9}, KeyPosition{2, 7}}) {
    const auto button = view_->keyButtonAtPosition(position);
    EXPECT_FALSE(button->keyItem()) << position.description();  // emptied at once
    EXPECT_EQ(button->label()->text(), "");
  }
  finishKeyViewWork();
  struct Case {
    KeyPosition anchor;
    std::vector<std::int64_t> absent;
  };
  const Case cases[] = {{{0, 9}, {10, 11}}, {{1, 8}, {9, 10, 11}}, {{2, 6}, {7, 8, 9, 10, 11}}};
  for (const Case& c : cases) {
    const Rect anchor = view_->keyButtonAtPosition(c.anchor)->frame();
    for (std::size_t k = 0; k < c.absent.size(); ++k) {
      const KeyPosition position{c.anchor.row, c.absent[k]};
      const auto& item = view_->keyButtonAtPosition(position)->keyItem();
      ASSERT_TRUE(item) << position.description();
      EXPECT_EQ(item->fontSize, 0);
      EXPECT_EQ(item->frame.size, (platform::Size{0, 0}));
      EXPECT_EQ(item->lowercase(), "");
      EXPECT_DOUBLE_EQ(item->frame.origin.x, anchor.origin.x + (static_cast<double>(k) + 1.5) * anchor.size.width)
          << position.description();
      EXPECT_DOUBLE_EQ(item->frame.origin.y, anchor.origin.y + anchor.size.height / 2);
    }
  }
}

TEST_F(KeyViewTest, ARowWithNoKeysLinesUpFromItsFirstPosition) {
  source_->keyboardOverride = gridModel("two rows", {"abcdefghij", "klmnopqrs"});
  view_->reloadKeyboard();
  finishKeyViewWork();
  for (std::int64_t item = 0; item < 12; ++item) {
    const auto& key = view_->keyButtonAtPosition({2, item})->keyItem();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->frame.origin, (Point{0, 0}));  // (2, 0) never had a key: a zero frame
  }
}

// A placement started by an older key update must not land on keys that a newer update gave
// real items: here the older keyboard lacked (0, 10) and (0, 11), the newer one has them.
TEST_F(KeyViewTest, AnOlderPlacementNeverHidesTheKeysOfANewerLayout) {
  view_->reloadKeyboard();  // English: (0, 10) and (0, 11) absent, placement queued
  source_->keyboardOverride = gridModel("twelve", {"abcdefghijkl", "mnopqrstu", "vwxyz"});
  view_->reloadKeyboard();
  finishKeyViewWork();
  EXPECT_EQ(view_->keyButtonAtPosition({0, 10})->label()->text(), "k");
  EXPECT_EQ(view_->keyButtonAtPosition({0, 11})->keyItem()->lowercase(), "l");
  EXPECT_GT(view_->keyButtonAtPosition({0, 11})->frame().size.width, 0);
}

TEST_F(KeyViewTest, TheCacheKeepsOneMapPerKeyboardValuesAndWidth) {
  view_->reloadKeyboard();
  const auto first = view_->layoutMap();
  view_->reloadKeyboard();
  EXPECT_EQ(view_->layoutMap(), first);
  EXPECT_EQ(source_->updatedLayouts, 1);  // told of the new map, not of every pass
  finishKeyViewWork();
  const std::size_t cached = view_->layoutMapCache().count();  // this map and the other mode's
  EXPECT_EQ(cached, 2u);
  view_->setFrame(Rect(0, 0, 320, 174));
  view_->reloadKeyboard();
  finishKeyViewWork();
  EXPECT_NE(view_->layoutMap(), first);
  EXPECT_EQ(view_->layoutMap()->size().width, 320);
  EXPECT_EQ(view_->layoutMapCache().count(), 4u);
  view_->setFrame(Rect(0, 0, 375, 174));
  view_->reloadKeyboard();
  EXPECT_EQ(view_->layoutMap(), first);
  EXPECT_EQ(source_->updatedLayouts, 3);
  const auto keyboard = source_->keyboard();
  EXPECT_EQ(KeyboardLayoutMapCache::cacheKey(*keyboard, source_->keyboardLayoutValues(), 375),
            keyboard->description() + "iPhone6 Portrait 2D None" + "375");
}

TEST_F(KeyViewTest, AViewWithoutWidthUsesTheScreens) {
  view_->setFrame(Rect(0, 0, 0, 174));
  view_->reloadKeyboard();
  const double screen = platform::Screen::mainScreen().bounds().size.width;
  ASSERT_GT(screen, 0);
  EXPECT_EQ(view_->layoutMap()->size().width, screen);
  EXPECT_EQ(view_->layoutMap(),
            view_->layoutMapForKeyboard(*source_->keyboard(), source_->keyboardLayoutValues(), screen));
}

TEST_F(KeyViewTest, TheCaseFollowsShouldAppearUpperCaseUnlessTheSettingShowsUpperCase) {
  layOut();
  view_->setShouldAppearUpperCase(true);
  expectKeysOf(*view_->layoutMap(), false);
  view_->setShouldAppearUpperCase(false);
  expectKeysOf(*view_->layoutMap(), true);
  view_->setShouldAppearUpperCase(true);
  view_->reloadKeyboard();  // a key update keeps the case
  finishKeyViewWork();
  expectKeysOf(*view_->layoutMap(), false);

  OrvalaSharedSettingsManager().setDisplayUppercase(true);
  view_->setShouldAppearUpperCase(false);  // left alone
  expectKeysOf(*view_->layoutMap(), false);
  view_->reloadKeyboard();  // and laid out in upper case
  finishKeyViewWork();
  expectKeysOf(*view_->layoutMap(), false);
  OrvalaSharedSettingsManager().setDisplayUppercase(false);
}

TEST_F(KeyViewTest, TheFontGoesToEveryKeyAtItsOwnSize) {
  layOut();
  view_->setFontForKeys(std::nullopt);
  const std::string before = view_->keyButtonAtPosition({0, 0})->label()->font().fontName();
  EXPECT_EQ(before, ThemeManager::currentTheme()->fontForKey("font", PLACEHOLDER_FONT_SIZE).fontName());
  view_->setFontForKeys(platform::Font::withName("DejaVuSans-Bold", PLACEHOLDER_FONT_SIZE));
  for (const auto& key : view_->viewsForInteractiveTransitioning()) {
    EXPECT_EQ(key->label()->font().fontName(), "DejaVuSans-Bold");
  }
  EXPECT_EQ(view_->keyButtonAtPosition({0, 0})->label()->font().pointSize(), 21);
}

// After a pass settles, the next map is the cached map of the other mode's keyboard at the width
// plus the transition's width difference, and each key knows its glyph there.
TEST_F(KeyViewTest, TheOtherModesMapIsPreparedInTheBackground) {
  layOut();
  ASSERT_TRUE(view_->nextLayout());
  const auto values = source_->keyboardLayoutValues();
  const auto expected = view_->layoutMapForKeyboard(*source_->keyboardForNextModeChange(), values.nextLayout(),
                                                    375 + values.transitionKeyboardWidthDifference());
  EXPECT_EQ(view_->nextLayout(), expected);
  EXPECT_EQ(view_->nextLayout()->mode(), Mode::Mode1d);
  // The English line keeps the grid's rows in its three bands: every key keeps its glyph there.
  for (const KeyPosition& position : allPositions()) {
    const auto here = view_->layoutMap()->keyItemAtPosition(position);
    const auto there = view_->nextLayout()->keyItemAtPosition(position);
    ASSERT_EQ(here.has_value(), there.has_value()) << position.description();
    if (here) {
      EXPECT_EQ(view_->keyButtonAtPosition(position)->nextKeyItemGlyph(), std::nullopt);
    }
  }
  EXPECT_EQ(view_->keyButtonAtPosition({0, 11})->nextKeyItemGlyph(), "");  // no key there either
}

TEST_F(KeyViewTest, SettingNoNextMapChangesNoKey) {
  layOut();
  const auto glyph = view_->keyButtonAtPosition({1, 3})->nextKeyItemGlyph();
  view_->setNextLayout(nullptr);
  finishKeyViewWork();
  EXPECT_FALSE(view_->nextLayout());
  EXPECT_EQ(view_->keyButtonAtPosition({1, 3})->nextKeyItemGlyph(), glyph);
  // A map without (1, 11): that key learns it has none there, the others their items.
  view_->setNextLayout(view_->layoutMap());
  finishKeyViewWork();
  EXPECT_EQ(view_->keyButtonAtPosition({1, 11})->nextKeyItemGlyph(), "");
  EXPECT_EQ(view_->keyButtonAtPosition({1, 3})->nextKeyItemGlyph(), std::nullopt);  // the same glyph
}

// A next map started for an older current map never replaces the one for the newer: the current
// map changes to the line before the grid's next map has arrived, and the grid's computation
// finishes last.
TEST_F(KeyViewTest, AnOlderNextMapNeverReplacesANewerOne) {
  testing::HeldQueue held;
  view_->setWorkQueue(held);
  source_->mode = Mode::Mode2d;
  view_->reloadKeyboard();
  source_->mode = Mode::Mode1d;
  view_->reloadKeyboard();
  EXPECT_FALSE(view_->nextLayout());
  EXPECT_GE(held.count(), 2u);
  held.runNewestFirst();
  finishKeyViewWork();
  view_->setWorkQueue(platform::DispatchQueue::global());
  ASSERT_TRUE(view_->nextLayout());
  EXPECT_EQ(view_->nextLayout()->mode(), Mode::Mode2d);
  EXPECT_EQ(view_->layoutMap()->mode(), Mode::Mode1d);
}

TEST_F(KeyViewTest, WithoutASourceOrKeyboardNothingChanges) {
  source_->nextModeAvailable = false;
  layOut();
  EXPECT_TRUE(view_->layoutMap());
  EXPECT_FALSE(view_->nextLayout());
  const auto map = view_->layoutMap();
  // Its source's owner takes it off before letting it go.
  view_->setDataSource(nullptr);
  source_.reset();
  view_->reloadKeyboard();
  EXPECT_EQ(view_->layoutMap(), map);
  EXPECT_EQ(view_->keyButtonAtPosition({0, 0})->label()->text(), "q");

  auto empty = std::make_shared<StandInLayoutDataSource>(nullptr);
  view_->setDataSource(empty.get());
  view_->reloadKeyboard();
  EXPECT_EQ(view_->layoutMap(), map);
  // The view goes while its work is on the way: the work finds nothing to change.
  std::weak_ptr<FlexibleKeyboardView> weak = view_;
  view_->setLayoutMap(map);
  view_.reset();
  finishKeyViewWork();
  EXPECT_TRUE(weak.expired());
}

// The nearest key to a tap skips keys that show nothing: placeholders, and keys emptied by a key
// update whose placeholders have not arrived yet (their frames are left from the old layout).
TEST_F(KeyViewTest, TheNearestKeySkipsKeysThatShowNothing) {
  source_->keyboardOverride = gridModel("twelve", {"abcdefghijkl", "mnopqrstuvwx", "yz"});
  layOut();
  const auto x = view_->keyButtonAtPosition({1, 11});
  const Point onX = x->center();
  EXPECT_EQ(findNearestActiveGlyphView(onX, view_->viewsForHitTesting()), x);
  source_->keyboardOverride.reset();  // English: the second row ends at "l", no key at (1, 11)
  view_->reloadKeyboard();
  EXPECT_FALSE(x->keyItem());
  EXPECT_TRUE(x->frame().contains(onX)) << "still where \"x\" was";
  const auto l = view_->keyButtonAtPosition({1, 8});
  ASSERT_EQ(l->label()->text(), "l");
  EXPECT_FALSE(l->frame().contains(onX)) << "the probe lies in no key that shows something";
  EXPECT_EQ(findNearestActiveGlyphView(onX, view_->viewsForHitTesting()), l);
  finishKeyViewWork();  // now a placeholder
  EXPECT_EQ(findNearestActiveGlyphView(onX, view_->viewsForHitTesting()), l);
  // Only keys without glyphs, or hidden ones: nothing, and the tap does nothing.
  std::vector<std::shared_ptr<platform::View>> nothing{x};
  EXPECT_FALSE(findNearestActiveGlyphView(onX, nothing));
  l->setHidden(true);
  EXPECT_FALSE(findNearestActiveGlyphView(onX, {x, l}));
  EXPECT_FALSE(findNearestActiveGlyphView(onX, {}));
  l->setHidden(false);
  l->setHighlighted(true);
  EXPECT_EQ(findNearestActiveGlyphView(onX, {x, l}, true), l);
  EXPECT_FALSE(l->isHighlighted());
}

// Reloads in quick succession while earlier background work is still running (under
// ThreadSanitizer this shows the work shares nothing unguarded with the main thread); once it has
// all landed the keys and both maps are those of the last reload.
TEST_F(KeyViewTest, BackgroundWorkOfManyQuickReloadsSettlesOnTheLast) {
  const double widths[] = {320, 375, 414};
  for (int round = 0; round < 120; ++round) {
    source_->mode = round % 2 ? Mode::Mode1d : Mode::Mode2d;
    source_->device = round % 3 ? KeyboardDisplayDevice::iPhone6 : KeyboardDisplayDevice::iPhone6Plus;
    view_->setFrame(Rect(0, 0, widths[round % 3], 174));
    view_->setShouldAppearUpperCase(round % 5 == 0);
    view_->reloadKeyboard();
    if (round % 7 == 0) platform::RunLoop::main().drain();  // some results land in between
  }
  finishKeyViewWork();
  const auto values = source_->keyboardLayoutValues();
  const double width = view_->frame().size.width;
  EXPECT_EQ(view_->layoutMap(), view_->layoutMapForKeyboard(*source_->keyboard(), values, width));
  EXPECT_EQ(view_->nextLayout(), view_->layoutMapForKeyboard(*source_->keyboardForNextModeChange(), values.nextLayout(),
                                                             width + values.transitionKeyboardWidthDifference()));
  expectKeysOf(*view_->layoutMap(), true);
  for (const KeyPosition& position : allPositions()) {
    const auto here = view_->layoutMap()->keyItemAtPosition(position);
    const auto there = view_->nextLayout()->keyItemAtPosition(position);
    const auto glyph = view_->keyButtonAtPosition(position)->nextKeyItemGlyph();
    if (!there) {
      EXPECT_EQ(glyph, "") << position.description();
    } else if (here && here->lowercase() == there->lowercase()) {
      EXPECT_EQ(glyph, std::nullopt) << position.description();
    }
  }
}

TEST(FindNearestActiveGlyphView, TiesGoToTheEarlierViewAndDistancesToTheFrameThenTheCentre) {
  auto a = std::make_shared<platform::View>(Rect(0, 0, 10, 10));
  auto b = std::make_shared<platform::View>(Rect(20, 0, 10, 10));
  EXPECT_EQ(findNearestActiveGlyphView({15, 5}, {a, b}), a);
  EXPECT_EQ(findNearestActiveGlyphView({15, 5}, {b, a}), b);
  EXPECT_EQ(findNearestActiveGlyphView({16, 50}, {a, b}), b);
  EXPECT_EQ(findNearestActiveGlyphView({5, 5}, {b, a}), a);  // inside: distance 0
  // Overlapping frames that both hold the point: the nearer centre, whatever the order.
  auto c = std::make_shared<platform::View>(Rect(6, 0, 10, 10));
  EXPECT_EQ(findNearestActiveGlyphView({9, 5}, {a, c}), c);
  EXPECT_EQ(findNearestActiveGlyphView({7, 5}, {c, a}), a);
  EXPECT_EQ(findNearestActiveGlyphView({8, 5}, {c, a}), c);  // equally near: the earlier
}

}  // namespace
}  // namespace orvala
