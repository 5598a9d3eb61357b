/*
 * Runs a typing session on the text engine without views, over a simulated app's text field.
 * `start` settles which languages are enabled, loads the model and the shared word engine, and
 * hands back a session that is ready to type, or a message saying why not. Keys, deletions and
 * picks go to the text engine, and each is followed by `settle`, which lets the main run loop
 * deliver the engine's answers. The two engine pointers mark the session's state: they are set
 * late in `start` and emptied by `finish`, and the typing calls test the text engine before using
 * it.
 */
#include "tools/orvala-sim/src/KeyboardSession.h"

#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"
#include "OrvalaKeyboard/TextEngine/ShiftState.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/OperationQueue.h"
#include "Platform/foundation/RunLoop.h"
#include "Wordloom/CDisambiguator.h"
#include "Wordloom/DisambiguatorLayout.h"
#include "tools/orvala-sim/src/SimulatedDevice.h"

namespace orvalasim {
namespace {

using platform::Result;

// The enabled languages as the keyboard finds them on its first start: what the shared settings
// list, else the languages on disk, else English; stored when nothing was stored.
void recordEnabledLanguages() {
  orvala::OrvalaSharedSettingsManager settings;
  // A stored list wins and is never rewritten here. With nothing stored and only pt-br found on
  // disk, pt-br alone is stored; English comes in when the disk has none.
  if (!settings.enabledLanguages().empty()) return;
  std::vector<std::string> languages = orvala::read_enabled_languages_from_disk();
  if (languages.empty()) languages = {"en"};
  settings.setEnabledLanguages(languages);
}

// The meeting point of `start` and the load callback: the callback writes the result, and `start`
// polls `finished` while the loop turns.
struct LoadWait {
  bool finished = false;
  wordloom::LoadResult result;
};

}  // namespace

// The sense is inverted: an empty optional means the language can be used, and a value is the
// message for the person.
std::optional<std::string> languageNotInstalled(const std::string& language,
                                                const std::optional<std::string>& referenceDirectory) {
  // No folder at all means the model could not place the code, which is a different mistake from a
  // language whose folder lacks data.
  if (!referenceDirectory) return "'" + language + "' is not a language code (such as en or pt-br)";
  if (holdsLanguageData(*referenceDirectory)) return std::nullopt;
  // English is expected in the keyboard's own bundle and other languages in packs, so the advice
  // differs: a missing "pt-br" is reported as a pack that is not installed.
  if (language == "en") return "the keyboard's bundle has no English language data in " + *referenceDirectory;
  return "the language '" + language + "' is not installed (no language pack in " + *referenceDirectory + ")";
}

KeyboardSession::KeyboardSession(std::shared_ptr<SimulatedApp> app, std::string language, orvala::KeyboardMode mode,
                                 std::shared_ptr<orvala::LanguageModel> model)
    : app_(std::move(app)), language_(std::move(language)), mode_(mode), model_(std::move(model)) {}

// Also runs when `start` fails after creating the session, so a failed load still flushes the
// engine and waits for its queue before the caller gets the message.
KeyboardSession::~KeyboardSession() { finish(); }

Result<std::shared_ptr<KeyboardSession>> KeyboardSession::start(std::shared_ptr<SimulatedApp> app,
                                                                const std::string& language, orvala::KeyboardMode mode,
                                                                double loadTimeout) {
  using R = Result<std::shared_ptr<KeyboardSession>>;
  recordEnabledLanguages();

  // The language as the keyboard controller sets it up: model, locale, engine, text engine.
  std::shared_ptr<orvala::LanguageModel> model = orvala::keyboardDataLoader().loadLanguageModel(language);
  // The model is loaded first because it knows the folder to look in. Nothing global to the text
  // engine has been switched yet at this point.
  if (auto missing = languageNotInstalled(language, model->referenceDirectoryPath())) return R::failure(*missing);
  orvala::setGlobalLocale(language);
  // `app` is moved away here, while `model` is passed as a copy because the lines below still use
  // it.
  auto session = std::make_shared<KeyboardSession>(std::move(app), language, mode, model);
  session->engineLayout_ = model->disambiguatorLayoutForMode(mode);

  // The callback owns a share of this record, so an answer later than `loadTimeout` writes to live
  // memory, not to a stack frame that is gone.
  auto wait = std::make_shared<LoadWait>();
  session->disambiguator_ = wordloom::CDisambiguator::sharedDisambiguatorWithReferenceDir(
      model->referenceDirectoryPath(), model->mutableDirectoryPath(), session->engineLayout_,
      [wait](const wordloom::LoadResult& result) {
        wait->finished = true;
        wait->result = result;
      });
  platform::RunLoop::main().runUntil([&] { return wait->finished; }, loadTimeout);
  // Two separate failures: no answer in time, and an answer that says the load failed. The result
  // means something only after `finished` is set, so the order of the tests counts.
  if (!wait->finished) {
    return R::failure("the word engine did not finish loading '" + language + "' within " +
                      std::to_string(static_cast<int>(loadTimeout)) + " s");
  }
  if (!wait->result.loaded()) {
    return R::failure("the word engine could not load '" + language + "': " + wait->result.message);
  }

  // The proxy comes before the text engine, which is created on top of it, and the session itself
  // then serves as the key layout.
  session->richProxy_ = std::make_shared<orvala::RichTextDocumentProxy>(session->app_);
  session->textEngine_ = orvala::TextEngine::create(session->disambiguator_, session->richProxy_);
  session->textEngine_->setLayout(session);
  // A fixed ratio, not one measured from the screen, so it is the same for every device and
  // orientation.
  session->textEngine_->aspectRatio = kKeyLayoutAspectRatio;
  // The field's traits can be applied only once the text engine exists, as the call returns at
  // once without it.
  session->textDidChange();
  return session;
}

void KeyboardSession::textDidChange() {
  if (!textEngine_) return;
  // The engine re-reads the text before the switches below are set from the field's traits.
  textEngine_->providedTextChanged();
  const platform::TextInputTraits traits = app_->textField().textInputTraits();
  using Caps = platform::TextAutocapitalizationType;
  if (traits.autocapitalizationType) {
    // Reads the mode from before this notification; setting the new mode first would make the two
    // equal and caps lock would never go on. An engine already locked is left alone.
    if (*traits.autocapitalizationType == Caps::allCharacters && textEngine_->autoCapsMode() != Caps::allCharacters &&
        textEngine_->currentShiftState() != orvala::ShiftState::capsLock) {
      textEngine_->capsLock();
    }
    textEngine_->setAutoCapsMode(*traits.autocapitalizationType);
  }
  if (traits.autocorrectionType) {
    textEngine_->setDisambiguationEnabled(*traits.autocorrectionType != platform::TextAutocorrectionType::no);
  }
  if (traits.keyboardType) {
    using Type = platform::KeyboardType;
    switch (*traits.keyboardType) {
      case Type::numbersAndPunctuation:
      case Type::url:
      case Type::numberPad:
      case Type::phonePad:
      case Type::emailAddress:
      case Type::decimalPad:
        // In addresses, numbers and the like an automatic space would damage the entry. The
        // default case turns spacing back on, so moving from a URL field to a plain one restores
        // it.
        textEngine_->setAutoSpacingEnabled(false);
        break;
      default:
        textEngine_->setAutoSpacingEnabled(true);
    }
  }
  if (traits.secureTextEntry) textEngine_->learningEnabled = !*traits.secureTextEntry;
  // Lets work that the calls above posted to the main loop run before the caller types the first
  // key.
  platform::RunLoop::main().drain();
}

std::optional<platform::Point> KeyboardSession::pointFromGlyph(const std::string& character) const {
  const auto point = model_->pointFromGlyph(character, mode_);
  // A character with no key in this mode gives an empty answer; otherwise the model's pair becomes
  // a point, first as x and second as y.
  if (!point) return std::nullopt;
  return platform::Point{point->first, point->second};
}

void KeyboardSession::tap(const KeyTap& tap) {
  if (!textEngine_) return;
  // Shift comes before the key, since the engine applies its shift state to the next character. If
  // the state is already upper, a further shift could change it, so none is sent.
  if (tap.upperCase) {
    const orvala::ShiftState state = textEngine_->currentShiftState().value_or(orvala::ShiftState::normal);
    if (!orvala::isUpper(state)) textEngine_->shift();
  }
  if (tap.point) {
    textEngine_->press(tap.point->x, tap.point->y, tap.character);
  } else {
    // No point means no position to correct from, so the character itself is the entry.
    textEngine_->preciseEntry(tap.character);
  }
  settle();
}

void KeyboardSession::space() {
  if (!textEngine_) return;
  textEngine_->space();
  settle();
}

void KeyboardSession::returnKey() {
  if (!textEngine_) return;
  textEngine_->enter();
  settle();
}

void KeyboardSession::deleteCharacter() {
  if (!textEngine_) return;
  textEngine_->deleteCharacter();
  settle();
}

void KeyboardSession::setAwaitsAnswers(bool awaits) {
  // The flag is stored before settling, because `settle` does nothing while it is false.
  awaitsAnswers_ = awaits;
  if (awaits) settle();
}

void KeyboardSession::deleteWord() {
  if (!textEngine_) return;
  textEngine_->deleteWord();
  settle();
}

bool KeyboardSession::pickCandidate(int index) {
  if (!textEngine_ || index < 0) return false;
  orvala::Candidates& list = *textEngine_->candidates();
  std::optional<orvala::Candidate> chosen;
  // Position 0 is the word as typed, which may be absent; position 1 is the list's candidate 0. An
  // absent one returns false before the engine is touched.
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

CandidateBar KeyboardSession::bar() const {
  CandidateBar bar;
  // After `finish` the bar reads as empty. Without an original entry `literal` keeps its default,
  // and the candidates keep the list's order.
  if (!textEngine_) return bar;
  const orvala::Candidates& list = *textEngine_->candidates();
  if (list.originalEntry) bar.literal = list.originalEntry->text;
  for (const orvala::Candidate& candidate : list.getCandidates()) bar.candidates.push_back(candidate.text);
  return bar;
}

void KeyboardSession::settle() {
  // Answers are delivered on the main loop: while it does not run, none arrives.
  if (!awaitsAnswers_) return;
  platform::RunLoop& loop = platform::RunLoop::main();
  loop.drain();
  // The answer for the word in progress, and whatever else the touch asked of the engine (the
  // predictions shown after a committed word), so that the bar is what the person would see.
  loop.runUntil(
      [this] {
        // Waits for two things at once, the answer for the word being typed and an empty engine
        // queue. kAnswerTimeout bounds the wait, and running out of time is not reported as an
        // error.
        return !textEngine_->state().activeDisambiguatorInput && disambiguator_->queue().operationCount() == 0;
      },
      kAnswerTimeout);
  // An operation can leave the queue with its result still posted to the main loop, so one more
  // drain delivers it.
  loop.drain();
}

void KeyboardSession::finish() {
  // The text engine goes first: once it is released, late results have nothing to act on. Its
  // review of learned words must precede that release.
  if (textEngine_) {
    textEngine_->reviewLearnedWords();
    textEngine_.reset();
  }
  if (disambiguator_) {
    disambiguator_->doFlush();
    // Waiting after the flush keeps the engine held until its background work is done. The reset
    // then gives up this session's share of it, and a repeated call passes both tests by.
    disambiguator_->queue().waitUntilAllOperationsAreFinished();
    // Results and completions the engine posted meanwhile find their receivers gone.
    platform::RunLoop::main().drain();
    disambiguator_.reset();
  }
}

}  // namespace orvalasim
