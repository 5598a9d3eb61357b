// What the engine object adds around the core: a disambiguation request from the caller to the
// delegate on the main queue (queue hop, tap conversion, the search, result conversion, main-queue
// delivery), predictNext through the work queue, and converting a full result list. The lexicon
// has 20000 made-up words plus a few real ones; each run works in a fresh temporary folder.
//
//   cmake --build --preset release --target wordloom-object-bench
//   build/release/bench/engineobj/wordloom-object-bench
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/foundation/OperationQueue.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/CDisambiguator.h"
#include "Wordloom/disambigtools/src/disambiguate.h"
#include "Wordloom/disambigtools/src/disambiguator.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"

namespace {

using namespace wordloom;

// Times four paths over the engine object and the C core beneath it. LoadedEngine is the fixture
// of three of them: it writes a lexicon to a temporary folder, loads an engine object over it and
// holds both until the benchmark function returns. The request and the bare search both use the
// taps of "hello" with "good" as context, so their times can be set side by side. The conversion
// benchmark needs no lexicon and fills its result list by hand.
constexpr int kWords = 20000;

class Folder {
 public:
  // The lexicon and its version file go into this subfolder, so it has to exist before
  // writeLexicon runs.
  Folder() { std::filesystem::create_directories(dir_ / "reference"); }
  std::string file(const char* name) const { return (dir_ / name).string(); }

