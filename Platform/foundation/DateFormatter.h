#pragma once
// Dates to text and back with a fixed pattern (ICU date-format syntax, as "yyyy-MM-dd HH:mm:ss.SSS"),
// a locale and a time zone. Dates are seconds since 1970-01-01 UTC, as PlistDate and Clock use.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DateFormatter {
 public:
  // Locale "en_US_POSIX", an empty pattern and the device's time zone.
  DateFormatter();
  DateFormatter(const DateFormatter&);
  DateFormatter& operator=(const DateFormatter&);
  ~DateFormatter();

  void setLocaleIdentifier(const std::string& identifier);
  void setDateFormat(const std::string& pattern);
  // An Olson identifier such as "UTC" or "Europe/Berlin"; unknown ones read as UTC.
  void setTimeZone(const std::string& identifier);

  const std::string& dateFormat() const { return pattern_; }
  const std::string& localeIdentifier() const { return locale_; }
  const std::string& timeZone() const { return timeZone_; }

  std::string stringFromDate(double secondsSince1970) const;
  // Nothing when the text does not follow the pattern as a whole.
  std::optional<double> dateFromString(std::string_view text) const;

 private:
  std::string locale_ = "en_US_POSIX";
  std::string pattern_;
  std::string timeZone_;
};

}  // namespace platform
