#pragma once
// System sounds: short clips made from a bundle file, played without waiting. The files are WAV
// data (RIFF, PCM), whatever their extension: the keyboard's clicks keep the names and ".caf"
// extension its resources list ("click-tap.caf", "click-alt.caf") with WAV data inside.
//
// Every play of a created sound is appended to the recorder with the uptime and the file's name
// (the most recent ones are kept), so tests see what was played, and goes to the sound device when there is one
// (SoundOutput.h). Creating a sound from a missing or unreadable file fails with an error code and a log line; playing
// or disposing of an unknown identifier does nothing. Thread-safe.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

using SystemSoundID = std::uint32_t;

enum class SoundStatus : std::int32_t {
  Ok = 0,
  FileNotFound = -43,
  UnsupportedFormat = -1,
};

// A new sound from `file`; `*sound` is 0 on failure.
SoundStatus createSystemSoundID(const std::filesystem::path& file, SystemSoundID* sound);
void playSystemSound(SystemSoundID sound);
void disposeSystemSoundID(SystemSoundID sound);

struct PlayedSound {
  double uptime;
  std::string name;  // the file's name, e.g. "click-tap.caf"
};

// The plays since the last clear, in order: all of them, or the most recent ones (at least
// `kRecentPlaysKept`) once there were more.
std::vector<PlayedSound> playedSounds();
inline constexpr std::size_t kRecentPlaysKept = 256;
void clearPlayedSounds();

}  // namespace platform
