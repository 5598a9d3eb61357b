/*
 * Compiles patterns with ICU and finds their first match in UTF-8 text. The compiled pattern is
 * kept behind impl_, so ICU types stay out of the header, and each search makes its own matcher
 * from it. An ICU failure while compiling or searching comes back as an empty optional, so a
 * failed search looks the same as no match.
 */
#include "Platform/foundation/RegularExpression.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

namespace platform {

struct RegularExpression::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;
};

RegularExpression::RegularExpression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it. A
// moved-from object has a null impl_ and must not be searched.
RegularExpression::RegularExpression(RegularExpression&&) noexcept = default;
RegularExpression& RegularExpression::operator=(RegularExpression&&) noexcept = default;
RegularExpression::~RegularExpression() = default;

std::optional<RegularExpression> RegularExpression::withPattern(std::string_view pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  icu::UnicodeString source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(source, 0, parseError, status));
  if (U_FAILURE(status) || !compiled) return std::nullopt;
  return RegularExpression(std::unique_ptr<Impl>(new Impl{std::move(compiled)}));
}

std::string RegularExpression::escapedPattern(std::string_view text) {
  // A backslash before any ASCII character that is not a letter or digit makes it literal;
  // letters, digits and non-ASCII characters are literal already.
  std::string out;
  // Room for the worst case, a backslash before each byte.
  out.reserve(text.size() * 2);
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool asciiAlnum = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    if (u < 0x80 && !asciiAlnum) out += '\\';
    out += c;
  }
  return out;
}

std::optional<Range> RegularExpression::firstMatch(std::string_view text) const {
  UErrorCode status = U_ZERO_ERROR;
  UText utext = UTEXT_INITIALIZER;
  // UText reads the UTF-8 in place and its native indexes are byte offsets: "b" in "éb" starts at
  // 2 and ends at 3, giving Range{2, 1}.
  utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(status));
  std::optional<Range> result;
  if (U_SUCCESS(status) && matcher) {
    matcher->reset(&utext);
    if (matcher->find(status) && U_SUCCESS(status)) {
      const int64_t start = matcher->start64(status);
      const int64_t end = matcher->end64(status);
      if (U_SUCCESS(status) && start >= 0 && end >= start) {
        result = Range{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
      }
    }
  }
  // The matcher refers to utext, so it is destroyed before the text is closed.
  matcher.reset();
  utext_close(&utext);
  return result;
}

}  // namespace platform
