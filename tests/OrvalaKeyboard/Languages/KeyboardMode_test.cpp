#include <gtest/gtest.h>

#include <string>

#include "OrvalaKeyboard/Languages/KeyboardMode.h"

namespace orvala {
namespace {

TEST(KeyboardMode, OnlyTheTwoExactKeysMapToModes) {
  EXPECT_EQ(keyboardModefromKey("Mode1d"), KeyboardMode::Mode1d);
  EXPECT_EQ(keyboardModefromKey("Mode2d"), KeyboardMode::Mode2d);
  for (const char* text : {"mode2d", "2D", "1D", "", "Mode2d ", " Mode1d", "MODE1D"}) {
    EXPECT_EQ(keyboardModefromKey(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(KeyboardMode, KeysRoundTripAndToggleSwaps) {
  for (KeyboardMode mode : {KeyboardMode::Mode1d, KeyboardMode::Mode2d}) {
    EXPECT_EQ(keyboardModefromKey(key(mode)), mode);
    EXPECT_NE(toggle(mode), mode);
    EXPECT_EQ(toggle(toggle(mode)), mode);
  }
  EXPECT_EQ(description(KeyboardMode::Mode1d), "1D");
  EXPECT_EQ(description(KeyboardMode::Mode2d), "2D");
}

TEST(KeyboardDisplayCharacterSet, RawValuesAreExact) {
  using Set = KeyboardDisplayCharacterSet;
  for (Set set : {Set::Numbers, Set::Letters, Set::Specials}) {
    EXPECT_EQ(keyboardDisplayCharacterSetFromRawValue(rawValue(set)), set);
    EXPECT_EQ(description(set), "KeyboardDisplayCharacterSet." + rawValue(set));
  }
  EXPECT_EQ(keyboardDisplayCharacterSetFromRawValue("Letters"), std::nullopt);
  EXPECT_EQ(keyboardDisplayCharacterSetFromRawValue(""), std::nullopt);
}

TEST(KeyboardDisplayCharacterSet, ToggleKeysFollowTheTable) {
  using Set = KeyboardDisplayCharacterSet;
  struct Row {
    Set set;
    const char* primaryTitle;
    Set nextPrimary;
    bool secondaryIsToggle;
    const char* secondaryTitle;
    Set nextSecondary;
  };
  const Row rows[] = {
      {Set::Letters, "123", Set::Numbers, false, "123", Set::Numbers},
      {Set::Numbers, "ABC", Set::Letters, true, "#+=", Set::Specials},
      {Set::Specials, "ABC", Set::Letters, true, "123", Set::Numbers},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(rawValue(row.set));
    EXPECT_EQ(titleForPrimaryToggleKey(row.set), row.primaryTitle);
    EXPECT_EQ(nextPrimaryDisplayState(row.set), row.nextPrimary);
    EXPECT_EQ(secondaryKeyIsToggle(row.set), row.secondaryIsToggle);
    EXPECT_EQ(titleForSecondaryToggleKey(row.set), row.secondaryTitle);
    EXPECT_EQ(nextSecondaryDisplayState(row.set), row.nextSecondary);
  }
  EXPECT_EQ(nextSecondaryDisplayState(nextSecondaryDisplayState(Set::Numbers)), Set::Numbers);
}

}  // namespace
}  // namespace orvala
