#pragma once
// Splits one sentence into the words a keyboard user types, with the same ICU word
// segmentation the engine applies to the text before the cursor: contractions and possessives
// ("don't", "I'm", "it's", "John's") are single words, case is kept as written ("I", "Paris"),
// and punctuation and numbers come out as tokens of their own kinds. The text is expected in
// the builder's normal form (normalizeText), so a typographic apostrophe has become "'".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace wordloombuild {

enum class TokenKind { Word, Number, Punctuation };

struct Token {
  std::string text;
  TokenKind kind;
  bool operator==(const Token&) const = default;
};

class Tokenizer {
 public:
  // elisionPrefixes: lower-case prefixes ending in "'" ("l'", "qu'") that are split off the
  // front of a word as words of their own (see LanguageRules).
  explicit Tokenizer(std::vector<std::string> elisionPrefixes = {});
  ~Tokenizer();
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // White space is dropped; every other segment becomes one token. Contractions that the
  // source text had split apart ("do n't", "it 's") are joined again ("don't", "it's"); an
  // elision prefix comes off its word ("l'eau" is "l'" and "eau").
  std::vector<Token> tokenize(std::string_view sentence) const;

 private:
  void splitElisions(std::vector<Token>& tokens) const;

  std::unique_ptr<icu::BreakIterator> words_;
  std::vector<std::string> elisionPrefixes_;
};

}  // namespace wordloombuild
