/*
 * Drives the text engine straight from simulated touches, with no keyboard views in between.
 * `start` loads the language model, waits on the main run loop for the word engine, then joins
 * engine, text field proxy and text engine and applies the field's traits. Each typing call passes
 * one action to the text engine and then runs `settle`, which turns the main loop until the engine
 * has answered or a time limit passes, so `bar` read afterwards shows the result. `finish` takes
 * the parts down in reverse, and typing calls after it do nothing.
 */
#include "tools/orvala-sim/src/DirectKeyboard.h"

#include <algorithm>

#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/Geometry/KeyboardDisplayDevice.h"
#include "OrvalaKeyboard/Geometry/KeyboardLayoutMap.h"
#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewTypes.h"
#include "OrvalaKeyboard/Keys/RepeatingButton.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"
#include "OrvalaKeyboard/TextEngine/ShiftState.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/OperationQueue.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/Screen.h"
#include "Wordloom/CDisambiguator.h"
#include "Wordloom/DisambiguatorLayout.h"
#include "tools/orvala-sim/src/SimulatedDevice.h"

namespace orvalasim {
namespace {

using platform::Result;
using platform::Status;

// How often a held key repeats in `seconds`: its timer fires at once and then after each
// interval of its table, the last one repeating.
int repeatFiringsWithin(double seconds) {
  // The count goes up before the table is read, so the wait after firing n is entry n, or the last
  // entry once the table runs out. With a table of 0, 0.5, 0.1 and 0.6 seconds held, firings come
  // at 0, 0.5 and 0.6, which makes 3. The small margin keeps a firing due exactly at the end from
  // being lost to rounding in the sum.
  const std::vector<double> intervals = orvala::RepeatingMultiIntervalTimer::defaultIntervals();
  int firings = 0;
  double at = 0;
  while (at <= seconds + 1e-9) {
    ++firings;
    at += intervals[std::min<size_t>(static_cast<size_t>(firings), intervals.size() - 1)];
  }
  return firings;
}

// Shared by `start` and the engine's load callback. `finished` tells an answer that has come from
// a result that is still the default one.
struct LoadWait {
  bool finished = false;
  wordloom::LoadResult result;
};

}  // namespace

double DirectKeyboard::keyLayoutAspectRatio(orvala::LanguageModel& model, orvala::KeyboardMode mode) {
  const platform::Rect screen = platform::Screen::mainScreen().bounds();
  const platform::Float width = screen.size.width;
  const orvala::LayoutValueCollection values(orvala::keyboardDisplayDeviceForViewWidth(width),
                                             screen.size.width > screen.size.height
                                                 ? orvala::SimpleInterfaceOrientation::Landscape
                                                 : orvala::SimpleInterfaceOrientation::Portrait,
                                             mode, orvala::ContainerPosition::None);
  const auto letters = model.keyboard(mode, orvala::KeyboardDisplayCharacterSet::Letters);
  if (!letters) return 2.0;
  // The key view lies between the side panels' areas.
  const orvala::KeyboardLayoutMap map(*letters, width - values.leftBonusWidth - values.rightBonusWidth, values);
  const platform::Size size = map.size();
  return size.width > 0 && size.height > 0 ? size.width / size.height : 2.0;
}

DirectKeyboard::DirectKeyboard(std::shared_ptr<SimulatedApp> app, std::string language, orvala::KeyboardMode mode,
                               std::shared_ptr<orvala::LanguageModel> model)
    : app_(std::move(app)), language_(std::move(language)), mode_(mode), model_(std::move(model)) {}

// Covers a session dropped without an explicit finish, including one that `start` gives up on.
// After an explicit finish it finds nothing left to do.
DirectKeyboard::~DirectKeyboard() { finish(); }

Result<std::shared_ptr<DirectKeyboard>> DirectKeyboard::start(std::shared_ptr<SimulatedApp> app,
                                                              const std::string& language, orvala::KeyboardMode mode,
                                                              double loadTimeout) {
  using R = Result<std::shared_ptr<DirectKeyboard>>;
  recordEnabledLanguages();

  // The language as the keyboard controller sets it up: model, locale, engine, text engine.
  std::shared_ptr<orvala::LanguageModel> model = orvala::keyboardDataLoader().loadLanguageModel(language);
  // Checked before the global locale is changed, so asking for a missing language leaves the
  // locale as it was.
  if (auto missing = languageNotInstalled(language, model->referenceDirectoryPath())) return R::failure(*missing);
  orvala::setGlobalLocale(language);
  auto session = std::make_shared<DirectKeyboard>(std::move(app), language, mode, model);
  session->engineLayout_ = model->disambiguatorLayoutForMode(mode);

  // Held by shared pointer because the callback may still come after the timeout below has made
  // this function return; its own copy keeps the record alive.
  auto wait = std::make_shared<LoadWait>();
  session->disambiguator_ = wordloom::CDisambiguator::sharedDisambiguatorWithReferenceDir(
      model->referenceDirectoryPath(), model->mutableDirectoryPath(), session->engineLayout_,
      [wait](const wordloom::LoadResult& result) {
        wait->finished = true;
        wait->result = result;
      });
  // The loop has to turn here, since the callback that sets `finished` is awaited on this thread;
  // sleeping instead would hold it back.
  platform::RunLoop::main().runUntil([&] { return wait->finished; }, loadTimeout);
  if (!wait->finished) {
    return R::failure("the word engine did not finish loading '" + language + "' within " +
                      std::to_string(static_cast<int>(loadTimeout)) + " s");
  }
  if (!wait->result.loaded()) {
    return R::failure("the word engine could not load '" + language + "': " + wait->result.message);
  }

  // Uses the session's `app_`, as the parameter was moved into the session and is empty by now.
  session->richProxy_ = std::make_shared<orvala::RichTextDocumentProxy>(session->app_);
  session->textEngine_ = orvala::TextEngine::create(session->disambiguator_, session->richProxy_);
  session->textEngine_->setLayout(session);
  session->textEngine_->aspectRatio = keyLayoutAspectRatio(*model, mode);
  // Last, because it needs the text engine: it brings in text already in the field and sets the
  // switches before the first key.
  session->textDidChange();
  return session;
}

// A trait the field leaves unset changes nothing, so the engine keeps its former setting for it.
void DirectKeyboard::textDidChange() {
  if (!textEngine_) return;
  textEngine_->providedTextChanged();
  const platform::TextInputTraits traits = app_->textField().textInputTraits();
  using Caps = platform::TextAutocapitalizationType;
  if (traits.autocapitalizationType) {
    // Compares with the engine's former mode, so it must come before the mode is set below. Caps
    // lock goes on when the field turns to all capitals; a repeated notification for the same
    // field does not lock again after the person has released it.
    if (*traits.autocapitalizationType == Caps::AllCharacters && textEngine_->autoCapsMode() != Caps::AllCharacters &&
        textEngine_->currentShiftState() != orvala::ShiftState::capsLock) {
      textEngine_->capsLock();
    }
    textEngine_->setAutoCapsMode(*traits.autocapitalizationType);
  }
  if (traits.autocorrectionType) {
    textEngine_->setDisambiguationEnabled(*traits.autocorrectionType != platform::TextAutocorrectionType::No);
  }
  if (traits.keyboardType) {
    using Type = platform::KeyboardType;
    switch (*traits.keyboardType) {
      case Type::NumbersAndPunctuation:
      case Type::URL:
      case Type::NumberPad:
      case Type::PhonePad:
      case Type::EmailAddress:
      case Type::DecimalPad:
        textEngine_->setAutoSpacingEnabled(false);
        break;
      default:
        textEngine_->setAutoSpacingEnabled(true);
    }
  }
  // A secure field, such as one for passwords, turns learning off.
  if (traits.secureTextEntry) textEngine_->learningEnabled = !*traits.secureTextEntry;
  platform::RunLoop::main().drain();
}

std::optional<platform::Point> DirectKeyboard::pointFromGlyph(const std::string& character) const {
  const auto point = model_->pointFromGlyph(character, mode_);
  if (!point) return std::nullopt;
  return platform::Point{point->first, point->second};
}

void DirectKeyboard::tap(const KeyTap& tap) {
  if (!textEngine_) return;
  // Shift is pressed just when the state is not upper already; an unknown state counts as normal.
  // A lower-case tap does not take back a shift that is already on.
  if (tap.upperCase) {
    const orvala::ShiftState state = textEngine_->currentShiftState().value_or(orvala::ShiftState::normal);
    if (!orvala::isUpper(state)) textEngine_->shift();
  }
  // With a point the engine gets the place as well as the character and can weigh neighbouring
  // keys; without one the character is entered as given.
  if (tap.point) {
    textEngine_->press(tap.point->x, tap.point->y, tap.character);
  } else {
    textEngine_->preciseEntry(tap.character);
  }
  settle();
}

platform::Status DirectKeyboard::chooseFromBalloon(const std::string& character, bool upperCase) {
  // Having no point sends this down the preciseEntry path of `tap`, so the chosen character is
  // taken literally.
  tap(KeyTap{std::nullopt, character, upperCase, true});
  return platform::Status::ok();
}

void DirectKeyboard::space() {
  if (!textEngine_) return;
  textEngine_->space();
  settle();
}

void DirectKeyboard::returnKey() {
  if (!textEngine_) return;
  textEngine_->enter();
  settle();
}

void DirectKeyboard::deleteCharacter() {
  if (!textEngine_) return;
  textEngine_->deleteCharacter();
  settle();
}

void DirectKeyboard::setAwaitsAnswers(bool awaits) {
  // While off, `settle` returns at once and typing runs ahead of the engine. Turning it on again
  // catches up with what is still pending.
  awaitsAnswers_ = awaits;
  if (awaits) settle();
}

void DirectKeyboard::deleteWord() {
  if (!textEngine_) return;
  textEngine_->deleteWord();
  settle();
}

Status DirectKeyboard::holdDelete(double seconds) {
  if (!textEngine_) return Status::ok();
  // The delete key's repeats while held: one character at once, then a word at each tick.
  const int firings = repeatFiringsWithin(seconds);
  // Settles after each firing, so every deletion works on the text the one before left. Three
  // firings delete one character and then two words.
  for (int i = 0; i < firings; ++i) {
    if (i == 0) {
      textEngine_->deleteCharacter();
    } else {
      textEngine_->deleteWord();
    }
    settle();
  }
  return Status::ok();
}

Status DirectKeyboard::pressControl(ControlKey key) {
  return Status::failure(std::string(commandName(key)) + " needs the keyboard's views (not with --direct)");
}

Status DirectKeyboard::switchMode() { return Status::failure(":mode needs the keyboard's views (not with --direct)"); }

bool DirectKeyboard::pickCandidate(int index) {
  // Index 0 is the literal entry and 1 upwards are the candidates, so index 3 asks the list for
  // its number 2. A negative index, or one with nothing behind it, gives false and leaves the text
  // alone.
  if (!textEngine_ || index < 0) return false;
  orvala::Candidates& list = *textEngine_->candidates();
  // A copy, so the choice stays valid while the engine changes the list in answer to it.
  std::optional<orvala::Candidate> chosen;
  if (index == 0) {
    chosen = list.originalEntry;
  } else {
    chosen = list.getCandidate(index - 1);
  }
  if (!chosen) return false;
  // The bar's cell passes the candidate on as the keyboard view does, with the emoji flag.
  textEngine_->candidates(list, *chosen, orvala::isEmoji(chosen->text));
  settle();
  return true;
}

CandidateBar DirectKeyboard::bar() const {
  CandidateBar bar;
  if (!textEngine_) return bar;
  const orvala::Candidates& list = *textEngine_->candidates();
  if (list.originalEntry) bar.literal = list.originalEntry->text;
  for (const orvala::Candidate& candidate : list.getCandidates()) bar.candidates.push_back(candidate.text);
  return bar;
}

void DirectKeyboard::settle() {
  // Answers are delivered on the main loop: while it does not run, none arrives.
  if (!awaitsAnswers_) return;
  platform::RunLoop& loop = platform::RunLoop::main();
  // Runs what is already waiting, so the condition below is tested against the current state.
  loop.drain();
  // The answer for the word in progress, and whatever else the touch asked of the engine (the
  // predictions shown after a committed word), so that the bar is what the person would see.
  loop.runUntil(
      [this] {
        // Both parts are needed: the queue can be empty while the answer for the current word
        // still waits on the main loop, and other work can be queued with no word in progress.
        // When the time limit passes, typing simply goes on.
        return !textEngine_->state().activeDisambiguatorInput && disambiguator_->queue().operationCount() == 0;
      },
      kAnswerTimeout);
  loop.drain();
}

void DirectKeyboard::finish() {
  // Learned words are reviewed while the text engine and word engine both exist, and before the
  // flush, so that the flush comes after whatever the review changes. Emptying each pointer makes
  // a second call harmless.
  if (textEngine_) {
    textEngine_->reviewLearnedWords();
    textEngine_.reset();
  }
  if (disambiguator_) {
    disambiguator_->doFlush();
    disambiguator_->queue().waitUntilAllOperationsAreFinished();
    // Results and completions the engine posted meanwhile find their receivers gone.
    platform::RunLoop::main().drain();
    disambiguator_.reset();
  }
}

}  // namespace orvalasim
