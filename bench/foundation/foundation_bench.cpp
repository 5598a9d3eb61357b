// The classification helpers run on every keystroke (text engine, candidate bar), and the state
// machine handles every key event: measure them on text of the length they see.
//   build/release/bench/foundation/foundation-bench

#include <benchmark/benchmark.h>

#include <string>

#include "OrvalaKeyboard/Foundation/StateMachine.h"
#include "OrvalaKeyboard/Foundation/StringClassification.h"

namespace {

// Times three text classifiers and one state machine step on small fixed inputs built before the
// loops. The context ends in a word, not a space, and its accented letter takes more than one byte
// in UTF-8.
const std::string kContext = "I was thinking we could meet at the caf\u00E9 tomorrow, if that's ok with you";

void BM_getTrailingWord(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(orvala::getTrailingWord(kContext));
}
BENCHMARK(BM_getTrailingWord);

void BM_isEmoji(benchmark::State& state) {
  // One emoji, a plain word, a heart with a variation selector and a flag of two code points. The
  // mask 3 cycles through exactly four entries, so a longer array needs another index rule.
  const std::string candidates[] = {"\U0001F604", "hello", "\u2764\uFE0F", "\U0001F1E9\U0001F1EA"};
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(orvala::isEmoji(candidates[i++ & 3]));
}
BENCHMARK(BM_isEmoji);

void BM_isDelimiter(benchmark::State& state) {
  const std::string characters[] = {"a", " ", "\u00E9", "'"};
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(orvala::isDelimiter(characters[i++ & 3]));
}
BENCHMARK(BM_isDelimiter);

void BM_processEvent(benchmark::State& state) {
  orvala::StateMachine machine;
  auto base = machine.createState("base");
  auto a = machine.createState("a", base);
  auto b = machine.createState("b", base);
  auto tap = machine.createEvent("tap");
  // No iteration sends this event; it only labels the transition from the parent state.
  auto other = machine.createEvent("other");
  (base >> a | other);
  (a >> b | tap)->when([] { return true; });
  (b >> a | tap);
  // From here each tap moves a to b or b back to a, so the loop never runs out of transitions.
  machine.setStartState(a);
  for (auto _ : state) machine.processEvent(tap);
}
BENCHMARK(BM_processEvent);

}  // namespace

BENCHMARK_MAIN();
