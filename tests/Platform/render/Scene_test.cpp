// A small tree of views painted to pixels: each look the drawing supports is checked at chosen
// points. With ORVALA_RENDER_OUT=dir set, the pictures are written there to be looked at.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "Platform/foundation/Bundle.h"
#include "Platform/render/Render.h"
#include "Platform/render/support/Pixels.h"
#include "Platform/support/TempRoot.h"
#include "Platform/ui/controls/ImageView.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/controls/VisualEffectView.h"
#include "Platform/ui/drawing/GraphicsContext.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

using testing::TempRoot;

const Color kWhite = Color::fromRGBA(1, 1, 1);
const Color kRed = Color::fromRGBA(1, 0, 0);
const Color kGreen = Color::fromRGBA(0, 1, 0);
const Color kBlue = Color::fromRGBA(0, 0, 1);
const Color kYellow = Color::fromRGBA(1, 1, 0);

// A view whose drawRect is given.
class DrawingView : public View {
 public:
  DrawingView(Rect frame, std::function<void(GraphicsContext&, Rect)> draw) : View(frame), draw_(std::move(draw)) {}
  void drawRect(GraphicsContext& context, Rect rect) override { draw_(context, rect); }

 private:
  std::function<void(GraphicsContext&, Rect)> draw_;
};

std::shared_ptr<View> coloured(Rect frame, const Color& color) {
  auto view = std::make_shared<View>(frame);
  view->setBackgroundColor(color);
  return view;
}

class Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_shared<Window>(Rect(0, 0, 200, 240));
    window_->setBackgroundColor(kWhite);
  }
  Canvas& paint() {
    canvas_.paint(*window_);
    keepForLooking(canvas_, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    return canvas_;
  }
  void expectColor(Point p, RGBA expected, const char* what, double tolerance = 0.02) {
    const RGBA got = canvas_.colorAt(p);
    EXPECT_TRUE(closeTo(got, expected, tolerance))
        << what << " at (" << p.x << ", " << p.y << "): got " << describe(got) << ", expected " << describe(expected);
  }

  std::shared_ptr<Window> window_;
  Canvas canvas_{Size{200, 240}, 2};
};

TEST_F(Scene, RoundedBorderedClippedTransformedAndTranslucentViews) {
  // Rounded and bordered.
  auto rounded = coloured(Rect(10, 10, 80, 60), kRed);
  rounded->layer()->setCornerRadius(20);
  rounded->layer()->setBorderWidth(4);
  rounded->layer()->setBorderColor(kBlue);
  window_->addSubview(rounded);

  // Clipping: the yellow subview runs past the green view's bottom right.
  auto clipping = coloured(Rect(110, 10, 80, 60), kGreen);
  clipping->setClipsToBounds(true);
  clipping->addSubview(coloured(Rect(40, 30, 80, 80), kYellow));
  window_->addSubview(clipping);

  // A square turned by 45 degrees about its centre: a diamond.
  auto turned = coloured(Rect(30, 110, 40, 40), kBlue);
  turned->setTransform(AffineTransform::rotation(std::numbers::pi / 4));
  window_->addSubview(turned);

  // Half-transparent red with an opaque blue child: one picture at half opacity.
  auto translucent = coloured(Rect(110, 100, 80, 40), kRed);
  translucent->setAlpha(0.5);
  translucent->addSubview(coloured(Rect(40, 0, 40, 40), kBlue));
  window_->addSubview(translucent);

  // Hidden views and views of zero alpha paint nothing.
  auto hidden = coloured(Rect(110, 160, 30, 30), kRed);
  hidden->setHidden(true);
  window_->addSubview(hidden);
  auto invisible = coloured(Rect(150, 160, 30, 30), kRed);
  invisible->setAlpha(0);
  window_->addSubview(invisible);

  // A blur view over half of a red square shows its style's translucent tint.
  window_->addSubview(coloured(Rect(10, 170, 80, 40), kRed));
  window_->addSubview(std::make_shared<VisualEffectView>(BlurEffect{BlurEffectStyle::Dark}));
  window_->subviews().back()->setFrame(Rect(50, 170, 40, 40));

  paint();
  const RGBA white{1, 1, 1, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1}, green{0, 1, 0, 1};
  expectColor({50, 40}, red, "inside the rounded view");
  expectColor({11, 11}, white, "the rounded-off corner");
  expectColor({12, 40}, blue, "the border on the left edge");
  expectColor({50, 68.5}, blue, "the border on the bottom edge");
  expectColor({50, 65}, red, "just inside the border");

  expectColor({120, 20}, green, "the clipping view");
  expectColor({180, 60}, yellow, "the subview inside the clip");
  expectColor({180, 80}, white, "the subview outside the clip");
  expectColor({195, 50}, white, "right of the clipping view");

  expectColor({50, 130}, blue, "the turned square's centre");
  expectColor({50, 130 - 26}, blue, "the diamond's top point");
  expectColor({50 + 17, 130 - 17}, white, "where the upright square's corner would be");

  expectColor({120, 120}, RGBA{1, 0.5, 0.5, 1}, "half red over white");
  expectColor({170, 120}, RGBA{0.5, 0.5, 1, 1}, "the child at its parent's opacity");

  expectColor({125, 175}, white, "a hidden view");
  expectColor({165, 175}, white, "a view of zero alpha");

  const RGBA tint = VisualEffectView::tintForStyle(BlurEffectStyle::Dark).getRGBA().value();
  const auto over = [&](double below) { return below * (1 - tint.alpha) + tint.red * tint.alpha; };
  expectColor({30, 190}, red, "red beside the blur view");
  expectColor({70, 190}, RGBA{over(1), over(0), over(0), 1}, "the dark tint over red");
}

