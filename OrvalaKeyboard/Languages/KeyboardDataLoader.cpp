/*
 * Turns the keyboard-definition property list into layouts, languages and rows of keys. The
 * constructor parses layouts, layout sets and languages once and runs the checks; keys are built
 * anew for each request, and glyph alternatives are loaded when a table is first asked for and
 * then kept. A request resolves the language first, then a layout, then each keyboard of that
 * layout in 1-D or 2-D form. Entries that cannot be used are skipped and problems are printed, so
 * a partly wrong file still yields keyboards.
 */
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "OrvalaKeyboard/Languages/DefinitionLookup.h"
#include "OrvalaKeyboard/Languages/KeyPosition.h"
#include "OrvalaKeyboard/Languages/KeyboardDefinitionsChecker.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/Languages/LanguagePreferences.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/CaseMapping.h"
#include "Platform/foundation/Log.h"

namespace orvala {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using namespace definitions;

namespace {

// Builds a language from its entry, or nothing when the default layout or the list of set names is
// missing or of the wrong kind. Glyph definitions are optional.
std::optional<LanguageDef> languageDefFromEntry(const std::string& code, const PlistDictionary& entry,
                                                const std::map<std::string, LayoutSetDef>& layoutSets) {
  const std::string* defaultLayout = stringAt(entry, "defaultLayout");
  auto setNames = stringsAt(entry, "layoutSets");
  if (defaultLayout == nullptr || !setNames) return std::nullopt;
  LanguageDef def{code, *defaultLayout, {}, std::nullopt};
  if (const std::string* glyphs = stringAt(entry, "glyphDefs")) def.glyphDefIdentifier = *glyphs;
  for (const std::string& name : *setNames) {
    auto set = layoutSets.find(name);
    if (set == layoutSets.end()) continue;
    // Sets are joined in the order the entry names them: a set with layouts a and b followed by
    // one with b and c gives a, b, b, c. Duplicates are kept, and unknown set names add nothing.
    def.allowedLayouts.insert(def.allowedLayouts.end(), set->second.layoutIdentifiers.begin(),
                              set->second.layoutIdentifiers.end());
  }
  return def;
}

// A definition without the "default" language still needs a fallback for unknown codes.
LanguageDef builtInFallbackLanguage(const std::string& code) {
  return LanguageDef{code, "qwerty", {"qwerty"}, std::nullopt};
}

// Reads the definitions shipped in the main bundle. The keyboard cannot work without them, so a
// missing or unreadable file ends the process; the line printed first tells where the file was
// found or looked for.
PlistDictionary readBundledDefinitions() {
  auto bundle = platform::Bundle::main();
  auto path = bundle->pathForResource(kKeyboardDefinitionsResource, "plist");
  platform::printLine(path ? "keyboard definitions: " + path->string()
                           : std::string("keyboard definitions: no ") + kKeyboardDefinitionsResource + ".plist in " +
                                 bundle->bundlePath().string());
  if (!path) std::abort();
  auto root = platform::readPropertyListDictionary(*path);
  if (!root) {
    platform::fatalError("keyboard definitions unreadable: " + root.message());
  }
  return std::move(root).value();
}

}  // namespace

// --- LazyGlyphLoader --------------------------------------------------------------------------

LazyGlyphLoader::LazyGlyphLoader(PlistDictionary rootDictionary) : rootDictionary_(std::move(rootDictionary)) {}

// Returns the set for a table name, building it on the first request. The lock is held while
// building, so two threads asking for the same name cannot both load it. The map holds pointers,
// so a returned reference stays valid when other names are added later.
const GlyphDefSet& LazyGlyphLoader::operator[](const std::string& name) {
  std::lock_guard lock(mutex_);
  auto& slot = _glyphDefinitionSets[name];
  if (!slot) slot = std::make_unique<GlyphDefSet>(_loadGlyphDefsForIdentifier(name));
  return *slot;
}

// Lists the names requested so far, not the tables present in the file; a requested name without a
// table is listed too.
std::vector<std::string> LazyGlyphLoader::allKeys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  for (const auto& [name, set] : _glyphDefinitionSets) keys.push_back(name);
  return keys;
}

