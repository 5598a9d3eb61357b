/*
 * Turns lines of input into touches on a simulated keyboard and prints what each of them produced.
 * runLine parses a line and acts on it; words of text pass through typeWord, which plays the
 * typist's taps and leaves the word in pending_, and then finishWord, which sends the ending key,
 * reads the field back and records a WordOutcome. The editing commands clear pending_ instead, so
 * such a word gets no outcome and does not enter the share that printSummary prints. lineIndex_
 * moves on with each typed line and each :keys, which gives repeated text a new place in the
 * typist's draw.
 */
#include "tools/orvala-sim/src/TypingScript.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>

#include "Platform/foundation/Characters.h"

namespace orvalasim {
namespace {

// Only ASCII white space counts, byte by byte. No byte of a multi-byte UTF-8 character equals one
// of these, so splitting and trimming never cut a character in two; a no-break space stays part of
// its word.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Text of nothing but white space gives an empty string: begin runs up to end, and the second loop
// then has nothing to do.
std::string trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool endsWithSpace(const std::string& text) { return !text.empty() && isSpace(text.back()); }

// The last word before the cursor: what a space has just committed.
std::string lastWordBefore(const std::string& textBeforeCursor) {
  // wordsOf ignores the space or line break that has just ended the word, so the word is found
  // after either. Punctuation stays attached: after "well, " the result is "well,", which is how
  // the intended word is written too.
  const std::vector<std::string> words = wordsOf(textBeforeCursor);
  return words.empty() ? std::string() : words.back();
}

// "2s", "1.5s" or "2": seconds above 0, up to a minute.
std::optional<double> parseHoldSeconds(std::string text) {
  // At most one 's' is dropped, so "2ss" leaves "2s" and fails the full-length check below.
  if (!text.empty() && text.back() == 's') text.pop_back();
  if (text.empty()) return std::nullopt;
  double seconds = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be consumed, so "2x" is refused. Writing !(seconds > 0) rather than
  // seconds <= 0 also refuses a NaN, which from_chars can parse and for which every ordered
  // comparison is false.
  if (ec != std::errc() || end != text.data() + text.size() || !(seconds > 0) || seconds > 60) return std::nullopt;
  return seconds;
}

}  // namespace

const char* commandName(ControlKey key) {
  switch (key) {
    case ControlKey::Shift:
      return ":shift";
    case ControlKey::Numbers:
      return ":numbers";
    case ControlKey::Emoji:
      return ":emoji";
    case ControlKey::Globe:
      return ":globe";
  }
  // Reached only by a value outside the enumerators; it gives the function a result on every path.
  return ":shift";
}

// This text is kept by hand apart from the tables in parseScriptCommand, so a new command has to
// be added in both places.
const char* const kScriptHelp =
    "  a line of text  types its words, a space after each (the last waits for the next line);\n"
    "                  typed=meant types the first and judges it against the second\n"
    "  :N              taps entry N of the bar (0 is the literal reading), in place of the space\n"
    "  :del            deletes a word (the swipe to the left)\n"
    "  :back           the delete key: one character\n"
    "  :space          the space bar\n"
    "  :return         the return key\n"
    "  :keys TEXT      types TEXT's characters only, continuing the word in progress\n"
    "  :balloon C      chooses the character C from its key's balloon (e's for \u00e9: a long\n"
    "                  press on e, a slide to \u00e9), continuing the word in progress\n"
    "  :hold-del 2s    holds the delete key down for 2 seconds (it repeats: a letter, then words)\n"
    "  :mode           switches between the 1-D and the 2-D letters (the pan over the keyboard)\n"
    "  :shift          the shift key (on the numbers: to the symbols and back)\n"
    "  :numbers        the 123 key (ABC on the numbers): to the numbers and back\n"
    "  :emoji          the emoji key (on the emoji board its ABC key)\n"
    "  :globe          the next-keyboard key\n"
    "  :hold           touches stop waiting for the engine's answers (fast typing)\n"
    "  :wait           touches wait for the answers again\n"
    "  :help           this list\n"
    "  :quit           ends\n";

std::string quotedForDisplay(const std::string& text) {
  static const char* const hex = "0123456789abcdef";
  std::string out = "\"";
  for (char c : text) {
    // char may be signed, which would make the bytes of UTF-8 characters negative and so smaller
    // than 0x20. As unsigned values they are 0x80 or more and pass through unescaped, and the
    // shifts below give valid indexes into hex.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      // Two digits, high half first: the byte 0x1B is written as \x1b.
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

TypedAndMeant typedAndMeant(const std::string& word) {
  // The first '=' splits, so "a=b=c" is typed as "a" and meant as "b=c". With nothing on one side,
  // as in "=", "=b" or "a=", the '=' is an ordinary character and the word stands for itself.
  const size_t at = word.find('=');
  if (at == std::string::npos || at == 0 || at + 1 == word.size()) return {word, word};
  return {word.substr(0, at), word.substr(at + 1)};
}

ScriptCommand parseScriptCommand(const std::string& rawLine) {
  ScriptCommand command;
  const std::string line = trimmed(rawLine);
  // The command still has its default kind here, Text, so a blank line also comes back as text;
  // runLine then finds no words in it. White space before the ':' does not stop a line from being
  // a command.
  if (line.empty() || line[0] != ':') return command;
  const std::string name = line.substr(1);
  using Kind = ScriptCommand::Kind;
  static const std::pair<const char*, Kind> named[] = {
      {"quit", Kind::Quit},   {"del", Kind::Delete},    {"back", Kind::Back},
      {"space", Kind::Space}, {"return", Kind::Return}, {"hold", Kind::Hold},
      {"wait", Kind::Wait},   {"help", Kind::Help},     {"mode", Kind::Mode},
  };
  static const std::pair<const char*, ControlKey> controls[] = {
      {"shift", ControlKey::Shift},
      {"numbers", ControlKey::Numbers},
      {"emoji", ControlKey::Emoji},
      {"globe", ControlKey::Globe},
  };
  // Both tables are matched against the whole name, so "hold" here cannot capture "hold-del 2s",
  // and a plain command followed by an argument falls through to the unknown commands.
  for (const auto& [word, key] : controls) {
    if (name == word) {
      command.kind = Kind::Control;
      command.control = key;
      return command;
    }
  }
  for (const auto& [word, kind] : named) {
    if (name == word) {
      command.kind = kind;
      return command;
    }
  }
  // rfind with position 0 tests for a prefix. The bare name is accepted too, so that a missing
  // duration gets the specific message below; substr(8) is then empty, and parseHoldSeconds
  // refuses it.
  if (name == "hold-del" || name.rfind("hold-del ", 0) == 0) {
    const std::optional<double> seconds = parseHoldSeconds(trimmed(name.substr(8)));
    if (!seconds) {
      command.kind = Kind::Invalid;
      command.message = ":hold-del needs how long the key is held, such as 2s (up to 60 seconds)";
    } else {
      command.kind = Kind::HoldDelete;
      command.seconds = *seconds;
    }
  } else if (name == "balloon" || name.rfind("balloon ", 0) == 0) {
    const std::string character = trimmed(name.substr(7));
    // Counting graphemes rather than bytes lets a character of several bytes through as one. An
    // empty argument counts zero and is refused as well.
    if (platform::graphemes(character).size() != 1) {
      command.kind = Kind::Invalid;
      command.message = ":balloon needs one character, such as :balloon \u00e9";
    } else {
      command.kind = Kind::Balloon;
      command.keys = character;
    }
  } else if (name.rfind("keys ", 0) == 0 && name.size() > 5) {
    command.kind = Kind::Keys;
    // Only the one space after the name is dropped, so further leading spaces belong to the text.
    // Trailing ones went when the line was trimmed.
    command.keys = name.substr(5);
  } else {
    int index = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // Each condition refuses a different input: a lone ":" has no name, ":1x" leaves characters
    // unread, ":-1" is negative, and a number too large for int sets ec. All of them are reported
    // as unknown commands.
    if (!name.empty() && ec == std::errc() && end == name.data() + name.size() && index >= 0) {
      command.kind = ScriptCommand::Kind::Pick;
      command.candidate = index;
    } else {
      command.kind = ScriptCommand::Kind::Invalid;
      command.message = "unknown command " + quotedForDisplay(line) + " (:help lists the commands)";
    }
  }
  return command;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (isSpace(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string is valid but its content is unspecified, so it is cleared before the
      // next word is gathered.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Examples: "Hi. " gives true, "Hi " false, and an empty field true.
bool startsSentence(const std::string& textBefore) {
  const std::string text = trimmed(textBefore);
  if (text.empty()) return true;
  const char last = text.back();
  return last == '.' || last == '?' || last == '!';
}

bool cameOutAsIntended(const std::string& intended, const std::string& written, bool startsSentence) {
  if (written == intended) return true;
  if (!startsSentence) return false;
  const std::vector<std::string_view> a = platform::graphemes(intended);
  const std::vector<std::string_view> b = platform::graphemes(written);
  if (a.empty() || a.size() != b.size()) return false;
  // Only a capital added by the keyboard is forgiven: intended "hello" accepts "Hello", but
  // intended "Hello" does not accept "hello", since the lowercased 'h' differs from 'H'.
  if (platform::lowercased(b.front()) != a.front()) return false;
  // Each remainder is cut by its own first grapheme's length, because a letter and its capital may
  // take different numbers of bytes.
  return intended.substr(a.front().size()) == written.substr(b.front().size());
}

// The keyboard, the typists and the stream are held by reference, so they must outlive this
// object.
TypingScript::TypingScript(SimKeyboard& keyboard, const Typists& typists, std::ostream& out,
                           std::function<std::string()> describe)
    : session_(keyboard), typists_(typists), describe_(std::move(describe)), out_(out) {}

void TypingScript::typeLine(const std::string& line, const std::vector<std::string>& meant) {
  const std::vector<std::string> words = wordsOf(line);
  for (size_t i = 0; i < words.size(); ++i) {
    const TypedAndMeant pair = typedAndMeant(words[i]);
    // An entry in `meant` takes precedence over the part after '='; the words beyond its end fall
    // back to their own pair.
    typeWord(pair.typed, i < meant.size() ? meant[i] : pair.meant, i);
    finishWord();
  }
  ++lineIndex_;
}

void TypingScript::typeWord(const std::string& word, const std::string& meant, std::uint64_t wordIndex) {
  TypedWord typed;
  typed.intended = meant;
  // This must be read before the first tap, as the taps put the word itself before the cursor.
  typed.startsSentence = startsSentence(session_.textField().textBeforeCursor());
  const WordTaps taps = typist().type(word, lineIndex_, wordIndex);
  for (const KeyTap& tap : taps.before) session_.tap(tap);
  for (const KeyTap& tap : taps.letters) session_.tap(tap);
  // What the bar offers for the letters' taps.
  typed.offered = session_.bar();
  // The offer was copied before these taps because punctuation can make the keyboard space by
  // itself, after which the bar need no longer belong to this word.
  for (const KeyTap& tap : taps.after) session_.tap(tap);

  out_ << quotedForDisplay(word);
  if (meant != word) out_ << " (meant " << quotedForDisplay(meant) << ")";
  out_ << ": taps read " << quotedForDisplay(typed.offered.literal.value_or("")) << "; candidates:";
  if (typed.offered.candidates.empty()) out_ << " (none)";
  for (size_t i = 0; i < typed.offered.candidates.size(); ++i) {
    out_ << (i == 0 ? " " : ", ") << quotedForDisplay(typed.offered.candidates[i]);
  }
  out_ << "\n";
  for (const std::string& character : session_.takeUntypeable()) {
    out_ << "  no key types " << quotedForDisplay(character) << ": left out\n";
  }
  pending_ = std::move(typed);
}

void TypingScript::finishWord(Ending ending, int candidate) {
  // With no word waiting this does nothing, so callers need not check first.
  if (!pending_) return;
  TypedWord typed = std::move(*pending_);
  pending_.reset();
  switch (ending) {
    case Ending::Pick:
      session_.pickCandidate(candidate);
      break;
    case Ending::SpaceBar:
      session_.space();
      break;
    case Ending::Return:
      session_.returnKey();
      break;
    case Ending::Space:
      // After a comma or full stop the keyboard has spaced already; a person sees it and goes on.
      if (!endsWithSpace(session_.textField().textBeforeCursor())) session_.space();
      break;
  }
  WordOutcome outcome;
  outcome.intended = typed.intended;
  outcome.literal = typed.offered.literal.value_or("");
  outcome.candidates = typed.offered.candidates;
  // Read only after the ending key, since picking a candidate or spacing can replace the text that
  // the taps left in the field.
  outcome.written = lastWordBefore(session_.textField().textBeforeCursor());
  outcome.asIntended = cameOutAsIntended(outcome.intended, outcome.written, typed.startsSentence);
  out_ << "  wrote " << quotedForDisplay(outcome.written)
       << (outcome.asIntended ? " (as intended)" : " (not as intended)");
  if (ending == Ending::Pick) out_ << ", candidate " << candidate << " of the bar";
  if (ending == Ending::Return) out_ << ", then return";
  out_ << "\n";
  printField();
  outcomes_.push_back(std::move(outcome));
}

bool TypingScript::runLine(const std::string& rawLine) {
  std::string line = rawLine;
  if (line.find('\0') != std::string::npos) {
    // A NUL cannot be typed; dropping it silently would lose the words it joins.
    out_ << "orvala-sim: the line holds a NUL character, typed as a space\n";
    for (char& c : line) {
      if (c == '\0') c = ' ';
    }
  }
  const ScriptCommand command = parseScriptCommand(line);
  using Kind = ScriptCommand::Kind;
  // The kinds treat a waiting word in three ways: text, an existing pick, space and return finish
  // and record it; deletions, :keys, :balloon, :mode and the control keys drop it from the report;
  // :hold, :wait, :help and invalid lines leave it waiting.
  switch (command.kind) {
    case Kind::Text: {
      const std::vector<std::string> words = wordsOf(line);
      // A blank line returns before finishWord, so the waiting word keeps waiting.
      if (words.empty()) return true;
      // The previous line's last word gets its space now, before the first tap of this line.
      finishWord();
      for (size_t i = 0; i < words.size(); ++i) {
        const TypedAndMeant pair = typedAndMeant(words[i]);
        typeWord(pair.typed, pair.meant, i);
        // The last word stays in pending_ so that the next line can decide how it ends. For
        // "teh=the cat", "teh" is finished here and "cat" is left waiting.
        if (i + 1 < words.size()) finishWord();
      }
      ++lineIndex_;
      printBar();
      return true;
    }
    case Kind::Pick: {
      const CandidateBar bar = session_.bar();
      // Entry 0 needs a literal reading; the others count from 1, so a bar with three candidates
      // accepts 1 to 3. The check uses the bar as it is now, not the offer saved with the word.
      const bool exists = command.candidate == 0 ? bar.literal.has_value()
                                                 : command.candidate <= static_cast<int>(bar.candidates.size());
      if (!exists) {
        out_ << "orvala-sim: the bar has no candidate " << command.candidate << "\n";
        return true;
      }
      if (pending_) {
        finishWord(Ending::Pick, command.candidate);
      } else {
        session_.pickCandidate(command.candidate);
        printField();
      }
      printBar();
      return true;
    }
    case Kind::Delete:
      // A word still waiting for its space is the word in progress: the deletion takes it back.
      pending_.reset();
      session_.deleteWord();
      printField();
      // What the keyboard offers now: the deleted word's candidates, to put it back.
      printBar(" (offering the deleted word back)");
      return true;
    case Kind::HoldDelete: {
      pending_.reset();
      const platform::Status held = session_.holdDelete(command.seconds);
      if (!held) out_ << "orvala-sim: " << held.message() << "\n";
      printField();
      printBar();
      return true;
    }
    case Kind::Mode:
    case Kind::Control:
      // The word waiting for its space is still being edited: the key goes in after it.
      pending_.reset();
      printChange(command.kind == Kind::Mode ? session_.switchMode() : session_.pressControl(command.control));
      return true;
    case Kind::Balloon: {
      // Like :keys, it continues the word in progress.
      pending_.reset();
      const std::string lower = platform::lowercased(command.keys);
      // The second argument asks for upper case: "É" differs from its lowercased form and gives
      // true, "é" gives false.
      const platform::Status chosen = session_.chooseFromBalloon(command.keys, lower != command.keys);
      if (!chosen) out_ << "orvala-sim: " << chosen.message() << "\n";
      printField();
      printBar();
      return true;
    }
    case Kind::Back:
    case Kind::Keys:
      // The word waiting for its space is still being edited: it gets no report of its own.
      pending_.reset();
      if (command.kind == Kind::Back) {
        session_.deleteCharacter();
      } else {
        // The text goes to the typist as a single word with index 0, inner spaces included, and
        // uses up a line index of its own.
        const WordTaps taps = typist().type(command.keys, lineIndex_++, 0);
        for (const auto* part : {&taps.before, &taps.letters, &taps.after}) {
          for (const KeyTap& tap : *part) session_.tap(tap);
        }
      }
      printField();
      printBar();
      return true;
    case Kind::Space:
    case Kind::Return:
      if (pending_) {
        finishWord(command.kind == Kind::Space ? Ending::SpaceBar : Ending::Return);
      } else {
        command.kind == Kind::Space ? session_.space() : session_.returnKey();
        printField();
      }
      printBar();
      return true;
    case Kind::Hold:
    case Kind::Wait:
      session_.setAwaitsAnswers(command.kind == Kind::Wait);
      out_ << (command.kind == Kind::Hold ? "  touches no longer wait for the engine's answers\n"
                                          : "  touches wait for the engine's answers\n");
      // Going back to waiting can bring in answers that were still due, so the field and bar are
      // shown again.
      if (command.kind == Kind::Wait) {
        printField();
        printBar();
      }
      return true;
    case Kind::Help:
      out_ << kScriptHelp;
      return true;
    case Kind::Quit:
      return false;
    case Kind::Invalid:
      out_ << "orvala-sim: " << command.message << "\n";
      return true;
  }
  return true;
}

void TypingScript::runLines(std::istream& in, bool interactive) {
  if (interactive) out_ << "Type a line of text, or :help for the commands.\n";
  std::string line;
  while (true) {
    if (interactive) out_ << "> " << std::flush;
    // The end of input and ":quit" both leave the loop here, so the last word gets its space
    // either way.
    if (!std::getline(in, line) || !runLine(line)) break;
  }
  finishWord();
}

void TypingScript::printBar(const char* note) {
  const CandidateBar bar = session_.bar();
  out_ << "  bar:";
  if (!bar.literal && bar.candidates.empty()) out_ << " (empty)";
  if (bar.literal) out_ << " [0] " << quotedForDisplay(*bar.literal);
  for (size_t i = 0; i < bar.candidates.size(); ++i)
    out_ << " [" << i + 1 << "] " << quotedForDisplay(bar.candidates[i]);
  // An empty bar offers nothing that the note could describe, so the note is left out.
  if ((bar.literal || !bar.candidates.empty()) && note) out_ << note;
  out_ << "\n";
}

void TypingScript::printChange(const platform::Status& status) {
  if (!status) out_ << "orvala-sim: " << status.message() << "\n";
  // Calling an empty std::function throws, so the description is optional only through this test.
  if (describe_) out_ << "  keyboard: " << describe_() << "\n";
  printField();
  printBar();
}

void TypingScript::printField() {
  const platform::HostTextField& field = session_.textField();
  std::string shown = field.textBeforeCursor();
  // The '|' marks the cursor and appears only when text follows it, as in "ab|cd".
  if (!field.textAfterCursor().empty()) shown += "|" + field.textAfterCursor();
  out_ << "  field: " << quotedForDisplay(shown) << "\n";
}

void TypingScript::printSummary() {
  out_ << "text: " << quotedForDisplay(session_.textField().text()) << "\n";
  size_t right = 0;
  for (const WordOutcome& outcome : outcomes_) right += outcome.asIntended ? 1 : 0;
  out_ << "words as intended: " << right << " of " << outcomes_.size();
  // Adding half the divisor rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67. The
  // test for an empty list also prevents a division by zero.
  if (!outcomes_.empty()) out_ << " (" << (100 * right + outcomes_.size() / 2) / outcomes_.size() << "%)";
  out_ << "\n";
}

}  // namespace orvalasim
