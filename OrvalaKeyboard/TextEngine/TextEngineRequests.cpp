// Traffic with the word engine: disambiguation requests and their answers, the shortcut of the
// host's supplementary lexicon, and the predictions shown when no word is in progress.
#include "OrvalaKeyboard/Foundation/Candidate.h"
#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

// Every occurrence of `from` in `text` replaced by `to`, literally.
std::string replacingOccurrences(std::string text, const std::string& from, const std::string& to) {
  // An empty `from` is found at every position, so without this return the loop would never end.
  if (from.empty()) return text;
  // The search resumes after the inserted text, so a `to` that contains `from` is not expanded
  // again: "a" to "aa" turns "aba" into "aabaa".
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

void TextEngine::disambiguate(const RichTaps& tapsToSend) {
  // Forgetting the previous request first makes a late answer to it fail the identity check in
  // disambiguator(), even when the engine is not loaded and nothing new is sent.
  state_.activeDisambiguatorInput.reset();
  if (!disambiguator_->isLoaded()) return;
  std::vector<std::shared_ptr<wordloom::Tap>> engineTaps;
  engineTaps.reserve(tapsToSend.size());
  for (const auto& tap : tapsToSend) engineTaps.push_back(tap->tap());
  state_.activeDisambiguatorInput = wordloom::DisambiguatorInput::inputWithTapArray(engineTaps);
  // Kept apart from state_.taps, which can change before the answer arrives. It is set ahead of
  // the engine call so that an answer delivered during that call would already find it.
  requestTaps_ = tapsToSend;
  state_.activeDisambiguatorStartTime = platform::systemUptime();
  if (!disambiguator_->delegate()) {
    platform::systemLog("Warning: disambiguator delegate was nil");
    // The engine gets only a weak reference. shared_from_this() requires this object to be owned
    // by a shared_ptr.
    disambiguator_->setDelegate(std::weak_ptr<wordloom::DisambiguationDelegate>(shared_from_this()));
  }
  disambiguator_->disambiguateWithInput(state_.activeDisambiguatorInput, textManipulator_->getContext(), aspectRatio,
                                        settingsManager.smartSpace(), settingsManager.emojiPredictionEnabled());
}

void TextEngine::updateCandidateList(std::vector<Candidate> list, std::optional<Candidate> originalEntry) {
  // A new list counts as unrelated to the current taps until the caller says otherwise, so
  // candidatesTaps_ has to be assigned after this call, as disambiguator() does.
  candidatesTaps_.reset();
  candidates_->update(std::move(list), std::move(originalEntry));
}

// Taps are compared by pointer, not by letter: a word rebuilt by buildTapsFromString() holds new
// tap objects and does not match, even with the same spelling.
bool TextEngine::candidatesMatchTaps() const {
  if (!candidatesTaps_ || candidatesTaps_->size() != state_.taps.size()) return false;
  for (std::size_t i = 0; i < state_.taps.size(); ++i) {
    if ((*candidatesTaps_)[i] != state_.taps[i]) return false;
  }
  return true;
}

void TextEngine::predict() {
  if (settingsManager.emojiPredictionEnabled()) {
    predictEmoji(false);
  } else {
    predictNextWord();
  }
}

void TextEngine::predictEmoji(bool includeTrailingWord) {
  const std::string input = includeTrailingWord ? textManipulator_->textBefore() : textManipulator_->getContext();
  // The callback holds no owning reference, so a pending prediction neither keeps the engine alive
  // nor touches it after destruction.
  std::weak_ptr<TextEngine> weak = weak_from_this();
  disambiguator_->predictEmojiFromInput(input, [weak](std::shared_ptr<wordloom::DisambiguatorResults> results) {
    auto self = weak.lock();
    if (!self) {
      platform::systemLog("text engine: an emoji prediction answered after the text engine had gone; dropped");
      return;
    }
    // A null answer leaves the shown list alone, whereas an empty one replaces it with an empty
    // list.
    if (!results) return;
    self->updateCandidateList(candidatesArray(*results), std::nullopt);
  });
}

void TextEngine::predictNextWord() {
  const auto history = textManipulator_->getHistory(1);
  // History runs most recent first, so the front is the word just before the one in progress. At
  // the start of a sentence the engine is asked with an empty context.
  const std::string context = history.empty() ? std::string() : history.front();
  if (auto results = disambiguator_->predictNext(context)) updateCandidateList(candidatesArray(*results), std::nullopt);
}

void TextEngine::predictEmoji(EmojiCompletion completion) {
  disambiguator_->predictEmojiFromInput(
      textManipulator_->textBefore(),
      [completion = std::move(completion)](std::shared_ptr<wordloom::DisambiguatorResults> results) {
        // The completion is not called for null results; results without entries reach it as
        // nullopt, so it never receives an empty vector.
        if (!results || !completion) return;
        std::vector<std::string> emoji;
        for (std::size_t i = 0; i < results->count(); ++i) emoji.push_back(results->resultAtIndex(i).text());
        if (emoji.empty()) {
          completion(std::nullopt);
        } else {
          completion(std::move(emoji));
        }
      });
}

void TextEngine::punctCandidates() {
  std::string shortcut;
  std::string run;
  if (state_.lexiconManager) {
    if (auto before = textManipulator_->getBeforeUntilWhitespace()) {
      run = *before;
      shortcut = state_.lexiconManager->lookup(run);
    }
  }
  if (shortcut.empty()) {
    updateCandidateList(candidates_->punctuationSet, std::nullopt);
  } else {
    // The run goes in as the original entry, so the typed text stays available beside its
    // replacement.
    updateCandidateList({Candidate(shortcut, 0)}, Candidate(run, 0));
  }
}

void TextEngine::disambiguator(wordloom::Disambiguator&, const std::shared_ptr<wordloom::DisambiguatorInput>& input,
                               const std::shared_ptr<wordloom::DisambiguatorResults>& results) {
  // Pointer identity admits only the answer to the latest request, and the reset that follows
  // makes a second delivery of the same answer fail here too.
  if (!state_.activeDisambiguatorInput || state_.activeDisambiguatorInput != input || !results) return;
  state_.activeDisambiguatorInput.reset();
  std::vector<Candidate> list = candidatesArray(*results);

  const bool wordState = isCurrent(machine_.appendWordState) || isCurrent(machine_.appendOldWordState) ||
                         isCurrent(machine_.appendPreciseWordState) || isCurrent(machine_.blockingState);
  if (!wordState) {
    if (list.empty()) {
      predict();
      return;
    }
    // Outside a word, as when updateCandidates() sends deleted taps, five results become the first
    // three, with no original entry.
    if (list.size() > 3) list.erase(list.begin() + 3, list.end());
    updateCandidateList(std::move(list), std::nullopt);
    post(machine_.disambiguationCompleteEvent);
    return;
  }

  std::string shortcut;
  std::string lookupWord;
  if (state_.lexiconManager) {
    if (auto before = textManipulator_->getBeforeUntilWhitespace()) {
      lookupWord = *before;
      if (!list.empty()) {
        // A live-corrected word is looked up as the user typed it.
        if (auto shown = textManipulator_->getWordBefore()) {
          // If the host shows "the" after an opening quote while the taps spell "teh", the run
          // becomes the quote followed by "teh".
          lookupWord = replacingOccurrences(lookupWord, *shown, richTapsToString(state_.taps));
        }
      }
      shortcut = state_.lexiconManager->lookup(lookupWord);
    }
  }
  const float originalScore = static_cast<float>(results->originalEntry().score());
  std::string literal;
  if (shortcut.empty()) {
    literal = richTapsToString(state_.taps);
  } else {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->text == shortcut) {
        // Removing the engine's own copy keeps the shortcut from appearing twice. erase()
        // invalidates the iterator, hence the break.
        list.erase(it);
        break;
      }
    }
    // With results A and B, a shortcut S normally gives A, S, B. It leads the list when it equals
    // the original entry or the looked-up run contains a delimiter, and an empty list also takes
    // it at begin(), as begin() + 1 would be out of range.
    const bool first = shortcut == results->originalEntry().text() || containsDelim(lookupWord);
    const auto at = (!first && !list.empty()) ? list.begin() + 1 : list.begin();
    list.insert(at, Candidate(shortcut, originalScore));
    literal = lookupWord;
  }
  updateCandidateList(std::move(list), Candidate(literal, originalScore));
  // These candidates belong to the taps the request was made from.
  candidatesTaps_ = requestTaps_;
  // Posted last, so that whoever handles the event finds the new list and its taps already in
  // place.
  post(machine_.disambiguationCompleteEvent);
}

}  // namespace orvala
