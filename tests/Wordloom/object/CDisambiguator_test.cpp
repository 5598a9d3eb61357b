// The engine object: loading and its failures, requests and their cancellation, results on the
// main queue, reloads with work in flight, the bounded wait of predictNext, the background and
// the periodic cache flush. Threaded: these tests also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/OperationQueue.h"
#include "Platform/foundation/RunLoop.h"
#include "Wordloom/CDisambiguator.h"
#include "Wordloom/disambigtools/src/disambiguator.h"
#include "Wordloom/disambigtools/src/unigram.h"
#include "Wordloom/disambigtools/src/vocab.h"
#include "Wordloom/support/ObjectTestSupport.h"

namespace wordloom {
namespace {

using objecttest::LanguageFolders;
using objecttest::loadEngine;
using objecttest::QueueGate;
using objecttest::RecordingDelegate;
using objecttest::settle;
using objecttest::tapsOf;

class CDisambiguatorTest : public ::testing::Test {
 protected:
  // The main run loop belongs to the whole process, while the completions queued on it capture
  // locals of a test body by reference. Resetting it on both sides of a test keeps one test's
  // leftovers from running in the next.
  void SetUp() override { platform::RunLoop::main().reset(); }
  void TearDown() override { platform::RunLoop::main().reset(); }

  // text|flags|userFreq of the word in the user's lexicon, "" when it is not there.
  std::string userWord(const std::string& word) {
    // This is a second, read-only connection to the file, so it sees what the engine has already
    // written and nothing still queued. Call settle before asking.
    lexicontest::Db db(folders.mutableDir + "/main.db", SQLITE_OPEN_READONLY);
    for (const std::string& row : db.words()) {
      // The bar is part of the prefix, so a longer word that merely starts with this one does not
      // match. rfind with position 0 tests just the start of the row.
      if (row.rfind(word + "|", 0) == 0) return row;
    }
    return "";
  }

  LanguageFolders folders;
  std::shared_ptr<DisambiguatorLayout> layout = DisambiguatorLayout::basicQwertyLayout2d();
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(CDisambiguatorTest, LoadCompletesOnTheMainQueue) {
  bool onMain = false;
  // The error of -1 stands for "not called yet"; the wait below ends when the completion
  // overwrites it.
  LoadResult result{-1, ""};
  auto engine =
      CDisambiguator::initWithReferenceDir(folders.referenceDir, folders.mutableDir, layout, [&](const LoadResult& r) {
        onMain = platform::isMainThread();
        result = r;
      });
  // The completion needs the main run loop to turn, so the test has to drive it here; blocking
  // this thread instead would keep the result from arriving.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return result.error != -1; }, 30.0));
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(result.loaded()) << result.message;
  EXPECT_TRUE(engine->isLoaded());
  EXPECT_TRUE(engine->is2d());
  EXPECT_TRUE(std::filesystem::exists(folders.mutableDir + "/main.db"));
  EXPECT_TRUE(icuWasLoaded.load());
}

TEST_F(CDisambiguatorTest, AFailedLoadSaysSoAndLeavesTheObjectUnloaded) {
  struct Case {
    const char* name;
    std::optional<std::string> referenceDir;
    std::optional<std::string> mutableDir;
  };
  const std::string empty = folders.subdir("empty");
  // A regular file stands where a parent folder is needed, so the folder below it cannot be
  // created.
  const std::string blocker = folders.file("blocker");
  lexicontest::writeFile(blocker, "not a folder");
  for (const Case& c :
       {Case{"no reference.db", empty, folders.mutableDir}, Case{"no folders", std::nullopt, std::nullopt},
        Case{"mutable folder under a file", folders.referenceDir, blocker + "/mutable"}}) {
    SCOPED_TRACE(c.name);
    // A separate flag marks the end of the wait, because the error value is itself under test
    // here.
    bool done = false;
    LoadResult result;
    auto engine = CDisambiguator::initWithReferenceDir(c.referenceDir, c.mutableDir, layout, [&](const LoadResult& r) {
      result = r;
      done = true;
    });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return done; }, 30.0));
    EXPECT_FALSE(result.loaded());
    EXPECT_NE(result.error, 0);
    EXPECT_FALSE(result.message.empty());
    EXPECT_FALSE(engine->isLoaded());
    EXPECT_FALSE(engine->is2d());
    // A dead engine answers nothing.
    engine->setDelegate(delegate);
    engine->disambiguateWithInput(tapsOf(*layout, "hello"), "", 3.0, false, false);
    EXPECT_EQ(engine->predictNext("good"), nullptr);
    bool emojiAnswered = false;
    // Unlike a typed request, which is dropped silently, an emoji request still gets its
    // completion called, with null, so a caller waiting for it is not left hanging.
    engine->predictEmojiFromInput("pizza", [&](std::shared_ptr<DisambiguatorResults> r) {
      EXPECT_EQ(r, nullptr);
      emojiAnswered = true;
    });
    // The emoji completion writes to locals of this loop round, so it has to run before the round
    // ends.
    settle(*engine);
    EXPECT_TRUE(delegate->deliveries.empty());
    EXPECT_TRUE(emojiAnswered);
  }
}

