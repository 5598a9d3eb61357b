/*
 * Checks a keyboard-definition dictionary in two passes and returns the faults as lines of text,
 * without changing the dictionary. The first pass walks the raw file and tests the kinds of its
 * values and the references from layouts to keyboards and from languages to layouts and glyph
 * tables. The second takes the languages and layouts already built and counts the keys each
 * language would get on its keyboards. It skips in silence what the first pass has reported, so
 * the two lists are meant to be read together.
 */
#include "OrvalaKeyboard/Languages/KeyboardDefinitionsChecker.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "OrvalaKeyboard/Languages/DefinitionLookup.h"
#include "OrvalaKeyboard/Languages/KeyPosition.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/KeyboardDefinitions.h"
#include "Platform/foundation/CaseMapping.h"
#include "Platform/foundation/Locale.h"

namespace orvala {
namespace {

using namespace definitions;

// Good for one run: run() moves the list of problems out. It keeps a reference to the root and
// pointers into it, so the dictionary must outlive the checker.
class Checker {
 public:
  explicit Checker(const PlistDictionary& root) : root_(root) {}

  // The order matters. The keyboard tables are fetched first because checkLayoutSets looks
  // keyboards up in them, and checkLayoutSets comes before checkLanguages because it fills
  // layouts_, against which default layouts are tested.
  std::vector<std::string> run() {
    const PlistDictionary* glyphs = requiredTable(GLYPH_DEFS_KEY);
    const PlistDictionary* languages = requiredTable(LANGUAGES_KEY);
    const PlistDictionary* sets = requiredTable(LAYOUT_SETS_DEF_KEY);
    keyboards1D_ = optionalTable(KEYBOARD_1D_Key);
    keyboards2D_ = optionalTable(KEYBOARD_2D_Key);
    if (glyphs) checkGlyphTables(*glyphs);
    if (sets) checkLayoutSets(*sets);
    if (languages) checkLanguages(*languages, glyphs);
    if (keyboards1D_) checkKeyboards1D(*keyboards1D_);
    if (keyboards2D_) checkKeyboards2D(*keyboards2D_);
    // A member is not moved implicitly on return; without std::move the whole list would be
    // copied.
    return std::move(problems_);
  }

 private:
  void report(std::string problem) { problems_.push_back(std::move(problem)); }

  // Absent and wrong kind give the same report; the null result then makes run() skip that table's
  // own check.
  const PlistDictionary* requiredTable(const char* key) {
    const PlistDictionary* table = dictionaryAt(root_, key);
    if (table == nullptr) report(std::string("\"") + key + "\" is missing or not a dictionary");
    return table;
  }

  // An absent table is no fault in itself. Layouts that name a keyboard from it are still reported
  // one by one in checkLayoutSets.
  const PlistDictionary* optionalTable(const char* key) {
    if (root_.find(key) == nullptr) return nullptr;
    const PlistDictionary* table = dictionaryAt(root_, key);
    if (table == nullptr) report(std::string("\"") + key + "\" is not a dictionary");
    return table;
  }

  void checkGlyphTables(const PlistDictionary& tables) {
    for (size_t t = 0; t < tables.size(); ++t) {
      const std::string where = std::string("glyph table \"") + tables.keys()[t] + "\"";
      const PlistDictionary* table = tables.valueAt(t).dictionary();
      if (table == nullptr) {
        report(where + " is not a dictionary");
        continue;
      }
      for (size_t k = 0; k < table->size(); ++k) {
        const std::string key = where + ", key \"" + table->keys()[k] + "\"";
        const PlistArray* entries = table->valueAt(k).array();
        if (entries == nullptr) {
          // One such key empties the whole table, because GlyphDefSet accepts nothing but a
          // dictionary of arrays. The loop goes on so that the other keys' faults are listed in
          // the same run.
          report(key + ": alternatives are not an array (the table has no entries)");
          continue;
        }
        for (const PlistValue& e : *entries) {
          const PlistDictionary* entry = e.dictionary();
          if (entry == nullptr) {
            report(key + ": an alternative is not a dictionary (the key has none)");
            // One non-dictionary already costs the key its whole list, so further entries cannot
            // change the outcome. A missing "character" drops just that entry, which is why the
            // next test does not leave the loop.
            break;
          }
          if (stringAt(*entry, "character") == nullptr) report(key + ": an alternative has no \"character\" string");
        }
      }
    }
  }

