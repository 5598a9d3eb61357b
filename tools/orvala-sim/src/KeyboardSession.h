#pragma once
// The keyboard as the phone's system loads it into the app: the language model of the chosen
// language, the process-wide engine object loaded from the model's two folders with the engine
// layout of the mode, and the TextEngine writing through a RichTextDocumentProxy over the app's
// text field. It stands in for the keyboard controller and the keyboard view until those land:
// it is the text engine's KeyboardLayout, and it turns touches into the view's calls (`press`
// with the point in the layout's unit square and the key's character, `preciseEntry`, `space`,
// `deleteWord`, `candidates`).
//
// Time: the main run loop runs on the real clock. After every touch the session runs it until the
// engine has answered what the touch asked (bounded by kAnswerTimeout), as a person waits for
// the bar to catch up before the next key.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/TextEngine/KeyboardLayout.h"
#include "Platform/foundation/Error.h"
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

// What the candidate bar shows.
struct CandidateBar {
  // The literal reading of the taps (entry 0 of the bar), when the list has one.
  std::optional<std::string> literal;
  // The ranked candidates (entries 1, 2, ...).
  std::vector<std::string> candidates;
};

class KeyboardSession : public orvala::KeyboardLayout, public std::enable_shared_from_this<KeyboardSession> {
 public:
  // Width over height of the key layout, sent with every request, until the keyboard's geometry
  // gives the real one.
  static constexpr double kKeyLayoutAspectRatio = 2.0;
  // How long the session waits for the engine's answer to a touch, in seconds.
  static constexpr double kAnswerTimeout = 1.0;

  // Loads `language` in `mode` for `app` and waits up to `loadTimeout` seconds for the engine.
  // Errors: a language with no installed data, an engine that fails to load or does not finish.
  static platform::Result<std::shared_ptr<KeyboardSession>> start(std::shared_ptr<SimulatedApp> app,
                                                                  const std::string& language,
                                                                  orvala::KeyboardMode mode,
                                                                  double loadTimeout = 120.0);
  ~KeyboardSession() override;

  // --- KeyboardLayout ---
  bool in2DMode() const override { return mode_ == orvala::KeyboardMode::Mode2d; }
  orvala::KeyboardDisplayCharacterSet displayCharacterSet() const override {
    return orvala::KeyboardDisplayCharacterSet::Letters;
  }
  std::optional<platform::Point> pointFromGlyph(const std::string& character) const override;

  // --- The person's touches ---
  // A letter key (with shift first when the letter should be upper case and the keyboard is not
  // shifted), or a key that names its character.
  void tap(const KeyTap& tap);
  void space();
  void returnKey();
  void deleteWord();
  // The delete key tapped once: one character.
  void deleteCharacter();
  // Taps entry `index` of the bar (0 the literal reading, 1... the candidates); false when the
  // bar has no such entry.
  bool pickCandidate(int index);

  // Whether each touch waits for the engine's answers (the default), as a person waits for the
  // bar; off, touches follow each other before any answer is in, as in fast typing, and the
  // answers arrive once waiting is back on.
  void setAwaitsAnswers(bool awaits);
  bool awaitsAnswers() const { return awaitsAnswers_; }

  CandidateBar bar() const;
  const platform::HostTextField& textField() const { return app_->textField(); }
  orvala::KeyboardMode mode() const { return mode_; }
  const std::string& language() const { return language_; }
  const std::shared_ptr<orvala::LanguageModel>& languageModel() const { return model_; }
  // The engine layout the engine was loaded with.
  const std::shared_ptr<wordloom::DisambiguatorLayout>& engineLayout() const { return engineLayout_; }

  // The keyboard going away, as when the host hides it: the text engine reviews the words it
  // learned and is released, and the engine finishes its queued learning and writes its caches,
  // so that the next run finds them. Safe to call twice.
  void finish();

  // The host's text-changed notification, answered as the keyboard controller answers it: the
  // text engine re-reads the field, and the field's traits set the per-field switches
  // (capitals, autocorrection, automatic spacing, learning). The system sends it when the
  // keyboard comes up in a field.
  void textDidChange();

  // Use start().
  KeyboardSession(std::shared_ptr<SimulatedApp> app, std::string language, orvala::KeyboardMode mode,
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

// Why `language` cannot be typed with this reference folder (no folder for such a code, or no
// engine files in it), or none when the folder holds the engine's reference files.
std::optional<std::string> languageNotInstalled(const std::string& language,
                                                const std::optional<std::string>& referenceDirectory);

}  // namespace orvalasim
