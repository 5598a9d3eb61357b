// The editing state machine: its transitions (numbered in the order they are added, which decides
// among the transitions of one state for one event), the hooks around every event, the Blocking
// wait and the editing actions.
#include <algorithm>
#include <array>

#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/CaseMapping.h"
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Clock.h"

namespace orvala {
namespace {

// The pointer form of any_cast gives null for an empty payload or one of another type instead of
// throwing, so an event posted without a tap comes out as a null tap. The actions that receive it
// check for that.
std::shared_ptr<RichTap> tapOf(const std::any& payload) {
  if (const auto* tap = std::any_cast<std::shared_ptr<RichTap>>(&payload)) return *tap;
  return nullptr;
}

// A payload that holds no std::string reads as empty text, so an action that writes its payload
// sends an empty string rather than failing.
std::string textOf(const std::any& payload) {
  if (const auto* text = std::any_cast<std::string>(&payload)) return *text;
  return {};
}

// Compares by value, and null equals nothing, not even another null. With no buffered event, the
// guards of transitions 1 to 4 are therefore all false and the unguarded fifth ends the wait.
bool sameEvent(const EventPtr& a, const EventPtr& b) { return a && b && *a == *b; }
bool sameState(const StatePtr& a, const StatePtr& b) { return a && b && *a == *b; }

}  // namespace

bool TextEngine::isCurrent(const StatePtr& state) const { return sameState(machine_.currentState, state); }

// The order of the calls that add transitions is part of the behaviour: where two transitions
// share a state and an event, the one added earlier has precedence. Adding one in the middle can
// change which guard is asked first.
void TextEngine::initializeStateMachine() {
  machine_.setStartState(machine_.appendSpaceState);
  installHooks();
  addBlockingTransitions();
  machine_.blockingState->beforeExit = [this](const StatePtr& state, const EventPtr& event) {
    return blockingExit(state, event);
  };
  addWordTransitions();
  addSpaceAndDelimiterTransitions();
}

void TextEngine::installHooks() {
  machine_.beforeEventTransitionCallback = [this](const StatePtr&, const EventPtr&, const std::any&) {
    resolveRepresentation(true);
  };
  machine_.afterEventTransitionCallback = [this](const StatePtr& from, const StatePtr& via, const StatePtr& to,
                                                 const EventPtr& event, const std::any& payload) {
    return afterEvent(from, via, to, event, payload);
  };
}

// The answer depends on when it is asked, because shouldAutospace() reads the text before the
// cursor. Callers ask before the mark is written: once "Hello." stands there, its "." makes the
// run look like an address and the answer turns false.
bool TextEngine::autospaces(const std::shared_ptr<RichTap>& tap) {
  return tap && tap->isAutospacingDelimiter() && shouldAutospace();
}

// Transitions 1 to 5: the answer for the word arrived while a space, delimiter or enter waited.
void TextEngine::addBlockingTransitions() {
  // The lambdas name machine_ rather than this local reference, since a [=] capture of m would
  // copy the whole machine. The helper below is captured by copy because the guards outlive this
  // function.
  Machine& m = machine_;
  const auto buffered = [this](const EventPtr& event) { return sameEvent(state_.blockingBufferedEvent, event); };
  (m.blockingState >> m.doubleSpaceReadyState | m.disambiguationCompleteEvent)
      ->when([=, this] { return buffered(machine_.insertSpaceEvent); })
      ->action([this] { commitWordThenSpace(); });
  (m.blockingState >> m.appendDelimiterSpaceState | m.disambiguationCompleteEvent)
      ->when([=, this] {
        // This guard also stores the mark, and does so before it knows whether a space follows.
        // The next transition relies on that: when autospaces() is false here, its action still
        // finds the mark in delimiterBuffer.
        if (!buffered(machine_.insertDelimiterEvent)) return false;
        auto tap = tapOf(state_.blockingBufferedPayload);
        state_.delimiterBuffer = tap ? tap->character : std::nullopt;
        return autospaces(tap);
      })
      ->action([this] { commitBufferedDelimiter(); });
  (m.blockingState >> m.appendDelimiterCandidateState | m.disambiguationCompleteEvent)
      ->when([=, this] {
        // The exact opposite of the guard above for a buffered delimiter, so one of the two
        // transitions applies. Both lead to the same action, and only the resulting state differs:
        // with or without a written space.
        return buffered(machine_.insertDelimiterEvent) && !autospaces(tapOf(state_.blockingBufferedPayload));
      })
      ->action([this] { commitBufferedDelimiter(); });
  (m.blockingState >> m.appendSpaceState | m.disambiguationCompleteEvent)
      ->when([=, this] { return buffered(machine_.enterEvent); })
      ->action([this] { commitWordThenNewline(); });
  (m.blockingState >> m.baseState | m.disambiguationCompleteEvent);
}

// Transitions 6 to 35: Base's defaults and the three word states.
void TextEngine::addWordTransitions() {
  Machine& m = machine_;
  // A request is still unanswered while its input is held. In appendWordState this splits space,
  // delimiter and enter in two: with a request pending they are buffered in Blocking, otherwise
  // the word is committed at once.
  const auto pending = [this] { return state_.activeDisambiguatorInput != nullptr; };
  // Deleting the last remaining tap leaves no word to stay in. With one tap the guard fails and
  // Base's deletion runs instead, after which afterEvent() works out the state from the text.
  const auto moreThanOneTap = [this] { return state_.taps.size() > 1; };
  const auto appendLetter = [this](const std::any& p) { appendLetterTap(tapOf(p)); };
  const auto writePayload = [this](const std::any& p) { writeText(textOf(p)); };
  // The true asks insertCandidate() for a space after the text, which also clears the word in
  // progress, so the next letter starts a new word.
  const auto withSpace = [this](const std::any& p) { insertCandidate(textOf(p), true); };

  (m.baseState >> m.appendWordState | m.insertLetterEvent)->action(appendLetter);                       // 6
  (m.baseState >> m.appendSpaceState | m.insertSpaceEvent)->action([this] { writeSpace(); });           // 7
  (m.baseState >> m.appendSpaceState | m.enterEvent)->action([this] { writeNewline(); });               // 8
  (m.baseState >> m.appendDelimiterState | m.insertDelimiterEvent)->action([this](const std::any& p) {  // 9
    writeDelimiterTap(tapOf(p));
  });
  (m.baseState >> m.baseState | m.deleteWordEvent)->action([this] { deleteOneWord(); });            // 10
  (m.baseState >> m.baseState | m.deleteCharacterEvent)->action([this] { deleteOneCharacter(); });  // 11
  (m.baseState >> m.baseState | m.selectCandidateEvent)->action(writePayload);                      // 12
  (m.baseState >> m.baseState | m.selectEmojiCandidateEvent)->action(writePayload);                 // 13
  (m.baseState >> m.baseState | m.insertTextEvent)->action(writePayload);                           // 14

  (m.appendOldWordState >> m.appendOldWordState | m.insertLetterEvent)->action(appendLetter);      // 15
  (m.appendOldWordState >> m.appendOldWordState | m.disambiguationCompleteEvent)->action([this] {  // 16
    forceTypedCandidate();
  });
  (m.appendOldWordState >> m.doubleSpaceReadyState | m.insertSpaceEvent)->action([this] {  // 17
    // The word is learned and left as it stands. Unlike transition 25, no best candidate is put in
    // its place.
    learnWordThenSpace();
  });
  (m.appendOldWordState >> m.appendAutoSingleSpaceState | m.selectCandidateEvent)  // 18
      ->action([this](const std::any& p) {
        // Learned through learn(), not tryToLearn(), so the picked word does not enter
        // learnedWordsList and a later review of the text does not take it back.
        learn(textOf(p));
        insertCandidate(textOf(p), true);
      });
  (m.appendOldWordState >> m.appendAutoSingleSpaceState | m.selectEmojiCandidateEvent)->action(withSpace);  // 19
  (m.appendOldWordState >> m.appendOldWordState | m.deleteCharacterEvent)                                   // 20
      ->when(moreThanOneTap)
      ->action([this] { deleteOneCharacter(); });

  (m.appendWordState >> m.appendOldWordState | m.keyboardExpandEvent);                         // 21
  (m.appendWordState >> m.appendPreciseWordState | m.keyboardShrinkEvent);                     // 22
  (m.appendWordState >> m.appendWordState | m.insertLetterEvent)->action(appendLetter);        // 23
  (m.appendWordState >> m.blockingState | m.insertSpaceEvent)->when(pending)->action([this] {  // 24
    // Nothing is written yet. The space exists only as this buffered event until the answer or the
    // timeout runs transition 1, which commits the word and then writes the space.
    state_.blockingBufferedEvent = machine_.insertSpaceEvent;
  });
  (m.appendWordState >> m.doubleSpaceReadyState | m.insertSpaceEvent)  // 25
      ->when([=] { return !pending(); })
      ->action([this] { commitWordThenSpace(); });
  (m.appendWordState >> m.blockingState | m.insertDelimiterEvent)
      ->when(pending)
      ->action([this](const std::any& p) {  // 26
        state_.blockingBufferedEvent = machine_.insertDelimiterEvent;
        // The tap is kept along with the event because the mark's character decides, when the wait
        // ends, between transitions 2 and 3 and is what gets written. Space and enter need no
        // payload.
        state_.blockingBufferedPayload = p;
      });
  (m.appendWordState >> m.appendDelimiterSpaceState | m.insertDelimiterEvent)  // 27
      ->when([=, this](const std::any& p) {
        auto tap = tapOf(p);
        // Stored even when the guard goes on to return false, so delimiterBuffer holds the latest
        // mark for a word that is about to be committed. The action itself takes the tap from the
        // payload.
        state_.delimiterBuffer = tap ? tap->character : std::nullopt;
        return !pending() && autospaces(tap);
      })
      ->action([this](const std::any& p) { commitWordThenDelimiter(tapOf(p)); });
  (m.appendWordState >> m.appendDelimiterCandidateState | m.insertDelimiterEvent)  // 28
      ->when([=, this](const std::any& p) { return !pending() && !autospaces(tapOf(p)); })
      ->action([this](const std::any& p) { commitWordThenDelimiter(tapOf(p)); });
  (m.appendWordState >> m.blockingState | m.enterEvent)->when(pending)->action([this] {  // 29
    state_.blockingBufferedEvent = machine_.enterEvent;
  });
  (m.appendWordState >> m.appendSpaceState | m.enterEvent)  // 30
      ->when([=] { return !pending(); })
      ->action([this] { commitWordThenNewline(); });
  (m.appendWordState >> m.appendWordState | m.deleteCharacterEvent)  // 31
      ->when(moreThanOneTap)
      ->action([this] { deleteOneCharacter(); });
  (m.appendWordState >> m.appendWordState | m.disambiguationCompleteEvent)->action([this] {  // 32
    applyWordResults();
  });

  (m.appendPreciseWordState >> m.doubleSpaceReadyState | m.insertSpaceEvent)->action([this] {  // 33
    learnWordThenSpace();
  });
  (m.appendPreciseWordState >> m.appendPreciseWordState | m.deleteCharacterEvent)  // 34
      ->when(moreThanOneTap)
      ->action([this] { deleteOneCharacter(); });
  (m.appendPreciseWordState >> m.appendPreciseWordState | m.disambiguationCompleteEvent)->action([this] {  // 35
    forceTypedCandidate();
  });
}

// Transitions 36 to 53: after spaces, delimiters and written candidates.
void TextEngine::addSpaceAndDelimiterTransitions() {
  Machine& m = machine_;
  const auto withSpace = [this](const std::any& p) { insertCandidate(textOf(p), true); };
  const auto moveDelimiter = [this](const std::any& p) { moveDelimiterBeforeSpace(tapOf(p)); };
  // An opening mark falls through to Base, which writes it after the space.
  const auto closesWhatCameBefore = [this](const std::any& p) { return !opensAfterTheSpace(tapOf(p)); };
  const auto textThenSpace = [this](const std::any& p) {
    // Two separate writes: the emoji goes in first and writeSpace() then clears the word in
    // progress. The automatic space already in the text stays, so an emoji picked after "Hi. "
    // gives "Hi. " + emoji + space.
    writeText(textOf(p));
    writeSpace();
  };

  (m.appendSpaceState >> m.appendAutoSingleSpaceState | m.selectCandidateEvent)->action(withSpace);       // 36
  (m.appendSpaceState >> m.appendAutoSingleSpaceState | m.selectEmojiCandidateEvent)->action(withSpace);  // 37
  (m.doubleSpaceReadyState >> m.appendDelimiterSpaceState | m.insertSpaceEvent)                           // 38
      ->when([this] { return shouldDoubleSpaceYieldPunctuation(); })
      ->action([this] { writeDoubleSpacePeriod(); });
  (m.doubleSpaceReadyState >> m.appendSpaceState | m.insertSpaceEvent)  // 39
      ->when([this] { return !shouldDoubleSpaceYieldPunctuation(); })
      ->action([this] { writeSpace(); });
  // A space right after the keyboard's own automatic space is the user's habit, not a second
  // space: it is absorbed, once (the state it leads to writes the next one).
  const auto afterOwnSpace = [this] {
    // Looks at the host's text rather than trusting the state, since the automatic space may be
    // gone by now. With no character before the cursor the guard is false and the typed space is
    // written, not absorbed.
    const auto before = textManipulator_->getCharacterBefore();
    return before && isWhitespace(*before);
  };
  (m.appendDelimiterSpaceState >> m.appendSpaceState | m.insertSpaceEvent)->when(afterOwnSpace);
  (m.appendAutoSpaceState >> m.appendSpaceState | m.insertSpaceEvent)->when(afterOwnSpace);
  (m.appendAutoSpaceState >> m.appendAutoSpaceState | m.insertDelimiterEvent)  // 40
      ->when(closesWhatCameBefore)
      ->action(moveDelimiter);
  (m.appendAutoSpaceState >> m.appendAutoSpaceState | m.selectCandidateEvent)->action([this](const std::any& p) {  // 41
    replaceSpaceWithCandidate(textOf(p));
  });
  (m.appendAutoSpaceState >> m.appendAutoSpaceState | m.selectEmojiCandidateEvent)->action(textThenSpace);  // 42
  (m.appendAutoSingleSpaceState >> m.doubleSpaceReadyState | m.insertSpaceEvent)  // 43, absorbed as above
      ->when(afterOwnSpace);
  (m.appendAutoSingleSpaceState >> m.doubleSpaceReadyState | m.insertSpaceEvent)->action([this] { writeSpace(); });
  (m.appendAutoSingleSpaceState >> m.appendAutoSingleSpaceState | m.selectCandidateEvent)->action(withSpace);  // 44
  (m.appendAutoSingleSpaceState >> m.appendAutoSingleSpaceState | m.selectEmojiCandidateEvent)
      ->action(withSpace);  // 45
  (m.appendDelimiterSpaceState >> m.appendAutoSpaceState | m.selectCandidateEvent)
      ->action([this](const std::any& p) {  // 46
        replaceDelimiterAndSpaceWithCandidate(textOf(p));
      });
  (m.appendDelimiterSpaceState >> m.appendAutoSpaceState | m.selectEmojiCandidateEvent)->action(textThenSpace);  // 47
  (m.appendDelimiterSpaceState >> m.appendDelimiterSpaceState | m.insertDelimiterEvent)                          // 48
      ->when(closesWhatCameBefore)
      ->action(moveDelimiter);
  (m.appendDelimiterState >> m.doubleSpaceReadyState | m.insertSpaceEvent)->action([this] { writeSpace(); });  // 49
  (m.appendDelimiterState >> m.appendAutoSingleSpaceState | m.selectCandidateEvent)->action(withSpace);        // 50
  (m.appendDelimiterState >> m.appendAutoSingleSpaceState | m.selectEmojiCandidateEvent)->action(withSpace);   // 51
  (m.appendDelimiterCandidateState >> m.appendDelimiterState | m.selectCandidateEvent)
      ->action([this](const std::any& p) {  // 52
        replaceDelimiterWithCandidate(textOf(p));
      });
  (m.appendDelimiterCandidateState >> m.appendDelimiterState | m.selectEmojiCandidateEvent)->action(withSpace);  // 53
}

// --- Hooks and the Blocking wait ---

StatePtr TextEngine::afterEvent(const StatePtr& from, const StatePtr& via, const StatePtr& to, const EventPtr& event,
                                const std::any& payload) {
  // The state handed back may differ from the transition's target: Base is a set of defaults, not
  // a place to stay, so landing there is replaced by the state that guessState() finds for the
  // text.
  StatePtr result = to;
  if (isCurrent(machine_.baseState)) {
    result = guessState();
    resolveRepresentation(true);
  }
  // An answer that arrives while a word is being typed changes no input, so it does not refresh
  // the candidates. One that ends a Blocking wait does, because the buffered space, mark or
  // newline has just been written.
  const bool userEvent =
      !sameEvent(event, machine_.disambiguationCompleteEvent) && !sameEvent(event, machine_.insertTextEvent);
  if (userEvent || sameState(from, machine_.blockingState)) {
    const bool fromWord = sameState(from, machine_.appendOldWordState) || sameState(from, machine_.appendWordState) ||
                          sameState(from, machine_.appendPreciseWordState);
    // Changing the keyboard's size leaves the text alone, and an emoji picked outside a word keeps
    // the present list in the bar. An emoji picked from a word state still refreshes it.
    const bool skip = sameEvent(event, machine_.keyboardShrinkEvent) ||
                      sameEvent(event, machine_.keyboardExpandEvent) ||
                      (sameEvent(event, machine_.selectEmojiCandidateEvent) && !fromWord);
    if (!skip) updateCandidates(result);
    shiftMachine_.evalAutoshift();
  }
  // Must follow the last edit of the event. providedTextChanged() compares the host's text with
  // what is recorded here to recognise the keyboard's own edits; a stale record would make it
  // treat them as outside changes and guess the state anew.
  updateFullRepresentation();
  if constexpr (DEVELOPMENT) writeDevelopmentLog(from, via, result, event, payload);
  return result;
}

bool TextEngine::blockingWaitExpired() const {
  // Without a start time there is nothing to wait for, so this counts as expired. That keeps
  // drainEvents() from stalling in Blocking when no request is running.
  if (!state_.activeDisambiguatorStartTime) return true;
  // Measured on system uptime, so setting the wall clock neither shortens nor prolongs the wait.
  return platform::systemUptime() - *state_.activeDisambiguatorStartTime >= kBlockingTimeout;
}

// Both fields go together: the start time drives the timeout and the input drives the pending
// guards. Clearing only the time would let the next space enter Blocking again for an answer
// nobody waits for.
void TextEngine::dropPendingRequest() {
  state_.activeDisambiguatorStartTime.reset();
  state_.activeDisambiguatorInput.reset();
}

// Reached only by an event handed to the machine directly: `post` keeps every other event out of
// Blocking and ends a wait that ran out itself, applying the buffered input first.
StatePtr TextEngine::blockingExit(const StatePtr& state, const EventPtr& event) {
  if (sameEvent(event, machine_.disambiguationCompleteEvent) || !blockingWaitExpired()) return state;
  dropPendingRequest();
  // Hands back the old-word state, where a space learns the word as shown and no candidate
  // replaces it.
  return machine_.appendOldWordState;
}

void TextEngine::post(const EventPtr& event, std::any payload) {
  const bool pick =
      sameEvent(event, machine_.selectCandidateEvent) || sameEvent(event, machine_.selectEmojiCandidateEvent);
  if (sameEvent(event, machine_.disambiguationCompleteEvent)) {
    // The answer skips the queue because it is what ends the wait. Queued, it would stand behind
    // events that cannot run until Blocking is left.
    machine_.processEvent(event, std::move(payload));
  } else if (pick && isCurrent(machine_.blockingState) && state_.blockedEvents.empty()) {
    // Taken out of turn only while nothing else is queued. If the user typed on after the space,
    // the pick joins the queue so that events keep the order in which they were made.
    pickDuringBlocking(event, payload);
  } else {
    state_.blockedEvents.emplace_back(event, std::move(payload));
  }
  drainEvents();
}

void TextEngine::pickDuringBlocking(const EventPtr& event, const std::any& payload) {
  // The bar the user tapped shows candidates for the word the wait is for, not for a word after
  // the buffered space: the pick takes that word's place, and the space it writes is the one
  // the user typed.
  dropPendingRequest();
  // The buffered input is discarded before the pick is processed; left in place, a typed space
  // would be remembered in addition to the one the pick writes.
  state_.blockingBufferedEvent.reset();
  state_.blockingBufferedPayload.reset();
  machine_.currentState = machine_.appendWordState;
  machine_.processEvent(event, payload);
}

void TextEngine::drainEvents() {
  // An action may post events of its own. The nested call returns here, the new event stays in the
  // queue, and the outer loop runs it after the current one, so a queued event never starts in the
  // middle of another taken from the queue.
  if (draining_) return;
  draining_ = true;
  while (!state_.blockedEvents.empty()) {
    if (isCurrent(machine_.blockingState)) {
      // The queue is kept, not dropped. It is taken up again by the next post(), including the one
      // that brings the answer, or by providedTextChanged().
      if (!blockingWaitExpired()) break;
      // The answer is late: stop waiting for it and apply what was buffered with the candidates
      // there are, before the events that queued up behind it.
      dropPendingRequest();
      // Goes straight to the machine, since the queue is what is being held up. Transition 5 has
      // no guard, so this event finds a way out of Blocking even with nothing buffered, and the
      // loop moves on to the queued events.
      machine_.processEvent(machine_.disambiguationCompleteEvent);
      continue;
    }
    // Taken out of the queue before it is processed, because pop_front() destroys the element and
    // the action may itself append to the queue.
    auto [event, payload] = std::move(state_.blockedEvents.front());
    state_.blockedEvents.pop_front();
    machine_.processEvent(event, payload);
  }
  draining_ = false;
}

// --- Editing actions ---

void TextEngine::writeText(const std::string& text) { sendTextForInsertion(text); }

// The word in progress ends with the space. Callers that learn or commit the word must do so
// first, because tapRepresentation is cleared here.
void TextEngine::writeSpace() {
  clearRepresentation();
  writeText(" ");
}

void TextEngine::writeNewline() {
  // The review comes before the clearing because it learns the word from tapRepresentation, and
  // before the newline so that it judges the text as it stood while the line was being written.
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
  // Typing on after a deletion makes the word open to correction again; until then
  // commitWordInProgress() leaves it as the field shows it.
  heldAfterDeletion_ = false;
  const std::string text = richTapsToString({tap});
  state_.taps.push_back(tap);
  // taps keeps what was pressed and tapRepresentation what the field shows. They begin alike but
  // part once a candidate is written: taps t, e, h may stand under a shown "the".
  state_.tapRepresentation += text;
  writeText(text);
}

void TextEngine::learnWordThenSpace() {
  tryToLearn(state_.tapRepresentation);
  writeSpace();
}

void TextEngine::commitWordThenSpace() {
  commitWordInProgress();
  // Learning follows the commit on purpose: insertCandidate() may have replaced tapRepresentation,
  // and the word to learn is the one that now stands in the text.
  tryToLearn(state_.tapRepresentation);
  writeSpace();
}

void TextEngine::commitWordThenNewline() {
  commitWordInProgress();
  writeNewline();
}

void TextEngine::commitWordThenDelimiter(const std::shared_ptr<RichTap>& tap) {
  // Decided before the word and the mark are written. For "Hello" and "." the run is still "Hello"
  // here, so a space may follow; asked afterwards, "Hello." would count as an address and get
  // none.
  const bool spaceAfter = autospaces(tap);
  // "bob@": the mark makes the word the start of an address, kept as typed.
  const bool addressMark = tap && tap->character && *tap->character == "@";
  if (addressMark) {
    // Undoes a live correction. If "bob" was shown as "Bob's" when "@" arrives, the literal "bob"
    // is put back, and only then is the mark written.
    restoreLiteralReading();
  } else {
    commitWordInProgress();
  }
  tryToLearn(state_.tapRepresentation);
  writeDelimiterTap(tap);
  if (spaceAfter) writeSpace();
  clearRepresentation();
}

void TextEngine::commitBufferedDelimiter() {
  if (!state_.delimiterBuffer) return;
  // The tap is rebuilt from the character alone, so the mark's position and shift flags from the
  // original press are not carried over.
  commitWordThenDelimiter(std::make_shared<RichTap>(*state_.delimiterBuffer));
}

void TextEngine::deleteOneCharacter() {
  textManipulator_->deleteBackward(1);
  heldAfterDeletion_ = true;
  // The two records each lose one unit from the end, whatever their lengths. With taps t, e, h
  // under a shown "the", one deletion leaves taps t, e and the word "th".
  if (!state_.taps.empty()) state_.taps.pop_back();
  if (!state_.tapRepresentation.empty()) {
    const auto characters = platform::graphemes(state_.tapRepresentation);
    // Erases by the byte size of the last whole character, not by one byte. "café" with a two-byte
    // "é" is 5 bytes long, so erase(3) leaves "caf"; cutting a single byte would leave broken
    // UTF-8.
    state_.tapRepresentation.erase(state_.tapRepresentation.size() - characters.back().size());
  }
}

void TextEngine::deleteOneWord() {
  if (!textManipulator_->textBefore().empty()) {
    const std::string deleted = textManipulator_->deleteWhitespaceAndDelimiterOrWord();
    // With no taps the word was not typed in this run, so taps are built from the deleted text
    // without its surrounding blanks. Otherwise the real taps are kept, including where they
    // landed.
    if (state_.taps.empty()) {
      const std::string trimmed(
          platform::trimmingCharacters(deleted, platform::CharacterSet::whitespacesAndNewlines()));
      state_.deletedTaps = buildTapsFromString(trimmed);
    } else {
      state_.deletedTaps = state_.taps;
    }
  } else {
    // The host may show nothing before the cursor although text is there, so one backward deletion
    // is still sent. deletedTaps keeps its former value in this case.
    textManipulator_->deleteBackward(1);
  }
  clearRepresentation();
}

// The order of the tests ranks the reasons to leave the word alone: disambiguation switched off,
// then an address, then a word just shortened by deletion. Only when none holds may the best
// candidate be written into the text, and then only with live correction on.
void TextEngine::applyWordResults() {
  if (!disambiguationEnabled()) {
    forceTypedCandidate();
  } else if (wordInProgressLooksLikeAddress()) {
    // An address is written as typed: no live correction, and what it replaced comes back.
    restoreLiteralReading();
    // False means select without writing: the bar marks the first candidate while the field keeps
    // the literal reading just restored.
    selectBestCandidate(false);
  } else if (heldAfterDeletion_) {
    selectShownWord();
  } else {
    selectBestCandidate(liveCorrectionEnabled);
  }
}

std::string TextEngine::typedReading() const {
  std::string text;
  for (const auto& tap : state_.taps) {
    if (!tap || !tap->character) continue;
    // Only a shift the user pressed counts as typed. A "b" under automatic shift stays "b", so
    // "Bob" at the start of a sentence reads as "bob"; with shift pressed for the first letter it
    // reads as "Bob".
    const bool upper = tap->shifted && !tap->autoShifted;
    text += upper ? platform::uppercased(*tap->character, globalLocale()) : *tap->character;
  }
  return text;
}

void TextEngine::restoreLiteralReading() {
  const std::string literal = typedReading();
  // An empty reading, as when no tap carries a character, must not wipe the shown word, and an
  // equal one needs no edit.
  if (literal.empty() || literal == state_.tapRepresentation) return;
  // Deletes only when the host still shows the word at the cursor. Otherwise neither the text nor
  // tapRepresentation changes, so the user's own text is not cut.
  if (hostShowsBeforeCursor(state_.tapRepresentation)) {
    // Counted in whole characters, as deleteBackward() expects, and taken before tapRepresentation
    // is overwritten below.
    textManipulator_->deleteBackward(static_cast<int>(platform::graphemes(state_.tapRepresentation).size()));
    sendTextForInsertion(literal);
    state_.tapRepresentation = literal;
  }
}

void TextEngine::forceTypedCandidate() {
  if (!state_.tapRepresentation.empty()) candidates_->forceCandidate(state_.tapRepresentation, true);
}

void TextEngine::writeDoubleSpacePeriod() {
  // The second space never reached the text, so only spaces already there are removed: "Hi " plus
  // another space becomes "Hi" and then "Hi. ".
  textManipulator_->deleteBackward(textManipulator_->countSpacesBefore());
  writeText(".");
  state_.delimiterBuffer.emplace(1, '.');
  writeSpace();
}

void TextEngine::moveDelimiterBeforeSpace(const std::shared_ptr<RichTap>& tap) {
  // Only the automatic space goes; when the user removed it, nothing of theirs is deleted.
  deleteCharactersIf({isWhitespace});
  // Written whether or not a space was removed: "Hi " and "," give "Hi, ", and "Hi" without its
  // space gives the same.
  if (tap) writeText(richTapsToString({tap}));
  writeSpace();
}

bool TextEngine::opensAfterTheSpace(const std::shared_ptr<RichTap>& tap) const {
  // Without a character the tap counts as not opening, so the mark is treated like a closing one.
  if (!tap || !tap->character) return false;
  const std::string_view mark = *tap->character;
  static constexpr std::array<std::string_view, 7> kOnlyOpening{"(", "[", "{", "\u00BF", "\u00A1", "\u201E", "\u201A"};
  if (std::find(kOnlyOpening.begin(), kOnlyOpening.end(), mark) != kOnlyOpening.end()) return true;
  if (mark != "\"") return false;
  // A straight double quote closes the quotation the line left open, and otherwise opens one.
  const std::string before = textManipulator_->textBefore();
  const std::string_view line = afterLastLineBreak(before);
  // Counts the quotes already on the line, without the one being typed. After `He said ` there are
  // 0, even, so the mark opens and keeps the space; after `"Yes, ` there is 1, odd, so it closes
  // and moves before the space.
  return std::count(line.begin(), line.end(), '"') % 2 == 0;
}

void TextEngine::replaceSpaceWithCandidate(const std::string& text) {
  deleteCharactersIf({isWhitespace});
  writeText(text);
  writeSpace();
}

void TextEngine::replaceDelimiterAndSpaceWithCandidate(const std::string& text) {
  // The checks are listed from the cursor backwards: first the space, then the mark. For "Hi. "
  // and the pick "there" both go, leaving "Hithere "; if either is not as expected, nothing is
  // deleted and the pick is added after the text.
  deleteCharactersIf({isWhitespace, isDelimiter});
  writeText(text);
  writeSpace();
}

void TextEngine::replaceDelimiterWithCandidate(const std::string& text) {
  deleteCharactersIf({isDelimiter});
  // No space is written here, unlike in the two functions above, because no automatic space
  // followed the mark.
  writeText(text);
}

// Deletes all or nothing. Entry 0 is matched against the last character, entry 1 against the one
// before it, and a single mismatch or a text shorter than the list leaves the host untouched and
// returns false.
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
