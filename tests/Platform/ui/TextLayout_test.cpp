/*
 * Measures text through measureText and caretRect and compares the results with numbers worked out
 * from the font itself, so the expectations follow from the metrics of DejaVu Sans rather than
 * from recorded output. optionsOf builds the limits, and a test then changes the one field it is
 * about, such as the height, the alignment or the default font. Expected widths come from
 * Font::widthOfText and expected heights are multiples of the line height. The last test repeats
 * one measurement on several threads and expects the answer the main thread got.
 */
#include "Platform/ui/text/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

// DejaVu Sans: ascender 1901 and descender 483 of 2048 units per em, no line gap.
constexpr double kAscent = 1901.0 / 2048.0;
// Ascender and descender together, 1901 + 483 = 2384 units. At 20 points a line is therefore 20 *
// 2384 / 2048 = 23.28125 high, with its baseline about 18.56 below the top.
constexpr double kLineHeight = 2384.0 / 2048.0;

const std::string kSentence = "The quick brown fox jumps over the lazy dog and runs far away";

// A lines value of 0 sets no limit on the number of lines. maxHeight keeps its default here, so a
// test about height has to set it on the result.
TextLayoutOptions optionsOf(double maxWidth, int lines, LineBreakMode mode = LineBreakMode::ByTruncatingTail) {
  TextLayoutOptions options;
  options.maxWidth = maxWidth;
  options.numberOfLines = lines;
  options.lineBreakMode = mode;
  options.defaultFont = Font::systemFontOfSize(20);
  return options;
}

TEST(TextLayout, OneLineIsTheFontsWidthAndLineHeight) {
  const Font font = Font::systemFontOfSize(20);
  const auto metrics = measureText(AttributedString("Hello, world"), optionsOf(INFINITY, 1));
  // Nothing may be rounded to whole points: the width has to equal the font's own, and the height
  // stays the fraction 23.28125.
  EXPECT_DOUBLE_EQ(metrics.size.width, font.widthOfText("Hello, world"));
  EXPECT_DOUBLE_EQ(metrics.size.height, 20 * kLineHeight);
  EXPECT_DOUBLE_EQ(metrics.firstBaseline, 20 * kAscent);
  EXPECT_EQ(metrics.lineCount, 1);
  EXPECT_FALSE(metrics.truncated);
}

TEST(TextLayout, LinesUnderWidthLimitAndHeight) {
  struct Case {
    const char* name;
    std::string text;
    double maxWidth;
    double maxHeight;
    int numberOfLines;
    LineBreakMode mode;
    // Also fixes the expected height: 4 lines must measure 4 * 23.28125 = 93.125.
    int lines;
    // True when part of the text is left out, be it by the line limit, the height or clipping.
    // Wrapping in full leaves it false, even if a long word had to be broken.
    bool truncated;
  };
  // The height cases are fractions of this. 2.5 lines are about 58.2 points and hold two whole
  // lines, since three need 69.8; half a line is about 11.6 and holds none, yet one line is still
  // set.
  const double line = 20 * kLineHeight;
  const Case cases[] = {
      {"fits on one line", "fox", 200, INFINITY, 1, LineBreakMode::ByTruncatingTail, 1, false},
      {"tail-truncated to one line", kSentence, 200, INFINITY, 1, LineBreakMode::ByTruncatingTail, 1, true},
      {"head-truncated to one line", kSentence, 200, INFINITY, 1, LineBreakMode::ByTruncatingHead, 1, true},
      {"middle-truncated to one line", kSentence, 200, INFINITY, 1, LineBreakMode::ByTruncatingMiddle, 1, true},
      {"word-wrapped without limit", kSentence, 200, INFINITY, 0, LineBreakMode::ByWordWrapping, 4, false},
      {"a limit of lines", kSentence, 200, INFINITY, 2, LineBreakMode::ByWordWrapping, 2, true},
      {"a limit of lines, last one truncated", kSentence, 200, INFINITY, 2, LineBreakMode::ByTruncatingTail, 2, true},
      {"a limit above the lines needed", kSentence, 200, INFINITY, 9, LineBreakMode::ByWordWrapping, 4, false},
      {"the height holds two and a half lines", kSentence, 200, 2.5 * line, 0, LineBreakMode::ByTruncatingTail, 2,
       true},
      {"a height below one line still sets one", kSentence, 200, 0.5 * line, 0, LineBreakMode::ByWordWrapping, 1, true},
      {"each paragraph starts a line", "one\ntwo\nthree", INFINITY, INFINITY, 0, LineBreakMode::ByWordWrapping, 3,
       false},
      {"paragraphs past the limit are cut", "one\ntwo\nthree", INFINITY, INFINITY, 1, LineBreakMode::ByTruncatingTail,
       1, true},
      {"a word longer than the width breaks", "Supercalifragilistic", 80, INFINITY, 0, LineBreakMode::ByWordWrapping, 3,
       false},
      {"one clipped line runs past the edge", kSentence, 200, INFINITY, 1, LineBreakMode::ByClipping, 1, true},
  };
  for (const auto& c : cases) {
    TextLayoutOptions options = optionsOf(c.maxWidth, c.numberOfLines, c.mode);
    options.maxHeight = c.maxHeight;
    const auto metrics = measureText(AttributedString(c.text), options);
    EXPECT_EQ(metrics.lineCount, c.lines) << c.name;
    EXPECT_EQ(metrics.truncated, c.truncated) << c.name;
    // This holds for the clipped row too: its text runs on, but the reported width stays within
    // 200.
    EXPECT_LE(metrics.size.width, c.maxWidth) << c.name;
    EXPECT_NEAR(metrics.size.height, c.lines * line, 1e-6) << c.name;
  }
}