TEST_F(CDisambiguatorTest, UnlearnTakesAUseAwayAndNeverGoesBelowZero) {
  auto engine = loadEngine(folders, layout);
  // Each occurrence in the text counts as one use: 2 here, 1 from the next call, and 1 taken away
  // leaves the 2 expected below.
  engine->learn("zorblax zorblax", true);
  engine->learn("zorblax", true);
  engine->unlearn("zorblax", true);
  settle(*engine);
  EXPECT_EQ(userWord("zorblax"), "zorblax|0|2");
  // Three uses are taken from a count of 2. The count stops at 0, and the row stays in the lexicon
  // instead of being removed.
  engine->unlearn("zorblax zorblax zorblax", true);
  settle(*engine);
  EXPECT_EQ(userWord("zorblax"), "zorblax|0|0");
}

TEST_F(CDisambiguatorTest, OnlyTheLatestRequestReachesTheDelegate) {
  auto engine = loadEngine(folders, layout);
  engine->setDelegate(delegate);
  auto first = tapsOf(*layout, "hel");
  auto second = tapsOf(*layout, "hell");
  auto latest = tapsOf(*layout, "hello");
  // The main queue does not turn between these three calls, so even a search that has already
  // finished cannot deliver before the next request replaces it.
  engine->disambiguateWithInput(first, "", 3.0, false, false);
  engine->disambiguateWithInput(second, "", 3.0, false, false);
  engine->disambiguateWithInput(latest, "", 3.0, false, false);
  settle(*engine);
  ASSERT_EQ(delegate->deliveries.size(), 1u);
  // Inputs are compared by identity, which tells which request was answered even if two inputs
  // held the same taps.
  EXPECT_EQ(delegate->deliveries[0].input, latest);
  ASSERT_GT(delegate->deliveries[0].results->count(), 0u);
  EXPECT_EQ(delegate->deliveries[0].results->resultAtIndex(0).text(), "hello");
  EXPECT_EQ(delegate->deliveries[0].results->originalEntry().text(), "hello");
}

TEST_F(CDisambiguatorTest, ANewerRequestCancelsTheQueuedOne) {
  auto engine = loadEngine(folders, layout);
  engine->setDelegate(delegate);
  auto older = tapsOf(*layout, "hrlp");
  auto newer = tapsOf(*layout, "world");
  {
    // The gate holds the queue until the end of this scope, so the older request is still waiting
    // when the newer one arrives. Without it the older search might already be running, which is a
    // different case.
    QueueGate busy(engine->queue());
    engine->disambiguateWithInput(older, "", 3.0, false, false);
    engine->disambiguateWithInput(newer, "", 3.0, false, false);
  }
  settle(*engine);
  ASSERT_EQ(delegate->deliveries.size(), 1u);
  EXPECT_EQ(delegate->deliveries[0].input, newer);
  EXPECT_EQ(delegate->deliveries[0].results->resultAtIndex(0).text(), "world");
}

