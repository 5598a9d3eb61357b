#include "OrvalaKeyboard/Analytics/UsageDatabase.h"

#include <sqlite3.h>
#include <strings.h>

#include "OrvalaKeyboard/Foundation/DateFormatting.h"
#include "Platform/foundation/Directories.h"

namespace orvala {

namespace {

const char* kindName(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Integer:
      return "INTEGER";
    case ColumnKind::Text:
      return "TEXT";
    case ColumnKind::Date:
      return "DATE";
  }
  return "TEXT";
}

std::string quotedName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A prepared statement that finalizes itself.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  ~Statement() { sqlite3_finalize(handle); }
};

int bindAll(sqlite3_stmt* statement, const std::vector<DatabaseValue>& arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    int slot = static_cast<int>(i + 1);
    int code = std::visit(
        [&](const auto& value) -> int {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            return sqlite3_bind_null(statement, slot);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return sqlite3_bind_int64(statement, slot, value);
          } else if constexpr (std::is_same_v<T, std::string>) {
            return sqlite3_bind_text(statement, slot, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
          } else {
            std::string text = UsageDatabase::dateText(value.secondsSince1970);
            return sqlite3_bind_text(statement, slot, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
          }
        },
        arguments[i]);
    if (code != SQLITE_OK) return code;
  }
  return SQLITE_OK;
}

std::optional<DatabaseValue> columnValue(sqlite3_stmt* statement, int column) {
  int type = sqlite3_column_type(statement, column);
  if (type == SQLITE_NULL) return std::nullopt;
  auto text = [&] {
    const unsigned char* bytes = sqlite3_column_text(statement, column);
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
  };
  const char* declared = sqlite3_column_decltype(statement, column);
  if (!declared) {
    if (type == SQLITE_INTEGER)
      return DatabaseValue(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
    if (type == SQLITE_TEXT) return DatabaseValue(text());
    return std::nullopt;
  }
  if (strcasecmp(declared, "INTEGER") == 0) {
    if (type != SQLITE_INTEGER) return std::nullopt;
    return DatabaseValue(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
  }
  if (strcasecmp(declared, "DATE") == 0) {
    if (type != SQLITE_TEXT) return std::nullopt;
    auto date = UsageDatabase::dateFromText(text());
    if (!date) return std::nullopt;
    return DatabaseValue(DatabaseDate{*date});
  }
  if (type == SQLITE_BLOB) return std::nullopt;
  return DatabaseValue(text());
}

}  // namespace

std::filesystem::path UsageDatabase::defaultPath() { return platform::documentsDirectory() / kFilename; }

UsageDatabase::UsageDatabase(std::filesystem::path file) : path_(std::move(file)) {}

UsageDatabase::~UsageDatabase() {
  if (connection_) sqlite3_close(connection_);
}

platform::Status UsageDatabase::open() {
  if (connection_) return platform::Status::ok();
  sqlite3* connection = nullptr;
  int code = sqlite3_open_v2(path_.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_close(connection);
    return failure(code);
  }
  sqlite3_busy_timeout(connection, 2000);
  // A write-ahead log keeps every commit whole through a crash without a sync per statement
  // (the keyboard writes one row per event).
  sqlite3_exec(connection, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  connection_ = connection;
  return platform::Status::ok();
}

platform::Error UsageDatabase::failure(int code) { return platform::Error{errorText(code)}; }

std::string UsageDatabase::errorText(int code) { return sqlite3_errstr(code); }

std::string UsageDatabase::dateText(double secondsSince1970) {
  platform::DateFormatter formatter = localizedDateFormatter();
  formatter.setTimeZone("UTC");
  return formatter.stringFromDate(secondsSince1970) + "Z";
}

std::optional<double> UsageDatabase::dateFromText(const std::string& text) {
  platform::DateFormatter formatter = localizedDateFormatter();
  if (!text.empty() && text.back() == 'Z') {
    formatter.setTimeZone("UTC");
    return formatter.dateFromString(std::string_view(text).substr(0, text.size() - 1));
  }
  return formatter.dateFromString(text);  // an older row, in the device's time zone
}

platform::Status UsageDatabase::execute(const std::string& sql, const std::vector<DatabaseValue>& arguments) {
  auto result = query(sql, arguments);
  if (!result) return platform::Status::failure(result.message());
  return platform::Status::ok();
}

platform::Result<DatabaseRows> UsageDatabase::query(const std::string& sql,
                                                    const std::vector<DatabaseValue>& arguments) {
  std::lock_guard lock(mutex_);
  if (platform::Status opened = open(); !opened) return platform::Error{opened.message()};
  Statement statement;
  int code = sqlite3_prepare_v2(connection_, sql.c_str(), -1, &statement.handle, nullptr);
  if (code != SQLITE_OK) return failure(code);
  if ((code = bindAll(statement.handle, arguments)) != SQLITE_OK) return failure(code);
  DatabaseRows rows;
  while ((code = sqlite3_step(statement.handle)) == SQLITE_ROW) {
    DatabaseRow row;
    int columns = sqlite3_column_count(statement.handle);
    for (int column = 0; column < columns; ++column) {
      if (auto value = columnValue(statement.handle, column))
        row[sqlite3_column_name(statement.handle, column)] = std::move(*value);
    }
    rows.push_back(std::move(row));
  }
  if (code != SQLITE_DONE) return failure(code);
  return rows;
}

std::vector<std::string> UsageDatabase::tableNames() {
  std::vector<std::string> names;
  auto result = query("SELECT name FROM sqlite_master WHERE type = 'table'");
  if (result) {
    for (const auto& row : result.value()) {
      auto found = row.find("name");
      if (found != row.end())
        if (auto* name = std::get_if<std::string>(&found->second)) names.push_back(*name);
    }
  }
  return names;
}

platform::Status UsageDatabase::createTable(const std::string& name,
                                            const std::vector<std::pair<std::string, ColumnKind>>& columns) {
  std::string sql = "CREATE TABLE " + name + " (ID INTEGER PRIMARY KEY AUTOINCREMENT";
  for (const auto& [column, kind] : columns) sql += ", " + quotedName(column) + " " + kindName(kind);
  return execute(sql + ")");
}

platform::Status UsageDatabase::createIndex(const std::string& name, const std::vector<std::string>& columns,
                                            const std::string& table) {
  std::string joined;
  for (const auto& column : columns) joined += (joined.empty() ? "" : ", ") + column;
  return execute("CREATE INDEX " + name + " ON " + table + " (" + joined + ")");
}

bool UsageDatabase::transaction(const std::function<bool()>& body) {
  std::lock_guard lock(mutex_);
  if (!execute("BEGIN IMMEDIATE")) return false;
  if (body() && execute("COMMIT")) return true;
  execute("ROLLBACK");
  return false;
}

}  // namespace orvala
