#include "tools/wordloom-build/src/NgramCounter.h"

#include <algorithm>
#include <cmath>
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

// Counts every n-gram of the order; keeps those seen minCount times or more whose last word is
// not `unkept` (such windows still count in their history's total).
NgramTable countOrder(const std::vector<uint32_t>& sequence, int order, uint64_t minCount, uint32_t unkept) {
  std::vector<Key> windows;
  for (size_t i = 0; i + order <= sequence.size(); ++i) {
    Key key{};
    bool whole = true;
    for (int j = 0; j < order && whole; ++j) {
      key[j] = sequence[i + j];
      whole = key[j] != kBreak;
    }
    if (whole) windows.push_back(key);
  }
  std::sort(windows.begin(), windows.end());

  NgramTable table;
  table.order = order;
  size_t historyBegin = 0;
  while (historyBegin < windows.size()) {
    size_t historyEnd = historyBegin;
    while (historyEnd < windows.size() && samePrefix(windows[historyEnd], windows[historyBegin], order - 1))
      ++historyEnd;
    const double historyTotal = static_cast<double>(historyEnd - historyBegin);
    for (size_t i = historyBegin; i < historyEnd;) {
      size_t j = i;
      while (j < historyEnd && windows[j] == windows[i]) ++j;
      ++table.distinct;
      const uint64_t count = j - i;
      if (count >= minCount && windows[i][order - 1] != unkept)
        table.entries.push_back({windows[i], count, std::log(static_cast<double>(count) / historyTotal)});
      i = j;
    }
    historyBegin = historyEnd;
  }
  return table;
}

std::vector<std::array<uint32_t, 3>> mostFrequentNext(const std::vector<uint32_t>& sequence, size_t ids,
                                                      uint32_t sentenceStart, uint32_t sentenceEnd) {
  const NgramTable pairs = countOrder(sequence, 2, 1, sentenceStart);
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
                       Progress& progress) {
  if (options.maxOrder < 2 || options.maxOrder > kMaxNgramOrder)
    throw std::invalid_argument("n-gram order must be 2 to " + std::to_string(kMaxNgramOrder));
  NgramModel model;
  model.sentenceStart = static_cast<uint32_t>(vocabulary.words().size());
  model.sentenceEnd = model.sentenceStart + 1;
  const std::vector<uint32_t> sequence =
      frameSentences(corpus, vocabulary, model.sentenceStart, model.sentenceEnd, model.sentences);

  progress.begin("counting n-grams (orders)", options.maxOrder - 1);
  for (int order = 2; order <= options.maxOrder; ++order) {
    model.tables.push_back(countOrder(sequence, order, options.minCount, model.sentenceStart));
    progress.advance(order - 1);
  }
  model.nextWords = mostFrequentNext(sequence, model.sentenceEnd + 1, model.sentenceStart, model.sentenceEnd);
  progress.end();
  return model;
}

}  // namespace wordloombuild
