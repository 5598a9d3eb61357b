// Builds a tiny made-up language end to end, through the command line's own path, and loads the
// folder with the engine's own readers: the lexicon as a first start copies it, the vocabulary,
// the n-gram store as the scorer queries it, the emoji data.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "Wordloom/disambigtools/src/disambiguator.h"
#include "Wordloom/disambigtools/src/emoji.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/ngram.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/scoring.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"
#include "tools/wordloom-build/src/BuildCommand.h"
#include "tools/wordloom-build/src/OutputFolder.h"
#include "tools/wordloom-build/support/BuildFixtures.h"

namespace wordloombuild {
namespace {

using testing::readLines;
using testing::TempDir;

struct EntryFree {
  void operator()(FeVocabEntry* e) const { feVocabEntryFree(&e); }
};
using Entry = std::unique_ptr<FeVocabEntry, EntryFree>;

// The context tokens as the engine's search makes them (a leading paragraph marker).
class ContextTokens {
 public:
  explicit ContextTokens(const std::string& text) { count_ = feTokenizeString(text.c_str(), &tokens_, true); }
  ~ContextTokens() {
    for (int i = 0; i < count_; ++i) free(tokens_[i]);
    free(tokens_);
  }
  char* const* data() const { return tokens_; }
  int count() const { return count_; }

 private:
  char** tokens_ = nullptr;
  int count_ = 0;
};

class FixtureLanguageBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_ = testing::writeFixtureLanguage(dir_.path());
    // The fixture is English-like: its list holds the pieces of split contractions.
    command_ = parseCommandLine({"en", "--counts", fixture_.counts.string(), "--text", fixture_.textFolder.string(),
                                 "--emoji", fixture_.emoji.string(), "--out", (dir_ / "out").string(),
                                 "--min-ngram-count", "1", "--data-version", "7"});
    report_ = runBuild(command_, nullptr);
    loadAsTheEngineDoes();
  }

  void TearDown() override {
    feNgramStoreFree(&module_.ngrams);
    feVocabFree(&module_.vocab);
    if (module_.database) sqlite3_close(module_.database);
    feKeyboardLayoutFree(&module_.layout);
  }

  // A first start: the user's lexicon is copied from the reference, then the vocabulary and
  // the n-gram store are opened.
  void loadAsTheEngineDoes() {
    const auto ref = dir_ / "out";
    std::filesystem::create_directories(dir_ / "mutable");
    loadError_ = 0;
    module_.database =
        feInitializeDatabase((dir_ / "mutable" / "main.ver").c_str(), (dir_ / "mutable" / "main.db").c_str(),
                             (ref / "reference.ver").c_str(), (ref / "reference.db").c_str(), nullptr, &loadError_);
    ASSERT_NE(module_.database, nullptr) << feErrorString(loadError_);
    module_.vocab = feVocabCreate(module_.database);
    ASSERT_NE(module_.vocab, nullptr);
    int err = 0;
    module_.ngrams = feNgramStoreDeserialize((ref / "ngrams").c_str(), &err);
    ASSERT_NE(module_.ngrams, nullptr) << feErrorString(err);
    module_.layout = feBasic2dQwertyLayout();
    params_ = feInitializeSimpleDisambiguateParams(0.1f, 0.1f, 2.5f, 0.01f, 0.0f, 0.0f, 0.0f);
  }

  Entry word(const char* text) { return Entry(feVocabMatch(module_.vocab, text, true)); }
  Entry byId(int id) { return Entry(feVocabLookup(module_.vocab, id)); }

