// The word in progress (its taps and the text they show), the history of the taps of words the
// user left, and the queries that read the editing state from the host's text.
#include <algorithm>

#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/CaseMapping.h"
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

// Reaching 100 entries drops the 10 oldest, leaving 90. The eviction count must not exceed the
// limit, because partial_sort is given that many elements past begin().
constexpr std::size_t kTapsHistoryLimit = 100;
constexpr std::size_t kTapsHistoryEviction = 10;

using Characters = std::vector<std::string_view>;

// Does no bounds checks: both ranges of `n` characters must lie inside their vectors.
bool sameCharacters(const Characters& a, std::size_t aFrom, const Characters& b, std::size_t bFrom, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (!platform::canonicallyEqual(a[aFrom + k], b[bFrom + k])) return false;
  }
  return true;
}

// Whether `shown` is `word` with exactly one character left out.
bool isOneDeletionOf(const Characters& word, const Characters& shown) {
  // Requires `word` to be longer than `shown`, which resolveRepresentation() ensures; equal inputs
  // would also pass.
  std::size_t i = 0;
  std::size_t j = 0;
  bool skipped = false;
  while (i < word.size() && j < shown.size()) {
    if (platform::canonicallyEqual(word[i], shown[j])) {
      ++i;
      ++j;
    } else if (!skipped) {
      skipped = true;
      ++i;
    } else {
      break;
    }
  }
  // "cat" against "ct" skips the "a" and uses up the word. Against "ca" the loop stops with only
  // "t" left and no skip spent, which is the one deletion. "abcd" against "ad" needs a second
  // skip, breaks at "c" and fails.
  return i == word.size() || (i + 1 == word.size() && !skipped);
}

// Whether `text` ends with exactly the bytes of `end`, starting at a character boundary. Only a
// short stretch before `end` is segmented: enough for the break rules that look back.
bool endsWithWholeCharacters(std::string_view text, std::string_view end) {
  if (end.size() > text.size() || text.substr(text.size() - end.size()) != end) return false;
  const std::size_t start = text.size() - end.size();
  // The window starts up to 64 bytes back, then moves left off any UTF-8 continuation byte so that
  // segmentation does not begin inside a code point.
  std::size_t from = start > 64 ? start - 64 : 0;
  while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
  std::size_t offset = from;
  for (const auto character : platform::graphemes(text.substr(from))) {
    if (offset == start) return true;
    offset += character.size();
    // Passing `start` means a cluster straddles it. For "e" plus a combining accent, with `end`
    // being the accent alone, the bytes match but the offset jumps from 0 to 3 past start 1.
    if (offset > start) return false;
  }
  // Reached only for an empty `end`, where `start` is the end of the text.
  return offset == start;
}

}  // namespace

void TextEngine::clearRepresentation() {
  heldAfterDeletion_ = false;
  // Has to precede the clearing, since it stores the very word and taps that are about to go.
  addToTapsHistory(state_.tapRepresentation, state_.taps);
  state_.taps.clear();
  state_.tapRepresentation.clear();
}

void TextEngine::clearTapsHistory() {
  state_.tapsHistory.clear();
  state_.tapsHistoryIndex = 0;
}

void TextEngine::addToTapsHistory(const std::string& word, const RichTaps& wordTaps) {
  if (word.empty() || wordTaps.empty()) return;
  // Taps that spell the word as shown can be rebuilt from its text. Only differing pairs are kept,
  // such as taps "teh" under the key "the".
  if (platform::canonicallyEqual(richTapsToString(wordTaps), word)) return;
  // Storing a word again replaces its taps and gives it the newest index, so it moves to the back
  // of the eviction order.
  state_.tapsHistory[word] = TapsHistoryEntry{state_.tapsHistoryIndex, wordTaps};
  ++state_.tapsHistoryIndex;
  if (state_.tapsHistory.size() < kTapsHistoryLimit) return;
  std::vector<std::pair<std::int64_t, std::string>> byAge;
  byAge.reserve(state_.tapsHistory.size());
  for (const auto& [key, entry] : state_.tapsHistory) byAge.emplace_back(entry.index, key);
  // Pairs order by index first, and each store uses a fresh index, so the smallest are the oldest
  // entries.
  std::partial_sort(byAge.begin(), byAge.begin() + kTapsHistoryEviction, byAge.end());
  for (std::size_t k = 0; k < kTapsHistoryEviction; ++k) state_.tapsHistory.erase(byAge[k].second);
}

std::string TextEngine::richTapsToString(const RichTaps& list) const {
  std::string text;
  for (const auto& tap : list) {
    if (!tap || !tap->character) {
      platform::systemLog("TextEngine: a tap without a character spells nothing");
      continue;
    }
    text += tap->shifted ? platform::uppercased(*tap->character, globalLocale()) : *tap->character;
  }
  return text;
}

