/*
 * Gives counts to words from lists that carry none, by looking up their uses in the tokenized
 * training text. countListedWords builds the counts, addUnlistedTextWords then extends that same
 * result with frequent words the lists lack, and listedWordsPhraseTest separately builds a filter
 * for evaluation phrases. All matching is done on case-folded spellings, while the results keep a
 * readable one.
 */
#include "tools/wordloom-build/src/ListedWordCounts.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {

ListedWordCounts countListedWords(const std::vector<std::vector<std::string>>& lists, const TokenizedCorpus& corpus,
                                  uint64_t floorCount) {
  // Uses are summed over all spellings of a word: "The" 5 times and "the" 10 times give 15 under
  // the one folded key.
  std::unordered_map<std::string, uint64_t> textCounts;
  for (const CorpusForm& form : corpus.forms())
    if (form.kind == TokenKind::Word) textCounts[foldCase(form.text)] += form.count;

  ListedWordCounts result;
  std::unordered_map<std::string, size_t> byFolded;
  for (const auto& list : lists) {
    for (const std::string& word : list) {
      std::string folded = foldCase(word);
      // The stored value is the index the word's entry is about to get in result.counts, so a
      // later repeat can find that entry.
      auto [it, fresh] = byFolded.try_emplace(folded, result.counts.size());
      if (!fresh) {
        // A repeat changes at most the spelling, not the count: "Polish" followed by "polish"
        // leaves one entry, spelled "polish".
        if (!hasUpperCase(word)) result.counts[it->second].word = word;
        continue;
      }
      auto seen = textCounts.find(folded);
      const bool inText = seen != textCounts.end();
      result.counts.push_back({word, inText ? seen->second : floorCount});
      ++(inText ? result.seenInText : result.atFloor);
    }
  }
  return result;
}

namespace {

bool hasDigit(const std::string& word) {
  return std::any_of(word.begin(), word.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool hasPieceWithoutLetter(const std::string& sentence) {
  std::istringstream pieces(sentence);
  std::string piece;
  while (pieces >> piece)
    if (!hasLetter(piece)) return true;
  return false;
}

}  // namespace

// Two counts play different parts here: runningTextUses only decides whether a word is admitted,
// while the count it receives is summed from the whole corpus and can be larger.
void addUnlistedTextWords(ListedWordCounts& listed, const TokenizedCorpus& corpus,
                          const std::unordered_map<std::string, uint64_t>& runningTextUses, uint64_t minUses) {
  std::unordered_set<std::string> isListed;
  for (const WordCount& w : listed.counts) isListed.insert(foldCase(w.word));
  struct Uses {
    uint64_t total = 0;
    uint64_t bestCount = 0;
    std::string bestSpelling;
  };
  std::unordered_map<std::string, Uses> byFolded;
  for (const CorpusForm& form : corpus.forms()) {
    // Punctuation and numbers, elided forms such as "l'", and words with digits or without letters
    // are dropped before the look-ups.
    if (form.kind != TokenKind::Word || form.text.ends_with('\'') || hasDigit(form.text) || !hasLetter(form.text))
      continue;
    std::string folded = foldCase(form.text);
    if (isListed.count(folded)) continue;
    const auto running = runningTextUses.find(folded);
    if (running == runningTextUses.end() || running->second < minUses) continue;
    Uses& uses = byFolded[folded];
    uses.total += form.count;
    // Ties go to the lower-case spelling, which takes the shift the user types.
    if (form.count > uses.bestCount || (form.count == uses.bestCount && !hasUpperCase(form.text))) {
      // bestCount and bestSpelling change together, and bestCount is the count of that single
      // spelling, not the total. With "Puede" 4 and "puede" 4, the result is "puede" with a total
      // of 8.
      uses.bestCount = form.count;
      uses.bestSpelling = form.text;
    }
  }
  std::vector<WordCount> added;
  // The spellings are moved out of byFolded, which must not be read for them afterwards.
  for (auto& [folded, uses] : byFolded) added.push_back({std::move(uses.bestSpelling), uses.total});
  // In a fixed order, so that the same inputs give the same counts list.
  std::sort(added.begin(), added.end(), [](const WordCount& a, const WordCount& b) { return a.word < b.word; });
  listed.unlistedAdded = added.size();
  listed.counts.insert(listed.counts.end(), added.begin(), added.end());
}

PhraseTest listedWordsPhraseTest(const std::vector<std::vector<std::string>>& lists) {
  // The returned test shares ownership of this set, so it stays valid after this function returns
  // and does not need `lists` any more.
  auto listed = std::make_shared<std::unordered_set<std::string>>();
  for (const auto& list : lists)
    for (const std::string& word : list) listed->insert(foldCase(word));
  return [listed](const std::string& sentence, const std::vector<Token>& tokens) {
    if (hasPieceWithoutLetter(sentence)) return false;
    size_t words = 0, found = 0;
    for (const Token& t : tokens) {
      if (t.kind != TokenKind::Word || t.text.ends_with('\'')) continue;
      ++words;
      if (listed->count(foldCase(t.text))) ++found;
    }
    // Of 5 counted words, 4 listed pass (4 >= 4.0) and 3 fail. The check for words > 0 is needed
    // because 0 >= 0 would let a sentence without words through.
    return words > 0 && static_cast<double>(found) >= kMinListedShareOfPhrase * static_cast<double>(words);
  };
}

}  // namespace wordloombuild
