#pragma once
// The keyboard's two clicks: the tap click for touches on the key area and the alternate click
// for control keys, the space swipe and every deletion step.
//
// One manager per process (`sharedInstance`, made on first use from any thread). It registers
// the bundle's "click-tap.caf" and "click-alt.caf" with the platform's system sounds, and only
// when the keyboard has full access, decided once when the manager is made: a change of full
// access needs a new keyboard process. The user's sound setting ("sounds") is read anew at every
// click. A missing or unreadable sound file is logged once at construction and that click stays
// silent. Playing never waits for the sound. Play calls come from the main thread.

#include <memory>

#include "Platform/audio/SystemSound.h"

namespace platform {
class Bundle;
}

namespace orvala {

class OrvalaSharedSettingsManager;

class SoundManager {
 public:
  // The process's manager; made on first use, which registers the sounds.
  static SoundManager& sharedInstance();

  // Full access from the shared-container probe, sounds from the main bundle.
  SoundManager();
  // The same with the answer to full access given and the sounds taken from `bundle`.
  SoundManager(bool fullAccess, const platform::Bundle& bundle);
  // Disposes of the registered sounds.
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  void playTapSound();
  void playAltSound();

  // Inspection: the full-access answer and the registered identifiers (0: none).
  bool fullAccess() const { return fullAccess_; }
  platform::SystemSoundID tapId() const { return tapId_; }
  platform::SystemSoundID altId() const { return altId_; }

 private:
  void play(platform::SystemSoundID sound);

  bool fullAccess_ = false;
  platform::SystemSoundID tapId_ = 0;
  platform::SystemSoundID altId_ = 0;
  const std::unique_ptr<OrvalaSharedSettingsManager> settingsManager_;
};

}  // namespace orvala
