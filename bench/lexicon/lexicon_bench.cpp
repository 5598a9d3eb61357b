// Cost of the lexicon operations a language load and typing pay: the first copy of a reference,
// the vocabulary upgrade that keeps the user's words, lookups by id and text, and learning a word
// (one committed transaction each).
//
//   cmake --build --preset release --target wordloom-lexicon-bench
//   build/release/bench/lexicon/wordloom-lexicon-bench
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/vocab.h"

namespace fs = std::filesystem;

namespace {

// Indexes 0 to 49999 are the words of vocabulary 1, and the benchmarks below wrap their counters
// at this number, so they ask only for words that reference1 holds.
constexpr int kReferenceWords = 50000;
constexpr int kLearnedWords = 2000;

// Distinct for every i below 1000003, because that modulus is prime: 1 gives "w7919", 127 gives
// 1005713 % 1000003, so "w5710". The largest index used here is 99990, whose product 791820810
// fits in an int; from 271182 on it would overflow.
std::string wordAt(int i) { return "w" + std::to_string(i * 7919 % 1000003); }

// A folder `name` in `root` with reference.db/.ver of kReferenceWords words (vocabulary `vocabNumber`).
std::string makeReference(const platform::TemporaryDirectory& root, const std::string& name, int vocabNumber) {
  std::string dir = (root / name).string();
  fs::create_directories(dir);
  int err = 0;
  FeLexiconWriter* writer = feLexiconWriterCreate((dir + "/reference.db").c_str(), &err);
  for (int i = 0; i < kReferenceWords; i++) {
    // The newer vocabulary drops every tenth word and adds as many.
    int id = vocabNumber > 1 && i % 10 == 0 ? i + kReferenceWords : i;
    // Frequencies run from 50000 down to 1 by slot. In vocabulary 2 slot 10 holds wordAt(50010) at
    // frequency 49990, and a word kept from vocabulary 1 has the same frequency in both.
    feLexiconWriterAddWord(writer, wordAt(id).c_str(), kReferenceWords - i, 0, &err);
  }
  feLexiconWriterFinish(writer, &err);
  feLexiconWriterFree(&writer);
  FeVersion version = {FE_SCHEMA_CURRENT, vocabNumber, 0};
  feWriteVersion(&version, (dir + "/reference.ver").c_str(), &err);
  return dir;
}

// Members are initialised in declaration order, so root has to stay first: the others create their
// folders inside it.
struct Folders {
  platform::TemporaryDirectory root{"lexicon-bench"};
  std::string reference1 = makeReference(root, "ref1", 1);
  std::string reference2 = makeReference(root, "ref2", 2);
  std::string mutableDir = makeReference(root, "mutable", 1);  // reused as a scratch folder
};

// Built on the first call. The benchmarks call it before their timed loop, which keeps the
// building of the references out of the results.
Folders& folders() {
  static Folders instance;
  return instance;
}

// The caller owns the returned connection and closes it.
sqlite3* initialize(const std::string& reference, const std::string& mutableDir) {
  int err = 0;
  return feInitializeDatabase((mutableDir + "/main.ver").c_str(), (mutableDir + "/main.db").c_str(),
                              (reference + "/reference.ver").c_str(), (reference + "/reference.db").c_str(), nullptr,
                              &err);
}

// Call it only with the database closed. A missing file is no error for fs::remove, so the first
// call works on a folder without them.
void resetMutable(const std::string& mutableDir) {
  fs::remove(mutableDir + "/main.db");
  fs::remove(mutableDir + "/main.ver");
}

void BM_FirstCopy(benchmark::State& state) {
  Folders& f = folders();
  for (auto _ : state) {
    state.PauseTiming();
    resetMutable(f.mutableDir);
    state.ResumeTiming();
    sqlite3* db = initialize(f.reference1, f.mutableDir);
    sqlite3_close(db);
  }
  state.counters["words"] = kReferenceWords;
}
BENCHMARK(BM_FirstCopy)->Unit(benchmark::kMillisecond);

void BM_VocabularyUpgrade(benchmark::State& state) {
  Folders& f = folders();
  std::string learned = f.mutableDir + "/learned.db";
  {
    resetMutable(f.mutableDir);
    sqlite3* db = initialize(f.reference1, f.mutableDir);
    FeVocab* vocab = feVocabCreate(db);
    // Spares the 2000 setup commits the wait for the disk. The setting belongs to this connection
    // and is not stored in the file, so the timed upgrades don't inherit it.
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    for (int i = 0; i < kLearnedWords; i++) {
      // Indexes go 0, 5, 10 up to 9995. The even i give multiples of ten, so 1000 of the 2000
      // learned words are missing from vocabulary 2.
      feVocabLearn(vocab, wordAt(i * 5).c_str(), 1 + i % 4);  // some of them will be dropped
    }
    feVocabFree(&vocab);
    sqlite3_close(db);
    // Copied after the close, when main.db alone holds every commit.
    fs::copy_file(f.mutableDir + "/main.db", learned, fs::copy_options::overwrite_existing);
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(learned, f.mutableDir + "/main.db", fs::copy_options::overwrite_existing);
    FeVersion old = {FE_SCHEMA_CURRENT, 1, 0};
    int err = 0;
    // Puts the version back to vocabulary 1, so each pass meets reference2 as an upgrade from the
    // same state.
    feWriteVersion(&old, (f.mutableDir + "/main.ver").c_str(), &err);
    state.ResumeTiming();
    sqlite3* db = initialize(f.reference2, f.mutableDir);
    sqlite3_close(db);
  }
  state.counters["words"] = kReferenceWords;
  state.counters["learned"] = kLearnedWords;
}
BENCHMARK(BM_VocabularyUpgrade)->Unit(benchmark::kMillisecond);

// Starts from a fresh copy, so words learned by an earlier benchmark don't carry over. The
// vocabulary is freed before the connection it was created on.
struct OpenVocab {
  sqlite3* db;
  FeVocab* vocab;
  OpenVocab() {
    Folders& f = folders();
    resetMutable(f.mutableDir);
    db = initialize(f.reference1, f.mutableDir);
    vocab = feVocabCreate(db);
  }
  ~OpenVocab() {
    feVocabFree(&vocab);
    sqlite3_close(db);
  }
};

void BM_LookupById(benchmark::State& state) {
  OpenVocab v;
  int i = 0;
  for (auto _ : state) {
    // Ids run from 1 to 50000 and then start again.
    FeVocabEntry* entry = feVocabLookup(v.vocab, 1 + i++ % kReferenceWords);
    benchmark::DoNotOptimize(entry);
    feVocabEntryFree(&entry);
  }
}
BENCHMARK(BM_LookupById);

void BM_Match(benchmark::State& state) {
  OpenVocab v;
  bool exact = state.range(0) != 0;
  int i = 0;
  for (auto _ : state) {
    FeVocabEntry* entry = feVocabMatch(v.vocab, wordAt(i++ % kReferenceWords).c_str(), exact);
    benchmark::DoNotOptimize(entry);
    feVocabEntryFree(&entry);
  }
}
BENCHMARK(BM_Match)->Arg(1)->Arg(0)->ArgName("exact");

void BM_LearnExistingWord(benchmark::State& state) {
  OpenVocab v;
  int i = 0;
  for (auto _ : state) {
    // Every word is already in the reference, so the vocabulary doesn't grow with the iteration
    // count. Unlike the upgrade's setup, this leaves the connection's synchronous setting alone,
    // so the commit is timed as it stands.
    benchmark::DoNotOptimize(feVocabLearn(v.vocab, wordAt(i++ % kReferenceWords).c_str(), 1));
  }
}
BENCHMARK(BM_LearnExistingWord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
