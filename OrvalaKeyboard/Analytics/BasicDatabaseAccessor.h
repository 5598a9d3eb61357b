#pragma once
// What the usage database's three table accessors share: the table's name, its row count, the
// deletion of its rows, the table-creation rule and the typed reading of a row. An accessor is
// the image of one row with its table's operations; callers make a fresh one for each use.
// A failed statement is logged to the system log as "error " and the database's message.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OrvalaKeyboard/Analytics/UsageDatabase.h"

namespace orvala {

// The result column under which row IDs are read.
inline constexpr const char* SQLITE_ROW_ID = "ID";

class BasicDatabaseAccessor {
 public:
  explicit BasicDatabaseAccessor(std::shared_ptr<UsageDatabase> database) : database_(std::move(database)) {}
  virtual ~BasicDatabaseAccessor() = default;

  const std::string COUNT_ROW = "COUNT(*)";
  virtual std::string TABLE_NAME() const { return "CHANGE ME"; }

  // The number of rows, or nothing when the count fails (logged).
  std::optional<std::int64_t> numberOfIndices();
  // Deletes every row; a failure is also logged.
  platform::Status deleteAll();
  // Deletes the rows whose `column` holds one of `values`; a failure is also logged.
  platform::Status deleteWhereIn(const std::string& column, const std::vector<std::int64_t>& values);

  static std::optional<std::int64_t> integerColumn(const DatabaseRow& row, const std::string& column);
  static std::optional<std::string> textColumn(const DatabaseRow& row, const std::string& column);
  static std::optional<double> dateColumn(const DatabaseRow& row, const std::string& column);

 protected:
  UsageDatabase& database() { return *database_; }
  const std::shared_ptr<UsageDatabase>& sharedDatabase() const { return database_; }
  // Succeeds when TABLE_NAME exists in any letter case, else creates it and its index (whose
  // failure is ignored); fails when the table cannot be created. Logs nothing.
  platform::Status createTableIfMissing(const std::vector<std::pair<std::string, ColumnKind>>& columns,
                                        const std::string& indexName, const std::vector<std::string>& indexColumns);
  static void logError(const platform::Status& failure);
  // The rows of a query, or nothing after logging its failure.
  std::optional<DatabaseRows> rowsOrLog(const std::string& sql, const std::vector<DatabaseValue>& arguments);

 private:
  std::shared_ptr<UsageDatabase> database_;
};

}  // namespace orvala
