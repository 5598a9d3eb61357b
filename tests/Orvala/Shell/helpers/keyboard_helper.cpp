// A second process in the keyboard's place, for the shell's cross-process tests: it runs as the
// keyboard under $ORVALA_ROOT and
//   write-proof   leaves the proof file in the shared container, as the keyboard does when shown;
//   settings      prints "key=on" or "key=off" for each setting the app's screens change, read
//                 through the keyboard's own settings manager;
//   system        prints "added=yes|no full-access=yes|no": the keyboard in the system's list and
//                 its full-access grant, as the system has them.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Directories.h"
#include "Platform/keyboardhost/SystemKeyboards.h"

int main(int argc, char** argv) {
  platform::setProcessIdentity(platform::ProcessIdentity::Keyboard);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "write-proof") {
    std::ofstream proof(orvala::proof_file_url());
    return proof ? 0 : 1;
  }
  if (command == "settings") {
    using orvala::OrvalaSetting;
    orvala::OrvalaSharedSettingsManager settings;
    for (OrvalaSetting s : {OrvalaSetting::Autocorrect, OrvalaSetting::Autocaps, OrvalaSetting::DoublespacePunctuation,
                            OrvalaSetting::DisplayUppercase, OrvalaSetting::EmojiPrediction,
                            OrvalaSetting::OneHandedButton, OrvalaSetting::ShowSpacebar, OrvalaSetting::Sounds,
                            OrvalaSetting::SmartSpace, OrvalaSetting::UsageData, OrvalaSetting::TypingData}) {
      std::printf("%s=%s\n", orvala::rawValue(s).c_str(), settings.boolForSetting(s) ? "on" : "off");
    }
    return 0;
  }
  if (command == "system") {
    const auto list = platform::systemKeyboards();
    const bool added = std::find(list.begin(), list.end(), orvala::kKeyboardExtensionBundleIdentifier) != list.end();
    std::printf("added=%s full-access=%s\n", added ? "yes" : "no",
                platform::systemKeyboardHasFullAccess(orvala::kKeyboardExtensionBundleIdentifier) ? "yes" : "no");
    return 0;
  }
  std::fprintf(stderr, "usage: keyboard_helper write-proof | settings | system\n");
  return 2;
}