// An unknown name is treated as an empty dictionary, so callers get a set without alternatives and
// need no separate failure path.
GlyphDefSet LazyGlyphLoader::_loadGlyphDefsForIdentifier(const std::string& name) const {
  const PlistValue* table = rootDictionary_.find(name);
  return GlyphDefSet(name, table ? *table : PlistValue(PlistDictionary{}));
}

// --- Free functions of the constructor ---------------------------------------------------------

std::pair<std::map<std::string, LayoutDef>, std::map<std::string, LayoutSetDef>> loadLayoutsAndLayoutSets(
    const PlistDictionary& rootDictionary) {
  // Layouts are collected in one map across all sets, while each set keeps just the identifiers.
  // If two sets define the same identifier, the later definition replaces the earlier one in the
  // map and both sets refer to it.
  std::map<std::string, LayoutDef> layouts;
  std::map<std::string, LayoutSetDef> sets;
  const PlistDictionary* setDefs = dictionaryAt(rootDictionary, LAYOUT_SETS_DEF_KEY);
  if (setDefs == nullptr) return {layouts, sets};
  for (size_t s = 0; s < setDefs->size(); ++s) {
    const PlistDictionary* set = setDefs->valueAt(s).dictionary();
    if (set == nullptr) continue;
    LayoutSetDef def{setDefs->keys()[s], {}};
    for (size_t l = 0; l < set->size(); ++l) {
      const PlistDictionary* entry = set->valueAt(l).dictionary();
      auto layout = entry ? LayoutDef::fromDictionary(set->keys()[l], *entry) : std::nullopt;
      if (!layout) continue;
      def.layoutIdentifiers.push_back(layout->identifier);
      layouts.insert_or_assign(layout->identifier, *layout);
    }
    sets.insert_or_assign(def.identifier, def);
  }
  return {layouts, sets};
}

// Needs the finished layout sets, because each language's set names are expanded into layout
// identifiers here. An entry that is no dictionary or lacks a required value is left out, and its
// code then resolves through the "default" language.
std::map<std::string, LanguageDef> loadLanguageDefs(const PlistDictionary& rootDictionary,
                                                    const std::map<std::string, LayoutSetDef>& layoutSets) {
  std::map<std::string, LanguageDef> languages;
  const PlistDictionary* entries = dictionaryAt(rootDictionary, LANGUAGES_KEY);
  if (entries == nullptr) return languages;
  for (size_t i = 0; i < entries->size(); ++i) {
    const PlistDictionary* entry = entries->valueAt(i).dictionary();
    if (entry == nullptr) continue;
    if (auto def = languageDefFromEntry(entries->keys()[i], *entry, layoutSets)) {
      languages.insert_or_assign(def->identifier, *def);
    }
  }
  return languages;
}

// --- KeyboardDataLoader -------------------------------------------------------------------------

KeyboardDataLoader::KeyboardDataLoader()
    : KeyboardDataLoader(readBundledDefinitions(), std::string(kKeyboardDefinitionsResource) + ".plist") {}

