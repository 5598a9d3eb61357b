#pragma once
// Shared ground for the button tests: one platform root per test program (the shared container
// and the shared settings live there), entered before the program's first test, with the
// repository's Resources/ as the main bundle (themes, key images and the two clicks); per test a
// virtual clock with an empty main run loop, sounds switched on and the recorder emptied; and a
// receiver that records what it is sent.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Controller/KeyboardAction.h"
#include "OrvalaKeyboard/Settings/OrvalaSetting.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/audio/SystemSound.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/ui/drawing/Image.h"
#include "Platform/ui/layers/Transaction.h"
#include "Platform/ui/support/TouchScript.h"
#include "Platform/ui/views/Window.h"

namespace orvala::testing {

inline std::filesystem::path keysResourcesDirectory() { return std::filesystem::path(ORVALA_SOURCE_DIR) / "Resources"; }

// The test program's platform root and main bundle, entered once before its first test (see
// KeysTestEnvironment.cpp), so that the process-wide theme and sound managers, made on first use
// by whichever test comes first, read Resources/.
void enterKeysTestRoot();

// The names of the clicks played since the recorder was last emptied.
inline std::vector<std::string> playedClicks() {
  std::vector<std::string> names;
  for (const auto& sound : platform::playedSounds()) names.push_back(sound.name);
  return names;
}

inline bool sameImage(const std::optional<platform::Image>& a, const std::optional<platform::Image>& b) {
  if (!a || !b) return !a && !b;
  return a->pixelWidth() == b->pixelWidth() && a->rgbaPixels() == b->rgbaPixels();
}

// Records the description of each action, and keeps the last one.
class RecordingReceiver : public KeyboardActionReceiver {
 public:
  void handleKeyboardAction(const KeyboardAction& action) override {
    descriptions.push_back(action.description());
    last = action;
  }
  std::vector<std::string> descriptions;
  std::optional<KeyboardAction> last;
};

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    enterKeysTestRoot();
    setSetting(OrvalaSetting::Sounds, true);
    setSetting(OrvalaSetting::Theme, "default");
    ThemeManager::loadTheme();
    platform::clearPlayedSounds();
  }
  void TearDown() override {
    // Commit animations still waiting for the turn's end: the run loop's reset drops that turn,
    // and the transaction would then wait for it for the rest of the program.
    platform::Transaction::flush();
    setSetting(OrvalaSetting::Theme, "default");
    ThemeManager::loadTheme();
  }
  template <class T>
  static void setSetting(OrvalaSetting setting, T value) {
    OrvalaSharedSettingsManager().setSetting(setting, value);
  }

  platform::testing::TouchClock clock;
  std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect(0, 0, 320, 216));
  std::shared_ptr<RecordingReceiver> receiver = std::make_shared<RecordingReceiver>();
};

}  // namespace orvala::testing
