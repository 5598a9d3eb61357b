// System sounds: the clicks the keyboard ships are playable, plays are recorded on the clock, and
// missing or foreign files are errors that never stop anything.
#include "Platform/audio/SystemSound.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/TemporaryDirectory.h"

namespace platform {
namespace {

TEST(SystemSound, TheKeyboardsClicksPlayAndArePlayedInOrderOnTheClock) {
  auto clock = std::make_shared<VirtualClock>(1'700'000'000.0, 50.0);
  ScopedClock scoped(clock);
  clearPlayedSounds();
  SystemSoundID tap = 0, alt = 0;
  ASSERT_EQ(createSystemSoundID(ORVALA_RESOURCES_DIR "/click-tap.caf", &tap), SoundStatus::Ok);
  ASSERT_EQ(createSystemSoundID(ORVALA_RESOURCES_DIR "/click-alt.caf", &alt), SoundStatus::Ok);
  EXPECT_NE(tap, alt);
  playSystemSound(tap);
  clock->advance(0.5);
  playSystemSound(alt);
  disposeSystemSoundID(tap);
  playSystemSound(tap);  // gone: nothing
  const auto played = playedSounds();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].name, "click-tap.caf");
  EXPECT_EQ(played[0].uptime, 50.0);
  EXPECT_EQ(played[1].name, "click-alt.caf");
  EXPECT_EQ(played[1].uptime, 50.5);
}

TEST(SystemSound, MissingAndForeignFilesAreErrorsAndLogged) {
  TemporaryDirectory folder("sounds");
  std::ofstream(folder / "noise.caf") << "RIFF....WAVEjunk";
  LogCapture log;
  SystemSoundID sound = 7;
  EXPECT_EQ(createSystemSoundID(folder / "absent.caf", &sound), SoundStatus::FileNotFound);
  EXPECT_EQ(sound, 0u);
  EXPECT_EQ(createSystemSoundID(folder / "noise.caf", &sound), SoundStatus::UnsupportedFormat);
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "absent.caf"));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "noise.caf"));
  playSystemSound(12345);  // never made: nothing happens
  disposeSystemSoundID(12345);
}

}  // namespace
}  // namespace platform
