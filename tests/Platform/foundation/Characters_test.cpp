/*
 * Checks the Unicode text helpers (grapheme splitting, code point decoding, case, canonical forms
 * and character sets) and the escaping and matching of regular expressions. Malformed UTF-8 is
 * part of the contract: decoding replaces it with U+FFFD, and splitting loses no bytes. Offsets
 * and lengths are counted in bytes of the UTF-8 text, not in characters.
 */
#include "Platform/foundation/Characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/foundation/RegularExpression.h"

namespace platform {
namespace {

// Copies each piece into a string of its own, so whole results can be compared as vectors.
std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> out;
  for (auto g : graphemes(text)) out.emplace_back(g);
  return out;
}

TEST(Characters, GraphemesAreUserPerceivedCharacters) {
  using V = std::vector<std::string>;
  EXPECT_EQ(split(""), V{});
  EXPECT_EQ(split("ab"), (V{"a", "b"}));
  EXPECT_EQ(split("e\u0301x"), (V{"e\u0301", "x"}));
  // CR LF stays together while the second LF stands alone, so three bytes give two pieces.
  EXPECT_EQ(split("\r\n\n"), (V{"\r\n", "\n"}));
  // Regional indicators pair up from the left: four code points make two flags, not one run.
  EXPECT_EQ(split("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"), (V{"\U0001F1E9\U0001F1EA", "\U0001F1EB\U0001F1F7"}));
  EXPECT_EQ(split("\U0001F44D\U0001F3FDok"), (V{"\U0001F44D\U0001F3FD", "o", "k"}));
  // The zero-width joiners bind three emoji into one piece, and the exclamation mark starts the
  // next.
  EXPECT_EQ(split("\U0001F468\u200D\U0001F469\u200D\U0001F467!"),
            (V{"\U0001F468\u200D\U0001F469\u200D\U0001F467", "!"}));
  EXPECT_EQ(split("#\uFE0F\u20E31\u20E3"), (V{"#\uFE0F\u20E3", "1\u20E3"}));
  // Malformed UTF-8 still splits into pieces that cover every byte.
  const std::string bad = "a\xFF\xC3";
  // Only the total is checked, so how the bad bytes are grouped stays open.
  std::size_t covered = 0;
  for (auto g : graphemes(bad)) covered += g.size();
  EXPECT_EQ(covered, bad.size());
}

TEST(Characters, CodePointsAndCase) {
  EXPECT_EQ(codePoints("a\u00E9\U0001F600"), (std::u32string{U'a', U'\u00E9', U'\U0001F600'}));
  EXPECT_EQ(codePoints("\xFF"), std::u32string{U'\uFFFD'});
  std::string out;
  appendUTF8(out, U'\U0001F600');
  EXPECT_EQ(out, "\U0001F600");
  EXPECT_EQ(lowercased("\u00C9COLE"), "\u00E9cole");
  EXPECT_EQ(lowercased("I"), "i");  // root rules, not Turkish
  // The precomposed letter and the base letter with a combining accent differ in bytes yet count
  // as equal.
  EXPECT_TRUE(canonicallyEqual("\u00E9", "e\u0301"));
  EXPECT_FALSE(canonicallyEqual("\u00E9", "e"));
  EXPECT_EQ(canonicalDecomposition("\u00E9"), "e\u0301");
  EXPECT_EQ(canonicalDecomposition("e\u0301"), "e\u0301");
}

TEST(Characters, CodePointWalkGivesEachCodePointWithItsBytes) {
  // Expected values are the code point, its first byte, the byte after its last, and whether it
  // was well formed. In the second row é fills bytes 1 to 3 and the emoji bytes 3 to 7.
  struct Row {
    std::string text;
    std::vector<CodePointAt> expected;
  };
  const std::vector<Row> rows = {
      {"", {}},
      {"a\u00E9\U0001F600", {{U'a', 0, 1, true}, {U'\u00E9', 1, 3, true}, {U'\U0001F600', 3, 7, true}}},
      // A stray continuation byte, a lead byte cut short and an overlong form each read as one U+FFFD.
      {"x\x80y", {{U'x', 0, 1, true}, {U'\uFFFD', 1, 2, false}, {U'y', 2, 3, true}}},
      {"\xE2\x82", {{U'\uFFFD', 0, 2, false}}},
      {"\xC0\xAFz", {{U'\uFFFD', 0, 1, false}, {U'\uFFFD', 1, 2, false}, {U'z', 2, 3, true}}},
  };
  for (const Row& row : rows) {
    const std::vector<CodePointAt> got = codePointsWithOffsets(row.text);
    // Has to stop the test on a mismatch, because the loop below indexes both vectors by the same
    // k.
    ASSERT_EQ(got.size(), row.expected.size()) << row.text;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].value, row.expected[k].value) << row.text << " #" << k;
      EXPECT_EQ(got[k].begin, row.expected[k].begin) << row.text << " #" << k;
      EXPECT_EQ(got[k].end, row.expected[k].end) << row.text << " #" << k;
      EXPECT_EQ(got[k].wellFormed, row.expected[k].wellFormed) << row.text << " #" << k;
    }
  }
  // Well-formed text gives its own size, while a sequence cut short gives the offset where it
  // starts.
  EXPECT_EQ(firstMalformedOffset("ok \u00E9"), std::string("ok \u00E9").size());
  EXPECT_EQ(firstMalformedOffset("ab\xE2\x82"), 2u);
  EXPECT_EQ(codePointAt("a\u00E9", 1).end, 3u);
}

