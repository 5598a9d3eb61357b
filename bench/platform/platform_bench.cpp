// platform-bench: costs that settings readers and the engine's queues pay on every call.
//   build/release/bench/platform/platform-bench
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/foundation/UserDefaults.h"

using namespace platform;

namespace {

// A scratch platform root for the process, removed at exit.
struct ScratchRoot {
  // The body runs after folder and path are initialised, so the root it sets already exists. path
  // must stay declared after folder, which it reads.
  ScratchRoot() { setPlatformRoot(path); }
  TemporaryDirectory folder{"orvala-bench"};
  std::filesystem::path path = folder.path();
};

// The defaults benchmarks call this before they open a suite, so the scratch root is in place
// first. Later calls return the same root.
ScratchRoot& scratch() {
  static ScratchRoot root;
  return root;
}

// Makes 41 top-level entries: 14 booleans (setting0, setting3 up to setting39), 26 strings and one
// nested dictionary for four languages. The read benchmarks ask for setting3, which is one of the
// booleans.
PlistDictionary settingsLike() {
  PlistDictionary d;
  for (int i = 0; i < 40; ++i)
    d.set("setting" + std::to_string(i), i % 3 == 0 ? PlistValue(true) : PlistValue("value" + std::to_string(i)));
  PlistDictionary prefs;
  for (const char* lang : {"en", "fr", "de", "es"})
    prefs.set(lang, PlistDictionary{{"enabled", true}, {"layout", "qwerty"}});
  d.set("languagesPrefs", prefs);
  return d;
}

void BM_DefaultsReadUnchangedFile(benchmark::State& state) {
  scratch();
  auto defaults = UserDefaults::suite("bench.read");
  defaults->update([](PlistDictionary& all) { all = settingsLike(); });
  // Let the file age past the window in which every read re-parses it.
  auto old = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(5);
  // Has to follow update(), whose write would otherwise give the file a fresh time.
  std::filesystem::last_write_time(defaults->filePath(), old);
  for (auto _ : state) benchmark::DoNotOptimize(defaults->boolForKey("setting3"));
}
BENCHMARK(BM_DefaultsReadUnchangedFile);

// Same as the benchmark above but without ageing the file, so the gap between the two is the cost
// of reading a file that was just written.
void BM_DefaultsReadJustWrittenFile(benchmark::State& state) {
  scratch();
  auto defaults = UserDefaults::suite("bench.fresh");
  defaults->update([](PlistDictionary& all) { all = settingsLike(); });
  for (auto _ : state) benchmark::DoNotOptimize(defaults->boolForKey("setting3"));
}
BENCHMARK(BM_DefaultsReadJustWrittenFile);

void BM_DefaultsWrite(benchmark::State& state) {
  scratch();
  auto defaults = UserDefaults::suite("bench.write");
  defaults->update([](PlistDictionary& all) { all = settingsLike(); });
  std::int64_t n = 0;
  // The growing number makes each call store a value different from the one before, so none of
  // them repeats what is already there.
  for (auto _ : state) defaults->setObject("totaltaps", ++n);
}
BENCHMARK(BM_DefaultsWrite)->Unit(benchmark::kMicrosecond);

void BM_ParseBinaryPropertyList(benchmark::State& state) {
  PlistDictionary themes;
  for (int t = 0; t < 8; ++t) themes.set("theme" + std::to_string(t), settingsLike());
  // Serialised once before the loop, so only parsing is timed. The optional is dereferenced
  // directly, which requires the serialising to succeed.
  std::string bytes = *serializePropertyList(PlistValue(themes), PlistFormat::Binary);
  for (auto _ : state) benchmark::DoNotOptimize(parsePropertyList(bytes));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_ParseBinaryPropertyList)->Unit(benchmark::kMicrosecond);

void BM_MainQueueAsyncAndDrain(benchmark::State& state) {
  int counter = 0;
  for (auto _ : state) {
    RunLoop::main().async([&] { ++counter; });
    // Draining in the same iteration keeps the queue from growing and runs the block while
    // counter, which it captures by reference, is still alive.
    RunLoop::main().drain();
  }
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_MainQueueAsyncAndDrain);

}  // namespace
