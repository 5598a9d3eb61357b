// Control types as cache keys (equality and hashing by their text) and the actions' payloads.
#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "OrvalaKeyboard/Controller/KeyboardAction.h"
#include "Platform/ui/touch/PanGestureRecognizer.h"

namespace orvala {
namespace {

using Type = KeyboardControlType;
using Action = KeyboardAction;

// The order matters: the first test compares each element's index with the numeric value of its
// kind(), so a new case has to go in at the place where it is declared. TextInput gets a sample
// text because its factory takes one.
std::vector<Type> everyControlType() {
  return {Type::None(),          Type::TextInput("a"), Type::Spacebar(),
          Type::SplitSpacebar(), Type::ReturnKey(),    Type::Emoji(),
          Type::NextKeyboard(),  Type::ModeToggle(),   Type::ModeToggleNoDrag(),
          Type::ShiftToggle(),   Type::Punctuation(),  Type::URLMenu(),
          Type::Delete(),        Type::Shift()};
}

TEST(KeyboardControlTypeTest, DescriptionsAreTheCaseNamesWithTheTextOfTextInput) {
  const std::vector<const char*> expected = {
      ".None",       ".TextInput(a)",     ".Spacebar",    ".SplitSpacebar", ".ReturnKey", ".Emoji",  ".NextKeyboard",
      ".ModeToggle", ".ModeToggleNoDrag", ".ShiftToggle", ".Punctuation",   ".URLMenu",   ".Delete", ".Shift"};
  const auto types = everyControlType();
  // Stops the test before the loop could index past the end of the shorter list.
  ASSERT_EQ(types.size(), expected.size());
  for (std::size_t i = 0; i < types.size(); ++i) {
    EXPECT_EQ(types[i].description(), expected[i]);
    // Delete, for example, is at index 12 here, so its Kind must have the value 12.
    EXPECT_EQ(static_cast<std::size_t>(types[i].kind()), i) << "declaration order";
  }
  EXPECT_EQ(Type::TextInput("").description(), ".TextInput()");
  EXPECT_EQ(Type::TextInput("\"x\"").description(), ".TextInput(\"x\")") << "unquoted, unescaped";
  EXPECT_EQ(Type().kind(), Type::Kind::None);
  EXPECT_EQ(Type::Spacebar().text(), "");
}

TEST(KeyboardControlTypeTest, EachCaseEqualsOnlyItself) {
  const auto types = everyControlType();
  for (std::size_t i = 0; i < types.size(); ++i) {
    // Compares all ordered pairs, so an operator== that gave different answers for (a, b) and (b,
    // a) would fail too.
    for (std::size_t j = 0; j < types.size(); ++j) EXPECT_EQ(types[i] == types[j], i == j) << i << " " << j;
  }
}

TEST(KeyboardControlTypeTest, TextInputsCompareByTheirTexts) {
  struct Row {
    Type a;
    Type b;
    bool equal;
  };
  // The accented letter is one code point in one operand and "e" plus a combining accent in the
  // other, so a comparison of bytes would call them different. The last two rows show that the
  // kind counts as well as the text: None and TextInput("") differ although neither has any text
  // to compare.
  const std::vector<Row> rows = {
      {Type::TextInput(""), Type::TextInput(""), true},
      {Type::TextInput(","), Type::TextInput(","), true},
      {Type::TextInput(","), Type::TextInput("."), false},
      {Type::TextInput("\u00E9"), Type::TextInput("e\u0301"), true},  // canonically equivalent
      {Type::TextInput("Spacebar"), Type::Spacebar(), false},
      {Type::TextInput(""), Type::None(), false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.a == row.b, row.equal) << row.a.description() << " vs " << row.b.description();
    // Equal values must have equal hashes, or a hash table could miss them. Unequal values may
    // share a hash by chance, so nothing is expected of those rows.
    if (row.equal) {
      EXPECT_EQ(row.a.hashValue(), row.b.hashValue()) << row.a.description();
    }
  }
}

TEST(KeyboardControlTypeTest, KeysATableFoundBySeparatelyMadeEqualValues) {
  // No hasher or comparison is passed, so the table relies on std::hash for the type and on its
  // operator==.
  std::unordered_map<Type, int> table;
  table[Type::TextInput("\u00E9")] = 1;
  table[Type::Spacebar()] = 2;
  table[Type::TextInput("e")] = 3;
  // The plain "e" stays a key of its own beside the accented one, so the accent is not dropped
  // when texts are compared.
  EXPECT_EQ(table.size(), 3u);
  // Stored under the one-code-point form and looked up by the two-code-point form. This finds the
  // entry only if hash and equality agree on the equivalence; otherwise at() throws and the test
  // fails.
  EXPECT_EQ(table.at(Type::TextInput("e\u0301")), 1);
  EXPECT_EQ(table.at(Type::Spacebar()), 2);
  // count() is used because operator[] would insert the absent key.
  EXPECT_EQ(table.count(Type::TextInput("Spacebar")), 0u);
  EXPECT_EQ(table.count(Type::SplitSpacebar()), 0u);
}

TEST(KeyboardActionTest, DescriptionsShowTextPayloadsAndThePointButNotTheRecogniser) {
  auto pan = std::make_shared<platform::PanGestureRecognizer>();
  struct Row {
    Action action;
    const char* description;
  };
  // Coordinates appear in short form: 30 has no decimal point and 0.1 no trailing digits. Text is
  // inserted without quotes, so an empty one leaves empty parentheses. The drags show their name
  // alone, although they hold a recogniser.
  const std::vector<Row> rows = {
      {Action::Tap({12.5, 30}), ".Tap((12.5, 30))"},
      {Action::Tap({0.1, -2}), ".Tap((0.1, -2))"},
      {Action::EnterText("."), ".EnterText(.)"},
      {Action::EnterText(""), ".EnterText()"},
      {Action::Space(), ".Space"},
      {Action::Return(), ".Return"},
      {Action::DeleteCharacter(), ".DeleteCharacter"},
      {Action::DeleteWord(), ".DeleteWord"},
      {Action::TogglePrimaryDisplay(), ".TogglePrimaryDisplay"},
      {Action::ChangeLanguage("fr_FR"), ".ChangeLanguage(fr_FR)"},
      {Action::NextLanguage(), ".NextLanguage"},
      {Action::NextKeyboard(), ".NextKeyboard"},
      {Action::EmojiMode(), ".EmojiMode"},
      {Action::OneHandedMode(), ".OneHandedMode"},
      {Action::OneHandedSideToggle(), ".OneHandedSideToggle"},
      {Action::ShiftDrag(pan), ".ShiftDrag"},
      {Action::ModeDrag(pan), ".ModeDrag"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.action.description(), row.description);
}

TEST(KeyboardActionTest, PayloadsAreReadBackAndOnlyDragsCarryARecogniser) {
  auto pan = std::make_shared<platform::PanGestureRecognizer>();
  const Action drag = Action::ModeDrag(pan);
  // Copying an action copies its pointer to the recogniser, so both actions refer to the same
  // object and see its later state.
  const Action copy = drag;
  EXPECT_EQ(copy.gestureRecognizer().get(), pan.get()) << "the live recogniser, not a copy";
  EXPECT_EQ(Action::ShiftDrag(pan).gestureRecognizer().get(), pan.get());
  for (const Action& action : {Action::Space(), Action::EnterText("a"), Action::Tap({1, 2})}) {
    EXPECT_EQ(action.gestureRecognizer(), nullptr) << action.description();
  }
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_EQ(Action::Tap({3, 4}).point(), (platform::Point{3, 4}));
  EXPECT_EQ(Action::EnterText("ab").text(), "ab");
  EXPECT_EQ(Action::ChangeLanguage("de").languageIdentifier(), "de");
  EXPECT_EQ(Action::ChangeLanguage("de").text(), "") << "the identifier is not a text to enter";
  // The reverse of the check above: each accessor answers with an empty string for an action that
  // carries the other kind of payload.
  EXPECT_EQ(Action::EnterText("ab").languageIdentifier(), "");
}

}  // namespace
}  // namespace orvala
