/*
 * Runs SQL against a database file and copies the whole result into a DataTable, so rows outlive
 * the connection. The constructor only notes whether the file exists; each ExecuteQuery opens its
 * own read-only connection, binds the parameters and steps through the rows. A missing file gives
 * no table, while SQLite errors checked here throw SqliteException.
 */
#include "questions/SqliteDatabase.h"

#include <sqlite3.h>

#include "platform/Log.h"
#include "platform/Text.h"

namespace {
// Lives as long as the program, so operator[] can return a reference to it for an unknown column.
const DataValue kNull;

void sqlRandom(sqlite3_context* ctx, int, sqlite3_value**) {
  auto* source = static_cast<std::function<int64_t()>*>(sqlite3_user_data(ctx));
  sqlite3_result_int64(ctx, (*source)());
}

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() {
    if (db) sqlite3_close_v2(db);
  }
};
}  // namespace

const DataValue& DataRow::operator[](const std::string& column) const {
  auto it = values_.find(column);
  return it == values_.end() ? kNull : it->second;
}

// Empty text comes back as an empty string, not as none.
std::optional<std::string> DataRow::getText(const std::string& column) const {
  if (const auto* s = std::get_if<std::string>(&(*this)[column])) return *s;
  return std::nullopt;
}

// No conversion takes place: a real 3.0 or the text "3" gives the fallback.
int DataRow::getInt(const std::string& column, int fallback) const {
  if (const auto* i = std::get_if<int>(&(*this)[column])) return *i;
  return fallback;
}

// Replaces SQLite's built-in random() on this connection. SQLite keeps only the pointer, so
// `source` must outlive the connection.
void SqliteDatabase::useRandom(sqlite3* db, std::function<int64_t()>* source) {
  sqlite3_create_function(db, "random", 0, SQLITE_UTF8, source, sqlRandom, nullptr, nullptr);
}

SqliteDatabase::SqliteDatabase(std::filesystem::path path) : path_(std::move(path)) {
  std::error_code ec;
  exists_ = std::filesystem::is_regular_file(path_, ec);
  if (!exists_) platform::Log::error("Database file not found: " + path_.string());
}

std::optional<DataTable> SqliteDatabase::ExecuteQuery(const std::string& query, const std::vector<std::string>& params) {
  if (!exists_) {
    platform::Log::error("ERROR: Can't execute the query, verify DB origin file");
    return std::nullopt;
  }
  Connection c;
  if (sqlite3_open_v2(path_.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw SqliteException("Could not open database file: " + path_.string());
  // Has to come before the prepare, which is where SQLite resolves function names.
  if (randomSource) useRandom(c.db, &randomSource);

  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(c.db, query.c_str(), static_cast<int>(query.size()), &stmt, nullptr) != SQLITE_OK)
    throw SqliteException(sqlite3_errmsg(c.db));
  // SQLite numbers parameters from 1, so params[0] fills the first one.
  for (size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].c_str(), static_cast<int>(params[i].size()),
                      SQLITE_TRANSIENT);

  DataTable table;
  int columns = sqlite3_column_count(stmt);
  for (int i = 0; i < columns; ++i) table.Columns.emplace_back(sqlite3_column_name(stmt, i));
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    DataRow row;
    for (int i = 0; i < columns; ++i) {
      DataValue v;
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: v = sqlite3_column_int(stmt, i); break;
        case SQLITE_FLOAT: v = sqlite3_column_double(stmt, i); break;
        case SQLITE_TEXT: {
          // A bank is a file from outside: its text is made valid UTF-8 here.
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
          v = platform::text::sanitize(std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt, i))));
          break;
        }
        case SQLITE_BLOB: {
          // An empty blob may give a null pointer with length 0, which yields an empty vector.
          const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, i));
          v = std::vector<uint8_t>(p, p + sqlite3_column_bytes(stmt, i));
          break;
        }
        default: break;
      }
      // Result columns sharing a name share one entry, and the later value wins; SQL NULL is
      // stored as the empty variant.
      row.set(table.Columns[static_cast<size_t>(i)], std::move(v));
    }
    table.Rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    // Copied before finalizing, since the message belongs to the connection and later calls may
    // overwrite it.
    std::string why = sqlite3_errmsg(c.db);
    sqlite3_finalize(stmt);
    throw SqliteException(why);
  }
  if (sqlite3_finalize(stmt) != SQLITE_OK) throw SqliteException("Could not finalize SQL statement.");
  return table;
}
