#pragma once
// The usage database: one SQLite file of the keyboard ("usagetrackerdb.sqlite" in the process's
// own Documents folder) behind one connection and one lock, so statements from the main thread
// and the analytics queue run one at a time and each caller gets its own result.
//
// Values are bound and read back in the forms the accessors share: integers, text, and dates
// as text. Dates are written in UTC as "yyyy-MM-dd HH:mm:ss.SSSZ" (the trailing Z tags the
// form); rows written by older builds, without the Z, are read in the device's time zone.
//
// A failed statement comes back as a failed Status or Result with SQLite's message; nothing here
// throws or logs, the accessors
// log. transaction() holds the lock across several statements, so what it reads and deletes
// cannot interleave with another thread's statements, and a crash leaves all or none of it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Platform/foundation/Error.h"

struct sqlite3;

namespace orvala {

// Seconds since 1970-01-01 UTC.
struct DatabaseDate {
  double secondsSince1970 = 0;
  bool operator==(const DatabaseDate&) const = default;
};

using DatabaseValue = std::variant<std::monostate, std::int64_t, std::string, DatabaseDate>;
// A row maps column names to values converted by the column's declared type; a NULL column or
// one that does not convert is left out.
using DatabaseRow = std::map<std::string, DatabaseValue>;
using DatabaseRows = std::vector<DatabaseRow>;

enum class ColumnKind { Integer, Text, Date };

class UsageDatabase {
 public:
  static constexpr const char* kFilename = "usagetrackerdb.sqlite";
  // The file in the process's Documents folder.
  static std::filesystem::path defaultPath();

  // Opens (and creates) the file on the first statement.
  explicit UsageDatabase(std::filesystem::path file);
  ~UsageDatabase();
  UsageDatabase(const UsageDatabase&) = delete;
  UsageDatabase& operator=(const UsageDatabase&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // A failure's message is the text of SQLite's result code ("SQL logic error", ...).
  platform::Status execute(const std::string& sql, const std::vector<DatabaseValue>& arguments = {});
  // The rows, or the failure.
  platform::Result<DatabaseRows> query(const std::string& sql, const std::vector<DatabaseValue>& arguments = {});
  // Names from "SELECT name FROM sqlite_master WHERE type = 'table'"; empty when that fails.
  std::vector<std::string> tableNames();
  // "CREATE TABLE name (ID INTEGER PRIMARY KEY AUTOINCREMENT, "column" KIND, ...)".
  platform::Status createTable(const std::string& name, const std::vector<std::pair<std::string, ColumnKind>>& columns);
  platform::Status createIndex(const std::string& name, const std::vector<std::string>& columns,
                               const std::string& table);

  // Runs `body` as one transaction while holding the database: commits when it returns true,
  // else rolls back. Statements of the body (on this thread) run inside it.
  bool transaction(const std::function<bool()>& body);

  static std::string errorText(int code);
  // The stored text of a date, and its reading (either form); nothing for other text.
  static std::string dateText(double secondsSince1970);
  static std::optional<double> dateFromText(const std::string& text);

 private:
  platform::Status open();
  static platform::Error failure(int code);

  std::filesystem::path path_;
  std::recursive_mutex mutex_;
  sqlite3* connection_ = nullptr;
};

}  // namespace orvala
