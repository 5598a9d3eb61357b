/*
 * Converts between seconds and text with a new ICU formatter for each conversion, built from the
 * stored locale, pattern and time zone. The setters just store their strings, so an ICU failure to
 * build the formatter surfaces later, as an empty string or nullopt from the conversion.
 */
#include "Platform/foundation/DateFormatter.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace platform {
namespace {

std::string defaultTimeZoneIdentifier() {
  // createDefault() hands over a zone that the caller must delete, hence the unique_ptr.
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  icu::UnicodeString id;
  zone->getID(id);
  std::string out;
  id.toUTF8String(out);
  return out;
}

// A formatter for one call: ICU formatters are not safe to share between threads.
std::unique_ptr<icu::SimpleDateFormat> makeFormat(const std::string& locale, const std::string& pattern,
                                                  const std::string& timeZone) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                        icu::Locale(locale.c_str()), status);
  if (U_FAILURE(status)) return nullptr;
  // The format takes ownership of the new zone, so it must not be deleted here.
  format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
  // Lenient parsing would roll 2023-02-30 over to 2 March; strict parsing makes it an error.
  format->setLenient(false);
  return format;
}

}  // namespace

DateFormatter::DateFormatter() : timeZone_(defaultTimeZoneIdentifier()) {}
DateFormatter::DateFormatter(const DateFormatter&) = default;
DateFormatter& DateFormatter::operator=(const DateFormatter&) = default;
DateFormatter::~DateFormatter() = default;

void DateFormatter::setLocaleIdentifier(const std::string& identifier) { locale_ = identifier; }
void DateFormatter::setDateFormat(const std::string& pattern) { pattern_ = pattern; }
void DateFormatter::setTimeZone(const std::string& identifier) { timeZone_ = identifier; }

std::string DateFormatter::stringFromDate(double secondsSince1970) const {
  const auto format = makeFormat(locale_, pattern_, timeZone_);
  if (!format) return std::string();
  icu::UnicodeString text;
  // UDate counts milliseconds: 1.5 seconds goes in as 1500, and dateFromString() divides by the
  // same 1000.
  format->format(static_cast<UDate>(secondsSince1970 * 1000.0), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::optional<double> DateFormatter::dateFromString(std::string_view text) const {
  const auto format = makeFormat(locale_, pattern_, timeZone_);
  if (!format) return std::nullopt;
  const icu::UnicodeString source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::ParsePosition position(0);
  const UDate date = format->parse(source, position);
  // The error index stays -1 on success. ICU also accepts a matching prefix, so the end position
  // is checked: "2024-01-01x" under yyyy-MM-dd stops at 10 of 11 and is rejected.
  if (position.getErrorIndex() >= 0 || position.getIndex() != source.length()) return std::nullopt;
  return date / 1000.0;
}

}  // namespace platform
