#pragma once
// The keyboard's input logic: it takes the user's key actions, keeps the word in progress, asks
// the word engine for candidates and edits the host's text through its TextManipulator.
//
// Everything is driven by one editing state machine (`machine()`) of twelve states:
//
//   AppendSpace (start)       after a space or line break, or in an empty field
//   doubleSpaceReady          after a space typed behind a word, delimiter or candidate
//   AppendWord                a word being typed afresh; space, delimiter or enter commits the
//                             engine's best candidate
//   AppendOldWord             a word behind the cursor that was not typed afresh; extended tap
//                             by tap, learned on space, never replaced by a candidate
//   AppendPreciseWord         the word in progress after the keyboard shrank
//   AppendDelimiter           after a delimiter
//   AppendDelimiterCandidate  after a word committed with a delimiter that takes no space
//   AppendDelimiterSpace      after a delimiter and its automatic space, or a double-space stop
//   AppendAutoSpace           after a candidate chosen in AppendDelimiterSpace and its space
//   AppendAutoSingleSpace     after a candidate written with an automatic space
//   Blocking                  waiting for the engine's answer for the word before a space,
//                             delimiter or line break is applied
//   Base                      the fallback every state defers to; never current between events
//                             (a move to Base becomes the state read from the text)
//
// and twelve events (InsertLetter, InsertSpace, InsertDelimiter, DeleteWord, DeleteCharacter,
// SelectCandidate, SelectEmojiCandidate, EnterEvent, DisambiguationComplete, keyboardExpand,
// keyboardShrink, InsertTextEvent). The transitions are in TextEngineMachine.cpp.
//
// Blocking never loses input: events that arrive while the wait lasts are queued and replayed in
// order when it ends; it ends with the engine's answer, or at the first event 0.2 s or more after
// the request was sent (system uptime, no timer), which then applies the buffered space,
// delimiter or line break with whatever candidates belong to the current taps.
//
// Candidates are committed only when they were computed for the taps of the word in progress;
// otherwise (the engine was reloading, its answer has not come) the word stays as typed.
//
// Ownership: made only by `create`, held by shared_ptr. It owns its machine, shift machine and
// candidate list, shares the engine object and the text manipulator (so the emoji board can use it
// after the keyboard controller has gone), holds its layout weakly, and is the engine's weak
// delegate. Main thread only.

#include <any>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OrvalaKeyboard/Foundation/LexiconManager.h"
#include "OrvalaKeyboard/Foundation/StateMachine.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/TextEngine/Candidates.h"
#include "OrvalaKeyboard/TextEngine/EmojiPredictor.h"
#include "OrvalaKeyboard/TextEngine/KeyboardLayout.h"
#include "OrvalaKeyboard/TextEngine/OrvalaInputReceiver.h"
#include "OrvalaKeyboard/TextEngine/RichTap.h"
#include "OrvalaKeyboard/TextEngine/ShiftMachine.h"
#include "OrvalaKeyboard/TextEngine/ShiftState.h"
#include "OrvalaKeyboard/TextEngine/TextManipulator.h"
#include "Platform/keyboardhost/Lexicon.h"
#include "Platform/keyboardhost/TextInputTraits.h"
#include "Wordloom/Disambiguator.h"

