#pragma once
// The keyboard's vocabulary for classifying single characters and short strings, so that every
// caller decides word boundaries, automatic spaces, sentence ends and emoji the same way.
//
// A "character" argument is one user-perceived character (an extended grapheme cluster, which may
// hold several code points) as UTF-8; platform::graphemes splits a string into them. `isDelimiter`
// and `isLetter` look at the character's first code point only; the other tests hold when any of
// its code points is in their set.
//
// A word-break character is one that `isDelimiter` and not `isHmmWhitelisted`: letters, digits
// and the word-joining marks "#-_'" belong to words; spaces, other punctuation, symbols and emoji
// separate them.

#include <optional>
#include <string>
#include <string_view>

#include "Platform/foundation/RegularExpression.h"

namespace orvala {

// --- Characters ---

// False when the first code point is a letter, mark or number; true otherwise (also when empty).
bool isDelimiter(std::string_view character);
// Contains one of the word-joining marks "#-_'".
bool isHmmWhitelisted(std::string_view character);
// Contains one of ".,!?:_]})>" (the text engine adds a space after such a mark).
bool isAutospacingDelimiter(std::string_view character);
// Contains one of ".!?¡¿" or a line feed (the next letter is capitalised).
bool isSentenceDelimiter(std::string_view character);
// Contains one of ":;,.!?-" (a double space after it is not turned into a full stop).
bool isPreventsDoubleSpace(std::string_view character);
// Contains a space separator or a tab.
bool isWhitespace(std::string_view character);
// Contains a line break (U+000A to U+000D, U+0085, U+2028, U+2029).
bool isNewline(std::string_view character);
// The first code point is a letter or mark.
bool isLetter(std::string_view character);
// Contains an upper-case or title-case letter.
bool isUppercase(std::string_view character);
// The first character of the character's lower-case form (default rules, no language).
std::string lowercaseCharacter(std::string_view character);

// --- Strings ---

// The characters after the last word-break character (the whole string when there is none);
// nothing when that run is empty.
std::optional<std::string> getTrailingWord(std::string_view text);
// Everything before the trailing word, the last word-break character included: the whole string
// when it ends in a word-break character, empty when it has none.
std::string allButTrailingWord(std::string_view text);
// The characters before the first word-break character (the whole string when there is none);
// nothing when that run is empty.
std::optional<std::string> getLeadingWord(std::string_view text);
// Some character is a delimiter by `isDelimiter` (the word-joining marks count).
bool containsDelim(std::string_view text);
// Without leading and trailing spaces and tabs; line breaks stay.
std::string trim(std::string_view text);
// The characters after the last line break (`isNewline`): the whole string when it has none.
std::string_view afterLastLineBreak(std::string_view text);
// The whole string is one of the emoji the keyboard knows (EMOJI_ALL_DICTIONARY).
bool isEmoji(std::string_view text);
// isEmoji with the presentation set aside on both sides: variation selectors (U+FE0E, U+FE0F)
// and skin-tone modifiers (U+1F3FB to U+1F3FF) are not compared, so "❤️", "☕️",
// "1️⃣" and a thumbs-up with a skin tone count as the table's emoji.
bool isEmojiInAnyPresentation(std::string_view text);

// The first place where `token` stands between two characters that are not letters or digits.
// The range covers the token and one character on each side, so a token at the very start or end
// of `text`, or next to a letter or digit, is not found. Case-sensitive. The token is matched
// literally: its own characters never act as a pattern.
std::optional<platform::Range> rangeOfTokenizedString(std::string_view text, std::string_view token);

}  // namespace orvala
