// The bounded result list: sorted by descending score, unique by text, and every result it
// drops handed back to the caller exactly once.
#include <gtest/gtest.h>

#include <string>

#include "Wordloom/disambigtools/src/disambiguator.h"
#include "Wordloom/disambigtools/src/vocab.h"

namespace {
// Each call makes a fresh result. Once it has been offered to a list, either the list holds it or
// the test has to free it.
FeDisambiguatorResult* result(const char* text, float score) {
  return feDisambiguatorResultCreate(feVocabEntryFromText(text), score, "en");
}

// Joins the texts in list order with single spaces, so one string comparison checks order,
// membership and length together. An empty list gives an empty string.
std::string order(const FeDisambiguatorResults* list) {
  std::string out;
  for (int i = 0; i < list->count; ++i) {
    if (i > 0) out += ' ';
    out += list->results[i]->entry->text;
  }
  return out;
}
}  // namespace

TEST(DisambiguatorResults, SameTextKeepsTheBetterScore) {
  FeDisambiguatorResults* list = feDisambiguatorResultsCreate(10);
  EXPECT_EQ(list->literalScore, -1.0f);
  // Null means the list took the result and dropped nothing. Any other return value is the
  // caller's to free, and it may be the very pointer just passed in.
  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, result("the", 0.3f)), nullptr);
  FeDisambiguatorResult* worse = result("the", 0.2f);
  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, worse), worse);
  feDisambiguatorResultFree(&worse);
  // A tie does not count as better: the copy already held stays and the newcomer comes back.
  FeDisambiguatorResult* equal = result("the", 0.3f);
  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, equal), equal);
  feDisambiguatorResultFree(&equal);

  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, result("a", 0.35f)), nullptr);
  // "a" at 0.35 now outranks "the" at 0.3, so the held copy sits at index 1. Its pointer is taken
  // before the insert that removes it from the list.
  FeDisambiguatorResult* old = list->results[1];
  FeDisambiguatorResult* better = result("the", 0.4f);
  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, better), old);
  EXPECT_EQ(old->score, 0.3f);
  feDisambiguatorResultFree(&old);
  // The replacement is placed by its own score, 0.4 over 0.35, and does not inherit the old slot
  // behind "a".
  EXPECT_EQ(order(list), "the a");
  EXPECT_EQ(list->count, 2);
  feDisambiguatorResultsFree(&list);
  EXPECT_EQ(list, nullptr);
}

TEST(DisambiguatorResults, FullListDropsTheLastAndEqualScoresKeepArrivalOrder) {
  FeDisambiguatorResults* list = feDisambiguatorResultsCreate(3);
  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, result("b", 0.5f)), nullptr);
  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, result("c", 0.5f)), nullptr);
  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, result("d", 0.1f)), nullptr);
  EXPECT_EQ(order(list), "b c d");
  FeDisambiguatorResult* low = result("e", 0.05f);
  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, low), low);  // full of better ones
  feDisambiguatorResultFree(&low);
  FeDisambiguatorResult* last = list->results[2];
  // "a" ties with "b" and "c" at 0.5, goes in behind them and pushes out "d" at 0.1.
  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, result("a", 0.5f)), last);
  feDisambiguatorResultFree(&last);
  EXPECT_EQ(order(list), "b c a");
  // A better copy of a text in a full list replaces it without dropping another.
  EXPECT_EQ(std::string(list->results[1]->entry->text), "c");
  FeDisambiguatorResult* oldC = list->results[1];
  EXPECT_EQ(feInsertSortedDisambiguatorResult(list, result("c", 0.9f)), oldC);
  feDisambiguatorResultFree(&oldC);
  EXPECT_EQ(order(list), "c b a");
  feDisambiguatorResultsFree(&list);
}

TEST(DisambiguatorParams, SimpleDefaults) {
  const FeDisambiguateParams p =
      feInitializeSimpleDisambiguateParams(1.5f / 26, 1.0f / 26, 2.5f, 0.01f, 0.0f, 0.01f, 0.0f);
  EXPECT_EQ(p.nResults, 10);
  EXPECT_FLOAT_EQ(p.radius, 4.1f / 26);
  EXPECT_EQ(p.userWeight, 0.5f);
  EXPECT_EQ(p.userTotalFloor, 1000.0f);
  EXPECT_EQ(p.backoff, 0.4f);
  EXPECT_EQ(p.aspectRatio, 2.5f);
  EXPECT_EQ(p.smartSpaceWeight, 0.01f);
  EXPECT_TRUE(p.includeEmoji);
  // Index 13 holds the first argument and index 14 a tenth of it; the second set does the same
  // with the second argument.
  const float set1[16] = {0.01f, 0.01f, 1,     0.01f, 0.0001f, 0.01f,     0.01f,      0.01f,
                          1,     0.01f, 0.01f, 0.01f, 0.01f,   1.5f / 26, 0.15f / 26, 0.01f};
  const float set2[16] = {0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.0f / 26, 0.1f / 26, 0.01f};
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(p.hmm1.p[i], set1[i]) << i;
    EXPECT_FLOAT_EQ(p.hmm2.p[i], set2[i]) << i;
  }
}
