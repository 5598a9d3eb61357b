// Fixtures for the engine object's tests: a language folder written with the engine's writer,
// taps for a typed word, a delegate that records what reaches it, a gate that holds the work queue
// busy, and helpers that run the main queue until the object is idle.
#pragma once

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/OperationQueue.h"
#include "Platform/foundation/RunLoop.h"
#include "Wordloom/CDisambiguator.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/support/LexiconTestSupport.h"

namespace objecttest {

struct Word {
  const char* text;
  int freq;
};

inline const std::vector<Word>& englishWords() {
  static const std::vector<Word> words = {
      {"the", 5000},    {"and", 3000},     {"good", 900},     {"morning", 300},   {"day", 800},
      {"night", 400},   {"hello", 300},    {"help", 350},     {"hell", 60},       {"world", 280},
      {"word", 320},    {"work", 330},     {"pizza", 70},     {"house", 260},     {"horse", 120},
      {"question", 85}, {"questions", 40}, {"beautiful", 70}, {"something", 150},
  };
  return words;
}

// A reference folder ("reference.db", "reference.ver"): "good" is followed by morning, day and
// night; "pizza" has the synonym 🍕.
inline void writeLanguage(const std::string& dir, const std::vector<Word>& words) {
  int err = -1;
  FeLexiconWriter* writer = feLexiconWriterCreate((dir + "/reference.db").c_str(), &err);
  ASSERT_NE(writer, nullptr);
  auto id = [&](const std::string& text) {
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i].text == text) return static_cast<int>(i) + 1;
    }
    return 0;
  };
  for (const Word& w : words) ASSERT_GT(feLexiconWriterAddWord(writer, w.text, w.freq, 0, &err), 0);
  if (id("good") != 0 && id("night") != 0) {
    ASSERT_TRUE(feLexiconWriterSetNextWords(writer, id("good"), id("morning"), id("day"), id("night"), &err));
  }
  if (id("pizza") != 0) {
    ASSERT_TRUE(feLexiconWriterSetEmoji(writer, id("pizza"), nullptr, 0, "\xF0\x9F\x8D\x95", &err));
  }
  ASSERT_TRUE(feLexiconWriterFinish(writer, &err));
  feLexiconWriterFree(&writer);
  FeVersion version = {FE_SCHEMA_CURRENT, 1, 0};
  ASSERT_TRUE(feWriteVersion(&version, (dir + "/reference.ver").c_str(), &err));
}

// The exact taps of a typed word on the layout.
inline std::shared_ptr<wordloom::DisambiguatorInput> tapsOf(const wordloom::DisambiguatorLayout& layout,
                                                            const char* word) {
  FeUserInputGroup* group = feWordToInputGroup(layout.cLayout(), word, "", 0.0f);
  std::vector<std::shared_ptr<wordloom::Tap>> taps;
  for (int i = 0; i < group->count; ++i) {
    const FePosition& pos = group->inputs[i].pos;
    taps.push_back(pos.is2d ? wordloom::Tap::tapWithPoint({pos.x, pos.y}, 0)
                            : wordloom::Tap::tapWithLocation(pos.x, 0));
  }
  feUserInputGroupFree(&group);
  return wordloom::DisambiguatorInput::inputWithTapArray(taps);
}

// Records each delivery; checks that it comes on the main thread.
class RecordingDelegate : public wordloom::DisambiguationDelegate {
 public:
  struct Delivery {
    std::shared_ptr<wordloom::DisambiguatorInput> input;
    std::shared_ptr<wordloom::DisambiguatorResults> results;
  };
  void disambiguator(wordloom::Disambiguator&, const std::shared_ptr<wordloom::DisambiguatorInput>& input,
                     const std::shared_ptr<wordloom::DisambiguatorResults>& results) override {
    EXPECT_TRUE(platform::isMainThread());
    deliveries.push_back({input, results});
  }
  std::vector<Delivery> deliveries;
};

// Holds the work queue busy until opened (or destroyed).
class QueueGate {
 public:
  explicit QueueGate(platform::OperationQueue& queue) {
    std::shared_future<void> opened = gate_.get_future().share();
    queue.addOperationWithBlock([opened] { opened.wait(); });
  }
  ~QueueGate() { open(); }
  void open() {
    if (!opened_) gate_.set_value();
    opened_ = true;
  }

 private:
  std::promise<void> gate_;
  bool opened_ = false;
};

// Waits for the work queue and runs the main queue until neither has anything left.
inline void settle(wordloom::CDisambiguator& engine) {
  for (int i = 0; i < 3; ++i) {
    engine.queue().waitUntilAllOperationsAreFinished();
    platform::RunLoop::main().drain();
  }
}

// A language folder and a mutable folder in a fresh temporary directory.
class LanguageFolders {
 public:
  explicit LanguageFolders(const std::vector<Word>& words = englishWords())
      : referenceDir(dir_.subdir("reference")), mutableDir(dir_.file("mutable")) {
    writeLanguage(referenceDir, words);
  }
  std::string file(const std::string& name) const { return dir_.file(name); }
  std::string subdir(const std::string& name) const { return dir_.subdir(name); }

 private:
  lexicontest::TempDir dir_;

 public:
  const std::string referenceDir;
  const std::string mutableDir;
};

// Loads an engine object over the folders and waits for its completion.
inline std::shared_ptr<wordloom::CDisambiguator> loadEngine(const LanguageFolders& folders,
                                                            std::shared_ptr<wordloom::DisambiguatorLayout> layout,
                                                            wordloom::LoadResult* result = nullptr) {
  bool done = false;
  wordloom::LoadResult loadResult;
  auto engine = wordloom::CDisambiguator::initWithReferenceDir(folders.referenceDir, folders.mutableDir,
                                                               std::move(layout), [&](const wordloom::LoadResult& r) {
                                                                 loadResult = r;
                                                                 done = true;
                                                               });
  EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return done; }, 30.0));
  if (result != nullptr) *result = loadResult;
  return engine;
}

}  // namespace objecttest