KeyboardDataLoader::KeyboardDataLoader(PlistDictionary rootDictionary, std::string source,
                                       SavedLayoutLookup savedLayout)
    : rootDictionary_(std::move(rootDictionary)),
      source_(std::move(source)),
      savedLayout_(savedLayout ? std::move(savedLayout) : SavedLayoutLookup(loadLayoutIdentifierForLanguage)),
      glyphDefinitionSets_([this] {
        // Reads rootDictionary_ during member initialisation. Members are initialised in the order
        // of their declaration, not of this list, so rootDictionary_ must stay declared before
        // glyphDefinitionSets_.
        const PlistDictionary* glyphs = dictionaryAt(rootDictionary_, GLYPH_DEFS_KEY);
        return glyphs ? *glyphs : PlistDictionary{};
      }()) {
  // The order matters: languages are expanded from the layout sets, and the key-map check needs
  // both languages and layouts. Problems found are kept and printed, but do not stop construction.
  auto [layouts, sets] = loadLayoutsAndLayoutSets(rootDictionary_);
  layouts_ = std::move(layouts);
  layoutSets_ = std::move(sets);
  _languageDefinitions = loadLanguageDefs(rootDictionary_, layoutSets_);
  problems_ = checkKeyboardDefinitions(rootDictionary_);
  for (std::string& problem : checkKeyMapLimits(rootDictionary_, _languageDefinitions, layouts_))
    problems_.push_back(std::move(problem));
  for (const std::string& problem : problems_)
    platform::printLine("keyboard definitions (" + source_ + "): " + problem);
}

// Unlike the bundled definitions, a file that cannot be read here comes back as an error carrying
// its path, and the process goes on.
platform::Result<std::shared_ptr<KeyboardDataLoader>> KeyboardDataLoader::fromFile(const std::filesystem::path& path,
                                                                                   SavedLayoutLookup savedLayout) {
  auto root = platform::readPropertyListDictionary(path);
  if (!root) return platform::Error{"keyboard definitions " + path.string() + ": " + root.message()};
  return std::make_shared<KeyboardDataLoader>(std::move(root).value(), path.string(), std::move(savedLayout));
}

const PlistDictionary* KeyboardDataLoader::rootTable(const char* key) const {
  return dictionaryAt(rootDictionary_, key);
}

// Finds a language in three steps: its own entry, the file's "default" entry, then a built-in one
// offering only "qwerty". The identifier is replaced by the requested code in the second step, so
// that layouts and saved choices are looked up for the language asked for and not for "default".
LanguageDef KeyboardDataLoader::languageDefinition(const std::string& languageCode) const {
  if (auto found = _languageDefinitions.find(languageCode); found != _languageDefinitions.end()) return found->second;
  auto fallback = _languageDefinitions.find("default");
  if (fallback == _languageDefinitions.end()) return builtInFallbackLanguage(languageCode);
  LanguageDef def = fallback->second;
  def.identifier = languageCode;
  return def;
}

// Leaves out "default", which is a template for unknown codes and not a language to offer.
std::vector<std::string> KeyboardDataLoader::languageCodes() const {
  std::vector<std::string> codes;
  for (const auto& [code, def] : _languageDefinitions)
    if (code != "default") codes.push_back(code);
  return codes;
}

// The result always holds a list; it is empty when none of the language's layouts is defined.
std::optional<std::vector<LayoutDef>> KeyboardDataLoader::layoutsForLanguage(const std::string& languageCode) const {
  const LanguageDef def = languageDefinition(languageCode);
  std::vector<LayoutDef> result;
  for (const std::string& id : def.allowedLayouts) {
    auto layout = layouts_.find(id);
    if (layout == layouts_.end()) continue;  // reported by the check
    result.push_back(layout->second.offeredFor(languageCode));
  }
  return result;
}

// Tries the language's own default, then "qwerty", and at last a layout without keyboards, so a
// caller always receives a layout and need not handle absence.
LayoutDef KeyboardDataLoader::defaultLayoutForLanguage(const std::string& languageCode) const {
  const LanguageDef def = languageDefinition(languageCode);
  if (auto layout = layouts_.find(def.defaultLayout); layout != layouts_.end()) {
    return layout->second.offeredFor(languageCode);
  }
  if (auto qwerty = layouts_.find("qwerty"); qwerty != layouts_.end()) return qwerty->second;
  return LayoutDef{"qwerty", "QWERTY", {}};  // a file without it has no keys to offer (reported)
}

