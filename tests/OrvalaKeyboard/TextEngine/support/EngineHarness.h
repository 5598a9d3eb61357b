#pragma once
// A text engine wired to a host text field, a fake word engine, a layout, the shared settings of
// a fresh temporary container and a virtual clock, for scenario and state-machine tests.
//
// With `echo` on, the host reports every keyboard edit back (as real hosts do, after the edit)
// and the engine hears providedTextChanged after each step that wrote to the field.

#include <map>
#include <memory>
#include <string>

#include "FakeDisambiguator.h"
#include "HostFixture.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/support/TempRoot.h"

namespace orvala::testing {

// A QWERTY letter layout: rows at y 0.15, 0.5 and 0.85, keys spaced evenly.
class FakeLayout : public KeyboardLayout {
 public:
  FakeLayout();
  bool in2DMode() const override { return twoD; }
  KeyboardDisplayCharacterSet displayCharacterSet() const override { return characterSet; }
  std::optional<platform::Point> pointFromGlyph(const std::string& character) const override;

  bool twoD = true;
  KeyboardDisplayCharacterSet characterSet = KeyboardDisplayCharacterSet::Letters;
  std::map<std::string, platform::Point> points;
};

class EngineHarness {
 public:
  explicit EngineHarness(const std::string& before = "", const std::string& after = "", bool echo = false);
  ~EngineHarness();

  // Key actions, each followed by the host's echo when `echo` is on.
  void type(const std::string& letters);  // one press per character, at its key; " " is space()
  void press(const std::string& character);
  void precise(const std::string& character);
  void space();
  void enter();
  void deleteCharacter();
  void deleteWord();
  void choose(const std::string& candidate, bool isEmoji = false);
  void insertText(const std::string& text);
  // The engine answers the latest request.
  void answer(const std::vector<std::string>& texts, const std::string& literal = "");
  // The engine answers an earlier request (0 = the first one sent).
  void answerRequest(std::size_t index, const std::vector<std::string>& texts);
  void wait(double seconds) { clock->advance(seconds); }

  std::string text() const { return field->text(); }
  std::string before() const { return field->textBeforeCursor(); }
  std::string state() const;
  std::vector<std::string> candidateTexts() const;

  // Shared settings, as the container app would write them.
  void setSetting(OrvalaSetting setting, bool on);

  platform::LogCapture log;
  platform::testing::TempRoot root;
  std::shared_ptr<platform::VirtualClock> clock;
  platform::ScopedClock scopedClock;
  std::shared_ptr<platform::HostTextField> field;
  std::shared_ptr<FieldProvider> provider;
  std::shared_ptr<RichTextDocumentProxy> proxy;
  std::shared_ptr<FakeDisambiguator> engine;
  std::shared_ptr<FakeLayout> layout;
  std::shared_ptr<TextEngine> textEngine;
  bool echo;

 private:
  template <class F>
  void step(F&& action);
  std::size_t editsSeen_ = 0;
};

}  // namespace orvala::testing
