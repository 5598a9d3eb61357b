// The key geometry on the road of a tap, and the key view's layout pass and pan start.
//   build/release/bench/geometry/geometry-bench
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "OrvalaKeyboard/Controller/InteractiveTransitionCoordinator.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/Geometry/KeyboardLayoutMap.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/ui/layers/Transaction.h"

namespace {

using orvala::KeyboardMode;

class Quiet : public platform::LogSink {
 public:
  void write(platform::LogChannel, std::string_view) override {}
};

// The English keyboard of a mode, from the definitions of the source tree, in a scratch root.
std::shared_ptr<orvala::KeyboardLayoutModel> englishKeyboard(KeyboardMode mode) {
  static const platform::TemporaryDirectory root("orvala-geometry-bench");
  static std::shared_ptr<orvala::LanguageModel> english = [] {
    if (!root.valid()) std::abort();
    platform::setPlatformRoot(root.path());
    platform::Bundle::setMainBundlePath(std::filesystem::path(ORVALA_SOURCE_DIR) / "Resources");
    platform::setLogSink(std::make_shared<Quiet>());
    orvala::KeyboardDataLoader loader;
    return loader.loadLanguageModel("en", std::string("qwerty"));
  }();
  return english->keyboard(mode, orvala::KeyboardDisplayCharacterSet::Letters);
}

orvala::LayoutValueCollection iPhone6Portrait(KeyboardMode mode) {
  return orvala::LayoutValueCollection(orvala::KeyboardDisplayDevice::iPhone6,
                                       orvala::SimpleInterfaceOrientation::Portrait, mode);
}

// One tap: the key view's point through the current map's normaliser.
void BM_NormalizeTap(benchmark::State& state) {
  const auto mode = state.range(0) == 2 ? KeyboardMode::Mode2d : KeyboardMode::Mode1d;
  const orvala::KeyboardLayoutMap map(*englishKeyboard(mode), 375, iPhone6Portrait(mode));
  platform::Point tap{123.4, 45.6};
  for (auto _ : state) {
    benchmark::DoNotOptimize(tap);
    platform::Point unit = map.normalizer()(tap);
    benchmark::DoNotOptimize(unit);
  }
}
BENCHMARK(BM_NormalizeTap)->Arg(1)->Arg(2)->ArgName("mode");

// A new key map: every change of keyboard, width or layout values.
void BM_BuildKeyMap(benchmark::State& state) {
  const auto mode = state.range(0) == 2 ? KeyboardMode::Mode2d : KeyboardMode::Mode1d;
  auto model = englishKeyboard(mode);
  const auto values = iPhone6Portrait(mode);
  for (auto _ : state) {
    orvala::KeyboardLayoutMap map(*model, 375, values);
    benchmark::DoNotOptimize(map.size());
  }
}
BENCHMARK(BM_BuildKeyMap)->Arg(1)->Arg(2)->ArgName("mode")->Unit(benchmark::kMicrosecond);

// The layout values of one combination, with the other mode's read once.
void BM_LayoutValuesWithNextLayout(benchmark::State& state) {
  englishKeyboard(KeyboardMode::Mode2d);  // the scratch root for the settings
  for (auto _ : state) {
    const auto values = iPhone6Portrait(KeyboardMode::Mode2d);
    benchmark::DoNotOptimize(values.transitionTotalHeightDifference());
  }
}
BENCHMARK(BM_LayoutValuesWithNextLayout)->Unit(benchmark::kMicrosecond);

// The English keyboards of an iPhone 6 in portrait, 2-D letters shown.
class EnglishSource : public orvala::KeyboardLayoutDataSource {
 public:
  std::shared_ptr<orvala::KeyboardLayoutModel> keyboard() const override {
    return englishKeyboard(KeyboardMode::Mode2d);
  }
  orvala::LayoutValueCollection keyboardLayoutValues() const override { return iPhone6Portrait(KeyboardMode::Mode2d); }
  std::shared_ptr<orvala::KeyboardLayoutModel> keyboardForNextModeChange() override {
    return englishKeyboard(KeyboardMode::Mode1d);
  }
  void keyboardUpdatedLayout(const orvala::KeyboardLayoutMap&) override {}
};

// Runs the key view's background work and what it handed back to the main queue.
void finishKeyViewWork() {
  platform::DispatchQueue::global().waitUntilIdle();
  platform::DispatchQueue::main().waitUntilIdle();
  platform::DispatchQueue::main().waitUntilIdle();
}

// A key view laid out on the English grid, its next map ready.
std::shared_ptr<orvala::FlexibleKeyboardView> laidOutKeyView(const std::shared_ptr<EnglishSource>& source) {
  auto view = orvala::FlexibleKeyboardView::make();
  view->setFrame(platform::Rect(0, 0, 375, 174));
  view->setDataSource(source.get());
  view->reloadKeyboard();
  finishKeyViewWork();
  return view;
}

// Every layout pass of the key view with nothing changed: a cache hit, 36 key items, and the
// placement and next map computed in the background and handed back (all counted).
void BM_KeyViewLayoutPass(benchmark::State& state) {
  auto source = std::make_shared<EnglishSource>();
  auto view = laidOutKeyView(source);
  for (auto _ : state) {
    view->reloadKeyboard();
    finishKeyViewWork();
  }
}
BENCHMARK(BM_KeyViewLayoutPass)->Unit(benchmark::kMicrosecond);

// The start of a pan between the layouts (a paused group on each of the 36 keys) and its
// cancellation (a settling animation on each).
void BM_KeyViewPanStartAndCancel(benchmark::State& state) {
  auto source = std::make_shared<EnglishSource>();
  auto view = laidOutKeyView(source);
  auto coordinator = orvala::InteractiveTransitionCoordinator::make(
      view, orvala::TransitionState(orvala::PanTransitionStateExitCondition::Up(100), 83, "bench"));
  for (auto _ : state) {
    view->interactiveTransitionBegan(*coordinator);
    platform::Transaction::flush();
    view->interactiveTransitionCanceled(*coordinator);
    platform::Transaction::flush();
  }
}
BENCHMARK(BM_KeyViewPanStartAndCancel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
