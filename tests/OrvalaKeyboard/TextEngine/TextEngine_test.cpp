// The TextEngine object: its switches over the shared settings, construction and teardown.
#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace orvala::testing {
namespace {

using platform::TextAutocapitalizationType;

TEST(TextEngineSwitches, DisambiguationIsAlwaysOnIn1DAndNeedsFlagAndSettingIn2D) {
  struct Case {
    bool twoD, flag, setting, expected;
  };
  const Case cases[] = {
      {false, false, false, true}, {false, true, false, true}, {false, false, true, true},
      {true, true, true, true},    {true, false, true, false}, {true, true, false, false},
  };
  for (const auto& c : cases) {
    // The trace shows layout, flag and setting as digits: 101 is a 2-D layout with the engine's
    // flag off and the shared setting on, where disambiguation must be off.
    SCOPED_TRACE(std::to_string(c.twoD) + std::to_string(c.flag) + std::to_string(c.setting));
    EngineHarness h;
    h.layout->twoD = c.twoD;
    h.textEngine->setDisambiguationEnabled(c.flag);
    h.setSetting(OrvalaSetting::Autocorrect, c.setting);
    EXPECT_EQ(h.textEngine->disambiguationEnabled(), c.expected);
  }
}

TEST(TextEngineSwitches, SettingsAreReadAtEveryAccess) {
  EngineHarness h;
  auto& e = *h.textEngine;
  EXPECT_TRUE(e.disambiguationEnabled());
  // The harness writes through a settings manager of its own and tells the engine nothing, so a
  // value cached in the engine would fail the next check.
  h.setSetting(OrvalaSetting::Autocorrect, false);
  EXPECT_FALSE(e.disambiguationEnabled());  // 2-D layout, no write to the engine
  h.layout->twoD = false;
  EXPECT_TRUE(e.disambiguationEnabled());

  e.setAutoCapsMode(TextAutocapitalizationType::Words);
  // The setting masks the mode without erasing it: None is reported while it is off, and Words
  // returns with no second call to the setter.
  h.setSetting(OrvalaSetting::Autocaps, false);
  EXPECT_EQ(e.autoCapsMode(), TextAutocapitalizationType::None);
  h.setSetting(OrvalaSetting::Autocaps, true);
  EXPECT_EQ(e.autoCapsMode(), TextAutocapitalizationType::Words);

  EXPECT_TRUE(e.autoSpacingEnabled());
  h.setSetting(OrvalaSetting::Autospace, false);
  EXPECT_FALSE(e.autoSpacingEnabled());
  h.setSetting(OrvalaSetting::Autospace, true);
  // The shared setting is on again here, so the engine's own switch must be enough to turn spacing
  // off.
  e.setAutoSpacingEnabled(false);
  EXPECT_FALSE(e.autoSpacingEnabled());
}

TEST(TextEngineObject, ANewEngineIsReadyAndTheEnginesWeakDelegate) {
  EngineHarness h;
  auto& e = *h.textEngine;
  EXPECT_EQ(e.aspectRatio, 1.0);
  EXPECT_EQ(h.state(), "AppendSpace");
  EXPECT_EQ(e.autoCapsMode(), TextAutocapitalizationType::Sentences);
  EXPECT_TRUE(e.state().taps.empty());
  EXPECT_TRUE(e.state().tapsHistory.empty());
  EXPECT_EQ(e.candidates()->length(), 0);
  EXPECT_EQ(e.state().activeDisambiguatorInput, nullptr);
  EXPECT_EQ(h.engine->delegate().get(), static_cast<wordloom::DisambiguationDelegate*>(h.textEngine.get()));

  // The harness must be the last owner here. If anything else still held the engine, the fake's
  // weak delegate would still lock and the teardown line would not be logged.
  h.textEngine.reset();
  EXPECT_EQ(h.engine->delegate(), nullptr);
  EXPECT_TRUE(h.log.contains(platform::LogChannel::SystemLog, "Deinitializing the TextEngine"));
  // An answer after the engine is gone reaches nobody.
  EXPECT_FALSE(h.engine->answer({"x"}));
}

TEST(TextEngineObject, AMissingDelegateIsRegisteredAgainBeforeARequest) {
  EngineHarness h;
  // An empty weak pointer makes the delegate read as null. Typing a letter then sends a request,
  // and without a new registration its answer would reach nobody.
  h.engine->setDelegate({});
  h.type("h");
  EXPECT_NE(h.engine->delegate(), nullptr);
  EXPECT_TRUE(h.log.contains(platform::LogChannel::SystemLog, "Warning: disambiguator delegate was nil"));
}

}  // namespace
}  // namespace orvala::testing
