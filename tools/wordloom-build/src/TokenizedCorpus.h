#pragma once
// The training sentences of a build, tokenised once: each distinct token spelling ("form") is
// stored once with its counts, and the sentences as runs of form ids. The vocabulary stage reads
// the form counts; the n-gram stage walks the sentences.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/wordloom-build/src/Tokenizer.h"

namespace wordloombuild {

struct CorpusForm {
  std::string text;
  TokenKind kind;
  uint64_t count = 0;
  // Occurrences after the sentence's first word, where capitals are not just sentence case.
  uint64_t innerCount = 0;
};

class TokenizedCorpus {
 public:
  TokenizedCorpus();

  void addSentence(const std::vector<Token>& tokens);

  const std::vector<CorpusForm>& forms() const { return forms_; }
  size_t sentenceCount() const { return sentenceStarts_.size() - 1; }
  std::span<const uint32_t> sentence(size_t i) const;
  uint64_t tokenCount() const { return tokens_.size(); }

 private:
  uint32_t intern(const Token& token);

  std::vector<CorpusForm> forms_;
  std::unordered_map<std::string, uint32_t> formIds_;
  std::vector<uint32_t> tokens_;
  std::vector<uint64_t> sentenceStarts_;
};

}  // namespace wordloombuild
