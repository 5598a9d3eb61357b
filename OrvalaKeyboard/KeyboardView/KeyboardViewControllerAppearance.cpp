// The keyboard view controller's look and its engine-loading notice: the appearance defaults of
// the shift key's class, the theme's background, and the spinning next-keyboard key with the
// "Initializing…" notice while the word engine loads.
#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewController.h"
#include "OrvalaKeyboard/Menus/NotificationButton.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/views/Appearance.h"

namespace orvala {

using platform::Color;

namespace {

bool appearanceApplied = false;

constexpr double kSpinDelayAfterModeChange = 2.5;
constexpr double kNoticeDelay = 1.5;
// The busy notice's text: a horizontal ellipsis (U+2026), not three full stops.
constexpr const char* kInitializingNotice = "Initializing\u2026";

}  // namespace

bool hasInitializedAppearanceProxies() { return appearanceApplied; }

void KeyboardViewController::configureAppearanceProxy(bool force) {
  if (!appearanceApplied || force) {
    const auto theme = ThemeManager::currentTheme();
    auto proxy = platform::appearance<AuxiliaryKeyboardButtonPlain>();
    proxy.setBackgroundImage(std::nullopt, platform::ControlStateNormal);
    proxy.setBackgroundColor(Color::clear());
    proxy.setBackgroundImage(theme->imageForKey("keyboardHighlightedButtonImage"), platform::ControlStateHighlighted);
    proxy.setTitleColor(theme->colourForKey("secondaryButtonNormalTitleColour"), platform::ControlStateNormal);
    if (DEBUG_UI_COLORS) proxy.setBackgroundColor(Color::fromRGBA(1, 1, 0, 0.2));
  }
  appearanceApplied = true;
}

void KeyboardViewController::setupBackground() {
  view()->setBackgroundColor(Color::clear());
  if (flexibleKeyboardView_) flexibleKeyboardView_->setBackgroundColor(Color::clear());
  if (auto background = backgroundView())
    background->setImage(ThemeManager::currentTheme()->imageForKey("backgroundImage"));
}

// ---- Engine loading ----

void KeyboardViewController::waitForCacheLoading(bool afterModeChange) {
  isWaitingForCaches_ = true;
  // The next-keyboard key and the space bar come with the first placement of the keys; until
  // then there is nothing to spin or to show the notice on, so the wait starts after it.
  if (!keysPlaced_) {
    pendingCacheWait_ = afterModeChange;
    return;
  }
  startLoadingNotice(afterModeChange);
}

void KeyboardViewController::startLoadingNotice(bool afterModeChange) {
  if (afterModeChange) {
    controlManager_->startActivityAnimation(kSpinDelayAfterModeChange);
  } else {
    controlManager_->startActivityAnimation(std::nullopt);
  }
  if (auto display = controlManager_->notificationDisplay()) {
    // Translator's note: that's an ellipsis, not three periods. :)
    const std::string notice = platform::Bundle::main()->localizedString(kInitializingNotice);
    display->beginIndefiniteActivityNotification(notice, kNoticeDelay);
  }
}

void KeyboardViewController::cacheLoadCompleted() {
  platform::printLine("cache load completed");
  pendingCacheWait_.reset();
  if (isWaitingForCaches_) {
    controlManager_->stopActivityAnimation();
    if (auto display = controlManager_->notificationDisplay()) display->stopIndefiniteActivityNotification();
  }
  isWaitingForCaches_ = false;
}

}  // namespace orvala
