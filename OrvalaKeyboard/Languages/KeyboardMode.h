#pragma once
// The small enumerations the whole keyboard shares:
//   KeyboardMode                 which letter layout shows: one line (1-D) or two-dimensional;
//   KeyboardDisplayCharacterSet  which characters the keys show: letters, numbers or specials;
//   OrvalaInputControllerType    which input controller the host presents: keys or emoji board.
// All are plain values, equal exactly when their cases are equal, and usable as hash keys.

#include <optional>
#include <string>
#include <string_view>

namespace orvala {

enum class KeyboardMode { Mode1d, Mode2d };

// The persisted form, stored in the keyboard's settings: "Mode1d" or "Mode2d".
std::string key(KeyboardMode mode);
// The short form for descriptive texts and cache keys: "1D" or "2D".
std::string description(KeyboardMode mode);
// The other mode.
KeyboardMode toggle(KeyboardMode mode);
// The mode whose persisted key is exactly `key`; nothing for any other text (other letter case,
// "1D", surrounding spaces).
std::optional<KeyboardMode> keyboardModefromKey(std::string_view key);

enum class KeyboardDisplayCharacterSet { Numbers, Letters, Specials };

// "numbers", "letters" or "specials".
std::string rawValue(KeyboardDisplayCharacterSet set);
// The set whose raw value is exactly `raw`, or nothing.
std::optional<KeyboardDisplayCharacterSet> keyboardDisplayCharacterSetFromRawValue(std::string_view raw);
// "KeyboardDisplayCharacterSet." followed by the raw value, for debug descriptions.
std::string description(KeyboardDisplayCharacterSet set);

// The caption of the key that leads away from this set: "123" on letters, "ABC" elsewhere.
std::string titleForPrimaryToggleKey(KeyboardDisplayCharacterSet set);
// The caption of the second set key: "#+=" on numbers, "123" elsewhere.
std::string titleForSecondaryToggleKey(KeyboardDisplayCharacterSet set);
// Whether the second key switches sets at all; on letters that position is the shift key.
bool secondaryKeyIsToggle(KeyboardDisplayCharacterSet set);
// The set shown after the primary toggle key: numbers from letters, letters from the others.
KeyboardDisplayCharacterSet nextPrimaryDisplayState(KeyboardDisplayCharacterSet set);
// The set shown after the secondary toggle key: specials from numbers, numbers from the others.
KeyboardDisplayCharacterSet nextSecondaryDisplayState(KeyboardDisplayCharacterSet set);

enum class OrvalaInputControllerType { OrvalaKeyboard, OrvalaEmojiBoard };

}  // namespace orvala
