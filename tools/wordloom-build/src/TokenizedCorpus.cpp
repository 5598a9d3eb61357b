/*
 * Stores sentences as one flat run of form ids, with sentenceStarts_ holding the bounds: it starts
 * as {0} and gains the new end after each sentence, so sentence i lies between entries i and i +
 * 1.
 */
#include "tools/wordloom-build/src/TokenizedCorpus.h"

namespace wordloombuild {

TokenizedCorpus::TokenizedCorpus() : sentenceStarts_{0} {}

uint32_t TokenizedCorpus::intern(const Token& token) {
  auto [it, inserted] = formIds_.try_emplace(token.text, static_cast<uint32_t>(forms_.size()));
  // A spelling keeps the kind of its first token.
  if (inserted) forms_.push_back({token.text, token.kind});
  return it->second;
}

void TokenizedCorpus::addSentence(const std::vector<Token>& tokens) {
  bool seenWord = false;
  for (const Token& token : tokens) {
    const uint32_t id = intern(token);
    CorpusForm& form = forms_[id];
    ++form.count;
    if (token.kind == TokenKind::Word) {
      // Punctuation does not set seenWord, so a word after an opening quote is still the first.
      if (seenWord) ++form.innerCount;
      seenWord = true;
    }
    tokens_.push_back(id);
  }
  sentenceStarts_.push_back(tokens_.size());
}

// Needs i < sentenceCount(); a later addSentence may move tokens_ and invalidate the span.
std::span<const uint32_t> TokenizedCorpus::sentence(size_t i) const {
  return std::span<const uint32_t>(tokens_).subspan(sentenceStarts_[i], sentenceStarts_[i + 1] - sentenceStarts_[i]);
}

}  // namespace wordloombuild
