#pragma once
// What the person types and what the program reports.
//
// A line of text is typed word by word, each word as the typist's noisy taps and then a space
// (none when the keyboard has spaced after a comma or full stop already). Characters that no
// letter key types are typed exactly, as from the numbers and specials pages.
// After each word the report gives the literal reading of the taps, the candidates the bar
// offered for them, the word that went into the field and the field's text. Lines of standard
// input may instead be commands:
//   :N     tap entry N of the candidate bar (0 the literal reading, 1... the candidates)
//   :del   delete a word (the keyboard's swipe to the left)
//   :quit  stop reading
// From standard input the last word of a line waits for its space until the next line: a ":N"
// there taps the candidate instead, as a person taps the bar instead of the space bar (the
// keyboard then writes the space itself), and ":del" takes the word back.
// At the end the report gives the field's text and the share of words that came out as
// intended (the same word, or at a sentence's start the same word with a capital).

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/orvala-sim/src/KeyboardSession.h"
#include "tools/orvala-sim/src/SimulatedTypist.h"

namespace orvalasim {

struct ScriptCommand {
  enum class Kind { Text, Pick, Delete, Quit, Invalid };
  Kind kind = Kind::Text;
  int candidate = 0;    // Pick
  std::string message;  // Invalid: what is wrong
};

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
  TypingScript(KeyboardSession& session, const SimulatedTypist& typist, std::ostream& out);

  // Types the words of `line`, each followed by a space, reporting each word.
  void typeLine(const std::string& line);
  // Runs one line of standard input (text or command); false after ":quit".
  bool runLine(const std::string& line);
  // Runs every line of `in` until its end or ":quit", then gives the last word its space.
  void runLines(std::istream& in);
  // The field's text and the share of words that came out as intended.
  void printSummary();

  const std::vector<WordOutcome>& outcomes() const { return outcomes_; }

 private:
  // Types the taps of a word and reports what the bar offers for them.
  void typeWord(const std::string& word, std::uint64_t wordIndex);
  // Ends the typed word with a space, or with the bar's entry `candidate` in its place.
  void finishWord(std::optional<int> candidate = std::nullopt);
  void printBar();
  void printField();

  struct TypedWord {
    std::string intended;
    CandidateBar offered;
    bool startsSentence = false;
  };

  KeyboardSession& session_;
  const SimulatedTypist& typist_;
  std::ostream& out_;
  std::uint64_t lineIndex_ = 0;
  // The word typed last, until its space (or candidate) has been typed.
  std::optional<TypedWord> pending_;
  std::vector<WordOutcome> outcomes_;
};

}  // namespace orvalasim
