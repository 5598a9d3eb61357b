/*
 * Cuts a sentence at ICU word boundaries and reworks the result in two passes. tokenize drops
 * white space but notes it in SpacedToken, rejoinSplitContractions uses that note to put
 * contractions together, and splitElisions then cuts listed prefixes off. The join comes first, so
 * a contraction joined there is also tested against the prefixes. The iterator is shared by the
 * calls on one object, so they must not overlap.
 */
#include "tools/wordloom-build/src/Tokenizer.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <stdexcept>

#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

bool isAllWhiteSpace(const icu::UnicodeString& s) {
  for (int32_t i = 0; i < s.length();) {
    const UChar32 c = s.char32At(i);
    if (!u_isUWhiteSpace(c)) return false;
    i += U16_LENGTH(c);
  }
  return true;
}

TokenKind kindOfStatus(int32_t status) {
  if (status >= UBRK_WORD_NUMBER && status < UBRK_WORD_NUMBER_LIMIT) return TokenKind::Number;
  // The range runs from letters through kana to ideographs, so these are all words; a status in
  // neither range, as symbols have, counts as punctuation.
  if (status >= UBRK_WORD_LETTER && status < UBRK_WORD_IDEO_LIMIT) return TokenKind::Word;
  return TokenKind::Punctuation;
}

struct SpacedToken {
  Token token;
  bool spaceBefore;
};

bool isWord(const SpacedToken& t) { return t.token.kind == TokenKind::Word; }

bool isCliticAfterApostrophe(const std::string& word) {
  static const char* const kClitics[] = {"s", "re", "ll", "ve", "m", "d", "S", "RE", "LL", "VE", "M", "D"};
  for (const char* c : kClitics)
    if (word == c) return true;
  return false;
}

// Text that was tokenised before it reached us ("do n't", "it 's") has its contractions split
// apart; a keyboard user types them whole, so they are joined again.
std::vector<Token> rejoinSplitContractions(std::vector<SpacedToken>& tokens) {
  std::vector<Token> out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    SpacedToken& t = tokens[i];
    // The text of tokens[i - 1] may have been moved out by now, but its kind is still valid.
    const bool afterWord = !out.empty() && out.back().kind == TokenKind::Word && i > 0 && isWord(tokens[i - 1]);
    if (afterWord && isWord(t) && (t.token.text == "n't" || t.token.text == "N'T")) {
      out.back().text += t.token.text;
      continue;
    }
    // "it 's" arrives as "it", "'" and "s": a blank must stand before the apostrophe and none
    // after it, and "s" must be a listed clitic. The opening quote in "said 'hello'" is therefore
    // left alone.
    if (afterWord && t.spaceBefore && t.token.text == "'" && i + 1 < tokens.size() && isWord(tokens[i + 1]) &&
        !tokens[i + 1].spaceBefore && isCliticAfterApostrophe(tokens[i + 1].token.text)) {
      out.back().text += "'" + tokens[i + 1].token.text;
      ++i;
      continue;
    }
    out.push_back(std::move(t.token));
  }
  return out;
}

}  // namespace

Tokenizer::Tokenizer(std::vector<std::string> elisionPrefixes) : elisionPrefixes_(std::move(elisionPrefixes)) {
  UErrorCode status = U_ZERO_ERROR;
  words_.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !words_) throw std::runtime_error("ICU word-break iterator unavailable");
}

Tokenizer::~Tokenizer() = default;

std::vector<Token> Tokenizer::tokenize(std::string_view sentence) const {
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(sentence.data(), static_cast<int32_t>(sentence.size())));
  words_->setText(text);
  std::vector<SpacedToken> tokens;
  bool spaceBefore = false;
  int32_t start = words_->first();
  for (int32_t end = words_->next(); end != icu::BreakIterator::DONE; start = end, end = words_->next()) {
    const icu::UnicodeString segment(text, start, end - start);
    if (isAllWhiteSpace(segment)) {
      spaceBefore = true;
      continue;
    }
    // getRuleStatus describes the boundary that next() has just returned, so it must be read
    // before the iterator moves on.
    SpacedToken token{{std::string(), kindOfStatus(words_->getRuleStatus())}, spaceBefore};
    segment.toUTF8String(token.token.text);
    tokens.push_back(std::move(token));
    spaceBefore = false;
  }
  std::vector<Token> out = rejoinSplitContractions(tokens);
  if (!elisionPrefixes_.empty()) splitElisions(out);
  return out;
}

void Tokenizer::splitElisions(std::vector<Token>& tokens) const {
  std::vector<Token> out;
  out.reserve(tokens.size());
  for (Token& token : tokens) {
    const size_t apostrophe = token.text.find('\'');
    // A word that ends at its first apostrophe is kept whole, as nothing would be left after the
    // cut.
    if (token.kind == TokenKind::Word && apostrophe != std::string::npos && apostrophe + 1 < token.text.size()) {
      const std::string head = token.text.substr(0, apostrophe + 1);
      // The comparison is folded but the pieces keep their case: with "l'" listed, "L'eau" gives
      // "L'" and "eau".
      if (std::find(elisionPrefixes_.begin(), elisionPrefixes_.end(), foldCase(head)) != elisionPrefixes_.end()) {
        out.push_back({head, TokenKind::Word});
        out.push_back({token.text.substr(apostrophe + 1), TokenKind::Word});
        continue;
      }
    }
    out.push_back(std::move(token));
  }
  tokens = std::move(out);
}

}  // namespace wordloombuild
