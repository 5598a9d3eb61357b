// The key view in a pan between the English grid and line, on the virtual clock: the paused
// morph scrubbed by the pan's progress (keys' shown positions and scales against the ease-out
// curve), completion, cancellation, two quick pans, and keys that a layout lacks.
#include <gtest/gtest.h>

#include <iostream>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Controller/support/TransitionTestSupport.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/Geometry/support/KeyViewTestSupport.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/render/Render.h"
#include "Platform/ui/layers/Animation.h"
#include "Platform/ui/layers/TimingFunction.h"
#include "Platform/ui/layers/Transaction.h"
#include "Platform/ui/views/Window.h"

namespace orvala {
namespace {

using platform::BasicAnimation;
using platform::Float;
using platform::Point;
using platform::Rect;
using testing::finishKeyViewWork;
using testing::gridModel;
using testing::PanDriver;
using testing::StandInLayoutDataSource;
using Mode = KeyboardMode;
using Set = KeyboardDisplayCharacterSet;

constexpr Point kStart{100, 40};

Float easeOut(Float t) {
  return platform::MediaTimingFunction::functionWithName(platform::TimingFunctionName::EaseOut).valueAt(t);
}

// Stands in for the keyboard view controller, the first participant: on completion it switches
// the keyboard's mode before the key view makes the next map current.
class ModeSwitcher : public InteractiveTransitionParticipant {
 public:
  explicit ModeSwitcher(std::shared_ptr<StandInLayoutDataSource> source) : source_(std::move(source)) {}
  void interactiveTransitionBegan(InteractiveTransitionCoordinator&) override {}
  void interactiveTransitionUpdated(InteractiveTransitionCoordinator&) override {}
  void interactiveTransitionCompleted(InteractiveTransitionCoordinator&) override { source_->toggleKeyboardMode(); }
  void interactiveTransitionCanceled(InteractiveTransitionCoordinator&) override {}

 private:
  std::shared_ptr<StandInLayoutDataSource> source_;
};

class KeyViewTransitionTest : public testing::KeyViewFixture {
 protected:
  void SetUp() override {
    testing::KeyViewFixture::SetUp();
    switcher_ = std::make_shared<ModeSwitcher>(source_);
    window_->addSubview(container_);
    container_->addSubview(view_);
    // 100 points down are the whole transition; a release completes past 50 %.
    coordinator_ = InteractiveTransitionCoordinator::make(
        container_, TransitionState(PanTransitionStateExitCondition::Down(100), 50, "transition to 1D"));
    coordinator_->addInteractiveTransitionParticipant(switcher_);
    coordinator_->addInteractiveTransitionParticipant(view_);
  }

  // Begins the pan; the paused groups take their start at the end of that turn.
  void beginPan() {
    pan_.beginTransition(kStart, 1);
    platform::Transaction::flush();
  }
  // Moves the finger so that the pan reports `percent`.
  void panTo(Float percent) {
    const Float recognisedAt = kStart.y + 12 + InteractiveTransitionCoordinator::PAN_GESTURE_THRESHOLD;
    pan_.moveTo({kStart.x, recognisedAt + percent});
    ASSERT_DOUBLE_EQ(coordinator_->completionPercentage(), percent);
  }
  // Lifts the finger and runs the clock past the settling animations.
  void releaseAndSettle() {
    pan_.lift();
    platform::Transaction::flush();
  }

  // Every key shown at the morph's point `eased` of the way between the two maps.
  void expectMorphAt(Float eased, const KeyboardLayoutMap& from, const KeyboardLayoutMap& to) {
    for (std::int64_t row = 0; row < 3; ++row) {
      for (std::int64_t i = 0; i < 12; ++i) {
        const KeyPosition position{row, i};
        const auto button = view_->keyButtonAtPosition(position);
        const auto here = from.keyItemAtPosition(position);
        const auto there = to.keyItemAtPosition(position);
        if (!here || !there) continue;
        const Point a = button->center();  // the model, which the morph leaves alone
        const Point b = there->center();
        const auto shown = button->layer()->presentationValues();
        EXPECT_NEAR(shown.position.x, a.x + (b.x - a.x) * eased, 1e-6) << position.description();
        EXPECT_NEAR(shown.position.y, a.y + (b.y - a.y) * eased, 1e-6) << position.description();
        const Float ratio = there->fontSize / here->fontSize;
        EXPECT_NEAR(shown.transform.a, 1 + (ratio - 1) * eased, 1e-6) << position.description();
        EXPECT_NEAR(shown.transform.d, 1 + (ratio - 1) * eased, 1e-6) << position.description();
      }
    }
  }