std::optional<LayoutDef> KeyboardDataLoader::layoutDefForIdentifier(const std::string& layoutIdentifier,
                                                                    const LanguageDef& languageDef) const {
  auto layout = layouts_.find(layoutIdentifier);
  if (layout == layouts_.end()) return std::nullopt;
  return layout->second.offeredFor(languageDef.identifier);
}

// Chooses the layout and builds all its keyboards. A preferred layout wins over the saved one,
// which is looked up only when no preference is given. The identifier returned is that of the
// layout really used, so it can differ from the one requested. A layout is accepted if the file
// defines it, even when it is not among the language's allowed layouts.
std::pair<std::string, std::map<std::string, KeyboardDef>> KeyboardDataLoader::keyboardsForLanguage(
    const std::string& languageCode, const std::optional<std::string>& preferredLayout) {
  const LanguageDef def = languageDefinition(languageCode);
  std::string layoutIdentifier = preferredLayout ? *preferredLayout : savedLayout_(def.identifier);
  std::optional<LayoutDef> layout = layoutDefForIdentifier(layoutIdentifier, def);
  if (!layout) {
    // A choice saved for a layout this file no longer defines: the language's default keeps
    // the keyboard usable.
    platform::printLine("keyboard definitions (" + source_ + "): no layout \"" + layoutIdentifier + "\" for \"" +
                        languageCode + "\"; using its default layout");
    layout = defaultLayoutForLanguage(languageCode);
    layoutIdentifier = layout->identifier;
  }
  std::map<std::string, KeyboardDef> keyboards;
  for (const auto& [layoutName, keyboardIdentifier] : layout->keyboards) {
    if (layoutName == LETTERS_1D_LAYOUT_NAME) {
      // A 1-D keyboard is a single list of keys, wrapped as one row to fit the same structure as
      // the 2-D rows.
      keyboards[layoutName] = KeyboardDef{
          keyboardIdentifier, {loadKeyboardItems1D(keyboardIdentifier, languageCode)}, KeyboardMode::Mode1d};
    } else {
      keyboards[layoutName] =
          KeyboardDef{keyboardIdentifier, loadKeyboardItems2D(keyboardIdentifier, languageCode), KeyboardMode::Mode2d};
    }
  }
  return {layoutIdentifier, keyboards};
}

std::map<std::string, KeyboardDef> KeyboardDataLoader::_keyboardsForLanguage(const std::string& languageCode,
                                                                             const std::optional<std::string>& layout) {
  return keyboardsForLanguage(languageCode, layout).second;
}

std::shared_ptr<LanguageModel> KeyboardDataLoader::loadLanguageModel(
    const std::string& languageCode, const std::optional<std::string>& layoutIdentifier) {
  auto [layout, keyboards] = keyboardsForLanguage(languageCode, layoutIdentifier);
  return std::make_shared<LanguageModel>(languageCode, layout, std::move(keyboards));
}

// Builds the flat key list of a 1-D keyboard, in file order. Here both language filters apply:
// "languages" must contain the language if present, and "notlanguages" must not.
std::vector<KeyboardItem> KeyboardDataLoader::loadKeyboardItems1D(const std::string& forLayoutIdentifier,
                                                                  const std::string& language) {
  const PlistDictionary* table = rootTable(KEYBOARD_1D_Key);
  const PlistArray* entries = table ? arrayAt(*table, forLayoutIdentifier) : nullptr;
  if (entries == nullptr) {
    platform::printLine("failed to find 1D keyboard with identifier " + forLayoutIdentifier);
    return {};
  }
  std::vector<KeyboardItem> items;
  for (const PlistValue& value : *entries) {
    const PlistDictionary* entry = value.dictionary();
    if (entry == nullptr || !itemExistsForLanguage(*entry, language, true)) continue;
    const std::string* glyph = stringAt(*entry, "glyph");
    if (glyph == nullptr) continue;  // reported by the check
    std::optional<int> band;
    if (const PlistValue* row = entry->find("staggeringRow")) {
      // A staggering row outside 0 to 2, or one that is no integer, leaves the band unset but
      // keeps the key: 2 is stored, 3 is not.
      if (auto n = row->integer(); n && *n >= 0 && *n <= 2) band = static_cast<int>(*n);
    }
    items.push_back(KeyboardItem::glyph(*glyph, band));
  }
  return items;
}