TEST(TextLayout, TruncationKeepsTheLineNearTheWidth) {
  // A truncated line fills the width up to less than a character and its ellipsis.
  for (auto mode :
       {LineBreakMode::ByTruncatingHead, LineBreakMode::ByTruncatingMiddle, LineBreakMode::ByTruncatingTail}) {
    const auto metrics = measureText(AttributedString(kSentence), optionsOf(200, 1, mode));
    // Two ems at 20 points make 40, so the width has to lie above 160 and at most at 200. A line
    // that dropped far more text than needed would fail here.
    EXPECT_GT(metrics.size.width, 200 - 2 * 20) << static_cast<int>(mode);
    EXPECT_LE(metrics.size.width, 200) << static_cast<int>(mode);
  }
}

TEST(TextLayout, RunsTakeTheirOwnFontsAndTheRestTheDefault) {
  const auto bold = Font::withName("DejaVuSans-Bold", 40);
  // Stops the test when the font is not found, because bold is dereferenced below.
  ASSERT_TRUE(bold);
  AttributedString text("small ");
  TextAttributes big;
  big.font = bold;
  text.append("BIG", big);
  const auto metrics = measureText(text, optionsOf(INFINITY, 1));
  const Font regular = Font::systemFontOfSize(20);
  EXPECT_NEAR(metrics.size.width, regular.widthOfText("small ") + bold->widthOfText("BIG"), 0.01);
  // The line is as tall as its tallest run, and its baseline sits below the big run's ascent.
  EXPECT_DOUBLE_EQ(metrics.size.height, 40 * kLineHeight);
  EXPECT_DOUBLE_EQ(metrics.firstBaseline, 40 * kAscent);

  // Kerning spaces the characters apart (between them: not before the first or after the last).
  TextAttributes kerned;
  kerned.kern = 5;
  AttributedString spaced("abc", kerned);
  // Three characters have two gaps, so kerning adds 2 * 5 = 10. A result of 15 would mean that the
  // last character is padded as well.
  EXPECT_NEAR(measureText(spaced, optionsOf(INFINITY, 1)).size.width, regular.widthOfText("abc") + 10, 0.01);
}

TEST(TextLayout, AlignmentDoesNotChangeTheMeasuredSize) {
  const auto left = measureText(AttributedString("centred"), optionsOf(300, 1));
  for (auto alignment : {TextAlignment::Center, TextAlignment::Right, TextAlignment::Justified}) {
    TextLayoutOptions options = optionsOf(300, 1);
    options.alignment = alignment;
    EXPECT_EQ(measureText(AttributedString("centred"), options).size, left.size);
  }
}

