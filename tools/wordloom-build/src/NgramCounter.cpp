#include "tools/wordloom-build/src/NgramCounter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace wordloombuild {
namespace {

using Key = std::array<uint32_t, kMaxNgramOrder>;

constexpr uint32_t kBreak = kNoWord;

// The training text as one id sequence: each sentence framed by its markers, kBreak between
// sentences; a token that is not a vocabulary word takes the start marker's id (see the header).
std::vector<uint32_t> frameSentences(const TokenizedCorpus& corpus, const Vocabulary& vocabulary, uint32_t start,
                                     uint32_t end, uint64_t& sentences) {
  std::vector<uint32_t> idOfForm(corpus.forms().size(), start);
  std::vector<bool> isPunctuation(corpus.forms().size(), false);
  for (uint32_t f = 0; f < corpus.forms().size(); ++f) {
    const CorpusForm& form = corpus.forms()[f];
    isPunctuation[f] = form.kind == TokenKind::Punctuation;
    if (form.kind == TokenKind::Word)
      if (auto id = vocabulary.find(form.text)) idOfForm[f] = *id;
  }
  std::vector<uint32_t> sequence;
  sequence.reserve(corpus.tokenCount() + 3 * corpus.sentenceCount());
  for (size_t s = 0; s < corpus.sentenceCount(); ++s) {
    auto tokens = corpus.sentence(s);
    size_t first = 0, last = tokens.size();
    while (first < last && isPunctuation[tokens[first]]) ++first;
    while (last > first && isPunctuation[tokens[last - 1]]) --last;
    if (first == last) continue;
    ++sentences;
    sequence.push_back(start);
    for (size_t i = first; i < last; ++i) sequence.push_back(idOfForm[tokens[i]]);
    sequence.push_back(end);
    sequence.push_back(kBreak);
  }
  return sequence;
}

bool samePrefix(const Key& a, const Key& b, int length) { return std::equal(a.begin(), a.begin() + length, b.begin()); }

// An n-gram and how often it was seen (a 32-bit count keeps the text's many windows small).
using Window = std::pair<Key, uint32_t>;

// The windows of one order: every n-gram of the sequence once, then the counted ones given.
std::vector<Window> windowsOf(const std::vector<uint32_t>& sequence, int order, const std::vector<Window>& counted) {
  std::vector<Window> windows;
  for (size_t i = 0; i + order <= sequence.size(); ++i) {
    Key key{};
    bool whole = true;
    for (int j = 0; j < order && whole; ++j) {
      key[j] = sequence[i + j];
      whole = key[j] != kBreak;
    }
    if (whole) windows.push_back({key, 1});
  }
  windows.insert(windows.end(), counted.begin(), counted.end());
  std::sort(windows.begin(), windows.end(), [](const Window& a, const Window& b) { return a.first < b.first; });
  return windows;
}

// Counts every n-gram of the order; keeps those seen minCount times or more whose last word is
// not `unkept` (such windows still count in their history's total).
NgramTable countOrder(const std::vector<Window>& windows, int order, uint64_t minCount, uint32_t unkept) {
  NgramTable table;
  table.order = order;
  size_t historyBegin = 0;
  while (historyBegin < windows.size()) {
    size_t historyEnd = historyBegin;
    uint64_t historyTotal = 0;
    while (historyEnd < windows.size() && samePrefix(windows[historyEnd].first, windows[historyBegin].first, order - 1))
      historyTotal += windows[historyEnd++].second;
    for (size_t i = historyBegin; i < historyEnd;) {
      size_t j = i;
      uint64_t count = 0;
      while (j < historyEnd && windows[j].first == windows[i].first) count += windows[j++].second;
      ++table.distinct;
      if (count >= minCount && windows[i].first[order - 1] != unkept)
        table.entries.push_back(
            {windows[i].first, count, std::log(static_cast<double>(count) / static_cast<double>(historyTotal))});
      i = j;
    }
    historyBegin = historyEnd;
  }
  return table;
}

// The counted n-grams of one order as windows over vocabulary ids (a word outside the vocabulary
// takes the start marker's id, as in the text).
std::vector<Window> countedWindows(const std::vector<CountedNgram>& counted, int order, const Vocabulary& vocabulary,
                                   uint32_t start) {
  std::vector<Window> windows;
  for (const CountedNgram& n : counted) {
    if (static_cast<int>(n.words.size()) != order || n.count == 0) continue;
    Key key{};
    for (int j = 0; j < order; ++j) key[j] = vocabulary.find(n.words[j]).value_or(start);
    windows.push_back({key, static_cast<uint32_t>(std::min<uint64_t>(n.count, UINT32_MAX))});
  }
  return windows;
}

std::vector<std::array<uint32_t, 3>> mostFrequentNext(const std::vector<Window>& pairWindows, size_t ids,
                                                      uint32_t sentenceStart, uint32_t sentenceEnd) {
  const NgramTable pairs = countOrder(pairWindows, 2, 1, sentenceStart);
  std::vector<std::array<uint32_t, 3>> next(ids, {kNoWord, kNoWord, kNoWord});
  std::vector<std::vector<std::pair<uint64_t, uint32_t>>> followers(ids);
  for (const Ngram& pair : pairs.entries)
    if (pair.words[1] != sentenceEnd) followers[pair.words[0]].emplace_back(pair.count, pair.words[1]);
  for (size_t id = 0; id < ids; ++id) {
    auto& list = followers[id];
    // Most frequent first; among equals the more frequent word (lower id).
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (size_t k = 0; k < list.size() && k < 3; ++k) next[id][k] = list[k].second;
  }
  return next;
}

}  // namespace

NgramModel countNgrams(const TokenizedCorpus& corpus, const Vocabulary& vocabulary, const NgramOptions& options,
                       Progress& progress, const std::vector<CountedNgram>& counted) {
  if (options.maxOrder < 2 || options.maxOrder > kMaxNgramOrder)
    throw std::invalid_argument("n-gram order must be 2 to " + std::to_string(kMaxNgramOrder));
  NgramModel model;
  model.sentenceStart = static_cast<uint32_t>(vocabulary.words().size());
  model.sentenceEnd = model.sentenceStart + 1;
  const std::vector<uint32_t> sequence =
      frameSentences(corpus, vocabulary, model.sentenceStart, model.sentenceEnd, model.sentences);

  progress.begin("counting n-grams (orders)", options.maxOrder - 1);
  std::vector<Window> pairWindows;
  for (int order = 2; order <= options.maxOrder; ++order) {
    std::vector<Window> windows =
        windowsOf(sequence, order, countedWindows(counted, order, vocabulary, model.sentenceStart));
    model.tables.push_back(countOrder(windows, order, options.minCount, model.sentenceStart));
    if (order == 2) pairWindows = std::move(windows);
    progress.advance(order - 1);
  }
  model.nextWords = mostFrequentNext(pairWindows, model.sentenceEnd + 1, model.sentenceStart, model.sentenceEnd);
  progress.end();
  return model;
}

}  // namespace wordloombuild