  void checkLayoutSets(const PlistDictionary& sets) {
    for (size_t s = 0; s < sets.size(); ++s) {
      const PlistDictionary* set = sets.valueAt(s).dictionary();
      if (set == nullptr) {
        report("layout set \"" + sets.keys()[s] + "\" is not a dictionary");
        continue;
      }
      for (size_t l = 0; l < set->size(); ++l) {
        const std::string& id = set->keys()[l];
        const PlistDictionary* entry = set->valueAt(l).dictionary();
        // Uses the same builder as the layouts themselves, so the check and the built value agree
        // on what a valid entry is.
        auto layout = entry ? LayoutDef::fromDictionary(id, *entry) : std::nullopt;
        if (!layout) {
          report("layout \"" + id + "\" needs a \"name\" string and a \"keyboards\" dictionary of strings");
          continue;
        }
        // Recorded before its keyboards are looked at: a layout that lacks a keyboard still counts
        // as defined when languages are checked, while one that fromDictionary refused does not.
        layouts_.insert(id);
        for (const std::string& name : KEYBOARD_LAYOUT_NAMES()) {
          auto keyboard = layout->keyboards.find(name);
          if (keyboard == layout->keyboards.end()) {
            report("layout \"" + id + "\" has no keyboard for \"" + name + "\"");
            continue;
          }
          // "letters1D" is looked up among the 1-D keyboards, the other three names among the 2-D
          // ones.
          const bool oneLine = name == LETTERS_1D_LAYOUT_NAME;
          const PlistDictionary* table = oneLine ? keyboards1D_ : keyboards2D_;
          if (table == nullptr) table = dictionaryAt(root_, oneLine ? KEYBOARD_1D_Key : KEYBOARD_2D_Key);
          // Tests only that the identifier is a key of the table; the shape of the keyboard under
          // it is checked by checkKeyboards1D or checkKeyboards2D.
          if (table == nullptr || !table->contains(keyboard->second)) {
            report("layout \"" + id + "\": keyboard \"" + keyboard->second + "\" for \"" + name + "\" is not in \"" +
                   (oneLine ? KEYBOARD_1D_Key : KEYBOARD_2D_Key) + "\"");
          }
        }
      }
    }
    if (!layouts_.count("qwerty")) report("no layout \"qwerty\", the fallback layout");
  }

  // Relies on layouts_ being filled. If "LayoutSetDefs" was unusable the set is empty, and every
  // well-formed language is then reported for its default layout.
  void checkLanguages(const PlistDictionary& languages, const PlistDictionary* glyphs) {
    if (!languages.contains("default")) report("no language \"default\", the fallback language");
    for (size_t i = 0; i < languages.size(); ++i) {
      const std::string where = "language \"" + languages.keys()[i] + "\"";
      const PlistDictionary* entry = languages.valueAt(i).dictionary();
      // The null test comes first because the later operands dereference entry. Past this
      // condition the default layout is known to be a string.
      if (entry == nullptr || stringAt(*entry, "defaultLayout") == nullptr || !stringsAt(*entry, "layoutSets")) {
        report(where + " needs a \"defaultLayout\" string and a \"layoutSets\" array of strings");
        continue;
      }
      const std::string& defaultLayout = *stringAt(*entry, "defaultLayout");
      if (!layouts_.count(defaultLayout)) report(where + ": default layout \"" + defaultLayout + "\" is not defined");
      // The key is optional, so its absence is not reported. When "GlyphDefs" itself is unusable,
      // glyphs is null and the lookup is skipped, which avoids repeating one fault for each
      // language.
      if (const PlistValue* table = entry->find("glyphDefs")) {
        if (!table->isString()) {
          report(where + ": \"glyphDefs\" is not a string");
        } else if (glyphs && !glyphs->contains(*table->string())) {
          report(where + ": glyph table \"" + *table->string() + "\" is not in \"GlyphDefs\"");
        }
      }
    }
  }

