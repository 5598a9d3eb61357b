/*
 * Turns corpus files of several formats into normalised sentences, and finds such files in
 * folders. The list functions walk a folder, tag the files they accept with a format and sort
 * them; readCorpusSentences later chooses the reader by that tag. A listing that finds nothing is
 * an error, just like one that fails. The order of the lists matters, because collectCorpora holds
 * out sentences by their position in reading order.
 */
#include "tools/wordloom-build/src/CorpusReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/FileInput.h"
#include "tools/wordloom-build/src/ManPageText.h"
#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

// The tokens written without a space before them. The closing quote is still in its two-apostrophe
// form here, as detagBrownLine asks before it replaces it.
bool attachesToPrevious(const std::string& word) {
  static const char* const kClosing[] = {",", ".", ";", ":", "!", "?", ")", "]", "''", "'"};
  return std::any_of(std::begin(kClosing), std::end(kClosing), [&](const char* p) { return word == p; });
}

// The counterpart for opening marks: the word after one of these gets no space before it.
bool attachesToNext(const std::string& word) { return word == "``" || word == "(" || word == "["; }

// Takes each line as one sentence and so needs no splitter. Blank lines yield nothing but are
// still counted, which keeps the line number in an error message true to the file.
std::vector<std::string> readBrown(const std::filesystem::path& path, const std::string& text) {
  std::vector<std::string> sentences;
  std::istringstream lines(text);
  std::string line;
  size_t lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::string sentence = normalizeText(detagBrownLine(line, path, lineNumber));
    if (!sentence.empty()) sentences.push_back(std::move(sentence));
  }
  return sentences;
}

std::vector<std::string> readJson(const std::filesystem::path& path, const std::string& text,
                                  const SentenceSplitter& splitter) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw BuildError::inFile(path, std::string("malformed JSON: ") + e.what());
  }
  if (!doc.is_array()) throw BuildError::inFile(path, "expected a JSON array of sentence strings");
  std::vector<std::string> sentences;
  for (size_t i = 0; i < doc.size(); ++i) {
    if (!doc[i].is_string()) throw BuildError::inFile(path, "element " + std::to_string(i) + " is not a string");
    // An element may hold several sentences, so each string is split again and the result can be
    // longer than the array.
    for (auto& s : splitter.split(normalizeText(doc[i].get_ref<const std::string&>())))
      sentences.push_back(std::move(s));
  }
  return sentences;
}

// Collects lines until a "%" line ends the entry. Entries are split one at a time, so no sentence
// can run from one fortune into the next.
std::vector<std::string> readFortunes(const std::string& text, const SentenceSplitter& splitter) {
  std::vector<std::string> sentences;
  std::istringstream lines(text);
  std::string line, entry;
  auto flush = [&] {
    for (auto& s : splitter.split(normalizeText(entry))) sentences.push_back(std::move(s));
    entry.clear();
  };
  while (std::getline(lines, line)) {
    // The second form is the separator in a file with CRLF line ends, where getline leaves the
    // carriage return on the line.
    if (line == "%" || line == "%\r")
      flush();
    else
      entry += line + '\n';
  }
  // The last entry need not be followed by a "%" line, so what is left is handed over here.
  flush();
  return sentences;
}

// "ls.1.gz", "ls.1", "ls.1p.gz", "ls.3pm": a name with a section number.
bool isManPageName(std::string name) {
  // The name is a copy and can be shortened. "ls.1.gz" becomes "ls.1", whose last dot is followed
  // by a digit; in "notes.txt" a letter follows, so it is refused. A name that begins with its
  // only dot, such as ".1", fails as well.
  if (name.ends_with(".gz")) name.resize(name.size() - 3);
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < name.size() && name[dot + 1] >= '0' && name[dot + 1] <= '9';
}

// Directory iterators give no fixed order, and the reading order decides which sentences are held
// out. Sorting by the path below the folder, with the same separators on each platform, makes the
// result independent of where the folder lies.
void sortByRelativePath(std::vector<CorpusFile>& files, const std::filesystem::path& folder) {
  std::sort(files.begin(), files.end(), [&](const CorpusFile& a, const CorpusFile& b) {
    return a.path.lexically_relative(folder).generic_string() < b.path.lexically_relative(folder).generic_string();
  });
}

// The error code forms keep these two checks from throwing a filesystem error, so a path that
// cannot be examined is reported as a BuildError too.
void requireFolder(const std::filesystem::path& folder, const char* what) {
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) throw BuildError::inFile(folder, std::string(what) + " not found");
  if (!std::filesystem::is_directory(folder, ec)) throw BuildError::inFile(folder, "not a folder");
}

}  // namespace