TEST_F(Scene, ABlurViewSoftensTheEdgesUnderItAndNothingBesideIt) {
  // A red and a blue half under a light blur view; a second sharp edge beside the view.
  window_->addSubview(coloured(Rect(0, 0, 100, 240), kRed));
  window_->addSubview(coloured(Rect(100, 0, 100, 240), kBlue));
  auto blur = std::make_shared<VisualEffectView>(BlurEffect{BlurEffectStyle::Light});
  blur->setFrame(Rect(40, 20, 120, 100));
  window_->addSubview(blur);
  paint();
  const RGBA tint = VisualEffectView::tintForStyle(BlurEffectStyle::Light).getRGBA().value();
  const auto over = [&](RGBA below) {
    const auto mix = [&](double b, double t) { return b * (1 - tint.alpha) + t * tint.alpha; };
    return RGBA{mix(below.red, tint.red), mix(below.green, tint.green), mix(below.blue, tint.blue), 1};
  };
  // Far from the edge the backdrop is its own colour under the tint; at the edge the halves mix.
  expectColor({45, 70}, over(RGBA{1, 0, 0, 1}), "red well inside the blur");
  expectColor({155, 70}, over(RGBA{0, 0, 1, 1}), "blue well inside the blur");
  expectColor({100, 70}, over(RGBA{0.5, 0, 0.5, 1}), "the edge under the blur", 0.08);
  expectColor({99, 180}, RGBA{1, 0, 0, 1}, "red just left of the edge below the blur");
  expectColor({101, 180}, RGBA{0, 0, 1, 1}, "blue just right of the edge below the blur");
}

