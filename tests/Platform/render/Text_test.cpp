// Drawn text against measured text: the drawing sets text exactly where and as wide as the
// layout measured it, and truncates and limits lines as it measured.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/render/Render.h"
#include "Platform/render/support/Pixels.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/drawing/GraphicsContext.h"
#include "Platform/ui/text/TextLayout.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

// Its whole drawing is one drawText call, so a test decides text, frame and options with no
// control's own settings in between.
class TextView : public View {
 public:
  TextView(Rect frame, AttributedString text, TextLayoutOptions options)
      : View(frame), text_(std::move(text)), options_(std::move(options)) {}
  void drawRect(GraphicsContext& context, Rect rect) override { context.drawText(text_, rect, options_); }

 private:
  AttributedString text_;
  TextLayoutOptions options_;
};

// Paints `view` alone on white at four pixels per point.
Canvas& paintAlone(Canvas& canvas, const std::shared_ptr<View>& view) {
  // The window lives only for this call; what the tests read afterwards is the canvas. The white
  // background matters because inkColumns takes anything a little darker than white for ink, and
  // isInk relies on a light ground too.
  auto window = std::make_shared<Window>(Rect(0, 0, canvas.size().width, canvas.size().height));
  window->setBackgroundColor(Color::fromRGBA(1, 1, 1));
  window->addSubview(view);
  canvas.paint(*window);
  return canvas;
}

TEST(DrawnText, InkSpansTheMeasuredWidthWhereverItIsAligned) {
  struct Case {
    const char* font;
    double size;
    const char* text;
  };
  // WAVE and AVAWAY hold pairs that kerning pulls together, so drawing without it would run past
  // the measured width. The 13.5 size covers a fractional one.
  const Case cases[] = {
      {"DejaVuSans", 20, "WAVE"},
      {"DejaVuSans-Bold", 31, "Keyboard"},
      {"DejaVuSans", 13.5, "fine print, kerned: AVAWAY"},
      {"HelveticaNeue", 24, "Stand-in"},
  };
  constexpr double kWidth = 300;
  for (const auto& c : cases) {
    const auto font = Font::withName(c.font, c.size);
    // Stops the test here, since the font is dereferenced below.
    ASSERT_TRUE(font) << c.font;
    TextLayoutOptions options;
    options.defaultFont = *font;
    const AttributedString text(c.text);
    const double measured = measureText(text, options).size.width;
    // Two ways to the same width, with room for floating-point rounding alone.
    EXPECT_NEAR(measured, font->widthOfText(c.text), 1e-9) << c.text;
    // The glyphs' side bearings: ink starts a little after the origin and ends a little before
    // the advance.
    const double bearing = c.size * 0.12;
    // Only the alignment changes between rounds, so the width measured once above serves all
    // three.
    for (auto alignment : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
      options.alignment = alignment;
      Canvas canvas(Size{kWidth, 60}, 4);
      paintAlone(canvas, std::make_shared<TextView>(Rect(0, 0, kWidth, 60), text, options));
      const auto [left, right] = inkColumns(canvas, Rect(0, 0, kWidth, 60));
      // Text 60 points wide would start at 0, at 120 or at 240 in the 300-point room.
      const double start = alignment == TextAlignment::Left     ? 0
                           : alignment == TextAlignment::Center ? (kWidth - measured) / 2
                                                                : kWidth - measured;
      SCOPED_TRACE(std::string(c.text) + " aligned " + std::to_string(static_cast<int>(alignment)));
      // A quarter point is one pixel at this canvas's scale of 4, the allowance for an antialiased
      // edge. On the inner side the ink may fall short by the bearing, 2.4 points at size 20.
      EXPECT_GE(left, start - 0.25);
      EXPECT_LE(left, start + bearing);
      EXPECT_LE(right, start + measured + 0.25);
      EXPECT_GE(right, start + measured - bearing);
    }
  }
}

