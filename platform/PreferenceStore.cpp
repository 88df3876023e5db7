#include "platform/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
bool exec(sqlite3* db, const char* sql, std::string& why) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return false;
  }
  return true;
}
}  // namespace

PreferenceStore::~PreferenceStore() { close(); }

void PreferenceStore::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  values_.clear();
}

bool PreferenceStore::open(const fs::path& file) {
  close();
  file_ = file;
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::string why;
  if (openFile(file, why)) return true;

  Log::error("Preference store " + file.string() + " cannot be used (" + why + "); starting a fresh one");
  close();
  quarantine(file);
  if (openFile(file, why)) return true;

  Log::error("Fresh preference store " + file.string() + " failed too (" + why + "); keeping preferences in memory");
  close();
  openFile(":memory:", why);
  return false;
}

bool PreferenceStore::openFile(const fs::path& file, std::string& why) {
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  if (!exec(db_, "PRAGMA journal_mode=WAL", why)) return false;
  if (!exec(db_, "PRAGMA synchronous=FULL", why)) return false;
  return load(why);
}

bool PreferenceStore::load(std::string& why) {
  sqlite3_stmt* st = nullptr;
  // quick_check reads every page, so a damaged file is caught now rather
  // than on some later write.
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  bool ok = sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  if (!ok) why = "integrity check failed";
  sqlite3_finalize(st);
  if (!ok) return false;

  if (!exec(db_,
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
            why))
    return false;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER: values_[key] = static_cast<int>(sqlite3_column_int64(st, 1)); break;
      case SQLITE_FLOAT: values_[key] = static_cast<float>(sqlite3_column_double(st, 1)); break;
      case SQLITE_TEXT:
        values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                   sqlite3_column_bytes(st, 1));
        break;
      default: break;  // a value of no known type reads as absent
    }
  }
  if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

void PreferenceStore::quarantine(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  fs::path aside = file;
  aside += std::string(".corrupt-") + stamp;
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = file;
    aside += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  if (ec) {
    Log::error("Could not move " + file.string() + " aside: " + ec.message());
    return;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file;
    side += suffix;
    if (fs::exists(side, ec)) {
      fs::path sideAside = aside;
      sideAside += suffix;
      fs::rename(side, sideAside, ec);
    }
  }
  quarantined_ = aside;
  Log::warning("Damaged preference store kept as " + aside.string());
}

void PreferenceStore::write(const std::string& key, const Value& value) {
  values_[key] = value;
  if (!db_) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &st,
                         nullptr) != SQLITE_OK) {
    Log::error("Preference write of " + key + " failed: " + sqlite3_errmsg(db_));
    return;
  }
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int64(st, 2, *i);
  else if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(st, 2, *f);
  else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_text(st, 2, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(st) != SQLITE_DONE)
    Log::error("Preference write of " + key + " failed: " + sqlite3_errmsg(db_));
  sqlite3_finalize(st);
}

int PreferenceStore::getInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return def;
}

float PreferenceStore::getFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return def;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}

void PreferenceStore::setInt(const std::string& key, int v) { write(key, v); }
void PreferenceStore::setFloat(const std::string& key, float v) { write(key, v); }
void PreferenceStore::setString(const std::string& key, const std::string& v) { write(key, v); }

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }

void PreferenceStore::deleteKey(const std::string& key) {
  values_.erase(key);
  if (!db_) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) Log::error("Preference delete of " + key + " failed: " + sqlite3_errmsg(db_));
  }
  sqlite3_finalize(st);
}

void PreferenceStore::deleteAll() {
  values_.clear();
  std::string why;
  if (db_ && !exec(db_, "DELETE FROM prefs", why)) Log::error("Clearing preferences failed: " + why);
}

}  // namespace platform
