// render-bench: the time to draw one frame of a keyboard-sized view tree (keys with rounded
// corners, shadows and labels, a row of candidates), which must stay well under a 60 Hz frame.
//   build/release/bench/render/render-bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/render/Render.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/views/Window.h"

using namespace platform;

namespace {

// Times painting a keyboard-like window and, separately, measuring one short text. keyboard()
// assembles the window from a candidate bar and the views that key() makes. BM_DrawKeyboardFrame
// builds that tree and its canvas once and repaints them in each iteration, so construction is not
// timed.
constexpr Float kWidth = 320;
constexpr Float kHeight = 216;

std::shared_ptr<View> key(Rect frame, const std::string& title) {
  auto view = std::make_shared<View>(frame);
  view->setBackgroundColor(Color::fromRGBA(1, 1, 1));
  view->layer()->setCornerRadius(5);
  view->layer()->setShadowOpacity(0.35);
  view->layer()->setShadowOffset({0, 1});
  view->layer()->setShadowRadius(0);
  // Placed in the key's own coordinates, so it starts at 0, 0 and fills the key, which lets the
  // centred title sit in the middle.
  auto label = std::make_shared<Label>(Rect(0, 0, frame.size.width, frame.size.height));
  label->setText(title);
  label->setFont(Font::systemFontOfSize(22));
  label->setTextAlignment(TextAlignment::Center);
  view->addSubview(label);
  return view;
}

// A candidate bar, three rows of letter keys and a bottom row: 63 views, 32 of them labels.
std::shared_ptr<Window> keyboard() {
  auto window = std::make_shared<Window>(Rect(0, 0, kWidth, kHeight));
  window->setBackgroundColor(Color::fromRGBA(0.82, 0.84, 0.86));
  auto bar = std::make_shared<View>(Rect(0, 0, kWidth, 40));
  bar->setBackgroundColor(Color::fromRGBA(0.9, 0.91, 0.92));
  const char* candidates[] = {"the", "they", "there"};
  for (int i = 0; i < 3; ++i) {
    auto label = std::make_shared<Label>(Rect(i * kWidth / 3, 0, kWidth / 3, 40));
    label->setText(candidates[i]);
    label->setTextAlignment(TextAlignment::Center);
    bar->addSubview(label);
  }
  window->addSubview(bar);
  const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const Float keyWidth = kWidth / 10;
  for (int r = 0; r < 3; ++r) {
    // Centres the row: nine keys of 32 points leave 320 - 288 = 32, so the second row starts at
    // 16; the third, with seven keys, starts at 48.
    const Float indent = (kWidth - rows[r].size() * keyWidth) / 2;
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      // Leaves 3 points on each side of a 32-point cell, so a key is 26 wide. Row tops are 46, 89
      // and 132, with 5 points between rows.
      window->addSubview(key(Rect(indent + i * keyWidth + 3, 46 + r * 43, keyWidth - 6, 38), rows[r].substr(i, 1)));
    }
  }
  // Continues the grid: 175 is 46 + 3 * 43. The three keys are 6 points apart, and the last ends
  // at 317, 3 points from the edge.
  window->addSubview(key(Rect(3, 175, 74, 38), "123"));
  window->addSubview(key(Rect(83, 175, 154, 38), "space"));
  window->addSubview(key(Rect(243, 175, 74, 38), "return"));
  return window;
}

void BM_DrawKeyboardFrame(benchmark::State& state) {
  const Float scale = static_cast<Float>(state.range(0));
  auto window = keyboard();
  Canvas canvas(Size{kWidth, kHeight}, scale);
  for (auto _ : state) {
    // Clearing is timed as part of the frame; without it each frame would be painted over the
    // last.
    canvas.clear(Color::fromRGBA(0, 0, 0));
    canvas.paint(*window);
    benchmark::DoNotOptimize(canvas.pixel(0, 0));
  }
  // ORVALA_RENDER_OUT=dir keeps the frame to look at.
  if (const char* out = std::getenv("ORVALA_RENDER_OUT"); out && *out) {
    // Written after the loop, so the file work is not timed. A later run at the same scale
    // overwrites the file.
    canvas.writePNG(std::filesystem::path(out) / ("keyboard@" + std::to_string(state.range(0)) + "x.png"));
  }
  // The 63 is written by hand: the window, the bar, 3 candidate labels and 29 keys with a label
  // each. Change it together with keyboard().
  state.SetLabel("320x216 points, 63 views, scale " + std::to_string(state.range(0)));
}
BENCHMARK(BM_DrawKeyboardFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_MeasureKeyLabel(benchmark::State& state) {
  TextLayoutOptions options;
  // The width of a letter key in keyboard(): 320 / 10 - 6.
  options.maxWidth = 26;
  const AttributedString text("W");
  for (auto _ : state) benchmark::DoNotOptimize(measureText(text, options));
}
BENCHMARK(BM_MeasureKeyLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