RichTaps TextEngine::buildTapsFromString(const std::string& word) const {
  RichTaps list;
  auto current = layout();
  const bool onLetters2D =
      current && current->displayCharacterSet() == KeyboardDisplayCharacterSet::Letters && current->in2DMode();
  for (const auto character : platform::graphemes(word)) {
    const std::string c(character);
    std::shared_ptr<RichTap> tap;
    if (onLetters2D) {
      // Only the 2D letters layout can supply a position; elsewhere, or for a glyph it lacks, the
      // tap carries just its character.
      if (auto point = current->pointFromGlyph(c)) tap = std::make_shared<RichTap>(*point, c);
    }
    if (!tap) tap = std::make_shared<RichTap>(c);
    if (isUppercase(c)) tap->shifted = true;
    list.push_back(std::move(tap));
  }
  return list;
}

// Returns true when the stored word still fits the host's text. Otherwise it adopts the host's
// word and returns false; with no word there, the representation is cleared, and the result is
// true only in the two delimiter states with a delimiter before the cursor.
bool TextEngine::resolveRepresentation(bool matchPartial) {
  if (!state_.tapRepresentation.empty()) {
    const std::string before = textManipulator_->textBefore();
    // The usual case, the very bytes the keyboard wrote, decided without splitting the host's
    // whole text.
    if (endsWithWholeCharacters(before, state_.tapRepresentation)) return true;
    const Characters word = platform::graphemes(state_.tapRepresentation);
    const Characters shown = platform::graphemes(before);
    const std::size_t n = word.size();
    const std::size_t m = shown.size();
    // The full word must be a suffix of the host's text, compared by canonical equivalence. With
    // matchPartial, a stored "hello" also accepts a host text of "hell", "ello" or "helo".
    if (n <= m) {
      if (sameCharacters(shown, m - n, word, 0, n)) return true;
    } else if (matchPartial && m > 0) {
      // The host shows less than the word: a consistent part of it is enough.
      if (sameCharacters(shown, 0, word, 0, m) || sameCharacters(shown, 0, word, n - m, m) ||
          isOneDeletionOf(word, shown)) {
        return true;
      }
    }
  }
  if (auto word = textManipulator_->getWordBefore()) {
    state_.tapRepresentation = *word;
    const auto remembered = state_.tapsHistory.find(*word);
    if (remembered != state_.tapsHistory.end() && !remembered->second.taps.empty()) {
      // Remembered taps are preferred because they hold what was typed: returning to "the"
      // restores "teh", which rebuilding from the text would lose.
      state_.taps = remembered->second.taps;
    } else {
      state_.taps = buildTapsFromString(*word);
    }
    return false;
  }
  clearRepresentation();
  if (isCurrent(machine_.appendDelimiterState) || isCurrent(machine_.appendDelimiterCandidateState)) {
    if (auto character = textManipulator_->getCharacterBefore()) return isDelimiter(*character);
  }
  return false;
}

StatePtr TextEngine::guessState() const {
  const auto character = textManipulator_->getCharacterBefore();
  // Whitespace is tested before delimiters, so a character that passes both tests counts as a
  // space. A line break is not whitespace and leads to the delimiter state.
  if (!character || isWhitespace(*character)) return machine_.appendSpaceState;
  if (isDelimiter(*character)) return machine_.appendDelimiterState;
  return machine_.appendOldWordState;
}

void TextEngine::updateCandidates(const StatePtr& state) {
  // States are compared by value, and a null state matches none, leaving only the clearing of
  // deletedTaps.
  const auto is = [&state](const StatePtr& s) { return state && *state == *s; };
  if (is(machine_.appendOldWordState) || is(machine_.appendWordState) || is(machine_.appendPreciseWordState)) {
    disambiguate(state_.taps);
  } else if (is(machine_.appendSpaceState) || is(machine_.doubleSpaceReadyState) ||
             is(machine_.appendAutoSingleSpaceState)) {
    if (!state_.deletedTaps.empty()) {
      disambiguate(state_.deletedTaps);
    } else {
      predict();
    }
    applyShiftToCandidates();
  } else if (is(machine_.appendAutoSpaceState) || is(machine_.appendDelimiterState)) {
    punctCandidates();
  } else if (is(machine_.appendDelimiterSpaceState)) {
    punctCandidates();
    // Forced after punctCandidates(), which replaces the whole list.
    if (state_.delimiterBuffer) candidates_->forceCandidate(*state_.delimiterBuffer, true);
  } else if (is(machine_.appendDelimiterCandidateState)) {
    punctCandidates();
    if (auto character = textManipulator_->getCharacterBefore()) candidates_->forceCandidate(*character, true);
  }
  // Cleared in every state, so deleted taps serve at most one update. The request has already
  // taken its own copy in requestTaps_.
  state_.deletedTaps.clear();
}

}  // namespace orvala
