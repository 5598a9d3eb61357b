#pragma once
// The table "Session": one row per usage session, its start and its end time.
#include <cstdint>
#include <optional>
#include <vector>

#include "OrvalaKeyboard/Analytics/BasicDatabaseAccessor.h"

namespace orvala {

class Session : public BasicDatabaseAccessor {
 public:
  static constexpr const char* COLUMN_TIMESTAMP_START = "timestampStart";
  static constexpr const char* COLUMN_TIMESTAMP_END = "timestampEnd";
  // One second before 1970-01-01 00:00:00 UTC: where no time is known.
  static constexpr double defaultTimestamp = -1;
  static constexpr std::int64_t MAX_ROWS = 1000;

  // Both times defaultTimestamp, no row ID.
  explicit Session(std::shared_ptr<UsageDatabase> database);
  Session(std::shared_ptr<UsageDatabase> database, double timestampStart, std::optional<double> timestampEnd);

  std::string TABLE_NAME() const override { return "Session"; }

  double timestampStart;
  std::optional<double> timestampEnd;
  // The row ID, once insert() or read() has set it.
  std::optional<std::int64_t> index() const { return index_; }

  bool initTable();
  // Culls the table to its newest MAX_ROWS rows (and the culled sessions' events and settings
  // rows), inserts the start time and takes the new row's
  // ID from the insert itself. True when the row was inserted.
  bool insert();
  // Writes the start time, and the end time when present, to the row.
  bool update(std::int64_t rowID);
  // Sets the end time and writes it when the row ID is known.
  void setEndTime(double date);
  std::vector<std::int64_t> indices();
  // Loads the row; a missing or unreadable time leaves its field as it was. False when there is
  // no such row.
  bool read(std::int64_t rowID);

 private:
  void cull();

  std::optional<std::int64_t> index_;
};

}  // namespace orvala