TEST(TextLayout, EmptyAndMalformedText) {
  // An empty text measures as no line at all, although the caret test below still expects a caret
  // of full line height for it.
  EXPECT_EQ(measureText(AttributedString(), optionsOf(100, 1)).size, Size{});
  EXPECT_EQ(measureText(AttributedString(), optionsOf(100, 1)).lineCount, 0);
  // Bytes that are not UTF-8, and a NUL, are set as replacement characters rather than refused.
  const std::string malformed = std::string("a\xff\xfe") + '\0' + "b";
  // The string holds five bytes: a, two that are not UTF-8, a NUL and b. The NUL is added as a
  // char because a literal converted to std::string would end at it. The result must be wider than
  // "ab", which shows that the bad bytes take up room.
  const auto metrics = measureText(AttributedString(malformed), optionsOf(INFINITY, 1));
  EXPECT_GT(metrics.size.width, measureText(AttributedString("ab"), optionsOf(INFINITY, 1)).size.width);
  EXPECT_EQ(metrics.lineCount, 1);

  // A font size that is not a usable size sets the text at no size, never past Pango's units.
  for (double size : {double(NAN), -5.0, 0.0}) {
    TextLayoutOptions options = optionsOf(INFINITY, 1);
    options.defaultFont = Font::systemFontOfSize(size);
    EXPECT_EQ(measureText(AttributedString("abc"), options).size.width, 0) << size;
  }
  // At the other end, a huge size may give any width as long as it is neither infinite nor NaN.
  EXPECT_TRUE(std::isfinite(Font::systemFontOfSize(1e12).widthOfText("abc")));
}

TEST(TextLayout, TheCaretStandsAtItsCharacterOnItsLine) {
  const Font font = Font::systemFontOfSize(20);
  const double line = 20 * kLineHeight;
  const TextLayoutOptions wrapped = optionsOf(200, 0, LineBreakMode::ByWordWrapping);
  struct Case {
    const char* name;
    std::string text;
    // Counts bytes of the text as given. In "Hello\nthere", index 9 is past the six bytes of
    // "Hello\n" and three more, so the caret follows "the". With two bad bytes before "ab", index
    // 3 follows the a, even though each replacement character takes three bytes in UTF-8.
    std::size_t index;
    double x, y;
  };
  // Wrapped, as a multi-line field lays out its text.
  const Case cases[] = {
      {"an empty text: the first line", "", 0, 0, 0},
      {"inside the first line", "Hello there", 5, font.widthOfText("Hello"), 0},
      {"after a final line break: the empty line below", "Hello\n", 6, 0, line},
      {"past the end: at the end", "Hello", 99, font.widthOfText("Hello"), 0},
      {"on the line after a line break", "Hello\nthere", 9, font.widthOfText("the"), line},
      {"after bad bytes, counted as the text gives them",
       "\xff\xff"
       "ab",
       3, font.widthOfText("\uFFFD\uFFFDa"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect caret = caretRect(AttributedString(c.text), wrapped, c.index);
    EXPECT_NEAR(caret.origin.x, c.x, 1e-6);
    EXPECT_NEAR(caret.origin.y, c.y, 1e-6);
    EXPECT_NEAR(caret.size.height, line, 1e-6);
    // The caret is a position with a height; whoever draws it has to give it a thickness.
    EXPECT_EQ(caret.size.width, 0);
  }
}

TEST(TextLayout, EmojiAreMeasuredFromTheEmojiFont) {
  const auto metrics = measureText(AttributedString("a\xF0\x9F\x98\x80"), optionsOf(INFINITY, 1));
  const double letter = Font::systemFontOfSize(20).widthOfText("a");
  // A colour emoji is about an em wide; a missing glyph box would be much narrower.
  EXPECT_GT(metrics.size.width - letter, 15);
  EXPECT_LT(metrics.size.width - letter, 30);
}

TEST(TextLayout, MeasuresFromManyThreadsAlike) {
  const auto expected = measureText(AttributedString(kSentence), optionsOf(150, 0, LineBreakMode::ByWordWrapping));
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    // t is captured by value because the loop changes it while the threads run. Each thread writes
    // only its own element of mismatches, and the vector is not resized meanwhile, so no lock is
    // needed.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        const auto m = measureText(AttributedString(kSentence), optionsOf(150, 0, LineBreakMode::ByWordWrapping));
        if (m.size != expected.size || m.lineCount != expected.lineCount) ++mismatches[t];
      }
    });
  }
  // The counters may be read only after every thread has been joined.
  for (auto& thread : threads) thread.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}

}  // namespace
}  // namespace platform
