// OrvalaController: start-up, embedding of the keyboard view controller, the hand-over to the
// emoji board and shut-down.
#include "OrvalaKeyboard/Controller/OrvalaController.h"

#include "OrvalaKeyboard/Analytics/MixpanelSession.h"
#include "OrvalaKeyboard/Controller/DataMigrations.h"
#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/Geometry/KeyboardDisplayDevice.h"
#include "OrvalaKeyboard/Keys/SoundManager.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/DisplayLink.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/Storyboard.h"

namespace orvala {

namespace {

// The shared setting, else the languages on disk, else English; stored when it was not set.
std::vector<std::string> initialEnabledLanguages() {
  OrvalaSharedSettingsManager settings;
  auto languages = settings.enabledLanguages();
  // A stored list wins without a look at the disk. Packs added or removed since then are noticed
  // later, by checkEnabledLanguagesAgainstDisk.
  if (!languages.empty()) return languages;
  languages = read_enabled_languages_from_disk();
  if (languages.empty()) languages = {"en"};
  settings.setEnabledLanguages(languages);
  return languages;
}

// Empty when the stored key names no mode; the constructor then starts in Mode2d.
std::optional<KeyboardMode> _loadSavedKeyboardMode() {
  return keyboardModefromKey(OrvalaExtensionSettingsManager().lastKeyboardMode());
}

// The test is strict, so a square counts as landscape: 320 by 568 gives Portrait, 568 by 320 and
// 500 by 500 give Landscape.
SimpleInterfaceOrientation orientationOfBounds(const platform::Rect& bounds) {
  return bounds.size.width < bounds.size.height ? SimpleInterfaceOrientation::Portrait
                                                : SimpleInterfaceOrientation::Landscape;
}

// There is no keyboard view to measure yet, so the main screen stands in for it and no one-handed
// side is set. updateKeyboardDef later works out both from the view's width and the one-handed
// settings.
LayoutValueCollection initialLayoutValues(KeyboardMode mode) {
  const auto bounds = platform::Screen::mainScreen().bounds();
  return LayoutValueCollection(keyboardDisplayDeviceForViewWidth(bounds.size.width), orientationOfBounds(bounds), mode,
                               ContainerPosition::None);
}

}  // namespace

std::shared_ptr<OrvalaController> OrvalaController::create(const std::shared_ptr<KeyboardHost>& host) {
  auto controller = std::make_shared<OrvalaController>(Passkey{}, host);
  // A separate step because shared_from_this works only once a shared_ptr owns the object. Called
  // from the constructor, the embedding would throw std::bad_weak_ptr.
  controller->finishConstruction();
  return controller;
}

// Members are initialized in the order the class declares them, not the order written here.
// keyboardLayoutValues_ reads preferredKeyboardMode_, so it must stay declared after it.
OrvalaController::OrvalaController(Passkey, const std::shared_ptr<KeyboardHost>& host)
    : enabledLanguages_(initialEnabledLanguages()),
      oneHandedMode_(OrvalaExtensionSettingsManager().prefersOneHanded()),
      preferredKeyboardMode_(_loadSavedKeyboardMode().value_or(KeyboardMode::Mode2d)),
      keyboardLayoutValues_(initialLayoutValues(preferredKeyboardMode_)) {
  // Has to happen before finishConstruction, which loads whichever language is current here.
  enabledLanguages_.setCurrentItem(OrvalaSharedSettingsManager().lastKeyboardLanguage());
  host_ = host;
  richProxy_ = std::make_shared<RichTextDocumentProxy>(host);
  if (host) {
    // A host without a text proxy, or a field without a keyboard type, leaves the type at Default.
    if (auto proxy = host->providedTextDocumentProxy()) {
      keyboardType_ = proxy->textInputTraits().keyboardType.value_or(platform::KeyboardType::Default);
    }
  }
}

OrvalaController::~OrvalaController() {
  // The view controller may outlive this controller (the host lets it go a moment later, and
  // blocks may hold it): its references to this controller end here.
  if (keyboardViewController_) keyboardViewController_->detachKeyboard();
  // The tick block holds this object weakly, so a link left running would do nothing but log that
  // the controller is gone.
  if (displayLink_) displayLink_->invalidate();
}

void OrvalaController::finishConstruction() {
  // Clearing comes ahead of the migrations and the language load, so nothing they write during
  // this start is deleted by it.
  if (DEBUG_CLEAR_ALL_CACHES) deleteAllCaches(platform::cachesDirectory());
  // The key clicks are registered once per process, when the manager is first made.
  (void)SoundManager::sharedInstance();
  ThemeManager::loadTheme();
  // Both migrations finish before the language is set up, because that step hands the engine the
  // directory for its mutable data. The English step works on the old folder, so it must run
  // before that folder is migrated.
  migrateOldEnglishFiles(oldMutableDataFolder());
  migrateMutableDataToCaches(oldMutableDataFolder(), mutableDataFolder());
  OrvalaSharedSettingsManager().updateLastOpenedBuild();
  refreshPackageAnalytics();
  // Creates the language model, the engine object and the text engine. It must precede the
  // embedding, which connects the view controller to the text engine only if one exists.
  setupForInitialLanguage(enabledLanguages_.current());
  embedKeyboardViewController();
  // Follows the embedding because it needs the view controller. The load was already requested,
  // but its completion arrives on the main queue, which this function still occupies, so the wait
  // begins before it can be ended.
  if (keyboardViewController_) keyboardViewController_->waitForCacheLoading(false);
  // The host sends a text change only when its field changes, so the field the keyboard first
  // appears in gets its traits here.
  applyTextTraits(/*force=*/true);
}

// The qualifier picks the free function. Without it the name would find this member again and
// recurse without end.
void OrvalaController::refreshPackageAnalytics() { orvala::refreshPackageAnalytics(); }

platform::Result<std::shared_ptr<KeyboardViewControllerInterface>> OrvalaController::makeKeyboardViewController() {
  auto storyboard = platform::Storyboard::storyboardWithName(kKeyboardStoryboardName);
  auto made = storyboard ? storyboard->instantiateInitialViewController() : nullptr;
  // The cast passes a null pointer through, so the one test below covers a missing storyboard, a
  // storyboard without an initial view controller and a controller of another type.
  auto viewController = std::dynamic_pointer_cast<KeyboardViewControllerInterface>(made);
  if (!viewController) {
    return platform::Error{std::string("the storyboard \"") + kKeyboardStoryboardName +
                           "\" gives no keyboard view controller"};
  }
  return viewController;
}

void OrvalaController::embedKeyboardViewController() {
  auto made = makeKeyboardViewController();
  // Failure leaves keyboardViewController_ as it was, which is null at start-up. Other methods
  // therefore test the pointer before using it, and the engine's load carries on without a view.
  if (!made) {
    platform::systemLog(made.message() + "; the keyboard cannot show");
    return;
  }
  const auto& viewController = made.value();
  // When embedding again, the earlier view controller must drop its references to this object
  // before it is replaced, since the destructor detaches only the current one.
  if (keyboardViewController_) keyboardViewController_->detachKeyboard();
  keyboardViewController_ = viewController;
  auto self = shared_from_this();
  viewController->attachKeyboard(*this, *this);
  if (textEngine_) viewController->setInputReceiver(std::static_pointer_cast<OrvalaInputReceiver>(textEngine_));
  viewController->configureAppearanceProxy(true);
  viewController->setTextManipulator(richProxy_);
  if (textEngine_) {
    textEngine_->shiftMachine().addObserver(viewController);
    textEngine_->candidates()->setReceiver(viewController);
    textEngine_->setLayout(std::static_pointer_cast<KeyboardLayout>(self));
  }
  // Shown only after the wiring above, so the view controller already has its input receiver and
  // text manipulator when the host displays it.
  if (auto host = host_.lock()) host->displayContentController(viewController);
  // With a single enabled language there is nothing to switch between, so the view is not told;
  // with two, it gets the current one.
  if (enabledLanguages_.count() >= 2) viewController->keyboardManagerLanguageChanged(enabledLanguages_.current());
}

void OrvalaController::hostDidAppear() {
  resizeHeight(keyboardLayoutValues().totalHeight());
  if (auto host = host_.lock()) {
    std::weak_ptr<OrvalaController> weakSelf = shared_from_this();
    host->requestSupplementaryLexiconWithCompletion([weakSelf](const platform::Lexicon& lexicon) {
      auto self = weakSelf.lock();
      if (!self) {
        platform::systemLog("keyboard: the host's lexicon came after the keyboard controller had gone; dropped");
        return;
      }
      // The controller can still be alive after hostWillDisappear has released the engine, so
      // locking the weak pointer is not enough and the engine needs its own test.
      if (self->textEngine_) self->textEngine_->updateLexicon(lexicon);
    });
  }
  // An empty sentence field starts with a capital.
  if (textEngine_) textEngine_->shiftMachine().evalAutoshift();
}

void OrvalaController::hostWillDisappear() {
  // The review needs the engine, so it comes before the reset below. From then on every method
  // that uses textEngine_ has to cope with null.
  if (textEngine_) textEngine_->reviewLearnedWords();
  if (auto session = mixpanelSession()) session->endSession();
  textEngine_.reset();
  // Passing null also invalidates the link, so a transition cut short by the disappearance stops
  // ticking.
  setDisplayLink(nullptr);
  if (keyboardViewController_) keyboardViewController_->setInteractiveTransitionCoordinator(nullptr);
}

void OrvalaController::showEmojiKeyboard() {
  // The host lets this controller go while presenting the emoji board.
  auto self = shared_from_this();
  if (auto host = host_.lock()) {
    // The host must receive the engine before it presents the other board: once hostWillDisappear
    // runs, this controller's own pointer is empty.
    host->setSharedTextEngine(textEngine_);
    host->presentInputControllerWithType(OrvalaInputControllerType::OrvalaEmojiBoard);
  } else {
    platform::systemLog("keyboard: the emoji board dropped: the host is gone");
  }
  if (auto session = mixpanelSession()) session->newSession();
}

void OrvalaController::advanceToNextInputMode() {
  if (auto host = host_.lock()) {
    host->advanceToNextInputMode();
  } else {
    platform::systemLog("keyboard: the next input mode dropped: the host is gone");
  }
}

ShiftState OrvalaController::currentShiftState() const {
  if (!textEngine_) return ShiftState::normal;
  return textEngine_->currentShiftState().value_or(ShiftState::normal);
}

}  // namespace orvala
