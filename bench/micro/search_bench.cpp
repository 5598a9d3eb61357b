// The tap search on a generated lexicon of 50,000 words, as the keyboard asks for it (budget 0.1 s
// of the thread's CPU time, smart space and emoji on): CPU time per request by tap count 1 to 12
// in 1-D and 2-D (median, 95th and 99th percentile, maximum, and the largest overrun of the
// budget) and the candidates scored per request. Each request types a different word of the
// lexicon with taps scattered around the keys (a third of a key width).
//
//   build/release/bench/micro/wordloom-microbench --benchmark_filter=Search
//
// With WORDLOOM_BENCH_REFERENCE set to a language's reference folder (reference.db, reference.ver
// and the n-gram files, as wordloom-build makes them), the same runs use that language instead,
// typing its 20,000 most frequent lower-case words.
//
// BM_Search/<taps>/<0 = 1-D, 1 = 2-D>; BM_SearchTightBudget runs the same with a budget of 2 ms,
// where over_budget_ms shows by how much the slowest request ran past it. top3 is the share of
// requests whose word was among the first three results.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/disambigtools/src/disambiguate.h"
#include "Wordloom/disambigtools/src/disambiguator.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"
#include "bench/micro/GeneratedWords.h"

namespace {

constexpr int kWords = 50000;
constexpr double kBudgetSeconds = 0.1;
constexpr int kRequests = 100;

// One engine per mode over the same reference lexicon, made once for every benchmark here.
struct Fixture {
  platform::TemporaryDirectory folder{"search-bench"};
  std::filesystem::path dir = folder.path();
  std::vector<std::string> words;
  std::map<int, std::vector<std::string>> byLength;
  FeDisambiguator* engines[2] = {nullptr, nullptr};
  FeKeyboardLayout* layouts[2] = {nullptr, nullptr};

  Fixture() {
    const char* given = std::getenv("WORDLOOM_BENCH_REFERENCE");
    const std::string referenceDir = given != nullptr && *given != 0 ? std::string(given) : generateReference();
    if (given != nullptr && *given != 0) readTargets(referenceDir + "/reference.db");
    int err = 0;
    layouts[0] = feDefaultLayoutForLang("en");
    layouts[1] = feBasic2dQwertyLayout();
    for (int mode = 0; mode < 2; ++mode) {
      const std::string mutableDir = (dir / (mode == 0 ? "m1d" : "m2d")).string();
      std::filesystem::create_directories(mutableDir);
      engines[mode] = feDisambiguatorCreate(mutableDir.c_str(), &err);
      feDisambiguatorAddLanguageModule(engines[mode], layouts[mode], (mutableDir + "/main.ver").c_str(),
                                       (mutableDir + "/main.db").c_str(), (referenceDir + "/reference.ver").c_str(),
                                       (referenceDir + "/reference.db").c_str(), (referenceDir + "/ngrams").c_str(),
                                       &err);
    }
  }

  // The generated lexicon's reference folder; every word is a typing target.
  std::string generateReference() {
    words = microbench::generateWords(kWords, 2027, 1);
    const std::string referenceDir = (dir / "reference").string();
    std::filesystem::create_directories(referenceDir);
    int err = 0;
    FeLexiconWriter* writer = feLexiconWriterCreate((referenceDir + "/reference.db").c_str(), &err);
    for (size_t i = 0; i < words.size(); ++i) {
      const int freq = static_cast<int>(1000000 / (i + 1)) + 1;
      feLexiconWriterAddWord(writer, words[i].c_str(), freq, 0, &err);
      byLength[static_cast<int>(words[i].size())].push_back(words[i]);
    }
    feLexiconWriterFinish(writer, &err);
    feLexiconWriterFree(&writer);
    FeVersion version = {FE_SCHEMA_CURRENT, 1, 0};
    feWriteVersion(&version, (referenceDir + "/reference.ver").c_str(), &err);
    return referenceDir;
  }

  // The most frequent lower-case words of a language's reference as typing targets.
  void readTargets(const std::string& referenceDb) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(referenceDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db,
                         "SELECT text FROM vocab WHERE flags = 0 AND text NOT GLOB "
                         "'*[^a-z]*' ORDER BY staticFreq DESC LIMIT 20000",
                         -1, &stmt, nullptr);
      while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string word = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        words.push_back(word);
        byLength[static_cast<int>(word.size())].push_back(word);
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
  }

