#pragma once
// Locales by identifier ("en_US", "de-DE", "fr"), through ICU.

#include <optional>
#include <string>

namespace platform {

class Locale {
 public:
  explicit Locale(std::string identifier) : identifier_(std::move(identifier)) {}

  // The process's locale, from the environment (LC_ALL, LC_MESSAGES, LANG); "C" reads as en_US_POSIX.
  static Locale current();

  const std::string& identifier() const { return identifier_; }
  // The region code, such as "DE"; nothing when the identifier names no region.
  std::optional<std::string> countryCode() const;

 private:
  std::string identifier_;
};

}  // namespace platform
