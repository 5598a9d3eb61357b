/*
 * Drives a real text engine against a fake word engine and a host text field. Key actions and
 * word-engine answers go through step(), which runs the action and then, with echo on, reports a
 * changed field back to the text engine. Settings and clock changes bypass step(), so they cause
 * no echo themselves.
 */
#include "EngineHarness.h"

#include "Platform/foundation/Characters.h"

namespace orvala::testing {

FakeLayout::FakeLayout() {
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  const double ys[] = {0.15, 0.5, 0.85};
  for (int r = 0; r < 3; ++r) {
    const std::string row = rows[r];
    for (std::size_t k = 0; k < row.size(); ++k) {
      // Each row is shifted half a key from the one above: q lies at 0.5 / 10 = 0.05, a at 0.1 and
      // z at 0.15.
      points[std::string(1, row[k])] = platform::Point{(k + 0.5 + r * 0.5) / 10.0, ys[r]};
    }
  }
}

std::optional<platform::Point> FakeLayout::pointFromGlyph(const std::string& character) const {
  const auto found = points.find(platform::lowercased(character));
  if (found == points.end()) return std::nullopt;
  return found->second;
}

EngineHarness::EngineHarness(const std::string& before, const std::string& after, bool echo)
    : clock(std::make_shared<platform::VirtualClock>()),
      scopedClock(clock),
      field(std::make_shared<platform::HostTextField>(before + after, Host::countCharacters(before))),
      provider(std::make_shared<FieldProvider>()),
      proxy(std::make_shared<RichTextDocumentProxy>(provider)),
      engine(std::make_shared<FakeDisambiguator>()),
      layout(std::make_shared<FakeLayout>()),
      echo(echo) {
  // The provider answers null until it has the field, so this must come before the text engine is
  // created and can ask for its text.
  provider->proxy = field;
  textEngine = TextEngine::create(engine, proxy, layout);
}

EngineHarness::~EngineHarness() { textEngine.reset(); }

// However many edits an action makes, the engine hears of them once. The count is read again after
// the echo, so edits the engine makes in reaction are not reported in the next step. For example,
// an action takes the count from 3 to 5 and the reaction takes it to 6: one echo, and 6 is
// remembered.
template <class F>
void EngineHarness::step(F&& action) {
  action();
  const std::size_t edits = field->editCount();
  if (echo && edits != editsSeen_) textEngine->providedTextChanged();
  editsSeen_ = field->editCount();
}

void EngineHarness::type(const std::string& letters) {
  for (const auto character : platform::graphemes(letters)) {
    if (character == " ") {
      space();
    } else {
      press(std::string(character));
    }
  }
}

void EngineHarness::press(const std::string& character) {
  // A character without a key is pressed at the centre, which is also where g lies; the engine
  // still receives the real character.
  const auto point = layout->pointFromGlyph(character).value_or(platform::Point{0.5, 0.5});
  step([&] { textEngine->press(point.x, point.y, character); });
}

void EngineHarness::precise(const std::string& character) {
  step([&] { textEngine->preciseEntry(character); });
}
void EngineHarness::space() {
  step([&] { textEngine->space(); });
}
void EngineHarness::enter() {
  step([&] { textEngine->enter(); });
}
void EngineHarness::deleteCharacter() {
  step([&] { textEngine->deleteCharacter(); });
}
void EngineHarness::deleteWord() {
  step([&] { textEngine->deleteWord(); });
}
void EngineHarness::choose(const std::string& candidate, bool isEmoji) {
  // The candidate is built from the text and not looked up in the current list, so a test can
  // choose one that was never offered.
  step([&] { textEngine->candidates(*textEngine->candidates(), Candidate(candidate, 0), isEmoji); });
}
void EngineHarness::insertText(const std::string& text) {
  step([&] { textEngine->insertText(text); });
}
void EngineHarness::answer(const std::vector<std::string>& texts, const std::string& literal) {
  step([&] { engine->answer(texts, literal); });
}

void EngineHarness::answerRequest(std::size_t index, const std::vector<std::string>& texts) {
  // Passing the input of that very request lets a test deliver a late answer after newer requests.
  // An index with no request throws from at().
  step([&] { engine->answerInput(engine->requests.at(index).input, makeResults(texts)); });
}

std::string EngineHarness::state() const {
  const auto& current = textEngine->machine().currentState;
  return current ? current->key : std::string("(none)");
}

std::vector<std::string> EngineHarness::candidateTexts() const {
  std::vector<std::string> texts;
  for (const auto& c : textEngine->candidates()->getCandidates()) texts.push_back(c.text);
  return texts;
}

void EngineHarness::setSetting(OrvalaSetting setting, bool on) {
  OrvalaSharedSettingsManager manager;
  manager.setSetting(setting, on);
}

}  // namespace orvala::testing