  int64_t queryInt(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(module_.database, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    const int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
  }

  // The log-probability the build counted for an n-gram of texts ("<s>" for the start id).
  double countedLogProb(const std::vector<std::string>& texts) {
    const NgramModel& m = report_.data.ngrams;
    for (const Ngram& n : m.tables.at(texts.size() - 2).entries) {
      bool same = true;
      for (size_t i = 0; i < texts.size() && same; ++i) same = report_.data.wordText(n.words[i]) == texts[i];
      if (same) return n.logProb;
    }
    ADD_FAILURE() << "not counted: " << texts[0] << " ... " << texts.back();
    return 1;
  }

  // P(candidate | context) as the scorer computes it from these files, without user data.
  double scorerProbability(const std::string& context, const char* candidate) {
    ContextTokens tokens(context);
    Entry entry = word(candidate);
    EXPECT_TRUE(entry) << candidate;
    if (!entry) return -1;
    FeNgram* h1 = ngramFromHistory(&module_, tokens.data(), tokens.count(), 0, tokens.count() + 1, false);
    FeNgram* h2 = ngramFromHistory(&module_, tokens.data(), tokens.count(), 0, tokens.count() + 1, true);
    const double pW = languageModelEvaluate(&module_, &params_, entry.get(), h1, h2);
    feNgramFree(&h1);
    feNgramFree(&h2);
    return pW / (1.0 - params_.userWeight);
  }

  double unigram(const char* text) { return static_cast<double>(word(text)->staticFreq) / module_.vocab->staticTotal; }

  TempDir dir_;
  testing::FixtureLanguage fixture_;
  CommandLine command_;
  BuildReport report_;
  FeLanguageModule module_ = {};
  FeDisambiguateParams params_ = {};
  int loadError_ = -1;
};

TEST_F(FixtureLanguageBuild, WritesTheReferenceFolderAndNothingElse) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "out")) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"reference.db", "reference.ver", "ngramsngram", "ngramsbloom", "ngramsbits",
                                          "ngramshasher", "eval-phrases.txt", kBuiltFolderMarkerName}));
  names.erase(kBuiltFolderMarkerName);  // not data: the summary lists only the data files
  std::set<std::string> reported;
  for (const auto& f : report_.files) {
    reported.insert(f.name);
    EXPECT_EQ(f.bytes, std::filesystem::file_size(dir_ / "out" / f.name)) << f.name;
  }
  EXPECT_EQ(reported, names);
  size_t besideOut = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    besideOut += entry.path().filename().string().find("out") != std::string::npos;
  EXPECT_EQ(besideOut, 1u);

  int err = 0;
  FeVersion* version = feReadVersion((dir_ / "out" / "reference.ver").c_str(), &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(version->schema, FE_SCHEMA_CURRENT);
  EXPECT_EQ(version->vocab, 7);
  EXPECT_EQ(version->ngram, 7);
  feVersionFree(&version);
}

TEST_F(FixtureLanguageBuild, LoadsWithoutWarningsAndHoldsTheWordsAsCounted) {
  EXPECT_EQ(loadError_, 0) << feErrorString(loadError_);
  const auto& words = report_.data.vocabulary.words();
  EXPECT_EQ(queryInt("SELECT COUNT(*) FROM vocab"), static_cast<int64_t>(words.size() + 2));
  int64_t total = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    Entry e = word(words[i].text.c_str());
    ASSERT_TRUE(e) << words[i].text;
    EXPECT_EQ(e->wordID, static_cast<int>(i + 1));
    EXPECT_EQ(e->staticFreq, static_cast<int>(words[i].count));
    EXPECT_EQ(e->flags, 0);
    total += e->staticFreq;
  }
  EXPECT_EQ(module_.vocab->staticTotal, total);
  EXPECT_EQ(queryInt("SELECT value FROM cache WHERE key = 'static_freq_cache'"), total);
  // The markers: not words, counted per sentence, never among the top words.
  for (const char* marker : {"<s>", "</s>"}) {
    Entry e = word(marker);
    ASSERT_TRUE(e) << marker;
    EXPECT_EQ(e->flags, FE_VOCAB_FLAG_NOT_UNIGRAM);
    EXPECT_EQ(e->staticFreq, static_cast<int>(report_.data.ngrams.sentences));
  }
  EXPECT_EQ(module_.vocab->top[0], 1);
}

