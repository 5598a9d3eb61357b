// Main-thread time of the text engine per key event, against hosts whose whole text (before the
// cursor) is 100, 10,000 and 100,000 grapheme clusters long and shown in full. One iteration types
// a five-letter word key by key, each key followed by the engine's answer, commits it with a
// space, and deletes it again with two word deletions, so the field keeps its length.
//   build/release/bench/textengine/textengine-keys-bench
// The counter "per_key" is the time per key event (answers included).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/Log.h"
#include "Platform/keyboardhost/HostTextField.h"

namespace {

class Provider : public platform::TextDocumentProxyProvider {
 public:
  std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override { return field; }
  std::shared_ptr<platform::HostTextField> field;
};

// An engine that answers nothing by itself; the benchmark hands back three results per request.
class Engine : public wordloom::Disambiguator {
 public:
  void disambiguateWithInput(std::shared_ptr<wordloom::DisambiguatorInput> input, const std::string&, double, bool,
                             bool) override {
    pending = std::move(input);
  }
  void learn(const std::string&, bool) override {}
  void unlearn(const std::string&, bool) override {}
  void reloadWithReferenceDir(std::optional<std::string>, std::optional<std::string>,
                              std::shared_ptr<wordloom::DisambiguatorLayout>, wordloom::CompletionHandler) override {}
  void reloadWithReferenceDir(std::optional<std::string>, std::optional<std::string>,
                              std::shared_ptr<wordloom::DisambiguatorLayout>) override {}
  void predictEmojiFromInput(const std::string&, wordloom::EmojiCompletionHandler completion) override {
    if (completion) completion(nullptr);
  }
  std::shared_ptr<wordloom::DisambiguatorResults> predictNext(const std::string&) override { return results; }
  void addRecentEmoji(const std::string&) override {}
  void forget(const std::string&) override {}
  bool is2d() const override { return true; }
  void enteringBackground() override {}
  void enteringForeground() override {}
  bool isLoaded() const override { return true; }
  std::shared_ptr<wordloom::DisambiguationDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<wordloom::DisambiguationDelegate> d) override { delegate_ = std::move(d); }

  void answer() {
    if (!pending) return;
    auto input = std::move(pending);
    if (auto d = delegate_.lock()) d->disambiguator(*this, input, results);
  }

  std::shared_ptr<wordloom::DisambiguatorInput> pending;
  std::shared_ptr<wordloom::DisambiguatorResults> results =
      std::make_shared<wordloom::DisambiguatorResults>(std::vector<std::string>{"world", "would", "worlds"}, "wprld");

 private:
  std::weak_ptr<wordloom::DisambiguationDelegate> delegate_;
};

class QuietLog : public platform::LogSink {
 public:
  void write(platform::LogChannel, std::string_view) override {}
};

std::string prose(std::size_t graphemes) {
  const std::string sentence = "we could meet at the caf\u00E9 tomorrow, if that's ok. ";  // 50 characters
  std::string text;
  std::size_t count = 0;
  while (count + 50 <= graphemes) {
    text += sentence;
    count += 50;
  }
  text.append(graphemes - count, 'x');
  return text + " ";
}

void BM_keyEvent(benchmark::State& state) {
  platform::setLogSink(std::make_shared<QuietLog>());
  auto provider = std::make_shared<Provider>();
  provider->field = std::make_shared<platform::HostTextField>(prose(static_cast<std::size_t>(state.range(0))));
  auto proxy = std::make_shared<orvala::RichTextDocumentProxy>(provider);
  auto engine = std::make_shared<Engine>();
  auto textEngine = orvala::TextEngine::create(engine, proxy);
  textEngine->providedTextChanged();
  const char* letters = "wprld";
  const double xs[] = {0.15, 0.25, 0.95, 0.85, 0.35};
  for (auto _ : state) {
    for (int k = 0; k < 5; ++k) {
      textEngine->press(xs[k], 0.15, std::string(1, letters[k]));
      engine->answer();
    }
    textEngine->space();
    engine->answer();
    textEngine->deleteWord();
    engine->answer();
    textEngine->deleteWord();
    engine->answer();
  }
  state.counters["per_key"] =
      benchmark::Counter(8, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  textEngine.reset();
  platform::setLogSink(nullptr);
}
BENCHMARK(BM_keyEvent)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
