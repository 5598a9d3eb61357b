/*
 * Covers several small helpers that do not depend on one another: weak boxes, lexicon lookup and
 * printing, bounds-checked collection access, number conversion, and the turning of disambiguator
 * results into candidates. Each test builds its own input, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Foundation/Candidate.h"
#include "OrvalaKeyboard/Foundation/CollectionHelpers.h"
#include "OrvalaKeyboard/Foundation/LexiconManager.h"
#include "OrvalaKeyboard/Foundation/WeakBox.h"
#include "Platform/foundation/Log.h"
#include "Wordloom/DisambiguatorResults.h"

namespace orvala {
namespace {

struct Observer {
  virtual ~Observer() = default;
  int id = 0;
};

TEST(WeakBox, ReadsEmptyOnceTheObjectHasGone) {
  auto object = std::make_shared<Observer>();
  Weak<Observer> weak(object);
  AnyWeak any(object);
  EXPECT_EQ(weak.value(), object);
  EXPECT_EQ(any.value(), object);
  EXPECT_EQ(any.valueAs<Observer>(), object);
  EXPECT_EQ(any.valueAs<std::string>(), nullptr);  // boxed as another type
  // The pointers returned by value() and valueAs() above were temporaries, released at the end of
  // their statements, so `object` is the sole owner again.
  EXPECT_EQ(object.use_count(), 1);                // boxes do not own
  // Drops the last owner, which destroys the object. The boxes must then read as null, not as a
  // stale pointer.
  object.reset();
  EXPECT_EQ(weak.value(), nullptr);
  EXPECT_EQ(any.value(), nullptr);
  EXPECT_EQ(any.valueAs<Observer>(), nullptr);
}

// Entries are tried in order and the first whose user input matches wins, so the second "OMW"
// never answers. No match gives an empty string, so callers cannot tell it from an entry with
// empty document text.
TEST(LexiconManager, LookupIgnoresCaseAndKeepsTheCallersCapitals) {
  LexiconManager manager(platform::Lexicon{{
      {"omw", "On my way!"},
      {"OMW", "second entry is never reached"},
      {"Anna", "anna"},
      {"cafe\u0301", "Caf\u00E9 Noir"},
  }});
  struct Case {
    const char* word;
    const char* expected;
  };
  const Case cases[] = {
      {"omw", "On my way!"},
      {"OmW", "On my way!"},
      {"ANNA", "ANNA"},                 // document text equals the word ignoring case: the word as typed
      {"CAF\u00C9", "Caf\u00E9 Noir"},  // canonically equal to the decomposed entry
      {"unknown", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(manager.lookup(c.word), c.expected) << c.word;
  EXPECT_EQ(LexiconManager(platform::Lexicon{}).lookup("omw"), "");
}

TEST(LexiconManager, PrintlexWritesOneSystemLogLinePerEntry) {
  // The capture must exist before printlex runs in order to collect its lines.
  platform::LogCapture capture;
  LexiconManager(platform::Lexicon{{{"omw", "On my way!"}, {"Anna", "Anna Smith"}}}).printlex();
  EXPECT_EQ(capture.lines(platform::LogChannel::SystemLog),
            (std::vector<std::string>{"UserInput: omw DocumentText: On my way!",
                                      "UserInput: Anna DocumentText: Anna Smith"}));
}

// An index that is negative or not below the size gives nullopt. findMatching returns the position
// of the first match and not the element: 8 and 15 both exceed 5, and the answer is index 1.
TEST(CollectionHelpers, GetContainsFindMatching) {
  const std::vector<int> values = {4, 8, 15};
  EXPECT_EQ(get(values, -1), std::nullopt);
  EXPECT_EQ(get(values, 3), std::nullopt);
  EXPECT_EQ(get(values, 0), 4);
  EXPECT_EQ(get(values, 2), 15);
  EXPECT_EQ(get(std::vector<int>{}, 0), std::nullopt);
  EXPECT_TRUE(contains(values, 8));
  EXPECT_FALSE(contains(values, 16));
  EXPECT_EQ(findMatching(values, [](int v) { return v > 5; }), 1u);
  EXPECT_EQ(findMatching(values, [](int v) { return v > 50; }), std::nullopt);
}

TEST(CollectionHelpers, FloorTruncatesAndClipClamps) {
  // Conversion drops the fraction towards zero, so -1.5 becomes -1, where a mathematical floor
  // would give -2.
  EXPECT_EQ(floorToInt(-1.5), -1);
  EXPECT_EQ(floorToInt(2.9), 2);
  EXPECT_EQ(floorToInt(2.9f), 2);
  // The limits are not symmetric: -2^63 is a valid 64-bit integer, but 2^63 is one above the
  // largest, so the next line must stop the process.
  EXPECT_EQ(floorToInt(-9223372036854775808.0), INT64_MIN);
  EXPECT_DEATH(floorToInt(9223372036854775808.0), "does not fit");
  EXPECT_EQ(clip(5, 0, 3), 3);
  EXPECT_EQ(clip(-2, 0, 3), 0);
  EXPECT_EQ(clip(2, 0, 3), 2);
}

TEST(CandidatesArray, KeepsTheOrderNarrowsTheNumbersAndLeavesOutTheLiteralReading) {
  const wordloom::DisambiguatorResults results(
      {wordloom::DisambiguatorResult("hello", 0.1, 1e-50, 0.3), wordloom::DisambiguatorResult("help", 0.05, 0.2, 0.25),
       wordloom::DisambiguatorResult("hell", 1.0 / 3.0, 0.125, 0.5)},
      wordloom::DisambiguatorResult("hrllo", 0.01, 0, 0));
  // The candidates follow the order of the input and are not sorted by score: "hell" has the
  // highest score and stays last. The literal reading "hrllo", passed separately, must not appear.
  const std::vector<Candidate> list = candidatesArray(results);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].text, "hello");
  EXPECT_EQ(list[1].text, "help");
  EXPECT_EQ(list[2].text, "hell");
  // The score is held in single precision, so the expected value is narrowed too; 1.0 / 3.0 as a
  // double would not compare equal.
  EXPECT_EQ(list[2].score, static_cast<float>(1.0 / 3.0));
  EXPECT_EQ(list[0].pW, 0.0f);  // below single precision's range
  EXPECT_EQ(list[1].pEgivenW, 0.25f);

  const wordloom::DisambiguatorResults none(std::vector<wordloom::DisambiguatorResult>{},
                                            wordloom::DisambiguatorResult("x", 0, 0, 0));
  // A literal reading alone adds no candidate.
  EXPECT_TRUE(candidatesArray(none).empty());
}

}  // namespace
}  // namespace orvala
