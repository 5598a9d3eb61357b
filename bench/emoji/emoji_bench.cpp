// Cost of one emoji prediction (12 context words against a lexicon with emoji blobs, then the
// recents fill), of the recents ranking query, of recording a recent emoji, and of the learner's
// queries. Each run works in a fresh temporary folder.
//
//   cmake --build --preset release --target wordloom-emoji-bench
//   build/release/bench/emoji/wordloom-emoji-bench
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/disambigtools/src/emoji.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/recents.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/vocab.h"

namespace {

constexpr int kWords = 20000;
constexpr int kWordsWithBlobs = 4000;
constexpr int kPairsPerBlob = 8;

class Folder {
 public:
  std::string file(const char* name) const { return (dir_ / name).string(); }

 private:
  platform::TemporaryDirectory dir_{"emoji-bench"};
};

std::string word(int i) { return "w" + std::to_string(i); }

// A lexicon of kWords words, the first kWordsWithBlobs of them with kPairsPerBlob emoji each.
FeVocab* buildLexicon(const Folder& folder) {
  int err = 0;
  FeLexiconWriter* writer = feLexiconWriterCreate(folder.file("reference.db").c_str(), &err);
  for (int i = 0; i < kWords; i++) {
    int id = feLexiconWriterAddWord(writer, word(i).c_str(), kWords - i, 0, &err);
    if (i >= kWordsWithBlobs) {
      continue;
    }
    std::vector<FeEmojiScore> scores;
    for (int p = 0; p < kPairsPerBlob; p++) {
      scores.push_back({feEmojis[(i * 7 + p * 97) % FE_EMOJI_COUNT], 1.0f + p});
    }
    size_t length = 0;
    uint8_t* blob = feEmojiBlobEncode(scores.data(), kPairsPerBlob, &length);
    feLexiconWriterSetEmoji(writer, id, blob, length, nullptr, &err);
    std::free(blob);
  }
  feLexiconWriterFinish(writer, &err);
  feLexiconWriterFree(&writer);
  return feVocabCreateFromFile(folder.file("reference.db").c_str());
}

FeRecentBuffer* seededRecents(const Folder& folder) {
  int err = 0;
  FeRecentBuffer* recents =
      feRecentBufferCreate(folder.file("emojirecents.db").c_str(), FE_RECENT_CAPACITY, &err, nullptr);
  for (int i = 0; i < FE_RECENT_CAPACITY; i++) {
    feRecentAdd(recents, feEmojis[(i * 13) % 40 + 500]);
  }
  return recents;
}

// Twelve context words, half of them with blobs.
std::string context() {
  std::string text;
  for (int i = 0; i < 12; i++) {
    text += word(i % 2 == 0 ? i * 300 : kWordsWithBlobs + i * 300) + " ";
  }
  return text;
}

void BM_PredictEmojiWithRecents(benchmark::State& state) {
  Folder folder;
  FeVocab* vocab = buildLexicon(folder);
  FeRecentBuffer* recents = seededRecents(folder);
  std::string text = context();
  for (auto _ : state) {
    FeScoredEmojiGroup* group = fePredictEmojiWithRecents(vocab, recents, text.c_str(), 10);
    benchmark::DoNotOptimize(group->count);
    feScoredEmojiGroupFree(&group);
  }
  feRecentBufferFree(&recents);
  feVocabFree(&vocab);
}
BENCHMARK(BM_PredictEmojiWithRecents)->Unit(benchmark::kMicrosecond);

void BM_RecentTopN(benchmark::State& state) {
  Folder folder;
  FeRecentBuffer* recents = seededRecents(folder);
  for (auto _ : state) {
    FeRecentsArray* top = feRecentTopN(recents, 10);
    benchmark::DoNotOptimize(top->count);
    feRecentsArrayFree(&top);
  }
  feRecentBufferFree(&recents);
}
BENCHMARK(BM_RecentTopN)->Unit(benchmark::kMicrosecond);

// Includes the synchronous commit to disk, as the keyboard pays it.
void BM_RecentAdd(benchmark::State& state) {
  Folder folder;
  FeRecentBuffer* recents = seededRecents(folder);
  int i = 0;
  for (auto _ : state) {
    feRecentAdd(recents, feEmojis[i++ % FE_EMOJI_COUNT]);
  }
  feRecentBufferFree(&recents);
}
BENCHMARK(BM_RecentAdd)->Unit(benchmark::kMicrosecond);

void BM_LearnerQueryTfIdf(benchmark::State& state) {
  Folder folder;
  int err = 0;
  FeEmojiLearner* learner = feEmojiLearnerCreate(folder.file("learner.db").c_str(), 1000, &err);
  for (int i = 0; i < 1000; i++) {
    std::string text = word(i % 50) + " " + word(i % 170) + " " + word(i % 7);
    feEmojiLearnerLearn(learner, text.c_str(), feEmojis[i % FE_EMOJI_COUNT]);
  }
  for (auto _ : state) {
    FeScoredEmojiGroup* group = feEmojiLearnerQueryTfIdf(learner, "w3 w10 w4", 10);
    benchmark::DoNotOptimize(group->count);
    feScoredEmojiGroupFree(&group);
  }
  feEmojiLearnerFree(&learner);
}
BENCHMARK(BM_LearnerQueryTfIdf)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
