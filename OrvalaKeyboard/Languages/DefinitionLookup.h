#pragma once
// Typed look-ups in the keyboard-definition file's dictionaries, shared by the loader and the
// checker: each is the value under the key when it is of the kind asked for, else nothing.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/foundation/PropertyList.h"

namespace orvala::definitions {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

inline const PlistDictionary* dictionaryAt(const PlistDictionary& d, std::string_view key) {
  const PlistValue* v = d.find(key);
  return v ? v->dictionary() : nullptr;
}

inline const PlistArray* arrayAt(const PlistDictionary& d, std::string_view key) {
  const PlistValue* v = d.find(key);
  return v ? v->array() : nullptr;
}

inline const std::string* stringAt(const PlistDictionary& d, std::string_view key) {
  const PlistValue* v = d.find(key);
  return v ? v->string() : nullptr;
}

// An array of strings; nullopt when absent or of another kind.
inline std::optional<std::vector<std::string>> stringsAt(const PlistDictionary& d, std::string_view key) {
  const PlistArray* array = arrayAt(d, key);
  if (array == nullptr) return std::nullopt;
  std::vector<std::string> result;
  for (const PlistValue& v : *array) {
    if (!v.isString()) return std::nullopt;
    result.push_back(*v.string());
  }
  return result;
}

inline bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Whether an item with these filters exists for the language; filters of another kind than an
// array of strings (reported by the check) filter nothing.
inline bool itemExistsForLanguage(const PlistDictionary& item, const std::string& language, bool readsNotLanguages) {
  if (auto only = stringsAt(item, "languages"); only && !contains(*only, language)) return false;
  if (readsNotLanguages) {
    if (auto not_ = stringsAt(item, "notlanguages"); not_ && contains(*not_, language)) return false;
  }
  return true;
}

}  // namespace orvala::definitions
