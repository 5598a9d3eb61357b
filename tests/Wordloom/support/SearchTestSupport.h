// Fixtures for the engine and search tests: a small English lexicon written with the engine's own
// writers into a fresh reference folder, an engine over it with one module on a 1-D or 2-D layout,
// the search parameters the object interface uses, and synthetic taps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Wordloom/disambigtools/src/disambiguate.h"
#include "Wordloom/disambigtools/src/disambiguator.h"
#include "Wordloom/disambigtools/src/emoji.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/ngram.h"
#include "Wordloom/disambigtools/src/owners.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"
#include "Wordloom/support/LexiconTestSupport.h"

namespace searchtest {

struct Word {
  const char* text;
  int freq;
};

// Frequencies chosen so that the words the tests look for compete with near neighbours.
inline const std::vector<Word>& fixtureWords() {
  static const std::vector<Word> words = {
      {"the", 5000},     {"and", 3000},      {"you", 2500},      {"to", 2400},     {"of", 2300},     {"a", 2200},
      {"i", 2100},       {"it", 1200},       {"is", 1100},       {"in", 1000},     {"good", 900},    {"day", 800},
      {"morning", 300},  {"night", 400},     {"hello", 300},     {"help", 350},    {"hell", 60},     {"world", 280},
      {"word", 320},     {"work", 330},      {"wonderful", 120}, {"wonder", 110},  {"wander", 40},   {"keyboard", 90},
      {"keyboards", 30}, {"house", 260},     {"horse", 120},     {"mouse", 80},    {"cat", 200},     {"vat", 1},
      {"bat", 60},       {"hat", 120},       {"pizza", 70},      {"great", 400},   {"greet", 50},    {"green", 150},
      {"today", 200},    {"go", 600},        {"home", 500},      {"now", 700},     {"do", 800},      {"no", 750},
      {"on", 900},       {"at", 850},        {"computer", 100},  {"complete", 90}, {"question", 85}, {"questions", 40},
      {"beautiful", 70}, {"something", 150}, {"sometimes", 90},  {"éclair", 5},    {"Paris", 40},
  };
  return words;
}

// The 1-D keyboard of the default English layout, and three-row QWERTY for 2-D.
inline FeKeyboardLayout* makeLayout(bool is2d) { return is2d ? feBasic2dQwertyLayout() : feDefaultLayoutForLang("en"); }

// Parameters as the object interface fills them (key width 1/26 on 2-D, 1.5/26 on 1-D).
inline FeDisambiguateParams objectParams(bool is2d, bool smartSpace, bool includeEmoji = true,
                                         float aspectRatio = 3.0f) {
  const float keyWidth = is2d ? 1.0f / 26.0f : 1.5f / 26.0f;
  FeDisambiguateParams params = feInitializeSimpleDisambiguateParams(keyWidth, keyWidth, aspectRatio, 0.01f, 0.0f,
                                                                     smartSpace ? 0.01f : 0.0f, 0.0f);
  params.includeEmoji = includeEmoji;
  return params;
}

using Results = fe::Owned<FeDisambiguatorResults>;

using Taps = fe::Owned<FeUserInputGroup>;

inline std::string textAt(const FeDisambiguatorResults* results, int i) { return results->results[i]->entry->text; }

// Index of the result with that text, or -1.
inline int indexOf(const FeDisambiguatorResults* results, const std::string& text) {
  for (int i = 0; results != nullptr && i < results->count; ++i) {
    if (textAt(results, i) == text) return i;
  }
  return -1;
}

inline std::string listing(const FeDisambiguatorResults* results) {
  std::string out;
  for (int i = 0; results != nullptr && i < results->count; ++i) {
    out += textAt(results, i) + " (" + std::to_string(results->results[i]->score) + ") ";
  }
  return out;
}

// A reference folder with the fixture lexicon ("good" is followed by morning, day, night;
// "pizza" stands for 🍕 and predicts it), a mutable folder, and an engine with one module over them.
class Fixture {
 public:
  explicit Fixture(bool is2d, const std::vector<Word>& words = fixtureWords())
      : referenceDir_(dir_.subdir("reference")), mutableDir_(dir_.subdir("mutable")) {
    writeLexicon(words);
    layout_ = makeLayout(is2d);
  }
  ~Fixture() {
    feDisambiguatorFree(&engine_);
    feKeyboardLayoutFree(&layout_);
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  // Creates the engine and adds the module; answers the module's error code.
  int load(const char* ngramPrefix = nullptr) {
    int err = -1;
    engine_ = feDisambiguatorCreate(mutableDir_.c_str(), &err);
    EXPECT_EQ(err, FE_OK);
    return addModule(ngramPrefix);
  }
  int addModule(const char* ngramPrefix = nullptr) {
    int err = -1;
    feDisambiguatorAddLanguageModule(engine_, layout_, (mutableDir_ + "/main.ver").c_str(),
                                     (mutableDir_ + "/main.db").c_str(), (referenceDir_ + "/reference.ver").c_str(),
                                     (referenceDir_ + "/reference.db").c_str(), ngramPrefix, &err);
    return err;
  }

  FeDisambiguator* engine() const { return engine_; }
  FeLanguageModule* module() const { return engine_->languageModules[0]; }
  const FeKeyboardLayout* layout() const { return layout_; }
  const std::string& referenceDir() const { return referenceDir_; }
  const std::string& mutableDir() const { return mutableDir_; }
  bool is2d() const { return layout_->is2d; }

  // The exact synthetic taps of a typed word.
  Taps taps(const char* word, const char* context = "", float spaceWeight = 0.0f) const {
    return Taps(feWordToInputGroup(layout_, word, context, spaceWeight));
  }

  Results search(FeUserInputGroup* taps, bool smartSpace = false, double seconds = 10.0,
                 bool includeEmoji = false) const {
    return Results(feDisambiguate(engine_, taps, objectParams(is2d(), smartSpace, includeEmoji), seconds));
  }
  Results searchWord(const char* word, const char* context = "", bool smartSpace = false) const {
    Taps t = taps(word, context);
    return search(t.get(), smartSpace);
  }

  // A fresh vocabulary entry of the word (exact text), or NULL.
  FeVocabEntry* entry(const char* text) const { return feVocabMatch(module()->vocab, text, true); }

 private:
  void writeLexicon(const std::vector<Word>& words) {
    int err = -1;
    FeLexiconWriter* writer = feLexiconWriterCreate((referenceDir_ + "/reference.db").c_str(), &err);
    ASSERT_NE(writer, nullptr);
    auto id = [&](const char* text) {
      for (size_t i = 0; i < words.size(); ++i) {
        if (std::string(words[i].text) == text) return static_cast<int>(i) + 1;
      }
      return 0;
    };
    for (const Word& w : words) {
      ASSERT_GT(feLexiconWriterAddWord(writer, w.text, w.freq, 0, &err), 0) << w.text;
    }
    if (id("good") != 0 && id("morning") != 0) {
      ASSERT_TRUE(feLexiconWriterSetNextWords(writer, id("good"), id("morning"), id("day"), id("night"), &err));
    }
    if (id("pizza") != 0) {
      const FeEmojiScore scores[] = {{"\xF0\x9F\x8D\x95", 1.0f}};
      size_t length = 0;
      uint8_t* blob = feEmojiBlobEncode(scores, 1, &length);
      ASSERT_NE(blob, nullptr);
      ASSERT_TRUE(feLexiconWriterSetEmoji(writer, id("pizza"), blob, length, "\xF0\x9F\x8D\x95", &err));
      free(blob);
    }
    ASSERT_TRUE(feLexiconWriterFinish(writer, &err));
    feLexiconWriterFree(&writer);
    FeVersion version = {FE_SCHEMA_CURRENT, 1, 0};
    ASSERT_TRUE(feWriteVersion(&version, (referenceDir_ + "/reference.ver").c_str(), &err));
  }

  lexicontest::TempDir dir_;
  std::string referenceDir_;
  std::string mutableDir_;
  FeKeyboardLayout* layout_ = nullptr;
  FeDisambiguator* engine_ = nullptr;
};

}  // namespace searchtest
