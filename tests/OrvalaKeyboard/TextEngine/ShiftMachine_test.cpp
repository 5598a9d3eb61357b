/*
 * Drives the shift state machine through key presses, steps and text changes, and checks the state
 * it lands in and the reports its observers receive. The fixture ties the machine to a fake engine
 * over an in-memory host field. New text in that field takes effect when a test calls
 * evalAutoshift, which consults the engine's decider. The later tests call the raw-value, hash and
 * capitalisation functions directly, without a machine.
 */
#include "OrvalaKeyboard/TextEngine/ShiftMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/TextEngine/Autocapitalization.h"
#include "OrvalaKeyboard/TextEngine/support/HostFixture.h"

namespace orvala {
namespace {

using platform::TextAutocapitalizationType;

class RecordingObserver : public ShiftStateChangedObserver {
 public:
  // The log is borrowed, not owned, so it must outlive the observer. Several observers may share
  // one log, and their prefixes then show who was told first.
  explicit RecordingObserver(std::vector<std::string>* log, std::string name = "")
      : log_(log), name_(std::move(name)) {}
  void shiftStateChanged(const std::string& rawValue) override { log_->push_back(name_ + rawValue); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// Stands in for the text engine: answers the rule over a host field.
class FakeEngine : public AutoshiftDecider {
 public:
  // The qualified name is needed: inside this member, a plain shouldAutoshift would find the
  // member itself, which hides the free function and takes no arguments.
  bool shouldAutoshift() override { return orvala::shouldAutoshift(mode, host.proxy); }
  TextAutocapitalizationType mode = TextAutocapitalizationType::Sentences;
  testing::Host host;
};

// Members are initialised in declaration order, so engine must stay above machine, and reports
// above observer, because the later one of each pair is built from the earlier.
struct ShiftMachineTest : ::testing::Test {
  void SetUp() override { machine.addObserver(observer); }
  // Reads the inner machine, the one that holds the five states; the machine that ShiftMachine
  // inherits has none.
  std::string state() const { return machine.machine.currentState->key; }
  // Replaces the field's text instead of appending to it, and does not call the machine, so a test
  // must follow it with evalAutoshift to see an effect.
  void typeBefore(const std::string& text) { engine.host.field->hostReplaceText(text); }

  FakeEngine engine;
  ShiftMachine machine{engine};
  std::vector<std::string> reports;
  // The fixture keeps this shared pointer because registering an observer does not keep it alive.
  std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>(&reports);
};

TEST_F(ShiftMachineTest, BuildsFiveStatesThreeEventsAndFifteenTransitionsStartingInNormal) {
  EXPECT_EQ(state(), "Normal");
  EXPECT_EQ(machine.currentShiftState(), ShiftState::normal);
  ASSERT_EQ(machine.machine.states.size(), 5u);
  std::vector<std::string> keys;
  for (const auto& s : machine.machine.states) keys.push_back(s->key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Normal", "AutoShift", "Shift", "CapsLock", "Lower"}));
  std::size_t transitions = 0;
  for (const auto& s : machine.machine.states) {
    for (const auto& e : machine.machine.events) transitions += s->getTransitionCallbacks(*e).size();
  }
  // Five states times three events gives 15, one transition for each pair.
  EXPECT_EQ(transitions, 15u);
  // The inherited machine stays empty.
  EXPECT_TRUE(machine.states.empty());
  EXPECT_TRUE(machine.events.empty());
}

TEST_F(ShiftMachineTest, TransitionTable) {
  enum Press { Step, Shift, CapsLock };
  struct Case {
    const char* from;
    Press press;
    const char* to;
  };
  const Case cases[] = {
      {"Normal", Step, "Normal"},     {"Normal", Shift, "Shift"},    {"Normal", CapsLock, "CapsLock"},
      {"AutoShift", Step, "Normal"},  {"AutoShift", Shift, "Lower"}, {"AutoShift", CapsLock, "CapsLock"},
      {"Shift", Step, "Normal"},      {"Shift", Shift, "Lower"},     {"Shift", CapsLock, "CapsLock"},
      {"CapsLock", Step, "CapsLock"}, {"CapsLock", Shift, "Lower"},  {"CapsLock", CapsLock, "Lower"},
      {"Lower", Step, "Normal"},      {"Lower", Shift, "Shift"},     {"Lower", CapsLock, "CapsLock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " on " + std::to_string(c.press));
    for (const auto& s : machine.machine.states) {
      // Planting the state directly makes a row independent of where the previous row ended.
      if (s->key == c.from) machine.machine.currentState = s;
    }
    // Has to come before the press, so that the comparison below sees just this row's report.
    reports.clear();
    if (c.press == Step) machine.step();
    if (c.press == Shift) machine.onPressShift();
    if (c.press == CapsLock) machine.onPressCapsLock();
    EXPECT_EQ(state(), c.to);
    // Only a real change is reported.
    std::vector<std::string> expected;
    // CapsLock on Step stays put and expects an empty list, while CapsLock on CapsLock expects the
    // single entry "Lower".
    if (std::string(c.from) != c.to) expected.push_back(c.to);
    EXPECT_EQ(reports, expected);
  }
}

TEST_F(ShiftMachineTest, ShiftIsOneShotAndTwiceGivesLower) {
  machine.onPressShift();
  EXPECT_TRUE(machine.shouldCapitalize());
  machine.step();
  EXPECT_FALSE(machine.shouldCapitalize());
  machine.onPressShift();
  // The second press cancels the pending capital by going to Lower, not back to Normal, so a
  // further step is needed to reach Normal and makes the fifth report.
  machine.onPressShift();
  EXPECT_FALSE(machine.shouldCapitalize());
  machine.step();
  EXPECT_EQ(reports, (std::vector<std::string>{"Shift", "Normal", "Shift", "Lower", "Normal"}));
}

TEST_F(ShiftMachineTest, CapsLockLastsThroughStepsAndReportsOnce) {
  machine.onPressCapsLock();
  for (int i = 0; i < 5; ++i) {
    machine.step();
    EXPECT_TRUE(machine.shouldCapitalize());
  }
  typeBefore("Hello. ");
  // The same text would turn Normal into AutoShift. Caps lock was chosen by the user, so the
  // evaluation leaves it alone.
  machine.evalAutoshift();
  EXPECT_EQ(state(), "CapsLock");
  machine.onPressCapsLock();
  EXPECT_EQ(reports, (std::vector<std::string>{"CapsLock", "Lower"}));
}

TEST_F(ShiftMachineTest, AutoshiftFollowsTheTextButNeverOverridesTheUser) {
  typeBefore("Hello. ");
  machine.evalAutoshift();
  EXPECT_EQ(state(), "AutoShift");
  EXPECT_TRUE(machine.shouldCapitalize());
  // A second evaluation over unchanged text finds AutoShift already set and adds no report.
  machine.evalAutoshift();
  EXPECT_EQ(reports, (std::vector<std::string>{"AutoShift"}));

  // Shift during an automatic shift makes the next letter lower case, whatever the text says.
  machine.onPressShift();
  EXPECT_EQ(state(), "Lower");
  machine.evalAutoshift();
  EXPECT_EQ(state(), "Lower");
  // The text still ends in "Hello. ", yet null is returned, meaning that no automatic change is
  // due while the user's Lower is in force.
  EXPECT_EQ(machine.getAutoshiftState(), nullptr);
  // The step uses up Lower. After it the text counts again, which is why the next evaluation can
  // return to AutoShift.
  machine.step();
  EXPECT_EQ(state(), "Normal");

  // Mid-sentence, automatic capitalisation settles back on Normal.
  machine.evalAutoshift();
  EXPECT_EQ(state(), "AutoShift");
  // A letter now stands before the cursor, so the decider answers false and AutoShift falls back
  // without any key press.
  typeBefore("Hello. W");
  machine.evalAutoshift();
  EXPECT_EQ(state(), "Normal");
  EXPECT_EQ(reports, (std::vector<std::string>{"AutoShift", "Lower", "Normal", "AutoShift", "Normal"}));
}

TEST_F(ShiftMachineTest, ObserversAreToldInOrderAndSkippedOnceGone) {
  std::vector<std::string> log;
  auto first = std::make_shared<RecordingObserver>(&log, "1:");
  auto second = std::make_shared<RecordingObserver>(&log, "2:");
  machine.addObserver(first);
  machine.addObserver(second);
  machine.onPressShift();
  // This drops the last owner, so the step below reaches the first observer but logs no
  // "2:Normal".
  second.reset();
  machine.step();
  EXPECT_EQ(log, (std::vector<std::string>{"1:Shift", "2:Shift", "1:Normal"}));
  // The fixture's observer, first and the expired second: the dead entry is skipped when reporting
  // but still counted in the list.
  EXPECT_EQ(machine.observers.size(), 3u);
}

TEST(ShiftState, RawValuesUpperCaseAndHash) {
  struct Case {
    ShiftState state;
    const char* raw;
    bool upper;
    std::size_t hash;
  };
  // The hash values follow an order of their own: autoShift is 4 here, although the machine builds
  // AutoShift as its second state.
  const Case cases[] = {
      {ShiftState::normal, "Normal", false, 0},      {ShiftState::shift, "Shift", true, 1},
      {ShiftState::capsLock, "CapsLock", true, 2},   {ShiftState::lower, "Lower", false, 3},
      {ShiftState::autoShift, "AutoShift", true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(rawValue(c.state), c.raw);
    EXPECT_EQ(shiftStateFromRawValue(c.raw), c.state);
    EXPECT_EQ(isUpper(c.state), c.upper);
    EXPECT_EQ(hashValue(c.state), c.hash);
  }
  // The lookup is exact. Different case, an empty string or a trailing space gives nullopt instead
  // of a near match.
  EXPECT_EQ(shiftStateFromRawValue("normal"), std::nullopt);
  EXPECT_EQ(shiftStateFromRawValue(""), std::nullopt);
  EXPECT_EQ(shiftStateFromRawValue("Normal "), std::nullopt);
}

TEST(Autocapitalization, Rules) {
  using T = TextAutocapitalizationType;
  struct Case {
    T mode;
    std::string before;
    bool expected;
  };
  // In Sentences mode a full stop needs white space after it ("Hello." is false, "Hello. " true),
  // whereas "!" counts at once. The AllCharacters rows give the same answers as Sentences for the
  // same text. Words mode starts a word after "(" but not after the apostrophe's "s" in "it's".
  // Mode values outside the enum, 7 and -1, give false.
  const Case cases[] = {
      {T::Sentences, "", true},
      {T::Sentences, "Hello. ", true},
      {T::Sentences, "Hello.", false},
      {T::Sentences, "Hello!", true},
      {T::Sentences, "Hello! ", true},
      {T::Sentences, "Hello? ", true},
      {T::Sentences, "\xC2\xA1", true},  // ¡
      {T::Sentences, "Hello, ", false},
      {T::Sentences, "Hello\n", true},
      {T::Sentences, "e.g.", false},
      {T::Sentences, "word   ", false},
      {T::Sentences, "Hello.\t", true},
      {T::Sentences, "Hello", false},
      {T::AllCharacters, "Hello. ", true},
      {T::AllCharacters, "Hello.", false},
      {T::AllCharacters, "", true},
      {T::Words, "", true},
      {T::Words, "hello ", true},
      {T::Words, "hello", false},
      {T::Words, "(", true},
      {T::Words, "it's", false},
      {T::Words, "line\n", true},
      {T::None, "", false},
      {T::None, "Hello. ", false},
      {static_cast<T>(7), "", false},
      {static_cast<T>(-1), "Hello. ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " '" + c.before + "'");
    // The text to the right of the cursor stays the same throughout, so the differences between
    // rows come from the mode and the text before it.
    testing::Host host(c.before, "after");
    EXPECT_EQ(shouldAutoshift(c.mode, host.proxy), c.expected);
  }
}

TEST(Autocapitalization, AHostWithoutTextCountsAsTheStart) {
  testing::Host host("Hello", "");
  // With its text available, "Hello" would give false in both Sentences and Words mode, so the
  // true results below come from the missing proxy. None still refuses.
  host.provider->proxy = nullptr;
  EXPECT_TRUE(shouldAutoshift(TextAutocapitalizationType::Sentences, host.proxy));
  EXPECT_TRUE(shouldAutoshift(TextAutocapitalizationType::Words, host.proxy));
  EXPECT_FALSE(shouldAutoshift(TextAutocapitalizationType::None, host.proxy));
}

}  // namespace
}  // namespace orvala
