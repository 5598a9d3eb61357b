/*
 * Cuts text into sentences in three steps: split joins wrapped lines, runs the ICU iterator over
 * the result, and passes each piece through collapseWhiteSpace. The iterator is made once in the
 * constructor and reused, so split moves its position although it is const, and calls on one
 * object must not overlap.
 */
#include "tools/wordloom-build/src/SentenceSplitter.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <stdexcept>

namespace wordloombuild {
namespace {

// Joins wrapped lines: a line feed next to text becomes a blank, while a blank line stays a
// paragraph break (ICU ends a sentence at a hard line break).
std::string joinWrappedLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      size_t j = i;
      int lineFeeds = 0;
      while (j < text.size() && (text[j] == '\r' || text[j] == '\n' || text[j] == ' ' || text[j] == '\t')) {
        // Only '\n' counts, so "\r\n" is one line end, while "a\r\n \r\nb" has two and becomes a
        // paragraph break despite the blank between them.
        if (text[j] == '\n') ++lineFeeds;
        ++j;
      }
      out += lineFeeds >= 2 ? "\n" : " ";
      i = j;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::string collapseWhiteSpace(std::string_view text) {
  const icu::UnicodeString s =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::UnicodeString out;
  bool pendingBlank = false;
  for (int32_t i = 0; i < s.length();) {
    const UChar32 c = s.char32At(i);
    i += U16_LENGTH(c);
    // U+FEFF is not white space to ICU, so it is tested by itself.
    if (u_isUWhiteSpace(c) || c == 0xFEFF) {
      // A blank is owed only once there is output, and is written when the next character comes;
      // this drops white space at both ends.
      pendingBlank = !out.isEmpty();
      continue;
    }
    if (pendingBlank) out.append(static_cast<UChar>(' '));
    pendingBlank = false;
    out.append(c);
  }
  std::string result;
  out.toUTF8String(result);
  return result;
}

SentenceSplitter::SentenceSplitter() {
  UErrorCode status = U_ZERO_ERROR;
  sentences_.reset(icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !sentences_) throw std::runtime_error("ICU sentence-break iterator unavailable");
}

SentenceSplitter::~SentenceSplitter() = default;

std::vector<std::string> SentenceSplitter::split(std::string_view text) const {
  const std::string joined = joinWrappedLines(text);
  const icu::UnicodeString s =
      icu::UnicodeString::fromUTF8(icu::StringPiece(joined.data(), static_cast<int32_t>(joined.size())));
  // The iterator refers to s rather than copying it, so s must stay alive and unchanged until the
  // loop ends.
  sentences_->setText(s);
  std::vector<std::string> out;
  int32_t start = sentences_->first();
  for (int32_t end = sentences_->next(); end != icu::BreakIterator::DONE; start = end, end = sentences_->next()) {
    std::string piece;
    icu::UnicodeString(s, start, end - start).toUTF8String(piece);
    std::string sentence = collapseWhiteSpace(piece);
    if (!sentence.empty()) out.push_back(std::move(sentence));
  }
  return out;
}

}  // namespace wordloombuild
