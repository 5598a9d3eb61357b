#pragma once
// The table "SessionConfig": the settings snapshot taken when a usage session starts, one row
// per attribute.
#include <cstdint>
#include <optional>
#include <string>

#include "OrvalaKeyboard/Analytics/BasicDatabaseAccessor.h"
#include "OrvalaKeyboard/Analytics/EventType.h"

namespace orvala {

class SessionConfiguration : public BasicDatabaseAccessor {
 public:
  static constexpr const char* COLUMN_INDENTIFIER = "identifier";
  static constexpr const char* COLUMN_TYPE = "type";
  static constexpr const char* COLUMN_INFO = "info";
  static constexpr const char* COLUMN_SESSION_ID = "sessionID";
  static constexpr const char* COLUMN_TIMESTAMP = "timestamp";

  explicit SessionConfiguration(std::shared_ptr<UsageDatabase> database);
  SessionConfiguration(std::shared_ptr<UsageDatabase> database, const AttributeTypeObject& object, std::string info,
                       std::int64_t sessionID, double timestamp);
  SessionConfiguration(std::shared_ptr<UsageDatabase> database, std::int64_t identifier, std::string name,
                       std::string info, std::int64_t sessionID, double timestamp);

  std::string TABLE_NAME() const override { return "SessionConfig"; }

  std::int64_t identifier;
  std::string name;  // stored in the column "type"
  std::int64_t sessionID;
  double timestamp;
  std::string info;

  bool initTable();
  bool insert();
  // The session's rows as maps of "identifier" and "info"; nothing on failure.
  std::optional<DatabaseRows> configurationForSession(std::int64_t sessionID);
};

}  // namespace orvala
