/*
 * Turns a word list that has only ranks into estimated counts, prunes the estimates and merges
 * them into counts that already exist. rankedWordCounts builds the RankedCounts,
 * keepKnownRankedWords erases from it in place, and addRankedCounts takes such entries into
 * another list. All three match words by foldCase but keep an unfolded spelling in their results.
 */
#include "tools/wordloom-build/src/RankedWordCounts.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {

RankedCounts rankedWordCounts(const std::vector<std::string>& ranked, const TokenizedCorpus& corpus,
                              const std::vector<std::string>& elisionPrefixes) {
  std::unordered_map<std::string, uint64_t> textCounts;
  for (const CorpusForm& form : corpus.forms())
    if (form.kind == TokenKind::Word) textCounts[foldCase(form.text)] += form.count;

  struct Entry {
    std::string spelling;
    double weight = 0;  // the sum of 1 / rank of its spellings
  };
  std::vector<Entry> entries;
  std::unordered_map<std::string, size_t> byFolded;
  for (size_t i = 0; i < ranked.size(); ++i) {
    const std::string folded = foldCase(ranked[i]);
    if (std::any_of(elisionPrefixes.begin(), elisionPrefixes.end(),
                    [&folded](const std::string& prefix) { return folded.starts_with(prefix); }))
      continue;
    // The index i runs over skipped words too, so i + 1 stays the true rank. "Ich" at 1 creates
    // the entry and "ich" at 3 finds it, for a weight of 1 + 1/3.
    auto [it, fresh] = byFolded.try_emplace(folded, entries.size());
    if (fresh) entries.push_back({ranked[i], 0});
    entries[it->second].weight += 1.0 / static_cast<double>(i + 1);
  }

  RankedCounts result;
  double sharedText = 0, sharedWeight = 0;
  for (const auto& [folded, index] : byFolded) {
    auto seen = textCounts.find(folded);
    if (seen == textCounts.end()) continue;
    sharedText += static_cast<double>(seen->second);
    sharedWeight += entries[index].weight;
    ++result.sharedWithText;
  }
  // With no word in common the text gives no scale; every ranked word then counts 1.
  result.scale = sharedWeight > 0 ? sharedText / sharedWeight : 1.0;
  for (const Entry& e : entries) {
    // With 400 shared uses in the text over a shared weight of 4/3 the scale is 300, so a lone
    // spelling at rank 1000 gets 0.3, which rounds to 0 and is raised to 1.
    const double estimate = std::round(result.scale * e.weight);
    result.counts.push_back({e.spelling, std::max<uint64_t>(1, static_cast<uint64_t>(estimate))});
  }
  return result;
}

void keepKnownRankedWords(RankedCounts& ranked, const std::vector<std::vector<std::string>>& lists,
                          const std::unordered_map<std::string, uint64_t>& runningTextUses) {
  if (lists.empty()) return;
  std::unordered_set<std::string> listed;
  for (const auto& list : lists)
    for (const std::string& word : list) listed.insert(foldCase(word));
  // The scale and sharedWithText stay as they were computed before this removal.
  std::erase_if(ranked.counts, [&](const WordCount& w) {
    const std::string folded = foldCase(w.word);
    return !listed.count(folded) && !runningTextUses.count(folded);
  });
}

void addRankedCounts(std::vector<WordCount>& counts, const std::vector<WordCount>& ranked) {
  std::unordered_map<std::string, size_t> byFolded;
  // When two entries fold to the same key, the first one gets the ranked count.
  for (size_t i = 0; i < counts.size(); ++i) byFolded.try_emplace(foldCase(counts[i].word), i);
  for (const WordCount& r : ranked) {
    auto it = byFolded.find(foldCase(r.word));
    if (it != byFolded.end())
      counts[it->second].count += r.count;
    else
      counts.push_back(r);
  }
}

}  // namespace wordloombuild
