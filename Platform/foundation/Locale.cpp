/*
 * Asks ICU for the default locale's name and for the region of a canonicalized identifier: "de-DE"
 * gives "DE", "fr" gives nothing.
 */
#include "Platform/foundation/Locale.h"

#include <unicode/locid.h>

namespace platform {

Locale Locale::current() { return Locale(icu::Locale::getDefault().getName()); }

std::optional<std::string> Locale::countryCode() const {
  const icu::Locale locale = icu::Locale::createCanonical(identifier_.c_str());
  if (locale.isBogus()) return std::nullopt;
  const std::string country = locale.getCountry();
  if (country.empty()) return std::nullopt;
  return country;
}

}  // namespace platform
