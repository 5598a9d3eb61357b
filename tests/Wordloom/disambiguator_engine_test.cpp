// The engine value: its files in the mutable folder, adding and removing language modules (with
// and without n-gram files), learning and forgetting, next-word prediction, and the word-shape
// caches.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Wordloom/disambigtools/src/recents.h"
#include "Wordloom/disambigtools/src/unigram.h"
#include "Wordloom/support/SearchTestSupport.h"

using namespace searchtest;

namespace {

// The four UTF-8 bytes of one emoji, written as escapes so that byte comparisons do not depend on
// how the source is stored. A fresh folder's seeded recents put it first.
const char* const kSmiling = "\xF0\x9F\x98\x8A";  // 😊

// A null result gives an empty vector, so a missing answer fails the comparison with the expected
// list instead of crashing the test.
std::vector<std::string> texts(const FeDisambiguatorResults* results) {
  std::vector<std::string> out;
  for (int i = 0; results != nullptr && i < results->count; ++i) out.push_back(textAt(results, i));
  return out;
}

// Returns -1 when the text has no entry, which keeps an absent word apart from a word whose user
// count is 0. The entry belongs to the caller, so the number is read before the entry is freed.
int userFreq(const Fixture& fixture, const char* text) {
  FeVocabEntry* entry = fixture.entry(text);
  const int freq = entry != nullptr ? entry->mutableFreq : -1;
  feVocabEntryFree(&entry);
  return freq;
}

// Tells whether an entry exists, whatever its count: a word unlearned down to 0 is still known, a
// forgotten one is not.
bool known(const Fixture& fixture, const char* text) {
  FeVocabEntry* entry = fixture.entry(text);
  const bool found = entry != nullptr;
  feVocabEntryFree(&entry);
  return found;
}

// The word ids of the fixture's words, by text.
int idOf(const Fixture& fixture, const char* text) {
  // A text without an entry gives 0, so a test that builds on an id first checks that it is above
  // 0.
  FeVocabEntry* entry = fixture.entry(text);
  const int id = entry != nullptr ? entry->wordID : 0;
  feVocabEntryFree(&entry);
  return id;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Engine files

TEST(Engine, AFreshMutableFolderGetsItsCacheAndSeededRecentEmoji) {
  lexicontest::TempDir dir;
  int err = -1;
  FeDisambiguator* engine = feDisambiguatorCreate(dir.path().c_str(), &err);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(err, FE_OK);
  EXPECT_NE(engine->cache, nullptr);
  EXPECT_EQ(engine->nLanguageModules, 0);
  EXPECT_TRUE(lexicontest::exists(dir.file("cache.db")));
  EXPECT_TRUE(lexicontest::exists(dir.file("emojirecents.db")));

  FeRecentsArray* top = feDisambiguateEmojiRecentTopN(engine, 3);
  ASSERT_NE(top, nullptr);
  ASSERT_GE(top->count, 1);
  EXPECT_STREQ(top->entries[0].text, kSmiling);
  feRecentsArrayFree(&top);

  // Using an emoji puts it ahead of the seeded ones, so the list of one below holds this emoji.
  EXPECT_TRUE(feDisambiguatorEmojiRecentAdd(engine, "\xF0\x9F\x8D\x95"));
  top = feDisambiguateEmojiRecentTopN(engine, 1);
  EXPECT_STREQ(top->entries[0].text, "\xF0\x9F\x8D\x95");
  feRecentsArrayFree(&top);
  feDisambiguatorFree(&engine);
  // Freeing goes through the pointer's address and leaves it null, so the variable can be reused
  // for the second engine.
  EXPECT_EQ(engine, nullptr);

  // A second engine over the same folder keeps the user's recents instead of seeding again.
  engine = feDisambiguatorCreate(dir.path().c_str(), &err);
  top = feDisambiguateEmojiRecentTopN(engine, 1);
  EXPECT_STREQ(top->entries[0].text, "\xF0\x9F\x8D\x95");
  feRecentsArrayFree(&top);
  feDisambiguatorFree(&engine);
}

TEST(Engine, ACacheFileThatIsNoDatabaseIsReplaced) {
  lexicontest::TempDir dir;
  // These bytes lack the header every SQLite file starts with, so SQLite cannot use the file as a
  // database.
  lexicontest::writeFile(dir.file("cache.db"), std::string(4096, 'x'));
  int err = -1;
  FeDisambiguator* engine = feDisambiguatorCreate(dir.path().c_str(), &err);
  ASSERT_NE(engine->cache, nullptr);
  // SQLite reads a file lazily, so a non-null handle alone proves little. Creating a table forces
  // it to read the header and write to the file.
  EXPECT_EQ(sqlite3_exec(engine->cache, "CREATE TABLE probe (x INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
  feDisambiguatorFree(&engine);
  // A second connection, opened after the engine is gone, shows that the table reached the file on
  // disk.
  lexicontest::Db db(dir.file("cache.db"));
  EXPECT_EQ(db.integer("SELECT count(*) FROM sqlite_master WHERE name = 'probe'"), 1);
}

TEST(Engine, AMissingRecentsFolderIsAWarningNotAFailure) {
  int err = -1;
  // The error code and the pointer are separate answers: the engine exists although the code is
  // not FE_OK. Both handles are then null, and the emoji calls have to answer null and false
  // without them.
  FeDisambiguator* engine = feDisambiguatorCreate("/nonexistent/orvala/folder", &err);
  ASSERT_NE(engine, nullptr);
  EXPECT_NE(err, FE_OK);
  EXPECT_EQ(engine->recents, nullptr);
  EXPECT_EQ(engine->cache, nullptr);
  EXPECT_EQ(feDisambiguateEmojiRecentTopN(engine, 3), nullptr);
  EXPECT_FALSE(feDisambiguatorEmojiRecentAdd(engine, kSmiling));
  feDisambiguatorFree(&engine);
}

// ---------------------------------------------------------------------------------------------
// Modules

TEST(Engine, ALanguageWithoutNgramFilesLoadsWithoutAStore) {
  Fixture fixture(false);
  // Nothing has been written under this prefix. Absent n-gram files leave ngrams null and the load
  // still succeeds; the next test shows that a file which exists but cannot be read is an error.
  const std::string prefix = fixture.referenceDir() + "/ngrams";
  ASSERT_EQ(fixture.load(prefix.c_str()), FE_OK);
  ASSERT_EQ(fixture.engine()->nLanguageModules, 1);
  EXPECT_EQ(fixture.module()->ngrams, nullptr);
  EXPECT_NE(fixture.module()->unigrams, nullptr);
  // Right after loading, the index has no changes waiting for the cache; learning a word is what
  // sets this flag.
  EXPECT_FALSE(fixture.module()->unigrams->dirty);
  EXPECT_STREQ(feLanguageModuleLanguage(fixture.module()), "en");
  Results results = fixture.searchWord("hello");
  ASSERT_GT(results->count, 0);
  EXPECT_EQ(textAt(results.get(), 0), "hello");
}

TEST(Engine, BrokenNgramFilesFailTheModule) {
  Fixture fixture(false);
  const std::string prefix = fixture.referenceDir() + "/ngrams";
  lexicontest::writeFile(prefix + "ngram", "not a store\n");
  EXPECT_NE(fixture.load(prefix.c_str()), FE_OK);
  // The failed load must leave no half-added module behind.
  EXPECT_EQ(fixture.engine()->nLanguageModules, 0);
}

TEST(Engine, NgramsOfTheContextChooseBetweenCandidates) {
  Fixture fixture(true);
  const std::string prefix = fixture.referenceDir() + "/ngrams";
  // The first load runs without n-grams because the bigram is made of word ids, and those can be
  // looked up only once the lexicon is open.
  ASSERT_EQ(fixture.load(), FE_OK);
  // "good" is followed by "night" far more often than by anything else.
  const int good = idOf(fixture, "good");
  const int night = idOf(fixture, "night");
  ASSERT_GT(good, 0);
  ASSERT_GT(night, 0);
  FeNgram* bigram = feNgramCreate(2);
  // The two ids go in at 1 and 2; index 0 is not a word slot and stays as feNgramCreate left it.
  bigram[1] = static_cast<uint32_t>(good);
  bigram[2] = static_cast<uint32_t>(night);
  // A log probability this near 0 makes the pair almost certain: about 0.90 with natural
  // logarithms, 0.79 with base 10.
  const float logProb = -0.1f;
  FeNgramStore* store = feNgramStoreCreate(1, 2, 2);
  ASSERT_TRUE(feNgramStoreFill(store, 1, &bigram, &logProb));
  int err = -1;
  feNgramStoreSerialize(store, prefix.c_str(), &err);
  ASSERT_EQ(err, FE_OK);
  feNgramStoreFree(&store);
  feNgramFree(&bigram);

  // The n-gram files were written after the module had loaded, so it is removed and added again to
  // read them.
  ASSERT_TRUE(feDisambiguatorRemoveLanguageModule(fixture.engine(), "en"));
  ASSERT_EQ(fixture.addModule(prefix.c_str()), FE_OK);
  ASSERT_NE(fixture.module()->ngrams, nullptr);

  // "night" with its last letter mistyped: after "good" the stored bigram lifts its word
  // probability far above the unigram estimate it gets without context.
  Taps taps = fixture.taps("nighr");
  Results plain = fixture.search(taps.get());
  Taps withContext = fixture.taps("nighr", "good");
  Results after = fixture.search(withContext.get());
  const int i = indexOf(after.get(), "night");
  ASSERT_EQ(i, 0) << listing(after.get());
  const int j = indexOf(plain.get(), "night");
  ASSERT_GE(j, 0) << listing(plain.get());
  // Both searches use the same taps, so the comparison is on pW, the word's own probability, and
  // not on the score. The factor of ten keeps a small numeric difference from passing as the
  // effect of the context.
  EXPECT_GT(after->results[i]->pW, plain->results[j]->pW * 10.0f);
}

TEST(Engine, RemovingAModuleLowersTheCount) {
  Fixture fixture(false);
  ASSERT_EQ(fixture.load(), FE_OK);
  // A second module over its own copy of the user's database.
  int err = -1;
  // This layout is 2-D while the fixture's is 1-D. Both modules are "en", so the layout kind is
  // what tells them apart after the removal.
  FeKeyboardLayout* layout = makeLayout(true);
  feDisambiguatorAddLanguageModule(fixture.engine(), layout, (fixture.mutableDir() + "/second.ver").c_str(),
                                   (fixture.mutableDir() + "/second.db").c_str(),
                                   (fixture.referenceDir() + "/reference.ver").c_str(),
                                   (fixture.referenceDir() + "/reference.db").c_str(), nullptr, &err);
  // The caller gives up its layout straight after the add, yet the module's layout is read at the
  // end of the test: it has to outlast this call.
  feKeyboardLayoutFree(&layout);
  ASSERT_EQ(err, FE_OK);
  ASSERT_EQ(fixture.engine()->nLanguageModules, 2);
  // No module has this language, so the call reports false and must leave both in place, or the
  // count of 1 below would not come out.
  EXPECT_FALSE(feDisambiguatorRemoveLanguageModule(fixture.engine(), "fr"));
  // Both modules match "en", and one call removes one of them, the first.
  EXPECT_TRUE(feDisambiguatorRemoveLanguageModule(fixture.engine(), "en"));
  ASSERT_EQ(fixture.engine()->nLanguageModules, 1);
  EXPECT_TRUE(fixture.module()->layout->is2d);  // the first was removed, the second stays
}

TEST(Engine, AMissingReferenceAddsNoModule) {
  lexicontest::TempDir dir;
  int err = -1;
  FeDisambiguator* engine = feDisambiguatorCreate(dir.path().c_str(), &err);
  FeKeyboardLayout* layout = makeLayout(false);
  feDisambiguatorAddLanguageModule(engine, layout, dir.file("main.ver").c_str(), dir.file("main.db").c_str(),
                                   dir.file("none.ver").c_str(), dir.file("none.db").c_str(), nullptr, &err);
  EXPECT_NE(err, FE_OK);
  EXPECT_EQ(engine->nLanguageModules, 0);
  // With no module to ask, the prediction is null and not an empty list, even when the parameters
  // are null too.
  EXPECT_EQ(feDisambiguatorPredict(engine, nullptr, "good"), nullptr);
  feKeyboardLayoutFree(&layout);
  feDisambiguatorFree(&engine);
}

// ---------------------------------------------------------------------------------------------
// Learning and forgetting

class LearningTest : public ::testing::Test {
 protected:
  // The 2-D layout is needed because a test below places a tap by its x and y between two keys.
  LearningTest() : fixture(true) {}
  // A fatal failure here makes gtest skip the test body, so the tests can use the module without
  // checking for it.
  void SetUp() override { ASSERT_EQ(fixture.load(), FE_OK); }
  // gtest builds a new object for every test, so each one starts with its own Fixture and does not
  // depend on which tests ran before.
  Fixture fixture;
};

TEST_F(LearningTest, ALearnedWordRisesAboveAMoreFrequentNeighbour) {
  // A first tap midway between c and v, then a and t: "cat" is far more frequent than "vat".
  Taps taps = fixture.taps("cat");
  FePosition c, v;
  ASSERT_TRUE(feKeyboardLayoutGetPosition(fixture.layout(), 'c', &c));
  ASSERT_TRUE(feKeyboardLayoutGetPosition(fixture.layout(), 'v', &v));
  // c and v are neighbours in one row, so the tap takes their common y and the mean of their x. It
  // lies equally far from both keys, which leaves the choice between "cat" and "vat" to the word
  // frequencies.
  taps->inputs[0].pos = {true, (c.x + v.x) / 2, c.y};

  Results before = fixture.search(taps.get());
  ASSERT_GE(indexOf(before.get(), "vat"), 0) << listing(before.get());
  ASSERT_LT(indexOf(before.get(), "cat"), indexOf(before.get(), "vat"));

  for (int i = 0; i < 50; ++i) ASSERT_TRUE(learnWord(fixture.engine(), "vat", 1, false));
  // Fifty calls of weight 1 add up to exactly 50, so the fifty calls of weight -1 further down
  // bring the count back to 0.
  EXPECT_EQ(userFreq(fixture, "vat"), 50);
  Results after = fixture.search(taps.get());
  EXPECT_EQ(indexOf(after.get(), "vat"), 0) << listing(after.get());

  // Unlearning takes it back down.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(learnWord(fixture.engine(), "vat", -1, false));
  // The count is 0 and not -1: unlearning keeps the vocabulary entry, unlike forgetting.
  EXPECT_EQ(userFreq(fixture, "vat"), 0);
  Results again = fixture.search(taps.get());
  EXPECT_LT(indexOf(again.get(), "cat"), indexOf(again.get(), "vat"));
}

TEST_F(LearningTest, ANewWordIsFoundAndAForgottenOneDisappears) {
  Results unknown = fixture.searchWord("zorbex");
  EXPECT_EQ(indexOf(unknown.get(), "zorbex"), -1);
  EXPECT_FALSE(learnWord(fixture.engine(), "zorbex", -1, false));  // nothing to unlearn
  // The double space checks the splitting: the empty piece between the words must not count as a
  // word that failed to be learned.
  EXPECT_TRUE(feDisambiguatorLearn(fixture.engine(), "zorbex  quixly", 1, false));
  // The flag marks changes that the cache does not hold yet. The searches below find both words
  // all the same, so they need no cache update first.
  EXPECT_TRUE(fixture.module()->unigrams->dirty);
  for (const char* word : {"zorbex", "quixly"}) {
    Results found = fixture.searchWord(word);
    ASSERT_GT(found->count, 0);
    EXPECT_EQ(textAt(found.get(), 0), word) << listing(found.get());
  }

  // One call takes several words, here a learned one and one from the reference lexicon; both must
  // vanish from the results and from the vocabulary.
  EXPECT_TRUE(feDisambiguatorForget(fixture.engine(), "zorbex cat"));
  for (const char* word : {"zorbex", "cat"}) {
    Results gone = fixture.searchWord(word);
    EXPECT_EQ(indexOf(gone.get(), word), -1) << listing(gone.get());
    EXPECT_FALSE(known(fixture, word));
  }
  EXPECT_FALSE(forgetWord(fixture.engine(), "cat"));  // already forgotten

  // Learning a forgotten word brings it back.
  EXPECT_TRUE(learnWord(fixture.engine(), "cat", 1, false));
  Results back = fixture.searchWord("cat");
  EXPECT_EQ(indexOf(back.get(), "cat"), 0) << listing(back.get());
}

TEST_F(LearningTest, CaseOfTheFirstCharacterFollowsTheVocabulary) {
  // Not preserving case: the lower-case form that exists is learned, also past a multi-byte
  // first character.
  EXPECT_TRUE(learnWord(fixture.engine(), "Cat", 1, false));
  EXPECT_EQ(userFreq(fixture, "cat"), 1);
  EXPECT_FALSE(known(fixture, "Cat"));
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // c of "clair" would become part of \x89. The other accented words here are split for the same
  // reason.
  EXPECT_TRUE(learnWord(fixture.engine(),
                        "\xC3\x89"
                        "clair",
                        1, false));  // "Éclair"
  EXPECT_EQ(userFreq(fixture,
                     "\xC3\xA9"
                     "clair"),
            1);  // "éclair"
  EXPECT_FALSE(known(fixture,
                     "\xC3\x89"
                     "clair"));

  // Preserving case: the capitalised form becomes a word of its own.
  EXPECT_TRUE(learnWord(fixture.engine(), "Cat", 1, true));
  EXPECT_EQ(userFreq(fixture, "Cat"), 1);
  // Learning the capitalised form must not count for the lower-case word too, which stays at the 1
  // it got from the first call.
  EXPECT_EQ(userFreq(fixture, "cat"), 1);

  // Decomposed input is learned in its composed form.
  EXPECT_TRUE(learnWord(fixture.engine(),
                        "e\xCC\x81"
                        "clair",
                        1, true));
  // An e followed by the combining acute accent (CC 81) composes to the single character C3 A9.
  // The count is 2 because this adds to the 1 from the capitalised word learned above, so the
  // order of these steps matters.
  EXPECT_EQ(userFreq(fixture,
                     "\xC3\xA9"
                     "clair"),
            2);

  // Forgetting tries the text, its lower case, then that with a capital first character.
  EXPECT_TRUE(forgetWord(fixture.engine(), "PARIS"));
  EXPECT_FALSE(known(fixture, "Paris"));
  EXPECT_TRUE(forgetWord(fixture.engine(),
                         "\xC3\x89"
                         "CLAIR"));
  EXPECT_FALSE(known(fixture,
                     "\xC3\xA9"
                     "clair"));
}

TEST_F(LearningTest, WordsThatCannotBeLearned) {
  EXPECT_FALSE(learnWord(fixture.engine(), "", 1, false));
  // The bytes FF and FE cannot occur in UTF-8, so the text is invalid and is refused.
  EXPECT_FALSE(learnWord(fixture.engine(), "\xFF\xFE", 1, false));
  // These two calls pin the limit from both sides: 129 letters are refused, 128 are still learned.
  EXPECT_FALSE(learnWord(fixture.engine(), std::string(129, 'q').c_str(), 1, false));
  EXPECT_TRUE(learnWord(fixture.engine(), std::string(128, 'q').c_str(), 1, false));
  // Spaces alone hold no word, and learning nothing is reported as false.
  EXPECT_FALSE(feDisambiguatorLearn(fixture.engine(), "   ", 1, false));
  EXPECT_FALSE(forgetWord(fixture.engine(), "neverseen"));
}

// ---------------------------------------------------------------------------------------------
// Next-word prediction

TEST_F(LearningTest, PredictionGivesTheStoredNextWordsOrTheMostFrequent) {
  const FeDisambiguateParams params = objectParams(true, false);
  // The last word decides and its capital does not matter: "Good" gives the next words stored for
  // "good".
  Results afterGood(feDisambiguatorPredict(fixture.engine(), &params, "it was a Good"));
  ASSERT_NE(afterGood, nullptr);
  EXPECT_EQ(afterGood->capacity, 3);
  EXPECT_EQ(texts(afterGood.get()), (std::vector<std::string>{"morning", "day", "night"}));
  EXPECT_FLOAT_EQ(afterGood->results[0]->score, 1.0f);
  EXPECT_FLOAT_EQ(afterGood->results[0]->pW, 1.0f);
  EXPECT_STREQ(afterGood->results[0]->language, "en");

  // Three ways to have no stored next words: an unknown last word, no text, and a known word
  // followed by a comma. All fall back to the most frequent words.
  for (const char* context : {"an unknownword", "", "good, "}) {
    Results fallback(feDisambiguatorPredict(fixture.engine(), &params, context));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(texts(fallback.get()), (std::vector<std::string>{"the", "and", "you"})) << context;
  }

  // A forgotten next word is left out.
  ASSERT_TRUE(forgetWord(fixture.engine(), "day"));
  Results withoutDay(feDisambiguatorPredict(fixture.engine(), &params, "good"));
  // The gap is not filled: once stored next words exist, the list stays at two and is not topped
  // up from the most frequent words.
  EXPECT_EQ(texts(withoutDay.get()), (std::vector<std::string>{"morning", "night"}));
}

// ---------------------------------------------------------------------------------------------
// Emoji prediction

TEST_F(LearningTest, EmojiPredictionScoresTheWordsAndFillsWithRecentEmoji) {
  Results pizza(feDisambiguatorPredictEmoji(fixture.engine(), "i would like pizza", 10));
  ASSERT_NE(pizza, nullptr);
  EXPECT_EQ(pizza->capacity, 10);
  ASSERT_EQ(pizza->count, 10);
  EXPECT_EQ(textAt(pizza.get(), 0), "\xF0\x9F\x8D\x95");
  EXPECT_GT(pizza->results[0]->score, 0.0f);
  for (int i = 0; i < pizza->count; ++i) EXPECT_TRUE(pizza->results[i]->isEmoji);
  // The places no word supports hold the seeded recent emoji, the latest first.
  EXPECT_EQ(textAt(pizza.get(), 1), kSmiling);

  // Without any text no word can support an emoji, so all three places come from the recents.
  Results recentOnly(feDisambiguatorPredictEmoji(fixture.engine(), "", 3));
  ASSERT_NE(recentOnly, nullptr);
  ASSERT_EQ(recentOnly->count, 3);
  EXPECT_EQ(textAt(recentOnly.get(), 0), kSmiling);

  uint8_t* blob = nullptr;
  int length = 0;
  // The lookup succeeds for the capitalised form. On success the caller owns the blob and releases
  // it with free().
  EXPECT_TRUE(sqlLookupEmojiBlob(fixture.engine(), "Pizza", &blob, &length));
  EXPECT_GT(length, 0);
  free(blob);
  EXPECT_FALSE(sqlLookupEmojiBlob(fixture.engine(), "cat", &blob, &length));
}

// ---------------------------------------------------------------------------------------------
// Word-shape caches

TEST(EngineCaches, LearnedWordsReachTheCacheAndSurviveARestart) {
  Fixture fixture(false);
  ASSERT_EQ(fixture.load(), FE_OK);
  ASSERT_TRUE(learnWord(fixture.engine(), "zorbex", 1, false));
  ASSERT_TRUE(fixture.module()->unigrams->dirty);
  feDisambiguatorUpdateCaches(fixture.engine());
  EXPECT_FALSE(fixture.module()->unigrams->dirty);

  // The same folders again: the index comes from the cache and knows the learned word.
  ASSERT_TRUE(feDisambiguatorRemoveLanguageModule(fixture.engine(), "en"));
  ASSERT_EQ(fixture.addModule(), FE_OK);
  // The flag shows which way the index came; finding the word alone would not, since a rebuild
  // from the lexicon finds it as well.
  EXPECT_TRUE(fixture.module()->unigrams->loadedFromCache);
  Results found = fixture.searchWord("zorbex");
  ASSERT_GT(found->count, 0);
  EXPECT_EQ(textAt(found.get(), 0), "zorbex");

  // Rebuilding bypasses the cache. The learned word is still found, so it comes from the lexicon
  // and not just from the cached index.
  feRebuildUnigram(fixture.engine());
  EXPECT_FALSE(fixture.module()->unigrams->loadedFromCache);
  Results rebuilt = fixture.searchWord("zorbex");
  ASSERT_GT(rebuilt->count, 0);
  EXPECT_EQ(textAt(rebuilt.get(), 0), "zorbex");
}

// A main.db built afresh from the reference (here: a damaged one rebuilt) gives learned words the
// ids that older ones had: the cached word shapes of the old ids must not survive it.
TEST(EngineCaches, ARebuiltLexiconDropsTheCachedShapesOfTheOldIds) {
  Fixture fixture(false);
  ASSERT_EQ(fixture.load(), FE_OK);
  ASSERT_TRUE(learnWord(fixture.engine(), "zorblaxian", 1, false));
  // The id is noted while the old lexicon still exists, to prove later that another word received
  // it.
  const int oldId = idOf(fixture, "zorblaxian");
  // This writes the old word's shape to the cache under that id; without it there would be nothing
  // stale to drop.
  feDisambiguatorUpdateCaches(fixture.engine());
  ASSERT_TRUE(feDisambiguatorRemoveLanguageModule(fixture.engine(), "en"));
  std::ofstream(fixture.mutableDir() + "/main.db", std::ios::binary | std::ios::trunc) << std::string(8192, '\x5a');
  // The code reports the damage, yet the module is usable: the next lines learn a word with it.
  ASSERT_EQ(fixture.addModule(), FE_ERR_DB_BROKEN);  // rebuilt, with nothing to carry over
  ASSERT_FALSE(known(fixture, "zorblaxian"));
  ASSERT_TRUE(learnWord(fixture.engine(), "quokkaish", 1, false));
  // Checks the premise of the test: the new word really has the old word's id.
  ASSERT_EQ(idOf(fixture, "quokkaish"), oldId);

  // A surviving shape would lead these taps to the old id, which now names "quokkaish", and that
  // word would turn up for taps it does not resemble.
  Results shape = fixture.searchWord("zorblaxian");
  EXPECT_EQ(indexOf(shape.get(), "quokkaish"), -1) << listing(shape.get());
  feDisambiguatorUpdateCaches(fixture.engine());
  ASSERT_TRUE(feDisambiguatorRemoveLanguageModule(fixture.engine(), "en"));
  // The second round checks the cache written after the rebuild: main.db is sound again, so the
  // code is FE_OK, and the shape stored for the reused id belongs to the new word.
  ASSERT_EQ(fixture.addModule(), FE_OK);
  Results found = fixture.searchWord("quokkaish");
  ASSERT_NE(found, nullptr);
  ASSERT_GT(found->count, 0);
  EXPECT_EQ(textAt(found.get(), 0), "quokkaish") << listing(found.get());
}

TEST(EngineCaches, PurgingDropsOneLayoutOrAFileThatIsNoDatabase) {
  Fixture fixture(true);
  ASSERT_EQ(fixture.load(), FE_OK);
  const std::string cache = fixture.mutableDir() + "/cache.db";
  {
    // The inner block closes this connection before the purge opens the file. The row it counts
    // was written by loading the module, so the purge has something to remove.
    lexicontest::Db db(cache);
    ASSERT_EQ(db.integer("SELECT count(*) FROM stores WHERE layoutMode = '2d'"), 1);
  }
  fePurgeCaches(cache.c_str(), "qwerty", "en", true);
  {
    lexicontest::Db db(cache);
    EXPECT_EQ(db.integer("SELECT count(*) FROM stores WHERE layoutMode = '2d'"), 0);
    EXPECT_EQ(db.integer("SELECT count(*) FROM trees WHERE layoutMode = '2d'"), 0);
  }

  lexicontest::TempDir other;
  const std::string junk = other.file("cache.db");
  lexicontest::writeFile(junk, std::string(2048, 'j'));
  // Rows cannot be deleted from a file that is no database, so the whole file goes.
  fePurgeCaches(junk.c_str(), "qwerty", "en", true);
  EXPECT_FALSE(lexicontest::exists(junk));
}

TEST(EngineUserData, TheMutableOperationsClearTheCodeAndForward) {
  Fixture fixture(false);
  ASSERT_EQ(fixture.load(), FE_OK);
  // Gives the export a user's word to carry; the steps then run as export, reset, import, each
  // using what the one before left.
  ASSERT_TRUE(learnWord(fixture.engine(), "zorbex", 1, false));
  const std::string db = fixture.mutableDir() + "/main.db";
  const std::string exportDb = fixture.mutableDir() + "/export.db";
  const std::string exportVer = fixture.mutableDir() + "/export.ver";
  int err = -1;
  EXPECT_TRUE(feDisambiguatorExportMutable(db.c_str(), exportVer.c_str(), exportDb.c_str(), &err));
  EXPECT_EQ(err, FE_OK);
  // The code is put back to -1 before each call, so an FE_OK left by the previous call cannot pass
  // for this one's.
  err = -1;
  EXPECT_TRUE(feDisambiguatorResetMutable(db.c_str(), &err));
  EXPECT_EQ(err, FE_OK);
  err = -1;
  EXPECT_TRUE(feDisambiguatorImportMutable(db.c_str(), exportVer.c_str(), exportDb.c_str(), &err));
  EXPECT_EQ(err, FE_OK);
  err = -1;
  EXPECT_FALSE(
      feDisambiguatorImportMutable(db.c_str(), (exportVer + ".none").c_str(), (exportDb + ".none").c_str(), &err));
  EXPECT_NE(err, FE_OK);
}

// ---------------------------------------------------------------------------------------------
// Damaged and shared user folders

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putFileBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are written out
  // before the caller goes on.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The main.db.corrupt-* files beside main.db.
std::vector<std::string> setAsideFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    if (entry.path().filename().string().rfind("main.db.corrupt-", 0) == 0) out.push_back(entry.path());
  }
  return out;
}

}  // namespace

// Single flipped bytes anywhere in main.db: no start aborts, a start either loads or fails with a
// code, and the damaged file is never deleted (it stays, or is set aside whole).
TEST(EngineDamage, FlippedBytesOfMainDbNeverAbortOrDeleteTheUsersFile) {
  Fixture fixture(false);
  ASSERT_EQ(fixture.load(), FE_OK);
  for (const char* word : {"zorbex", "quokkaish", "blargon"}) ASSERT_TRUE(learnWord(fixture.engine(), word, 3, false));
  feDisambiguatorUpdateCaches(fixture.engine());
  ASSERT_TRUE(feDisambiguatorRemoveLanguageModule(fixture.engine(), "en"));
  const std::string mainDb = fixture.mutableDir() + "/main.db";
  // The copy is taken once the module is removed, and each round starts from it, so damage does
  // not add up from flip to flip.
  const std::string sound = fileBytes(mainDb);
  // The fixed seed repeats the same offsets from run to run with one standard library; another
  // library's distribution may map the same random numbers differently.
  std::mt19937 random(47);
  std::uniform_int_distribution<size_t> offsets(0, sound.size() - 1);
  for (int flip = 0; flip < 30; ++flip) {
    // Leftovers of the previous round go first, so that aside[0] below belongs to this flip.
    for (const std::string& aside : setAsideFiles(fixture.mutableDir())) std::filesystem::remove(aside);
    std::string damaged = sound;
    const size_t offset = offsets(random);
    // XOR with a non-zero value changes the byte whatever it held: 00 becomes 5A, and 5A becomes
    // 00.
    damaged[offset] = static_cast<char>(damaged[offset] ^ 0x5A);
    putFileBytes(mainDb, damaged);
    const int err = fixture.addModule();
    const std::vector<std::string> aside = setAsideFiles(fixture.mutableDir());
    if (!aside.empty()) {
      EXPECT_EQ(fileBytes(aside[0]), damaged) << "offset " << offset;
    } else {
      // With nothing set aside there are two good outcomes: the file still holds the damaged
      // bytes, or the load succeeded and may have written to it.
      EXPECT_TRUE(fileBytes(mainDb) == damaged || err == FE_OK) << "offset " << offset;
    }
    // The module count is asked and not the code, because a rebuilt lexicon gives a module along
    // with an error code. Without a module, the code has to be an error.
    if (fixture.engine()->nLanguageModules == 1) {
      Results results = fixture.searchWord("zorbex");
      EXPECT_NE(results, nullptr) << "offset " << offset;
      ASSERT_TRUE(feDisambiguatorRemoveLanguageModule(fixture.engine(), "en"));
    } else {
      EXPECT_NE(err, FE_OK) << "offset " << offset;
    }
  }
}

// Two engines on one user folder, as the keyboard and the app can briefly be: they learn at the
// same time, wait for each other's locks, and every word either reports learned is kept.
TEST(EngineSharing, TwoEnginesOnOneFolderLearnAtOnceAndKeepEveryWord) {
  Fixture first(false);
  ASSERT_EQ(first.load(), FE_OK);
  int err = -1;
  FeDisambiguator* second = feDisambiguatorCreate(first.mutableDir().c_str(), &err);
  ASSERT_NE(second, nullptr);
  feDisambiguatorAddLanguageModule(second, first.layout(), (first.mutableDir() + "/main.ver").c_str(),
                                   (first.mutableDir() + "/main.db").c_str(),
                                   (first.referenceDir() + "/reference.ver").c_str(),
                                   (first.referenceDir() + "/reference.db").c_str(), nullptr, &err);
  ASSERT_EQ(err, FE_OK);
  // Each thread appends to its own vector, so the test needs no lock of its own.
  std::vector<std::string> learned[2];
  auto learn = [&](FeDisambiguator* engine, int who) {
    for (int i = 0; i < 60; ++i) {
      // The prefix keeps the two sets apart: one engine learns zorb0x to zorb59x, the other quok0x
      // to quok59x.
      const std::string word = std::string(who == 0 ? "zorb" : "quok") + std::to_string(i) + "x";
      if (learnWord(engine, word.c_str(), 1, false)) learned[who].push_back(word);
      // At i = 0, 20 and 40 both engines also write their caches, which adds contention on the
      // shared cache file to that on the lexicon.
      if (i % 20 == 0) feDisambiguatorUpdateCaches(engine);
    }
  };
  std::thread other([&] { learn(second, 1); });
  learn(first.engine(), 0);
  // The join comes before the vectors are read and before the second engine is freed, since the
  // thread uses both.
  other.join();
  for (const auto& words : learned) {
    // All 60 must be reported as learned, so waiting for the other engine's lock may not end in a
    // refusal.
    EXPECT_EQ(words.size(), 60u);
    // Both sets are looked up through the first engine, so it must also see the words that the
    // second one wrote.
    for (const std::string& word : words) EXPECT_TRUE(known(first, word.c_str())) << word;
  }
  feDisambiguatorFree(&second);
}