TEST_F(CDisambiguatorTest, NothingIsDeliveredOnceTheDelegateIsGone) {
  auto engine = loadEngine(folders, layout);
  engine->setDelegate(delegate);
  engine->disambiguateWithInput(tapsOf(*layout, "hello"), "", 3.0, false, false);
  // This waits for the search but does not turn the main queue, so the finished result is still
  // undelivered when the delegate goes away.
  engine->queue().waitUntilAllOperationsAreFinished();
  std::weak_ptr<RecordingDelegate> gone = delegate;
  delegate.reset();
  // The fixture held the last strong reference; the engine must keep a weak one, or the delegate
  // would still be here.
  EXPECT_EQ(engine->delegate(), nullptr);
  // The pending delivery runs now and has to cope with a missing delegate.
  platform::RunLoop::main().drain();
  EXPECT_TRUE(gone.expired());
}

TEST_F(CDisambiguatorTest, ReloadSwapsTheEngineWhileRequestsAreInFlight) {
  // The second language has no "hello" but similar words, so a top result of "jello" shows that
  // the new lexicon answered.
  LanguageFolders other({{"jello", 500}, {"yellow", 300}, {"fellow", 200}});
  auto engine = loadEngine(folders, layout);
  engine->setDelegate(delegate);
  auto layout1d = DisambiguatorLayout::initWithGlyphString("qazwsxedcrfvtgbyhnujmikolp", "en", "qwerty");
  bool reloaded = false;
  std::vector<std::shared_ptr<DisambiguatorInput>> sentWhileLoading;
  for (int i = 0; i < 20; ++i) {
    auto input = tapsOf(*layout, "hello");
    // The state is read before sending. It turns false in round 10 after that round's request and
    // learn have gone out, so round 11 is the first that can be recorded here.
    if (!engine->isLoaded()) sentWhileLoading.push_back(input);
    engine->disambiguateWithInput(input, "", 3.0, false, false);
    engine->learn("zorblax", false);
    if (i == 10) {
      engine->reloadWithReferenceDir(other.referenceDir, other.mutableDir, layout1d,
                                     [&](const LoadResult& r) { reloaded = r.loaded(); });
      EXPECT_FALSE(engine->isLoaded());
    }
    // The answer is ignored; the call mixes a synchronous wait into the queued requests, learns
    // and reload.
    engine->predictNext("good");
  }
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return reloaded; }, 30.0));
  // The taps come from the new layout, since the reload replaced the one the earlier inputs were
  // made for.
  auto last = tapsOf(*layout1d, "jello");
  engine->disambiguateWithInput(last, "", 3.0, false, false);
  settle(*engine);
  EXPECT_TRUE(engine->isLoaded());
  EXPECT_FALSE(engine->is2d());
  ASSERT_FALSE(delegate->deliveries.empty());
  EXPECT_EQ(delegate->deliveries.back().input, last);
  EXPECT_EQ(delegate->deliveries.back().results->resultAtIndex(0).text(), "jello");
  // Requests sent while no language was loaded delivered nothing.
  EXPECT_FALSE(sentWhileLoading.empty());
  // Requests from before the reload may or may not have been delivered, so the check is limited to
  // those sent while unloaded.
  for (const auto& delivery : delegate->deliveries) {
    EXPECT_EQ(std::count(sentWhileLoading.begin(), sentWhileLoading.end(), delivery.input), 0);
  }
  // Words learned before and after the reload went to the language they were typed in.
  EXPECT_EQ(userWord("zorblax"), "zorblax|0|11");
  lexicontest::Db otherDb(other.mutableDir + "/main.db", SQLITE_OPEN_READONLY);
  // Learns sent during the load are kept and applied to the new language, unlike requests. The
  // query counts rows, so the nine later uses still give 1.
  EXPECT_EQ(otherDb.integer("SELECT COUNT(*) FROM vocab WHERE text = 'zorblax'"), 1);
}

