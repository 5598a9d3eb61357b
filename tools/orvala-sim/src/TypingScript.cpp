#include "tools/orvala-sim/src/TypingScript.h"

#include <charconv>
#include <iomanip>
#include <istream>
#include <ostream>
#include <sstream>

#include "Platform/foundation/Characters.h"

namespace orvalasim {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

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
  const std::vector<std::string> words = wordsOf(textBeforeCursor);
  return words.empty() ? std::string() : words.back();
}

std::string quoted(const std::string& text) {
  std::ostringstream out;
  out << std::quoted(text);
  return out.str();
}

}  // namespace

ScriptCommand parseScriptCommand(const std::string& rawLine) {
  ScriptCommand command;
  const std::string line = trimmed(rawLine);
  if (line.empty() || line[0] != ':') return command;
  const std::string name = line.substr(1);
  if (name == "quit") {
    command.kind = ScriptCommand::Kind::Quit;
  } else if (name == "del") {
    command.kind = ScriptCommand::Kind::Delete;
  } else {
    int index = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (!name.empty() && ec == std::errc() && end == name.data() + name.size() && index >= 0) {
      command.kind = ScriptCommand::Kind::Pick;
      command.candidate = index;
    } else {
      command.kind = ScriptCommand::Kind::Invalid;
      command.message = "unknown command '" + line + "' (:N picks candidate N, :del deletes a word, :quit ends)";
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
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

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
  if (platform::lowercased(b.front()) != a.front()) return false;
  return intended.substr(a.front().size()) == written.substr(b.front().size());
}

TypingScript::TypingScript(KeyboardSession& session, const SimulatedTypist& typist, std::ostream& out)
    : session_(session), typist_(typist), out_(out) {}

void TypingScript::typeLine(const std::string& line) {
  const std::vector<std::string> words = wordsOf(line);
  for (size_t i = 0; i < words.size(); ++i) {
    typeWord(words[i], i);
    finishWord();
  }
  ++lineIndex_;
}

void TypingScript::typeWord(const std::string& word, std::uint64_t wordIndex) {
  TypedWord typed;
  typed.intended = word;
  typed.startsSentence = startsSentence(session_.textField().textBeforeCursor());
  const WordTaps taps = typist_.type(word, lineIndex_, wordIndex);
  for (const KeyTap& tap : taps.before) session_.tap(tap);
  for (const KeyTap& tap : taps.letters) session_.tap(tap);
  // What the bar offers for the letters' taps.
  typed.offered = session_.bar();
  for (const KeyTap& tap : taps.after) session_.tap(tap);

  out_ << quoted(word) << ": taps read " << quoted(typed.offered.literal.value_or("")) << "; candidates:";
  if (typed.offered.candidates.empty()) out_ << " (none)";
  for (size_t i = 0; i < typed.offered.candidates.size(); ++i) {
    out_ << (i == 0 ? " " : ", ") << typed.offered.candidates[i];
  }
  out_ << "\n";
  pending_ = std::move(typed);
}

void TypingScript::finishWord(std::optional<int> candidate) {
  if (!pending_) return;
  TypedWord typed = std::move(*pending_);
  pending_.reset();
  if (candidate) {
    session_.pickCandidate(*candidate);
  } else if (!endsWithSpace(session_.textField().textBeforeCursor())) {
    // After a comma or full stop the keyboard has spaced already; a person sees it and goes on.
    session_.space();
  }
  WordOutcome outcome;
  outcome.intended = typed.intended;
  outcome.literal = typed.offered.literal.value_or("");
  outcome.candidates = typed.offered.candidates;
  outcome.written = lastWordBefore(session_.textField().textBeforeCursor());
  outcome.asIntended = cameOutAsIntended(outcome.intended, outcome.written, typed.startsSentence);
  out_ << "  wrote " << quoted(outcome.written) << (outcome.asIntended ? " (as intended)" : " (not as intended)");
  if (candidate) out_ << ", candidate " << *candidate << " of the bar";
  out_ << "\n";
  printField();
  outcomes_.push_back(std::move(outcome));
}

bool TypingScript::runLine(const std::string& line) {
  const ScriptCommand command = parseScriptCommand(line);
  switch (command.kind) {
    case ScriptCommand::Kind::Text: {
      const std::vector<std::string> words = wordsOf(line);
      if (words.empty()) return true;
      finishWord();
      for (size_t i = 0; i < words.size(); ++i) {
        typeWord(words[i], i);
        if (i + 1 < words.size()) finishWord();
      }
      ++lineIndex_;
      printBar();
      return true;
    }
    case ScriptCommand::Kind::Pick: {
      const CandidateBar bar = session_.bar();
      const bool exists = command.candidate == 0 ? bar.literal.has_value()
                                                 : command.candidate <= static_cast<int>(bar.candidates.size());
      if (!exists) {
        out_ << "the bar has no candidate " << command.candidate << "\n";
        return true;
      }
      if (pending_) {
        finishWord(command.candidate);
      } else {
        session_.pickCandidate(command.candidate);
        printField();
      }
      printBar();
      return true;
    }
    case ScriptCommand::Kind::Delete:
      // A word still waiting for its space is the word in progress: the deletion takes it back.
      pending_.reset();
      session_.deleteWord();
      printField();
      printBar();
      return true;
    case ScriptCommand::Kind::Quit:
      return false;
    case ScriptCommand::Kind::Invalid:
      out_ << command.message << "\n";
      return true;
  }
  return true;
}

void TypingScript::runLines(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    if (!runLine(line)) break;
  }
  finishWord();
}

void TypingScript::printBar() {
  const CandidateBar bar = session_.bar();
  out_ << "  bar:";
  if (!bar.literal && bar.candidates.empty()) out_ << " (empty)";
  if (bar.literal) out_ << " [0] " << *bar.literal;
  for (size_t i = 0; i < bar.candidates.size(); ++i) out_ << " [" << i + 1 << "] " << bar.candidates[i];
  out_ << "\n";
}

void TypingScript::printField() {
  const platform::HostTextField& field = session_.textField();
  std::string shown = field.textBeforeCursor();
  if (!field.textAfterCursor().empty()) shown += "|" + field.textAfterCursor();
  out_ << "  field: " << quoted(shown) << "\n";
}

void TypingScript::printSummary() {
  out_ << "text: " << quoted(session_.textField().text()) << "\n";
  size_t right = 0;
  for (const WordOutcome& outcome : outcomes_) right += outcome.asIntended ? 1 : 0;
  out_ << "words as intended: " << right << " of " << outcomes_.size();
  if (!outcomes_.empty()) out_ << " (" << (100 * right + outcomes_.size() / 2) / outcomes_.size() << "%)";
  out_ << "\n";
}

}  // namespace orvalasim
