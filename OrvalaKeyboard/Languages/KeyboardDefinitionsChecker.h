#pragma once
// The check of a keyboard-definition file (see KeyboardDataLoader.h for its shape): every fault,
// each naming the entry at fault, so that the loader can report them all and leave out only the
// faulty parts.
#include <map>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/KeyboardDefinitions.h"
#include "Platform/foundation/PropertyList.h"

namespace orvala {

// Every fault of a definition file, each naming the entry at fault; empty for a sound file.
std::vector<std::string> checkKeyboardDefinitions(const platform::PlistDictionary& rootDictionary);

// The limits the key map places on the keyboards each language shows (a 2-D keyboard of two rows
// or more with a glyph key; a 1-D row of two keys or more with distinct lower-case glyphs), checked
// with the language's filters and case rules; each fault once per language.
std::vector<std::string> checkKeyMapLimits(const platform::PlistDictionary& rootDictionary,
                                           const std::map<std::string, LanguageDef>& languages,
                                           const std::map<std::string, LayoutDef>& layouts);

}  // namespace orvala
