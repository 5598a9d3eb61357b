/*
 * Classifies characters by testing their code points against fixed sets, and builds the word
 * functions on top of those tests. Strings are cut into graphemes that are views into the original
 * text, so a boundary is found as a pointer difference and the cut never splits a character.
 * Leading and trailing words share one notion of a word break, while the emoji tests rest on the
 * table of known emoji, compared either exactly or with presentation code points removed.
 */
#include "OrvalaKeyboard/Foundation/StringClassification.h"

#include <unordered_set>
#include <vector>

#include "OrvalaKeyboard/Foundation/EmojiTables.h"
#include "Platform/foundation/Characters.h"

namespace orvala {
namespace {

using platform::CharacterSet;

const CharacterSet& wordJoiningMarks() {
  static const CharacterSet set = CharacterSet::withCharactersInString("#-_'");
  return set;
}
const CharacterSet& autospacingMarks() {
  static const CharacterSet set = CharacterSet::withCharactersInString(".,!?:_]})>");
  return set;
}
const CharacterSet& sentenceEnds() {
  static const CharacterSet set = CharacterSet::withCharactersInString(".!?\u00A1\u00BF\n");
  return set;
}
const CharacterSet& doubleSpaceBlockers() {
  static const CharacterSet set = CharacterSet::withCharactersInString(":;,.!?-");
  return set;
}

// Decodes only the first code point; nothing for the empty string.
std::optional<char32_t> firstCodePoint(std::string_view character) {
  if (character.empty()) return std::nullopt;
  // A code point takes at most four bytes of UTF-8.
  const std::u32string points = platform::codePoints(character.substr(0, 4));
  if (points.empty()) return std::nullopt;
  // The four-byte cut may split a later code point, so nothing beyond the first is used.
  return points.front();
}

// Both tests are needed: "-" is a delimiter but also a joining mark, so "well-known" stays one
// word.
bool isWordBreak(std::string_view character) { return isDelimiter(character) && !isHmmWhitelisted(character); }

}  // namespace

bool isDelimiter(std::string_view character) {
  const auto first = firstCodePoint(character);
  // With no code point to test, the result is true, so an empty character counts as a delimiter.
  return !(first && CharacterSet::alphanumerics().contains(*first));
}

bool isHmmWhitelisted(std::string_view character) { return wordJoiningMarks().containsAnyOf(character); }
bool isAutospacingDelimiter(std::string_view character) { return autospacingMarks().containsAnyOf(character); }
bool isSentenceDelimiter(std::string_view character) { return sentenceEnds().containsAnyOf(character); }
bool isPreventsDoubleSpace(std::string_view character) { return doubleSpaceBlockers().containsAnyOf(character); }
bool isWhitespace(std::string_view character) { return CharacterSet::whitespaces().containsAnyOf(character); }
bool isNewline(std::string_view character) { return CharacterSet::newlines().containsAnyOf(character); }

bool isLetter(std::string_view character) {
  const auto first = firstCodePoint(character);
  return first && CharacterSet::letters().contains(*first);
}

bool isUppercase(std::string_view character) { return CharacterSet::uppercaseLetters().containsAnyOf(character); }

std::string lowercaseCharacter(std::string_view character) {
  // Kept in a named local because the graphemes below are views into it.
  const std::string lower = platform::lowercased(character);
  const auto parts = platform::graphemes(lower);
  return parts.empty() ? std::string() : std::string(parts.front());
}

std::optional<std::string> getTrailingWord(std::string_view text) {
  // Relies on allButTrailingWord returning an exact byte prefix of `text`: for "say don't" the
  // prefix is "say ", 4 bytes, leaving "don't". For "hello " the prefix is the whole string and
  // nothing is left.
  const std::string rest(text.substr(allButTrailingWord(text).size()));
  if (rest.empty()) return std::nullopt;
  return rest;
}

std::string allButTrailingWord(std::string_view text) {
  const auto characters = platform::graphemes(text);
  for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
    if (isWordBreak(*it)) {
      // Byte offset just past the break character. In "a, b" the scan from the end stops at the
      // space, offset 2 and size 1, so the result is "a, ".
      const std::size_t end = static_cast<std::size_t>(it->data() - text.data()) + it->size();
      return std::string(text.substr(0, end));
    }
  }
  return std::string();
}

std::optional<std::string> getLeadingWord(std::string_view text) {
  std::size_t end = text.size();
  for (const auto character : platform::graphemes(text)) {
    if (isWordBreak(character)) {
      end = static_cast<std::size_t>(character.data() - text.data());
      break;
    }
  }
  // Reached with 0 both for empty text and for text that opens with a word break, such as " hi".
  if (end == 0) return std::nullopt;
  return std::string(text.substr(0, end));
}

bool containsDelim(std::string_view text) {
  for (const auto character : platform::graphemes(text)) {
    if (isDelimiter(character)) return true;
  }
  return false;
}

std::string trim(std::string_view text) {
  return std::string(platform::trimmingCharacters(text, CharacterSet::whitespaces()));
}

std::string_view afterLastLineBreak(std::string_view text) {
  std::size_t start = 0;
  for (const auto character : platform::graphemes(text)) {
    // No early exit, so the last line break sets the start. Text ending in a break yields an empty
    // view.
    if (isNewline(character)) start = static_cast<std::size_t>(character.data() - text.data()) + character.size();
  }
  return text.substr(start);
}

bool isEmoji(std::string_view text) {
  const auto& table = EMOJI_ALL_DICTIONARY();
  const auto found = table.find(std::string(text));
  // Being in the table is not enough: the entry's flag must be true as well.
  return found != table.end() && found->second;
}

namespace {

// Without U+FE0E, U+FE0F and U+1F3FB..U+1F3FF. Their UTF-8 forms start with a lead byte, so a
// match never begins inside another character.
std::string withoutPresentation(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    if (rest.size() >= 3 && rest.substr(0, 2) == "\xEF\xB8" && (rest[2] == '\x8E' || rest[2] == '\x8F')) {
      // For example, E2 9D A4 EF B8 8F is reduced to E2 9D A4.
      i += 3;
    } else if (rest.size() >= 4 && rest.substr(0, 3) == "\xF0\x9F\x8F" && static_cast<unsigned char>(rest[3]) >= 0xBB &&
               static_cast<unsigned char>(rest[3]) <= 0xBF) {
      i += 4;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

bool isEmojiInAnyPresentation(std::string_view text) {
  // Built once, on the first call, from the flagged entries. The table side must be stripped by
  // the same function as the input, or entries that carry a variation selector would never match.
  static const std::unordered_set<std::string> bare = [] {
    std::unordered_set<std::string> set;
    for (const auto& [emoji, known] : EMOJI_ALL_DICTIONARY())
      if (known) set.insert(withoutPresentation(emoji));
    return set;
  }();
  const std::string stripped = withoutPresentation(text);
  // Text made only of selectors or skin tones strips to nothing and is rejected here, even if a
  // table entry stripped to nothing too.
  return !stripped.empty() && bare.count(stripped) > 0;
}

std::optional<platform::Range> rangeOfTokenizedString(std::string_view text, std::string_view token) {
  // Each bracket must consume one character, so "cat" in "a cat." matches as " cat.", while "cat"
  // alone does not match.
  const std::string pattern = "[^[:alnum:]]" + platform::RegularExpression::escapedPattern(token) + "[^[:alnum:]]";
  const auto expression = platform::RegularExpression::withPattern(pattern);
  if (!expression) return std::nullopt;
  return expression->firstMatch(text);
}

}  // namespace orvala
