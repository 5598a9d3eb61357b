#pragma once
// The keyboard-definition file and its loader.
//
// Every keyboard, the layouts each language may use and the keys' long-press alternatives come
// from one property list, "orvala_keyboards_ios.plist" in the keyboard's bundle. Its root keys:
//   "GlyphDefs"       table name -> { key text -> [ { "character", "fixedCase"? } ] }
//   "Languages"       code -> { "defaultLayout", "layoutSets": [set], "glyphDefs"? }; one is "default"
//   "LayoutSetDefs"   set name -> { layout id -> { "name", "keyboards": { layout name -> keyboard id } } }
//   "KeyboardDefs1D"  keyboard id -> [ { "glyph", "staggeringRow"?, "languages"?, "notlanguages"? } ]
//   "KeyboardDefs2D"  keyboard id -> [ row: [ { "glyph" | "mode", "secondaryGlyph"?, "languages"? } ] ]
// Layouts, layout sets and languages are read when the loader is made; keyboards are built from
// the parsed file on every request and glyph tables once each, on first use.
//
// Faults: a missing or unreadable bundled file stops the process, since the keyboard cannot work
// without it. Any fault inside a file (the bundled one or another) never stops it: the loader
// checks the whole file when it is made, reports each fault with the identifier at fault
// (problems(), and one line on standard output each), and then leaves the faulty part out: a
// broken item is skipped, a broken language falls back to "default", a missing keyboard has no
// keys. Codes and identifiers compare by exact string equality.
//
// The checks include the limits that placing the keys relies on, for each language as it gets
// its keyboards (its filters, its case rules): every 2-D keyboard has at least two rows and a
// glyph key; a 1-D row has at least two keys, and no two of them show the same lower-case glyph.
//
// Safe from any thread: the parsed file and its maps never change after construction, and the
// glyph-table cache is filled under a lock. (The keyboard uses its own loader on the main thread;
// the preferences reach the process-wide one from background queues too.)

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardDefinitions.h"
#include "Platform/foundation/Error.h"
#include "Platform/foundation/PropertyList.h"

namespace orvala {

class LanguageModel;

inline constexpr const char* kKeyboardDefinitionsResource = "orvala_keyboards_ios";
inline constexpr const char* GLYPH_DEFS_KEY = "GlyphDefs";
inline constexpr const char* LANGUAGES_KEY = "Languages";
inline constexpr const char* LAYOUT_SETS_DEF_KEY = "LayoutSetDefs";
inline constexpr const char* LAYOUT_SET_KEY = "LayoutSet";  // not read
inline constexpr const char* KEYBOARD_1D_Key = "KeyboardDefs1D";
inline constexpr const char* KEYBOARD_2D_Key = "KeyboardDefs2D";

// The glyph tables of "GlyphDefs", each built on first use and kept.
class LazyGlyphLoader {
 public:
  explicit LazyGlyphLoader(platform::PlistDictionary rootDictionary);

  // The table of that name; one that the file lacks has no entries.
  const GlyphDefSet& operator[](const std::string& name);
  // The names of the tables built so far.
  std::vector<std::string> allKeys() const;

 private:
  GlyphDefSet _loadGlyphDefsForIdentifier(const std::string& name) const;

  const platform::PlistDictionary rootDictionary_;
  mutable std::mutex mutex_;
  std::map<std::string, std::unique_ptr<GlyphDefSet>> _glyphDefinitionSets;
};

class KeyboardDataLoader {
 public:
  // The layout the user chose for a language (default: loadLayoutIdentifierForLanguage).
  using SavedLayoutLookup = std::function<std::string(const std::string& languageIdentifier)>;

  // Reads the bundled file of the main bundle, logging the path found.
  KeyboardDataLoader();
  // From an already parsed file; `source` names it in the reports.
  KeyboardDataLoader(platform::PlistDictionary rootDictionary, std::string source,
                     SavedLayoutLookup savedLayout = nullptr);
  // From a file that does not come with the keyboard: an unreadable file or one whose root is
  // not a dictionary is an error naming the path.
  static platform::Result<std::shared_ptr<KeyboardDataLoader>> fromFile(const std::filesystem::path& path,
                                                                        SavedLayoutLookup savedLayout = nullptr);

  KeyboardDataLoader(const KeyboardDataLoader&) = delete;
  KeyboardDataLoader& operator=(const KeyboardDataLoader&) = delete;

  // The codes of the file's languages, "default" left out, in byte order.
  std::vector<std::string> languageCodes() const;
  // The language's entry, or "default"'s layouts and table under the requested code.
  LanguageDef languageDefinition(const std::string& languageCode) const;
  // The language model with the given layout, or the one the user chose for the language.
  std::shared_ptr<LanguageModel> loadLanguageModel(const std::string& languageCode,
                                                   const std::optional<std::string>& layoutIdentifier = std::nullopt);
  // The layouts the language may use, in the order of its layout sets (renamed for "ru").
  std::optional<std::vector<LayoutDef>> layoutsForLanguage(const std::string& languageCode) const;
  // The language's default layout, or "qwerty" when the file lacks it.
  LayoutDef defaultLayoutForLanguage(const std::string& languageCode) const;
  // The language's keyboards by layout name, for the given or the chosen layout.
  std::map<std::string, KeyboardDef> _keyboardsForLanguage(const std::string& languageCode,
                                                           const std::optional<std::string>& layout = std::nullopt);

  LazyGlyphLoader& glyphDefinitionSets() { return glyphDefinitionSets_; }
  const std::map<std::string, LayoutDef>& layouts() const { return layouts_; }
  const std::map<std::string, LayoutSetDef>& layoutSets() const { return layoutSets_; }
  // The faults found in the file, each naming what is at fault; empty for a sound file.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::pair<std::string, std::map<std::string, KeyboardDef>> keyboardsForLanguage(
      const std::string& languageCode, const std::optional<std::string>& preferredLayout);
  std::optional<LayoutDef> layoutDefForIdentifier(const std::string& layoutIdentifier,
                                                  const LanguageDef& languageDef) const;
  std::vector<KeyboardItem> loadKeyboardItems1D(const std::string& forLayoutIdentifier, const std::string& language);
  std::vector<std::vector<KeyboardItem>> loadKeyboardItems2D(const std::string& forLayoutIdentifier,
                                                             const std::string& language);
  const platform::PlistDictionary* rootTable(const char* key) const;

  const platform::PlistDictionary rootDictionary_;
  const std::string source_;
  const SavedLayoutLookup savedLayout_;
  LazyGlyphLoader glyphDefinitionSets_;
  std::map<std::string, LanguageDef> _languageDefinitions;
  std::map<std::string, LayoutSetDef> layoutSets_;
  std::map<std::string, LayoutDef> layouts_;
  std::vector<std::string> problems_;
};

// The layouts of every layout set (one map over all sets) and the sets themselves.
std::pair<std::map<std::string, LayoutDef>, std::map<std::string, LayoutSetDef>> loadLayoutsAndLayoutSets(
    const platform::PlistDictionary& rootDictionary);
// The language entries, each with the layouts of its sets in order (duplicates kept).
std::map<std::string, LanguageDef> loadLanguageDefs(const platform::PlistDictionary& rootDictionary,
                                                    const std::map<std::string, LayoutSetDef>& layoutSets);

// The process-wide loader of the bundled file, made once on first use.
KeyboardDataLoader& keyboardDataLoader();

}  // namespace orvala
