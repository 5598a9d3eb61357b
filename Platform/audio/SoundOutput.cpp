#include "Platform/audio/SoundOutput.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <SDL.h>
#include <alsa/asoundlib.h>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/Mutex.h"

namespace platform {
namespace {

struct Output {
  Mutex mutex;
  SoundOutputState state GUARDED_BY(mutex) = SoundOutputState::NotOpened;
  SDL_AudioDeviceID device GUARDED_BY(mutex) = 0;
  SDL_AudioSpec deviceFormat GUARDED_BY(mutex){};
};

Output& output() {
  static Output instance;
  return instance;
}

bool soundTurnedOff() {
  const char* setting = std::getenv("ORVALA_SOUND");
  return setting != nullptr && std::strcmp(setting, "off") == 0;
}

// ALSA writes a line to standard error for every card and device it fails to find while SDL's
// audio probes it; on a machine without sound that is a screenful at every start, past the log.
// Its reports are dropped: SDL's own reason is logged once when no device opens.
void dropAlsaReport(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/, const char* /*format*/,
                    ...) {}

// Opens the device in the clip's format, or leaves the output silent with the reason logged.
void openLocked(Output& out, const SoundClip& clip) REQUIRES(out.mutex) {
  if (soundTurnedOff()) {
    out.state = SoundOutputState::Silent;
    return;
  }
  snd_lib_error_set_handler(dropAlsaReport);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    systemLog(std::string("sound: no sound device (") + SDL_GetError() + "); sounds are recorded, not heard");
    out.state = SoundOutputState::Silent;
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = clip.frequency;
  wanted.format = clip.format;
  wanted.channels = clip.channels;
  wanted.samples = 512;  // short buffers: a click must sound with the tap
  out.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &out.deviceFormat, 0);
  if (out.device == 0) {
    systemLog(std::string("sound: cannot open the sound device (") + SDL_GetError() +
              "); sounds are recorded, not heard");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    out.state = SoundOutputState::Silent;
    return;
  }
  SDL_PauseAudioDevice(out.device, 0);
  out.state = SoundOutputState::Open;
}

// The clip's samples in the device's format; empty when they cannot be converted.
std::vector<std::uint8_t> samplesForDevice(const SoundClip& clip, const SDL_AudioSpec& device) {
  SDL_AudioCVT cvt;
  const int needed =
      SDL_BuildAudioCVT(&cvt, clip.format, clip.channels, clip.frequency, device.format, device.channels, device.freq);
  if (needed < 0) return {};
  if (needed == 0) return clip.samples;
  std::vector<std::uint8_t> buffer(clip.samples.size() * static_cast<size_t>(cvt.len_mult));
  std::memcpy(buffer.data(), clip.samples.data(), clip.samples.size());
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(clip.samples.size());
  if (SDL_ConvertAudio(&cvt) != 0) return {};
  buffer.resize(static_cast<size_t>(cvt.len_cvt));
  return buffer;
}

}  // namespace

std::shared_ptr<const SoundClip> loadSoundClip(const char* path) {
  SDL_AudioSpec fileFormat;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path, &fileFormat, &buffer, &length) == nullptr) return nullptr;
  auto clip = std::make_shared<SoundClip>();
  clip->frequency = fileFormat.freq;
  clip->format = fileFormat.format;
  clip->channels = fileFormat.channels;
  clip->samples.assign(buffer, buffer + length);
  SDL_FreeWAV(buffer);
  return clip;
}

void playOnSoundOutput(const std::shared_ptr<const SoundClip>& clip) {
  if (!clip) return;
  Output& out = output();
  MutexLock lock(out.mutex);
  if (out.state == SoundOutputState::NotOpened) openLocked(out, *clip);
  if (out.state != SoundOutputState::Open) return;
  const std::vector<std::uint8_t> samples = samplesForDevice(*clip, out.deviceFormat);
  if (samples.empty()) return;
  SDL_ClearQueuedAudio(out.device);
  if (SDL_QueueAudio(out.device, samples.data(), static_cast<Uint32>(samples.size())) != 0) {
    systemLog(std::string("sound: a sound could not be played (") + SDL_GetError() + ")");
  }
}

SoundOutputState soundOutputState() {
  MutexLock lock(output().mutex);
  return output().state;
}

void resetSoundOutput() {
  Output& out = output();
  MutexLock lock(out.mutex);
  if (out.device != 0) {
    SDL_CloseAudioDevice(out.device);
    out.device = 0;
  }
  if (out.state == SoundOutputState::Open) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  out.state = SoundOutputState::NotOpened;
}

}  // namespace platform
