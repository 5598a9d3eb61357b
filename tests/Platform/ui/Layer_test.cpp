/*
 * Checks how a layer's stored values become geometry, drawing and tree structure, and how paths
 * report their shape and bounds. Position, anchor, bounds and transform together give the frame,
 * and setting the frame runs that calculation backwards. Bad input is expected to be replaced by a
 * usable value and logged, which the tests read through a LogCapture created before the calls it
 * should record. Drawing is checked as the list of calls received by a RecordingContext, so no
 * pixels are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/support/RecordingContext.h"
#include "Platform/ui/drawing/Path.h"
#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/views/View.h"

namespace platform {
namespace {

// The tolerance is needed for rotated frames, as the cosine of a floating-point π/2 is not exactly
// 0. The checks are EXPECTs, so one failure still lets the other components report.
void expectRectNear(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

struct FrameCase {
  const char* name;
  Point anchor;
  AffineTransform transform;
  // The frame is the box around the transformed bounds, with the anchor placed at the position.
  // Scaled by (2, 0.5) about the centre, the left edge is 200 - 50 * 2 = 100, the top is 100 - 20
  // * 0.5 = 90 and the size is 200×20. The quarter turn swaps the sides to 40×100, which puts the
  // origin at (180, 50).
  Rect frame;  // of bounds 100×40 at position (200, 100)
};

TEST(Layer, FrameFollowsPositionAnchorAndTransform) {
  const std::vector<FrameCase> cases = {
      {"centred anchor", {0.5, 0.5}, {}, Rect(150, 80, 100, 40)},
      {"top-left anchor", {0, 0}, {}, Rect(200, 100, 100, 40)},
      {"bottom-right anchor", {1, 1}, {}, Rect(100, 60, 100, 40)},
      {"scaled about the centre", {0.5, 0.5}, AffineTransform::scale(2, 0.5), Rect(100, 90, 200, 20)},
      {"scaled about the top left", {0, 0}, AffineTransform::scale(2, 2), Rect(200, 100, 200, 80)},
      {"a quarter turn", {0.5, 0.5}, AffineTransform::rotation(std::numbers::pi / 2), Rect(180, 50, 40, 100)},
      {"translated", {0.5, 0.5}, AffineTransform::translation(5, -5), Rect(155, 75, 100, 40)},
  };
  for (const FrameCase& row : cases) {
    // Failures are reported from inside expectRectNear, so the trace is what tells which row they
    // belong to.
    SCOPED_TRACE(row.name);
    auto layer = Layer::make();
    layer->setBounds(Rect(0, 0, 100, 40));
    layer->setAnchorPoint(row.anchor);
    layer->setPosition({200, 100});
    layer->setTransform(row.transform);
    expectRectNear(layer->frame(), row.frame);
  }
}

TEST(Layer, SettingTheFrameSetsPositionAndBoundsSize) {
  auto layer = Layer::make();
  layer->setBounds(Rect(5, 5, 1, 1));
  layer->setAnchorPoint({0, 1});
  layer->setFrame(Rect(10, 20, 30, 40));
  // The anchor (0, 1) is the bottom-left corner, so the position is (10 + 0 * 30, 20 + 1 * 40) =
  // (10, 60).
  EXPECT_EQ(layer->position(), (Point{10, 60}));
  EXPECT_EQ(layer->bounds(), Rect(5, 5, 30, 40)) << "the bounds keep their origin";
  EXPECT_EQ(layer->frame(), Rect(10, 20, 30, 40));
}

TEST(Layer, BadValuesAreRepairedAndLogged) {
  LogCapture log;
  const Float nan = std::numeric_limits<Float>::quiet_NaN();
  auto layer = Layer::make();
  // Each component is repaired by itself: the NaN origin becomes 0, the negative width loses its
  // sign and the infinite height becomes 0.
  layer->setFrame(Rect(nan, 1, -30, std::numeric_limits<Float>::infinity()));
  EXPECT_EQ(layer->bounds().size, (Size{30, 0}));
  EXPECT_EQ(layer->frame().origin.x, 0);
  layer->setOpacity(nan);
  EXPECT_EQ(layer->opacity(), 0);
  // A negative opacity is clamped to 0, unlike the negative width and corner radius, which keep
  // their magnitude.
  layer->setOpacity(-1);
  EXPECT_EQ(layer->opacity(), 0);
  layer->setCornerRadius(-4);
  EXPECT_EQ(layer->cornerRadius(), 4);
  // One NaN component discards the whole transform in favour of the identity.
  layer->setTransform(AffineTransform{nan, 0, 0, 1, 0, 0});
  EXPECT_TRUE(layer->transform().isIdentity());
  layer->setContentsScale(0);
  EXPECT_EQ(layer->contentsScale(), 1);
  // Six setter calls must leave at least seven lines, so one log line for each call is not enough.
  EXPECT_GE(log.lines(LogChannel::SystemLog).size(), 7u);
}

TEST(Layer, SublayersMasksAndTheirOwners) {
  LogCapture log;
  auto root = Layer::make();
  auto a = Layer::make();
  auto b = Layer::make();
  root->addSublayer(a);
  root->insertSublayer(b, 0);
  EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{b, a}));
  // root already holds a, so this call is refused and logged, and root stays without a superlayer.
  a->addSublayer(root);  // a cycle
  EXPECT_EQ(root->superlayer(), nullptr);
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "sublayer of itself"));

  auto mask = ShapeLayer::make();
  mask->setPath(Path::roundedRect(Rect(0, 0, 10, 10), RectCornerTopLeft, Size{4, 4}));
  a->setMask(mask);
  EXPECT_EQ(a->mask(), mask);
  EXPECT_EQ(mask->superlayer(), a) << "the mask lives in the masked layer's coordinates";
  EXPECT_TRUE(a->sublayers().empty()) << "a mask is not a sublayer";
  auto replacement = Layer::make();
  a->setMask(replacement);
  // Replacing a mask also clears the old one's link to its owner.
  EXPECT_EQ(mask->superlayer(), nullptr);
  // A sublayer made a mask leaves the sublayers.
  root->setMask(b);
  // A layer has one place in the tree: b was a sublayer of root and leaves that list when it
  // becomes root's mask.
  EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{a}));
}

TEST(Layer, AViewsLayerDrawsTheViewsContent) {
  class Drawn : public View {
   public:
    using View::View;
    void drawRect(GraphicsContext& context, Rect rect) override {
      context.setFillColor(Color::fromRGBA(1, 0, 0, 1));
      context.fillRect(rect);
    }
  };
  auto view = std::make_shared<Drawn>(Rect(0, 0, 8, 4));
  view->setNeedsDisplay();
  EXPECT_TRUE(view->needsDisplay());
  EXPECT_EQ(view->layer()->view(), view.get());
  RecordingContext context;
  view->layer()->drawInContext(context);
  // The rectangle passed to drawRect is the view's whole area, 8×4 at the origin. The context
  // records fillRect as three calls: begin, rect and fill.
  EXPECT_EQ(context.calls, (std::vector<std::string>{"fillColor 1 0 0 1", "begin", "rect 0 0 8 4", "fill"}));
  // Drawing through the layer is also what clears the view's display flag.
  EXPECT_FALSE(view->needsDisplay());
  // A free layer has no content of its own.
  RecordingContext empty;
  Layer::make()->drawInContext(empty);
  EXPECT_TRUE(empty.calls.empty());
}

TEST(Layer, PresentationValuesAreTheModelValuesWithoutTiming) {
  auto layer = Layer::make();
  layer->setOpacity(0.25);
  layer->setPosition({3, 4});
  EXPECT_EQ(layer->presentationValues(), layer->modelValues());
}

TEST(Layer, GradientLocationsFallBackToEvenSpacing) {
  LogCapture log;
  auto gradient = GradientLayer::make();
  gradient->setColors({Color::fromRGBA(1, 0, 0, 1), Color::fromRGBA(0, 1, 0, 1), Color::fromRGBA(0, 0, 1, 1)});
  // Without locations the colours are spread evenly from 0 to 1, so three colours sit at 0, 0.5
  // and 1.
  EXPECT_EQ(gradient->effectiveLocations(), (std::vector<Float>{0, 0.5, 1}));
  gradient->setLocations(std::vector<Float>{0, 0.2, 0.9});
  EXPECT_EQ(gradient->effectiveLocations(), (std::vector<Float>{0, 0.2, 0.9}));
  // Two locations can't be matched to three colours, so the whole list is ignored and the even
  // spacing returns.
  gradient->setLocations(std::vector<Float>{0, 1});
  EXPECT_EQ(gradient->effectiveLocations(), (std::vector<Float>{0, 0.5, 1}));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "locations"));
}

TEST(Path, RoundedCornersOnlyWhereAsked) {
  // Top-left rounded by 4: the path starts below that corner and curves to the top edge.
  const Path path = Path::roundedRect(Rect(0, 0, 20, 10), RectCornerTopLeft, Size{4, 4});
  // Guards the indexing of the first two elements below.
  ASSERT_GE(path.elements().size(), 2u);
  EXPECT_EQ(path.elements()[0].points[0], (Point{0, 4}));
  EXPECT_EQ(path.elements()[1].kind, PathElement::Kind::CurveTo);
  // A curve element holds two control points and then its end point, so index 2 is where the
  // corner meets the top edge.
  EXPECT_EQ(path.elements()[1].points[2], (Point{4, 0}));
  int curves = 0;
  for (const PathElement& e : path.elements()) curves += e.kind == PathElement::Kind::CurveTo;
  EXPECT_EQ(curves, 1);
  EXPECT_EQ(path.bounds(), Rect(0, 0, 20, 10));
  // Radii larger than half a side are clamped.
  const Path all = Path::roundedRect(Rect(0, 0, 20, 10), 50);
  // The height of 10 limits the radius of 50 to 5, so the path starts half way down the left side.
  EXPECT_EQ(all.elements()[0].points[0], (Point{0, 5}));
}

// The arc's ends are (15, 10) and (5, 10), both at y = 10. The lowest point, (10, 15), lies
// between them at angle π/2, so bounds taken from the ends alone would have no height. The top of
// the circle at y = 5 is not passed and must stay out.
TEST(Path, ArcBoundsIncludeTheExtremesItPasses) {
  Path path;
  path.addArc({10, 10}, 5, 0, std::numbers::pi, true);  // the lower half on screen
  const Rect b = path.bounds();
  EXPECT_NEAR(b.minX(), 5, 1e-9);
  EXPECT_NEAR(b.maxX(), 15, 1e-9);
  EXPECT_NEAR(b.minY(), 10, 1e-9);
  EXPECT_NEAR(b.maxY(), 15, 1e-9);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(Layer, ALayerMadeFromAnotherTakesItsValuesButNotItsTree) {
  auto view = std::make_shared<View>(Rect(0, 0, 60, 20));
  view->layer()->setBorderWidth(1);
  view->layer()->setCornerRadius(10);
  view->layer()->setContentsScale(2);
  // Gives the source a sublayer, so that the empty list checked on the copy shows that children
  // are not carried over.
  view->layer()->addSublayer(Layer::make());
  auto cross = Layer::makeFromLayer<TextLayer>(*view->layer());
  EXPECT_EQ(cross->modelValues(), view->layer()->modelValues());
  EXPECT_EQ(cross->contentsScale(), 2);
  EXPECT_TRUE(cross->sublayers().empty());
  EXPECT_EQ(cross->view(), nullptr);
  cross->setString("+");
  // The fallback has the same size as the named font, so the font size check below holds whether
  // or not that font is found.
  cross->setFont(Font::withName("HelveticaNeue-Bold", 11).value_or(Font::systemFontOfSize(11)));
  cross->setFrame(Rect(3, -1, 20, 20));
  // The new layer can join the very layer it was made from, and its frame reads the same
  // afterwards because it is given in the superlayer's coordinates.
  view->layer()->addSublayer(cross);
  EXPECT_EQ(cross->string().string(), "+");
  EXPECT_EQ(cross->fontSize(), 11);
  EXPECT_EQ(cross->frame(), Rect(3, -1, 20, 20));
}

}  // namespace
}  // namespace platform