namespace orvala {

using RichTaps = std::vector<std::shared_ptr<RichTap>>;

// The taps of a word the user left, with the stamp of when it was filed.
struct TapsHistoryEntry {
  std::int64_t index = 0;
  RichTaps taps;
};

class TextEngine : public OrvalaInputReceiver,
                   public ExternalTextEventReceiver,
                   public ShiftStateProvider,
                   public EmojiPredictor,
                   public AutoshiftDecider,
                   public wordloom::DisambiguationDelegate,
                   public std::enable_shared_from_this<TextEngine> {
 public:
  // What the engine knows of the word in progress and the field, and the editing machine with
  // its states and events; both defined below the operations.
  struct State;
  struct Machine;

  // A ready engine: states, events, transitions and hooks in place, a shift machine, and the
  // engine object's delegate set to it. The layout may be attached later.
  static std::shared_ptr<TextEngine> create(std::shared_ptr<wordloom::Disambiguator> disambiguator,
                                            std::shared_ptr<TextManipulator> textManipulator,
                                            std::shared_ptr<KeyboardLayout> layout = nullptr);
  ~TextEngine() override;
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // --- Switches (read the shared settings at every access) ---

  // Always on in 1-D mode; in 2-D mode only while the stored flag and "autocorrect" are on.
  bool disambiguationEnabled();
  void setDisambiguationEnabled(bool on) { disambiguationEnabled_ = on; }
  // The stored flag and then "autospace".
  bool autoSpacingEnabled();
  void setAutoSpacingEnabled(bool on) { autoSpacingEnabled_ = on; }
  // The stored mode while "autocaps" is on, else none.
  platform::TextAutocapitalizationType autoCapsMode();
  void setAutoCapsMode(platform::TextAutocapitalizationType mode) { autoCapsMode_ = mode; }
  // The field's mode as last stored, whatever the setting.
  platform::TextAutocapitalizationType storedAutoCapsMode() const { return autoCapsMode_; }

  // Whether engine results replace the word in progress as soon as they arrive.
  bool liveCorrectionEnabled = true;
  // Whether committed words are learned (off in secure fields, which the development log also
  // never records).
  bool learningEnabled = true;
  // Width over height of the key layout, sent with every request.
  double aspectRatio = 1.0;

  std::shared_ptr<KeyboardLayout> layout() const { return layout_.lock(); }
  void setLayout(std::weak_ptr<KeyboardLayout> layout) { layout_ = std::move(layout); }

  const std::shared_ptr<Candidates>& candidates() const { return candidates_; }
  ShiftMachine& shiftMachine() { return shiftMachine_; }
  const std::shared_ptr<wordloom::Disambiguator>& disambiguator() const { return disambiguator_; }
  const std::shared_ptr<TextManipulator>& textManipulator() const { return textManipulator_; }
  // Another view of the host's text, such as the emoji board's own proxy while it shows; null
  // is ignored.
  void setTextManipulator(std::shared_ptr<TextManipulator> manipulator) {
    if (manipulator) textManipulator_ = std::move(manipulator);
  }

  // The shared settings the switches read; tests point it at their own store.
  OrvalaSharedSettingsManager settingsManager;

  // --- OrvalaInputReceiver ---
  void press(double x, double y, const std::string& character) override;
  void preciseEntry(const std::string& character) override;
  void keyboardSizeChange(bool expands) override;
  void space() override;
  void deleteWord() override;
  void deleteCharacter() override;
  void shift() override;
  void capsLock() override;
  void enter() override;
  void candidates(Candidates& candidates, const Candidate& receivedClickOnCandidate, bool isEmoji) override;
  void forgetCandidate(const std::string& word) override;
  void insertText(const std::string& text) override;
  // Shared by press and preciseEntry: takes the case from the shift state, steps it, and posts
  // InsertLetter or InsertDelimiter.
  void insertTap(const std::shared_ptr<RichTap>& tap);

  // --- ExternalTextEventReceiver ---
  // Re-reads the editing state from the host's text (no transition runs), reviewing learned words
  // when the field's text changed.
  void providedTextChanged() override;

  // --- ShiftStateProvider, AutoshiftDecider ---
  std::optional<ShiftState> currentShiftState() const override;
  bool shouldAutoshift() override;

  // --- Engine requests and results ---
  // Sends the taps to the engine (nothing when it is not loaded); earlier answers become stale.
  void disambiguate(const RichTaps& taps);
  // Emoji for the text before the word when emoji prediction is on, else the next words.
  void predict();
  void predictEmoji(bool includeTrailingWord = false);
  void predictNextWord();
  void predictEmoji(EmojiCompletion completion) override;
  // The supplementary lexicon's shortcut for the run before the cursor, or the punctuation marks.
  void punctCandidates();
  // DisambiguationDelegate: uses only the answer to the latest request.
  void disambiguator(wordloom::Disambiguator& disambiguator,
                     const std::shared_ptr<wordloom::DisambiguatorInput>& didFinishDisambiguatingInput,
                     const std::shared_ptr<wordloom::DisambiguatorResults>& withResults) override;

  // --- Current word and taps history ---
  void clearRepresentation();
  void clearTapsHistory();
  void addToTapsHistory(const std::string& word, const RichTaps& taps);
  std::string richTapsToString(const RichTaps& taps) const;
  RichTaps buildTapsFromString(const std::string& word) const;
  // Keeps the word in progress when it still stands before the cursor, else re-derives it from
  // the word there; true when it was kept.
  bool resolveRepresentation(bool matchPartial = false);
  // AppendSpace, AppendDelimiter or AppendOldWord, from the character before the cursor.
  StatePtr guessState() const;
  // Asks for the candidates that fit the state, then empties deletedTaps.
  void updateCandidates(const StatePtr& state);

  // --- Committing ---
  void selectBestCandidate(bool insert = true);
  // The word the field shows, selected in the bar (added when the answers lack it).
  void selectShownWord();
  // What a space, return or delimiter commits: the best candidate, or after a deletion the word
  // as shown.
  void commitWordInProgress();
  void insertCandidate(const std::string& text, bool autospace = false);
  // Writes the text; an emoji is also reported to the engine as recently used.
  void sendTextForInsertion(const std::string& text);
  // Re-cases the list for the shift state, keeping the selection.
  void applyShiftToCandidates();
  bool shouldAutospace();
  // The block before the cursor looks like an address, a path or a number.
  bool currentWordBlockIsNoAutospace() const;
  // The same rule with the word in progress read as typed (its literal reading), not as live
  // correction shows it: such a word is neither live-corrected nor corrected when committed.
  bool wordInProgressLooksLikeAddress() const;
  bool shouldDoubleSpaceYieldPunctuation();

  // --- Learning ---
  void learn(const std::string& word);
  void unlearn(const std::string& word);
  // Learns and records the word for the next review.
  void tryToLearn(const std::string& word);
  // Against the field's text: unlearns what was learned since the last review and is gone.
  void reviewLearnedWords();
  void reviewLearnedWords(const std::string& oldText);
  void updateFullRepresentation();
  void updateLexicon(const platform::Lexicon& lexicon);

  // --- The editing machine ---
  // Posts one event, or queues it behind a Blocking wait (see the header comment).
  void post(const EventPtr& event, std::any payload = DummyPayload{});
  // How long a Blocking wait lasts at most.
  static constexpr double kBlockingTimeout = 0.2;

  // The word in progress, the field as last seen and the Blocking wait (read by tests and the
  // keyboard controller; the engine's operations keep it consistent).
  State& state() { return state_; }
  const State& state() const { return state_; }
  // The editing machine, its twelve states and twelve events.
  Machine& machine() { return machine_; }
  const Machine& machine() const { return machine_; }

  struct State {
    RichTaps taps;
    std::string tapRepresentation;
    std::string fullFieldRepresentation;
    std::vector<std::string> learnedWordsList;
    std::int64_t tapsHistoryIndex = 0;
    std::map<std::string, TapsHistoryEntry> tapsHistory;
    RichTaps deletedTaps;
    std::optional<LexiconManager> lexiconManager;

    // The pending request and when it was sent (system uptime).
    std::shared_ptr<wordloom::DisambiguatorInput> activeDisambiguatorInput;
    std::optional<double> activeDisambiguatorStartTime;
    // What a Blocking wait holds back.
    EventPtr blockingBufferedEvent;
    std::any blockingBufferedPayload;
    std::optional<std::string> delimiterBuffer;
    // Events that arrived during a Blocking wait, in order.
    std::deque<std::pair<EventPtr, std::any>> blockedEvents;
  };

  // The machine itself (current state, transitions, hooks) with handles to what it owns.
  struct Machine : StateMachine {
    StatePtr blockingState, baseState, appendWordState, appendOldWordState, appendPreciseWordState,
        doubleSpaceReadyState, appendSpaceState, appendAutoSingleSpaceState, appendAutoSpaceState,
        appendDelimiterSpaceState, appendDelimiterCandidateState, appendDelimiterState;
    EventPtr insertLetterEvent, insertSpaceEvent, insertDelimiterEvent, deleteWordEvent, deleteCharacterEvent,
        selectCandidateEvent, selectEmojiCandidateEvent, enterEvent, disambiguationCompleteEvent, keyboardExpandEvent,
        keyboardShrinkEvent, insertTextEvent;
  };

 private:
  struct Passkey {};

 public:
  TextEngine(Passkey, std::shared_ptr<wordloom::Disambiguator> disambiguator,
             std::shared_ptr<TextManipulator> textManipulator, std::shared_ptr<KeyboardLayout> layout);

 private:
  void createStatesAndEvents();
  void initializeStateMachine();
  void addBlockingTransitions();
  void addWordTransitions();
  void addSpaceAndDelimiterTransitions();
  void installHooks();
  StatePtr afterEvent(const StatePtr& from, const StatePtr& via, const StatePtr& to, const EventPtr& event,
                      const std::any& payload);
  StatePtr blockingExit(const StatePtr& state, const EventPtr& event);
  bool blockingWaitExpired() const;
  void dropPendingRequest();
  void drainEvents();
  bool isCurrent(const StatePtr& state) const;

  // Shared editing actions.
  void writeText(const std::string& text);
  void writeSpace();
  void writeNewline();
  void writeDelimiterTap(const std::shared_ptr<RichTap>& tap);
  void appendLetterTap(const std::shared_ptr<RichTap>& tap);
  void learnWordThenSpace();
  void commitWordThenSpace();
  void commitWordThenNewline();
  void commitWordThenDelimiter(const std::shared_ptr<RichTap>& tap);
  void commitBufferedDelimiter();
  void deleteOneCharacter();
  void deleteOneWord();
  void forceTypedCandidate();
  void writeDoubleSpacePeriod();
  void moveDelimiterBeforeSpace(const std::shared_ptr<RichTap>& tap);
  void replaceSpaceWithCandidate(const std::string& text);
  void replaceDelimiterAndSpaceWithCandidate(const std::string& text);
  void replaceDelimiterWithCandidate(const std::string& text);
  bool autospaces(const std::shared_ptr<RichTap>& tap);
  // An apostrophe or hyphen typed inside a word in progress belongs to the word.
  bool joinsWordInProgress(const RichTap& tap) const;
  // The engine's answer for the word in progress (transition 32).
  void applyWordResults();
  // The word in progress as typed, without the capital automatic capitalisation gave it.
  std::string typedReading() const;
  // Writes typedReading() in place of the word in progress when the two differ.
  void restoreLiteralReading();
  // A candidate tapped during a Blocking wait: it replaces the word the wait is for.
  void pickDuringBlocking(const EventPtr& event, const std::any& payload);

  // Deletes the characters before the cursor only when they are what `expected` says, one test
  // per character from the cursor backwards; true when it deleted.
  bool deleteCharactersIf(const std::vector<bool (*)(std::string_view)>& expected);
  // Whether the host still shows `written` right before the cursor (or, with a context window
  // shorter than it, shows a consistent end of it).
  bool hostShowsBeforeCursor(const std::string& written) const;
  // The candidate list was computed for exactly the current taps.
  bool candidatesMatchTaps() const;
  void updateCandidateList(std::vector<Candidate> list, std::optional<Candidate> originalEntry);

  void openDevelopmentLog();
  void writeDevelopmentLog(const StatePtr& from, const StatePtr& via, const StatePtr& to, const EventPtr& event,
                           const std::any& payload);
  std::string learnedWordAnchor() const;

  State state_;
  Machine machine_;
  std::shared_ptr<TextManipulator> textManipulator_;
  std::weak_ptr<KeyboardLayout> layout_;
  std::shared_ptr<wordloom::Disambiguator> disambiguator_;
  std::shared_ptr<Candidates> candidates_;
  // Made with the engine and owned by it; it asks the engine about automatic capitals.
  ShiftMachine shiftMachine_{*this};
  bool disambiguationEnabled_ = true;
  bool autoSpacingEnabled_ = true;
  platform::TextAutocapitalizationType autoCapsMode_ = platform::TextAutocapitalizationType::Sentences;
  std::FILE* logfile_ = nullptr;

  // The taps the pending request was made from, and the taps the candidate list was made for.
  RichTaps requestTaps_;
  std::optional<RichTaps> candidatesTaps_;
  bool draining_ = false;
  // Set by a one-character deletion: the answers for the shorter word fill the candidate bar
  // but do not rewrite the text until the next letter.
  bool heldAfterDeletion_ = false;
  // The two sides of the cursor as the last synchronisation saw them.
  std::optional<std::string> syncedTextBefore_;
  std::string syncedTextAfter_;
  // For each entry of learnedWordsList, the end of the text that stood before the word.
  std::vector<std::string> learnedWordAnchors_;
  static constexpr std::size_t kLearnedWordAnchorLength = 24;
};

}  // namespace orvala
