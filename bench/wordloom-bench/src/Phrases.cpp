/*
 * Turns a phrase file into words to type and judges the answers. readPhraseFile admits only valid
 * UTF-8 lines, wordsOfPhrase cuts a phrase into PhraseWord records, and requestContext later uses
 * a record's offset to take the context from that same phrase, so the phrase must outlive the
 * returned view. Characters are classified by code point through ICU, while the offsets kept in
 * the records are in bytes.
 */
#include "bench/wordloom-bench/src/Phrases.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Platform/foundation/Characters.h"

namespace wordloom::bench {
namespace {

using platform::CodePointAt;

// Combining marks count as letters, so that a decomposed word, such as "e" followed by U+0301, is
// not cut at its accent.
bool isLetter(UChar32 c) { return u_isalpha(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }
bool isApostrophe(UChar32 c) { return c == 0x27 || c == 0x2019; }
bool isSentenceEnd(UChar32 c) { return c == '.' || c == '!' || c == '?' || c == 0xA1 || c == 0xBF; }
// What may stand between a sentence end and the next word: blanks, quotes, opening brackets.
bool isSentenceGap(UChar32 c) {
  return u_isUWhiteSpace(c) || u_hasBinaryProperty(c, UCHAR_QUOTATION_MARK) || c == '(' || c == '[' || c == '{' ||
         u_charType(c) == U_INITIAL_PUNCTUATION || u_charType(c) == U_START_PUNCTUATION;
}

// Walks back from the word until something decides: a sentence end gives true, any other character
// that is not a gap gives false. In `Hi. "You` the quote and the blank are passed over and the
// full stop gives true.
bool startsSentence(const std::vector<CodePointAt>& cps, size_t wordIndex) {
  for (size_t k = wordIndex; k-- > 0;) {
    if (isSentenceEnd(cps[k].value)) return true;
    if (!isSentenceGap(cps[k].value)) return false;
  }
  return true;
}

std::string nfc(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString out = normalizer->normalize(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status)) return text;
  std::string utf8;
  out.toUTF8String(utf8);
  return utf8;
}

// The text with its first code point lower-cased.
std::string lowerFirst(const std::string& text) {
  if (text.empty()) return text;
  const CodePointAt first = platform::codePointAt(text, 0);
  std::string out;
  platform::appendUTF8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(first.value))));
  return out + text.substr(first.end);
}

bool isValidUtf8(const std::string& text) { return platform::firstMalformedOffset(text) == text.size(); }

}  // namespace

std::vector<PhraseWord> wordsOfPhrase(const std::string& phrase) {
  std::vector<PhraseWord> words;
  const std::vector<CodePointAt> cps = platform::codePointsWithOffsets(phrase);
  size_t k = 0;
  while (k < cps.size()) {
    if (!isLetter(cps[k].value)) {
      ++k;
      continue;
    }
    const size_t first = k;
    while (k < cps.size()) {
      if (isLetter(cps[k].value)) {
        ++k;
      } else if (isApostrophe(cps[k].value) && k + 1 < cps.size() && isLetter(cps[k + 1].value)) {
        // Takes the apostrophe and the letter behind it in one step. An apostrophe without a
        // letter after it ends the word, so "dogs'" yields "dogs".
        k += 2;
      } else {
        break;
      }
    }
    const bool digitBefore = first > 0 && u_isdigit(cps[first - 1].value);
    const bool digitAfter = k < cps.size() && u_isdigit(cps[k].value);
    // k already stands behind the run here, so skipping it still moves the outer loop forward.
    if (digitBefore || digitAfter) continue;
    PhraseWord word;
    word.text = phrase.substr(cps[first].begin, cps[k - 1].end - cps[first].begin);
    word.contextEnd = cps[first].begin;
    word.sentenceStart = startsSentence(cps, first);
    words.push_back(std::move(word));
  }
  return words;
}

std::string_view requestContext(std::string_view phrase, const PhraseWord& word) {
  const size_t end = std::min(word.contextEnd, phrase.size());
  // With the word at byte 1500 the context starts at byte 476, or up to three bytes later if that
  // is inside a code point.
  size_t begin = end > kRequestContextBytes ? end - kRequestContextBytes : 0;
  // Not inside a code point: skip its continuation bytes.
  while (begin < end && (static_cast<unsigned char>(phrase[begin]) & 0xC0) == 0x80) ++begin;
  return phrase.substr(begin, end - begin);
}

PhraseFile readPhraseFile(const std::string& path, std::optional<size_t> limit) {
  PhraseFile out;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = "cannot read the phrase file " + path;
    return out;
  }
  std::string line;
  size_t lineNumber = 0;
  // The limit is tested before a line is read, so a limit of 0 reads nothing. Blank lines don't
  // use up the limit but do count in lineNumber.
  while ((!limit || out.phrases.size() < *limit) && std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (!isValidUtf8(line)) {
      // One bad line drops the phrases read so far, so an error never comes with a partial list.
      out.phrases.clear();
      out.error = path + ":" + std::to_string(lineNumber) + ": not valid UTF-8";
      return out;
    }
    out.phrases.push_back(line);
  }
  if (in.bad()) {
    out.phrases.clear();
    out.error = "error while reading the phrase file " + path;
  }
  return out;
}

bool sameWordAsTyped(const std::string& intended, const std::string& result, bool sentenceStart) {
  const std::string a = nfc(intended);
  const std::string b = nfc(result);
  if (a == b) return true;
  // Only the first code point is folded: at a sentence start "The" matches "the", but "THE" does
  // not.
  return sentenceStart && lowerFirst(a) == lowerFirst(b);
}

}  // namespace wordloom::bench
