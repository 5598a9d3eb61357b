#pragma once
// The rule of automatic capitalisation: whether the next letter is to be upper case, from the
// host field's autocapitalisation type and the text before the cursor.
//
// - none (and any value without a name): never;
// - words: at the start of the text and after any delimiter (space, line break, punctuation,
//   symbol);
// - sentences, and all characters (handled alike): at the start of the text, and when the
//   first non-whitespace character before the cursor is ".", "!", "?", "¡", "¿" or a line feed,
//   except that a full stop right at the cursor does not count until whitespace follows it
//   ("e.g." does not capitalise, "Hello. " does).
//
// The text engine decides with its combined autocapitalisation mode (none while the user's
// setting is off) and its text manipulator.

#include "OrvalaKeyboard/TextEngine/TextManipulator.h"
#include "Platform/keyboardhost/TextInputTraits.h"

namespace orvala {

bool shouldAutoshift(platform::TextAutocapitalizationType mode, const TextManipulator& text);

}  // namespace orvala
