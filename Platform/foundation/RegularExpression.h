#pragma once
// Regular expressions over UTF-8 text with ICU's syntax and semantics. Ranges are byte offsets
// into the searched string.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A range of a UTF-8 string, in bytes.
struct Range {
  std::size_t location = 0;
  std::size_t length = 0;
  friend bool operator==(const Range&, const Range&) = default;
};

class RegularExpression {
 public:
  // Nothing when the pattern does not compile.
  static std::optional<RegularExpression> withPattern(std::string_view pattern);

  // `text` quoted so that, inside a pattern, it matches itself and nothing else.
  static std::string escapedPattern(std::string_view text);

  // The first match in the whole of `text`, case-sensitive, or nothing.
  std::optional<Range> firstMatch(std::string_view text) const;

  RegularExpression(RegularExpression&&) noexcept;
  RegularExpression& operator=(RegularExpression&&) noexcept;
  ~RegularExpression();

 private:
  struct Impl;
  explicit RegularExpression(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
