/*
 * Keeps the rows of the table "Session" and the row ID that ties events and settings to a session.
 * insert() first trims old sessions, then stores the start time and remembers the new ID in
 * index_, which setEndTime() later needs to complete the row. For a report, indices() lists the
 * stored sessions and read() loads them one at a time.
 */
#include "OrvalaKeyboard/Analytics/Session.h"

#include <algorithm>

#include "OrvalaKeyboard/Analytics/KeyboardEvent.h"
#include "OrvalaKeyboard/Analytics/SessionConfiguration.h"
#include "Platform/foundation/Log.h"

namespace orvala {

Session::Session(std::shared_ptr<UsageDatabase> database)
    : Session(std::move(database), defaultTimestamp, defaultTimestamp) {}

Session::Session(std::shared_ptr<UsageDatabase> database, double timestampStart, std::optional<double> timestampEnd)
    : BasicDatabaseAccessor(std::move(database)), timestampStart(timestampStart), timestampEnd(timestampEnd) {}

bool Session::initTable() {
  return createTableIfMissing({{COLUMN_TIMESTAMP_START, ColumnKind::Date}, {COLUMN_TIMESTAMP_END, ColumnKind::Date}},
                              "SessionIndex", {COLUMN_TIMESTAMP_START})
      .isOk();
}

void Session::cull() {
  auto count = numberOfIndices();
  // Trimming happens before the insert, so the table can hold MAX_ROWS plus the new row.
  if (!count || *count < MAX_ROWS) return;
  // Sorted newest first, the rows after the first MAX_ROWS go: of 1005 rows the five with the
  // lowest row IDs. SQLite accepts OFFSET only together with LIMIT, and LIMIT -1 means no limit.
  if (platform::Status done = database().execute(
          "DELETE FROM Session WHERE rowid IN (SELECT rowid FROM Session ORDER BY rowid DESC LIMIT -1 OFFSET " +
          std::to_string(MAX_ROWS) + ")");
      !done) {
    logError(done);
    return;
  }
  // The events and settings of the culled sessions go with them: no report would ever read or
  // delete them.
  const std::vector<std::string> tables = database().tableNames();
  const std::pair<std::string, std::string> related[] = {
      {KeyboardEvent(sharedDatabase()).TABLE_NAME(), KeyboardEvent::COLUMN_SESSION_ID},
      {SessionConfiguration(sharedDatabase()).TABLE_NAME(), SessionConfiguration::COLUMN_SESSION_ID}};
  for (const auto& [table, column] : related) {
    // On a first run the session row is inserted before the other two tables are created, so
    // either may be missing here.
    if (std::find(tables.begin(), tables.end(), table) == tables.end()) continue;
    if (platform::Status done =
            database().execute("DELETE FROM " + table + " WHERE " + column + " NOT IN (SELECT rowid FROM Session)");
        !done)
      logError(done);
  }
}

bool Session::insert() {
  cull();
  // The row's own ID from the insert: two sessions may start within the same millisecond.
  auto rows = rowsOrLog("INSERT INTO Session (timestampStart) VALUES (?) RETURNING rowid AS ID",
                        {DatabaseDate{timestampStart}});
  if (!rows) return false;
  // The result is true even without an ID, since the row was written. index_ is then empty,
  // setEndTime() changes only the field, and the session controller records no events for it.
  index_ = rows->empty() ? std::nullopt : integerColumn(rows->front(), SQLITE_ROW_ID);
  if (!index_) platform::systemLog("error with returned result for currentRowID");
  return true;
}

bool Session::update(std::int64_t rowID) {
  platform::Status updated;
  // Without an end time the column is left out of the statement, so an end already stored is not
  // overwritten.
  if (timestampEnd) {
    updated = database().execute("UPDATE Session SET timestampStart = ?, timestampEnd = ? WHERE rowid = ?",
                                 {DatabaseDate{timestampStart}, DatabaseDate{*timestampEnd}, rowID});
  } else {
    updated = database().execute("UPDATE Session SET timestampStart = ? WHERE rowid = ?",
                                 {DatabaseDate{timestampStart}, rowID});
  }
  if (!updated) {
    logError(updated);
    return false;
  }
  return true;
}

void Session::setEndTime(double date) {
  timestampEnd = date;
  if (index_) update(*index_);
}

std::vector<std::int64_t> Session::indices() {
  std::vector<std::int64_t> ids;
  // A failed query is logged and gives an empty list, which the caller cannot tell from an empty
  // table.
  if (auto rows = rowsOrLog("SELECT rowid FROM Session", {}))
    for (const auto& row : *rows)
      if (auto id = integerColumn(row, SQLITE_ROW_ID)) ids.push_back(*id);
  return ids;
}

bool Session::read(std::int64_t rowID) {
  auto result = database().query("SELECT * FROM Session WHERE rowid = ?", {rowID});
  // A failed query and a missing row both give false, and the fields and index_ stay unchanged.
  if (!result || result->empty()) return false;
  index_ = rowID;
  if (auto start = dateColumn(result->front(), COLUMN_TIMESTAMP_START)) timestampStart = *start;
  if (auto end = dateColumn(result->front(), COLUMN_TIMESTAMP_END)) timestampEnd = *end;
  return true;
}

}  // namespace orvala