TEST_F(Scene, ShadowsMasksGradientsShapesAndTextLayers) {
  // A sharp shadow 6 points below, and a blurred one.
  auto sharp = coloured(Rect(10, 10, 40, 30), kBlue);
  sharp->layer()->setShadowOpacity(1);
  sharp->layer()->setShadowOffset({0, 6});
  sharp->layer()->setShadowRadius(0);
  window_->addSubview(sharp);
  auto soft = coloured(Rect(70, 10, 40, 30), kBlue);
  soft->layer()->setShadowOpacity(1);
  soft->layer()->setShadowOffset({0, 0});
  soft->layer()->setShadowRadius(6);
  window_->addSubview(soft);

  // A circle masks a red square.
  auto masked = coloured(Rect(130, 10, 60, 60), kRed);
  auto circle = ShapeLayer::make();
  circle->setFrame(Rect(0, 0, 60, 60));
  circle->setPath(Path::ellipseInRect(Rect(0, 0, 60, 60)));
  masked->layer()->setMask(circle);
  window_->addSubview(masked);

  // Red to blue, left to right.
  auto gradient = GradientLayer::make();
  gradient->setFrame(Rect(10, 80, 100, 20));
  gradient->setColors({kRed, kBlue});
  gradient->setStartPoint({0, 0.5});
  gradient->setEndPoint({1, 0.5});
  window_->layer()->addSublayer(gradient);

  // A green triangle stroked in black.
  auto triangle = ShapeLayer::make();
  triangle->setFrame(Rect(130, 80, 60, 60));
  Path path;
  path.moveTo({0, 60});
  path.lineTo({30, 0});
  path.lineTo({60, 60});
  path.closePath();
  triangle->setPath(path);
  triangle->setFillColor(kGreen);
  triangle->setStrokeColor(Color::fromRGBA(0, 0, 0));
  triangle->setLineWidth(2);
  window_->layer()->addSublayer(triangle);

  // A text layer in black on the white window.
  auto text = TextLayer::make();
  text->setFrame(Rect(10, 150, 180, 40));
  text->setString("Text layer");
  text->setFontSize(24);
  text->setForegroundColor(Color::fromRGBA(0, 0, 0));
  window_->layer()->addSublayer(text);

  // A label without a background casts the shadow of its glyphs, not of its bounds.
  auto shadowed = std::make_shared<Label>(Rect(10, 195, 120, 40));
  shadowed->setText("Shadow");
  shadowed->setFont(Font::systemFontOfSize(20));
  shadowed->layer()->setShadowColor(kRed);
  shadowed->layer()->setShadowOpacity(1);
  shadowed->layer()->setShadowOffset({2, 0});
  shadowed->layer()->setShadowRadius(0);
  window_->addSubview(shadowed);

  paint();
  const RGBA white{1, 1, 1, 1}, black{0, 0, 0, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
  expectColor({30, 43}, black, "the sharp shadow below the view");
  expectColor({30, 48}, white, "below the sharp shadow");
  const RGBA edge = canvas_.colorAt({90, 42});
  const RGBA far = canvas_.colorAt({90, 52});
  EXPECT_LT(edge.red, 0.9) << "the blurred shadow darkens just outside the view";
  EXPECT_GT(edge.red, 0.1) << "a blurred shadow is not solid";
  EXPECT_TRUE(closeTo(far, white, 0.02)) << "the blur fades out: " << describe(far);

  expectColor({160, 40}, red, "the masked square's middle");
  expectColor({133, 13}, white, "the corner outside the circular mask");

  const RGBA left = canvas_.colorAt({12, 90}), middle = canvas_.colorAt({60, 90}), right = canvas_.colorAt({108, 90});
  EXPECT_GT(left.red, 0.9);
  EXPECT_LT(left.blue, 0.1);
  EXPECT_NEAR(middle.red, 0.5, 0.05);
  EXPECT_NEAR(middle.blue, 0.5, 0.05);
  EXPECT_GT(right.blue, 0.9);

  expectColor({160, 120}, green, "inside the triangle");
  expectColor({135, 90}, white, "outside the triangle");
  expectColor({160, 81.5}, black, "the stroke at the triangle's tip", 0.35);

  EXPECT_GT(countInk(canvas_, Rect(10, 150, 120, 40)), 50) << "the text layer's glyphs";
  EXPECT_EQ(countInk(canvas_, Rect(150, 150, 40, 40)), 0) << "past the end of the text";

  EXPECT_GT(countColourful(canvas_, Rect(10, 195, 120, 40)), 30) << "the glyphs' red shadow";
  EXPECT_GT(countInk(canvas_, Rect(10, 195, 120, 40)), 30) << "the glyphs over their shadow";
  expectColor({125, 232}, white, "the label's corner, away from its glyphs");
}

TEST_F(Scene, LabelWithEmojiAndAnImageFromTheBundle) {
  TempRoot root;
  // Quadrants red, green, blue and half-transparent black, two pixels each, as "@2x".
  writeQuadrantPNG(root.path() / "dot@2x.png", 2);
  writeQuadrantPNG(root.path() / "dot.png", 1);
  const Bundle bundle(root.path());
  const auto image = Image::named("dot", &bundle);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->scale(), 2);
  auto picture = std::make_shared<DrawingView>(Rect(10, 10, 60, 60), [&](GraphicsContext& context, Rect) {
    // Ten times the image's size in points: 20 points for the @2x file.
    context.drawImage(*image, Rect(0, 0, image->size().width * 10, image->size().height * 10));
  });
  window_->addSubview(picture);
  // An image view fills its bounds with the image (scale to fill).
  auto imageView = std::make_shared<ImageView>(Rect(100, 10, 40, 40));
  imageView->setImage(image);
  window_->addSubview(imageView);

  auto label = std::make_shared<Label>(Rect(10, 100, 180, 40));
  label->setText("Hi \xF0\x9F\x98\x80");
  label->setFont(Font::systemFontOfSize(24));
  window_->addSubview(label);

  paint();
  const RGBA white{1, 1, 1, 1};
  expectColor({15, 15}, RGBA{1, 0, 0, 1}, "the image's top left");
  expectColor({25, 15}, RGBA{0, 1, 0, 1}, "the image's top right");
  expectColor({15, 25}, RGBA{0, 0, 1, 1}, "the image's bottom left");
  expectColor({25, 25}, RGBA{0.5, 0.5, 0.5, 1}, "half-transparent black over white", 0.03);
  expectColor({35, 35}, white, "past the image drawn at its point size");
  expectColor({105, 45}, RGBA{0, 0, 1, 1}, "the image view's bottom left");
  expectColor({135, 15}, RGBA{0, 1, 0, 1}, "the image view's top right");

  // "Hi" in black, then the emoji in its own colours (a yellow face), where the text says.
  const Float hi = Font::systemFontOfSize(24).widthOfText("Hi ");
  EXPECT_GT(countInk(canvas_, Rect(10, 100, hi, 40)), 50);
  EXPECT_GT(countColourful(canvas_, Rect(10 + hi, 100, 40, 40)), 50) << "the emoji is drawn in colour";
  EXPECT_EQ(countColourful(canvas_, Rect(10, 100, hi, 40)), 0);
}

