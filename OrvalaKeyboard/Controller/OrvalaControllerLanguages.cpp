// OrvalaController: loading a language into the engine object, switching languages, the fallback
// after a failed load, and the check of the enabled languages against the disk.
#include <algorithm>

#include "OrvalaKeyboard/Analytics/MixpanelSession.h"
#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Controller/SharedDisambiguator.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/Languages/LanguageNames.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"

namespace orvala {

namespace {

constexpr const char* kFallbackLanguage = "en";

std::string printedList(const std::vector<std::string>& list) {
  std::string text = "[";
  for (size_t i = 0; i < list.size(); ++i) text += (i ? ", \"" : "\"") + list[i] + "\"";
  return text + "]";
}

std::vector<std::string> sorted(std::vector<std::string> list) {
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace

void OrvalaController::setLanguageModel(std::shared_ptr<LanguageModel> model) {
  languageModel_ = std::move(model);
  if (languageModel_)
    setKeyboard(languageModel_->keyboard(preferredKeyboardMode_, KeyboardDisplayCharacterSet::Letters));
}

void OrvalaController::setupForInitialLanguage(const std::string& identifier) {
  setLanguageModel(keyboardDataLoader_.loadLanguageModel(identifier));
  setGlobalLocale(identifier);
  loadedLanguage_ = identifier;
  disambiguator_ = sharedDisambiguatorWithReferenceDir(
      languageModel_->referenceDirectoryPath(), languageModel_->mutableDirectoryPath(),
      languageModel_->disambiguatorLayoutForMode(keyboardMode()), loadCompletion(identifier));
  textEngine_ = TextEngine::create(disambiguator_, richProxy_);
  checkEnabledLanguagesAgainstDisk();
}

void OrvalaController::setLanguage(const std::string& identifier) {
  setGlobalLocale(identifier);
  setLanguageModel(keyboardDataLoader_.loadLanguageModel(identifier));
  loadedLanguage_ = identifier;
  OrvalaSharedSettingsManager().setLastKeyboardLanguage(identifier);
  if (auto session = mixpanelSession()) session->newEvent(EventType::ToggleLanguage, identifier, false, false);
  if (disambiguator_) {
    disambiguator_->reloadWithReferenceDir(
        languageModel_->referenceDirectoryPath(), languageModel_->mutableDirectoryPath(),
        languageModel_->disambiguatorLayoutForMode(keyboardMode()), loadCompletion(identifier));
  }
  if (keyboardViewController_) {
    keyboardViewController_->keyboardManagerLanguageChanged(identifier);
    keyboardViewController_->waitForCacheLoading(false);
  }
  updateKeyboardDef();
}

void OrvalaController::advanceToLanguage(const std::string& identifier) {
  if (enabledLanguages_.count() <= 1) return;
  // The language switched to last is left alone, unless its load failed: choosing it again after
  // the fall-back to English retries it.
  if (identifier == OrvalaSharedSettingsManager().lastKeyboardLanguage() && identifier != failedLanguage_) return;
  enabledLanguages_.setCurrentItem(identifier);
  setLanguage(identifier);
  if (auto session = mixpanelSession()) session->newSession();
}

void OrvalaController::advanceToNextLanguage() {
  const std::string next = enabledLanguages_.next();
  advanceToLanguage(next);
}

wordloom::CompletionHandler OrvalaController::loadCompletion(const std::string& language) {
  const auto generation = ++loadGeneration_;
  std::weak_ptr<OrvalaController> weakSelf = weak_from_this();
  return [weakSelf, generation, language](const wordloom::LoadResult& result) {
    auto self = weakSelf.lock();
    if (!self) {
      platform::systemLog("keyboard: the engine's load of \"" + language +
                          "\" answered after the keyboard controller had gone; nothing to tell");
      return;
    }
    self->engineLoadFinished(generation, language, result);
  };
}

void OrvalaController::engineLoadFinished(std::uint64_t generation, const std::string& language,
                                          const wordloom::LoadResult& result) {
  if (result.loaded()) {
    if (generation == loadGeneration_ && language == failedLanguage_) failedLanguage_.reset();
    if (keyboardViewController_) keyboardViewController_->cacheLoadCompleted();
    return;
  }
  // The engine answers every completion of the loads a newer one replaced with the newer one's
  // result; only the newest load's own completion acts on a failure.
  if (generation != loadGeneration_) return;
  platform::systemLog("the language \"" + language + "\" failed to load (" + std::to_string(result.error) +
                      "): " + result.message);
  if (keyboardViewController_) {
    const auto name = display_name_for_short_name(language).value_or(language);
    keyboardViewController_->showNotification(name + " could not be loaded", kLanguageLoadFailureNoticeDuration);
  }
  if (language != kFallbackLanguage) {
    failedLanguage_ = language;
    fallBackToEnglish();
  } else if (keyboardViewController_) {
    // Nothing left to fall back to: stop waiting; typing goes on without candidates.
    keyboardViewController_->cacheLoadCompleted();
  }
}

void OrvalaController::fallBackToEnglish() {
  // For this appearance only: the user's languages and last language stay as they are stored.
  setGlobalLocale(kFallbackLanguage);
  setLanguageModel(keyboardDataLoader_.loadLanguageModel(kFallbackLanguage));
  loadedLanguage_ = kFallbackLanguage;
  if (disambiguator_) {
    disambiguator_->reloadWithReferenceDir(
        languageModel_->referenceDirectoryPath(), languageModel_->mutableDirectoryPath(),
        languageModel_->disambiguatorLayoutForMode(keyboardMode()), loadCompletion(kFallbackLanguage));
  }
  updateKeyboardDef();
}

void OrvalaController::checkEnabledLanguagesAgainstDisk() {
  const auto enabled = sorted(enabledLanguages_.items());
  platform::DispatchQueue::global(platform::QualityOfService::Background).async([enabled] {
    const auto onDisk = read_enabled_languages_from_disk();
    if (sorted(onDisk) == enabled) return;
    platform::DispatchQueue::main().async([enabled, onDisk] {
      platform::systemLog("languages out of sync: " + printedList(onDisk) + ", " + printedList(enabled));
      // Stored as the disk lists them (English first, then the packs), as the app writes it.
      OrvalaSharedSettingsManager().setEnabledLanguages(onDisk);
    });
  });
}

}  // namespace orvala