TEST(Characters, StandardSetsAndTrimming) {
  EXPECT_TRUE(CharacterSet::alphanumerics().contains(U'\u0301'));  // marks count
  EXPECT_FALSE(CharacterSet::alphanumerics().contains(U'_'));
  EXPECT_TRUE(CharacterSet::whitespaces().contains(U'\t'));
  EXPECT_FALSE(CharacterSet::whitespaces().contains(U'\n'));
  EXPECT_TRUE(CharacterSet::whitespacesAndNewlines().contains(U'\n'));
  EXPECT_TRUE(CharacterSet::newlines().contains(U'\u2029'));
  EXPECT_TRUE(CharacterSet::withCharactersInString("\u00BF!").contains(U'\u00BF'));
  // The ideographic space U+3000 is trimmed as well, and the space between the letters stays.
  EXPECT_EQ(trimmingCharacters("\t a b \u3000", CharacterSet::whitespaces()), "a b");
  EXPECT_EQ(trimmingCharacters("   ", CharacterSet::whitespaces()), "");
  // A newline is not in this set, so trimming from the end stops at once.
  EXPECT_EQ(trimmingCharacters(" x\n", CharacterSet::whitespaces()), "x\n");
}

TEST(RegularExpression, EscapedTextMatchesOnlyItself) {
  // The entry with \E would end a \Q quotation early, so wrapping the text in \Q and \E is not
  // enough by itself.
  const char* hostile[] = {"a.b", "(x", "[", "\\", "a+", "$^", "\\E.*", "{2}", "|", "#c"};
  for (const char* text : hostile) {
    const auto expression = RegularExpression::withPattern(RegularExpression::escapedPattern(text));
    ASSERT_TRUE(expression) << text;
    const std::string haystack = std::string("zz") + text + "zz";
    // A Range is a start and a length: the two leading z put the match at 2.
    EXPECT_EQ(expression->firstMatch(haystack), (Range{2, std::string(text).size()})) << text;
  }
  EXPECT_FALSE(RegularExpression::withPattern("(unclosed"));
  // The three b start at 1, so the second number is the length 3, not the end 4.
  EXPECT_EQ(RegularExpression::withPattern("b+")->firstMatch("abbbc"), (Range{1, 3}));
  EXPECT_EQ(RegularExpression::withPattern("q")->firstMatch("abc"), std::nullopt);
}

}  // namespace
}  // namespace platform
