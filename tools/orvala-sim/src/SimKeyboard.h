#pragma once
// The keyboard as the person's script reaches it: what a person does with it (letters, the
// space bar, return, delete, the candidate bar, the control keys) and what the candidate bar and
// the app's field show. Two keyboards answer it:
//   PhoneKeyboard   the built keyboard plug-in, loaded by the system's keyboard host under the
//                   app's text field; everything is a touch on its views (the program's default)
//   DirectKeyboard  the keyboard's text engine called as the keyboard view calls it, without the
//                   views (--direct), to compare the two
// Every call returns once the keyboard has answered it, unless answers are held
// (setAwaitsAnswers(false)). Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "Platform/foundation/Error.h"
#include "Platform/keyboardhost/HostTextField.h"
#include "tools/orvala-sim/src/SimulatedTypist.h"

namespace orvalasim {

// What the candidate bar shows.
struct CandidateBar {
  // The literal reading of the taps (entry 0 of the bar), when the list has one.
  std::optional<std::string> literal;
  // The ranked candidates (entries 1, 2, ...).
  std::vector<std::string> candidates;
};

// The keys besides letters, space, return and delete that a script taps.
enum class ControlKey {
  Shift,    // the shift key (on the numbers pages: to the other page of characters)
  Numbers,  // the "123" key, "ABC" on the numbers pages: to the numbers and back
  Emoji,    // the emoji key
  Globe,    // the next-keyboard key
};

// ":shift", ":numbers", ":emoji", ":globe".
const char* commandName(ControlKey key);

class SimKeyboard {
 public:
  virtual ~SimKeyboard() = default;

  // A letter key (with shift first when the letter should be upper case and the keyboard is not
  // shifted), or a key that names its character.
  virtual void tap(const KeyTap& tap) = 0;
  // `character` chosen from the balloon of the letter key that offers it (é from e): the key
  // held until its balloon opens, the finger slid to the character and lifted there, shifted
  // first for upper case. An error says why it cannot be chosen (no key offers it, 1-D letters).
  virtual platform::Status chooseFromBalloon(const std::string& character, bool upperCase) = 0;
  virtual void space() = 0;
  virtual void returnKey() = 0;
  // A word deleted: the swipe to the left over the keys.
  virtual void deleteWord() = 0;
  // The delete key tapped once: one character.
  virtual void deleteCharacter() = 0;
  // The delete key held down for `seconds` (it repeats as it is held), then let go.
  virtual platform::Status holdDelete(double seconds) = 0;
  // Taps entry `index` of the bar (0 the literal reading, 1... the candidates); false when the
  // bar has no such entry.
  virtual bool pickCandidate(int index) = 0;
  // Taps a control key; an error says why it cannot be tapped (not on the keyboard now).
  virtual platform::Status pressControl(ControlKey key) = 0;
  // Switches between the 1-D and the 2-D letter layout, as a person does.
  virtual platform::Status switchMode() = 0;

  // Whether each touch waits for the keyboard's answers (the default), as a person waits for the
  // bar; off, touches follow each other before any answer is in, as in fast typing, and the
  // answers arrive once waiting is back on.
  virtual void setAwaitsAnswers(bool awaits) = 0;
  virtual bool awaitsAnswers() const = 0;

  // The characters that no key typed since the last call (no page shows them and no balloon
  // offers them), in order; taken, so the next call starts afresh.
  virtual std::vector<std::string> takeUntypeable() { return {}; }

  virtual CandidateBar bar() const = 0;
  virtual const platform::HostTextField& textField() const = 0;
  // The letter layout shown now.
  virtual orvala::KeyboardMode mode() const = 0;

  // The keyboard going away, as when the host hides it: the text engine reviews the words it
  // learned and the engine writes its caches, so that the next run finds them. Safe to call twice.
  virtual void finish() = 0;
};

}  // namespace orvalasim
