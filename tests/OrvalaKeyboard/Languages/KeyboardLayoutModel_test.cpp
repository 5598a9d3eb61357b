// Keyboard layout model: counts and key index of 2-D and 1-D keyboards, its description, and
// the cyclable group of languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "OrvalaKeyboard/Languages/CyclableGroup.h"
#include "OrvalaKeyboard/Languages/KeyboardLayoutModel.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"

namespace orvala {
namespace {

KeyboardItem key(const char* glyph, std::optional<int> band = std::nullopt) { return KeyboardItem::glyph(glyph, band); }
KeyboardItem fn(const char* name) { return KeyboardItem::specialKey(name); }

KeyboardLayoutModel grid(std::vector<std::vector<KeyboardItem>> rows) {
  return KeyboardLayoutModel("en", KeyboardDisplayCharacterSet::Letters, KeyboardMode::Mode2d,
                             KeyboardDef{"grid", std::move(rows), KeyboardMode::Mode2d});
}

KeyboardLayoutModel line(std::vector<KeyboardItem> items) {
  return KeyboardLayoutModel("en", KeyboardDisplayCharacterSet::Letters, KeyboardMode::Mode1d,
                             KeyboardDef{"line", {std::move(items)}, KeyboardMode::Mode1d});
}

// The index as "row,item=glyph" texts in row/item order.
std::vector<std::string> indexText(const KeyboardLayoutModel& model) {
  std::vector<std::pair<KeyPosition, std::string>> entries;
  for (const auto& [position, item] : model.indexedGlyphs()) entries.emplace_back(position, item.lowercase);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return std::pair(a.first.row, a.first.item) < std::pair(b.first.row, b.first.item);
  });
  std::vector<std::string> text;
  for (const auto& [p, g] : entries) text.push_back(std::to_string(p.row) + "," + std::to_string(p.item) + "=" + g);
  return text;
}

using Strings = std::vector<std::string>;

class KeyboardLayoutModelTest : public testing::LanguagesTest {};

TEST_F(KeyboardLayoutModelTest, GridCountsAndIndexSkipFunctionKeysAndEmptySlots) {
  auto model =
      grid({{key("a"), fn("Shift"), key("b")}, {fn("Delete"), KeyboardItem()}, {key("c"), key("d"), key("e")}});
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.longestRowLength(), 3);
  EXPECT_EQ(model.keysInRow(0), 2);
  EXPECT_EQ(model.keysInRow(1), 0);
  EXPECT_EQ(model.keysInRow(2), 3);
  EXPECT_EQ(model.keysInRow(3), 0);  // no such row
  EXPECT_EQ(indexText(model), (Strings{"0,0=a", "0,1=b", "2,0=c", "2,1=d", "2,2=e"}));
}

TEST_F(KeyboardLayoutModelTest, EmptyDefinition) {
  auto model = grid({});
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.longestRowLength(), 0);
  EXPECT_TRUE(model.indexedGlyphs().empty());
  EXPECT_TRUE(line({}).indexedGlyphs().empty());
}

TEST_F(KeyboardLayoutModelTest, LineIndexByStaggeringBand) {
  struct Case {
    const char* name;
    std::vector<KeyboardItem> items;
    Strings expected;
  } cases[] = {
      {"cycling bands",
       {key("a"), key("b"), key("c"), key("d"), key("e"), key("f"), key("g")},
       {"0,0=a", "0,1=d", "0,2=g", "1,0=b", "1,1=e", "2,0=c", "2,1=f"}},
      {"an explicit band restarts the cycle", {key("a"), key("b", 0), key("c")}, {"0,0=a", "0,1=b", "1,0=c"}},
      {"function keys take their place",
       {key("a"), fn("Space"), key("c", 2), key("d")},
       {"0,0=a", "0,1=d", "1,0=space", "2,0=c"}},
      {"a band out of range counts as absent", {key("a"), key("b", 7)}, {"0,0=a", "1,0=b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(indexText(line(c.items)), c.expected) << c.name;
}

TEST_F(KeyboardLayoutModelTest, DescriptionTellsKeyboardsApart) {
  KeyboardLayoutModel numbers("fr", KeyboardDisplayCharacterSet::Numbers, KeyboardMode::Mode2d,
                              KeyboardDef{"ios-numbers", {}, KeyboardMode::Mode2d});
  EXPECT_EQ(numbers.description(), "fr ios-numbers KeyboardDisplayCharacterSet.numbers 2D");
  EXPECT_EQ(line({}).description(), "en line KeyboardDisplayCharacterSet.letters 1D");
}

TEST_F(KeyboardLayoutModelTest, RowCountsFromManyThreadsAgree) {
  auto model = grid({{key("a"), key("b")}, {key("c")}, {key("d"), fn("x"), key("e"), key("f")}});
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        if (model.keysInRow(i % 3) != std::array<int, 3>{2, 1, 3}[i % 3]) ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
}

TEST_F(KeyboardLayoutModelTest, CyclableGroup) {
  CyclableGroup<std::string> group({"x", "y", "z"});
  EXPECT_EQ(group.current(), "x");
  EXPECT_EQ(group.next(), "y");
  EXPECT_EQ(group.next(), "z");
  EXPECT_EQ(group.next(), "x");
  group.setCurrentItem("z");
  EXPECT_EQ(group.next(), "x");
  group.setCurrentItem("w");
  EXPECT_EQ(group.current(), "x");
  EXPECT_EQ(group.count(), 3);

  CyclableGroup<std::string> one({"en"});
  EXPECT_EQ(one.next(), "en");
  EXPECT_EQ(one.next(), "en");

  CyclableGroup<std::string> twice({"a", "b", "a"});
  twice.next();
  twice.next();
  twice.setCurrentItem("a");
  EXPECT_EQ(twice.currentIndex, 0);
}

}  // namespace
}  // namespace orvala
