// System sounds: the clicks the keyboard ships are playable, plays are recorded on the clock, and
// missing or foreign files are errors that never stop anything.
#include "Platform/audio/SystemSound.h"

#include "Platform/audio/SoundOutput.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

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

// A keyboard clicking for hours keeps a bounded record of its plays: the newest, in order.
TEST(SystemSound, TheRecordKeepsTheNewestPlays) {
  auto clock = std::make_shared<VirtualClock>(1'700'000'000.0, 0.0);
  ScopedClock scoped(clock);
  clearPlayedSounds();
  SystemSoundID tap = 0;
  ASSERT_EQ(createSystemSoundID(ORVALA_RESOURCES_DIR "/click-tap.caf", &tap), SoundStatus::Ok);
  const std::size_t plays = 3 * kRecentPlaysKept + 1;
  for (std::size_t i = 1; i <= plays; ++i) {
    clock->advance(1.0);
    playSystemSound(tap);
  }
  disposeSystemSoundID(tap);
  const auto played = playedSounds();
  ASSERT_GE(played.size(), kRecentPlaysKept);
  EXPECT_LE(played.size(), 2 * kRecentPlaysKept);
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i].uptime, static_cast<double>(plays - played.size() + 1 + i)) << "play " << i << " of the record";
  }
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

// Sets an environment variable for the test's length, and opens the sound output afresh.
class ScopedSoundSetting {
 public:
  ScopedSoundSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) previous_ = old;
    setenv(name, value, 1);
    resetSoundOutput();
  }
  ~ScopedSoundSetting() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
    resetSoundOutput();
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(SoundOutput, ADevicePlaysAndAMissingOneLeavesTheSoundsSilentButRecorded) {
  SystemSoundID tap = 0;
  ASSERT_EQ(createSystemSoundID(ORVALA_RESOURCES_DIR "/click-tap.caf", &tap), SoundStatus::Ok);
  ScopedSoundSetting on("ORVALA_SOUND", "on");
  {
    ScopedSoundSetting device("SDL_AUDIODRIVER", "dummy");  // SDL's device that plays into nothing
    EXPECT_EQ(soundOutputState(), SoundOutputState::NotOpened) << "opened on the first play only";
    playSystemSound(tap);
    EXPECT_EQ(soundOutputState(), SoundOutputState::Open);
    playSystemSound(tap);  // cuts the first short
  }
  {
    ScopedSoundSetting noDevice("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    clearPlayedSounds();
    playSystemSound(tap);
    playSystemSound(tap);
    EXPECT_EQ(soundOutputState(), SoundOutputState::Silent);
    EXPECT_EQ(log.lines(LogChannel::SystemLog).size(), 1u) << "said once, not at every play";
    EXPECT_EQ(playedSounds().size(), 2u);
  }
  {
    ScopedSoundSetting off("ORVALA_SOUND", "off");
    LogCapture log;
    playSystemSound(tap);
    EXPECT_EQ(soundOutputState(), SoundOutputState::Silent);
    EXPECT_TRUE(log.lines(LogChannel::SystemLog).empty());
  }
  disposeSystemSoundID(tap);
}

// Collects what the process writes to its standard error (file descriptor 2) while it lives.
class StandardErrorCapture {
 public:
  StandardErrorCapture() : file_(tmpfile()) {
    fflush(stderr);
    saved_ = dup(2);
    dup2(fileno(file_), 2);
  }
  ~StandardErrorCapture() {
    restore();
    fclose(file_);
  }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // Puts the standard error back and returns what was written meanwhile.
  std::string finish() {
    restore();
    std::string text;
    rewind(file_);
    for (int c = fgetc(file_); c != EOF; c = fgetc(file_)) text += static_cast<char>(c);
    return text;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }

  FILE* file_;
  int saved_ = -1;
};

TEST(SoundOutput, WithoutASoundCardTheTerminalStaysQuietAndTheLogSaysSoOnce) {
  SystemSoundID tap = 0;
  ASSERT_EQ(createSystemSoundID(ORVALA_RESOURCES_DIR "/click-tap.caf", &tap), SoundStatus::Ok);
  ScopedSoundSetting on("ORVALA_SOUND", "on");
  // ALSA's own device, on a card no machine has: ALSA reports each step of the search for it.
  ScopedSoundSetting driver("SDL_AUDIODRIVER", "alsa");
  ScopedSoundSetting device("AUDIODEV", "hw:99");
  LogCapture log;
  StandardErrorCapture terminal;
  playSystemSound(tap);
  playSystemSound(tap);
  const std::string written = terminal.finish();
  EXPECT_EQ(soundOutputState(), SoundOutputState::Silent);
  EXPECT_EQ(written, "") << "the sound library wrote to the terminal";
  const auto lines = log.lines(LogChannel::SystemLog);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("sound:"), std::string::npos) << lines[0];
  disposeSystemSoundID(tap);
}

}  // namespace
}  // namespace platform
