// Word-shape index on a generated vocabulary of 100,000 words: building the trees, their cached
// blobs, loading them back, and the latency of one cube query (median and 99th percentile).
//
//   build/release/bench/micro/wordloom-microbench --benchmark_filter=Unigram
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/disambigtools/src/kdtree.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/unigram.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"
#include "bench/micro/GeneratedWords.h"

namespace {

// Times making a unigram store, serialising its trees, loading it from a cache database and
// querying it. The benchmarks share one Fixture, built on the first call of fixture(), which
// writes the generated words to a temporary lexicon, opens that as a vocabulary and holds a 1-D
// and a 2-D layout. From these each benchmark makes its own stores and frees them. Argument 0
// selects the 1-D layout and 1 the 2-D one, except in BM_UnigramEditQuery, which is 2-D only and
// takes an edit kind and a depth.
constexpr int kWords = 100000;
// The search's base radius (one key and a half on a 26-key row).
constexpr float kRadius = 4.1f / 26.0f;

// The lexicon, its vocabulary and the layouts, made once for every benchmark of this file.
struct Fixture {
  // Declared first because dir is initialised from it, and destroyed last, so the folder outlives
  // the vocabulary opened inside it.
  platform::TemporaryDirectory folder{"unigram-bench"};
  std::filesystem::path dir = folder.path();
  std::vector<std::string> words;
  FeVocab* vocab = nullptr;
  FeKeyboardLayout* layout1d = nullptr;
  FeKeyboardLayout* layout2d = nullptr;