TEST_F(Scene, AResizableImageKeepsItsCapsAndStretchesOnlyItsMiddle) {
  // 6 × 6 pixels at 1x: a red frame 2 pixels wide around a blue middle.
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool frame = x < 2 || x >= 4 || y < 2 || y >= 4;
      pixels.insert(pixels.end(),
                    {static_cast<std::uint8_t>(frame ? 255 : 0), 0, static_cast<std::uint8_t>(frame ? 0 : 255), 255});
    }
  }
  const auto image = Image::fromPixels(6, 6, pixels, 1);
  ASSERT_TRUE(image);
  const Image resizable = image->resizableImageWithCapInsets({2, 2, 2, 2});
  auto picture = std::make_shared<DrawingView>(Rect(0, 0, 200, 240), [&](GraphicsContext& context, Rect) {
    context.drawImage(resizable, Rect(10, 10, 120, 40));
    context.drawImage(*image, Rect(10, 60, 120, 40));   // no caps: all of it stretched
    context.drawImage(resizable, Rect(10, 110, 2, 2));  // smaller than its caps
  });
  window_->addSubview(picture);
  paint();
  const RGBA red{1, 0, 0, 1};
  const RGBA blue{0, 0, 1, 1};
  const RGBA white{1, 1, 1, 1};
  // The frame stays 2 points wide on every side however far the image stretches.
  expectColor({11, 11}, red, "top left corner");
  expectColor({70, 11}, red, "top edge");
  expectColor({128.5, 48.5}, red, "bottom right corner");
  expectColor({11, 30}, red, "left edge");
  expectColor({13, 30}, blue, "just inside the left cap");
  expectColor({127, 30}, blue, "just inside the right cap");
  expectColor({70, 13}, blue, "just inside the top cap");
  expectColor({70, 30}, blue, "the middle");
  expectColor({131, 30}, white, "past the image");
  // Without caps the frame stretches with the rest: 40 points at the sides.
  expectColor({30, 80}, red, "a stretched frame");
  // Too small for its caps: the caps shrink to fit, and nothing is drawn outside the rectangle.
  expectColor({11, 111}, red, "a tiny resizable image");
  expectColor({13, 113}, white, "past the tiny image");
}

