#pragma once
// What the person types and what the program reports.
//
// A line of text is typed word by word, each word as the typist's noisy taps and then a space
// (none when the keyboard has spaced after a comma or full stop already). Characters that no
// letter key types are typed exactly, as from the numbers and specials pages; on the 2-D letters
// a letter without a key of its own (é) is chosen from its base key's balloon.
// A word written "typed=meant" is typed as its first part and judged against the second (a
// misspelling the keyboard should mend). After each word the report gives the literal reading of
// the taps, the candidates the bar offered for them, the word that went into the field and the
// field's text; texts are quoted, with control characters escaped. Lines of standard input may
// instead be commands (kScriptHelp lists them):
//   :N          tap entry N of the candidate bar (0 the literal reading, 1... the candidates)
//   :del        delete a word (the keyboard's swipe to the left)
//   :back       the delete key: one character
//   :space      the space bar
//   :return     the return key
//   :keys TEXT  type TEXT's characters and nothing after them, continuing the word in progress
//   :balloon C  choose the character C from the balloon of the key that offers it (é: a long
//               press on e, a slide to é), continuing the word in progress
//   :hold-del S the delete key held for S seconds ("2s" or "2"), repeating as it is held
//   :mode       the switch between the 1-D and the 2-D letter layout
//   :shift, :numbers, :emoji, :globe   tap those keys
//   :hold       from now on touches do not wait for the engine's answers (fast typing)
//   :wait       wait for the answers again (and take those that are due)
//   :help       list the commands
//   :quit       stop reading
// From standard input the last word of a line waits for its space until the next line: a ":N"
// there taps the candidate instead, as a person taps the bar instead of the space bar (the
// keyboard then writes the space itself), ":del" takes the word back, and the other keys go
// in after the word, in place of its space.
// At the end the report gives the field's text and the share of words that came out as
// intended (the same word, or at a sentence's start the same word with a capital).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/orvala-sim/src/SimKeyboard.h"
#include "tools/orvala-sim/src/SimulatedTypist.h"

namespace orvalasim {

struct ScriptCommand {
  enum class Kind {
    Text,
    Pick,
    Delete,
    Back,
    HoldDelete,
    Space,
    Return,
    Keys,
    Balloon,
    Mode,
    Control,
    Hold,
    Wait,
    Help,
    Quit,
    Invalid
  };
  Kind kind = Kind::Text;
  int candidate = 0;                       // Pick
  double seconds = 0;                      // HoldDelete
  ControlKey control = ControlKey::Shift;  // Control
  std::string keys;                        // Keys; Balloon: the one character
  std::string message;                     // Invalid: what is wrong
};

// The commands, one a line, as :help prints them.
extern const char* const kScriptHelp;

// `text` between double quotes, with '"' and '\' escaped and control characters written as
// \n, \t, \r or \xNN, so that what is echoed reads plainly on a terminal.
std::string quotedForDisplay(const std::string& text);

// "typed=meant" split in two; any other word is both.
struct TypedAndMeant {
  std::string typed;
  std::string meant;
};
TypedAndMeant typedAndMeant(const std::string& word);

// A line of input as a command; any line that does not start with ':' is text to type.
ScriptCommand parseScriptCommand(const std::string& line);

// The words of a text, split at white space.
std::vector<std::string> wordsOf(const std::string& text);

// Whether `written` is `intended`; at the start of a sentence the keyboard's automatic capital
// on its first letter is allowed.
bool cameOutAsIntended(const std::string& intended, const std::string& written, bool startsSentence);

// Whether a word typed after `textBefore` starts a sentence: nothing but white space before it,
// or a full stop, question or exclamation mark before the white space.
bool startsSentence(const std::string& textBefore);

struct WordOutcome {
  std::string intended;
  std::string literal;
  std::vector<std::string> candidates;
  std::string written;
  bool asIntended = false;
};

class TypingScript {
 public:
  // `describe`, when given, says what the keyboard shows after a command that changes it (":mode",
  // the control keys).
  TypingScript(SimKeyboard& keyboard, const Typists& typists, std::ostream& out,
               std::function<std::string()> describe = {});

  // Types the words of `line`, each followed by a space, reporting each word; `meant`, when
  // given, holds the word meant by each word of the line (as many words).
  void typeLine(const std::string& line, const std::vector<std::string>& meant = {});
  // Runs one line of standard input (text or command); false after ":quit".
  bool runLine(const std::string& line);
  // Runs every line of `in` until its end or ":quit", then gives the last word its space.
  // Interactive (a person at a terminal): a hint first and a prompt before each line.
  void runLines(std::istream& in, bool interactive = false);
  // The field's text and the share of words that came out as intended.
  void printSummary();

  const std::vector<WordOutcome>& outcomes() const { return outcomes_; }

 private:
  // Types the taps of a word and reports what the bar offers for them.
  void typeWord(const std::string& typed, const std::string& meant, std::uint64_t wordIndex);
  // Ends the word in progress without a space, for a key that goes in its place.
  void endWordWithKey();
  // How a typed word ends: with a space where the keyboard has not spaced already, with the
  // bar's entry in place of the space, or with the space bar or return key tapped.
  enum class Ending { Space, Pick, SpaceBar, Return };
  // Ends the typed word, reporting what was written.
  void finishWord(Ending ending = Ending::Space, int candidate = 0);
  // The bar as the keyboard shows it now, with `note` after a bar that is not empty.
  void printBar(const char* note = nullptr);
  void printField();

  struct TypedWord {
    std::string intended;
    CandidateBar offered;
    bool startsSentence = false;
  };

  // The typist of the letter layout shown now.
  const SimulatedTypist& typist() const { return typists_.forMode(session_.mode()); }
  // Reports the result of a command that changes the keyboard.
  void printChange(const platform::Status& status);

  SimKeyboard& session_;
  const Typists& typists_;
  std::function<std::string()> describe_;
  std::ostream& out_;
  std::uint64_t lineIndex_ = 0;
  // The word typed last, until its space (or candidate) has been typed.
  std::optional<TypedWord> pending_;
  std::vector<WordOutcome> outcomes_;
};

}  // namespace orvalasim
