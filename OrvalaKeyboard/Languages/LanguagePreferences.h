#pragma once
// Per-language preferences in the app group's shared defaults suite, which the app's language
// screens write and the keyboard reads:
//   "languagesPrefs" = { <short name>: { "enabled": Bool, "layout": layout identifier } }
// A language without an entry gets the default one (enabled, its default layout) when it is
// first read. Every change is a read-modify-write of the whole dictionary under the suite's
// inter-process lock, so the app and the keyboard, or two threads, changing different languages
// at the same moment both keep their change.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardDefinitions.h"
#include "Platform/foundation/Error.h"
#include "Platform/foundation/PropertyList.h"

namespace platform {
class UserDefaults;
}

namespace orvala {

struct LanguagePackDescriber;

inline constexpr const char* kLanguagesPrefsKey = "languagesPrefs";

struct LanguageObject {
  std::string shortName;
  std::string name;
  std::optional<std::string> href;
  std::string hash;

  // Both open the shared suite; a process that cannot open it stops.
  LanguageObject(std::string shortName, std::string name, std::optional<std::string> href = std::nullopt,
                 std::string hash = "");
  explicit LanguageObject(const LanguagePackDescriber& languagePackDescriber);

  // False for a language that is not installed; true when the preferences cannot be read at all.
  bool isEnabled() const;
  void setEnabled(bool enabled) const;
  // The chosen layout identifier; "" when the language is not installed or none is stored. For
  // an installed language without an entry it creates the default one; for a language that is
  // not installed it writes nothing, so listing the store's languages leaves no entries behind.
  std::string currentLayout() const;
  void setCurrentLayout(const std::string& layout) const;

  // "en", or a folder of that exact name in "LanguagePacks/".
  bool isInstalled() const;
  // { "enabled": true, "layout": the default layout's identifier }.
  platform::PlistDictionary defaultLanguagePreferences() const;
  LayoutDef defaultLayout() const;
  std::optional<std::vector<LayoutDef>> availableLayouts() const;
  // The display name of the available layout with that identifier, or "".
  std::string layoutNameForIdentifier(const std::string& identifier) const;
  // Removes an installed pack's folder (the preference entry stays). Fails for English, for a
  // language that is not installed, and when the removal fails (that failure is also printed).
  platform::Status deleteLanguage() const;

 private:
  // The language's entry, created with the defaults when missing; nothing when the suite
  // cannot be read or written.
  std::optional<platform::PlistDictionary> entry() const;
  void storeValue(const std::string& key, platform::PlistValue value) const;

  std::shared_ptr<platform::UserDefaults> defaults_;
};

// The layout chosen for a language, or "qwerty" when there is none.
std::string loadLayoutIdentifierForLanguage(const std::string& languageIdentifier);

}  // namespace orvala