// Joins the words of a tagged line back into running text. "``/`` Yes/rb ''/'' he/pps said/vbd
// ./." becomes "Yes" he said. with the quotes kept: the opening mark glues the word after it,
// while the closing mark and the full stop glue themselves to the word before.
std::string detagBrownLine(const std::string& line, const std::filesystem::path& file, size_t lineNumber) {
  std::istringstream tokens(line);
  std::string token;
  std::string out;
  // Starts as true so that the first word gets no space before it.
  bool glueNext = true;
  while (tokens >> token) {
    // The last slash separates the tag, so a word may contain slashes itself: "1/2/cd" gives the
    // word "1/2".
    const size_t slash = token.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == token.size())
      throw BuildError::inFile(file, "token \"" + token + "\" is not of the form word/tag", lineNumber);
    std::string word = token.substr(0, slash);
    const bool glue = glueNext || attachesToPrevious(word);
    glueNext = attachesToNext(word);
    // Both marks become the same character, so which side they attach to has to be settled in the
    // lines above.
    if (word == "``" || word == "''") word = "\"";
    if (!glue) out += ' ';
    out += word;
  }
  return out;
}

// Manual pages branch off first because they go through the gzip reader and the troff conversion.
// The formats that use the splitter are normalised before it sees them; Brown lines are sentences
// already.
std::vector<std::string> readCorpusSentences(const CorpusFile& file, const SentenceSplitter& splitter) {
  if (file.format == CorpusFormat::ManPage)
    return splitter.split(normalizeText(manPageText(readGzipUtf8File(file.path))));
  const std::string text = readUtf8File(file.path);
  switch (file.format) {
    case CorpusFormat::TaggedBrown:
      return readBrown(file.path, text);
    case CorpusFormat::JsonSentences:
      return readJson(file.path, text, splitter);
    case CorpusFormat::PlainText:
      return splitter.split(normalizeText(text));
    case CorpusFormat::ManPage:
      // Handled before the switch; the case stays so that the switch names this format as well.
      break;
    case CorpusFormat::Fortunes:
      return readFortunes(text, splitter);
  }
  return {};
}

std::vector<CorpusFile> listTextFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  requireFolder(folder, "text folder");
  std::vector<CorpusFile> files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // The comparison is exact, so a name ending in ".TXT" is passed over, as are files with other
    // extensions.
    const std::string ext = it->path().extension().string();
    if (ext == ".txt")
      files.push_back({it->path(), CorpusFormat::PlainText});
    else if (ext == ".json")
      files.push_back({it->path(), CorpusFormat::JsonSentences});
  }
  // A failed step ends the loop just as the end of the folder does. The error is therefore checked
  // before the list, which may hold only part of the files.
  if (ec) throw BuildError::inFile(folder, "cannot list the text folder: " + ec.message());
  if (files.empty()) throw BuildError::inFile(folder, "no *.txt or *.json text files in the folder");
  sortByRelativePath(files, folder);
  return files;
}

std::vector<CorpusFile> listManPages(const std::filesystem::path& folder) {
  requireFolder(folder, "manual page folder");
  std::vector<CorpusFile> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // A link to another page is skipped, since following it would count the same text twice when
    // both lie below the folder.
    if (it->is_symlink() || !it->is_regular_file() || !isManPageName(it->path().filename().string())) continue;
    files.push_back({it->path(), CorpusFormat::ManPage});
  }
  if (ec) throw BuildError::inFile(folder, "cannot list the manual pages: " + ec.message());
  if (files.empty()) throw BuildError::inFile(folder, "no manual pages in the folder");
  sortByRelativePath(files, folder);
  return files;
}

// A single file is taken as given, whatever its name. For a folder, only the files directly in it
// are listed; its subfolders are not entered.
std::vector<CorpusFile> listFortuneFiles(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw BuildError::inFile(path, "fortune file or folder not found");
  if (!std::filesystem::is_directory(path, ec)) return {{path, CorpusFormat::Fortunes}};
  std::vector<CorpusFile> files;
  for (auto it = std::filesystem::directory_iterator(path, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The ".dat" files are the binary indexes that strfile writes beside fortune files and hold no
    // text. Hidden files and links are left out as well.
    if (it->is_symlink() || !it->is_regular_file() || name.ends_with(".dat") || name.starts_with(".")) continue;
    files.push_back({it->path(), CorpusFormat::Fortunes});
  }
  if (ec) throw BuildError::inFile(path, "cannot list the fortune files: " + ec.message());
  if (files.empty()) throw BuildError::inFile(path, "no fortune files in the folder");
  sortByRelativePath(files, path);
  return files;
}

}  // namespace wordloombuild