  // An absent filter is accepted; only one of the wrong kind is a fault. 1-D items pass true for
  // readsNotLanguages and 2-D items false, matching the flag given to itemExistsForLanguage in the
  // second pass.
  void checkFilters(const std::string& where, const PlistDictionary& item, bool readsNotLanguages) {
    for (const char* key : {"languages", "notlanguages"}) {
      // The string_view makes this a comparison of text; two const char pointers would be compared
      // by address.
      if (!readsNotLanguages && std::string_view(key) == "notlanguages") continue;
      if (item.find(key) != nullptr && !stringsAt(item, key))
        report(where + ": \"" + key + "\" is not an array of strings");
    }
  }

  void checkKeyboards1D(const PlistDictionary& keyboards) {
    for (size_t k = 0; k < keyboards.size(); ++k) {
      const std::string where = "1D keyboard \"" + keyboards.keys()[k] + "\"";
      const PlistArray* items = keyboards.valueAt(k).array();
      if (items == nullptr) {
        report(where + " is not an array");
        continue;
      }
      for (size_t i = 0; i < items->size(); ++i) {
        // Positions in the reports count from 0 and include broken items, so they match the place
        // in the file.
        const std::string at = where + ", item " + std::to_string(i);
        const PlistDictionary* item = (*items)[i].dictionary();
        if (item == nullptr) {
          report(at + " is not a dictionary");
          continue;
        }
        if (stringAt(*item, "glyph") == nullptr) report(at + " has no \"glyph\" string");
        if (const PlistValue* row = item->find("staggeringRow")) {
          auto band = row->integer();
          // Testing for a missing integer first keeps the dereferences valid. A string, -1 and 3
          // are each reported; 0, 1 and 2 pass.
          if (!band || *band < 0 || *band > 2) report(at + ": \"staggeringRow\" is not 0, 1 or 2");
        }
        checkFilters(at, *item, true);
      }
    }
  }

  void checkKeyboards2D(const PlistDictionary& keyboards) {
    for (size_t k = 0; k < keyboards.size(); ++k) {
      const std::string where = "2D keyboard \"" + keyboards.keys()[k] + "\"";
      const PlistArray* rows = keyboards.valueAt(k).array();
      if (rows == nullptr) {
        report(where + " is not an array of rows");
        continue;
      }
      for (size_t r = 0; r < rows->size(); ++r) {
        const PlistArray* row = (*rows)[r].array();
        if (row == nullptr) {
          report(where + ", row " + std::to_string(r) + " is not an array");
          continue;
        }
        for (size_t i = 0; i < row->size(); ++i) {
          const std::string at = where + ", row " + std::to_string(r) + ", item " + std::to_string(i);
          const PlistDictionary* item = (*row)[i].dictionary();
          if (item == nullptr) {
            report(at + " is not a dictionary");
            continue;
          }
          // The presence of "mode", whatever its kind, makes the item a mode key that needs no
          // glyph. A non-string mode therefore gives one report here, not a second one about the
          // missing glyph.
          const PlistValue* mode = item->find("mode");
          if (mode != nullptr && !mode->isString()) report(at + ": \"mode\" is not a string");
          if (mode == nullptr && stringAt(*item, "glyph") == nullptr)
            report(at + " has neither \"glyph\" nor \"mode\"");
          if (const PlistValue* second = item->find("secondaryGlyph"); second && !second->isString()) {
            report(at + ": \"secondaryGlyph\" is not a string");
          }
          checkFilters(at, *item, false);
        }
      }
    }
  }