TEST_F(CDisambiguatorTest, PredictNextWaitsAtMostHalfASecond) {
  auto notLoaded = CDisambiguator::initWithReferenceDir(folders.referenceDir, folders.mutableDir, layout);
  EXPECT_EQ(notLoaded->predictNext("good"), nullptr);  // before its load has run
  settle(*notLoaded);
  // The first engine is released before another one opens the same folders.
  notLoaded.reset();

  auto engine = loadEngine(folders, layout);
  auto next = engine->predictNext("good");
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(next->count(), 3u);
  EXPECT_EQ(next->resultAtIndex(0).text(), "morning");
  EXPECT_EQ(next->resultAtIndex(2).text(), "night");

  // With the queue held, the prediction cannot start, so predictNext has to give up by itself.
  QueueGate busy(engine->queue());
  const double start = platform::systemUptime();
  EXPECT_EQ(engine->predictNext("good"), nullptr);
  const double waited = platform::systemUptime() - start;
  // The lower bound sits a little under the half second to allow for timer inaccuracy, yet it
  // still rules out an immediate return.
  EXPECT_GE(waited, 0.4);
  EXPECT_LT(waited, 5.0);  // an upper bound, far above the 0.5 s wait
  // The gate must open before settle, which waits for work that is stuck behind it.
  busy.open();
  settle(*engine);  // the late prediction is dropped and freed (the leak checker sees it)
}

TEST_F(CDisambiguatorTest, EnteringTheBackgroundKeepsTheUsersWords) {
  auto engine = loadEngine(folders, layout);
  engine->setDelegate(delegate);
  bool emojiAnswered = false;
  // The result starts out non-null, so the null checked at the end can have come only from the
  // completion.
  std::shared_ptr<DisambiguatorResults> emoji =
      std::make_shared<DisambiguatorResults>(std::vector<std::string>{"x"}, "");
  {
    // Everything below is still queued when the background call arrives. The search and the emoji
    // prediction are then cancelled, while learn, forget and the recent emoji must still be
    // carried out.
    QueueGate busy(engine->queue());
    engine->disambiguateWithInput(tapsOf(*layout, "hello"), "", 3.0, false, false);
    engine->learn("zorblax", true);
    engine->forget("hello world");
    engine->addRecentEmoji("\xF0\x9F\x8D\x95");
    engine->predictEmojiFromInput("pizza", [&](std::shared_ptr<DisambiguatorResults> r) {
      EXPECT_TRUE(platform::isMainThread());
      emoji = std::move(r);
      emojiAnswered = true;
    });
    engine->enteringBackground();
  }
  settle(*engine);
  EXPECT_TRUE(delegate->deliveries.empty());
  EXPECT_TRUE(emojiAnswered);
  EXPECT_EQ(emoji, nullptr);  // cancelled
  EXPECT_EQ(userWord("zorblax"), "zorblax|0|1");
  // Both words have five letters, so substr(6) skips the word and its bar, and stoi reads the
  // flags up to the next bar. A missing row would be an empty string, and substr would throw.
  EXPECT_TRUE(feVocabIsDeleted(std::stoi(userWord("hello").substr(6))));
  EXPECT_TRUE(feVocabIsDeleted(std::stoi(userWord("world").substr(6))));
  lexicontest::Db recents(folders.mutableDir + "/emojirecents.db", SQLITE_OPEN_READONLY);
  EXPECT_EQ(recents.text("SELECT text FROM recentbuffer ORDER BY id DESC LIMIT 1"), "\xF0\x9F\x8D\x95");
}

TEST_F(CDisambiguatorTest, EmojiPredictionAnswersOnTheMainQueue) {
  auto engine = loadEngine(folders, layout);
  std::shared_ptr<DisambiguatorResults> emoji;
  bool answered = false;
  engine->predictEmojiFromInput("i want pizza", [&](std::shared_ptr<DisambiguatorResults> r) {
    EXPECT_TRUE(platform::isMainThread());
    emoji = std::move(r);
    answered = true;
  });
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return answered; }, 30.0));
  ASSERT_NE(emoji, nullptr);
  EXPECT_EQ(emoji->count(), 10u);                                 // the seeded recent emoji fill what no word supports
  EXPECT_EQ(emoji->resultAtIndex(0).text(), "\xF0\x9F\x98\x8A");  // the newest seed

  // An emoji the user just entered comes first.
  engine->addRecentEmoji("\xF0\x9F\x8D\x95");
  // The flag has to be cleared first, or the wait below would return at once with the earlier
  // answer.
  answered = false;
  engine->predictEmojiFromInput("i want pizza", [&](std::shared_ptr<DisambiguatorResults> r) {
    emoji = std::move(r);
    answered = true;
  });
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return answered; }, 30.0));
  ASSERT_NE(emoji, nullptr);
  EXPECT_EQ(emoji->resultAtIndex(0).text(), "\xF0\x9F\x8D\x95");
}

