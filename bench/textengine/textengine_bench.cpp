// Every keystroke makes the text engine read the host's text around the cursor several times
// (context, history, the character before, automatic capitalisation), each a fresh read split
// into grapheme clusters. Measure one of each against hosts that show short and long contexts.
//   build/release/bench/textengine/textengine-bench

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "OrvalaKeyboard/TextEngine/Autocapitalization.h"
#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"
#include "Platform/keyboardhost/HostTextField.h"

namespace {

class Provider : public platform::TextDocumentProxyProvider {
 public:
  std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override { return field; }
  std::shared_ptr<platform::HostTextField> field;
};

// A host whose text before the cursor is about `length` bytes of prose ending in a word.
struct Host {
  explicit Host(std::size_t length) : provider(std::make_shared<Provider>()), proxy(provider) {
    const std::string sentence = "I was thinking we could meet at the caf\u00E9 tomorrow, if that's ok. ";
    std::string text;
    while (text.size() < length) text += sentence;
    text += "Mayb";
    provider->field = std::make_shared<platform::HostTextField>(text);
  }
  std::shared_ptr<Provider> provider;
  orvala::RichTextDocumentProxy proxy;
};

void BM_getContext(benchmark::State& state) {
  Host host(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(host.proxy.getContext());
}
BENCHMARK(BM_getContext)->Arg(64)->Arg(1024)->Arg(16384);

void BM_getHistoryOne(benchmark::State& state) {
  Host host(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(host.proxy.getHistory(1));
}
BENCHMARK(BM_getHistoryOne)->Arg(64)->Arg(1024)->Arg(16384);

void BM_getCharacterBefore(benchmark::State& state) {
  Host host(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(host.proxy.getCharacterBefore());
}
BENCHMARK(BM_getCharacterBefore)->Arg(64)->Arg(1024)->Arg(16384);

void BM_shouldAutoshiftSentences(benchmark::State& state) {
  Host host(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvala::shouldAutoshift(platform::TextAutocapitalizationType::Sentences, host.proxy));
  }
}
BENCHMARK(BM_shouldAutoshiftSentences)->Arg(64)->Arg(1024)->Arg(16384);

// Type one letter and delete it again: the two edits of a keystroke and its undo.
void BM_insertAndDeleteCharacter(benchmark::State& state) {
  Host host(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    host.proxy.insertText("e");
    host.proxy.deleteBackward(1);
    host.provider->field->clearEdits();
  }
}
BENCHMARK(BM_insertAndDeleteCharacter)->Arg(64)->Arg(1024)->Arg(16384);

}  // namespace

BENCHMARK_MAIN();
