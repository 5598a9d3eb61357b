// The bottom row's items by layout and keyboard type, and the rule for the next-keyboard key.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/KeyboardView/BottomRowItems.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardViewTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"

namespace orvala {
namespace {

using T = KeyboardControlType;
using K = platform::KeyboardType;
using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;

// Feeds layout values, a keyboard type and a next-keyboard flag to bottomRowItems and compares the
// whole ordered key list, so a key in the wrong place fails as surely as an absent one. The layout
// values decide first: without room for extra keys, or without a row, the type and the flag no
// longer matter. The rule that yields such a flag is tested by itself, on plain arguments.
class BottomRowItemsTest : public testing::KeyboardViewTest {};

TEST_F(BottomRowItemsTest, ItemsByKeyboardType) {
  const LayoutValueCollection v(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode2d);
  // Guards the table below: without the extra keys each type would give the same three-key list.
  ASSERT_TRUE(v.showExtraBottomButtons);
  const auto withType = [](int raw) { return static_cast<K>(raw); };
  struct Row {
    int raw;
    std::vector<T> items;
  } rows[] = {
      {3, {T::ModeToggle(), T::Spacebar(), T::URLMenu(), T::ReturnKey()}},
      {10, {T::ModeToggle(), T::Spacebar(), T::URLMenu(), T::ReturnKey()}},
      {7, {T::ModeToggle(), T::Spacebar(), T::TextInput("@"), T::ReturnKey()}},
      {9, {T::ModeToggle(), T::Spacebar(), T::TextInput("@"), T::TextInput("#"), T::ReturnKey()}},
      {1, {T::ModeToggle(), T::Spacebar(), T::ReturnKey()}},
      {2, {T::ModeToggle(), T::Spacebar(), T::ReturnKey()}},
      {4, {T::ModeToggle(), T::Spacebar(), T::ReturnKey()}},
      {5, {T::ModeToggle(), T::Spacebar(), T::ReturnKey()}},
      {8, {T::ModeToggle(), T::Spacebar(), T::ReturnKey()}},
      {0, {T::ModeToggle(), T::Spacebar(), T::Punctuation(), T::ReturnKey()}},
      {6, {T::ModeToggle(), T::Spacebar(), T::Punctuation(), T::ReturnKey()}},
      {42, {T::ModeToggle(), T::Spacebar(), T::Punctuation(), T::ReturnKey()}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(bottomRowItems(v, withType(row.raw), false), row.items) << "keyboard type " << row.raw;
  }
  // Type 9 has the longest list, so it shows the next-keyboard key going in after the mode key
  // without displacing either text key.
  EXPECT_EQ(bottomRowItems(v, withType(9), true),
            (std::vector<T>{T::ModeToggle(), T::NextKeyboard(), T::Spacebar(), T::TextInput("@"), T::TextInput("#"),
                            T::ReturnKey()}));
}

TEST_F(BottomRowItemsTest, LayoutsWithoutRoomForMoreOrWithoutARow) {
  const LayoutValueCollection landscape(Device::iPhone6, Orientation::Landscape, KeyboardMode::Mode2d);
  ASSERT_FALSE(landscape.showExtraBottomButtons);
  // The flag is true, yet no next-keyboard key appears: lack of room overrides it.
  EXPECT_EQ(bottomRowItems(landscape, K::EmailAddress, true),
            (std::vector<T>{T::ModeToggle(), T::Spacebar(), T::ReturnKey()}));
  // Changed before the values are built, so they see the setting whenever they read it.
  OrvalaSharedSettingsManager().setShowSpacebar(false);
  const LayoutValueCollection hidden(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode1d);
  EXPECT_TRUE(bottomRowItems(hidden, K::URL, true).empty());
}

TEST_F(BottomRowItemsTest, NextKeyboardKeyRule) {
  // The one hidden case: a count of exactly 1 with both flags true. Each line below changes a
  // single argument, which is enough to bring the key back.
  EXPECT_FALSE(showNextKeyboardButton(1, true, true));
  EXPECT_TRUE(showNextKeyboardButton(1, true, false));
  EXPECT_TRUE(showNextKeyboardButton(2, true, true));
  EXPECT_TRUE(showNextKeyboardButton(0, true, true)) << "a missing list counts as none";
  EXPECT_TRUE(showNextKeyboardButton(1, false, true));
}

}  // namespace
}  // namespace orvala
