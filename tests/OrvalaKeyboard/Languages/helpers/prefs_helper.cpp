// The second process of the cross-process preference tests: writes the preferences of
// `count` languages named <prefix>0, <prefix>1, ... (layout "alpha", then enabled false), then
// one key of the language "fr". The platform root and the process come from ORVALA_ROOT and
// ORVALA_PROCESS.
//
//   languages_prefs_helper <bundle folder> <prefix> <count> layout|enabled
#include <cstdio>
#include <cstdlib>
#include <string>

#include "OrvalaKeyboard/Languages/LanguagePreferences.h"
#include "Platform/foundation/Bundle.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <bundle> <prefix> <count> layout|enabled\n", argv[0]);
    return 2;
  }
  platform::Bundle::setMainBundlePath(argv[1]);
  const std::string prefix = argv[2];
  const int count = std::atoi(argv[3]);
  const std::string frKey = argv[4];
  for (int i = 0; i < count; ++i) {
    orvala::LanguageObject language(prefix + std::to_string(i), prefix);
    language.setCurrentLayout("alpha");
    language.setEnabled(false);
  }
  orvala::LanguageObject fr("fr", "Français");
  if (frKey == "layout") {
    fr.setCurrentLayout("azerty");
  } else {
    fr.setEnabled(false);
  }
  return 0;
}
