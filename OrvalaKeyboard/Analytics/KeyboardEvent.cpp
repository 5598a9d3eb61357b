/*
 * Stores keyboard events as rows of the table "EventType" and finds them again by session. A value
 * is either an event about to be written, with its fields bound into the SQL, or a blank made from
 * a database alone, used to create the table, load a row or query a session. For a running count,
 * the caller looks up the row with findFirstExistingRowID(), loads it with read(), changes info
 * and writes it back with update(). initTable() has to run before the statements, which spell out
 * the table and column names themselves.
 */
#include "OrvalaKeyboard/Analytics/KeyboardEvent.h"

#include "Platform/foundation/Clock.h"

namespace orvala {

// The -1 and empty texts are placeholders for table-wide work such as initTable() or
// eventsForSession(), which do not use these fields, or for a read() that then fills them.
KeyboardEvent::KeyboardEvent(std::shared_ptr<UsageDatabase> database)
    : KeyboardEvent(std::move(database), -1, "", "", "", -1, platform::currentTime()) {}

KeyboardEvent::KeyboardEvent(std::shared_ptr<UsageDatabase> database, const KeyboardEventObject& object,
                             std::string info, std::int64_t sessionID, double timestamp)
    : KeyboardEvent(std::move(database), object.eventID, object.eventType, object.eventSubtype, std::move(info),
                    sessionID, timestamp) {}

KeyboardEvent::KeyboardEvent(std::shared_ptr<UsageDatabase> database, std::int64_t identifier, std::string eventType,
                             std::string eventSubtype, std::string info, std::int64_t sessionID, double timestamp)
    : BasicDatabaseAccessor(std::move(database)),
      identifier(identifier),
      eventType(std::move(eventType)),
      eventSubtype(std::move(eventSubtype)),
      info(std::move(info)),
      sessionID(sessionID),
      timestamp(timestamp) {}

// The index leads with sessionID because the lookups and the report select by session. Renaming a
// COLUMN constant also means changing the SQL texts below, which do not use the constants.
bool KeyboardEvent::initTable() {
  return createTableIfMissing({{COLUMN_INDENTIFIER, ColumnKind::Integer},
                               {COLUMN_TYPE, ColumnKind::Text},
                               {COLUMN_SUBTYPE, ColumnKind::Text},
                               {COLUMN_INFO, ColumnKind::Text},
                               {COLUMN_SESSION_ID, ColumnKind::Integer},
                               {COLUMN_TIMESTAMP, ColumnKind::Date}},
                              "KeyboardEventIndex", {COLUMN_SESSION_ID, COLUMN_TIMESTAMP})
      .isOk();
}

bool KeyboardEvent::insert() {
  if (platform::Status done = database().execute(
          "INSERT INTO EventType (identifier, type, subtype, info, sessionID, timestamp) VALUES (?, ?, ?, ?, ?, ?)",
          {identifier, eventType, eventSubtype, info, sessionID, DatabaseDate{timestamp}});
      !done) {
    logError(done);
    return false;
  }
  return true;
}

// Takes every column from the fields, so load the row with read() first; otherwise the
// placeholders of a blank event overwrite its type, session and time.
void KeyboardEvent::update(std::int64_t rowID) {
  database().execute(
      "UPDATE EventType SET identifier = ?, type = ?, subtype = ?, info = ?, sessionID = ?, timestamp = ? WHERE rowid "
      "= ?",
      {identifier, eventType, eventSubtype, info, sessionID, DatabaseDate{timestamp}, rowID});
}

// The tap row's info is a running count that changes with each write, so comparing it would miss
// the row being looked for.
std::optional<std::int64_t> KeyboardEvent::findFirstExistingRowID() {
  auto rows = rowsOrLog(
      "SELECT rowid FROM EventType WHERE sessionID = ? AND type = ? AND subtype = ? AND identifier = ? ORDER BY "
      "sessionID LIMIT 1",
      {sessionID, eventType, eventSubtype, identifier});
  if (!rows || rows->empty()) return std::nullopt;
  return integerColumn(rows->front(), SQLITE_ROW_ID);
}

bool KeyboardEvent::read(std::int64_t rowID) {
  // Only a failed query gives false. Without a row the fields keep what the constructor gave them,
  // and a null or unconvertible column likewise leaves its own field alone.
  auto rows = rowsOrLog("SELECT * FROM EventType WHERE rowid = ?", {rowID});
  if (!rows) return false;
  if (rows->empty()) return true;
  const DatabaseRow& row = rows->front();
  if (auto value = integerColumn(row, COLUMN_INDENTIFIER)) identifier = *value;
  if (auto value = textColumn(row, COLUMN_TYPE)) eventType = *value;
  if (auto value = textColumn(row, COLUMN_SUBTYPE)) eventSubtype = *value;
  if (auto value = integerColumn(row, COLUMN_SESSION_ID)) sessionID = *value;
  if (auto value = textColumn(row, COLUMN_INFO)) info = *value;
  if (auto value = dateColumn(row, COLUMN_TIMESTAMP)) timestamp = *value;
  return true;
}

std::optional<DatabaseRows> KeyboardEvent::eventsForSession(std::int64_t session) {
  auto rows = rowsOrLog("SELECT * FROM EventType WHERE sessionID = ?", {session});
  if (!rows) return std::nullopt;
  DatabaseRows maps;
  // Type and subtype are left out because the identifier already stands for both, and sessionID
  // because the report nests these maps under their session. A column absent from the row is
  // absent from the map.
  for (const auto& row : *rows) {
    DatabaseRow map;
    for (const char* key : {COLUMN_INDENTIFIER, COLUMN_INFO, COLUMN_TIMESTAMP})
      if (auto found = row.find(key); found != row.end()) map[key] = found->second;
    maps.push_back(std::move(map));
  }
  return maps;
}

}  // namespace orvala
