// The editing state machine: its transitions (numbered in the order they are added, which decides
// among the transitions of one state for one event), the hooks around every event, the Blocking
// wait and the editing actions.
#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Clock.h"

namespace orvala {
namespace {

std::shared_ptr<RichTap> tapOf(const std::any& payload) {
  if (const auto* tap = std::any_cast<std::shared_ptr<RichTap>>(&payload)) return *tap;
  return nullptr;
}

std::string textOf(const std::any& payload) {
  if (const auto* text = std::any_cast<std::string>(&payload)) return *text;
  return {};
}

bool sameEvent(const EventPtr& a, const EventPtr& b) { return a && b && *a == *b; }
bool sameState(const StatePtr& a, const StatePtr& b) { return a && b && *a == *b; }

}  // namespace

bool TextEngine::isCurrent(const StatePtr& state) const { return sameState(machine.currentState, state); }

void TextEngine::initializeStateMachine() {
  machine.setStartState(appendSpaceState);
  installHooks();
  addBlockingTransitions();
  blockingState->beforeExit = [this](const StatePtr& state, const EventPtr& event) {
    return blockingExit(state, event);
  };
  addWordTransitions();
  addSpaceAndDelimiterTransitions();
}

void TextEngine::installHooks() {
  machine.beforeEventTransitionCallback = [this](const StatePtr&, const EventPtr&, const std::any&) {
    resolveRepresentation(true);
  };
  machine.afterEventTransitionCallback = [this](const StatePtr& from, const StatePtr& via, const StatePtr& to,
                                                const EventPtr& event, const std::any& payload) {
    return afterEvent(from, via, to, event, payload);
  };
}

bool TextEngine::autospaces(const std::shared_ptr<RichTap>& tap) {
  return tap && tap->isAutospacingDelimiter() && shouldAutospace();
}

// Transitions 1 to 5: the answer for the word arrived while a space, delimiter or enter waited.
void TextEngine::addBlockingTransitions() {
  const auto buffered = [this](const EventPtr& event) { return sameEvent(blockingBufferedEvent, event); };
  (blockingState >> doubleSpaceReadyState | disambiguationCompleteEvent)
      ->when([=, this] { return buffered(insertSpaceEvent); })
      ->action([this] { commitWordThenSpace(); });
  (blockingState >> appendDelimiterSpaceState | disambiguationCompleteEvent)
      ->when([=, this] {
        if (!buffered(insertDelimiterEvent)) return false;
        auto tap = tapOf(blockingBufferedPayload);
        delimiterBuffer = tap ? tap->character : std::nullopt;
        return autospaces(tap);
      })
      ->action([this] { commitBufferedDelimiter(); });
  (blockingState >> appendDelimiterCandidateState | disambiguationCompleteEvent)
      ->when([=, this] { return buffered(insertDelimiterEvent) && !autospaces(tapOf(blockingBufferedPayload)); })
      ->action([this] { commitBufferedDelimiter(); });
  (blockingState >> appendSpaceState | disambiguationCompleteEvent)
      ->when([=, this] { return buffered(enterEvent); })
      ->action([this] { commitWordThenNewline(); });
  (blockingState >> baseState | disambiguationCompleteEvent);
}

// Transitions 6 to 35: Base's defaults and the three word states.
void TextEngine::addWordTransitions() {
  const auto pending = [this] { return activeDisambiguatorInput != nullptr; };
  const auto moreThanOneTap = [this] { return taps.size() > 1; };
  const auto appendLetter = [this](const std::any& p) { appendLetterTap(tapOf(p)); };
  const auto writePayload = [this](const std::any& p) { writeText(textOf(p)); };
  const auto withSpace = [this](const std::any& p) { insertCandidate(textOf(p), true); };

  (baseState >> appendWordState | insertLetterEvent)->action(appendLetter);                       // 6
  (baseState >> appendSpaceState | insertSpaceEvent)->action([this] { writeSpace(); });           // 7
  (baseState >> appendSpaceState | enterEvent)->action([this] { writeNewline(); });               // 8
  (baseState >> appendDelimiterState | insertDelimiterEvent)->action([this](const std::any& p) {  // 9
    writeDelimiterTap(tapOf(p));
  });
  (baseState >> baseState | deleteWordEvent)->action([this] { deleteOneWord(); });            // 10
  (baseState >> baseState | deleteCharacterEvent)->action([this] { deleteOneCharacter(); });  // 11
  (baseState >> baseState | selectCandidateEvent)->action(writePayload);                      // 12
  (baseState >> baseState | selectEmojiCandidateEvent)->action(writePayload);                 // 13
  (baseState >> baseState | insertTextEvent)->action(writePayload);                           // 14

  (appendOldWordState >> appendOldWordState | insertLetterEvent)->action(appendLetter);      // 15
  (appendOldWordState >> appendOldWordState | disambiguationCompleteEvent)->action([this] {  // 16
    forceTypedCandidate();
  });
  (appendOldWordState >> doubleSpaceReadyState | insertSpaceEvent)->action([this] {  // 17
    learnWordThenSpace();
  });
  (appendOldWordState >> appendAutoSingleSpaceState | selectCandidateEvent)  // 18
      ->action([this](const std::any& p) {
        learn(textOf(p));
        insertCandidate(textOf(p), true);
      });
  (appendOldWordState >> appendAutoSingleSpaceState | selectEmojiCandidateEvent)->action(withSpace);  // 19
  (appendOldWordState >> appendOldWordState | deleteCharacterEvent)                                   // 20
      ->when(moreThanOneTap)
      ->action([this] { deleteOneCharacter(); });

  (appendWordState >> appendOldWordState | keyboardExpandEvent);                         // 21
  (appendWordState >> appendPreciseWordState | keyboardShrinkEvent);                     // 22
  (appendWordState >> appendWordState | insertLetterEvent)->action(appendLetter);        // 23
  (appendWordState >> blockingState | insertSpaceEvent)->when(pending)->action([this] {  // 24
    blockingBufferedEvent = insertSpaceEvent;
  });
  (appendWordState >> doubleSpaceReadyState | insertSpaceEvent)  // 25
      ->when([=] { return !pending(); })
      ->action([this] { commitWordThenSpace(); });
  (appendWordState >> blockingState | insertDelimiterEvent)->when(pending)->action([this](const std::any& p) {  // 26
    blockingBufferedEvent = insertDelimiterEvent;
    blockingBufferedPayload = p;
  });
  (appendWordState >> appendDelimiterSpaceState | insertDelimiterEvent)  // 27
      ->when([=, this](const std::any& p) {
        auto tap = tapOf(p);
        delimiterBuffer = tap ? tap->character : std::nullopt;
        return !pending() && autospaces(tap);
      })
      ->action([this](const std::any& p) { commitWordThenDelimiter(tapOf(p)); });
  (appendWordState >> appendDelimiterCandidateState | insertDelimiterEvent)  // 28
      ->when([=, this](const std::any& p) { return !pending() && !autospaces(tapOf(p)); })
      ->action([this](const std::any& p) { commitWordThenDelimiter(tapOf(p)); });
  (appendWordState >> blockingState | enterEvent)->when(pending)->action([this] {  // 29
    blockingBufferedEvent = enterEvent;
  });
  (appendWordState >> appendSpaceState | enterEvent)  // 30
      ->when([=] { return !pending(); })
      ->action([this] { commitWordThenNewline(); });
  (appendWordState >> appendWordState | deleteCharacterEvent)  // 31
      ->when(moreThanOneTap)
      ->action([this] { deleteOneCharacter(); });
  (appendWordState >> appendWordState | disambiguationCompleteEvent)->action([this] {  // 32
    if (disambiguationEnabled()) {
      selectBestCandidate(liveCorrectionEnabled);
    } else {
      forceTypedCandidate();
    }
  });

  (appendPreciseWordState >> doubleSpaceReadyState | insertSpaceEvent)->action([this] {  // 33
    learnWordThenSpace();
  });
  (appendPreciseWordState >> appendPreciseWordState | deleteCharacterEvent)  // 34
      ->when(moreThanOneTap)
      ->action([this] { deleteOneCharacter(); });
  (appendPreciseWordState >> appendPreciseWordState | disambiguationCompleteEvent)->action([this] {  // 35
    forceTypedCandidate();
  });
}

// Transitions 36 to 53: after spaces, delimiters and written candidates.
void TextEngine::addSpaceAndDelimiterTransitions() {
  const auto withSpace = [this](const std::any& p) { insertCandidate(textOf(p), true); };
  const auto moveDelimiter = [this](const std::any& p) { moveDelimiterBeforeSpace(tapOf(p)); };
  const auto textThenSpace = [this](const std::any& p) {
    writeText(textOf(p));
    writeSpace();
  };

  (appendSpaceState >> appendAutoSingleSpaceState | selectCandidateEvent)->action(withSpace);       // 36
  (appendSpaceState >> appendAutoSingleSpaceState | selectEmojiCandidateEvent)->action(withSpace);  // 37
  (doubleSpaceReadyState >> appendDelimiterSpaceState | insertSpaceEvent)                           // 38
      ->when([this] { return shouldDoubleSpaceYieldPunctuation(); })
      ->action([this] { writeDoubleSpacePeriod(); });
  (doubleSpaceReadyState >> appendSpaceState | insertSpaceEvent)  // 39
      ->when([this] { return !shouldDoubleSpaceYieldPunctuation(); })
      ->action([this] { writeSpace(); });
  (appendAutoSpaceState >> appendAutoSpaceState | insertDelimiterEvent)->action(moveDelimiter);              // 40
  (appendAutoSpaceState >> appendAutoSpaceState | selectCandidateEvent)->action([this](const std::any& p) {  // 41
    replaceSpaceWithCandidate(textOf(p));
  });
  (appendAutoSpaceState >> appendAutoSpaceState | selectEmojiCandidateEvent)->action(textThenSpace);  // 42
  (appendAutoSingleSpaceState >> doubleSpaceReadyState | insertSpaceEvent)->action([this] {           // 43
    writeSpace();
  });
  (appendAutoSingleSpaceState >> appendAutoSingleSpaceState | selectCandidateEvent)->action(withSpace);           // 44
  (appendAutoSingleSpaceState >> appendAutoSingleSpaceState | selectEmojiCandidateEvent)->action(withSpace);      // 45
  (appendDelimiterSpaceState >> appendAutoSpaceState | selectCandidateEvent)->action([this](const std::any& p) {  // 46
    replaceDelimiterAndSpaceWithCandidate(textOf(p));
  });
  (appendDelimiterSpaceState >> appendAutoSpaceState | selectEmojiCandidateEvent)->action(textThenSpace);  // 47
  (appendDelimiterSpaceState >> appendDelimiterSpaceState | insertDelimiterEvent)->action(moveDelimiter);  // 48
  (appendDelimiterState >> doubleSpaceReadyState | insertSpaceEvent)->action([this] { writeSpace(); });    // 49
  (appendDelimiterState >> appendAutoSingleSpaceState | selectCandidateEvent)->action(withSpace);          // 50
  (appendDelimiterState >> appendAutoSingleSpaceState | selectEmojiCandidateEvent)->action(withSpace);     // 51
  (appendDelimiterCandidateState >> appendDelimiterState | selectCandidateEvent)
      ->action([this](const std::any& p) {  // 52
        replaceDelimiterWithCandidate(textOf(p));
      });
  (appendDelimiterCandidateState >> appendDelimiterState | selectEmojiCandidateEvent)->action(withSpace);  // 53
}

// --- Hooks and the Blocking wait ---

StatePtr TextEngine::afterEvent(const StatePtr& from, const StatePtr& via, const StatePtr& to, const EventPtr& event,
                                const std::any& payload) {
  StatePtr result = to;
  if (isCurrent(baseState)) {
    result = guessState();
    resolveRepresentation(true);
  }
  const bool userEvent = !sameEvent(event, disambiguationCompleteEvent) && !sameEvent(event, insertTextEvent);
  if (userEvent || sameState(from, blockingState)) {
    const bool fromWord = sameState(from, appendOldWordState) || sameState(from, appendWordState) ||
                          sameState(from, appendPreciseWordState);
    const bool skip = sameEvent(event, keyboardShrinkEvent) || sameEvent(event, keyboardExpandEvent) ||
                      (sameEvent(event, selectEmojiCandidateEvent) && !fromWord);
    if (!skip) updateCandidates(result);
    shiftMachine_->evalAutoshift();
  }
  updateFullRepresentation();
  if constexpr (DEVELOPMENT) writeDevelopmentLog(from, via, result, event, payload);
  return result;
}

bool TextEngine::blockingWaitExpired() const {
  if (!activeDisambiguatorStartTime) return true;
  return platform::systemUptime() - *activeDisambiguatorStartTime >= kBlockingTimeout;
}

void TextEngine::dropPendingRequest() {
  activeDisambiguatorStartTime.reset();
  activeDisambiguatorInput.reset();
}

// Reached only by an event handed to the machine directly: `post` keeps every other event out of
// Blocking and ends a wait that ran out itself, applying the buffered input first.
StatePtr TextEngine::blockingExit(const StatePtr& state, const EventPtr& event) {
  if (sameEvent(event, disambiguationCompleteEvent) || !blockingWaitExpired()) return state;
  dropPendingRequest();
  return appendOldWordState;
}

void TextEngine::post(const EventPtr& event, std::any payload) {
  if (sameEvent(event, disambiguationCompleteEvent)) {
    machine.processEvent(event, std::move(payload));
  } else {
    blockedEvents.emplace_back(event, std::move(payload));
  }
  drainEvents();
}

void TextEngine::drainEvents() {
  if (draining_) return;
  draining_ = true;
  while (!blockedEvents.empty()) {
    if (isCurrent(blockingState)) {
      if (!blockingWaitExpired()) break;
      // The answer is late: stop waiting for it and apply what was buffered with the candidates
      // there are, before the events that queued up behind it.
      dropPendingRequest();
      machine.processEvent(disambiguationCompleteEvent);
      continue;
    }
    auto [event, payload] = std::move(blockedEvents.front());
    blockedEvents.pop_front();
    machine.processEvent(event, payload);
  }
  draining_ = false;
}

// --- Editing actions ---

void TextEngine::writeText(const std::string& text) { sendTextForInsertion(text); }

void TextEngine::writeSpace() {
  clearRepresentation();
  writeText(" ");
}

void TextEngine::writeNewline() {
  reviewLearnedWords();
  clearRepresentation();
  writeText("\n");
}

void TextEngine::writeDelimiterTap(const std::shared_ptr<RichTap>& tap) {
  if (tap) writeText(richTapsToString({tap}));
  clearRepresentation();
}

void TextEngine::appendLetterTap(const std::shared_ptr<RichTap>& tap) {
  if (!tap) return;
  const std::string text = richTapsToString({tap});
  taps.push_back(tap);
  tapRepresentation += text;
  writeText(text);
}

void TextEngine::learnWordThenSpace() {
  tryToLearn(tapRepresentation);
  writeSpace();
}

void TextEngine::commitWordThenSpace() {
  if (disambiguationEnabled()) selectBestCandidate(true);
  tryToLearn(tapRepresentation);
  writeSpace();
}

void TextEngine::commitWordThenNewline() {
  if (disambiguationEnabled()) selectBestCandidate(true);
  writeNewline();
}

void TextEngine::commitWordThenDelimiter(const std::shared_ptr<RichTap>& tap) {
  const bool spaceAfter = autospaces(tap);
  if (disambiguationEnabled()) selectBestCandidate(true);
  tryToLearn(tapRepresentation);
  writeDelimiterTap(tap);
  if (spaceAfter) writeSpace();
  clearRepresentation();
}

void TextEngine::commitBufferedDelimiter() {
  if (!delimiterBuffer) return;
  commitWordThenDelimiter(std::make_shared<RichTap>(*delimiterBuffer));
}

void TextEngine::deleteOneCharacter() {
  textManipulator_->deleteBackward(1);
  if (!taps.empty()) taps.pop_back();
  if (!tapRepresentation.empty()) {
    const auto characters = platform::graphemes(tapRepresentation);
    tapRepresentation.erase(tapRepresentation.size() - characters.back().size());
  }
}

void TextEngine::deleteOneWord() {
  if (!textManipulator_->textBefore().empty()) {
    const std::string deleted = textManipulator_->deleteWhitespaceAndDelimiterOrWord();
    if (taps.empty()) {
      const std::string trimmed(
          platform::trimmingCharacters(deleted, platform::CharacterSet::whitespacesAndNewlines()));
      deletedTaps = buildTapsFromString(trimmed);
    } else {
      deletedTaps = taps;
    }
  } else {
    textManipulator_->deleteBackward(1);
  }
  clearRepresentation();
}

void TextEngine::forceTypedCandidate() {
  if (!tapRepresentation.empty()) candidates_->forceCandidate(tapRepresentation, true);
}

void TextEngine::writeDoubleSpacePeriod() {
  textManipulator_->deleteBackward(textManipulator_->countSpacesBefore());
  writeText(".");
  delimiterBuffer.emplace(1, '.');
  writeSpace();
}

void TextEngine::moveDelimiterBeforeSpace(const std::shared_ptr<RichTap>& tap) {
  // Only the automatic space goes; when the user removed it, nothing of theirs is deleted.
  deleteCharactersIf({isWhitespace});
  if (tap) writeText(richTapsToString({tap}));
  writeSpace();
}

void TextEngine::replaceSpaceWithCandidate(const std::string& text) {
  deleteCharactersIf({isWhitespace});
  writeText(text);
  writeSpace();
}

void TextEngine::replaceDelimiterAndSpaceWithCandidate(const std::string& text) {
  deleteCharactersIf({isWhitespace, isDelimiter});
  writeText(text);
  writeSpace();
}

void TextEngine::replaceDelimiterWithCandidate(const std::string& text) {
  deleteCharactersIf({isDelimiter});
  writeText(text);
}

bool TextEngine::deleteCharactersIf(const std::vector<bool (*)(std::string_view)>& expected) {
  const std::string before = textManipulator_->textBefore();
  const auto characters = platform::graphemes(before);
  if (characters.size() < expected.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!expected[i](characters[characters.size() - 1 - i])) return false;
  }
  textManipulator_->deleteBackward(static_cast<int>(expected.size()));
  return true;
}

}  // namespace orvala
