// The text engine's front door: key actions become events of the editing machine; outside
// changes of the host's text re-read the editing state; learning, forgetting and the review of
// learned words.
#include <algorithm>

#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/Characters.h"

namespace orvala {
namespace {

bool isWordBreak(std::string_view character) { return isDelimiter(character) && !isHmmWhitelisted(character); }

// The words of `text` from the last to the first, a word being a maximal run without word-break
// characters.
std::vector<std::string> wordsFromEnd(std::string_view text) {
  std::vector<std::string> words;
  const auto characters = platform::graphemes(text);
  std::size_t end = characters.size();
  for (std::size_t i = characters.size(); i > 0; --i) {
    if (!isWordBreak(characters[i - 1])) continue;
    if (end > i) {
      std::string word;
      for (std::size_t k = i; k < end; ++k) word += characters[k];
      words.push_back(std::move(word));
    }
    end = i - 1;
  }
  if (end > 0) {
    std::string word;
    for (std::size_t k = 0; k < end; ++k) word += characters[k];
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

void TextEngine::press(double x, double y, const std::string& character) {
  insertTap(std::make_shared<RichTap>(platform::Point{x, y}, character));
}

void TextEngine::preciseEntry(const std::string& character) {
  insertTap(std::make_shared<RichTap>(lowercaseCharacter(character)));
}

bool TextEngine::joinsWordInProgress(const RichTap& tap) const {
  if (!tap.character || state_.taps.empty()) return false;
  const std::string& c = *tap.character;
  if (c != "'" && c != "\u2019" && c != "-") return false;
  return isCurrent(machine_.appendWordState) || isCurrent(machine_.appendOldWordState) ||
         isCurrent(machine_.appendPreciseWordState);
}

void TextEngine::insertTap(const std::shared_ptr<RichTap>& tap) {
  tap->shifted = shiftMachine_.shouldCapitalize();
  tap->autoShifted = tap->shifted && currentShiftState() == ShiftState::autoShift;
  shiftMachine_.step();
  if (joinsWordInProgress(*tap)) {
    // "don't", "e-mail", "o'clock": the mark is typed exactly, in the form the engine's words
    // use, and the word goes on; the space commits the best candidate for all of it.
    tap->point.reset();
    if (*tap->character == "\u2019") tap->character = "'";
    post(machine_.insertLetterEvent, tap);
    return;
  }
  post(tap->isDelimiter() ? machine_.insertDelimiterEvent : machine_.insertLetterEvent, tap);
}

void TextEngine::keyboardSizeChange(bool expands) {
  post(expands ? machine_.keyboardExpandEvent : machine_.keyboardShrinkEvent);
}
void TextEngine::space() { post(machine_.insertSpaceEvent); }
void TextEngine::deleteWord() { post(machine_.deleteWordEvent); }
void TextEngine::deleteCharacter() { post(machine_.deleteCharacterEvent); }
void TextEngine::enter() { post(machine_.enterEvent); }
void TextEngine::insertText(const std::string& text) { post(machine_.insertTextEvent, text); }

void TextEngine::shift() {
  shiftMachine_.onPressShift();
  applyShiftToCandidates();
}

void TextEngine::capsLock() {
  shiftMachine_.onPressCapsLock();
  applyShiftToCandidates();
}

void TextEngine::candidates(Candidates&, const Candidate& receivedClickOnCandidate, bool isEmoji) {
  shiftMachine_.step();
  post(isEmoji ? machine_.selectEmojiCandidateEvent : machine_.selectCandidateEvent, receivedClickOnCandidate.text);
}

void TextEngine::forgetCandidate(const std::string& word) { disambiguator_->forget(word); }

void TextEngine::providedTextChanged() {
  // Hosts also report the keyboard's own edits; the field as the last editing step left it
  // changes nothing (re-reading the state there would forget a pending double space).
  if (syncedTextBefore_ && *syncedTextBefore_ == textManipulator_->textBefore() &&
      syncedTextAfter_ == textManipulator_->textAfter()) {
    return;
  }
  if (resolveRepresentation(true)) return;
  const std::string old = state_.fullFieldRepresentation;
  updateFullRepresentation();
  if (state_.fullFieldRepresentation != old) reviewLearnedWords(old);
  machine_.currentState = guessState();
  shiftMachine_.evalAutoshift();
  updateCandidates(machine_.currentState);
  // A Blocking wait may have ended here; what queued behind it is typed now.
  drainEvents();
}

void TextEngine::updateFullRepresentation() {
  syncedTextBefore_ = textManipulator_->textBefore();
  syncedTextAfter_ = textManipulator_->textAfter();
  state_.fullFieldRepresentation = *syncedTextBefore_ + syncedTextAfter_;
}

void TextEngine::learn(const std::string& word) {
  if (learningEnabled) disambiguator_->learn(word, false);
}

void TextEngine::unlearn(const std::string& word) {
  if (learningEnabled) disambiguator_->unlearn(word, false);
}

void TextEngine::tryToLearn(const std::string& word) {
  if (!learningEnabled) return;
  disambiguator_->learn(word, false);
  const std::string anchor = learnedWordAnchor();
  std::size_t start = 0;
  while (true) {
    const std::size_t space = word.find(' ', start);
    state_.learnedWordsList.push_back(
        word.substr(start, space == std::string::npos ? std::string::npos : space - start));
    learnedWordAnchors_.push_back(anchor);
    if (space == std::string::npos) break;
    start = space + 1;
  }
}

std::string TextEngine::learnedWordAnchor() const {
  const std::string context = textManipulator_->getContext();
  const auto characters = platform::graphemes(context);
  const std::size_t keep = std::min(characters.size(), kLearnedWordAnchorLength);
  std::string anchor;
  for (std::size_t k = characters.size() - keep; k < characters.size(); ++k) anchor += characters[k];
  return anchor;
}

void TextEngine::reviewLearnedWords() {
  reviewLearnedWords(textManipulator_->textBefore() + textManipulator_->textAfter());
}

void TextEngine::reviewLearnedWords(const std::string& text) {
  if (isCurrent(machine_.appendWordState) || isCurrent(machine_.appendOldWordState)) {
    if (!state_.tapRepresentation.empty()) {
      tryToLearn(state_.tapRepresentation);
    } else if (auto trailing = getTrailingWord(text)) {
      tryToLearn(*trailing);
    }
  }
  learnedWordAnchors_.resize(state_.learnedWordsList.size());
  for (const auto& word : wordsFromEnd(text)) {
    const auto found = std::find(state_.learnedWordsList.begin(), state_.learnedWordsList.end(), word);
    if (found == state_.learnedWordsList.end()) continue;
    learnedWordAnchors_.erase(learnedWordAnchors_.begin() + (found - state_.learnedWordsList.begin()));
    state_.learnedWordsList.erase(found);
  }
  // A word missing from the text may only lie outside the part the host shows. It is taken back
  // only when the text still shows what stood before it, so that the place it was removed from is
  // in view. A word with nothing before it gives no such evidence and stays learned.
  for (std::size_t k = 0; k < state_.learnedWordsList.size(); ++k) {
    const std::string& anchor = learnedWordAnchors_[k];
    if (!anchor.empty() && text.find(anchor) != std::string::npos) unlearn(state_.learnedWordsList[k]);
  }
  state_.learnedWordsList.clear();
  learnedWordAnchors_.clear();
}

void TextEngine::updateLexicon(const platform::Lexicon& lexicon) {
  state_.lexiconManager.emplace(lexicon);
  if constexpr (DEVELOPMENT) state_.lexiconManager->printlex();
}

}  // namespace orvala
