/*
 * Builds and runs the SQL that table accessors have in common, and reads typed values out of
 * result rows. Each statement takes its table from the virtual TABLE_NAME(), so a derived class
 * directs all of them by overriding that one method. Failed queries and deletions are logged here
 * and still reported to the caller, as an empty optional or a failed status.
 */
#include "OrvalaKeyboard/Analytics/BasicDatabaseAccessor.h"

#include "Platform/foundation/Log.h"

namespace orvala {

namespace {

// Changes ASCII letters only, whatever the locale.
std::string lowercase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

void BasicDatabaseAccessor::logError(const platform::Status& failure) {
  platform::systemLog("error " + failure.message());
}

// An empty list of rows is a success and differs from no value, which means that the query failed.
std::optional<DatabaseRows> BasicDatabaseAccessor::rowsOrLog(const std::string& sql,
                                                             const std::vector<DatabaseValue>& arguments) {
  auto result = database().query(sql, arguments);
  if (!result) {
    platform::systemLog("error " + result.message());
    return std::nullopt;
  }
  return std::move(result).value();
}

// The count is found by its column name, so the expression in the query must keep the same
// spelling as COUNT_ROW.
std::optional<std::int64_t> BasicDatabaseAccessor::numberOfIndices() {
  auto rows = rowsOrLog("SELECT COUNT(*) FROM " + TABLE_NAME(), {});
  if (!rows || rows->empty()) return std::nullopt;
  return integerColumn(rows->back(), COUNT_ROW);
}

platform::Status BasicDatabaseAccessor::deleteAll() {
  platform::Status deleted = database().execute("DELETE FROM " + TABLE_NAME());
  if (!deleted) logError(deleted);
  return deleted;
}

// No values means nothing to delete, and success without running a statement. {4, 7, 9} gives "IN
// (?, ?, ?)" with three bound arguments. Table and column names can't be bound in SQL and go in as
// text, so `column` must be a name chosen by the code.
platform::Status BasicDatabaseAccessor::deleteWhereIn(const std::string& column,
                                                      const std::vector<std::int64_t>& values) {
  if (values.empty()) return platform::Status::ok();
  std::string placeholders;
  std::vector<DatabaseValue> arguments;
  for (std::int64_t value : values) {
    placeholders += placeholders.empty() ? "?" : ", ?";
    arguments.emplace_back(value);
  }
  platform::Status deleted =
      database().execute("DELETE FROM " + TABLE_NAME() + " WHERE " + column + " IN (" + placeholders + ")", arguments);
  if (!deleted) logError(deleted);
  return deleted;
}

// SQLite ignores ASCII case in table names, so creating "Events" beside "events" would fail;
// comparing in lowercase finds the existing table first. The index is made only together with a
// new table: an existing one is left as it is, without a check of its columns.
platform::Status BasicDatabaseAccessor::createTableIfMissing(
    const std::vector<std::pair<std::string, ColumnKind>>& columns, const std::string& indexName,
    const std::vector<std::string>& indexColumns) {
  const std::string wanted = lowercase(TABLE_NAME());
  for (const auto& name : database().tableNames())
    if (lowercase(name) == wanted) return platform::Status::ok();
  if (platform::Status created = database().createTable(TABLE_NAME(), columns); !created) return created;
  database().createIndex(indexName, indexColumns, TABLE_NAME());
  return platform::Status::ok();
}

// Nothing is converted: a missing column and a value of another type both give no value, so text
// "5" isn't read as 5.
std::optional<std::int64_t> BasicDatabaseAccessor::integerColumn(const DatabaseRow& row, const std::string& column) {
  auto found = row.find(column);
  if (found == row.end()) return std::nullopt;
  if (auto* value = std::get_if<std::int64_t>(&found->second)) return *value;
  return std::nullopt;
}

std::optional<std::string> BasicDatabaseAccessor::textColumn(const DatabaseRow& row, const std::string& column) {
  auto found = row.find(column);
  if (found == row.end()) return std::nullopt;
  if (auto* value = std::get_if<std::string>(&found->second)) return *value;
  return std::nullopt;
}

// Only a value held as DatabaseDate counts; a plain integer or text gives nothing, even if it
// could be read as a time.
std::optional<double> BasicDatabaseAccessor::dateColumn(const DatabaseRow& row, const std::string& column) {
  auto found = row.find(column);
  if (found == row.end()) return std::nullopt;
  if (auto* value = std::get_if<DatabaseDate>(&found->second)) return value->secondsSince1970;
  return std::nullopt;
}

}  // namespace orvala