  const PlistDictionary& root_;
  const PlistDictionary* keyboards1D_ = nullptr;
  const PlistDictionary* keyboards2D_ = nullptr;
  std::set<std::string> layouts_;
  std::vector<std::string> problems_;
};

// The limits the key map places on the keyboards a language shows: a 2-D keyboard of at least
// two rows with a glyph key, a 1-D row of at least two keys whose lower-case glyphs differ. They
// depend on the language (its filters and its case rules), so each language's layouts are
// checked as the language will get them; a fault found for several languages is reported once
// per language.
class KeyMapLimitsChecker {
 public:
  // Keeps references to both maps and pointers into root, so all three must outlive the checker.
  KeyMapLimitsChecker(const PlistDictionary& root, const std::map<std::string, LanguageDef>& languages,
                      const std::map<std::string, LayoutDef>& layouts)
      : keyboards1D_(dictionaryAt(root, KEYBOARD_1D_Key)),
        keyboards2D_(dictionaryAt(root, KEYBOARD_2D_Key)),
        languages_(languages),
        layouts_(layouts) {}

  std::vector<std::string> run() {
    for (const auto& [code, language] : languages_) {
      // A set, because allowedLayouts may hold duplicates and the default layout may or may not be
      // among them.
      std::set<std::string> layoutIdentifiers(language.allowedLayouts.begin(), language.allowedLayouts.end());
      layoutIdentifiers.insert(language.defaultLayout);
      for (const std::string& id : layoutIdentifiers) {
        auto layout = layouts_.find(id);
        if (layout == layouts_.end()) continue;  // reported by the file's check
        for (const auto& [layoutName, keyboard] : layout->second.keyboards) {
          // Layouts often can share a keyboard, and this key lets each language check it once per
          // layout name. For "ru", two layouts using "ios-numbers" for "numbers" both give
          // "ru\nnumbers\nios-numbers", and the second is skipped.
          if (!checked_.insert(code + "\n" + layoutName + "\n" + keyboard).second) continue;
          if (layoutName == LETTERS_1D_LAYOUT_NAME) {
            checkLine(keyboard, code);
          } else {
            checkGrid(keyboard, code);
          }
        }
      }
    }
    return std::move(problems_);
  }

 private:
  void checkGrid(const std::string& keyboard, const std::string& language) {
    const PlistArray* rows = keyboards2D_ ? arrayAt(*keyboards2D_, keyboard) : nullptr;
    if (rows == nullptr) return;  // reported by the file's check
    const std::string where = "2D keyboard \"" + keyboard + "\"";
    // Counts the rows in the file, before language filters. The message names no language, so
    // report() keeps it once even when several languages use the keyboard.
    if (rows->size() < 2) {
      report(where + " has " + std::to_string(rows->size()) + " row(s); a keyboard needs at least two");
      return;
    }
    bool anyGlyph = false;
    for (std::size_t r = 0; r < rows->size(); ++r) {
      const PlistArray* entries = (*rows)[r].array();
      // A broken row is passed over but keeps its index, so the later row numbers still match the
      // file.
      if (entries == nullptr) continue;
      std::int64_t glyphs = 0;
      for (const PlistValue& value : *entries) {
        // Mode keys are not counted, nor are items the language filters out; a row can thus be
        // within the limit for one language and over it for another.
        const PlistDictionary* entry = value.dictionary();
        if (entry && entry->find("mode") == nullptr && stringAt(*entry, "glyph") &&
            itemExistsForLanguage(*entry, language, false))
          ++glyphs;
      }
      anyGlyph = anyGlyph || glyphs > 0;
      const std::string row = where + ", row " + std::to_string(r) + ", for language \"" + language + "\": ";
      // Rows count from 0, so r equal to kKeyViewRows is the first row past the view. Such a row
      // is reported only if it holds glyph keys, and the else keeps it from being reported for its
      // length too.
      if (static_cast<std::int64_t>(r) >= kKeyViewRows && glyphs > 0) {
        report(row + std::to_string(glyphs) + " glyph key(s) past the key view's " + std::to_string(kKeyViewRows) +
               " rows; they are left out");
      } else if (glyphs > kKeyViewKeysPerRow) {
        report(row + std::to_string(glyphs) + " glyph keys; the key view shows " + std::to_string(kKeyViewKeysPerRow) +
               " a row, the rest are left out");
      }
    }
    if (!anyGlyph) report(where + " has no glyph key in any row for language \"" + language + "\"");
  }

