/*
 * Keeps a mutex-guarded table from sound identifiers to loaded clips, beside a record of plays.
 * Creation checks the file, loads its clip and only then takes the lock to register it. A play
 * looks the clip up and records it under the lock, then hands it to the sound output after
 * releasing it.
 */
#include "Platform/audio/SystemSound.h"

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "Platform/audio/SoundOutput.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Mutex.h"
#include "Platform/foundation/RecentEntries.h"

namespace platform {

namespace {

struct Sound {
  std::string name;
  std::shared_ptr<const SoundClip> clip;
};

struct Sounds {
  Mutex mutex;
  std::map<SystemSoundID, Sound> byID GUARDED_BY(mutex);
  SystemSoundID next GUARDED_BY(mutex) = 1;
  std::vector<PlayedSound> played GUARDED_BY(mutex);
};

Sounds& sounds() {
  static Sounds instance;
  return instance;
}

// Each byte is widened before its shift, so a high top byte does not overflow int, and host byte
// order does not matter: 10 01 00 00 (hex) gives 0x110, or 272.
std::uint32_t littleEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// A RIFF/WAVE file with a PCM format chunk and a data chunk.
bool isPlayableWave(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return false;
  bool pcm = false, data = false;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
    const std::uint32_t size = littleEndian32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char format[2];
      // The lower bound on size also keeps the unsigned size - 2 below from wrapping.
      if (size < 16 || !in.read(reinterpret_cast<char*>(format), 2)) return false;
      pcm = format[0] == 1 && format[1] == 0;
      // Two bytes of the chunk are already read, and RIFF pads odd chunks to an even length: size
      // 16 skips 14, size 17 skips 15 + 1.
      in.seekg(size - 2 + (size & 1), std::ios::cur);
    } else {
      if (std::memcmp(chunk, "data", 4) == 0) data = true;
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return pcm && data;
}

}  // namespace

SoundStatus createSystemSoundID(const std::filesystem::path& file, SystemSoundID* sound) {
  if (sound) *sound = 0;
  // With an error code the check does not throw; a path that cannot be examined counts as not
  // found.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    systemLog("sound: no sound file " + file.string());
    return SoundStatus::FileNotFound;
  }
  if (!isPlayableWave(file)) {
    systemLog("sound: not PCM WAV data: " + file.string());
    return SoundStatus::UnsupportedFormat;
  }
  // The check above reads only chunk headers and the format tag, so SDL may still reject the file.
  std::shared_ptr<const SoundClip> clip = loadSoundClip(file.c_str());
  if (!clip) {
    systemLog("sound: the WAV data cannot be read: " + file.string());
    return SoundStatus::UnsupportedFormat;
  }
  MutexLock lock(sounds().mutex);
  const SystemSoundID id = sounds().next++;
  sounds().byID[id] = {file.filename().string(), std::move(clip)};
  if (sound) *sound = id;
  return SoundStatus::Ok;
}

void playSystemSound(SystemSoundID sound) {
  std::shared_ptr<const SoundClip> clip;
  {
    MutexLock lock(sounds().mutex);
    auto found = sounds().byID.find(sound);
    if (found == sounds().byID.end()) return;
    // Bounded: a keyboard clicking for hours must not grow with every key.
    appendKeepingNewest(sounds().played, PlayedSound{systemUptime(), found->second.name}, kRecentPlaysKept);
    // The shared pointer keeps the clip alive if another thread disposes of the sound before it is
    // played.
    clip = found->second.clip;
  }
  playOnSoundOutput(clip);
}

void disposeSystemSoundID(SystemSoundID sound) {
  MutexLock lock(sounds().mutex);
  sounds().byID.erase(sound);
}

std::vector<PlayedSound> playedSounds() {
  MutexLock lock(sounds().mutex);
  return sounds().played;
}

void clearPlayedSounds() {
  MutexLock lock(sounds().mutex);
  sounds().played.clear();
}

}  // namespace platform
