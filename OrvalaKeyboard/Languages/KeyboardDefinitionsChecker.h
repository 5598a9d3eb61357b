#pragma once
// The check of a keyboard-definition file (see KeyboardDataLoader.h for its shape): every fault,
// each naming the entry at fault, so that the loader can report them all and leave out only the
// faulty parts.
#include <string>
#include <vector>

#include "Platform/foundation/PropertyList.h"

namespace orvala {

// Every fault of a definition file, each naming the entry at fault; empty for a sound file.
std::vector<std::string> checkKeyboardDefinitions(const platform::PlistDictionary& rootDictionary);

}  // namespace orvala
