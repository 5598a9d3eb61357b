/*
 * Keeps each language's on/off state and chosen layout in the shared defaults suite, and finds out
 * from the disk whether its pack is present. Getters go through entry(), which stores a default
 * entry when none exists, and setters go through storeValue(); both edit the nested dictionaries
 * inside a single update() call. Installation is read from the pack folder at each question and
 * never from the preferences, so the two can differ: an entry outlives its deleted pack.
 */
#include "OrvalaKeyboard/Languages/LanguagePreferences.h"

#include <cstdlib>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageNames.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/UserDefaults.h"

namespace orvala {
namespace {

// LanguageObject uses this pointer without a null check, which holds because a missing suite ends
// the process here.
std::shared_ptr<platform::UserDefaults> openSharedSuite() {
  auto suite = platform::UserDefaults::suite(applicationGroupIdentifier);
  if (!suite) {
    platform::fatalError(std::string("cannot open the shared defaults suite ") + applicationGroupIdentifier);
  }
  return suite;
}

// The "languagesPrefs" dictionary of a store's contents, made empty when missing or mistyped.
platform::PlistDictionary& prefsIn(platform::PlistDictionary& contents) {
  platform::PlistValue* prefs = contents.find(kLanguagesPrefsKey);
  if (prefs == nullptr || !prefs->isDictionary()) {
    contents.set(kLanguagesPrefsKey, platform::PlistDictionary{});
    // Looked up again because the earlier pointer was null or pointed at the value just replaced.
    // The reference returned lies inside `contents`, so use it only within the update() callback
    // that supplied it.
    prefs = contents.find(kLanguagesPrefsKey);
  }
  return *prefs->dictionary();
}

// The language's entry inside "languagesPrefs", made from `defaults` when missing or mistyped.
platform::PlistDictionary& entryIn(platform::PlistDictionary& prefs, const std::string& shortName,
                                   const platform::PlistDictionary& defaults) {
  platform::PlistValue* entry = prefs.find(shortName);
  if (entry == nullptr || !entry->isDictionary()) {
    // Only a missing or mistyped entry is replaced, and then as a whole. A dictionary that lacks
    // one of the keys is returned as it stands, with no defaults filled in.
    prefs.set(shortName, defaults);
    entry = prefs.find(shortName);
  }
  return *entry->dictionary();
}

std::string layoutListLine(const std::optional<std::vector<LayoutDef>>& layouts) {
  std::string line = "available layouts: [";
  if (layouts) {
    for (size_t i = 0; i < layouts->size(); ++i) line += (i ? ", " : "") + (*layouts)[i].description();
  }
  return line + "]";
}

}  // namespace

LanguageObject::LanguageObject(std::string shortName, std::string name, std::optional<std::string> href,
                               std::string hash)
    : shortName(std::move(shortName)),
      name(std::move(name)),
      href(std::move(href)),
      hash(std::move(hash)),
      defaults_(openSharedSuite()) {}

LanguageObject::LanguageObject(const LanguagePackDescriber& d) : LanguageObject(d.shortName, d.name, d.href, d.hash) {}

platform::PlistDictionary LanguageObject::defaultLanguagePreferences() const {
  return platform::PlistDictionary{{"enabled", true}, {"layout", defaultLayout().identifier}};
}

LayoutDef LanguageObject::defaultLayout() const { return keyboardDataLoader().defaultLayoutForLanguage(shortName); }

std::optional<std::vector<LayoutDef>> LanguageObject::availableLayouts() const {
  auto layouts = keyboardDataLoader().layoutsForLanguage(shortName);
  platform::printLine(layoutListLine(layouts));
  return layouts;
}

std::string LanguageObject::layoutNameForIdentifier(const std::string& identifier) const {
  auto layouts = availableLayouts();
  if (!layouts) return "";
  for (const LayoutDef& layout : *layouts) {
    if (layout.identifier == identifier) return layout.name;
  }
  return "";
}

std::optional<platform::PlistDictionary> LanguageObject::entry() const {
  // The default layout comes from the keyboard data loader, so it is looked up before update()
  // takes the suite's lock. The price is a lookup even when the entry already exists.
  const platform::PlistDictionary defaults = defaultLanguagePreferences();  // outside the lock
  std::optional<platform::PlistDictionary> result;
  // A plain read comes first, so an entry that exists costs no write. A missing dictionary, a
  // missing entry and a mistyped one all give false and lead on to update().
  const bool exists = [&] {
    auto prefs = defaults_->dictionaryForKey(kLanguagesPrefsKey);
    if (!prefs) return false;
    const platform::PlistValue* found = prefs->find(shortName);
    if (found == nullptr || !found->isDictionary()) return false;
    result = *found->dictionary();
    return true;
  }();
  if (exists) return result;
  // Another process may have made the entry since the read above. entryIn looks again under the
  // lock and keeps what it finds, so defaults don't overwrite a fresh choice. The entry is copied
  // into `result` because the reference is good only inside the callback.
  auto status = defaults_->update(
      [&](platform::PlistDictionary& contents) { result = entryIn(prefsIn(contents), shortName, defaults); });
  if (!status) {
    platform::printLine("languagesPrefs: cannot store the entry of " + shortName + ": " + status.message());
    return std::nullopt;
  }
  defaults_->synchronize();
  return result;
}

// Sets one key and leaves the entry's others alone. A language without an entry gets the full
// default one first, so choosing a layout for it also stores "enabled" as true. A failure is
// printed but not reported to the caller.
void LanguageObject::storeValue(const std::string& key, platform::PlistValue value) const {
  const platform::PlistDictionary defaults = defaultLanguagePreferences();
  auto status = defaults_->update(
      [&](platform::PlistDictionary& contents) { entryIn(prefsIn(contents), shortName, defaults).set(key, value); });
  if (!status)
    platform::printLine("languagesPrefs: cannot store " + key + " of " + shortName + ": " + status.message());
  defaults_->synchronize();
}

bool LanguageObject::isEnabled() const {
  // Unlike currentLayout, this asks for the entry before it checks the folder, so the question
  // alone can create an entry for a language that is not installed.
  auto e = entry();
  if (!e) return true;
  if (!isInstalled()) return false;
  const platform::PlistValue* enabled = e->find("enabled");
  // An entry without the key, or whose value yields no boolean, counts as disabled.
  return enabled != nullptr && enabled->boolean().value_or(false);
}

void LanguageObject::setEnabled(bool enabled) const { storeValue("enabled", enabled); }

std::string LanguageObject::currentLayout() const {
  if (!isInstalled()) return "";
  auto e = entry();
  if (!e) return "";
  const platform::PlistValue* layout = e->find("layout");
  return layout != nullptr && layout->isString() ? *layout->string() : "";
}

void LanguageObject::setCurrentLayout(const std::string& layout) const { storeValue("layout", layout); }

bool LanguageObject::isInstalled() const {
  // English has no pack folder, so it is answered without a look at the disk.
  if (shortName == "en") return true;
  auto listing = platform::FileManager::defaultManager().contentsOfDirectory(languagePacksDirectory());
  if (!listing) return false;
  for (const std::string& entryName : listing.value()) {
    // The comparison is exact, case included: "pt-BR" does not match a folder "pt-br".
    if (entryName == shortName) return true;
  }
  return false;
}

platform::Status LanguageObject::deleteLanguage() const {
  if (!isInstalled()) return platform::Status::failure("\"" + shortName + "\" is not installed");
  // isInstalled only compares names, and "cache.json" is a name in that folder too. The tag check
  // behind this call keeps such a name from reaching removeItem.
  auto folder = languagePackDirectory(shortName);
  // English is built in; odd names name no folder.
  if (!folder || shortName == "en") return platform::Status::failure("\"" + shortName + "\" has no pack to remove");
  platform::Status removed = platform::FileManager::defaultManager().removeItem(*folder);
  if (!removed) platform::printLine(removed.message());
  return removed;
}

std::string loadLayoutIdentifierForLanguage(const std::string& languageIdentifier) {
  const std::string name = display_name_for_short_name(languageIdentifier).value_or(languageIdentifier);
  std::string layout = LanguageObject(languageIdentifier, name).currentLayout();
  // A language that is not installed, an unreadable entry and a missing or mistyped layout all
  // arrive here as "", so the result is never empty.
  return layout.empty() ? "qwerty" : layout;
}

}  // namespace orvala