  Fixture() {
    words = microbench::generateWords(kWords, 2026, 2);
    std::string path = (dir / "main.db").string();
    int err = 0;
    FeLexiconWriter* writer = feLexiconWriterCreate(path.c_str(), &err);
    for (const std::string& w : words) feLexiconWriterAddWord(writer, w.c_str(), 1, 0, &err);
    // The writer is finished and freed before the same path is opened as a vocabulary below.
    feLexiconWriterFinish(writer, &err);
    feLexiconWriterFree(&writer);
    vocab = feVocabCreateFromFile(path.c_str());
    layout1d = feKeyboardLayout1DCreateAndFill("qazwsxedcrfvtgbyhnujmikolp", nullptr, nullptr, "en", "qwerty");
    layout2d = feBasic2dQwertyLayout();
  }
  ~Fixture() {
    feVocabFree(&vocab);
    feKeyboardLayoutFree(&layout1d);
    feKeyboardLayoutFree(&layout2d);
  }
  const FeKeyboardLayout* layout(bool is2d) const { return is2d ? layout2d : layout1d; }
};

// The static is built on the first call and kept until the program exits. Callers fetch it before
// their timed loop, so the slow setup is not measured.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Adds up the sizes returned for the trees and frees each blob at once, so only one is held at a
// time. Counting starts at slot 1, as in BM_UnigramBuild. BM_UnigramBlob times this whole
// function, so allocating and freeing the blobs is part of its result.
size_t blobBytes(const FeUnigramStore* store) {
  size_t total = 0;
  for (int d = 1; d < store->nTrees; d++) {
    uint8_t* blob = nullptr;
    total += feKdTreeSerialize(store->trees[d], &blob);
    free(blob);
  }
  return total;
}

void BM_UnigramBuild(benchmark::State& state) {
  Fixture& f = fixture();
  const bool is2d = state.range(0) == 1;
  int values = 0;
  for (auto _ : state) {
    // The null third argument stands where BM_UnigramLoadFromCache passes its open database, so no
    // cache takes part here.
    FeUnigramStore* store = feUnigramStoreCreate(f.vocab, f.layout(is2d), nullptr);
    // Reset in each iteration, so the counter describes one store and does not grow with the
    // number of iterations.
    values = 0;
    for (int d = 1; d < store->nTrees; d++) values += store->trees[d]->n;
    feUnigramStoreFree(&store);
  }
  state.counters["words"] = values;
  state.SetLabel(is2d ? "2-D" : "1-D");
}
BENCHMARK(BM_UnigramBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UnigramBlob(benchmark::State& state) {
  Fixture& f = fixture();
  const bool is2d = state.range(0) == 1;
  // Made outside the loop, so that only the serialising is timed.
  FeUnigramStore* store = feUnigramStoreCreate(f.vocab, f.layout(is2d), nullptr);
  size_t bytes = 0;
  for (auto _ : state) bytes = blobBytes(store);
  state.counters["blob_bytes"] = static_cast<double>(bytes);
  // Divides by the generated word count, not by the number of entries in the trees: 4,000,000
  // bytes would read as 40 per word.
  state.counters["bytes_per_word"] = static_cast<double>(bytes) / kWords;
  state.SetLabel(is2d ? "2-D, serialise every tree" : "1-D, serialise every tree");
  feUnigramStoreFree(&store);
}
BENCHMARK(BM_UnigramBlob)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening the index from "cache.db" on a later start.
void BM_UnigramLoadFromCache(benchmark::State& state) {
  Fixture& f = fixture();
  const bool is2d = state.range(0) == 1;
  sqlite3* cache = nullptr;
  sqlite3_open((f.dir / "cache.db").c_str(), &cache);
  // This untimed store is made with the cache open to fill it, and freed before the loop, so that
  // the timed calls can load what it left there.
  FeUnigramStore* built = feUnigramStoreCreate(f.vocab, f.layout(is2d), cache);
  feUnigramStoreFree(&built);
  bool fromCache = false;
  for (auto _ : state) {
    FeUnigramStore* store = feUnigramStoreCreate(f.vocab, f.layout(is2d), cache);
    fromCache = store->loadedFromCache;
    feUnigramStoreFree(&store);
  }
  // Without this check a store built from scratch would be reported as a load time. The flag holds
  // the answer of the last store made in the loop.
  if (!fromCache) state.SkipWithError("the cache was not used");
  state.SetLabel(is2d ? "2-D" : "1-D");
  sqlite3_close(cache);
}
BENCHMARK(BM_UnigramLoadFromCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One cube query per iteration around the shape of a vocabulary word typed with noise; each query
// is timed on its own for the median and the 99th percentile.
void BM_UnigramCubeQuery(benchmark::State& state) {
  Fixture& f = fixture();
  const bool is2d = state.range(0) == 1;
  const FeKeyboardLayout* layout = f.layout(is2d);
  FeUnigramStore* store = feUnigramStoreCreate(f.vocab, layout, nullptr);

  // The fixed seed gives the same word picks and noise on every run of one build, so results can
  // be compared.
  std::mt19937 rng(7);
  // The deviation of 0.03 is about a fifth of kRadius (4.1 / 26 is about 0.158), so a noisy
  // coordinate very rarely leaves the box around the intended one.
  std::normal_distribution<float> noise(0.0f, 0.03f);
  std::uniform_int_distribution<size_t> pick(0, f.words.size() - 1);
  std::vector<std::vector<float>> queries;
  // The queries are prepared ahead, which keeps word conversion and random numbers out of the
  // timing. The loop then walks them in order and starts again after the last.
  for (int i = 0; i < 2000; i++) {
    float* v = nullptr;
    int k = feWordToVector(f.words[pick(rng)].c_str(), layout, &v);
    // Copies the k floats, because the buffer from feWordToVector is freed at the end of this
    // pass.
    std::vector<float> q(v, v + k);
    // Keeps coordinates at or above 0 and below 1 after the noise: 0.98 + 0.05 becomes 0.999, and
    // 0.01 - 0.03 becomes 0.
    for (float& x : q) x = std::clamp(x + noise(rng), 0.0f, 0.999f);
    queries.push_back(q);
    free(v);
  }

  std::vector<double> micros;
  // Room for 1,048,576 samples, so that up to that count push_back does not reallocate inside the
  // loop.
  micros.reserve(1 << 20);
  size_t next = 0;
  long found = 0;
  for (auto _ : state) {
    const std::vector<float>& q = queries[next++ % queries.size()];
    FeUnigramResult** results = nullptr;
    // The two clock readings enclose the query alone. The time the framework reports also covers
    // freeing the results and storing the sample, so it is somewhat above these figures.
    auto start = std::chrono::steady_clock::now();
    int n = feUnigramCube(store, static_cast<int>(q.size()), q.data(), kRadius, &results);
    auto end = std::chrono::steady_clock::now();
    feUnigramResultArrayFree(&results, n);
    found += n;
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  // The percentiles are read by position, which needs sorted samples: of 1,000 samples, index 500
  // is the median and index 990 the 99th percentile.
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["ids_per_query"] = static_cast<double>(found) / static_cast<double>(micros.size());
  state.SetLabel(is2d ? "2-D, radius 4.1/26" : "1-D, radius 4.1/26");
  feUnigramStoreFree(&store);
}
BENCHMARK(BM_UnigramCubeQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The search's edit queries on 2-D query vectors of 8-letter vocabulary words: substitution,
// insertion and deletion with 1 to 3 edits (the search's depths), to show how the number of box
// queries and the merging of their ids grow with the depth.
void BM_UnigramEditQuery(benchmark::State& state) {
  Fixture& f = fixture();
  const int kind = static_cast<int>(state.range(0));  // 0 substitution, 1 insertion, 2 deletion
  const int depth = static_cast<int>(state.range(1));
  FeUnigramStore* store = feUnigramStoreCreate(f.vocab, f.layout2d, nullptr);
  std::vector<std::vector<float>> queries;
  for (const std::string& w : f.words) {
    // size() counts bytes, which equals letters only for words in plain ASCII.
    if (w.size() != 8) continue;
    float* v = nullptr;
    int k = feWordToVector(w.c_str(), f.layout2d, &v);
    queries.emplace_back(v, v + k);
    free(v);
    // The first 200 matches in list order are enough, and every kind and depth gets the same ones.
    if (queries.size() == 200) break;
  }
  size_t next = 0;
  long found = 0;
  long calls = 0;
  // The store's box counter is cumulative, so the loop's share is the difference from this
  // reading. If 200 calls add 5,000 boxes, boxes_per_query is 25.
  const int64_t boxesBefore = store->boxQueries;
  for (auto _ : state) {
    const std::vector<float>& q = queries[next++ % queries.size()];
    const int k = static_cast<int>(q.size());
    FeUnigramResult** results = nullptr;
    // The three calls differ in their parameters: insertion takes one more integer, the 1 after
    // depth. Any kind other than 0 and 1 falls through to deletion.
    int n = kind == 0   ? feUnigramSubstitution(store, k, q.data(), depth, 2, &results, kRadius)
            : kind == 1 ? feUnigramInsertion(store, k, q.data(), depth, 1, 2, &results, kRadius)
                        : feUnigramDeletion(store, k, q.data(), depth, 2, &results, kRadius);
    feUnigramResultArrayFree(&results, n);
    found += n;
    calls++;
  }
  state.counters["ids_per_query"] = static_cast<double>(found) / static_cast<double>(calls);
  state.counters["boxes_per_query"] = static_cast<double>(store->boxQueries - boxesBefore) / static_cast<double>(calls);
  // Indexed by kind, so the order must match the choice of call above.
  static const char* const names[] = {"substitution", "insertion", "deletion"};
  state.SetLabel(std::string("2-D, 8 letters, ") + names[kind]);
  feUnigramStoreFree(&store);
}
// The product gives nine runs; the pair {2, 3}, for example, is deletion with three edits.
BENCHMARK(BM_UnigramEditQuery)->ArgsProduct({{0, 1, 2}, {1, 2, 3}})->Unit(benchmark::kMicrosecond);

}  // namespace
