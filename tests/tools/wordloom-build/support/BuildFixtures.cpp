/*
 * Writes the small input files that the build's tests run on and reads result files back as bytes,
 * lines or tab-separated rows. writeFixtureLanguage makes up sentences from fixed word lists and a
 * fixed seed, stores them as text and JSON, and adds a word-count table and an emoji keyword file
 * that use the same words. Its result holds the paths together with the sentences and counts, so a
 * test can compare a build with what went in. corpusOf skips the disk and tokenizes sentences
 * straight into a corpus.
 */
#include "tools/wordloom-build/support/BuildFixtures.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "tools/wordloom-build/src/Tokenizer.h"

namespace wordloombuild::testing {

// Replaces a file that exists and creates missing parent folders, so tests can name nested paths
// directly. Binary mode keeps the bytes as given, which the encoding tests rely on.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A file that can't be opened gives an empty string, not an exception, so readLines and readRows
// then return nothing.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A final newline adds no empty line, but blank lines in between are kept: "a\n\nb\n" gives "a",
// "" and "b".
std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::istringstream in(readFile(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Lines starting with "#" are skipped. An empty line still makes a row, with one empty field.
std::vector<std::vector<std::string>> readRows(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : readLines(file)) {
    if (!line.empty() && line[0] == '#') continue;
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    // What follows the last tab is a field even when empty, so n tabs always give n + 1 fields:
    // "x\t" becomes "x" and "".
    fields.push_back(line.substr(start));
    rows.push_back(std::move(fields));
  }
  return rows;
}

// Each string is added as one sentence, without splitting and without a call to normalizeText.
TokenizedCorpus corpusOf(const std::vector<std::string>& sentences, const std::vector<std::string>& elisionPrefixes) {
  const Tokenizer tokenizer(elisionPrefixes);
  TokenizedCorpus corpus;
  for (const auto& s : sentences) corpus.addSentence(tokenizer.tokenize(s));
  return corpus;
}

namespace {

const std::vector<std::string> kNouns = {"cat",  "dog",  "house",  "tree",  "car",  "book", "river", "garden",
                                         "bird", "door", "window", "table", "city", "road", "song",  "friend"};
const std::vector<std::string> kAdjectives = {"small", "big", "red", "old", "new", "quiet", "happy", "dark"};
const std::vector<std::string> kVerbs = {"likes", "sees", "finds", "wants", "needs", "paints"};
const std::vector<std::string> kNames = {"Paris", "John", "Mary", "London"};

// Made-up words that fill the list to a few hundred entries; a few of them occur in text.
std::vector<std::string> fillerWords() {
  const char* const syllables[] = {"ba", "ko", "mi", "tu", "re", "lo", "sa", "ne", "vi", "du", "pe", "ga"};
  std::vector<std::string> words;
  for (const char* a : syllables)
    for (const char* b : syllables)
      for (const char* c : {"n", "r", "l"}) words.push_back(std::string(a) + b + c);
  return words;  // 432 words
}

}  // namespace

FixtureLanguage writeFixtureLanguage(const std::filesystem::path& dir, size_t sentenceCount) {
  FixtureLanguage f;
  std::mt19937 random(7);
  // Taking the generator's value modulo the size avoids the standard distributions, whose results
  // may differ between libraries. The list must not be empty.
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  const std::vector<std::string> filler = fillerWords();
  for (size_t i = 0; i < sentenceCount; ++i) {
    const std::string noun = pick(kNouns), other = pick(kNouns), adj = pick(kAdjectives);
    // Six patterns take turns, so at least six sentences are needed to see them all. Patterns 0, 2
    // and 4 bring the contractions whose pieces the word list holds.
    switch (i % 6) {
      case 0:
        f.sentences.push_back("I don't like the " + adj + " " + noun + ".");
        break;
      case 1:
        f.sentences.push_back("What is " + pick(kNames) + " doing with the " + noun + "?");
        break;
      case 2:
        f.sentences.push_back("It's a " + adj + " " + noun + ", isn't it?");
        break;
      case 3:
        f.sentences.push_back("The " + noun + " " + pick(kVerbs) + " the " + other + ".");
        break;
      case 4:
        f.sentences.push_back("You'll see what the " + noun + " " + pick(kVerbs) + " in " + pick(kNames) + "!");
        break;
      case 5:
        f.sentences.push_back("We " + pick(filler) + " the " + noun + " and I can see it.");
        break;
    }
  }

  // Half the sentences as wrapped plain text, the rest as a JSON array; "a.txt" reads first.
  const size_t half = f.sentences.size() / 2;
  std::string text;
  // The separators mix so that a sentence's end and a line's end don't always coincide: from i = 0
  // they are space, newline, blank line, newline, space, blank line.
  for (size_t i = 0; i < half; ++i) text += f.sentences[i] + (i % 3 == 2 ? "\n\n" : (i % 2 ? "\n" : " "));
  writeFile(dir / "text" / "a.txt", text);
  std::string json = "[";
  // Nothing is escaped, so the sentence patterns and word lists must stay free of double quotes
  // and backslashes.
  for (size_t i = half; i < f.sentences.size(); ++i)
    json += std::string(i == half ? "" : ",") + "\"" + f.sentences[i] + "\"";
  writeFile(dir / "text" / "b" / "more.json", json + "]");
  f.textFolder = dir / "text";

  unsigned count = 100000;
  auto list = [&](const std::string& word, unsigned c) { f.listCounts[word] = c; };
  // "s", "t", "ll", "don" and "isn" are contraction pieces, as in a list split at apostrophes.
  // These twenty words take the counts from 97000 down to 40000.
  for (const char* w : {"the", "I",  "a",   "s",    "you", "t",     "it",   "What", "is", "don",
                        "and", "in", "see", "like", "we",  "doing", "with", "can",  "ll", "isn"})
    list(w, count -= 3000);
  for (const auto& w : kNouns) list(w, count -= 500);
  for (const auto& w : kAdjectives) list(w, count -= 500);
  for (const auto& w : kVerbs) list(w, count -= 500);
  for (const auto& w : kNames) list(w, count -= 500);
  // The names end at 23000, and 432 fillers at 50 each bring the count to 1400, above the floor of
  // 10. The count is unsigned, so longer lists must not take it below zero.
  for (const auto& w : filler) list(w, (count -= 50) > 10 ? count : 10);
  std::string counts = "# word\tcount\n";
  for (const auto& [word, c] : f.listCounts) counts += word + "\t" + std::to_string(c) + "\n";
  f.counts = dir / "counts.tsv";
  writeFile(f.counts, counts);

  f.emoji = dir / "emoji.json";
  // Some keywords are shared between emoji ("pet", "house"), some are not in the word list
  // ("avocado"), one has an underscore and one is the very common "the".
  writeFile(f.emoji, R"({
  "🐈": ["cat", "pet", "animal"],
  "🐕": ["dog", "pet", "animal", "friend"],
  "🏠": ["house", "home", "building"],
  "😀": ["grinning_face", "face", "happy", "the"],
  "🌳": ["tree", "plant"],
  "🥑": ["avocado", "house", "tree"]
})");
  return f;
}

}  // namespace wordloombuild::testing