// Many ten-letter words over the keys of the home row, so that a search has work to interrupt.
std::vector<objecttest::Word> crowdedWords(std::vector<std::string>& storage) {
  const std::string keys = "asdfghjkl";
  unsigned seed = 7;
  for (int i = 0; i < 4000; ++i) {
    std::string word;
    for (int k = 0; k < 10; ++k) {
      // A fixed seed gives the same words on each run, and unsigned arithmetic wraps by
      // definition. The next line takes the upper bits because the low bits of such a generator
      // repeat after short periods.
      seed = seed * 1103515245u + 12345u;
      word += keys[(seed >> 16) % keys.size()];
    }
    storage.push_back(word);
  }
  std::vector<objecttest::Word> words;
  // Pointers are taken only after storage is full, since a further push_back could move the
  // strings and invalidate them. The caller owns storage and has to keep it unchanged while the
  // words are in use.
  for (const std::string& w : storage) words.push_back({w.c_str(), 10});
  // The much higher frequency keeps "hello" clear of the 4000 crowded words, which have 10 each.
  words.push_back({"hello", 300});
  return words;
}

TEST_F(CDisambiguatorTest, BackgroundDuringSearchesNeverBreaksLaterWork) {
  std::vector<std::string> storage;
  LanguageFolders crowded(crowdedWords(storage));
  auto engine = loadEngine(crowded, layout);
  engine->setDelegate(delegate);
  auto busyInput = tapsOf(*layout, storage[0].c_str());
  for (int i = 0; i < 30; ++i) {
    engine->disambiguateWithInput(busyInput, "good morning", 3.0, true, true);
    // Let the search start, so that the background meets it running.
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + i % 5));
    engine->enteringBackground();
  }
  // No enteringForeground comes first: work sent after the last background call must run all the
  // same.
  engine->learn("zorblax", true);
  auto after = tapsOf(*layout, "hello");
  engine->disambiguateWithInput(after, "", 3.0, false, false);
  settle(*engine);
  lexicontest::Db db(crowded.mutableDir + "/main.db", SQLITE_OPEN_READONLY);
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM vocab WHERE text = 'zorblax'"), 1);
  ASSERT_FALSE(delegate->deliveries.empty());
  // Some interrupted searches may have finished in time, so the number of deliveries is open and
  // just the last one is checked.
  EXPECT_EQ(delegate->deliveries.back().input, after);
  EXPECT_EQ(delegate->deliveries.back().results->resultAtIndex(0).text(), "hello");
}

// The largest word id the cache holds for the layout, or -1 without an entry.
int cachedMaxWid(const std::string& mutableDir, const DisambiguatorLayout& layout) {
  FeVocab* vocab = feVocabCreateFromFile((mutableDir + "/main.db").c_str());
  sqlite3* cache = nullptr;
  sqlite3_open_v2((mutableDir + "/cache.db").c_str(), &cache, SQLITE_OPEN_READONLY, nullptr);
  FeUnigramStore* store = feUnigramStoreDeserialize(vocab, layout.cLayout(), cache);
  // The value is copied out before the store is freed, and the store goes before the vocab it was
  // read with.
  const int maxWid = store != nullptr ? store->maxWid : -1;
  feUnigramStoreFree(&store);
  sqlite3_close(cache);
  feVocabFree(&vocab);
  return maxWid;
}

int wordId(const std::string& mutableDir, const char* word) {
  // The word is looked up in the file, not in the engine, so a learned word is found once the
  // engine has written it.
  FeVocab* vocab = feVocabCreateFromFile((mutableDir + "/main.db").c_str());
  FeVocabEntry* entry = feVocabMatch(vocab, word, true);
  const int id = entry != nullptr ? entry->wordID : -1;
  feVocabEntryFree(&entry);
  feVocabFree(&vocab);
  return id;
}

