// layout-bench: what a keyboard frame costs the view layer before anything is drawn.
//   build/release/bench/layout/layout-bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/layers/Animation.h"
#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/layers/Transaction.h"
#include "Platform/ui/layout/ConstraintSolver.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/views/View.h"

using namespace platform;

namespace {

using A = LayoutAttribute;

std::shared_ptr<LayoutConstraint> pin(LayoutItem a, A aa, LayoutItem b, A ba, Float constant = 0) {
  return LayoutConstraint::constraintWithItem(std::move(a), aa, LayoutRelation::Equal, std::move(b), ba, 1, constant);
}

std::shared_ptr<View> placed(const std::shared_ptr<View>& root) {
  auto v = std::make_shared<View>();
  v->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(v);
  return v;
}

// The keyboard's frame: 26 constraints over 7 views and two layout guides, as the keyboard
// controller installs them, plus 40 key views laid out by hand inside the key view.
void BM_KeyboardConstraintPass(benchmark::State& state) {
  auto root = std::make_shared<View>(Rect(0, 0, 375, 260));
  auto top = std::make_shared<LayoutGuide>(LayoutGuide::Edge::Top, root);
  auto bottom = std::make_shared<LayoutGuide>(LayoutGuide::Edge::Bottom, root);
  auto candidates = placed(root), left = placed(root), right = placed(root), keys = placed(root), touch = placed(root),
       row = placed(root), background = placed(root);
  for (int i = 0; i < 40; ++i) keys->addSubview(std::make_shared<View>(Rect(i * 9, 0, 9, 40)));
  auto height =
      LayoutConstraint::constraintWithItem(keys, A::Height, LayoutRelation::Equal, nullptr, A::NotAnAttribute, 1, 150);
  height->setPriority(900);
  auto leftWidth =
      LayoutConstraint::constraintWithItem(left, A::Width, LayoutRelation::Equal, nullptr, A::NotAnAttribute, 1, 0);
  root->addConstraints({
      leftWidth,
      LayoutConstraint::constraintWithItem(right, A::Width, LayoutRelation::Equal, nullptr, A::NotAnAttribute, 1, 0),
      height,
      LayoutConstraint::constraintWithItem(candidates, A::Height, LayoutRelation::Equal, nullptr, A::NotAnAttribute, 1,
                                           40),
      LayoutConstraint::constraintWithItem(row, A::Height, LayoutRelation::Equal, nullptr, A::NotAnAttribute, 1, 45),
      pin(candidates, A::Top, top, A::Bottom, 6),
      pin(row, A::Bottom, bottom, A::Top, -4),
      pin(left, A::Left, root, A::Left),
      pin(right, A::Right, root, A::Right),
      pin(candidates, A::Left, left, A::Right),
      pin(candidates, A::Right, right, A::Left),
      pin(left, A::Top, candidates, A::Top),
      pin(right, A::Top, candidates, A::Top),
      pin(right, A::Bottom, root, A::Bottom),
      pin(left, A::Bottom, root, A::Bottom),
      pin(row, A::Left, left, A::Right),
      pin(row, A::Right, right, A::Left),
      pin(background, A::CenterY, keys, A::CenterY),
      pin(keys, A::Top, candidates, A::Bottom),
      pin(keys, A::Left, left, A::Right),
      pin(keys, A::Right, right, A::Left),
      pin(keys, A::Bottom, row, A::Top),
      pin(keys, A::CenterX, touch, A::CenterX),
      pin(keys, A::CenterY, touch, A::CenterY),
      pin(keys, A::Height, touch, A::Height),
      pin(keys, A::Width, touch, A::Width),
  });
  Float width = 0;
  for (auto _ : state) {
    // A changed constant, as a one-handed side switch does, then the pass.
    width = width == 0 ? 40 : 0;
    leftWidth->setConstant(width);
    root->layoutIfNeeded();
    benchmark::DoNotOptimize(keys->frame());
  }
}
BENCHMARK(BM_KeyboardConstraintPass);

// One frame of a mode transition: 40 key layers, each with a paused group of a scale and a
// position animation, moved to a new time offset and read back as presentation values.
void BM_FortyAnimatedKeysOneFrame(benchmark::State& state) {
  RunLoop::main().reset();
  std::vector<std::shared_ptr<Layer>> layers;
  for (int i = 0; i < 40; ++i) {
    auto layer = Layer::make();
    layer->setPosition({i * 9.0, 20});
    auto scale = BasicAnimation::animationWithKeyPath("transform.scale");
    scale->setFromValue(Float{1});
    scale->setToValue(Float{1.3});
    auto position = BasicAnimation::animationWithKeyPath("position");
    position->setFromValue(Point{i * 9.0, 20});
    position->setToValue(Point{i * 9.0 + 4, 60});
    auto group = AnimationGroup::animation();
    group->setAnimations({scale, position});
    group->setDuration(1);
    group->setAutoreverses(true);
    group->setTimingFunction(MediaTimingFunction::functionWithName(TimingFunctionName::EaseOut));
    layer->addAnimation(group, "com.orvala.group.animation");
    layer->setTimeOffset(0);
    layer->setSpeed(0);
    layers.push_back(layer);
  }
  Transaction::flush();
  double progress = 0;
  for (auto _ : state) {
    progress = progress >= 1 ? 0 : progress + 0.01;
    for (const auto& layer : layers) {
      layer->setTimeOffset(progress);
      benchmark::DoNotOptimize(layer->presentationValues());
    }
  }
  RunLoop::main().reset();
}
BENCHMARK(BM_FortyAnimatedKeysOneFrame);

// The solver alone on one axis of a row of twelve labels, edge to edge across 375 points: each
// label's width resists shrinking below its text (@750) and hugs it (@250), and a required minimum
// of 20 waits on each; the waiting inequalities are what the feasibility check works on.
void BM_SolverRowOfLabelsWithIntrinsicWidths(benchmark::State& state) {
  constexpr std::size_t kLabels = 12;
  std::vector<SolverRow> rows;
  auto row = [&](std::vector<std::pair<std::size_t, double>> terms, double constant, SolverRelation relation,
                 double priority) {
    rows.push_back({std::move(terms), constant, relation, priority, rows.size()});
  };
  // Unknowns: widths 0..11, then left edges 12..23.
  row({{kLabels, 1}}, 0, SolverRelation::Equal, 1000);
  for (std::size_t i = 0; i + 1 < kLabels; ++i) {
    row({{kLabels + i + 1, 1}, {kLabels + i, -1}, {i, -1}}, -4, SolverRelation::Equal, 1000);
  }
  row({{2 * kLabels - 1, 1}, {kLabels - 1, 1}}, -375, SolverRelation::Equal, 1000);
  for (std::size_t i = 0; i < kLabels; ++i) {
    const double text = 18 + 3.0 * i;
    row({{i, 1}}, -20, SolverRelation::GreaterOrEqual, 1000);
    row({{i, 1}}, -text, SolverRelation::GreaterOrEqual, 750);
    row({{i, 1}}, -text, SolverRelation::LessOrEqual, 250);
  }
  const std::vector<double> defaults(2 * kLabels, 0);
  for (auto _ : state) benchmark::DoNotOptimize(solveLinearRelations(2 * kLabels, rows, defaults));
}
BENCHMARK(BM_SolverRowOfLabelsWithIntrinsicWidths);

}  // namespace
