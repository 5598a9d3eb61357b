/*
 * Turns two bundled sound files into system sound identifiers while the manager is being built,
 * and sends both kinds of click through one gate before playback. An identifier of 0 marks a click
 * that cannot sound: registration returns it on failure, the gate skips it and the destructor
 * leaves it alone. One failed registration therefore does not silence the other click.
 */
#include "OrvalaKeyboard/Keys/SoundManager.h"

#include <optional>
#include <string>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

// The identifier of the bundle's click `name`, or 0 (logged) when it cannot be registered.
platform::SystemSoundID registerClick(const platform::Bundle& bundle, const std::string& name) {
  const std::optional<std::filesystem::path> file = bundle.pathForResource(name, "caf");
  if (!file) {
    platform::systemLog("SoundManager: no sound \"" + name + ".caf\" in " + bundle.bundlePath().string() +
                        "; that click stays silent");
    return 0;
  }
  platform::SystemSoundID sound = 0;
  if (platform::createSystemSoundID(*file, &sound) != platform::SoundStatus::Ok) return 0;
  return sound;
}

}  // namespace

SoundManager& SoundManager::sharedInstance() {
  static SoundManager manager;
  return manager;
}

SoundManager::SoundManager() : SoundManager(checkIfFullAccess(), *platform::Bundle::main()) {}

SoundManager::SoundManager(bool fullAccess, const platform::Bundle& bundle)
    : fullAccess_(fullAccess), settingsManager_(std::make_unique<OrvalaSharedSettingsManager>()) {
  if (!fullAccess_) return;
  tapId_ = registerClick(bundle, "click-tap");
  altId_ = registerClick(bundle, "click-alt");
}

SoundManager::~SoundManager() {
  if (tapId_ != 0) platform::disposeSystemSoundID(tapId_);
  if (altId_ != 0) platform::disposeSystemSoundID(altId_);
}

void SoundManager::playTapSound() { play(tapId_); }

void SoundManager::playAltSound() { play(altId_); }

void SoundManager::play(platform::SystemSoundID sound) {
  // Tested before the settings are consulted: without full access both identifiers stay 0, and the
  // sound setting is never read.
  if (!fullAccess_ || sound == 0) return;
  if (!settingsManager_->soundEnabled()) return;
  platform::playSystemSound(sound);
}

}  // namespace orvala
