/*
 * Checks label sizing, truncation, font fitting and drawing by comparing what a label draws with
 * what the text measuring function reports. Most tests configure a label, draw its layer into a
 * recording context, and measure the captured text again with the captured options. That ties the
 * two paths together: a label that measured one layout and drew another would fail. Expected sizes
 * mostly come from measurements or relations between them, so the tests don't depend on exact
 * glyph widths.
 */
#include "Platform/ui/controls/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/support/RecordingContext.h"

namespace platform {
namespace {

// Long enough to overflow the 120 and 150 point widths used below at 20 points, and made of
// separate words so that it can wrap.
const std::string kLong = "Predictions arrive as you type every single word";

// What a label drew: the one drawText call, and the layout of it as the drawing measures it.
struct Drawn {
  AttributedString text;
  Rect rect;
  TextLayoutOptions options;
  TextLayoutMetrics metrics;
};

// Draws through the layer, as a display pass would, and expects exactly one text call.
Drawn draw(Label& label) {
  RecordingContext context;
  label.layer()->drawInContext(context);
  EXPECT_EQ(context.texts.size(), 1u);
  // The expectation above records a failure without stopping, so this return prevents indexing
  // into empty vectors.
  if (context.texts.empty()) return {};
  return {context.texts[0], context.textRects[0], context.textOptions[0],
          measureText(context.texts[0], context.textOptions[0])};
}

std::shared_ptr<Label> labelOf(std::string text, Rect frame, Float fontSize = 20) {
  auto label = std::make_shared<Label>(frame);
  label->setFont(Font::systemFontOfSize(fontSize));
  label->setText(std::move(text));
  return label;
}

TEST(Label, SizeThatFitsIsTheMeasuredTextRoundedUp) {
  auto label = labelOf("Hello", Rect(0, 0, 10, 10));
  TextLayoutOptions options;
  options.defaultFont = Font::systemFontOfSize(20);
  const Size measured = measureText(AttributedString("Hello"), options).size;
  // An empty size sets no limit here: the result is the natural size, with each side rounded up to
  // a whole point.
  EXPECT_EQ(label->sizeThatFits(Size{}), (Size{std::ceil(measured.width), std::ceil(measured.height)}));
  label->sizeToFit();
  EXPECT_EQ(label->frame().size, label->sizeThatFits(Size{}));

  // Within a width and any number of lines the text wraps and grows taller, never wider.
  auto wrapped = labelOf(kLong, Rect(0, 0, 10, 10));
  wrapped->setNumberOfLines(0);
  wrapped->setLineBreakMode(LineBreakMode::ByWordWrapping);
  // The zero height doesn't cap the result, which must come out more than two single lines tall.
  const Size narrow = wrapped->sizeThatFits(Size{120, 0});
  EXPECT_LE(narrow.width, 120);
  EXPECT_GT(narrow.height, 2 * label->sizeThatFits(Size{}).height);
  // The limit of 1 passed in overrides the label's own setting of 0, so the height equals that of
  // the one-line label.
  EXPECT_EQ(std::ceil(wrapped->textRectForBounds(Rect(0, 0, 120, 1000), 1).size.height), label->frame().size.height)
      << "textRectForBounds honours the line limit it is given";
}

TEST(Label, DrawsWhatItMeasuresCentredVertically) {
  auto label = labelOf("Hello", Rect(0, 0, 200, 100));
  label->setTextColor(Color::fromRGBA(0, 0, 1, 1));
  label->setTextAlignment(TextAlignment::Center);
  const Drawn drawn = draw(*label);
  EXPECT_EQ(drawn.text.string(), "Hello");
  EXPECT_EQ(drawn.options.maxWidth, 200);
  EXPECT_EQ(drawn.options.alignment, TextAlignment::Center);
  EXPECT_EQ(drawn.options.defaultColor, Color::fromRGBA(0, 0, 1, 1));
  // The spare height is split evenly; a text 24 points high would start at (100 - 24) / 2 = 38.
  EXPECT_DOUBLE_EQ(drawn.rect.origin.y, (100 - drawn.metrics.size.height) / 2);
  EXPECT_DOUBLE_EQ(drawn.metrics.size.width, label->textRectForBounds(label->bounds(), 1).size.width)
      << "the drawn layout is the measured one";

  label->setHighlightedTextColor(Color::fromRGBA(1, 0, 0, 1));
  label->setHighlighted(true);
  EXPECT_TRUE(label->needsDisplay());
  // The highlighted colour reaches the drawing as the default colour, replacing the blue set
  // earlier.
  EXPECT_EQ(draw(*label).options.defaultColor, Color::fromRGBA(1, 0, 0, 1));
}

// The lines value is both the limit given to the label and the line count expected, since the long
// text fills each line allowed.
struct TruncationCase {
  const char* name;
  LineBreakMode mode;
  int lines;
  bool truncated;
};

TEST(Label, TextThatDoesNotFitIsCutAsTheModeSays) {
  const std::vector<TruncationCase> cases = {
      {"tail", LineBreakMode::ByTruncatingTail, 1, true},
      {"middle", LineBreakMode::ByTruncatingMiddle, 1, true},
      {"head", LineBreakMode::ByTruncatingHead, 1, true},
      {"clipped", LineBreakMode::ByClipping, 1, true},
      {"two lines, the last cut at its tail", LineBreakMode::ByTruncatingTail, 2, true},
  };
  for (const TruncationCase& row : cases) {
    SCOPED_TRACE(row.name);
    auto label = labelOf(kLong, Rect(0, 0, 150, 60));
    label->setLineBreakMode(row.mode);
    label->setNumberOfLines(row.lines);
    const Drawn drawn = draw(*label);
    EXPECT_EQ(drawn.options.lineBreakMode, row.mode);
    // Clipping counts as truncated too, although it is not one of the truncating modes.
    EXPECT_EQ(drawn.metrics.truncated, row.truncated);
    EXPECT_EQ(drawn.metrics.lineCount, row.lines);
    EXPECT_LE(drawn.metrics.size.width, 150);
  }
}

// The adjusts flag is the setting and shrinks is the outcome; they differ when the text already
// fits or the minimum scale is zero.
struct FitCase {
  const char* name;
  std::string text;
  Float minimumScale;
  bool adjusts;
  bool shrinks;
  bool truncated;
};

TEST(Label, FontShrinksToFitTheWidthDownToTheMinimumScale) {
  const std::vector<FitCase> cases = {
      {"fits already", "Hi", 0.5, true, false, false},
      {"shrinks to fit", "Predictions arrive", 0.3, true, true, false},
      {"stops at the minimum and truncates", kLong, 0.8, true, true, true},
      {"a zero minimum never shrinks", kLong, 0, true, false, true},
      {"off", kLong, 0.3, false, false, true},
  };
  for (const FitCase& row : cases) {
    SCOPED_TRACE(row.name);
    auto label = labelOf(row.text, Rect(0, 0, 120, 40));
    label->setAdjustsFontSizeToFitWidth(row.adjusts);
    label->setMinimumScaleFactor(row.minimumScale);
    const Drawn drawn = draw(*label);
    const Float size = drawn.options.defaultFont.pointSize();
    if (row.shrinks) {
      EXPECT_LT(size, 20);
      // The floor is the font size times the minimum scale: 20 * 0.8 = 16 points for the row that
      // still truncates. The small margin allows for rounding in the scale.
      EXPECT_GE(size, 20 * row.minimumScale - 1e-9);
    } else {
      EXPECT_EQ(size, 20);
    }
    EXPECT_EQ(drawn.metrics.truncated, row.truncated);
    EXPECT_LE(drawn.metrics.size.width, 120);
  }
}

TEST(Label, FittingScalesEveryRunsFontAndTheDrawnTextKeepsItsBaseline) {
  AttributedString text("Bold ", TextAttributes{Font::systemFontOfSize(30), Color::fromRGBA(1, 0, 0, 1)});
  text.append("and plain words together");
  auto label = std::make_shared<Label>(Rect(0, 0, 150, 60));
  label->setFont(Font::systemFontOfSize(20));
  label->setAttributedText(text);
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumScaleFactor(0.2);
  const Drawn drawn = draw(*label);
  ASSERT_EQ(drawn.text.runs().size(), 2u);
  const Float scale = drawn.options.defaultFont.pointSize() / 20;
  EXPECT_LT(scale, 1);
  EXPECT_NEAR(drawn.text.runs()[0].attributes.font->pointSize(), 30 * scale, 1e-9);
  EXPECT_EQ(drawn.text.runs()[0].attributes.foregroundColor, Color::fromRGBA(1, 0, 0, 1));
  EXPECT_LE(drawn.metrics.size.width, 150);

  // Baselines aligned: the shrunk line's baseline is where the full-size line's would be.
  TextLayoutOptions full = drawn.options;
  full.defaultFont = Font::systemFontOfSize(20);
  // Measures the original text, because the runs in the drawn text already carry reduced fonts and
  // resetting the default font would not restore them.
  const TextLayoutMetrics fullMetrics = measureText(text, full);
  // The full-size block is centred in the 60 point height first, and its baseline is then counted
  // from its top.
  const Float fullBaseline = (60 - fullMetrics.size.height) / 2 + fullMetrics.firstBaseline;
  EXPECT_NEAR(drawn.rect.origin.y + drawn.metrics.firstBaseline, fullBaseline, 1e-9);

  // With this setting the shrunk block itself is centred, so the baseline is free to move.
  label->setBaselineAdjustment(BaselineAdjustment::AlignCenters);
  const Drawn centred = draw(*label);
  EXPECT_NEAR(centred.rect.origin.y, (60 - centred.metrics.size.height) / 2, 1e-9);
}

// A label with insets, as a rounded label draws: the natural size grows by them and the text is
// drawn inside them.
class InsetLabel : public Label {
 public:
  using Label::Label;
  static constexpr EdgeInsets insets{6, 10, 6, 10};
  // Grows the measured rectangle outwards by 20 points in width and 12 in height. It must mirror
  // the drawing hook below: if the two used different insets, a label sized to fit would give its
  // text the wrong room.
  Rect textRectForBounds(Rect bounds, int) const override {
    const Rect r = Label::textRectForBounds(bounds, 1);
    return Rect(r.origin.x - insets.left, r.origin.y - insets.top, r.size.width + insets.left + insets.right,
                r.size.height + insets.top + insets.bottom);
  }
  void drawTextInRect(GraphicsContext& context, Rect rect) override {
    // Passing the reduced rectangle to the base class makes wrapping, fitting and centring work
    // within the insets.
    Label::drawTextInRect(
        context, Rect(rect.origin.x + insets.left, rect.origin.y + insets.top,
                      rect.size.width - insets.left - insets.right, rect.size.height - insets.top - insets.bottom));
  }
};

TEST(Label, SubclassesInsetTheTextThroughTheTwoHooks) {
  auto plain = labelOf("Tap", Rect(0, 0, 10, 10));
  auto inset = std::make_shared<InsetLabel>(Rect(0, 0, 100, 40));
  inset->setFont(Font::systemFontOfSize(20));
  inset->setText("Tap");
  const Size natural = plain->sizeThatFits(Size{});
  const Size grown = inset->sizeThatFits(Size{});
  // A point of slack covers the rounding up of both sizes.
  EXPECT_NEAR(grown.width, natural.width + 20, 1);
  EXPECT_NEAR(grown.height, natural.height + 12, 1);
  const Drawn drawn = draw(*inset);
  EXPECT_EQ(drawn.rect.origin.x, 10);
  // The 100 point width less 10 on each side leaves 80 for the text.
  EXPECT_EQ(drawn.options.maxWidth, 80);
}

TEST(Label, SettersMarkItForDisplayAndAnEmptyLabelDrawsNothing) {
  auto label = std::make_shared<Label>(Rect(0, 0, 50, 20));
  RecordingContext context;
  label->layer()->drawInContext(context);
  EXPECT_TRUE(context.calls.empty());
  label->setText("x");
  EXPECT_TRUE(label->needsDisplay());
  label->layer()->drawInContext(context);
  label->setNumberOfLines(-3);
  // Negative line counts are clamped to 0, the value for no limit.
  EXPECT_EQ(label->numberOfLines(), 0);
  EXPECT_TRUE(label->needsDisplay());
  EXPECT_FALSE(label->isUserInteractionEnabled()) << "labels let touches through by default";
}

TEST(Label, TheIntrinsicSizeFollowsTheTextAndMarksLayout) {
  auto label = std::make_shared<Label>(Rect(0, 0, 100, 20));
  EXPECT_EQ(label->intrinsicContentSize(), (Size{0, 0}));
  // Settles pending layout first, so that the flag checked next comes from the new text and not
  // from creation.
  label->layoutIfNeeded();
  label->setText("Hello");
  EXPECT_TRUE(label->needsLayout()) << "a new text may need a new size";
  EXPECT_EQ(label->intrinsicContentSize(), label->sizeThatFits(Size{}));
  // Wrapped text wraps within the label's current width.
  label->setText(kLong);
  label->setNumberOfLines(0);
  EXPECT_LE(label->intrinsicContentSize().width, 100);
  // At 1000 points the text needs fewer lines than within the frame's 100, so the intrinsic height
  // must be the larger one.
  EXPECT_GT(label->intrinsicContentSize().height, label->sizeThatFits(Size{1000, 0}).height);
}

}  // namespace
}  // namespace platform
