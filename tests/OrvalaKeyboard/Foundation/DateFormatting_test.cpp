/*
 * Pins the text form of localizedDateFormatter and its parse back to a number, both in named zones
 * and in the zone the formatter starts with. The sample's fraction of .25 is exact in binary, so
 * results can be compared with plain equality.
 */
#include "OrvalaKeyboard/Foundation/DateFormatting.h"

#include <gtest/gtest.h>

namespace orvala {
namespace {

// 2024-03-01 09:05:07.250 UTC.
constexpr double kSample = 1709283907.25;

TEST(DateFormatting, RecordFormInTheGivenZone) {
  auto formatter = localizedDateFormatter();
  EXPECT_EQ(formatter.dateFormat(), "yyyy-MM-dd HH:mm:ss.SSS");
  EXPECT_EQ(formatter.localeIdentifier(), "en_US");
  formatter.setTimeZone("UTC");
  EXPECT_EQ(formatter.stringFromDate(kSample), "2024-03-01 09:05:07.250");
  formatter.setTimeZone("Europe/Berlin");
  EXPECT_EQ(formatter.stringFromDate(kSample), "2024-03-01 10:05:07.250");
  // The parse uses the zone set last: Berlin is an hour ahead of UTC on this date, so 10:05 must
  // come back as 09:05 UTC.
  EXPECT_EQ(formatter.dateFromString("2024-03-01 10:05:07.250"), kSample);
}

TEST(DateFormatting, RoundTripsInTheDeviceZoneAndRejectsOtherText) {
  const auto formatter = localizedDateFormatter();
  const auto text = formatter.stringFromDate(kSample);
  EXPECT_EQ(formatter.dateFromString(text), kSample);
  EXPECT_EQ(formatter.dateFromString("2024-03-01"), std::nullopt);
  // Month 13 has the right shape but no valid value, so it must be refused and not rolled over
  // into the next year.
  EXPECT_EQ(formatter.dateFromString("2024-13-01 10:05:07.250"), std::nullopt);
  EXPECT_EQ(formatter.dateFromString(text + " trailing"), std::nullopt);
  EXPECT_EQ(formatter.dateFromString(""), std::nullopt);
}

}  // namespace
}  // namespace orvala