TEST(DrawnText, TruncationKeepsTheHeadTheTailOrBothEnds) {
  // Red letters then blue letters, far wider together than the room.
  AttributedString text;
  TextAttributes red, blue;
  red.foregroundColor = Color::fromRGBA(1, 0, 0);
  blue.foregroundColor = Color::fromRGBA(0, 0, 1);
  text.append("RRRRRRRRRRRRRRRR", red);
  text.append("BBBBBBBBBBBBBBBB", blue);
  // Which colour the first and the last 30 points of the room show most of. The ellipsis takes
  // the colour of the text it stands for, so a head-truncated line starts with a red one.
  enum Shown { Red, Blue, Either };
  struct Case {
    LineBreakMode mode;
    Shown start;
    Shown end;
  };
  const Case cases[] = {
      {LineBreakMode::ByTruncatingTail, Red, Red},
      {LineBreakMode::ByTruncatingHead, Either, Blue},
      {LineBreakMode::ByTruncatingMiddle, Red, Blue},
      {LineBreakMode::ByClipping, Red, Red},
  };
  // White has every channel high, so background counts for neither colour. One colour must have
  // more than twice the other's pixels: 10 red against 4 blue is Red, 10 against 5 is Either. A
  // blank strip is 0 against 0 and also Either, so it fails where Red or Blue is expected.
  const auto mostlyShown = [](const Canvas& canvas, Rect rect) {
    int red = 0, blue = 0;
    const double s = canvas.scale();
    for (auto y = static_cast<std::uint32_t>(rect.minY() * s); y < rect.maxY() * s; ++y) {
      for (auto x = static_cast<std::uint32_t>(rect.minX() * s); x < rect.maxX() * s; ++x) {
        const RGBA p = canvas.pixel(x, y);
        red += p.red > 0.6 && p.blue < 0.4 ? 1 : 0;
        blue += p.blue > 0.6 && p.red < 0.4 ? 1 : 0;
      }
    }
    return red > 2 * blue ? Red : blue > 2 * red ? Blue : Either;
  };
  for (const auto& c : cases) {
    TextLayoutOptions options;
    options.defaultFont = Font::systemFontOfSize(20);
    options.lineBreakMode = c.mode;
    Canvas canvas(Size{200, 40}, 2);
    // The options set no width, so the frame is the room, x 10 to 130. The strips sampled below
    // are its first and last 30 points.
    paintAlone(canvas, std::make_shared<TextView>(Rect(10, 5, 120, 30), text, options));
    SCOPED_TRACE(static_cast<int>(c.mode));
    keepForLooking(canvas, "Truncation" + std::to_string(static_cast<int>(c.mode)));
    if (c.start != Either) {
      EXPECT_EQ(mostlyShown(canvas, Rect(10, 0, 30, 40)), c.start);
    }
    EXPECT_EQ(mostlyShown(canvas, Rect(100, 0, 30, 40)), c.end);
    // Nothing is drawn past the room.
    EXPECT_EQ(countInk(canvas, Rect(131, 0, 69, 40)), 0);
    // Half a point past the room's edge at 130 is one pixel at scale 2.
    EXPECT_LT(inkColumns(canvas, Rect(0, 0, 200, 40)).second, 130.5);
  }
}

TEST(DrawnText, OnlyTheLinesMeasuredAreDrawn) {
  const std::string sentence = "one two three four five six seven eight nine ten eleven twelve";
  const Font font = Font::systemFontOfSize(16);
  // With 0 no exact line count is asked for; the checks then follow whatever count was measured.
  for (int lines : {1, 2, 3, 0}) {
    TextLayoutOptions options;
    options.defaultFont = font;
    options.numberOfLines = lines;
    options.lineBreakMode = LineBreakMode::ByWordWrapping;
    // The same as the view's width, so that measuring and drawing break the lines in the same
    // places.
    options.maxWidth = 100;
    const auto metrics = measureText(AttributedString(sentence), options);
    Canvas canvas(Size{120, 200}, 2);
    paintAlone(canvas, std::make_shared<TextView>(Rect(0, 0, 100, 200), AttributedString(sentence), options));
    SCOPED_TRACE(lines);
    if (lines > 0) {
      EXPECT_EQ(metrics.lineCount, lines);
    }
    // Ink on every measured line and none below them.
    for (int line = 0; line < metrics.lineCount; ++line) {
      // Takes line n to start at n line heights, with no extra spacing between lines.
      EXPECT_GT(countInk(canvas, Rect(0, line * font.lineHeight(), 100, font.lineHeight())), 10) << "line " << line;
    }
    // Starts one point below the measured height, so the soft edge of the last line is not
    // counted, and spans the full 120 points to catch ink beside the view as well.
    EXPECT_EQ(countInk(canvas, Rect(0, metrics.size.height + 1, 120, 200 - metrics.size.height - 1)), 0);
  }
}

TEST(DrawnText, ALabelDrawsWhatItMeasures) {
  auto label = std::make_shared<Label>(Rect(4, 4, 0, 0));
  // The escaped bytes are a single four-byte UTF-8 character, so the text is not ASCII alone.
  label->setText("Measured \xF0\x9F\x98\x80 text");
  label->setFont(Font::systemFontOfSize(18));
  // The frame has no size until now. It must follow the text and the font, since the checks read
  // the frame this leaves.
  label->sizeToFit();
  Canvas canvas(Size{300, 40}, 4);
  paintAlone(canvas, label);
  const auto [left, right] = inkColumns(canvas, Rect(0, 0, 300, 40));
  EXPECT_GE(left, 4 - 0.25);
  EXPECT_LE(right, label->frame().origin.x + label->frame().size.width + 0.25);
  EXPECT_GE(right, label->frame().origin.x + label->frame().size.width - 3);
}

}  // namespace
}  // namespace platform
