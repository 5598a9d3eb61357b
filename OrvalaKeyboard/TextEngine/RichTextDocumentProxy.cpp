#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"

#include <string_view>
#include <utility>

#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "Platform/foundation/Characters.h"

namespace orvala {
namespace {

using Characters = std::vector<std::string_view>;

std::string joined(const Characters& characters, std::size_t from, std::size_t to) {
  std::string result;
  for (std::size_t i = from; i < to; ++i) result.append(characters[i]);
  return result;
}

// A delimiter that ends a word: not one of the word-joining marks "#-_'".
bool isWordBreak(std::string_view c) { return isDelimiter(c) && !isHmmWhitelisted(c); }

}  // namespace

RichTextDocumentProxy::RichTextDocumentProxy(
    std::weak_ptr<platform::TextDocumentProxyProvider> textDocumentProxyProvider)
    : provider_(std::move(textDocumentProxyProvider)) {}

std::shared_ptr<platform::TextDocumentProxy> RichTextDocumentProxy::textDocumentProxy() const {
  auto provider = provider_.lock();
  return provider ? provider->providedTextDocumentProxy() : nullptr;
}

std::string RichTextDocumentProxy::textBefore() const {
  auto proxy = textDocumentProxy();
  if (!proxy) return {};
  return proxy->documentContextBeforeInput().value_or(std::string());
}

std::string RichTextDocumentProxy::textAfter() const {
  auto proxy = textDocumentProxy();
  if (!proxy) return {};
  return proxy->documentContextAfterInput().value_or(std::string());
}

void RichTextDocumentProxy::insertText(const std::string& text) {
  if (auto proxy = textDocumentProxy()) proxy->insertText(text);
}

void RichTextDocumentProxy::deleteBackward(int count) {
  // The proxy is fetched for each deletion: the host may replace it in between.
  for (int i = 0; i < count; ++i) {
    if (auto proxy = textDocumentProxy()) proxy->deleteBackward();
  }
}

void RichTextDocumentProxy::moveCursor(int offset) {
  if (auto proxy = textDocumentProxy()) proxy->adjustTextPositionByCharacterOffset(offset);
}

std::string RichTextDocumentProxy::deleteWhitespaceAndDelimiterOrWord() {
  const std::string before = textBefore();
  const Characters c = platform::graphemes(before);
  std::size_t i = c.size();
  bool wordSeen = false;
  while (i > 0) {
    --i;
    if (isWhitespace(c[i])) {
      if (wordSeen) {
        ++i;
        break;
      }
    } else if (isWordBreak(c[i])) {
      // One delimiter is taken after trailing whitespace, but none after a word.
      if (wordSeen) ++i;
      break;
    } else {
      wordSeen = true;
    }
  }
  std::string deleted = joined(c, i, c.size());
  deleteBackward(static_cast<int>(c.size() - i));
  return deleted;
}

std::optional<std::string> RichTextDocumentProxy::getCharacterBefore() const {
  const std::string before = textBefore();
  const Characters c = platform::graphemes(before);
  if (c.empty()) return std::nullopt;
  return std::string(c.back());
}

std::optional<std::string> RichTextDocumentProxy::getCharacterAfter() const {
  const std::string after = textAfter();
  const Characters c = platform::graphemes(after);
  if (c.empty()) return std::nullopt;
  return std::string(c.front());
}

std::optional<std::string> RichTextDocumentProxy::getWordBefore() const { return getTrailingWord(textBefore()); }

std::optional<std::string> RichTextDocumentProxy::getWordAfter() const { return getLeadingWord(textAfter()); }

std::optional<std::string> RichTextDocumentProxy::getCurrentWord() const {
  std::string word = getWordBefore().value_or(std::string()) + getWordAfter().value_or(std::string());
  if (word.empty()) return std::nullopt;
  return word;
}

std::optional<std::string> RichTextDocumentProxy::getBeforeUntilWhitespace() const {
  const std::string before = textBefore();
  const Characters c = platform::graphemes(before);
  std::size_t start = c.size();
  while (start > 0 && !isWhitespace(c[start - 1])) --start;
  if (start == c.size()) return std::nullopt;
  return joined(c, start, c.size());
}

int RichTextDocumentProxy::countSpacesBefore() const {
  const std::string before = textBefore();
  const Characters c = platform::graphemes(before);
  int count = 0;
  for (std::size_t i = c.size(); i > 0 && isWhitespace(c[i - 1]); --i) ++count;
  return count;
}

std::string RichTextDocumentProxy::getContext() const { return allButTrailingWord(textBefore()); }

std::vector<std::string> RichTextDocumentProxy::getHistory(std::optional<int> limit) const {
  std::vector<std::string> words;
  // A limit below one asks for no words.
  if (limit && *limit <= 0) return words;
  const std::string before = textBefore();
  const Characters c = platform::graphemes(before);
  std::size_t end = c.size();  // the end of the stretch being scanned
  bool firstStretch = true;    // the word in progress, never part of the history
  for (std::size_t i = c.size(); i > 0;) {
    --i;
    const bool sentenceEnds = isSentenceDelimiter(c[i]);
    // The same word rule as everywhere: "don't" and "e-mail" are one word each.
    if (!sentenceEnds && !isWordBreak(c[i]) && i != 0) continue;
    // A stretch that reaches the start of the text begins there, even at a delimiter; one that
    // reaches a sentence delimiter begins after it (the sentence's first word, also when no
    // space follows the delimiter).
    std::size_t start = (i == 0 && !sentenceEnds) ? 0 : i + 1;
    if (!firstStretch && start != end) {
      words.push_back(joined(c, start, end));
      if (limit && words.size() >= static_cast<std::size_t>(*limit)) break;
    }
    if (sentenceEnds) break;
    end = i;
    firstStretch = false;
  }
  return words;
}

std::optional<std::string> RichTextDocumentProxy::getFirstConnectedDelimiter() const {
  const std::string before = textBefore();
  const Characters c = platform::graphemes(before);
  for (std::size_t i = c.size(); i > 0; --i) {
    if (isWhitespace(c[i - 1])) continue;
    if (isDelimiter(c[i - 1])) return std::string(c[i - 1]);
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace orvala
