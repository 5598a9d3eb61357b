#pragma once
// The table "EventType": the keyboard events of usage sessions, one row per occurrence except
// taps, whose one row per session holds the running count.
#include <cstdint>
#include <optional>
#include <string>

#include "OrvalaKeyboard/Analytics/BasicDatabaseAccessor.h"
#include "OrvalaKeyboard/Analytics/EventType.h"

namespace orvala {

class KeyboardEvent : public BasicDatabaseAccessor {
 public:
  static constexpr const char* COLUMN_INDENTIFIER = "identifier";
  static constexpr const char* COLUMN_TYPE = "type";
  static constexpr const char* COLUMN_SUBTYPE = "subtype";
  static constexpr const char* COLUMN_INFO = "info";
  static constexpr const char* COLUMN_SESSION_ID = "sessionID";
  static constexpr const char* COLUMN_TIMESTAMP = "timestamp";

  // identifier and sessionID -1, texts empty, timestamp now.
  explicit KeyboardEvent(std::shared_ptr<UsageDatabase> database);
  KeyboardEvent(std::shared_ptr<UsageDatabase> database, const KeyboardEventObject& object, std::string info,
                std::int64_t sessionID, double timestamp);
  KeyboardEvent(std::shared_ptr<UsageDatabase> database, std::int64_t identifier, std::string eventType,
                std::string eventSubtype, std::string info, std::int64_t sessionID, double timestamp);

  std::string TABLE_NAME() const override { return "EventType"; }

  std::int64_t identifier;
  std::string eventType;
  std::string eventSubtype;
  std::string info;
  std::int64_t sessionID;
  double timestamp;

  bool initTable();
  bool insert();
  // Rewrites all six columns of the row; reports nothing.
  void update(std::int64_t rowID);
  // A row of the same session, type, subtype and identifier (info and time aside).
  std::optional<std::int64_t> findFirstExistingRowID();
  // Copies the row's convertible columns into the fields; true also when there is no such row.
  bool read(std::int64_t rowID);
  // The session's rows as maps of "identifier", "info" and "timestamp"; nothing on failure.
  std::optional<DatabaseRows> eventsForSession(std::int64_t sessionID);
};

}  // namespace orvala
