/*
 * Merges a counted word list with a tokenised corpus into one ranked vocabulary. The chooser's
 * constructor folds both inputs into maps keyed by case-folded word and counts the pieces of
 * apostrophe words; choose() then reads those tables to filter the list words, add missing
 * contractions with scaled counts, sort, and cut to the limit. Fragment tests, scaling and
 * spelling give right answers only once the tables are complete. The finished Vocabulary indexes
 * its words by folded text, so lookups ignore case.
 */
#include "tools/wordloom-build/src/VocabularyBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/wordloom-build/src/StemFamilies.h"
#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

constexpr char kApostrophe = '\'';

// One list word with its case variants merged: count is the sum over them, spellingCount the count
// of the single variant held in spelling.
struct ListEntry {
  std::string spelling;
  uint64_t count = 0;
  uint64_t spellingCount = 0;
};

// All corpus spellings of one word, case folded.
struct CorpusWord {
  uint64_t count = 0;
  // Indexes into corpus_.forms(), one for each spelling that folds to this word.
  std::vector<uint32_t> forms;
};

// Empty pieces are dropped, so "don't" gives "don" and "t", "rock'n'roll" gives three pieces, and
// "'tis" gives just "tis". Callers that care about an apostrophe at either end must look at the
// word itself.
std::vector<std::string> piecesAtApostrophes(const std::string& folded) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // The loop runs one step past the last character so that the final piece is stored too; the
  // length test comes first to keep that step from reading a character.
  for (size_t i = 0; i <= folded.size(); ++i) {
    if (i == folded.size() || folded[i] == kApostrophe) {
      if (i > start) pieces.push_back(folded.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

// Serves a single run: it holds references to the corpus and the options, which must outlive it,
// and choose() moves the statistics out.
class VocabularyChooser {
 public:
  VocabularyChooser(const std::vector<WordCount>& list, const TokenizedCorpus& corpus, const VocabularyOptions& options)
      : corpus_(corpus), options_(options) {
    // Both folds must precede the measuring, which walks the corpus words and looks them up in the
    // list.
    foldList(list);
    foldCorpus();
    measureApostropheWords();
  }

  Vocabulary choose() {
    std::vector<VocabularyWord> words;
    addListWords(words);
    addContractions(words);
    // Among equal counts (the floor count of listed words the text lacks) shorter words first:
    // in every language they are the more frequent, and --max-words cuts from the end.
    if (options_.tiesByStemFamily)
      sortWithStemFamilies(words);
    else
      std::sort(words.begin(), words.end(), [](const VocabularyWord& a, const VocabularyWord& b) {
        // The words arrive in hash order, so the comparison ends with the text to make the result
        // the same on each run.
        if (a.count != b.count) return a.count > b.count;
        if (a.text.size() != b.text.size()) return a.text.size() < b.text.size();
        return a.text < b.text;
      });
    if (options_.maxWords > 0 && words.size() > options_.maxWords) {
      // The cut follows the sort, so the words lost are those ranked last.
      stats_.cutByMaxWords = words.size() - options_.maxWords;
      words.resize(options_.maxWords);
    }
    return Vocabulary(std::move(words), std::move(stats_));
  }

 private:
  // The floor count is the least count a word has: only words above it make a family used.
  void sortWithStemFamilies(std::vector<VocabularyWord>& words) const {
    uint64_t floor = UINT64_MAX;
    std::vector<StemWord> stems;
    stems.reserve(words.size());
    for (const VocabularyWord& w : words) {
      stems.push_back({w.text, w.count});
      floor = std::min(floor, w.count);
    }
    // family runs parallel to words by index. Sorting words directly would break that pairing, so
    // a list of indexes is sorted instead and the words are moved into place afterwards.
    const std::vector<uint64_t> family = stemFamilyCounts(stems, floor, options_.negationPrefixes);
    std::vector<size_t> order(words.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
      const VocabularyWord &a = words[x], &b = words[y];
      if (a.count != b.count) return a.count > b.count;
      if (family[x] != family[y]) return family[x] > family[y];
      if (a.text.size() != b.text.size()) return a.text.size() < b.text.size();
      return a.text < b.text;
    });
    std::vector<VocabularyWord> sorted;
    sorted.reserve(words.size());
    for (size_t i : order) sorted.push_back(std::move(words[i]));
    words = std::move(sorted);
  }

  void foldList(const std::vector<WordCount>& list) {
    for (const WordCount& entry : list) {
      ListEntry& folded = list_[foldCase(entry.word)];
      folded.count += entry.count;
      // Strictly greater, so the earlier entry wins a tie. "The" 30, "the" 70 and "THE" 5 give the
      // word "the" with count 105.
      if (entry.count > folded.spellingCount) {
        folded.spelling = entry.word;
        folded.spellingCount = entry.count;
      }
    }
    stats_.listWords = list_.size();
  }

  void foldCorpus() {
    const auto& forms = corpus_.forms();
    for (uint32_t id = 0; id < forms.size(); ++id) {
      if (forms[id].kind != TokenKind::Word) continue;
      CorpusWord& word = corpusWords_[foldCase(forms[id].text)];
      word.count += forms[id].count;
      word.forms.push_back(id);
    }
  }

  // Fills the piece tables that isFragment and scaleFor read. With "t" as a stem suffix, "don't"
  // adds its count to stem piece "don" and to trailing and ending piece "t". "friend's" adds to
  // "s" alone, because "friend" is taken for a word of its own.
  void measureApostropheWords() {
    for (const auto& [folded, word] : corpusWords_) {
      if (folded.find(kApostrophe) == std::string::npos) continue;
      const std::vector<std::string> pieces = piecesAtApostrophes(folded);
      for (size_t i = 0; i < pieces.size(); ++i) {
        // Only a first piece with no apostrophe before it can be a stem: in "'tis" the piece "tis"
        // is also the first, but counts as trailing.
        const bool stem = i == 0 && folded.front() != kApostrophe && pieces.size() > 1 && isStemSuffix(pieces[1]);
        if (stem)
          stemPieces_[pieces[i]] += word.count;
        else if (i > 0 || folded.front() == kApostrophe)
          trailingPieces_[pieces[i]] += word.count;
      }
      // Only the last piece counts here, and not when an apostrophe follows it. In "rock'n'roll"
      // that is "roll", while "n" is recorded as trailing only.
      if (!pieces.empty() && folded.back() != kApostrophe) endingIn_[pieces.back()] += word.count;
    }
    uint64_t listShared = 0, corpusShared = 0;
    for (const auto& [folded, word] : corpusWords_) {
      auto it = list_.find(folded);
      // Apostrophe words are left out because the list may have split them, which would distort
      // the ratio.
      if (it == list_.end() || folded.find(kApostrophe) != std::string::npos) continue;
      listShared += it->second.count;
      corpusShared += word.count;
    }
    // If the shared words total 5000 in the list and 250 in the corpus, the scale is 20. With no
    // shared word it stays 1, which also avoids dividing by zero.
    sharedScale_ = corpusShared > 0 ? static_cast<double>(listShared) / static_cast<double>(corpusShared) : 1.0;
  }

  uint64_t corpusCount(const std::string& folded) const {
    auto it = corpusWords_.find(folded);
    return it == corpusWords_.end() ? 0 : it->second.count;
  }

  // Compares how often the corpus has the piece alone with how often it is part of an apostrophe
  // word. At a fragmentShare of 0.1, "don" seen alone 50 times against 1000 uses before a stem
  // suffix is a fragment, since 50 is below 100; "can" seen 800 times against 600 is not. A word
  // in neither table is never a fragment.
  bool isFragment(const std::string& folded) const {
    if (!options_.dropFragments) return false;
    const double alone = static_cast<double>(corpusCount(folded));
    auto trailing = trailingPieces_.find(folded);
    if (trailing != trailingPieces_.end() && alone < static_cast<double>(trailing->second)) return true;
    auto stem = stemPieces_.find(folded);
    return stem != stemPieces_.end() && alone < options_.fragmentShare * static_cast<double>(stem->second);
  }

  bool isBlocked(const std::string& folded) const {
    if (options_.blocked.empty()) return false;
    if (options_.blocked.count(folded)) return true;
    const size_t apostrophe = folded.find(kApostrophe);
    // Tests the part before the first apostrophe, so blocking a word blocks its possessive as
    // well.
    return apostrophe != std::string::npos && options_.blocked.count(folded.substr(0, apostrophe));
  }

  bool isStemSuffix(const std::string& piece) const {
    const auto& s = options_.stemSuffixes;
    return std::find(s.begin(), s.end(), piece) != s.end();
  }

  // Whether `uses` of `total` is a real share: the low end of its 95% Wilson interval reaches
  // minCaseShare, so that a few uses of a rare word do not count as much as many of a common one.
  bool isRealShare(uint64_t uses, uint64_t total) const {
    if (uses == 0 || total == 0) return false;
    constexpr double z = 1.96;
    const double n = static_cast<double>(total);
    const double p = static_cast<double>(uses) / n;
    // The interval widens as total shrinks. With minCaseShare 0.1, 1 use of 9 has a low end near
    // 0.02 and fails, while 3 of 9 reach about 0.12 and pass.
    const double low = (p + z * z / (2 * n) - z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n))) / (1 + z * z / n);
    return low >= options_.minCaseShare;
  }

  // The word's spelling (see the header); `fallback` when it never occurs inside a sentence.
  std::string spellingOf(const std::string& folded, const std::string& fallback) const {
    auto it = corpusWords_.find(folded);
    if (it == corpusWords_.end()) return fallback;
    const CorpusForm* mostUsed = nullptr;
    const CorpusForm* lower = nullptr;
    uint64_t total = 0, lowerUses = 0;
    for (uint32_t id : it->second.forms) {
      const CorpusForm& form = corpus_.forms()[id];
      // Uses that open a sentence say nothing about case, so a form seen only there has no vote.
      if (form.innerCount == 0) continue;
      total += form.innerCount;
      pickMoreUsed(mostUsed, form);
      if (hasUpperCase(form.text)) continue;
      lowerUses += form.innerCount;
      pickMoreUsed(lower, form);
    }
    if (!mostUsed) return fallback;
    // lower is set whenever lowerUses is above 0, and isRealShare refuses 0 uses, so the pointer
    // is never null here.
    return isRealShare(lowerUses, total) ? lower->text : mostUsed->text;
  }

  static void pickMoreUsed(const CorpusForm*& best, const CorpusForm& form) {
    // On equal use the text later in byte order wins. ASCII capitals sort before small letters, so
    // "us" beats "US", whatever order the forms come in.
    if (!best || form.innerCount > best->innerCount || (form.innerCount == best->innerCount && form.text > best->text))
      best = &form;
  }

  void addListWords(std::vector<VocabularyWord>& words) {
    std::vector<std::pair<uint64_t, std::string>> fragments;
    for (const auto& [folded, entry] : list_) {
      // The order of the tests decides which statistic a word lands in: a blocked fragment counts
      // as blocked, and a rare fragment as a fragment.
      if (isBlocked(folded)) {
        ++stats_.blockedWords;
        continue;
      }
      if (isFragment(folded)) {
        fragments.emplace_back(entry.count, entry.spelling);
        continue;
      }
      if (entry.count < options_.minCount) {
        ++stats_.belowMinCount;
        continue;
      }
      words.push_back({spellingOf(folded, entry.spelling), entry.count, WordSource::List});
    }
    // Highest count first, so the examples kept for the summary are the most frequent fragments.
    std::sort(fragments.begin(), fragments.end(), std::greater<>());
    stats_.fragmentsDropped = fragments.size();
    for (size_t i = 0; i < fragments.size() && i < 12; ++i) stats_.fragmentExamples.push_back(fragments[i].second);
  }

  // "friend's" and "it'll" begin with a word of the list; "royaliness's" and "UNPROFOR's" do
  // not, and are left out with it. A stem ("don" of "don't") is no word, and needs none.
  bool beginsWithAWord(const std::string& folded) const {
    const std::vector<std::string> pieces = piecesAtApostrophes(folded);
    if (pieces.size() < 2) return false;
    // The suffix test lets "don't" through even though "don" itself is dropped as a fragment.
    return (list_.count(pieces[0]) > 0 && !isFragment(pieces[0])) || isStemSuffix(pieces[1]);
  }

  // Gives the factor from corpus count to list count. If the list has the fragment "t" 2000 times
  // and corpus words ending in it occur 100 times, the factor is 20, and a "don't" seen 50 times
  // gets count 1000.
  double scaleFor(const std::string& folded) const {
    const std::vector<std::string> pieces = piecesAtApostrophes(folded);
    if (!pieces.empty()) {
      // Only a piece the list holds as a fragment was counted there for these words.
      auto piece = list_.find(pieces.back());
      auto ending = endingIn_.find(pieces.back());
      if (piece != list_.end() && isFragment(pieces.back()) && ending != endingIn_.end() && ending->second > 0)
        return static_cast<double>(piece->second.count) / static_cast<double>(ending->second);
    }
    return sharedScale_;
  }

  void addContractions(std::vector<VocabularyWord>& words) {
    for (const auto& [folded, word] : corpusWords_) {
      if (folded.find(kApostrophe) == std::string::npos) continue;
      // Words with an apostrophe at either end are not added, though their pieces were measured.
      if (folded.front() == kApostrophe || folded.back() == kApostrophe) continue;
      // A word the list already has keeps its list count; adding it again would give two entries
      // for one folded key.
      if (word.count < options_.minContractionCount || list_.count(folded)) continue;
      if (!beginsWithAWord(folded)) continue;
      if (isBlocked(folded)) {
        ++stats_.blockedWords;
        continue;
      }
      const double scaled = std::round(static_cast<double>(word.count) * scaleFor(folded));
      // A small scale can round to nothing: 3 uses at 0.1 give 0.3, which becomes 0, so the count
      // is raised to 1. The list's minCount is not applied to these words.
      const uint64_t count = std::max<uint64_t>(1, static_cast<uint64_t>(scaled));
      words.push_back({spellingOf(folded, folded), count, WordSource::Corpus});
      ++stats_.contractionsAdded;
    }
  }

  const TokenizedCorpus& corpus_;
  const VocabularyOptions& options_;
  std::unordered_map<std::string, ListEntry> list_;
  std::unordered_map<std::string, CorpusWord> corpusWords_;
  // Corpus occurrences of each piece before a stem suffix ("don" of "don't"), and after an
  // apostrophe ("t", "s").
  std::unordered_map<std::string, uint64_t> stemPieces_;
  std::unordered_map<std::string, uint64_t> trailingPieces_;
  // Corpus occurrences by last piece only, the divisor in scaleFor.
  std::unordered_map<std::string, uint64_t> endingIn_;
  double sharedScale_ = 1.0;
  VocabularyStats stats_;
};

}  // namespace

Vocabulary::Vocabulary(std::vector<VocabularyWord> words, VocabularyStats stats)
    : words_(std::move(words)), stats_(std::move(stats)) {
  // emplace keeps the first entry for a key, so if two texts fold alike, find() returns the
  // higher-ranked one. The indexes hold only while words_ keeps its order.
  for (uint32_t i = 0; i < words_.size(); ++i) byFolded_.emplace(foldCase(words_[i].text), i);
}

std::optional<uint32_t> Vocabulary::find(std::string_view token) const {
  auto it = byFolded_.find(foldCase(token));
  if (it == byFolded_.end()) return std::nullopt;
  return it->second;
}

Vocabulary chooseVocabulary(const std::vector<WordCount>& list, const TokenizedCorpus& corpus,
                            const VocabularyOptions& options) {
  return VocabularyChooser(list, corpus, options).choose();
}

}  // namespace wordloombuild
