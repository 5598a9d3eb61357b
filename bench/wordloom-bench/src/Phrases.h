#pragma once
// The phrases the typist types: a file of one phrase a line, and the words of a phrase with the
// text before each, as the keyboard's text engine sends it to the engine as context.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wordloom::bench {

// One word to type. Its context is the phrase up to `contextEnd`, the start of the word (the
// text before the cursor without the word in progress); words keep this offset, not a copy, so
// that a long phrase costs memory in proportion to its length. `sentenceStart` is true when only
// blanks, quotes or brackets separate the word from the start of the phrase or from a sentence
// end (".!?¡¿"), where the keyboard's automatic capitalisation decides the first letter's case.
struct PhraseWord {
  std::string text;
  size_t contextEnd = 0;
  bool sentenceStart = false;
};

// The context a request for `word` sends: the text of `phrase` before the word, at most its
// last kRequestContextBytes bytes (starting at a code point), as a host shows a keyboard only
// the text near the cursor. The engine reads the last few words of it.
inline constexpr size_t kRequestContextBytes = 1024;
std::string_view requestContext(std::string_view phrase, const PhraseWord& word);

// The words of a phrase that a typist types with letter taps: runs of letters, with apostrophes
// (' or ’) between letters kept inside the word ("don't"). Runs that touch a digit ("1960s") are
// not words to type; like punctuation they stay in the context of the words after them.
std::vector<PhraseWord> wordsOfPhrase(const std::string& phrase);

// The non-empty lines of a UTF-8 file (a final line without a newline counts; "\r\n" endings
// are accepted), at most `limit` of them when given. An error message when the file cannot be
// read or a line is not valid UTF-8.
struct PhraseFile {
  std::vector<std::string> phrases;
  std::string error;  // empty on success
};
PhraseFile readPhraseFile(const std::string& path, std::optional<size_t> limit);

// Whether the engine's result text is the intended word, as the keyboard would show it: equal in
// NFC; at a sentence start the first letter's case is ignored, because automatic capitalisation
// sets it whatever the engine answered. Any other difference of case is a miss.
bool sameWordAsTyped(const std::string& intended, const std::string& result, bool sentenceStart);

}  // namespace wordloom::bench
