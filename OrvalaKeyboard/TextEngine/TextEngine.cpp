// The text engine object: construction, the settings switches, teardown and the development log.
#include "OrvalaKeyboard/TextEngine/TextEngine.h"

#include <unistd.h>

#include <sstream>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/TextEngine/Autocapitalization.h"
#include "Platform/foundation/Log.h"

namespace orvala {

// Builds in two steps, because a weak reference to the engine needs a shared_ptr that already owns
// it, which the constructor does not have. A null disambiguator is accepted here and simply gets
// no delegate.
std::shared_ptr<TextEngine> TextEngine::create(std::shared_ptr<wordloom::Disambiguator> disambiguator,
                                               std::shared_ptr<TextManipulator> textManipulator,
                                               std::shared_ptr<KeyboardLayout> layout) {
  auto engine =
      std::make_shared<TextEngine>(Passkey{}, std::move(disambiguator), std::move(textManipulator), std::move(layout));
  // What needs a weak reference back to the engine comes once it is shared.
  if (engine->disambiguator_)
    engine->disambiguator_->setDelegate(std::weak_ptr<wordloom::DisambiguationDelegate>(engine));
  engine->initializeStateMachine();
  if constexpr (DEVELOPMENT) engine->openDevelopmentLog();
  return engine;
}

// The layout is kept only as a weak reference: once its last owner elsewhere lets go, layout()
// returns null.
TextEngine::TextEngine(Passkey, std::shared_ptr<wordloom::Disambiguator> disambiguator,
                       std::shared_ptr<TextManipulator> textManipulator, std::shared_ptr<KeyboardLayout> layout)
    : textManipulator_(std::move(textManipulator)),
      layout_(layout),
      disambiguator_(std::move(disambiguator)),
      candidates_(std::make_shared<Candidates>()) {
  createStatesAndEvents();
}

TextEngine::~TextEngine() {
  platform::systemLog("Deinitializing the TextEngine");
  if (logfile_) std::fclose(logfile_);
}

// Makes the states and events but connects nothing. The second argument of createState is the
// parent, which must therefore be made first: AppendPreciseWord sits under AppendWord, that under
// AppendOldWord, and that under Base. Blocking is made without a parent.
void TextEngine::createStatesAndEvents() {
  Machine& m = machine_;
  m.blockingState = m.createState("Blocking");
  m.baseState = m.createState("Base");
  m.appendOldWordState = m.createState("AppendOldWord", m.baseState);
  m.appendWordState = m.createState("AppendWord", m.appendOldWordState);
  m.appendPreciseWordState = m.createState("AppendPreciseWord", m.appendWordState);
  m.appendSpaceState = m.createState("AppendSpace", m.baseState);
  m.doubleSpaceReadyState = m.createState("doubleSpaceReady", m.appendSpaceState);
  m.appendAutoSpaceState = m.createState("AppendAutoSpace", m.baseState);
  m.appendAutoSingleSpaceState = m.createState("AppendAutoSingleSpace", m.appendAutoSpaceState);
  m.appendDelimiterSpaceState = m.createState("AppendDelimiterSpace", m.baseState);
  m.appendDelimiterState = m.createState("AppendDelimiter", m.baseState);
  m.appendDelimiterCandidateState = m.createState("AppendDelimiterCandidate", m.appendDelimiterState);

  m.insertLetterEvent = m.createEvent("InsertLetter");
  m.insertSpaceEvent = m.createEvent("InsertSpace");
  m.insertDelimiterEvent = m.createEvent("InsertDelimiter");
  m.deleteWordEvent = m.createEvent("DeleteWord");
  m.deleteCharacterEvent = m.createEvent("DeleteCharacter");
  m.selectCandidateEvent = m.createEvent("SelectCandidate");
  m.selectEmojiCandidateEvent = m.createEvent("SelectEmojiCandidate");
  m.enterEvent = m.createEvent("EnterEvent");
  m.disambiguationCompleteEvent = m.createEvent("DisambiguationComplete");
  m.keyboardExpandEvent = m.createEvent("keyboardExpand");
  m.keyboardShrinkEvent = m.createEvent("keyboardShrink");
  m.insertTextEvent = m.createEvent("InsertTextEvent");
}

// --- Switches ---

bool TextEngine::disambiguationEnabled() {
  if (disambiguationEnabled_ && settingsManager.autocorrectEnabled()) return true;
  // In 1-D mode the keys are too close together to type without disambiguation.
  auto current = layout();
  // A missing layout counts like 1-D mode, so the result is false only when a layout is present in
  // 2-D mode and the stored flag or the setting is off.
  return !(current && current->in2DMode());
}

bool TextEngine::autoSpacingEnabled() { return autoSpacingEnabled_ && settingsManager.autospaceEnabled(); }

platform::TextAutocapitalizationType TextEngine::autoCapsMode() {
  // The stored mode is left as it is, so it applies again once the setting is back on.
  return settingsManager.autocapsEnabled() ? autoCapsMode_ : platform::TextAutocapitalizationType::None;
}

// The shift machine's evalAutoshift ends up here. The orvala:: prefix reaches the free function,
// whose name this member hides. The manipulator must not be null by then.
bool TextEngine::shouldAutoshift() { return orvala::shouldAutoshift(autoCapsMode(), *textManipulator_); }

std::optional<ShiftState> TextEngine::currentShiftState() const { return shiftMachine_.currentShiftState(); }

// --- Development log ---

void TextEngine::openDevelopmentLog() {
  // If the file cannot be opened, logfile_ is null and writeDevelopmentLog returns at once.
  const auto path = orvala_shared_directory_url() / "devtextenginelog";
  platform::systemLog("Logfile URL: " + path.string());
  // Only an existing file is used: the log is switched on by creating it.
  logfile_ = std::fopen(path.c_str(), "r+");
}

namespace {

// Renders a payload by its type: a tap with a point at x 12.5, y 40 gives (12.5, 40), a tap with
// only a character gives it in single quotes, and a string comes in double quotes. Anything else,
// or a null tap, gives empty text.
std::string payloadText(const std::any& payload) {
  if (const auto* tap = std::any_cast<std::shared_ptr<RichTap>>(&payload)) {
    if (!*tap) return {};
    if ((*tap)->point) {
      std::ostringstream out;
      out << "(" << (*tap)->point->x << ", " << (*tap)->point->y << ")";
      return out.str();
    }
    if ((*tap)->character) return "'" + *(*tap)->character + "'";
    return {};
  }
  if (const auto* text = std::any_cast<std::string>(&payload)) return "\"" + *text + "\"";
  return {};
}

}  // namespace

void TextEngine::writeDevelopmentLog(const StatePtr& from, const StatePtr& via, const StatePtr& to,
                                     const EventPtr& event, const std::any& payload) {
  if (!logfile_) return;
  // What the user types into a secure field never reaches the log.
  const std::string text = learningEnabled ? payloadText(payload) : std::string();
  // A null state or event leaves its column empty but keeps the tab, so in a move from AppendSpace
  // to AppendWord with no via state, AppendWord is still the third column.
  const std::string record = (from ? from->key : "") + "\t" + (via ? via->key : "") + "\t" + (to ? to->key : "") +
                             "\t" + (event ? event->key : "") + "\t" + text + "\n";
  std::fwrite(record.data(), 1, record.size(), logfile_);
  // fflush hands the record to the system and fsync then pushes it to storage, in that order, so
  // the last record survives if the next event crashes the process.
  std::fflush(logfile_);
  fsync(fileno(logfile_));
}

}  // namespace orvala
