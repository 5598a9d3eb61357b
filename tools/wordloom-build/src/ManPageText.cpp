/*
 * Reduces the troff source of a manual page to plain prose with blank lines between paragraphs.
 * manPageText goes through the page line by line, separating requests from text. Text lines pass
 * through withoutEscapes and then withoutCode; the arguments of font macros have their quotes
 * removed first and then take the same path. Escapes must go before code is looked for, since a
 * backslash left in a piece would mark it as code. The escape helpers share an index into the
 * line, which each moves past what it has consumed.
 */
#include "tools/wordloom-build/src/ManPageText.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace wordloombuild {
namespace {

std::string utf8Of(char32_t c) {
  std::string out;
  icu::UnicodeString(static_cast<UChar32>(c)).toUTF8String(out);
  return out;
}

// "u00E9", "u0065_0301": code points in hexadecimal; empty when the name is not of that form.
std::string unicodeName(std::string_view name) {
  // The shortest accepted name is "u" and four digits, as in "u00E9".
  if (name.size() < 5 || name[0] != 'u') return "";
  std::string out;
  size_t i = 1;
  while (i < name.size()) {
    size_t end = name.find('_', i);
    if (end == std::string_view::npos) end = name.size();
    const std::string digits(name.substr(i, end - i));
    // This check keeps std::stoul from throwing: the digits are valid hexadecimal, and at most six
    // of them cannot overflow.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return "";
    out += utf8Of(static_cast<char32_t>(std::stoul(digits, nullptr, 16)));
    // Steps over the underscore, so "u0065_0301" yields "e" and then the combining acute accent.
    i = end + 1;
  }
  return out;
}

// "'e" (é), "`a" (à), "^o" (ô), ":u" (ü), "~n" (ñ), ",c" (ç): a letter and an accent, written
// as the letter and its combining mark (the reader's NFC joins them).
std::string accentedLetter(std::string_view name) {
  // Names such as "aq" also pass this test, but their first character is no accent, so they fall
  // through to the empty result and are looked up in the table of names.
  if (name.size() != 2 || !std::isalpha(static_cast<unsigned char>(name[1]))) return "";
  static const std::pair<char, char32_t> kMarks[] = {{'\'', 0x301}, {'`', 0x300}, {'^', 0x302},
                                                     {':', 0x308},  {'~', 0x303}, {',', 0x327}};
  for (const auto& [accent, mark] : kMarks)
    if (name[0] == accent) return std::string(1, name[1]) + utf8Of(mark);
  return "";
}

// The named characters that matter for words; others are dropped.
std::string namedCharacter(std::string_view name) {
  // An empty string means "not of this form" from both helpers, so the next form is tried.
  if (std::string u = unicodeName(name); !u.empty()) return u;
  if (std::string a = accentedLetter(name); !a.empty()) return a;
  static const std::pair<const char*, const char*> kNames[] = {
      {"aq", "'"},  {"cq", "'"}, {"oq", "'"}, {"dq", "\""}, {"lq", "\""}, {"rq", "\""}, {"Fo", "«"}, {"Fc", "»"},
      {"fo", "‹"},  {"fc", "›"}, {"em", "—"}, {"en", "–"},  {"hy", "-"},  {"mi", "-"},  {"ti", "~"}, {"bu", "•"},
      {"co", "©"},  {"rg", "®"}, {"dg", "†"}, {"sc", "§"},  {"ss", "ß"},  {"bq", "„"},  {"Bq", "„"}, {".", "."},
      {"rs", "\\"}, {"at", "@"}, {"sl", "/"}, {"ba", "|"},  {"ha", "^"},  {"ga", "`"},  {"lB", "["}, {"rB", "]"},
      {"lC", "{"},  {"rC", "}"}, {"la", "<"}, {"ra", ">"},  {"Do", "$"},  {"Po", "£"},  {"Eu", "€"}, {"de", "°"},
      {"mu", "×"},  {"di", "÷"}, {"pl", "+"}, {"eq", "="},  {"fm", "′"},  {"sd", "″"},  {"oe", "œ"}, {"OE", "Œ"},
      {"ae", "æ"},  {"AE", "Æ"}, {"o/", "ø"}, {"O/", "Ø"},  {"oa", "å"},  {"AO", "Å"}};
  for (const auto& [n, text] : kNames)
    if (name == n) return text;
  return "";
}

// The argument of an escape that takes one: "(xx", "[name]", or a single character.
std::string_view escapeArgument(std::string_view line, size_t& i) {
  // On entry `i` stands on the first character of the argument, and on return just after its last.
  // For "(aq" it moves by three and "aq" is returned.
  if (i >= line.size()) return {};
  if (line[i] == '(') {
    const std::string_view arg = line.substr(i + 1, 2);
    // A line cut off inside the name must not push `i` past its end, as later substr calls would
    // throw.
    i = std::min(line.size(), i + 3);
    return arg;
  }
  if (line[i] == '[') {
    const size_t close = line.find(']', i);
    // Without a closing bracket the rest of the line is taken as the name.
    const size_t end = close == std::string_view::npos ? line.size() : close;
    const std::string_view arg = line.substr(i + 1, end - i - 1);
    i = std::min(line.size(), end + 1);
    return arg;
  }
  return line.substr(i++, 1);
}

// Skips an argument in quotes of its own delimiter ("\w'text'", "\h'1n'").
void skipDelimited(std::string_view line, size_t& i) {
  if (i >= line.size()) return;
  const char delimiter = line[i];
  // Whatever character comes first is the delimiter. When it does not occur again, the rest of the
  // line is skipped.
  const size_t close = line.find(delimiter, i + 1);
  i = close == std::string_view::npos ? line.size() : close + 1;
}

std::string withoutEscapes(std::string_view line) {
  std::string out;
  for (size_t i = 0; i < line.size();) {
    const char c = line[i++];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= line.size()) break;  // a line ending in "\" continues on the next: nothing to add
    // From here `i` stands after the escape's letter, where its argument starts if it has one.
    const char e = line[i++];
    switch (e) {
      case '"':
      case '#':
        return out;  // a comment to the end of the line
      case '-':
        out += '-';
        break;
      case ' ':
      case '~':
      case '0':
        out += ' ';
        break;
      case 'e':
      case '\\':
        out += '\\';
        break;
      case '(':
      case '[':
        // Steps back onto the bracket, which escapeArgument needs to see to tell the two-character
        // form from the bracketed one.
        --i;
        out += namedCharacter(escapeArgument(line, i));
        break;
      case 'C':
        skipDelimited(line, i);
        break;
      case 'f':
      case '*':
      case 'n':
      case 'F':
      case 'm':
      case 'M':
      case 'Y':
      case 'g':
      case 'k':
        // The sign of a form like "\n+x" comes before the register name. Left in place, it would
        // be taken as the whole name and the "x" would end up in the text.
        if (e == 'n' && i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
        escapeArgument(line, i);
        break;
      case 's':
        // A size change may be signed, and is either bracketed or plain digits: "\s-1WORD\s0"
        // leaves just "WORD".
        if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
        if (i < line.size() && (line[i] == '(' || line[i] == '[')) {
          escapeArgument(line, i);
        } else {
          while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
        }
        break;
      case 'h':
      case 'v':
      case 'w':
      case 'o':
      case 'b':
      case 'l':
      case 'L':
      case 'x':
      case 'D':
      case 'X':
      case 'N':
      case 'R':
      case 'Z':
      case 'A':
      case 'B':
        // The whole quoted argument goes, including any text inside it, since widths, motions and
        // drawing commands are not prose.
        skipDelimited(line, i);
        break;
      case '$':
        escapeArgument(line, i);
        break;
      default:
        // "\&", "\,", "\/", "\|", "\^", "\:", "\%", "\c", "\t", "\a" and the like print nothing
        // a reader would type.
        if (e == '.' || e == '\'' || e == '`') out += e;
        break;
    }
  }
  return out;
}

// The arguments of a request line, quotes removed, joined by blanks.
std::string requestArguments(std::string_view rest) {
  std::string out, word;
  bool quoted = false;
  // Runs one step past the end, where a made-up blank completes a last word that stands outside
  // quotes.
  for (size_t i = 0; i <= rest.size(); ++i) {
    const char c = i < rest.size() ? rest[i] : ' ';
    if (c == '"') {
      // Quotes only switch the state and are not copied, so blanks between them stay in the word:
      // "\"foo bar\" baz" gives "foo bar baz".
      quoted = !quoted;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (!word.empty()) out += (out.empty() ? "" : " ") + word;
      word.clear();
    } else {
      word += c;
    }
  }
  return out;
}

// A blank-separated piece that is code rather than prose: an option ("-a", "--all", "[-l]"), a
// path, an assignment or an identifier ("/etc/passwd", "TAILLE=M", "st_mode", "$HOME").
bool isCode(std::string_view piece) {
  // Opening brackets and quotes are passed over first, so "[-l]" is seen to start with a hyphen. A
  // piece made of nothing else is not code.
  const size_t first = piece.find_first_not_of("[(\"'«");
  if (first == std::string_view::npos) return false;
  // A hyphen counts only at the start and with something after it: "-a" is code, while a lone "-"
  // and "well-known" are not.
  if (piece[first] == '-' && first + 1 < piece.size() && piece[first + 1] != ' ') return true;
  return piece.find_first_of("/\\=_@<>{}$|#*") != std::string_view::npos;
}

// Splitting on blanks also collapses runs of them, and a line that holds only code comes back
// empty.
std::string withoutCode(const std::string& text) {
  std::string out;
  std::istringstream pieces(text);
  std::string piece;
  while (pieces >> piece)
    if (!isCode(piece)) out += (out.empty() ? "" : " ") + piece;
  return out;
}

bool isOneOf(std::string_view name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

}  // namespace

std::string manPageText(std::string_view troff) {
  std::string out;
  // This view outlives the line it was set on, so it must refer to string literals and not to
  // `name`, which points into the `line` buffer that the next getline overwrites.
  std::string_view skipUntil;  // the request that ends a left-out block
  std::istringstream lines{std::string(troff)};
  std::string line;
  auto paragraph = [&out] {
    // Tops the text up to a single blank line: "text\n" gains one newline, and a second call in a
    // row adds nothing. No blank line is put at the very start.
    if (!out.empty() && !out.ends_with("\n\n")) out += out.ends_with("\n") ? "\n" : "\n\n";
  };
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool request = !line.empty() && (line[0] == '.' || line[0] == '\'');
    std::string_view name, rest;
    if (request) {
      std::string_view body = std::string_view(line).substr(1);
      // Blanks may stand between the control character and the request name. On a line with
      // nothing else, std::min turns npos into the full size and the name comes out empty.
      body.remove_prefix(std::min(body.find_first_not_of(" \t"), body.size()));
      const size_t end = std::min(body.find_first_of(" \t"), body.size());
      name = body.substr(0, end);
      rest = body.substr(end);
    }
    // Tested before anything else, so requests and text inside a left-out block have no effect.
    // Only the awaited request ends the block; without it the rest of the page is left out.
    if (!skipUntil.empty()) {
      if (request && name == skipUntil) skipUntil = {};
      continue;
    }
    if (!request) {
      const std::string text = withoutCode(withoutEscapes(line));
      // An empty result ends the paragraph, whether the line was blank or had nothing left after
      // removal.
      if (text.empty()) {
        paragraph();
      } else {
        out += text;
        out += '\n';
      }
      continue;
    }
    // The paragraph is closed as the block opens, so the prose before and after it does not run
    // together.
    if (name == "nf") {
      skipUntil = "fi";
      paragraph();
    } else if (name == "EX") {
      skipUntil = "EE";
      paragraph();
    } else if (name == "TS") {
      skipUntil = "TE";
      paragraph();
    } else if (name == "de" || name == "de1" || name == "am") {
      // A macro definition ends with "..": the first dot is taken as the control character, which
      // leaves "." as the request name.
      skipUntil = ".";
    } else if (isOneOf(name, {"B", "I", "BR", "RB", "IR", "RI", "BI", "IB", "SM", "SB", "UR", "MT"})) {
      const std::string text = withoutCode(withoutEscapes(requestArguments(rest)));
      // Unlike an empty text line, a font macro left with nothing does not end the paragraph, so a
      // sentence goes on around an option such as ".B --all".
      if (!text.empty()) out += text + '\n';
    } else if (isOneOf(name, {"PP", "LP", "P",  "TP", "IP", "HP", "SH", "SS", "sp", "br", "RS",
                              "RE", "TH", "in", "ti", "bp", "SY", "YS", "TQ", "ne", "Sh", "Pp"})) {
      // `rest` is not used here, which is how the words of headings and the title line are left
      // out. A request in none of these branches adds nothing, not even a paragraph break.
      paragraph();
    }
  }
  return out;
}

}  // namespace wordloombuild
