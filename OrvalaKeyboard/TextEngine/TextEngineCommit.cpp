// Committing candidates into the host's text, re-casing the candidate list for the shift state,
// and the rules of automatic spacing and the double-space full stop.
#include <array>
#include <string_view>

#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/TextEngine/TextCasing.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/CaseMapping.h"
#include "Platform/foundation/Characters.h"

namespace orvala {
namespace {

int characterCount(std::string_view text) { return static_cast<int>(platform::graphemes(text).size()); }

// A delimiter that is not one of the marks a word may hold inside ("don't", "e-mail"): such a
// literal reading is punctuation typed on purpose, and stays as it is.
bool breaksWord(std::string_view text) {
  for (const auto character : platform::graphemes(text)) {
    if (isDelimiter(character) && character != "'" && character != "-") return true;
  }
  return false;
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// ASCII case-insensitive search; the markers looked for are ASCII.
bool containsIgnoringCase(std::string_view text, std::string_view marker) {
  if (marker.size() > text.size()) return false;
  for (std::size_t at = 0; at + marker.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t k = 0; k < marker.size() && same; ++k) {
      char c = text[at + k];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == marker[k];
    }
    if (same) return true;
  }
  return false;
}

// An address, a path or a number: a scheme or host marker, one of ".@:/", or a digit. A plain
// scan, linear in the block's length.
bool looksLikeAddress(std::string_view block) {
  for (char c : block) {
    if (c == '.' || c == '@' || c == ':' || c == '/' || (c >= '0' && c <= '9')) return true;
  }
  static constexpr std::array<std::string_view, 5> markers{"http", "www", "ssh", "scp", "ftp"};
  for (const auto marker : markers) {
    if (containsIgnoringCase(block, marker)) return true;
  }
  return false;
}

}  // namespace

void TextEngine::selectBestCandidate(bool insert) {
  // Candidates computed for other taps (the engine was reloading, or its answer is still on the
  // way) would replace the word with someone else's: the word stays as typed.
  if (!candidatesMatchTaps()) return;
  if (insert && wordInProgressLooksLikeAddress()) {
    restoreLiteralReading();
    return;
  }
  const auto& original = candidates_->originalEntry;
  if (candidates_->length() >= 1) {
    const std::string best = candidates_->getCandidates().front().text;
    if (original && insert) {
      if (breaksWord(original->text)) return;
      insertCandidate(best, false);
    }
    candidates_->selectCandidate(0);
    return;
  }
  if (original && insert && !breaksWord(original->text)) insertCandidate(original->text, false);
}

void TextEngine::selectShownWord() {
  if (!candidatesMatchTaps()) return;
  const std::string& shown = state_.tapRepresentation;
  const auto& list = candidates_->getCandidates();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (platform::canonicallyEqual(list[i].text, shown)) {
      candidates_->selectCandidate(static_cast<int>(i));
      return;
    }
  }
  const auto& original = candidates_->originalEntry;
  if (original && platform::canonicallyEqual(original->text, shown)) {
    candidates_->selectCandidate(-1);
    return;
  }
  if (!shown.empty()) candidates_->forceCandidate(shown, true);
}

void TextEngine::commitWordInProgress() {
  if (!disambiguationEnabled()) return;
  // After a deletion the bar selects what the field shows; that is what the user sees committed.
  if (heldAfterDeletion_) return;
  selectBestCandidate(true);
}

bool TextEngine::hostShowsBeforeCursor(const std::string& written) const {
  const std::string before = textManipulator_->textBefore();
  if (endsWith(before, written)) return true;
  // A host that shows fewer characters than the word: the part it shows must be the word's end.
  return !before.empty() && endsWith(written, before);
}

void TextEngine::insertCandidate(const std::string& text, bool autospace) {
  std::string written = state_.tapRepresentation;
  bool keep = false;
  const auto& original = candidates_->originalEntry;
  if (original && breaksWord(original->text)) {
    keep = original->text == text;
    written = original->text;
  }
  const int n = characterCount(written);
  bool replace = true;
  if (n >= 1) {
    if (keep || platform::canonicallyEqual(text, state_.tapRepresentation)) {
      replace = false;
    } else if (hostShowsBeforeCursor(written)) {
      textManipulator_->deleteBackward(n);
    } else {
      // The host no longer holds what the keyboard wrote: delete nothing of the user's, and do
      // not write the candidate beside their text either.
      replace = false;
    }
  }
  if (replace) {
    sendTextForInsertion(text);
    state_.tapRepresentation = text;
  }
  if (autospace) {
    textManipulator_->insertText(" ");
    clearRepresentation();
  }
}

void TextEngine::sendTextForInsertion(const std::string& text) {
  const std::string stripped = trim(text);
  if (isEmoji(stripped)) disambiguator_->addRecentEmoji(stripped);
  textManipulator_->insertText(text);
}

void TextEngine::applyShiftToCandidates() {
  const auto state = currentShiftState();
  if (!state) return;
  const std::optional<int> selected = candidates_->selectedCandidateIndex;
  const platform::Locale locale = globalLocale();
  std::string (*recase)(std::string_view, const platform::Locale&) = nullptr;
  switch (*state) {
    case ShiftState::shift:
    case ShiftState::autoShift:
      recase = capitalizedFirstCharacter;
      break;
    case ShiftState::capsLock:
      recase = platform::uppercased;
      break;
    case ShiftState::lower:
      recase = platform::lowercased;
      break;
    case ShiftState::normal:
      break;
  }
  if (recase) {
    std::vector<Candidate> list;
    for (const auto& c : candidates_->getCandidates()) list.emplace_back(recase(c.text, locale), c.score);
    std::optional<Candidate> original;
    if (candidates_->originalEntry) {
      original = Candidate(recase(candidates_->originalEntry->text, locale), candidates_->originalEntry->score);
    }
    // Re-cased, the list still belongs to the same taps.
    const auto owner = candidatesTaps_;
    candidates_->update(std::move(list), std::move(original));
    candidatesTaps_ = owner;
  }
  candidates_->selectCandidate(selected);
}

bool TextEngine::shouldAutospace() { return autoSpacingEnabled() && !currentWordBlockIsNoAutospace(); }

bool TextEngine::currentWordBlockIsNoAutospace() const {
  const auto block = textManipulator_->getBeforeUntilWhitespace();
  // The run spans line breaks, but an address ends at one as at a space: the first word of the
  // next line is not part of the address above it.
  return block && looksLikeAddress(afterLastLineBreak(*block));
}

bool TextEngine::wordInProgressLooksLikeAddress() const {
  if (state_.taps.empty()) return false;
  std::string block(afterLastLineBreak(textManipulator_->getBeforeUntilWhitespace().value_or("")));
  // The word as typed in place of the word as shown.
  if (endsWith(block, state_.tapRepresentation)) block.erase(block.size() - state_.tapRepresentation.size());
  block += typedReading();
  return looksLikeAddress(block);
}

bool TextEngine::shouldDoubleSpaceYieldPunctuation() {
  if (!settingsManager.doublespacePunctuationEnabled()) return false;
  const auto delimiter = textManipulator_->getFirstConnectedDelimiter();
  if (!delimiter) return true;
  return !isPreventsDoubleSpace(*delimiter);
}

}  // namespace orvala