  std::shared_ptr<ModeSwitcher> switcher_;
  std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>(Rect(0, 0, 375, 480));
  std::shared_ptr<platform::View> container_ = std::make_shared<platform::View>(Rect(0, 0, 375, 260));
  std::shared_ptr<InteractiveTransitionCoordinator> coordinator_;
  PanDriver pan_{*window_};
};

TEST_F(KeyViewTransitionTest, TheKeyViewBringsItsKeysAlong) {
  // The switcher, the key view, then its 36 keys.
  EXPECT_EQ(coordinator_->participantCount(), 38u);
}

TEST_F(KeyViewTransitionTest, APanScrubsThePausedMorphFromTheGridToTheLine) {
  layOut();
  const auto grid = view_->layoutMap();
  const auto line = view_->nextLayout();
  ASSERT_TRUE(grid && line);
  ASSERT_EQ(line->mode(), Mode::Mode1d);

  beginPan();
  EXPECT_TRUE(view_->isTransitioning());
  EXPECT_EQ(view_->keysForTransition().size(), 36u);
  const auto q = view_->keyButtonAtPosition({0, 0});
  EXPECT_EQ(q->layer()->timing().speed, 0);
  ASSERT_TRUE(FlexibleKeyboardView::animationFromView(*q, "position"));
  const auto scale =
      std::dynamic_pointer_cast<const BasicAnimation>(FlexibleKeyboardView::animationFromView(*q, "transform.scale"));
  ASSERT_TRUE(scale);  // 21 points in the grid, 13 on the line
  EXPECT_EQ(std::get<Float>(*scale->toValue()), 13.0 / 21.0);
  const auto group =
      std::dynamic_pointer_cast<const platform::AnimationGroup>(q->layer()->animationForKey(GROUP_ANIMATION_KEY));
  ASSERT_TRUE(group);
  EXPECT_EQ(group->timing().duration, 1.0);
  EXPECT_TRUE(group->timing().autoreverses);
  EXPECT_EQ(std::dynamic_pointer_cast<const BasicAnimation>(group->animations().front())->keyPath(), "transform.scale");
  // Keys with no key in either map still carry a position-only group.
  EXPECT_EQ(FlexibleKeyboardView::animationFromView(*view_->keyButtonAtPosition({0, 11}), "transform.scale"), nullptr);

  expectMorphAt(0, *grid, *line);
  panTo(50);
  expectMorphAt(easeOut(0.5), *grid, *line);
  panTo(25);
  expectMorphAt(easeOut(0.25), *grid, *line);
  panTo(100);
  expectMorphAt(1, *grid, *line);
  // A layout pass meanwhile changes nothing.
  const Rect before = q->frame();
  source_->mode = Mode::Mode1d;
  view_->setNeedsLayout();
  view_->layoutIfNeeded();
  source_->mode = Mode::Mode2d;
  EXPECT_EQ(view_->layoutMap(), grid);
  EXPECT_EQ(q->frame(), before);
  pan_.lift();
}

TEST_F(KeyViewTransitionTest, CompletingMakesTheLineCurrentAndSettlesEveryKeyOnIt) {
  layOut();
  const auto grid = view_->layoutMap();
  const auto line = view_->nextLayout();
  beginPan();
  panTo(80);
  const auto w = view_->keyButtonAtPosition({0, 1});
  const Point shownBefore = w->layer()->presentationValues().position;
  releaseAndSettle();
  EXPECT_FALSE(view_->isTransitioning());
  EXPECT_EQ(source_->mode, Mode::Mode1d);
  EXPECT_EQ(view_->layoutMap(), line);
  EXPECT_FALSE(view_->nextLayout());  // until the background work delivers the grid again

  const auto settle = std::dynamic_pointer_cast<const BasicAnimation>(w->layer()->animationForKey(GROUP_ANIMATION_KEY));
  ASSERT_TRUE(settle);  // a bare animation, no group
  EXPECT_EQ(settle->keyPath(), "position");
  EXPECT_EQ(std::get<Point>(*settle->fromValue()), shownBefore);
  EXPECT_EQ(std::get<Point>(*settle->toValue()), line->keyItemAtPosition({0, 1})->center());
  EXPECT_DOUBLE_EQ(settle->timing().duration, 0.2);
  EXPECT_EQ(w->layer()->timing().speed, 1);
  // The keys sit on the line's frames, and the settling ends there.
  EXPECT_EQ(w->keyItem()->frame, line->keyItemAtPosition({0, 1})->frame);
  EXPECT_EQ(w->label()->font().pointSize(), line->keyItemAtPosition({0, 1})->fontSize);
  pan_.settle(0.3);
  EXPECT_TRUE(w->layer()->animationKeys().empty());
  EXPECT_EQ(w->layer()->presentationValues().position, w->center());
  EXPECT_EQ(w->layer()->presentationValues().transform.a, 1);

  finishKeyViewWork();
  EXPECT_EQ(view_->nextLayout(), grid);  // the map of the mode just left, from the cache
}

TEST_F(KeyViewTransitionTest, CancellingSettlesEveryKeyBackAndKeepsBothMaps) {
  layOut();
  const auto grid = view_->layoutMap();
  const auto line = view_->nextLayout();
  beginPan();
  panTo(10);  // 10 + 35 is short of 50
  const auto e = view_->keyButtonAtPosition({0, 2});
  const Point model = e->center();
  const Point shown = e->layer()->presentationValues().position;
  ASSERT_NE(shown, model);
  releaseAndSettle();
  EXPECT_EQ(source_->mode, Mode::Mode2d);
  EXPECT_FALSE(view_->isTransitioning());
  EXPECT_EQ(view_->layoutMap(), grid);
  EXPECT_EQ(view_->nextLayout(), line);
  const auto back =
      std::dynamic_pointer_cast<const BasicAnimation>(FlexibleKeyboardView::animationFromView(*e, "position"));
  ASSERT_TRUE(back);
  EXPECT_EQ(std::get<Point>(*back->fromValue()), shown);
  EXPECT_EQ(std::get<Point>(*back->toValue()), model);
  EXPECT_DOUBLE_EQ(e->layer()->animationForKey(GROUP_ANIMATION_KEY)->timing().duration, 0.2);
  pan_.settle(0.3);
  EXPECT_EQ(e->layer()->presentationValues().position, model);
  EXPECT_EQ(e->center(), model);

  // The next pan morphs towards the same line.
  beginPan();
  panTo(100);
  expectMorphAt(1, *grid, *line);
  releaseAndSettle();
  EXPECT_EQ(view_->layoutMap(), line);
}

// The second pan begins right after the first completed, before the grid's map came back from
// the background: the key view builds it on the spot and morphs back.
TEST_F(KeyViewTransitionTest, TwoQuickPansGoThereAndBack) {
  layOut();
  const auto grid = view_->layoutMap();
  const auto line = view_->nextLayout();
  source_->nextModeAvailable = false;  // holds the background preparation back
  beginPan();
  panTo(90);
  releaseAndSettle();
  EXPECT_EQ(view_->layoutMap(), line);
  EXPECT_FALSE(view_->nextLayout());
  source_->nextModeAvailable = true;

  beginPan();
  EXPECT_TRUE(view_->isTransitioning());
  EXPECT_EQ(view_->nextLayout(), grid);
  panTo(100);
  expectMorphAt(1, *line, *grid);
  releaseAndSettle();
  EXPECT_EQ(source_->mode, Mode::Mode2d);
  EXPECT_EQ(view_->layoutMap(), grid);
  pan_.settle(0.3);
  finishKeyViewWork();
  EXPECT_EQ(view_->nextLayout(), line);
  EXPECT_EQ(view_->keyButtonAtPosition({2, 6})->label()->text(), "m");
}

TEST_F(KeyViewTransitionTest, APanWithNowhereToGoIsRefused) {
  source_->nextModeAvailable = false;
  layOut();
  ASSERT_FALSE(view_->nextLayout());
  const auto grid = view_->layoutMap();
  beginPan();
  EXPECT_FALSE(view_->isTransitioning());
  EXPECT_TRUE(view_->keyButtonAtPosition({0, 0})->layer()->animationKeys().empty());
  panTo(90);
  releaseAndSettle();  // the switcher toggles, the key view stays on its map
  EXPECT_EQ(view_->layoutMap(), grid);
  pan_.settle(0.3);
  const auto q = view_->keyButtonAtPosition({0, 0});
  EXPECT_EQ(q->layer()->presentationValues().position, q->center());
}

// Keys the current keyboard lacks wait as placeholders with no font size; where the next map has
// a key for them they move there without scaling. A key the next map lacks stands still during
// the pan and is sent towards (0, 0) at the end, without a glyph afterwards.
TEST_F(KeyViewTransitionTest, KeysOneOfTheLayoutsLacks) {
  source_->keyboardOverride = gridModel("ten", {"abcdefghij", "klmnopqrs", "tuvwxyz"});
  source_->nextKeyboardOverride = gridModel("twelve", {"abcdefghijkl", "mnopqrst", "uvwxyz"});
  layOut();
  const auto current = view_->layoutMap();
  const auto next = view_->nextLayout();
  ASSERT_TRUE(next);
  const auto k = view_->keyButtonAtPosition({0, 10});  // a placeholder here, "k" there
  ASSERT_EQ(k->keyItem()->fontSize, 0);
  const auto s = view_->keyButtonAtPosition({1, 8});  // "s" here, nothing there
  ASSERT_FALSE(next->keyItemAtPosition({1, 8}));

  beginPan();
  EXPECT_EQ(FlexibleKeyboardView::animationFromView(*k, "transform.scale"), nullptr);
  panTo(50);
  const auto shownK = k->layer()->presentationValues();
  const Point from = k->center();
  const Point to = next->keyItemAtPosition({0, 10})->center();
  EXPECT_NEAR(shownK.position.x, from.x + (to.x - from.x) * easeOut(0.5), 1e-6);
  EXPECT_TRUE(std::isfinite(shownK.transform.a));
  EXPECT_EQ(shownK.transform.a, 1);
  EXPECT_EQ(s->layer()->presentationValues().position, s->center());
  EXPECT_EQ(k->nextKeyItemGlyph(), "k");
  EXPECT_EQ(s->nextKeyItemGlyph(), "");

  panTo(100);
  releaseAndSettle();
  EXPECT_EQ(view_->layoutMap(), next);
  const auto settleS =
      std::dynamic_pointer_cast<const BasicAnimation>(s->layer()->animationForKey(GROUP_ANIMATION_KEY));
  ASSERT_TRUE(settleS);
  EXPECT_EQ(std::get<Point>(*settleS->toValue()), (Point{0, 0}));
  EXPECT_EQ(s->label()->text(), "");
  EXPECT_EQ(k->label()->text(), "k");
  EXPECT_EQ(k->keyItem()->frame, next->keyItemAtPosition({0, 10})->frame);
  (void)current;
}

// The keys' next glyphs were prepared while the shift was on; it went off before the pan ended.
TEST_F(KeyViewTransitionTest, AfterCompletionKeysShowTheCaseOfTheMoment) {
  source_->keyboardOverride = gridModel("abc", {"abcdefghij", "klmnopqrs", "tuvwxyz"});
  source_->nextKeyboardOverride = gridModel("zyx", {"zyxwvutsrq", "ponmlkjih", "gfedcba"});
  view_->setShouldAppearUpperCase(true);
  layOut();
  EXPECT_EQ(view_->keyButtonAtPosition({0, 0})->label()->text(), "A");
  EXPECT_EQ(view_->keyButtonAtPosition({0, 0})->nextKeyItemGlyph(), "Z");
  beginPan();
  panTo(60);
  EXPECT_EQ(view_->keyButtonAtPosition({0, 0})->labelForAnimatedTransitioning()->text(), "Z");
  view_->setShouldAppearUpperCase(false);  // the shift state changed during the pan
  panTo(80);
  releaseAndSettle();
  for (const auto& key : view_->viewsForInteractiveTransitioning()) {
    if (!key->keyItem() || key->keyItem()->lowercase().empty()) continue;
    EXPECT_EQ(key->label()->text(), key->keyItem()->lowercase());
    EXPECT_EQ(key->label()->alpha(), 1);
    EXPECT_TRUE(key->labelForAnimatedTransitioning()->isHidden());
  }
  EXPECT_EQ(view_->keyButtonAtPosition({0, 0})->label()->text(), "z");
}

TEST_F(KeyViewTransitionTest, ACancellationWhileNothingRunsMovesNoKey) {
  layOut();
  view_->interactiveTransitionCanceled(*coordinator_);
  for (const auto& key : view_->viewsForInteractiveTransitioning()) {
    const auto back =
        std::dynamic_pointer_cast<const BasicAnimation>(FlexibleKeyboardView::animationFromView(*key, "position"));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<Point>(*back->fromValue()), std::get<Point>(*back->toValue()));
    EXPECT_EQ(std::get<Point>(*back->toValue()), key->center());
  }
  EXPECT_FALSE(view_->isTransitioning());
  EXPECT_TRUE(view_->nextLayout());
}

// Half-way from the grid to the line, drawn: keys styled white with dark labels on grey so that
// a person can see them shrink and slide towards the line. ORVALA_RENDER_OUT, when set, names the
// folder for the picture; else the build's pictures folder.
TEST_F(KeyViewTransitionTest, APictureHalfWayThroughTheTransition) {
  window_->setBackgroundColor(platform::Color::fromRGBA(0.82, 0.83, 0.86));
  for (const auto& key : view_->viewsForInteractiveTransitioning()) {
    key->setKeyColourNormal(platform::Color::fromRGBA(1, 1, 1));
    key->label()->setTextColor(platform::Color::fromRGBA(0.1, 0.1, 0.1));
    key->labelForAnimatedTransitioning()->setTextColor(platform::Color::fromRGBA(0.1, 0.1, 0.1));
  }
  layOut();
  beginPan();
  panTo(50);

  platform::Canvas canvas(platform::Size{375, 190}, 2);  // the key area and a margin
  canvas.paint(*window_, platform::LayerValuesSource::Presentation);
  const char* out = std::getenv("ORVALA_RENDER_OUT");
  const std::filesystem::path folder =
      out && *out ? std::filesystem::path(out) : std::filesystem::path(ORVALA_PICTURES_DIR);
  std::filesystem::create_directories(folder);
  const auto path = folder / "KeyViewHalfWayToLine.png";
  ASSERT_TRUE(canvas.writePNG(path));
  std::cout << "picture: " << path.string() << std::endl;

  // Each key is painted where the morph shows it: white a little below its shown centre, at
  // the shown scale.
  for (const KeyPosition& position : {KeyPosition{0, 0}, KeyPosition{1, 4}, KeyPosition{2, 6}}) {
    const auto key = view_->keyButtonAtPosition(position);
    const auto shown = key->layer()->presentationValues();
    const Point probe{shown.position.x, shown.position.y + 0.35 * key->bounds().size.height * shown.transform.d};
    const platform::RGBA pixel = canvas.colorAt(probe);
    EXPECT_GT(pixel.red, 0.95) << position.description();
    EXPECT_GT(pixel.blue, 0.95) << position.description();
  }
  pan_.lift();
}

}  // namespace
}  // namespace orvala
