#include "tools/wordloom-build/src/ListedWordCounts.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {

ListedWordCounts countListedWords(const std::vector<std::vector<std::string>>& lists, const TokenizedCorpus& corpus,
                                  uint64_t floorCount) {
  std::unordered_map<std::string, uint64_t> textCounts;
  for (const CorpusForm& form : corpus.forms())
    if (form.kind == TokenKind::Word) textCounts[foldCase(form.text)] += form.count;

  ListedWordCounts result;
  std::unordered_map<std::string, size_t> byFolded;
  for (const auto& list : lists) {
    for (const std::string& word : list) {
      std::string folded = foldCase(word);
      auto [it, fresh] = byFolded.try_emplace(folded, result.counts.size());
      if (!fresh) {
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

PhraseTest listedWordsPhraseTest(const std::vector<std::vector<std::string>>& lists) {
  auto listed = std::make_shared<std::unordered_set<std::string>>();
  for (const auto& list : lists)
    for (const std::string& word : list) listed->insert(foldCase(word));
  return [listed](const std::vector<Token>& tokens) {
    size_t words = 0, found = 0;
    for (const Token& t : tokens) {
      if (t.kind != TokenKind::Word || t.text.ends_with('\'')) continue;
      ++words;
      if (listed->count(foldCase(t.text))) ++found;
    }
    return words > 0 && static_cast<double>(found) >= kMinListedShareOfPhrase * static_cast<double>(words);
  };
}

}  // namespace wordloombuild