  // Compares glyphs after lower-casing by the language's rules, so the same row can pass for one
  // language and fail for another: "I" and "i" clash in English, but not in Turkish, where "I"
  // becomes a dotless letter.
  void checkLine(const std::string& keyboard, const std::string& language) {
    const PlistArray* entries = keyboards1D_ ? arrayAt(*keyboards1D_, keyboard) : nullptr;
    if (entries == nullptr) return;  // reported by the file's check
    const std::string where = "1D keyboard \"" + keyboard + "\", row 0, for language \"" + language + "\"";
    const platform::Locale locale(language);
    std::map<std::string, size_t> firstItemOfGlyph;
    size_t keys = 0;
    for (size_t i = 0; i < entries->size(); ++i) {
      const PlistDictionary* entry = (*entries)[i].dictionary();
      if (entry == nullptr || !itemExistsForLanguage(*entry, language, true)) continue;
      const std::string* glyph = stringAt(*entry, "glyph");
      if (glyph == nullptr) continue;  // reported by the file's check
      // Counted before the duplicate test, so two items that both show "a" make two keys: the
      // clash is reported, the minimum below is met.
      ++keys;
      const std::string lower = lowercased(*glyph, locale);
      // emplace leaves an existing entry alone, so later clashes refer to the first item. With "a"
      // at 0, 3 and 5 the reports name items 0 and 3, then 0 and 5.
      auto [earlier, isNew] = firstItemOfGlyph.emplace(lower, i);
      if (!isNew) {
        report(where + ": items " + std::to_string(earlier->second) + " and " + std::to_string(i) + " both show \"" +
               lower + "\"");
      }
    }
    // An empty array, or one whose items are all filtered out for this language, arrives here with
    // 0 keys.
    if (keys < 2) report(where + ": " + std::to_string(keys) + " key(s); a one-line keyboard needs at least two");
  }

  // Lower-case ASCII is the same in every locale; only the rest needs the locale's rules.
  static std::string lowercased(const std::string& glyph, const platform::Locale& locale) {
    // Digits and punctuation count as plain too; one capital or one non-ASCII byte sends the whole
    // glyph to the locale's mapping. The cast is needed because char may be signed, and bytes from
    // 0x80 up would then be negative and pass as ASCII.
    const bool plain = std::all_of(glyph.begin(), glyph.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x80 && !(c >= 'A' && c <= 'Z');
    });
    return plain ? glyph : platform::lowercased(glyph, locale);
  }

  void report(std::string problem) {
    // insert copies the text, so moving the original afterwards leaves reported_ intact. The
    // vector keeps the order in which faults were found, which the set alone would lose.
    if (reported_.insert(problem).second) problems_.push_back(std::move(problem));
  }

  // Null when the root lacks the table or holds another kind there; checkGrid and checkLine then
  // return without a report.
  const PlistDictionary* keyboards1D_;
  const PlistDictionary* keyboards2D_;
  const std::map<std::string, LanguageDef>& languages_;
  const std::map<std::string, LayoutDef>& layouts_;
  // Holds language, layout name and keyboard combinations to save repeated work, whereas reported_
  // holds finished messages to drop equal ones.
  std::set<std::string> checked_;
  std::set<std::string> reported_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkKeyboardDefinitions(const PlistDictionary& rootDictionary) {
  return Checker(rootDictionary).run();
}

// Works on the maps as passed, so a language missing from them is not checked, and a layout
// identifier missing from them is skipped. The checker is a temporary, so its references need to
// last only for this call.
std::vector<std::string> checkKeyMapLimits(const PlistDictionary& rootDictionary,
                                           const std::map<std::string, LanguageDef>& languages,
                                           const std::map<std::string, LayoutDef>& layouts) {
  return KeyMapLimitsChecker(rootDictionary, languages, layouts).run();
}

}  // namespace orvala