 private:
  platform::TemporaryDirectory dir_{"object-bench"};
};

// The fixed seed gives the same words on every run, which keeps timings comparable. "good" gets
// "morning" as its next word, and the version file is written beside the database once the writer
// is finished and freed.
void writeLexicon(const Folder& folder) {
  int err = 0;
  FeLexiconWriter* writer = feLexiconWriterCreate(folder.file("reference/reference.db").c_str(), &err);
  const int good = feLexiconWriterAddWord(writer, "good", 90000, 0, &err);
  const int morning = feLexiconWriterAddWord(writer, "morning", 30000, 0, &err);
  feLexiconWriterAddWord(writer, "hello", 30000, 0, &err);
  feLexiconWriterSetNextWords(writer, good, morning, 0, 0, &err);
  unsigned seed = 11;
  for (int i = 0; i < kWords; ++i) {
    std::string word;
    const int length = 3 + i % 7;
    for (int k = 0; k < length; ++k) {
      // Unsigned arithmetic wraps by definition, so the overflow here is harmless. The letter is
      // taken from the upper bits because the low bits of such a generator repeat after short
      // cycles.
      seed = seed * 1103515245u + 12345u;
      word += static_cast<char>('a' + (seed >> 16) % 26);
    }
    // Frequencies fall from 20001 for the first made-up word to 2 for the last, so all of them
    // stay below the 30000 of "hello".
    feLexiconWriterAddWord(writer, word.c_str(), 1 + (kWords - i), 0, &err);
  }
  feLexiconWriterFinish(writer, &err);
  feLexiconWriterFree(&writer);
  FeVersion version = {FE_SCHEMA_CURRENT, 1, 0};
  feWriteVersion(&version, folder.file("reference/reference.ver").c_str(), &err);
}

struct Counter : DisambiguationDelegate {
  void disambiguator(Disambiguator&, const std::shared_ptr<DisambiguatorInput>&,
                     const std::shared_ptr<DisambiguatorResults>&) override {
    ++delivered;
  }
  int delivered = 0;
};

// An engine object loaded over the lexicon, kept for all runs of a benchmark.
struct LoadedEngine {
  // The folder and layout members are already initialised when this body runs. Completion is
  // awaited by running the main run loop, so the benchmarks do not time the loading.
  LoadedEngine() {
    writeLexicon(folder);
    bool done = false;
    engine = CDisambiguator::initWithReferenceDir(folder.file("reference"), folder.file("mutable"), layout,
                                                  [&](const LoadResult&) { done = true; });
    platform::RunLoop::main().runUntil([&] { return done; }, 60.0);
  }
  // Members are destroyed in reverse order, so this object lets go of its engine before the folder
  // under it is removed.
  Folder folder;
  std::shared_ptr<DisambiguatorLayout> layout = DisambiguatorLayout::basicQwertyLayout2d();
  std::shared_ptr<CDisambiguator> engine;
};

// Turns the word into C inputs on the given layout, then copies each position into a Tap. The C
// group can be freed before the input object is built because the taps hold their own coordinates.
std::shared_ptr<DisambiguatorInput> tapsOf(const DisambiguatorLayout& layout, const char* word) {
  FeUserInputGroup* group = feWordToInputGroup(layout.cLayout(), word, "", 0.0f);
  std::vector<std::shared_ptr<Tap>> taps;
  for (int i = 0; i < group->count; ++i) {
    taps.push_back(Tap::tapWithPoint({group->inputs[i].pos.x, group->inputs[i].pos.y}, 0));
  }
  feUserInputGroupFree(&group);
  return DisambiguatorInput::inputWithTapArray(taps);
}

void BM_RequestToDelegate(benchmark::State& state) {
  LoadedEngine loaded;
  auto counter = std::make_shared<Counter>();
  loaded.engine->setDelegate(counter);
  auto input = tapsOf(*loaded.layout, "hello");
  for (auto _ : state) {
    // Taken before the request, so only a delivery made after this point ends the wait. Each
    // iteration thus covers one full round trip, with no second request sent meanwhile.
    const int before = counter->delivered;
    loaded.engine->disambiguateWithInput(input, "good", 3.0, true, false);
    platform::RunLoop::main().runUntil([&] { return counter->delivered > before; }, 10.0);
  }
}
BENCHMARK(BM_RequestToDelegate)->Unit(benchmark::kMicrosecond);

// The same search on the work queue without the object around it, for comparison.
void BM_SameSearchOnTheQueueAlone(benchmark::State& state) {
  LoadedEngine loaded;
  auto input = tapsOf(*loaded.layout, "hello");
  // Converted once outside the loop, so tap conversion is not part of this measurement.
  std::vector<FeUserInput> taps = input->convertToC();
  FeDisambiguateParams params =
      feInitializeSimpleDisambiguateParams(1.0f / 26, 1.0f / 26, 3.0f, 0.01f, 0.0f, 0.01f, 0.0f);
  params.includeEmoji = false;
  // The object's engine is only reachable on its queue: a second one over the same folders.
  int err = 0;
  FeDisambiguator* engine = feDisambiguatorCreate(loaded.folder.file("mutable").c_str(), &err);
  feDisambiguatorAddLanguageModule(engine, loaded.layout->cLayout(), loaded.folder.file("mutable/main.ver").c_str(),
                                   loaded.folder.file("mutable/main.db").c_str(),
                                   loaded.folder.file("reference/reference.ver").c_str(),
                                   loaded.folder.file("reference/reference.db").c_str(), nullptr, &err);
  for (auto _ : state) {
    // The block captures locals by reference. Waiting for the queue in the same iteration keeps
    // them valid and brings the whole search into the timing.
    loaded.engine->queue().addOperationWithBlock([&] {
      FeUserInputGroup* group = createUserInputGroup(taps, "good");
      FeDisambiguatorResults* results = feDisambiguate(engine, group, params, 0.1);
      feDisambiguatorResultsFree(&results);
      feUserInputGroupFree(&group);
    });
    loaded.engine->queue().waitUntilAllOperationsAreFinished();
  }
  // Freed while the loaded fixture is still alive, so the database files are still in place.
  feDisambiguatorFree(&engine);
}
BENCHMARK(BM_SameSearchOnTheQueueAlone)->Unit(benchmark::kMicrosecond);

void BM_PredictNext(benchmark::State& state) {
  LoadedEngine loaded;
  for (auto _ : state) benchmark::DoNotOptimize(loaded.engine->predictNext("good"));
}
BENCHMARK(BM_PredictNext)->Unit(benchmark::kMicrosecond);

void BM_ResultsFromC(benchmark::State& state) {
  // Scores run 1, 1/2, 1/3 down to 1/10, so the candidates are already inserted in descending
  // order. The list is built once and only read in the loop, leaving just the conversion in the
  // timing.
  FeDisambiguatorResults* list = feDisambiguatorResultsCreate(10);
  for (int i = 0; i < 10; ++i) {
    std::string text = "candidate" + std::to_string(i);
    FeVocabEntry* entry = feVocabEntryFromText(text.c_str());
    feInsertSortedDisambiguatorResult(list, feDisambiguatorResultCreate(entry, 1.0f / (i + 1), "en"));
  }
  list->literalText = feStrdup("candidate");
  for (auto _ : state) {
    benchmark::DoNotOptimize(DisambiguatorResults::disambiguatorResultsFromC(list));
  }
  feDisambiguatorResultsFree(&list);
}
BENCHMARK(BM_ResultsFromC);

}  // namespace

BENCHMARK_MAIN();
