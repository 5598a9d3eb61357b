/*
 * Checks how a window finds the view under a touch and how points and rectangles move between the
 * coordinate systems of views. Each table row builds a fresh scene, lets a setup function alter
 * it, and compares the result with an expected name or point. Hit tests start from window
 * coordinates and go down through container into its subviews, while conversions run up one branch
 * and down another. The fixtures own their views through shared pointers, so raw pointers taken
 * from a scene are valid just as long as that scene lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

// A button-like view whose touch area is its bounds grown by a margin.
class WideTouchView : public View {
 public:
  using View::View;
  // The point arrives in the view's own coordinates. For the 40 by 40 view the accepted area is
  // (-20, -20) to (60, 60), so window point (235, 290), which is (-15, -10) here, still counts.
  bool pointInside(Point p) const override {
    const Rect b = bounds();
    return Rect(b.origin.x - 20, b.origin.y - 20, b.size.width + 40, b.size.height + 40).contains(p);
  }
};

// In window coordinates red covers (10, 10) to (110, 110) and blue (60, 60) to (160, 160), because
// container sits at (10, 10). Point (70, 70) therefore lies in both, and (20, 20) in red alone.
struct Scene {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  std::shared_ptr<View> container = std::make_shared<View>(Rect(10, 10, 200, 200));
  std::shared_ptr<View> red = std::make_shared<View>(Rect(0, 0, 100, 100));
  std::shared_ptr<View> blue = std::make_shared<View>(Rect(50, 50, 100, 100));
  std::shared_ptr<WideTouchView> wide = std::make_shared<WideTouchView>(Rect(250, 300, 40, 40));
  // Order matters: a view added later lies in front of its earlier siblings, which is what makes
  // blue win the overlap.
  Scene() {
    window->addSubview(container);
    container->addSubview(red);
    container->addSubview(blue);  // in front of red where they overlap
    window->addSubview(wide);
  }
  // Turns a hit into text so that a failing row prints a readable name; a null hit becomes "none".
  std::string nameOf(const std::shared_ptr<View>& v) const {
    if (!v) return "none";
    if (v == window) return "window";
    if (v == container) return "container";
    if (v == red) return "red";
    if (v == blue) return "blue";
    if (v == wide) return "wide";
    return "other";
  }
};

// The setup runs on a newly built scene before the point is tested; an empty lambda leaves the
// default layout.
struct HitCase {
  const char* name;
  std::function<void(Scene&)> setup;
  Point point;  // in window coordinates
  const char* expected;
};

TEST(HitTesting, FindsTheFrontmostViewThatTakesTouches) {
  // Worked rows: halving red about its centre (50, 50) leaves 25 to 75 in the container, or 35 to
  // 85 in the window, so (20, 20) misses and (40, 40) hits. Blue moved to (150, 150) reaches
  // window (260, 260), but the container ends at (210, 210), so (240, 240) falls through to the
  // window.
  const std::vector<HitCase> cases = {
      {"overlap goes to the front view", [](Scene&) {}, {70, 70}, "blue"},
      {"back view where alone", [](Scene&) {}, {20, 20}, "red"},
      {"the container between its subviews", [](Scene&) {}, {200, 30}, "container"},
      {"outside the window", [](Scene&) {}, {400, 20}, "none"},
      {"the window's minimum edge belongs to it", [](Scene&) {}, {0, 0}, "window"},
      {"its maximum edge does not", [](Scene&) {}, {320, 10}, "none"},
      {"a hidden view is skipped", [](Scene& s) { s.blue->setHidden(true); }, {70, 70}, "red"},
      {"alpha below 0.01 is skipped", [](Scene& s) { s.blue->setAlpha(0.009); }, {70, 70}, "red"},
      {"alpha 0.01 still takes touches", [](Scene& s) { s.blue->setAlpha(0.01); }, {70, 70}, "blue"},
      {"a translucent view takes touches", [](Scene& s) { s.blue->setAlpha(0.5); }, {70, 70}, "blue"},
      {"a view without interaction is skipped",
       [](Scene& s) { s.blue->setUserInteractionEnabled(false); },
       {70, 70},
       "red"},
      {"so are all its subviews", [](Scene& s) { s.container->setUserInteractionEnabled(false); }, {20, 20}, "window"},
      {"a hidden superview hides its subviews", [](Scene& s) { s.container->setHidden(true); }, {20, 20}, "window"},
      {"a subview outside its superview's bounds is not hit",
       [](Scene& s) { s.blue->setFrame(Rect(150, 150, 100, 100)); },
       {240, 240},
       "window"},
      {"a scaled view covers its transformed area",
       [](Scene& s) { s.red->setTransform(AffineTransform::scale(0.5, 0.5)); },
       {20, 20},
       "container"},
      {"scaled about its centre",
       [](Scene& s) { s.red->setTransform(AffineTransform::scale(0.5, 0.5)); },
       {40, 40},
       "red"},
      {"a rotated view",
       [](Scene& s) {
         // The quarter turn swaps width and height about the centre, so blue then covers x 140 to
         // 160 and y -40 to 60 in the container. Window point (160, 60) is (150, 50) there and
         // hits.
         s.blue->setFrame(Rect(100, 0, 100, 20));  // centre (150, 10) in the container
         s.blue->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
       },
       {160, 60},
       "blue"},
      {"a rotated view no longer covers its old area",
       [](Scene& s) {
         // Window point (115, 15) is (105, 5) in the container: inside the unrotated frame, left
         // of the rotated one, and just past red's right edge at 100.
         s.blue->setFrame(Rect(100, 0, 100, 20));
         s.blue->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
       },
       {115, 15},
       "container"},
      {"a zero-scaled view covers nothing",
       [](Scene& s) { s.blue->setTransform(AffineTransform::scale(0, 0)); },
       {70, 70},
       "red"},
      {"pointInside can widen the touch area", [](Scene&) {}, {235, 290}, "wide"},
  };
  for (const HitCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Setups change the views, so sharing one scene would let a row affect those after it.
    Scene scene;
    row.setup(scene);
    EXPECT_EQ(scene.nameOf(scene.window->hitTest(row.point)), row.expected);
    // Both entry points must agree on each row, including those that expect no view.
    EXPECT_EQ(scene.nameOf(scene.window->viewForTouchAt(row.point)), row.expected);
  }
}

// Rotation goes through sines and cosines of an inexact pi, so results are compared within a
// tolerance instead of exactly.
void expectNear(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

struct ConversionScene {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  std::shared_ptr<View> a = std::make_shared<View>(Rect(10, 20, 200, 200));
  std::shared_ptr<View> b = std::make_shared<View>(Rect(5, 5, 50, 50));
  std::shared_ptr<View> rotated = std::make_shared<View>(Rect(50, 75, 100, 50));  // centre (100, 100)
  std::shared_ptr<View> sibling = std::make_shared<View>(Rect(0, 300, 100, 100));
  ConversionScene() {
    window->addSubview(a);
    a->addSubview(b);
    window->addSubview(rotated);
    // Turning the 100 by 50 view about (100, 100) makes it cover (75, 50) to (125, 150) in the
    // window.
    rotated->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    window->addSubview(sibling);
  }
};

struct ConversionCase {
  const char* name;
  std::function<View*(ConversionScene&)> from;
  std::function<View*(ConversionScene&)> to;  // nullptr: the window
  Point point;
  Point expected;
};

TEST(HitTesting, ConvertsPointsBetweenViews) {
  auto window = [](ConversionScene&) -> View* { return nullptr; };
  auto a = [](ConversionScene& s) -> View* { return s.a.get(); };
  auto b = [](ConversionScene& s) -> View* { return s.b.get(); };
  auto rotated = [](ConversionScene& s) -> View* { return s.rotated.get(); };
  auto sibling = [](ConversionScene& s) -> View* { return s.sibling.get(); };
  // Between branches, b's origin is (10 + 5, 20 + 5) = (15, 25) in the window, and subtracting
  // sibling's origin (0, 300) gives (15, -275).
  const std::vector<ConversionCase> cases = {
      {"nested to window", b, window, {1, 1}, {16, 26}},
      {"window to nested", window, b, {16, 26}, {1, 1}},
      {"to the superview", b, a, {0, 0}, {5, 5}},
      {"to a descendant", a, b, {5, 5}, {0, 0}},
      {"between branches", b, sibling, {0, 0}, {15, -275}},
      {"the same view", b, b, {3, 4}, {3, 4}},
      // The top-left corner of a view turned a quarter clockwise ends up at the top right.
      {"out of a rotated view", rotated, window, {0, 0}, {125, 50}},
      {"into a rotated view", window, rotated, {125, 50}, {0, 0}},
      {"the centre stays", rotated, window, {50, 25}, {100, 100}},
  };
  for (const ConversionCase& row : cases) {
    SCOPED_TRACE(row.name);
    ConversionScene scene;
    // A conversion needs a real view to be called on, so a null source is replaced by the window;
    // a null target is passed on as it is.
    View* from = row.from(scene) ? row.from(scene) : scene.window.get();
    View* to = row.to(scene);
    expectNear(from->convertPointToView(row.point, to), row.expected);
    // Converting back from the other view gives the point again.
    expectNear(from->convertPointFromView(row.expected, to), row.point);
  }
}

TEST(HitTesting, BoundsOriginShiftsTheSubviewsCoordinates) {
  ConversionScene scene;
  scene.a->setBounds(Rect(0, 30, 200, 200));  // content scrolled up by 30
  // The bounds origin is subtracted on the way up: x is 10 + 5 - 0 = 15 and y is 20 + 5 - 30 = -5.
  expectNear(scene.b->convertPointToView({0, 0}, nullptr), {15, -5});
  EXPECT_EQ(scene.a->frame(), Rect(10, 20, 200, 200)) << "the frame stays";
}

TEST(HitTesting, ConvertsRectanglesToTheirBoundingBox) {
  ConversionScene scene;
  const Rect r = scene.rotated->convertRectToView(scene.rotated->bounds(), nullptr);
  EXPECT_NEAR(r.origin.x, 75, 1e-9);
  EXPECT_NEAR(r.origin.y, 50, 1e-9);
  EXPECT_NEAR(r.size.width, 50, 1e-9);
  EXPECT_NEAR(r.size.height, 100, 1e-9);
  // The offsets of a and b add up to (15, 25), so (16, 26) becomes (1, 1) and the size is
  // unchanged.
  const Rect back = scene.b->convertRectFromView(Rect(16, 26, 10, 10), nullptr);
  EXPECT_EQ(back, Rect(1, 1, 10, 10));
}

TEST(HitTesting, ViewsOfDifferentTreesConvertNothingAndSaySo) {
  LogCapture log;
  ConversionScene scene;
  auto stray = std::make_shared<View>(Rect(40, 40, 10, 10));
  // With no common root the point comes back unchanged, and the log entry is the sign that nothing
  // was converted.
  EXPECT_EQ(scene.b->convertPointToView({1, 2}, stray.get()), (Point{1, 2}));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "different trees"));
  // A view outside any window converts to the root of its own tree.
  auto root = std::make_shared<View>(Rect(100, 100, 50, 50));
  root->addSubview(stray);
  // The result is in root's own coordinates, so root's origin of (100, 100) is not added.
  EXPECT_EQ(stray->convertPointToView({0, 0}, nullptr), (Point{40, 40}));
}

}  // namespace
}  // namespace platform