TEST_F(FixtureLanguageBuild, VocabularyIsAKeyboardUsers) {
  for (const char* w : {"don't", "it's", "isn't", "you'll", "I", "what", "Paris", "cat", "bakon"})
    EXPECT_TRUE(word(w)) << w;
  for (const char* fragment : {"s", "t", "ll", "don", "isn", "What"}) EXPECT_FALSE(word(fragment)) << fragment;
  EXPECT_EQ(word("cat")->staticFreq, static_cast<int>(fixture_.listCounts.at("cat")));
  // "I don't like ..." every time; a word's next words are words, never a marker.
  Entry dont = word("don't");
  EXPECT_STREQ(byId(dont->next1)->text, "like");
  EXPECT_EQ(dont->next2, 0);
  Entry cat = word("cat");
  for (int next : {cat->next1, cat->next2, cat->next3}) {
    if (next != 0) {
      EXPECT_EQ(byId(next)->flags, 0);
    }
  }
}

TEST_F(FixtureLanguageBuild, EveryStoredNgramComesBackFromTheStore) {
  const NgramModel& m = report_.data.ngrams;
  const float step = module_.ngrams->scale;
  size_t checked = 0;
  for (const NgramTable& table : m.tables)
    for (const Ngram& n : table.entries) {
      if (n.words[table.order - 1] == m.sentenceEnd) continue;
      FeNgram* key = feNgramCreate(table.order);
      for (int i = 0; i < table.order; ++i) {
        // The key as the engine makes it: the word's id by text, 0 for "<s>".
        const uint32_t w = n.words[i];
        key[i + 1] = w == m.sentenceStart ? 0 : word(report_.data.wordText(w).c_str())->wordID;
      }
      bool found = false;
      const float value = feNgramQuery(module_.ngrams, key, &found);
      feNgramFree(&key);
      ASSERT_TRUE(found) << report_.data.wordText(n.words[0]) << " order " << table.order;
      EXPECT_NEAR(value, n.logProb, step * 1.01) << report_.data.wordText(n.words[0]);
      ++checked;
    }
  EXPECT_EQ(checked, report_.storedNgrams[0] + report_.storedNgrams[1] + report_.storedNgrams[2]);
  EXPECT_GT(report_.storedNgrams[2], 0u);
  // Nothing ends in "</s>": the scorer never asks for it.
  FeNgram* key = feNgramCreate(2);
  key[1] = word("it")->wordID;
  key[2] = word("</s>")->wordID;
  bool found = true;
  feNgramQuery(module_.ngrams, key, &found);
  feNgramFree(&key);
  EXPECT_FALSE(found);
}

// The scorer keys the context by the ids of the engine's own tokens: "<p>" at the start and
// punctuation are not in the lexicon and key as 0, which is where the sentence starts and the
// words after punctuation were stored.
TEST_F(FixtureLanguageBuild, TheScorerFindsTheNgramsOfItsContext) {
  const double b = params_.backoff;
  const double tolerance = module_.ngrams->scale * 1.01;
  // At the start of a text: "<p>" keys as "<s>".
  EXPECT_NEAR(std::log(scorerProbability("", "what")), countedLogProb({"<s>", "what"}) + 2 * std::log(b), tolerance);
  // After a sentence and its full stop, capitalised: the lower-cased history finds "the".
  EXPECT_NEAR(std::log(scorerProbability("I can see it. The", "cat")),
              countedLogProb({"<s>", "the", "cat"}) + std::log(b), tolerance);
  // "It's a <adj> <noun>, isn't it?": the comma keys as 0 and the order-4 n-gram is certain.
  EXPECT_NEAR(std::log(scorerProbability("I don't", "like")), 0.0, tolerance);
  bool sawTag = false;
  for (const std::string& s : fixture_.sentences)
    if (s.rfind("It's a ", 0) == 0) {
      const std::string context = s.substr(0, s.find(',') + 1);
      EXPECT_NEAR(std::log(scorerProbability(context, "isn't")), 0.0, tolerance) << context;
      sawTag = true;
      break;
    }
  EXPECT_TRUE(sawTag);
  // A word never seen after its history backs off to its unigram, as without a store.
  EXPECT_NEAR(scorerProbability("the", "Paris"), unigram("Paris") * b * b * b, 1e-9);
}

