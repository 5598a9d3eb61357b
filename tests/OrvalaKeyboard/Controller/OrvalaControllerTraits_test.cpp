// The host field's text-input traits: applied when the keyboard first appears in a field and at
// every field change, for each keyboard type, capitalisation and correction mode and secure entry.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Controller/support/ControllerTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"

namespace orvala {
namespace {

using Autocap = platform::TextAutocapitalizationType;
using Autocorrect = platform::TextAutocorrectionType;
using Type = platform::KeyboardType;
using Set = KeyboardDisplayCharacterSet;
using testing::fieldWithTraits;
using testing::makeTraits;

class OrvalaControllerTraitsTest : public testing::ControllerTest {
 protected:
  std::shared_ptr<platform::HostTextField> field(std::optional<Type> type, std::optional<bool> secure = std::nullopt,
                                                 std::optional<Autocap> autocap = std::nullopt,
                                                 std::optional<Autocorrect> autocorrect = std::nullopt) {
    return fieldWithTraits(makeTraits(autocap, autocorrect, type, secure));
  }
  void moveTo(const std::shared_ptr<platform::HostTextField>& next) { host->focusField(next, *controller); }
  TextEngine& engine() { return *controller->textEngine(); }
  Set set() const { return controller->currentKeyboardDisplayCharacterSet(); }

