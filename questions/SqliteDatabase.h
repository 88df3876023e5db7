#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "questions/DataTable.h"
#include "questions/QuestionsError.h"

struct sqlite3;

// A statement SQLite refused, or a database that could not be opened or read.
class SqliteException : public QuestionsError {
 public:
  using QuestionsError::QuestionsError;
};

// A handle on one database file. Each query opens the file read-only,
// prepares, steps every row, finalises and closes again.
class SqliteDatabase {
 public:
  // Makes `source` the random() of `db` (as the handle does for its queries).
  static void useRandom(sqlite3* db, std::function<int64_t()>* source);

  // Logs an error when no file is at `path`; its queries then give no table.
  explicit SqliteDatabase(std::filesystem::path path);

  // Runs `query` with `params` bound in order to its "?" placeholders.
  // Throws SqliteException when the file cannot be opened, the statement does
  // not prepare, a step fails or the statement does not finalise.
  std::optional<DataTable> ExecuteQuery(const std::string& query, const std::vector<std::string>& params = {});

  const std::filesystem::path& path() const { return path_; }
  bool exists() const { return exists_; }

  // Replaces SQL's random() for this handle's queries, so ORDER BY RANDOM()
  // follows the game's seeded random source. Unset: SQLite's own.
  std::function<int64_t()> randomSource;

 private:
  std::filesystem::path path_;
  bool exists_ = false;
};
