#include "bench/wordloom-bench/src/Phrases.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <fstream>
#include <sstream>

namespace wordloom::bench {
namespace {

struct CodePoint {
  UChar32 c;
  size_t begin;  // byte offsets in the phrase
  size_t end;
};

// The code points of valid UTF-8 text; an invalid sequence becomes U+FFFD.
std::vector<CodePoint> codePoints(const std::string& text) {
  std::vector<CodePoint> out;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t begin = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) c = 0xFFFD;
    out.push_back({c, static_cast<size_t>(begin), static_cast<size_t>(i)});
  }
  return out;
}

bool isLetter(UChar32 c) { return u_isalpha(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }
bool isApostrophe(UChar32 c) { return c == 0x27 || c == 0x2019; }
bool isSentenceEnd(UChar32 c) { return c == '.' || c == '!' || c == '?' || c == 0xA1 || c == 0xBF; }
// What may stand between a sentence end and the next word: blanks, quotes, opening brackets.
bool isSentenceGap(UChar32 c) {
  return u_isUWhiteSpace(c) || u_hasBinaryProperty(c, UCHAR_QUOTATION_MARK) || c == '(' || c == '[' || c == '{' ||
         u_charType(c) == U_INITIAL_PUNCTUATION || u_charType(c) == U_START_PUNCTUATION;
}

bool startsSentence(const std::vector<CodePoint>& cps, size_t wordIndex) {
  for (size_t k = wordIndex; k-- > 0;) {
    if (isSentenceEnd(cps[k].c)) return true;
    if (!isSentenceGap(cps[k].c)) return false;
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
  const std::vector<CodePoint> cps = codePoints(text);
  if (cps.empty()) return text;
  icu::UnicodeString first(u_tolower(cps[0].c));
  std::string out;
  first.toUTF8String(out);
  return out + text.substr(cps[0].end);
}

bool isValidUtf8(const std::string& text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

}  // namespace

std::vector<PhraseWord> wordsOfPhrase(const std::string& phrase) {
  std::vector<PhraseWord> words;
  const std::vector<CodePoint> cps = codePoints(phrase);
  size_t k = 0;
  while (k < cps.size()) {
    if (!isLetter(cps[k].c)) {
      ++k;
      continue;
    }
    const size_t first = k;
    while (k < cps.size()) {
      if (isLetter(cps[k].c)) {
        ++k;
      } else if (isApostrophe(cps[k].c) && k + 1 < cps.size() && isLetter(cps[k + 1].c)) {
        k += 2;
      } else {
        break;
      }
    }
    const bool digitBefore = first > 0 && u_isdigit(cps[first - 1].c);
    const bool digitAfter = k < cps.size() && u_isdigit(cps[k].c);
    if (digitBefore || digitAfter) continue;
    PhraseWord word;
    word.text = phrase.substr(cps[first].begin, cps[k - 1].end - cps[first].begin);
    word.context = phrase.substr(0, cps[first].begin);
    word.sentenceStart = startsSentence(cps, first);
    words.push_back(std::move(word));
  }
  return words;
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
  while ((!limit || out.phrases.size() < *limit) && std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (!isValidUtf8(line)) {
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
  return sentenceStart && lowerFirst(a) == lowerFirst(b);
}

}  // namespace wordloom::bench