TEST_F(Scene, ViewsDrawTheirOwnContentThroughTheGraphicsContext) {
  window_->addSubview(std::make_shared<DrawingView>(Rect(10, 10, 80, 40), [](GraphicsContext& c, Rect bounds) {
    // A clip and a colour inside a saved state end at its restore.
    c.setFillColor(kRed);
    c.saveState();
    c.beginPath();
    c.addRect(Rect(0, 0, 40, 40));
    c.clipToPath();
    c.setFillColor(kGreen);
    c.fillRect(bounds);
    c.restoreState();
    c.beginPath();
    c.addRect(Rect(60, 0, 20, 40));
    c.fillPath();
    // Clockwise from the right to the left passes below the centre: the lower half of a disc,
    // at half alpha.
    c.setAlpha(0.5);
    c.setFillColor(kBlue);
    c.beginPath();
    c.moveTo({50, 20});
    c.addArc({50, 20}, 8, 0, std::numbers::pi, true);
    c.closePath();
    c.fillPath();
    c.setAlpha(1);
    c.setStrokeColor(Color::fromRGBA(0, 0, 0));
    c.setLineWidth(2);
    c.beginPath();
    c.moveTo({40, 38});
    c.lineTo({60, 38});
    c.strokePath();
    // A state left saved, with a clip to nothing, must not reach the next view.
    c.saveState();
    c.beginPath();
    c.addRect(Rect(0, 0, 0, 0));
    c.clipToPath();
  }));
  window_->addSubview(coloured(Rect(10, 60, 80, 20), kBlue));

  paint();
  const RGBA white{1, 1, 1, 1};
  expectColor({20, 30}, RGBA{0, 1, 0, 1}, "the clipped green fill");
  expectColor({60, 20}, white, "outside the clip");
  expectColor({80, 30}, RGBA{1, 0, 0, 1}, "red again after the restore");
  expectColor({60, 34}, RGBA{0.5, 0.5, 1, 1}, "the half disc below its centre");
  expectColor({60, 26}, white, "above the half disc's centre");
  expectColor({60, 48}, RGBA{0, 0, 0, 1}, "the stroked line");
  expectColor({50, 70}, RGBA{0, 0, 1, 1}, "the next view, untouched by the state left saved");
}

TEST(Render, WritesTheWindowAsPNG) {
  TempRoot root;
  auto window = std::make_shared<Window>(Rect(0, 0, 30, 20));
  window->addSubview(coloured(Rect(0, 0, 15, 20), kRed));
  const auto path = root.path() / "window.png";
  ASSERT_TRUE(renderToPNG(*window, path, 2));
  const auto image = Image::contentsOfFile(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 60u);
  EXPECT_EQ(image->pixelHeight(), 40u);
  const auto& px = image->rgbaPixels();
  EXPECT_EQ(px[0], 255);  // red on the left
  EXPECT_EQ(px[1], 0);
  const std::size_t right = 59 * 4;
  EXPECT_EQ(px[right], 0);  // the opaque black background on the right
  EXPECT_EQ(px[right + 3], 255);

  EXPECT_FALSE(renderToPNG(*window, root.path() / "no-such-folder" / "window.png", 2));
}

TEST(Render, AnUnusableCanvasSizeIsOnePixel) {
  for (Size size : {Size{0, 10}, Size{NAN, 10}, Size{-5, 5}, Size{1e9, 1}}) {
    Canvas canvas(size, 2);
    EXPECT_EQ(canvas.pixelWidth(), 1u);
    EXPECT_EQ(canvas.pixelHeight(), 1u);
  }
  Canvas canvas(Size{10, 10}, INFINITY);
  EXPECT_EQ(canvas.pixelWidth(), 1u);
}

}  // namespace
}  // namespace platform