TEST_F(CDisambiguatorTest, TheFlushWritesLearnedWordsWithinItsPeriod) {
  auto clock = std::make_shared<platform::VirtualClock>();
  // The clock is replaced before the engine exists, so the flush timer runs on virtual time and
  // whole periods pass without a real wait.
  platform::ScopedClock useClock(clock);
  auto engine = loadEngine(folders, layout);
  engine->enteringForeground();
  engine->learn("zorblax", true);
  settle(*engine);
  const int id = wordId(folders.mutableDir, "zorblax");
  ASSERT_GT(id, 0);
  // The learned word is in main.db already, but the cached store still ends at a lower id:
  // learning alone does not rewrite the cache.
  EXPECT_LT(cachedMaxWid(folders.mutableDir, *layout), id);

  platform::RunLoop::main().runFor(CDisambiguator::kFlushInterval);
  settle(*engine);
  EXPECT_EQ(cachedMaxWid(folders.mutableDir, *layout), id);

  // In the background the timer is stopped: nothing more is written.
  engine->enteringBackground();
  engine->learn("quuxly", true);
  // Three periods pass, so a timer left running would have had several chances to write the new
  // word.
  platform::RunLoop::main().runFor(3 * CDisambiguator::kFlushInterval);
  settle(*engine);
  EXPECT_EQ(cachedMaxWid(folders.mutableDir, *layout), id);
  EXPECT_EQ(platform::RunLoop::main().pendingCount(), 0u);
}

TEST_F(CDisambiguatorTest, SharedInstanceReloadsOnlyForAnotherLoad) {
  int completions = 0;
  auto count = [&](const LoadResult& r) {
    EXPECT_TRUE(r.loaded()) << r.message;
    ++completions;
  };
  auto shared =
      CDisambiguator::sharedDisambiguatorWithReferenceDir(folders.referenceDir, folders.mutableDir, layout, count);
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return completions == 1; }, 30.0));

  // Same folders and a matching layout: no reload, the completion on the next turn.
  auto same = CDisambiguator::sharedDisambiguatorWithReferenceDir(folders.referenceDir, folders.mutableDir,
                                                                  DisambiguatorLayout::basicQwertyLayout2d(), count);
  EXPECT_EQ(same, shared);
  EXPECT_TRUE(shared->isLoaded());
  // The completion must not run inside the call itself, even when there is nothing to load.
  EXPECT_EQ(completions, 1);
  platform::RunLoop::main().drain();
  EXPECT_EQ(completions, 2);

  // Another mode: a reload, not loaded until it ends.
  auto layout1d = DisambiguatorLayout::initWithGlyphString("qazwsxedcrfvtgbyhnujmikolp", "en", "qwerty");
  EXPECT_EQ(
      CDisambiguator::sharedDisambiguatorWithReferenceDir(folders.referenceDir, folders.mutableDir, layout1d, count),
      shared);
  EXPECT_FALSE(shared->isLoaded());
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return completions == 3; }, 30.0));
  EXPECT_TRUE(shared->isLoaded());
  EXPECT_FALSE(shared->is2d());
  // The process-wide object stays; leave it with nothing queued.
  settle(*shared);
}

TEST_F(CDisambiguatorTest, PurgeCachesDropsTheLayoutsTrees) {
  auto engine = loadEngine(folders, layout);
  settle(*engine);
  // The engine is gone before the cache is opened and purged, so it cannot write the entry back.
  engine.reset();
  // Loading alone must have filled the cache; otherwise the -1 after the purge would prove
  // nothing.
  ASSERT_GT(cachedMaxWid(folders.mutableDir, *layout), 0);
  CDisambiguator::purgeCachesAtPath(folders.mutableDir + "/cache.db", "qwerty", "en", true);
  EXPECT_EQ(cachedMaxWid(folders.mutableDir, *layout), -1);
}

}  // namespace
}  // namespace wordloom
