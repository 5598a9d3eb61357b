// An interrupted statement (the engine object interrupts a running search when it goes to the
// background) is a cancel: reads answer nothing, writes are rolled back, nothing stops the program.
// A progress handler that asks to stop interrupts every statement exactly as sqlite3_interrupt
// interrupts a running one.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"
#include "Wordloom/support/LexiconTestSupport.h"

namespace {

int stopEverything(void*) { return 1; }

class InterruptedStatement : public ::testing::Test {
 protected:
  void SetUp() override {
    lexicontest::writeReference(dir.path(), {{"hello", 300, 0}, {"world", 200, 0}}, 1);
    int err = -1;
    lexicontest::LexiconPaths paths(dir.path(), dir.path());
    db = paths.initialize(&err);
    ASSERT_NE(db, nullptr);
  }
  void TearDown() override { sqlite3_close_v2(db); }

  void interruptEverything(bool on) {
    sqlite3_progress_handler(db, on ? 1 : 0, on ? stopEverything : nullptr, nullptr);
  }

  lexicontest::TempDir dir;
  sqlite3* db = nullptr;
};

TEST_F(InterruptedStatement, ALookupAnswersNothing) {
  FeVocab* vocab = feVocabCreate(db);
  ASSERT_NE(vocab, nullptr);
  interruptEverything(true);
  EXPECT_EQ(feVocabMatch(vocab, "hello", true), nullptr);
  interruptEverything(false);
  FeVocabEntry* entry = feVocabMatch(vocab, "hello", true);
  ASSERT_NE(entry, nullptr);  // the statement works again afterwards
  EXPECT_STREQ(entry->text, "hello");
  feVocabEntryFree(&entry);
  feVocabFree(&vocab);
}

TEST_F(InterruptedStatement, AWriteInATransactionIsRolledBack) {
  feLazyExec(db, "BEGIN TRANSACTION");
  feLazyExec(db, "UPDATE vocab SET flags = 2 WHERE text = 'hello'");
  interruptEverything(true);
  feLazyExec(db, "UPDATE vocab SET flags = 2 WHERE text = 'world'");
  interruptEverything(false);
  EXPECT_TRUE(sqlite3_get_autocommit(db));  // no transaction is left open
  lexicontest::Db check(db);
  EXPECT_EQ(check.integer("SELECT COUNT(*) FROM vocab WHERE flags = 2"), 0);
  feLazyExec(db, "BEGIN TRANSACTION");  // and the next one starts normally
  feLazyExec(db, "END TRANSACTION");
}

TEST_F(InterruptedStatement, ATransactionEndedByTheInterruptNeedsNoEnd) {
  // The interrupt can strike the BEGIN itself or roll back the transaction mid-way; either way
  // the search's closing END has nothing left to end, and must not stop the program.
  interruptEverything(true);
  feLazyExec(db, "BEGIN TRANSACTION");
  interruptEverything(false);
  EXPECT_TRUE(sqlite3_get_autocommit(db));
  feEndInterruptibleTransaction(db);

  feLazyExec(db, "BEGIN TRANSACTION");
  interruptEverything(true);
  feLazyExec(db, "UPDATE vocab SET flags = 2 WHERE text = 'hello'");
  interruptEverything(false);
  feEndInterruptibleTransaction(db);
  EXPECT_TRUE(sqlite3_get_autocommit(db));

  feLazyExec(db, "BEGIN TRANSACTION");  // an uninterrupted one still ends as usual
  feLazyExec(db, "UPDATE vocab SET flags = 4 WHERE text = 'world'");
  feEndInterruptibleTransaction(db);
  EXPECT_TRUE(sqlite3_get_autocommit(db));
  lexicontest::Db check(db);
  EXPECT_EQ(check.integer("SELECT flags FROM vocab WHERE text = 'world'"), 4);
}

}  // namespace
