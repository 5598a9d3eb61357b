#pragma once
// The keyboard's text engine without its views (orvala-sim --direct), to compare with typing
// through the views: the language model of the chosen language, the process-wide engine object
// loaded from the model's two folders with the engine layout of the mode, and the TextEngine
// writing through a RichTextDocumentProxy over the app's text field. It is the text engine's
// KeyboardLayout and makes the keyboard view's calls itself (`press` with the point in the
// layout's unit square and the key's character, `preciseEntry`, `space`, `deleteWord`,
// `candidates`), with the key layout's aspect ratio the keyboard's views would report.
// It has no control keys and no mode switch.
//
// Time: the main run loop runs on the real clock. After every call the keyboard runs it until the
// engine has answered what the call asked (bounded by kAnswerTimeout), as a person waits for
// the bar to catch up before the next key.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/TextEngine/KeyboardLayout.h"
#include "Platform/foundation/Error.h"
#include "tools/orvala-sim/src/SimKeyboard.h"
#include "tools/orvala-sim/src/SimulatedApp.h"
#include "tools/orvala-sim/src/SimulatedTypist.h"

namespace wordloom {
class CDisambiguator;
class DisambiguatorLayout;
}  // namespace wordloom

namespace orvala {
class RichTextDocumentProxy;
class TextEngine;
}  // namespace orvala

namespace orvalasim {

class DirectKeyboard : public SimKeyboard,
                       public orvala::KeyboardLayout,
                       public std::enable_shared_from_this<DirectKeyboard> {
 public:
  // How long the keyboard waits for the engine's answer to a call, in seconds.
  static constexpr double kAnswerTimeout = 1.0;

  // Loads `language` in `mode` for `app` and waits up to `loadTimeout` seconds for the engine.
  // Errors: a language with no installed data, an engine that fails to load or does not finish.
  static platform::Result<std::shared_ptr<DirectKeyboard>> start(std::shared_ptr<SimulatedApp> app,
                                                                 const std::string& language, orvala::KeyboardMode mode,
                                                                 double loadTimeout = 120.0);
  // The width over the height of the letter keys' area on the main screen (its device and
  // orientation), as the keyboard's key map reports it to the text engine.
  static double keyLayoutAspectRatio(orvala::LanguageModel& model, orvala::KeyboardMode mode);
  ~DirectKeyboard() override;

  // --- KeyboardLayout ---
  bool in2DMode() const override { return mode_ == orvala::KeyboardMode::Mode2d; }
  orvala::KeyboardDisplayCharacterSet displayCharacterSet() const override {
    return orvala::KeyboardDisplayCharacterSet::Letters;
  }
  std::optional<platform::Point> pointFromGlyph(const std::string& character) const override;

  // --- SimKeyboard ---
  // A balloon choice is the precise entry the key view sends for it.
  void tap(const KeyTap& tap) override;
  platform::Status chooseFromBalloon(const std::string& character, bool upperCase) override;
  void space() override;
  void returnKey() override;
  void deleteWord() override;
  void deleteCharacter() override;
  // The held key's repeats: one character, then words.
  platform::Status holdDelete(double seconds) override;
  bool pickCandidate(int index) override;
  platform::Status pressControl(ControlKey key) override;
  platform::Status switchMode() override;
  void setAwaitsAnswers(bool awaits) override;
  bool awaitsAnswers() const override { return awaitsAnswers_; }
  CandidateBar bar() const override;
  const platform::HostTextField& textField() const override { return app_->textField(); }
  orvala::KeyboardMode mode() const override { return mode_; }
  void finish() override;

  const std::string& language() const { return language_; }
  const std::shared_ptr<orvala::LanguageModel>& languageModel() const { return model_; }
  // The engine layout the engine was loaded with.
  const std::shared_ptr<wordloom::DisambiguatorLayout>& engineLayout() const { return engineLayout_; }

  // The host's text-changed notification, answered as the keyboard controller answers it: the
  // text engine re-reads the field, and the field's traits set the per-field switches
  // (capitals, autocorrection, automatic spacing, learning). The system sends it when the
  // keyboard comes up in a field.
  void textDidChange();

  // Use start().
  DirectKeyboard(std::shared_ptr<SimulatedApp> app, std::string language, orvala::KeyboardMode mode,
                 std::shared_ptr<orvala::LanguageModel> model);

 private:
  // Runs the main loop until the engine has nothing left to answer.
  void settle();

  std::shared_ptr<SimulatedApp> app_;
  const std::string language_;
  const orvala::KeyboardMode mode_;
  std::shared_ptr<orvala::LanguageModel> model_;
  std::shared_ptr<wordloom::DisambiguatorLayout> engineLayout_;
  std::shared_ptr<wordloom::CDisambiguator> disambiguator_;
  std::shared_ptr<orvala::RichTextDocumentProxy> richProxy_;
  std::shared_ptr<orvala::TextEngine> textEngine_;
  bool awaitsAnswers_ = true;
};

}  // namespace orvalasim
