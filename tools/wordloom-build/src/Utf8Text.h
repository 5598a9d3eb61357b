#pragma once
// Text normalisation shared by every input stage: the engine compares words in NFC, and a
// keyboard types the ASCII apostrophe, so corpus text is brought to that form before it is
// split into words.
#include <string>
#include <string_view>

namespace wordloombuild {

// True when the bytes are well-formed UTF-8; otherwise false and, if given, the offset of the
// first bad byte.
bool isValidUtf8(std::string_view bytes, size_t* badOffset = nullptr);

// NFC form of valid UTF-8 text (ICU).
std::string toNFC(std::string_view utf8);

// NFC, with the typographic apostrophes (U+2019, U+02BC) replaced by "'".
std::string normalizeText(std::string_view utf8);

// Full Unicode case folding, used to find the spellings of one word ("The", "the", "THE").
std::string foldCase(std::string_view utf8);

// The text with every control character (U+0000..U+001F, U+007F..U+009F) and every byte that is
// not well-formed UTF-8 written as "\xHH", so that input echoed in a message cannot move the
// cursor, clear the screen or split the line on a terminal.
std::string escapeControlCharacters(std::string_view text);

// True when the first character is an upper-case or title-case letter.
bool startsUpperCase(std::string_view utf8);

// True when some character is an upper-case or title-case letter ("Brown", "US", "iPod").
bool hasUpperCase(std::string_view utf8);

// True when some character is a letter.
bool hasLetter(std::string_view utf8);

}  // namespace wordloombuild
