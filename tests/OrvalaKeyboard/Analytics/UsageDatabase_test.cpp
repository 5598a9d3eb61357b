#include "OrvalaKeyboard/Analytics/UsageDatabase.h"

#include <unicode/timezone.h>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Analytics/KeyboardEvent.h"
#include "OrvalaKeyboard/Analytics/Session.h"
#include "OrvalaKeyboard/Analytics/SessionConfiguration.h"
#include "Platform/foundation/Log.h"
#include "Platform/support/TempRoot.h"

namespace orvala {
namespace {

class UsageDatabaseTest : public ::testing::Test {
 protected:
  platform::testing::TempRoot temp;
  std::shared_ptr<UsageDatabase> database = std::make_shared<UsageDatabase>(temp.path() / UsageDatabase::kFilename);

  std::int64_t count(const std::string& sql) {
    auto result = database->query(sql);
    auto& rows = result.value();
    return std::get<std::int64_t>(rows.front().begin()->second);
  }
  std::vector<std::string> indexNames() {
    std::vector<std::string> names;
    auto result = database->query("SELECT name FROM sqlite_master WHERE type = 'index'");
    for (const auto& row : result.value()) names.push_back(std::get<std::string>(row.at("name")));
    return names;
  }
};

// Sets ICU's default time zone (the device's, for the formatters) while it lives.
struct ScopedTimeZone {
  explicit ScopedTimeZone(const char* identifier) : previous(icu::TimeZone::createDefault()) {
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(identifier));
  }
  ~ScopedTimeZone() { icu::TimeZone::adoptDefault(previous); }
  icu::TimeZone* previous;
};

TEST_F(UsageDatabaseTest, TablesAreMadeOnceWithTheirIndexesAndATableInAnotherCaseCounts) {
  EXPECT_TRUE(Session(database).initTable());
  EXPECT_TRUE(KeyboardEvent(database).initTable());
  EXPECT_TRUE(SessionConfiguration(database).initTable());
  EXPECT_TRUE(Session(database).initTable());  // again: nothing happens
  auto indexes = indexNames();
  for (const char* name : {"SessionIndex", "KeyboardEventIndex", "SessionConfigIndex"})
    EXPECT_NE(std::find(indexes.begin(), indexes.end(), name), indexes.end()) << name;

  auto other = std::make_shared<UsageDatabase>(temp.path() / "other.sqlite");
  ASSERT_TRUE(other->execute("CREATE TABLE eventtype (ID INTEGER PRIMARY KEY)"));
  EXPECT_TRUE(KeyboardEvent(other).initTable());
  EXPECT_EQ(other->tableNames(), std::vector<std::string>{"eventtype"});
}

TEST_F(UsageDatabaseTest, ASessionTakesItsOwnRowIDEvenWhenTwoStartInTheSameMillisecond) {
  ASSERT_TRUE(Session(database).initTable());
  Session first(database, 1'700'000'000.125, std::nullopt), second(database, 1'700'000'000.125, std::nullopt);
  ASSERT_TRUE(first.insert());
  ASSERT_TRUE(second.insert());
  ASSERT_TRUE(first.index() && second.index());
  EXPECT_NE(*first.index(), *second.index());
  second.setEndTime(1'700'000'100.5);
  Session back(database);
  ASSERT_TRUE(back.read(*second.index()));
  EXPECT_DOUBLE_EQ(back.timestampStart, 1'700'000'000.125);
  EXPECT_EQ(back.timestampEnd, 1'700'000'100.5);
  Session untouched(database, 5, 7);
  EXPECT_FALSE(untouched.read(999));
  EXPECT_EQ(untouched.timestampEnd, 7);
}

TEST_F(UsageDatabaseTest, TheCullKeepsTheNewestThousandBeforeAnInsertAndTheirEventsAndSettingsOnly) {
  ASSERT_TRUE(Session(database).initTable());
  ASSERT_TRUE(KeyboardEvent(database).initTable());
  ASSERT_TRUE(SessionConfiguration(database).initTable());
  for (std::int64_t rows : {1000, 1001}) {
    SCOPED_TRACE(rows);
    for (const char* table : {"Session", "EventType", "SessionConfig"})
      ASSERT_TRUE(database->execute(std::string("DELETE FROM ") + table));
    database->transaction([&] {
      for (std::int64_t i = 0; i < rows; ++i)
        database->execute("INSERT INTO Session (timestampStart) VALUES (?)", {DatabaseDate{double(i)}});
      return true;
    });
    std::int64_t oldest = count("SELECT MIN(rowid) FROM Session");
    // An event and a settings row of the oldest session and of the second oldest.
    for (std::int64_t session : {oldest, oldest + 1}) {
      ASSERT_TRUE(KeyboardEvent(database, eventObject(EventType::ToggleLanguage), "de", session, 1).insert());
      ASSERT_TRUE(SessionConfiguration(database, attributeObject(kAllAttributeTypes[0]), "on", session, 1).insert());
    }
    Session next(database, 5000, std::nullopt);
    ASSERT_TRUE(next.insert());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Session"), 1001);
    EXPECT_EQ(count("SELECT MIN(rowid) FROM Session"), rows == 1000 ? oldest : oldest + 1);
    // Rows of a culled session go with it; those of a kept session stay.
    const std::int64_t kept = rows == 1000 ? 2 : 1;
    EXPECT_EQ(count("SELECT COUNT(*) FROM EventType"), kept);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SessionConfig"), kept);
    EXPECT_EQ(count("SELECT MIN(sessionID) FROM EventType"), rows == 1000 ? oldest : oldest + 1);
  }
}

TEST_F(UsageDatabaseTest, DatesAreStoredInUTCAndOlderLocalRowsReadInTheDeviceZone) {
  ASSERT_TRUE(Session(database).initTable());
  const double instant = 1'425'200'707.25;  // 2015-03-01 09:05:07.250 UTC
  std::int64_t row = 0;
  {
    ScopedTimeZone zone("America/New_York");
    Session written(database, instant, std::nullopt);
    ASSERT_TRUE(written.insert());
    row = *written.index();
    auto stored = database->query("SELECT CAST(timestampStart AS TEXT) AS text FROM Session");
    EXPECT_EQ(std::get<std::string>(stored.value().front().at("text")), "2015-03-01 09:05:07.250Z");
  }
  {
    ScopedTimeZone moved("Asia/Tokyo");
    Session back(database);
    ASSERT_TRUE(back.read(row));
    EXPECT_DOUBLE_EQ(back.timestampStart, instant) << "a change of time zone shifted a stored time";
    // A row of an older build: local time of the device, no zone designator.
    ASSERT_TRUE(
        database->execute("UPDATE Session SET timestampStart = '2015-03-01 18:05:07.250' WHERE rowid = ?", {row}));
    ASSERT_TRUE(back.read(row));
    EXPECT_DOUBLE_EQ(back.timestampStart, instant);
  }
}

TEST_F(UsageDatabaseTest, EventRowsAreFoundUpdatedAndListedAsTheirMaps) {
  ASSERT_TRUE(KeyboardEvent(database).initTable());
  KeyboardEvent tap(database, eventObject(EventType::TapPosition), "25", 7, 100);
  ASSERT_TRUE(tap.insert());
  KeyboardEvent quoted(database, eventObject(EventType::ToggleLanguage), "it's", 7, 101);
  ASSERT_TRUE(quoted.insert());

  KeyboardEvent probe(database, eventObject(EventType::TapPosition), "other info", 7, 999);
  auto found = probe.findFirstExistingRowID();
  ASSERT_TRUE(found.has_value());
  KeyboardEvent elsewhere(database, eventObject(EventType::TapPosition), "25", 8, 100);
  EXPECT_FALSE(elsewhere.findFirstExistingRowID().has_value());

  KeyboardEvent read(database);
  ASSERT_TRUE(read.read(*found));
  EXPECT_EQ(read.info, "25");
  read.info = "50";
  read.update(*found);
  KeyboardEvent missing(database, 1, "a", "b", "kept", 2, 3);
  EXPECT_TRUE(missing.read(12345));
  EXPECT_EQ(missing.info, "kept");

  ASSERT_TRUE(
      database->execute("INSERT INTO EventType (identifier, info, sessionID, timestamp) VALUES (1, 'x', 7, 'soon')"));
  auto events = KeyboardEvent(database).eventsForSession(7);
  ASSERT_TRUE(events.has_value());
  ASSERT_EQ(events->size(), 3u);
  EXPECT_EQ(std::get<std::string>(events->at(0).at("info")), "50");
  EXPECT_EQ(std::get<std::string>(events->at(1).at("info")), "it's");
  EXPECT_EQ(events->at(0).count("type"), 0u);
  EXPECT_EQ(events->at(0).count("sessionID"), 0u);
  EXPECT_EQ(std::get<DatabaseDate>(events->at(0).at("timestamp")).secondsSince1970, 100);
  EXPECT_EQ(events->at(2).count("timestamp"), 0u) << "an unreadable date must be left out";
  auto none = KeyboardEvent(database).eventsForSession(8);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());

  ASSERT_TRUE(SessionConfiguration(database).initTable());
  ASSERT_TRUE(SessionConfiguration(database, attributeObject(AttributeType::Theme), "Dark", 7, 100).insert());
  auto configuration = SessionConfiguration(database).configurationForSession(7);
  ASSERT_TRUE(configuration.has_value());
  ASSERT_EQ(configuration->size(), 1u);
  EXPECT_EQ(configuration->front(), (DatabaseRow{{"identifier", std::int64_t{6}}, {"info", std::string("Dark")}}));
}

TEST_F(UsageDatabaseTest, AFileThatCannotBeOpenedIsLoggedAndReadsAsNothing) {
  auto broken = std::make_shared<UsageDatabase>(temp.path() / "missing" / "folder" / "usage.sqlite");
  platform::LogCapture log;
  EXPECT_FALSE(Session(broken).numberOfIndices().has_value());
  EXPECT_TRUE(Session(broken).indices().empty());
  EXPECT_FALSE(Session(broken).deleteAll());
  EXPECT_FALSE(Session(broken).initTable());
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "error unable to open database file"));
}

}  // namespace
}  // namespace orvala
