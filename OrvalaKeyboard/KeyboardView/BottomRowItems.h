#pragma once
// Which control buttons the bottom row holds: the mode toggle, the space bar and the return key,
// and, where the layout leaves room for more, the keys the host field's keyboard type calls for
// ("@" and "#", the URL menu or the punctuation key) with the next-keyboard key after the mode
// toggle.

#include <cstddef>
#include <vector>

#include "OrvalaKeyboard/Controller/KeyboardAction.h"
#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "Platform/keyboardhost/TextInputTraits.h"

namespace orvala {

// The next-keyboard key shows unless all three hold: one enabled language, this is the user's
// only keyboard, and emoji prediction is on (the emoji key then stands for it).
bool showNextKeyboardButton(std::size_t enabledLanguageCount, bool isOnlyKeyboard, bool emojiPredictionEnabled);

// True when the system's list of the user's keyboards ("AppleKeyboards" in the standard
// defaults) holds exactly one entry; a missing list, or one that is not an array, counts as not.
bool readIsOnlyKeyboard();

// The row's items, in display order: none while the layout hides the row; mode toggle, space
// bar, return where the layout has no room for more; otherwise by keyboard type (raw values 9,
// a social network's field, and 10, web search, have no name in platform::KeyboardType).
std::vector<KeyboardControlType> bottomRowItems(const LayoutValueCollection& values,
                                                platform::KeyboardType keyboardType, bool showNextKeyboard);

}  // namespace orvala
