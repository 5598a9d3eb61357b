// The n-gram store at the size of a language pack: 1,000,000 n-grams of 1 to 5 words.
// Reports the fill time, the query time of stored and absent n-grams on the mapped files (as the
// engine reads them), and the bytes the four files take per stored n-gram.
//
//   build/release/bench/micro/wordloom-microbench --benchmark_filter=Ngram
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/disambigtools/src/feerror.h"
#include "Wordloom/disambigtools/src/ngram.h"

namespace {

constexpr int kStoreSize = 1000000;
constexpr uint32_t kVocabulary = 60000;
// Stored ids stay below kStoreSize + 1; absent n-grams use ids from here on.
constexpr uint32_t kAbsentIdOffset = 1u << 24;

struct NgramList {
  std::vector<FeNgram*> ngrams;
  std::vector<float> values;
  ~NgramList() {
    for (FeNgram* g : ngrams) feNgramFree(&g);
  }
  const FeNgram* const* data() const { return ngrams.data(); }
};

// Distinct n-grams with a language-like mix of lengths (more bigrams and trigrams than others).
// With `offset`, ids lie above the vocabulary, so none of them is stored.
std::unique_ptr<NgramList> makeNgrams(int count, uint32_t seed, uint32_t offset) {
  std::mt19937 rng(seed);
  auto list = std::make_unique<NgramList>();
  const uint32_t lengths[] = {1, 2, 2, 2, 3, 3, 3, 4, 4, 5};
  for (int k = 0; k < count; k++) {
    const uint32_t n = k < static_cast<int>(kVocabulary) ? 1 : lengths[rng() % 10];
    FeNgram* g = feNgramCreate(n);
    // Unigrams are the whole vocabulary once; longer n-grams end in a counter word, which
    // keeps them distinct without a set of a million keys.
    for (uint32_t j = 1; j < n; j++) g[j] = offset + 1 + rng() % kVocabulary;
    g[n] = offset + (n == 1 ? static_cast<uint32_t>(k) + 1 : 1 + static_cast<uint32_t>(k) % kVocabulary);
    if (n > 1) g[1] = offset + 1 + static_cast<uint32_t>(k / kVocabulary) % kVocabulary;
    list->ngrams.push_back(g);
    list->values.push_back(-25.0f * std::uniform_real_distribution<float>(0, 1)(rng));
  }
  return list;
}

const NgramList& storedNgrams() {
  static const std::unique_ptr<NgramList> list = makeNgrams(kStoreSize, 1, 0);
  return *list;
}

class TempDir {
 public:
  TempDir() {
    if (!dir_.valid()) std::abort();
  }
  std::string prefix() const { return (dir_ / "ngrams").string(); }
  uintmax_t bytes() const {
    uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) total += entry.file_size();
    return total;
  }

 private:
  platform::TemporaryDirectory dir_{"ngram-bench"};
};

FeNgramStore* buildStore(int valueBytes, int errorBytes) {
  const NgramList& list = storedNgrams();
  FeNgramStore* store = feNgramStoreCreate(kStoreSize, valueBytes, errorBytes);
  if (store == nullptr || !feNgramStoreFill(store, kStoreSize, list.data(), list.values.data())) {
    std::abort();
  }
  return store;
}

// A store written and mapped back once per configuration, as the engine reads it.
struct MappedStore {
  TempDir dir;
  FeNgramStore* store = nullptr;
  uintmax_t fileBytes = 0;

  MappedStore(int valueBytes, int errorBytes) {
    FeNgramStore* built = buildStore(valueBytes, errorBytes);
    int err = 0;
    feNgramStoreSerialize(built, dir.prefix().c_str(), &err);
    feNgramStoreFree(&built);
    store = feNgramStoreDeserialize(dir.prefix().c_str(), &err);
    if (store == nullptr) std::abort();
    fileBytes = dir.bytes();
  }
  ~MappedStore() { feNgramStoreFree(&store); }
};

MappedStore& mappedStore(int valueBytes, int errorBytes) {
  static std::unique_ptr<MappedStore> stores[4][4];
  auto& slot = stores[valueBytes][errorBytes];
  if (!slot) slot = std::make_unique<MappedStore>(valueBytes, errorBytes);
  return *slot;
}

void BM_NgramStoreFill(benchmark::State& state) {
  const int valueBytes = static_cast<int>(state.range(0));
  const int errorBytes = static_cast<int>(state.range(1));
  storedNgrams();
  for (auto _ : state) {
    FeNgramStore* store = buildStore(valueBytes, errorBytes);
    state.PauseTiming();
    feNgramStoreFree(&store);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kStoreSize);
}
BENCHMARK(BM_NgramStoreFill)
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void queryLoop(benchmark::State& state, const NgramList& queries, bool expectFound) {
  MappedStore& mapped = mappedStore(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // The engine builds each n-gram just before its query, so the keys are packed in one array
  // (in cache, as a fresh key is) while their cells are visited in random order.
  std::vector<const FeNgram*> order(queries.ngrams.begin(), queries.ngrams.end());
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  constexpr size_t kSlot = FE_MAX_NGRAM + 1;
  std::vector<FeNgram> packed(order.size() * kSlot);
  for (size_t k = 0; k < order.size(); k++) {
    std::copy(order[k], order[k] + feNgramLength(order[k]) + 1, packed.begin() + static_cast<long>(k * kSlot));
  }
  size_t k = 0;
  int64_t found = 0;
  for (auto _ : state) {
    bool f = false;
    benchmark::DoNotOptimize(feNgramQuery(mapped.store, &packed[k * kSlot], &f));
    found += f;
    if (++k == order.size()) k = 0;
  }
  state.counters["found_fraction"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.counters["bytes_per_ngram"] = static_cast<double>(mapped.fileBytes) / kStoreSize;
  if (expectFound && found != state.iterations()) state.SkipWithError("a stored n-gram was not found");
}

void BM_NgramQueryStored(benchmark::State& state) { queryLoop(state, storedNgrams(), true); }
void BM_NgramQueryAbsent(benchmark::State& state) {
  static const std::unique_ptr<NgramList> absent = makeNgrams(kStoreSize, 2, kAbsentIdOffset);
  queryLoop(state, *absent, false);
}
BENCHMARK(BM_NgramQueryStored)->Args({1, 1})->Args({2, 1})->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NgramQueryAbsent)->Args({1, 1})->Args({2, 1})->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
