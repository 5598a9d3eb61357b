/*
 * Writes and reads the settings snapshot of a usage session in the table "SessionConfig". Each
 * value of the class stands for one attribute and is inserted as its own row, tied to the session
 * by sessionID; a blank made from a database alone serves for creating the table and for queries.
 * The table has to exist before insert() runs.
 */
#include "OrvalaKeyboard/Analytics/SessionConfiguration.h"

#include "Platform/foundation/Clock.h"

namespace orvala {

// The placeholder fields are not used by initTable() or configurationForSession(), which need just
// the database.
SessionConfiguration::SessionConfiguration(std::shared_ptr<UsageDatabase> database)
    : SessionConfiguration(std::move(database), -1, "", "", -1, platform::currentTime()) {}

SessionConfiguration::SessionConfiguration(std::shared_ptr<UsageDatabase> database, const AttributeTypeObject& object,
                                           std::string info, std::int64_t sessionID, double timestamp)
    : SessionConfiguration(std::move(database), object.attributeID, object.attributeName, std::move(info), sessionID,
                           timestamp) {}

SessionConfiguration::SessionConfiguration(std::shared_ptr<UsageDatabase> database, std::int64_t identifier,
                                           std::string name, std::string info, std::int64_t sessionID, double timestamp)
    : BasicDatabaseAccessor(std::move(database)),
      identifier(identifier),
      name(std::move(name)),
      sessionID(sessionID),
      timestamp(timestamp),
      info(std::move(info)) {}

// The index starts with sessionID, the column by which configurationForSession() selects.
bool SessionConfiguration::initTable() {
  return createTableIfMissing({{COLUMN_INDENTIFIER, ColumnKind::Integer},
                               {COLUMN_TYPE, ColumnKind::Text},
                               {COLUMN_INFO, ColumnKind::Text},
                               {COLUMN_SESSION_ID, ColumnKind::Integer},
                               {COLUMN_TIMESTAMP, ColumnKind::Date}},
                              "SessionConfigIndex", {COLUMN_SESSION_ID, COLUMN_TIMESTAMP})
      .isOk();
}

// Each row succeeds or fails alone: a failure is logged, and the session controller goes on with
// the next attribute, so a snapshot can be incomplete.
bool SessionConfiguration::insert() {
  if (platform::Status done = database().execute(
          "INSERT INTO SessionConfig (identifier, type, info, sessionID, timestamp) VALUES (?, ?, ?, ?, ?)",
          {identifier, name, info, sessionID, DatabaseDate{timestamp}});
      !done) {
    logError(done);
    return false;
  }
  return true;
}

std::optional<DatabaseRows> SessionConfiguration::configurationForSession(std::int64_t session) {
  auto rows = rowsOrLog("SELECT * FROM SessionConfig WHERE sessionID = ?", {session});
  if (!rows) return std::nullopt;
  DatabaseRows maps;
  for (const auto& row : *rows) {
    DatabaseRow map;
    // The timestamp is left out, unlike for events, since the rows of a snapshot share one time.
    // The identifier stands for the name, so that is not copied either.
    for (const char* key : {COLUMN_INDENTIFIER, COLUMN_INFO})
      if (auto found = row.find(key); found != row.end()) map[key] = found->second;
    maps.push_back(std::move(map));
  }
  return maps;
}

}  // namespace orvala