  ~Fixture() {
    for (int mode = 0; mode < 2; ++mode) {
      feDisambiguatorFree(&engines[mode]);
      feKeyboardLayoutFree(&layouts[mode]);
    }
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

FeDisambiguateParams objectParams(bool is2d) {
  // What the keyboard's engine object passes (width / height of the key area about 3).
  const float keyWidth = is2d ? 1.0f / 26.0f : 1.5f / 26.0f;
  FeDisambiguateParams params =
      feInitializeSimpleDisambiguateParams(keyWidth, keyWidth, 3.0f, 0.01f, 0.0f, 0.01f, 0.0f);
  params.includeEmoji = true;
  return params;
}

// The taps of `word`, each moved off its key by a normal error of a third of a key width.
FeUserInputGroup* noisyTaps(const FeKeyboardLayout* layout, const std::string& word, std::mt19937& rng) {
  FeUserInputGroup* taps = feWordToInputGroup(layout, word.c_str(), "the", 0.0f);
  std::normal_distribution<float> dx(0.0f, layout->is2d ? 1.0f / 30.0f : 1.0f / 78.0f);
  std::normal_distribution<float> dy(0.0f, 1.0f / 9.0f);
  for (int i = 0; i < taps->count; ++i) {
    FePosition& p = taps->inputs[i].pos;
    p.x = std::clamp(p.x + dx(rng), 0.0f, 0.999f);
    if (p.is2d) p.y = std::clamp(p.y + dy(rng), 0.0f, 0.999f);
  }
  return taps;
}

double percentile(std::vector<double> sorted, double q) {
  if (sorted.empty()) return 0.0;
  std::sort(sorted.begin(), sorted.end());
  const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(q * (sorted.size() - 1) + 0.5));
  return sorted[i];
}

void runSearches(benchmark::State& state, double budgetSeconds) {
  Fixture& f = fixture();
  const int nTaps = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  FeDisambiguator* engine = f.engines[mode];
  if (engine == nullptr || engine->nLanguageModules == 0) {
    state.SkipWithError("the engine did not load");
    return;
  }
  const std::vector<std::string>& pool = f.byLength[nTaps];
  if (pool.empty()) {
    state.SkipWithError("no word of that length");
    return;
  }
  std::mt19937 rng(static_cast<unsigned>(nTaps * 7 + mode));
  std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
  const FeDisambiguateParams params = objectParams(mode == 1);

  std::vector<double> millis;
  int64_t candidates = 0;
  int found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string& word = pool[pick(rng)];
    FeUserInputGroup* taps = noisyTaps(f.layouts[mode], word, rng);
    const int64_t before = engine->candidatesEvaluated;
    state.ResumeTiming();

    const int64_t start = feThreadCPUTimeMicros();
    FeDisambiguatorResults* results = feDisambiguate(engine, taps, params, budgetSeconds);
    const int64_t end = feThreadCPUTimeMicros();

    state.PauseTiming();
    millis.push_back((end - start) / 1000.0);
    candidates += engine->candidatesEvaluated - before;
    for (int i = 0; results != nullptr && i < results->count && i < 3; ++i) {
      if (word == results->results[i]->entry->text) ++found;
    }
    feDisambiguatorResultsFree(&results);
    feUserInputGroupFree(&taps);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(millis.size());
  state.counters["p50_ms"] = percentile(millis, 0.50);
  state.counters["p95_ms"] = percentile(millis, 0.95);
  state.counters["p99_ms"] = percentile(millis, 0.99);
  state.counters["max_ms"] = percentile(millis, 1.0);
  state.counters["over_budget_ms"] = std::max(0.0, percentile(millis, 1.0) - budgetSeconds * 1000.0);
  state.counters["candidates"] = candidates / n;
  state.counters["top3"] = found / n;
}

void BM_Search(benchmark::State& state) { runSearches(state, kBudgetSeconds); }
void BM_SearchTightBudget(benchmark::State& state) { runSearches(state, 0.002); }

void searchArgs(benchmark::internal::Benchmark* b) {
  for (int mode = 0; mode < 2; ++mode) {
    for (int taps = 1; taps <= 12; ++taps) b->Args({taps, mode});
  }
}

}  // namespace

BENCHMARK(BM_Search)->Apply(searchArgs)->Iterations(kRequests)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTightBudget)
    ->Args({8, 0})
    ->Args({12, 0})
    ->Args({8, 1})
    ->Args({12, 1})
    ->Iterations(kRequests)
    ->Unit(benchmark::kMillisecond);
