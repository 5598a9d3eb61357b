/*
 * Checks the list of word suggestions: how it is replaced, selected from, reordered and cleared,
 * and when its receiver hears of it. A recording receiver copies the list's state at each
 * notification, so a test can check the state in between as well as the final one. Tests usually
 * fill the list through update, empty the recording, and then make the call under test. The list
 * does not keep its receiver alive, so the fixture holds it for as long as notifications are
 * wanted.
 */
#include "OrvalaKeyboard/TextEngine/Candidates.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvala {
namespace {

// Records what the list looked like each time it was told of a change.
class RecordingReceiver : public CandidatesChangedReceiver {
 public:
  // A copy of the list's state, not a reference to it: the list goes on changing after the
  // notification, and update is seen in two different states.
  struct Seen {
    std::vector<std::string> texts;
    std::optional<std::string> originalEntry;
    std::optional<int> selected;
  };
  void updateCandidates(Candidates& list) override {
    Seen s;
    for (const auto& c : list.getCandidates()) s.texts.push_back(c.text);
    if (list.originalEntry) s.originalEntry = list.originalEntry->text;
    s.selected = list.selectedCandidateIndex;
    seen.push_back(s);
  }
  std::vector<Seen> seen;
};

std::vector<std::string> texts(const Candidates& list) {
  std::vector<std::string> result;
  for (const auto& c : list.getCandidates()) result.push_back(c.text);
  return result;
}

// Scores are halved for each word, giving 0.5, 0.25, 0.125 and so on, so the words stand in
// descending order of score. The other two numbers are the same for every word.
std::vector<Candidate> make(std::initializer_list<const char*> words) {
  std::vector<Candidate> result;
  float score = 1.0f;
  for (const char* w : words) result.emplace_back(w, score /= 2, 0.25f, 0.5f);
  return result;
}

struct CandidatesTest : ::testing::Test {
  void SetUp() override { list.setReceiver(receiver); }
  Candidates list;
  std::shared_ptr<RecordingReceiver> receiver = std::make_shared<RecordingReceiver>();
};

// Two candidates are equal when their texts are, whatever their scores. Letter case matters, but
// the encoding of an accent does not: one code point for é equals e followed by a combining acute.
TEST(Candidate, EqualByTextAloneCanonicallyAndDescribedWithItsScore) {
  EXPECT_EQ(Candidate("word", 0.5f, 1, 1), Candidate("word", 3.0f));
  EXPECT_NE(Candidate("word", 0.5f), Candidate("Word", 0.5f));
  EXPECT_EQ(Candidate("caf\xC3\xA9", 0), Candidate("cafe\xCC\x81", 0));
  EXPECT_EQ(Candidate("house", 0.25f).description(), "house : 0.25");
  Candidate defaults("x", 2);
  EXPECT_EQ(defaults.pW, 0);
  EXPECT_EQ(defaults.pEgivenW, 0);
}

// Uses a list of its own without a receiver, so nothing set up by the fixture plays a part. The
// punctuation marks are compared as one string, which also fixes their order.
TEST_F(CandidatesTest, StartsEmptyWithThePunctuationSet) {
  Candidates fresh;
  EXPECT_EQ(fresh.length(), 0);
  EXPECT_FALSE(fresh.originalEntry);
  EXPECT_FALSE(fresh.selectedCandidateIndex);
  std::string marks;
  for (const auto& c : fresh.punctuationSet) {
    marks += c.text;
    EXPECT_EQ(c.score, 0);
  }
  EXPECT_EQ(marks, ",.!?/-:;@#");
}

TEST_F(CandidatesTest, UpdateTellsTheReceiverTwiceFirstWithTheListEmptied) {
  // The list starts with a word, a literal entry and a selection, so that the emptied state in the
  // first notification is a real change.
  list.update(make({"old"}), Candidate("od", 0));
  list.selectCandidate(0);
  receiver->seen.clear();

  list.update(make({"the", "they"}), Candidate("thw", 0.1f));
  ASSERT_EQ(receiver->seen.size(), 2u);
  // The first notification arrives after the old contents, entry and selection are gone and before
  // the new ones are in place. A receiver therefore has to cope with an empty list in the middle
  // of an update.
  EXPECT_TRUE(receiver->seen[0].texts.empty());
  EXPECT_FALSE(receiver->seen[0].originalEntry);
  EXPECT_FALSE(receiver->seen[0].selected);
  EXPECT_EQ(receiver->seen[1].texts, (std::vector<std::string>{"the", "they"}));
  EXPECT_EQ(receiver->seen[1].originalEntry, "thw");
  EXPECT_FALSE(list.selectedCandidateIndex);

  receiver->seen.clear();
  // An update with nothing still notifies twice, and leaving out the literal entry removes the
  // previous one.
  list.update({});
  EXPECT_EQ(receiver->seen.size(), 2u);
  EXPECT_FALSE(list.originalEntry);
}

TEST_F(CandidatesTest, SelectStoresAnyIndexAndClearEmptiesEverything) {
  list.update(make({"a", "b"}), Candidate("x", 0));
  // The index is stored without a range check: 7 is kept although the list has two words. Code
  // that uses the index has to go through getCandidate, which does check.
  list.selectCandidate(7);
  EXPECT_EQ(list.selectedCandidateIndex, 7);
  list.selectCandidate(std::nullopt);
  EXPECT_FALSE(list.selectedCandidateIndex);
  receiver->seen.clear();
  // Selecting and clearing notify once each, so exactly two records are expected.
  list.selectCandidate(-1);
  list.clear();
  ASSERT_EQ(receiver->seen.size(), 2u);
  EXPECT_EQ(receiver->seen[0].selected, -1);
  EXPECT_TRUE(receiver->seen[1].texts.empty());
  EXPECT_FALSE(list.originalEntry);
  EXPECT_FALSE(list.selectedCandidateIndex);
}

TEST_F(CandidatesTest, ForceCandidate) {
  struct Case {
    const char* name;
    std::vector<Candidate> candidates;
    std::optional<Candidate> originalEntry;
    std::string text;
    bool select;
    int result;
    std::vector<std::string> after;
  };
  // The literal entry's text is answered with -1, and only its first copy leaves the list.
  // Otherwise a word at index 0 or 1 stays where it is, a later one moves to the front, and an
  // unknown one is inserted there. For "c" in a, b, c, d the index is 2, so the list becomes c, a,
  // b, d and the answer is 0.
  const Case cases[] = {
      {"literal entry's text is removed and answered -1",
       make({"hte", "the", "hte"}),
       Candidate("hte", 0),
       "hte",
       true,
       -1,
       {"the", "hte"}},
      {"literal entry's text that is not listed", make({"the"}), Candidate("hte", 0), "hte", false, -1, {"the"}},
      {"first stays", make({"a", "b", "c"}), std::nullopt, "a", true, 0, {"a", "b", "c"}},
      {"second stays", make({"a", "b", "c"}), std::nullopt, "b", true, 1, {"a", "b", "c"}},
      {"third moves to the front", make({"a", "b", "c", "d"}), std::nullopt, "c", true, 0, {"c", "a", "b", "d"}},
      {"last moves to the front", make({"a", "b", "c", "d"}), std::nullopt, "d", false, 0, {"d", "a", "b", "c"}},
      {"new text goes in front", make({"a", "b"}), Candidate("q", 0), "z", true, 0, {"z", "a", "b"}},
      {"empty list", {}, std::nullopt, "word", true, 0, {"word"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list.update(c.candidates, c.originalEntry);
    // An index that no case returns. If select is false it must still be 5 afterwards; if true it
    // is replaced by the result, even when that is -1.
    list.selectCandidate(5);
    receiver->seen.clear();
    EXPECT_EQ(list.forceCandidate(c.text, c.select), c.result);
    EXPECT_EQ(texts(list), c.after);
    EXPECT_EQ(list.selectedCandidateIndex, c.select ? std::optional<int>(c.result) : std::optional<int>(5));
    // One notification for each call, including the case where the list stays as it was.
    EXPECT_EQ(receiver->seen.size(), 1u);
  }
}

// Moving a word carries its score and both other numbers along, while a word that was not listed
// starts with zeroes.
TEST_F(CandidatesTest, ForceCandidateKeepsTheNumbersOfAMovedCandidateAndZeroesANewOne) {
  list.update({Candidate("a", 0.9f), Candidate("b", 0.8f), Candidate("c", 0.7f, 0.1f, 0.2f)});
  list.forceCandidate("c", false);
  auto moved = list.getCandidate(0);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->score, 0.7f);
  EXPECT_EQ(moved->pW, 0.1f);
  EXPECT_EQ(moved->pEgivenW, 0.2f);
  list.forceCandidate("new", false);
  auto inserted = list.getCandidate(0);
  ASSERT_TRUE(inserted);
  EXPECT_EQ(inserted->text, "new");
  EXPECT_EQ(inserted->score, 0);
  EXPECT_EQ(inserted->pW, 0);
  EXPECT_EQ(inserted->pEgivenW, 0);
}

// Removal touches only the words. The literal entry stays although it has the removed text, and
// the selected index stays 2 although just two words are left, so the caller must adjust the
// selection itself.
TEST_F(CandidatesTest, RemoveCandidateRemovesEveryCopySilently) {
  list.update(make({"a", "b", "a", "c"}), Candidate("a", 0));
  list.selectCandidate(2);
  receiver->seen.clear();
  list.removeCandidate("a");
  EXPECT_EQ(texts(list), (std::vector<std::string>{"b", "c"}));
  list.removeCandidate("zzz");
  EXPECT_EQ(texts(list), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(receiver->seen.empty());
  EXPECT_TRUE(list.originalEntry);
  EXPECT_EQ(list.selectedCandidateIndex, 2);
}

// Valid indexes run from 0 to length() - 1. Anything outside, negative ones included, gives an
// empty optional.
TEST_F(CandidatesTest, GetCandidateOnlyInsideTheList) {
  EXPECT_FALSE(list.getCandidate(0));
  list.update(make({"a", "b"}), Candidate("x", 0));
  EXPECT_EQ(list.length(), 2);
  EXPECT_EQ(list.getCandidate(1)->text, "b");
  EXPECT_FALSE(list.getCandidate(-1));
  EXPECT_FALSE(list.getCandidate(list.length()));
  EXPECT_FALSE(list.getCandidate(-100));
}

TEST_F(CandidatesTest, AReceiverThatHasGoneIsSkipped) {
  // This drops the last owner, so the receiver is destroyed while the list still refers to it. The
  // list then reports a null receiver and goes on working.
  receiver.reset();
  list.update(make({"a", "b", "c"}));
  EXPECT_EQ(list.forceCandidate("c", true), 0);
  list.clear();
  EXPECT_EQ(list.length(), 0);
  EXPECT_EQ(list.receiver(), nullptr);
}

}  // namespace
}  // namespace orvala