TEST_F(FixtureLanguageBuild, EmojiComeBackAsBlobsAndSynonyms) {
  // Keyword rank r scores 1 / (1 + r/2); 🥑 is not an emoji the engine predicts and is left out.
  const std::map<std::string, std::vector<std::pair<std::string, float>>> blobs = {
      {"cat", {{"🐈", 1.0f}}},
      {"house", {{"🏠", 1.0f}}},
      {"tree", {{"🌳", 1.0f}}},
      {"pet", {{"🐈", 1.0f / 1.5f}, {"🐕", 1.0f / 1.5f}}},
  };
  for (const auto& [text, expected] : blobs) {
    if (!word(text.c_str())) continue;  // "pet" only when the list has it
    uint8_t* blob = nullptr;
    int length = 0;
    ASSERT_TRUE(feVocabEmojiBlobForWord(module_.vocab, text.c_str(), &blob, &length)) << text;
    FeEmojiBlobPair pairs[FE_EMOJI_COUNT];
    const int n = feEmojiBlobDecode(blob, static_cast<size_t>(length), pairs);
    free(blob);
    ASSERT_EQ(n, static_cast<int>(expected.size())) << text;
    for (int i = 0; i < n; ++i) {
      EXPECT_STREQ(feEmojis[pairs[i].index], expected[i].first.c_str()) << text;
      EXPECT_FLOAT_EQ(pairs[i].score, expected[i].second) << text;
    }
  }
  EXPECT_EQ(queryInt("SELECT COUNT(*) FROM vocab WHERE emojiblob IS NOT NULL AND text = 'the'"), 0);

  const std::map<std::string, std::string> synonyms = {{"cat", "🐈"}, {"dog", "🐕"}, {"house", "🏠"}, {"tree", "🌳"}};
  for (const auto& [text, emoji] : synonyms) {
    char* synonym = feVocabEmojiSynonymLookup(module_.vocab, word(text.c_str())->wordID);
    ASSERT_NE(synonym, nullptr) << text;
    EXPECT_EQ(std::string(synonym), emoji) << text;
    free(synonym);
  }
  EXPECT_EQ(queryInt("SELECT COUNT(*) FROM vocab WHERE emojisynonym IS NOT NULL"), 4);

  // The engine's prediction reads them: the last word's emoji, weight 1 + 0.2.
  FeScoredEmojiGroup* predicted = feVocabPredictEmoji(module_.vocab, "I like the small cat", 2);
  ASSERT_NE(predicted, nullptr);
  ASSERT_GE(predicted->count, 1);
  EXPECT_STREQ(predicted->items[0].emoji, "🐈");
  EXPECT_FLOAT_EQ(predicted->items[0].score, 1.2f);
  feScoredEmojiGroupFree(&predicted);
}

TEST_F(FixtureLanguageBuild, HeldOutSentencesAreInNoCount) {
  const auto phrases = readLines(dir_ / "out" / "eval-phrases.txt");
  ASSERT_EQ(phrases.size(), fixture_.sentences.size() / 20);
  for (size_t i = 0; i < phrases.size(); ++i) EXPECT_EQ(phrases[i], fixture_.sentences[20 * i + 19]);
  EXPECT_EQ(word("<s>")->staticFreq, static_cast<int>(fixture_.sentences.size() - phrases.size()));
}

TEST_F(FixtureLanguageBuild, TheSameInputsGiveTheSameFolder) {
  CommandLine again = command_;
  again.out = dir_ / "again";
  runBuild(again, nullptr);
  for (const auto& f : report_.files)
    EXPECT_EQ(testing::readFile(dir_ / "out" / f.name), testing::readFile(dir_ / "again" / f.name)) << f.name;
}

TEST_F(FixtureLanguageBuild, ADifferentHeldOutShareChangesThePhrases) {
  CommandLine tenth = command_;
  tenth.out = dir_ / "tenth";
  tenth.settings.heldOut.every = 10;
  runBuild(tenth, nullptr);
  EXPECT_EQ(readLines(dir_ / "tenth" / "eval-phrases.txt").size(), fixture_.sentences.size() / 10);
  CommandLine none = command_;
  none.out = dir_ / "none";
  none.settings.heldOut.every = 0;
  runBuild(none, nullptr);
  EXPECT_TRUE(readLines(dir_ / "none" / "eval-phrases.txt").empty());
}

}  // namespace
}  // namespace wordloombuild
