/*
 * Turns one line of a run script into a checked command, or into nothing for a blank line or a
 * comment. The line is split into words, the first word is looked up in a table of verbs with
 * their argument counts, and then the verb's own rules are applied. Words of a free text are
 * joined again on the way, so later checks see the final argument. The session that runs a command
 * relies on these checks: it indexes words and unwraps points without testing them again.
 */
#include "Orvala/Program/AppScript.h"

#include <charconv>
#include <map>

namespace orvala::program {

namespace {

// Words split at spaces; a double-quoted word may hold spaces ("\"" inside is a quote).
platform::Result<std::vector<std::string>> splitWords(std::string_view line) {
  // A quotation mark counts only at the start of a word; inside an unquoted word it is an ordinary
  // character. A closing quote ends the word at once, so "ab"cd gives the two words ab and cd, and
  // "" gives one empty word.
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        word += line[i++];
      }
      if (!closed) return platform::Error{"unclosed quotation mark"};
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

// The whole text must be the number: from_chars skips no leading spaces, and the end pointer has
// to reach the end of the text. So "12px", " 12" and an empty text all give nothing, whatever the
// locale.
std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::pair<double, double>> parsePoint(const std::string& text) {
  // Only the first comma splits. "10,20" gives 10 and 20; in "1,2,3" the second part is "2,3",
  // which is no number, so the whole is no point.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto x = parseNumber(std::string_view(text).substr(0, comma));
  const auto y = parseNumber(std::string_view(text).substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::make_pair(*x, *y);
}

platform::Result<std::optional<ScriptCommand>> parseScriptLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
  auto split = splitWords(line);
  if (!split) return platform::Error{split.message()};
  std::vector<std::string> words = std::move(split).value();
  // The comment mark is looked for in the first word only, so a # further along is part of an
  // argument.
  if (words.empty() || words.front().starts_with("#")) return std::optional<ScriptCommand>();
  // The kept line has lost its trailing spaces and line ends but still has its quotes; the session
  // echoes it and names it in error messages.
  ScriptCommand command{words.front(), {words.begin() + 1, words.end()}, std::string(line)};
  // Verb -> the number of words it takes at least (and at most; -1: any).
  static const std::map<std::string, std::pair<int, int>> verbs = {{"tap", {1, -1}},
                                                                   {"swipe", {1, 3}},
                                                                   {"scroll", {1, 1}},
                                                                   {"type", {1, -1}},
                                                                   {"back", {0, 0}},
                                                                   {"wait", {1, 1}},
                                                                   {"wait-for", {1, -1}},
                                                                   {"idle", {1, 1}},
                                                                   {"background", {0, 0}},
                                                                   {"foreground", {0, 0}},
                                                                   {"add-keyboard", {0, 0}},
                                                                   {"remove-keyboard", {0, 0}},
                                                                   {"forget-keyboards", {0, 0}},
                                                                   {"screenshot", {1, 1}},
                                                                   {"install-app", {1, 1}},
                                                                   {"share", {0, -1}},
                                                                   {"show", {0, 0}},
                                                                   {"quit", {0, 0}}};
  const auto verb = verbs.find(command.verb);
  if (verb == verbs.end()) {
    return platform::Error{"unknown command \"" + command.verb + "\""};
  }
  const int count = static_cast<int>(command.words.size());
  // The lower bound is what makes reading words[0] valid below for the verbs that need an
  // argument. "share" may have none, so its words can be empty.
  if (count < verb->second.first || (verb->second.second >= 0 && count > verb->second.second)) {
    return platform::Error{"wrong number of arguments for \"" + command.verb + "\""};
  }
  // A row swipe is checked apart from the others because its second word is a section, not a
  // point. Three words are the limit, so a title of several words needs quotes here.
  if (command.verb == "swipe" && command.words[0] == "row") {
    if (command.words.size() != 2 && command.words.size() != 3) {
      return platform::Error{"swipe row takes a section and a title, or section.row"};
    }
  } else if (command.verb == "swipe" &&
             (command.words.size() > 2 ||
              (command.words[0] != "left" && command.words[0] != "right" && command.words[0] != "down") ||
              (command.words.size() == 2 && !parsePoint(command.words[1])))) {
    return platform::Error{"swipe takes left, right or down, and a point it passes through"};
  }
  // The session converts these words with std::stod and no check of its own, so text that is no
  // number has to be stopped here.
  if ((command.verb == "wait" || command.verb == "idle") && !parseNumber(command.words[0])) {
    return platform::Error{command.verb + " takes a number"};
  }
  if (command.verb == "scroll" && !parseNumber(command.words[0]) && !parsePoint(command.words[0])) {
    return platform::Error{"scroll takes a number, or a point X,Y"};
  }
  // Several words of a name or a text are one, as written with single spaces.
  const bool tapsAPlace = command.verb == "tap" &&
                          (command.words[0] == "row" || command.words[0] == "item" || command.words[0] == "header");
  // "tap Get started" becomes the one word "Get started". Rows, items and headers keep their words
  // apart because each has its own meaning. Since "tap 10, 20" joins to "10, 20", whose second
  // part starts with a space, it is a name and not a point.
  if ((command.verb == "tap" || command.verb == "type" || command.verb == "share" || command.verb == "wait-for") &&
      command.words.size() > 1 && !tapsAPlace) {
    std::string joined;
    for (const auto& w : command.words) joined += (joined.empty() ? "" : " ") + w;
    command.words = {joined};
  }
  if (command.verb == "tap" && command.words[0] == "row" && command.words.size() != 2 && command.words.size() != 3) {
    return platform::Error{"tap row takes a section, section.row, or a section and a title"};
  }
  // "row 2.1 Title" would name the row twice, by number and by title, so it is refused; "row 2
  // Title" passes.
  if ((command.verb == "tap" || command.verb == "swipe") && command.words[0] == "row" && command.words.size() == 3 &&
      command.words[1].find('.') != std::string::npos) {
    return platform::Error{"a row by its title takes a section without a row number"};
  }
  if (command.verb == "tap" && command.words[0] == "item" && command.words.size() != 2) {
    return platform::Error{"tap item takes section.item"};
  }
  // The size is tested first, so words[1] is read only when it exists. A header name of several
  // words needs quotes, as it was not joined above.
  if (command.verb == "tap" && command.words[0] == "header" &&
      (command.words.size() != 3 || !parseNumber(command.words[1]))) {
    return platform::Error{"tap header takes a section and a name"};
  }
  return std::optional(std::move(command));
}

}  // namespace orvala::program