std::vector<std::vector<KeyboardItem>> KeyboardDataLoader::loadKeyboardItems2D(const std::string& forLayoutIdentifier,
                                                                               const std::string& language) {
  // The language's own glyph table is used, or the default one if it names none. The two iOS
  // layouts override either choice, so their alternatives are the same in every language.
  std::string tableName = languageDefinition(language).glyphDefIdentifier.value_or(GLYPH_DEFS_KEY_DEFAULT);
  if (forLayoutIdentifier == IOS_SPECIALS_LAYOUT_KEY || forLayoutIdentifier == IOS_NUMBERS_LAYOUT_KEY) {
    tableName = GLYPH_DEFS_KEY_IOS_SPECIALS;
  }
  const GlyphDefSet& alternatives = glyphDefinitionSets_[tableName];
  const PlistDictionary* table = rootTable(KEYBOARD_2D_Key);
  const PlistArray* rows = table ? arrayAt(*table, forLayoutIdentifier) : nullptr;
  if (rows == nullptr) return {};
  std::vector<std::vector<KeyboardItem>> result;
  for (const PlistValue& rowValue : *rows) {
    // While a row is being built, result.size() is its index. Rows 0 to 2 have room for 12 glyph
    // keys; from row 3 on the room is 0 and only special keys are added.
    std::vector<KeyboardItem> row;
    // Glyph keys the key view has no place for are left out (the check reports them).
    const std::int64_t room = static_cast<std::int64_t>(result.size()) < kKeyViewRows ? kKeyViewKeysPerRow : 0;
    std::int64_t glyphs = 0;
    if (const PlistArray* entries = rowValue.array()) {
      for (const PlistValue& value : *entries) {
        const PlistDictionary* entry = value.dictionary();
        // The false means that "notlanguages" is not consulted for 2-D keys; only "languages" can
        // exclude one.
        if (entry == nullptr || !itemExistsForLanguage(*entry, language, false)) continue;
        // An entry with a mode becomes a special key even if it also has a glyph. It is added
        // before the counting below and so takes no room from the glyph keys.
        if (const std::string* mode = stringAt(*entry, "mode")) {
          row.push_back(KeyboardItem::specialKey(*mode));
          continue;
        }
        const std::string* glyph = stringAt(*entry, "glyph");
        if (glyph == nullptr) continue;  // reported by the check
        // Compares first and counts afterwards: the twelfth glyph key compares 11 with 12 and
        // stays, the thirteenth compares 12 and is dropped. The loop goes on, since special keys
        // may still follow.
        if (glyphs++ >= room) continue;
        std::optional<std::string> secondary;
        if (const std::string* s = stringAt(*entry, "secondaryGlyph")) secondary = *s;
        std::optional<std::vector<PeripheralGlyph>> peripherals;
        if (auto found = alternatives.glyphs.find(*glyph); found != alternatives.glyphs.end())
          peripherals = found->second;
        row.push_back(KeyboardItem::glyph(*glyph, secondary, peripherals));
      }
    }
    // Added even when empty or when the value was no array, so that row indices keep matching the
    // definition and the room of later rows is worked out correctly.
    result.push_back(std::move(row));
  }
  return result;
}

// The first call reads and checks the bundled definitions, so it costs more than later ones and
// ends the process if the file is missing. Later calls return the same loader.
KeyboardDataLoader& keyboardDataLoader() {
  static KeyboardDataLoader loader;  // thread-safe one-time initialisation
  return loader;
}

}  // namespace orvala