  std::shared_ptr<OrvalaController> controller;
};

struct KeyboardTypeCase {
  Type type;
  bool numbers;
  bool autoSpacing;
};

TEST_F(OrvalaControllerTraitsTest, EachKeyboardTypeSetsTheCharacterSetAndSpacingAtFirstAppearanceAndOnAChange) {
  const KeyboardTypeCase cases[] = {
      {Type::Default, false, true},
      {Type::AsciiCapable, false, true},
      {Type::NumbersAndPunctuation, true, false},
      {Type::URL, false, false},
      {Type::NumberPad, true, false},
      {Type::PhonePad, true, false},
      {Type::NamePhonePad, false, true},
      {Type::EmailAddress, false, false},
      {Type::DecimalPad, true, false},
      {static_cast<Type>(9), false, true},
      {static_cast<Type>(10), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // First appearance in such a field.
    host->field = field(c.type);
    controller = makeController();
    EXPECT_EQ(controller->keyboardType(), c.type);
    EXPECT_EQ(set(), c.numbers ? Set::Numbers : Set::Letters);
    EXPECT_EQ(engine().autoSpacingEnabled(), c.autoSpacing);
    EXPECT_EQ(keyboardView().told("toggler Normal"), c.numbers);

    // Moving into such a field from a field of another kind (a phone pad, or a URL field for it).
    const Type other = c.type == Type::PhonePad ? Type::URL : Type::PhonePad;
    host->field = field(other);
    controller = makeController();
    keyboardView().calls.clear();
    controller->advanceToNextPrimaryKeyboardCharacterSet();  // from the numbers back to the letters
    if (set() != Set::Letters) controller->advanceToNextPrimaryKeyboardCharacterSet();
    moveTo(field(c.type));
    EXPECT_EQ(controller->keyboardType(), c.type);
    EXPECT_TRUE(keyboardView().told("bottom buttons"));
    EXPECT_EQ(set(), c.numbers ? Set::Numbers : Set::Letters);
    EXPECT_EQ(engine().autoSpacingEnabled(), c.autoSpacing);
  }
}

TEST_F(OrvalaControllerTraitsTest, TheSameKeyboardTypeAgainChangesNothingAndADefaultFieldKeepsTheSet) {
  controller = makeController();
  moveTo(field(Type::NumberPad));
  ASSERT_EQ(set(), Set::Numbers);
  const int updates = keyboardView().countOf("update keyboard");
  engine().setAutoSpacingEnabled(true);  // so that a second application would show
  moveTo(field(Type::NumberPad));
  EXPECT_EQ(keyboardView().countOf("update keyboard"), updates);
  EXPECT_TRUE(engine().autoSpacingEnabled());

  moveTo(field(Type::Default));
  EXPECT_TRUE(engine().autoSpacingEnabled());
  EXPECT_EQ(set(), Set::Numbers);  // the character set stays

  moveTo(field(Type::URL));
  moveTo(field(Type::EmailAddress));
  EXPECT_FALSE(engine().autoSpacingEnabled());
  EXPECT_EQ(set(), Set::Numbers);
}

TEST_F(OrvalaControllerTraitsTest, AllCharactersSendsCapsLockOnceAndNeverUndoesTheUsersUnlock) {
  for (const bool autocapsSetting : {true, false}) {
    SCOPED_TRACE(autocapsSetting);
    OrvalaSharedSettingsManager().setAutocapsEnabled(autocapsSetting);
    controller = makeController();
    moveTo(field(std::nullopt, std::nullopt, Autocap::AllCharacters));
    EXPECT_EQ(controller->currentShiftState(), ShiftState::capsLock);
    EXPECT_EQ(engine().storedAutoCapsMode(), Autocap::AllCharacters);
    // The user unlocks; the field's next change does not lock again.
    engine().capsLock();
    ASSERT_EQ(controller->currentShiftState(), ShiftState::lower);
    moveTo(field(std::nullopt, std::nullopt, Autocap::AllCharacters));
    EXPECT_EQ(controller->currentShiftState(), ShiftState::lower);
  }
}

TEST_F(OrvalaControllerTraitsTest, AllCharactersWithCapsLockOnAlreadyKeepsItAndAFirstFieldLocksAtOnce) {
  host->field = field(std::nullopt, std::nullopt, Autocap::AllCharacters);
  controller = makeController();
  EXPECT_EQ(controller->currentShiftState(), ShiftState::capsLock);

  host->field = field(std::nullopt);
  controller = makeController();
  engine().capsLock();
  ASSERT_EQ(controller->currentShiftState(), ShiftState::capsLock);
  engine().setAutoCapsMode(Autocap::Sentences);
  moveTo(field(std::nullopt, std::nullopt, Autocap::AllCharacters));
  EXPECT_EQ(controller->currentShiftState(), ShiftState::capsLock);
}

TEST_F(OrvalaControllerTraitsTest, AutocorrectionAndSecureEntrySetCorrectionAndLearning) {
  // In 2-D mode with autocorrection on in the settings, the stored switch shows through.
  controller = makeController();
  const std::pair<Autocorrect, bool> corrections[] = {
      {Autocorrect::No, false}, {Autocorrect::Default, true}, {Autocorrect::Yes, true}};
  for (const auto& [type, on] : corrections) {
    moveTo(field(std::nullopt, std::nullopt, std::nullopt, type));
    EXPECT_EQ(engine().disambiguationEnabled(), on) << static_cast<int>(type);
  }

  // A secure field with default correction: neither corrected nor learned; the next plain field
  // restores both.
  moveTo(field(std::nullopt, true, std::nullopt, Autocorrect::Default));
  EXPECT_FALSE(engine().learningEnabled);
  EXPECT_FALSE(engine().disambiguationEnabled());
  moveTo(field(std::nullopt, false, std::nullopt, Autocorrect::Default));
  EXPECT_TRUE(engine().learningEnabled);
  EXPECT_TRUE(engine().disambiguationEnabled());

  // A field that says it is not secure and names no correction mode, after a secure one: the
  // user's setting again, on or off.
  for (const bool setting : {true, false}) {
    SCOPED_TRACE(setting ? "correction on in the settings" : "correction off in the settings");
    OrvalaSharedSettingsManager().setAutocorrectEnabled(setting);
    moveTo(field(std::nullopt, true));
    EXPECT_FALSE(engine().disambiguationEnabled());
    moveTo(field(std::nullopt, false));
    EXPECT_TRUE(engine().learningEnabled);
    EXPECT_EQ(engine().disambiguationEnabled(), setting);
  }
  OrvalaSharedSettingsManager().setAutocorrectEnabled(true);
}

TEST_F(OrvalaControllerTraitsTest, ASecureFieldShownFirstLearnsNothing) {
  host->field = field(std::nullopt, true);
  controller = makeController();
  EXPECT_FALSE(engine().learningEnabled);
  EXPECT_FALSE(engine().disambiguationEnabled());
  engine().tryToLearn("hunter2");
  EXPECT_TRUE(testing::engine()->learned.empty());
}

TEST_F(OrvalaControllerTraitsTest, AFieldThatAnswersNoTraitLeavesEverySwitch) {
  controller = makeController();
  moveTo(field(Type::URL, true, Autocap::Words, Autocorrect::No));
  moveTo(std::make_shared<platform::HostTextField>("text"));
  EXPECT_EQ(engine().storedAutoCapsMode(), Autocap::Words);
  EXPECT_FALSE(engine().autoSpacingEnabled());
  EXPECT_FALSE(engine().learningEnabled);
  EXPECT_EQ(controller->keyboardType(), Type::URL);
  // The text was still re-read: the word before the cursor is what the engine now sees.
  EXPECT_EQ(engine().state().fullFieldRepresentation, "text");
}

TEST_F(OrvalaControllerTraitsTest, SelectionChangesReReadTheTextAndTheOtherNotificationsDoNothing) {
  controller = makeController();
  host->field->hostReplaceText("moved here");
  controller->selectionWillChange(host->field.get());
  controller->textWillChange(host->field.get());
  EXPECT_NE(engine().state().fullFieldRepresentation, "moved here");
  controller->selectionDidChange(host->field.get());
  EXPECT_EQ(engine().state().fullFieldRepresentation, "moved here");
}

}  // namespace
}  // namespace orvala
