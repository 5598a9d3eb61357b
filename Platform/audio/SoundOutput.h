#pragma once
// The sound device behind system sounds: SDL2's audio, opened on the first play. On a machine
// without a sound device (or with ORVALA_SOUND=off) it stays silent, says so once in the system
// log, and every play is still recorded (SystemSound.h). SDL_AUDIODRIVER chooses the driver as
// SDL documents it ("dummy" plays into nothing, for tests). Thread-safe.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A clip's samples as the file holds them, with SDL's description of their format.
struct SoundClip {
  int frequency = 0;
  std::uint16_t format = 0;  // SDL_AudioFormat
  std::uint8_t channels = 0;
  std::vector<std::uint8_t> samples;
};

// Reads a WAV file with SDL; nullptr when SDL cannot read it.
std::shared_ptr<const SoundClip> loadSoundClip(const char* path);

enum class SoundOutputState { NotOpened, Open, Silent };

// Starts the clip at once, cutting short what was still playing (a new click replaces the last).
void playOnSoundOutput(const std::shared_ptr<const SoundClip>& clip);
SoundOutputState soundOutputState();
// Closes the device; the next play opens it again (after the driver setting changed).
void resetSoundOutput();

}  // namespace platform
