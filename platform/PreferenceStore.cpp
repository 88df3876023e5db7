#include "platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
// Waiting for another process's lock: generous at start-up and at quit, a
// few milliseconds inside a frame.
constexpr int kOpenWaitMs = 1000;
constexpr int kCloseWaitMs = 1000;
constexpr int kFrameWaitMs = 2;
// A file another copy holds at start is tried again for this long: that
// copy may be quitting.
constexpr int kBusyOpenMs = 2000;
constexpr int kBusyReadWaitMs = 250;
constexpr double kFirstRetry = 0.1;
constexpr double kMaxRetry = 2.0;
// A lock that lets go within this time is not worth telling the player.
constexpr double kNoticeAfter = 1.0;
// A value shown to the player is synced this soon (frames come at least every
// 0.1 s), late enough that a screen change soon after carries it.
constexpr double kShownSyncWithin = 0.8;
constexpr double kNever = std::numeric_limits<double>::infinity();

// With extended result codes on, the low byte still holds the basic code: SQLITE_BUSY_SNAPSHOT is
// 517, and 517 & 0xFF gives 5, SQLITE_BUSY.
int primary(int rc) { return rc & 0xFF; }

// A WAL holds commits past its 32-byte header; an empty one (as a failed
// open can leave) holds none.
bool walHasCommits(const fs::path& file) {
  fs::path wal = file;
  wal += "-wal";
  std::error_code ec;
  auto size = fs::file_size(wal, ec);
  return !ec && size > 32;
}

// Sets why only on failure, so a caller can keep the text of an earlier error across calls that
// succeed.
bool exec(sqlite3* db, const char* sql, std::string& why) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return false;
  }
  return true;
}

// Stored numbers come back within the range of their type whatever the
// file holds.
int clampInt(sqlite3_int64 v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

float clampFloat(double v) {
  // NaN compares false with everything and would slip through both range tests, so it is caught
  // first. Infinities end at plus or minus FLT_MAX.
  if (std::isnan(v)) return 0;
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

std::string uriPath(const fs::path& file) {
  std::string out = "file:";
  for (char c : fs::absolute(file).string()) {
    // These three have a meaning in a URI, so they are escaped: a file named "a#1?" becomes
    // "a%231%3F". Left as they are, they would cut the path short or start an escape.
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "?immutable=1";
}

nlohmann::json toJson(const PreferenceStore::Value& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return *f;
  return std::get<std::string>(v);
}
}  // namespace

PreferenceStore::~PreferenceStore() { close(); }

void PreferenceStore::close() {
  if (mode_ == Mode::Closed) return;
  if (!pending_.empty() && mode_ != Mode::Writable && (mode_ == Mode::ReadOnly || canRetry_)) tryWritable();
  if (mode_ == Mode::Writable) commitNow(true, kCloseWaitMs);
  if (!pending_.empty()) {
    Log::error(std::to_string(pending_.size()) + " preference change(s) could not be saved to " + file_.string());
    // What belonged together was lost together (one transaction); the next
    // start tells the player. Never in a folder another copy owns.
    if (!heldByAnother_) {
      std::ofstream mark(unsavedMark(), std::ios::trunc);
      mark << pending_.size() << " change(s) not saved at quit\n";
    }
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  mode_ = Mode::Closed;
  values_.clear();
  pending_.clear();
  failing_ = noticeDue_ = canRetry_ = unsynced_ = heldByAnother_ = lastRunUnsaved_ = false;
  backoff_ = 0;
  syncDue_ = kNever;
}

// Reads the last error of the open connection, so it must be asked after a failed openFile() and
// before closeDb() or the next openFile(), which discard that connection.
bool PreferenceStore::busy() const {
  int p = db_ ? primary(sqlite3_extended_errcode(db_)) : SQLITE_OK;
  return p == SQLITE_BUSY || p == SQLITE_LOCKED;
}

PreferenceStore::OpenResult PreferenceStore::openFile(const fs::path& file, int flags, bool immutable,
                                                      std::string& why, int waitMs, bool exclusive) {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  std::string name = immutable ? uriPath(file) : file.string();
  if (immutable) flags |= SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  auto classify = [](int code) {
    int p = primary(code);
    return p == SQLITE_CORRUPT || p == SQLITE_NOTADB ? OpenResult::Corrupt : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return classify(rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, waitMs);
  if (exclusive && !exec(db_, "PRAGMA locking_mode=EXCLUSIVE", why)) return classify(sqlite3_extended_errcode(db_));
  bool writable = (flags & SQLITE_OPEN_READWRITE) && sqlite3_db_readonly(db_, "main") == 0;
  bool fresh = false;
  if (writable) {
    std::error_code ec;
    // A new file holds nothing to lose yet: it is made without syncs.
    fresh = fs::file_size(file, ec) == 0 && !ec;
    if (fresh && !exec(db_, "PRAGMA synchronous=OFF", why)) return classify(sqlite3_extended_errcode(db_));
    // A killed process loses nothing in WAL at NORMAL; sync() adds the full
    // sync where a power cut matters.
    if (!exec(db_, "PRAGMA journal_mode=WAL", why)) return classify(sqlite3_extended_errcode(db_));
    // The WAL stays at close: the next start reads it, and a checkpoint
    // comes when it has grown (saves the syncs of one at every quit).
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  bool damaged = false;
  if (!load(why, damaged)) return damaged ? OpenResult::Corrupt : classify(sqlite3_extended_errcode(db_));
  if (writable && fresh) {
    // Made without syncs, but on disk before the first value goes into the
    // WAL: a WAL beside a file that a power cut took would be lost with it.
    sqlite3_file* main = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &main) == SQLITE_OK && main && main->pMethods)
      main->pMethods->xSync(main, SQLITE_SYNC_NORMAL);
  }
  if (writable && !exec(db_, "PRAGMA synchronous=NORMAL", why)) return classify(sqlite3_extended_errcode(db_));
  if (!writable && why.empty()) why = "the file or its folder is read-only";
  return writable ? OpenResult::Writable : OpenResult::ReadOnly;
}

bool PreferenceStore::load(std::string& why, bool& damaged) {
  damaged = false;
  sqlite3_stmt* st = nullptr;
  auto sqlFailed = [&] {
    why = sqlite3_errmsg(db_);
    if (st) sqlite3_finalize(st);
    return false;
  };
  // quick_check reads every page, so a damaged file is caught now rather
  // than on some later write.
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return sqlFailed();
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) return sqlFailed();
  const unsigned char* answer = sqlite3_column_text(st, 0);
  bool ok = answer && std::string(reinterpret_cast<const char*>(answer)) == "ok";
  sqlite3_finalize(st);
  st = nullptr;
  if (!ok) {
    why = "integrity check failed";
    damaged = true;
    return false;
  }

  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='prefs'", -1, &st,
                         nullptr) != SQLITE_OK)
    return sqlFailed();
  rc = sqlite3_step(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return sqlFailed();
  bool hasTable = rc == SQLITE_ROW;
  sqlite3_finalize(st);
  st = nullptr;

  std::map<std::string, Value> loaded;
  if (!hasTable) {
    if (sqlite3_db_readonly(db_, "main") == 0 &&
        !exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", why))
      return false;
  } else {
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) return sqlFailed();
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(st, 0);
      if (!k) continue;
      std::string key(reinterpret_cast<const char*>(k), sqlite3_column_bytes(st, 0));
      switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: loaded[key] = clampInt(sqlite3_column_int64(st, 1)); break;
        case SQLITE_FLOAT: loaded[key] = clampFloat(sqlite3_column_double(st, 1)); break;
        case SQLITE_TEXT:
          // Whatever wrote the file, text comes back as valid UTF-8.
          loaded[key] = text::sanitize(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                                        sqlite3_column_bytes(st, 1)));
          break;
        default: break;  // a value of no known type reads as absent
      }
    }
    if (rc != SQLITE_DONE) return sqlFailed();
    sqlite3_finalize(st);
  }
  // What this run changed and has not committed yet stays on top.
  for (auto& [key, value] : pending_) {
    if (value) loaded[key] = *value;
    else loaded.erase(key);
  }
  values_ = std::move(loaded);
  return true;
}

bool PreferenceStore::open(const fs::path& file) {
  close();
  file_ = file;
  quarantined_.clear();
  const char* journal = std::getenv("VORLA_PREFS_JOURNAL");
  journalPath_ = journal ? journal : "";
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::string why;
  // Before any open: a failed one can leave an empty WAL behind.
  const bool walHadCommits = walHasCommits(file);

  auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyOpenMs);
  OpenResult r = openFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, why, kOpenWaitMs);
  while (r == OpenResult::Failed && busy() && std::chrono::steady_clock::now() < giveUp)
    r = openFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, why, kOpenWaitMs / 4);
  bool wasBusy = r == OpenResult::Failed && busy();
  if (r == OpenResult::Corrupt) {
    Log::error("Preference store " + file.string() + " is damaged (" + why + "); starting a fresh one");
    closeDb();
    quarantine(file);
    r = openFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, why, kOpenWaitMs);
  }
  lastRunUnsaved_ = fs::exists(unsavedMark(), ec);
  if (r == OpenResult::Writable) {
    mode_ = Mode::Writable;
    sqlite3_busy_timeout(db_, kFrameWaitMs);
    if (lastRunUnsaved_) fs::remove(unsavedMark(), ec);
    return true;
  }

  // Locked, read-only, full or failing: the player's file is kept and read
  // if it can be; writes wait until it can be written again.
  Log::error("Preference store " + file.string() + " cannot be written now (" + why + ")");
  if (r == OpenResult::Failed && fs::exists(file, ec)) {
    r = openFile(file, SQLITE_OPEN_READONLY, false, why, wasBusy ? kBusyReadWaitMs : kOpenWaitMs);
    wasBusy = wasBusy && r == OpenResult::Failed && busy();
    // No shared index could be made (a full disk): the WAL is read with its
    // index in memory. Not past another process's lock.
    if (r == OpenResult::Failed && !wasBusy) r = openFile(file, SQLITE_OPEN_READONLY, false, why, kOpenWaitMs, true);
    // Without commits in a WAL beside it the file holds every commit, so a
    // folder we cannot write to is read as it is.
    if (r == OpenResult::Failed && !walHadCommits) r = openFile(file, SQLITE_OPEN_READONLY, true, why, kOpenWaitMs);
    if (r == OpenResult::Corrupt) {
      Log::error("Preference store " + file.string() + " is damaged (" + why + ")");
      closeDb();
      quarantine(file);
    }
  }
  closeDb();
  failed(why);
  if (r == OpenResult::ReadOnly) {
    mode_ = Mode::ReadOnly;
    canRetry_ = true;
  } else {
    // Never write over a file this run could not read.
    mode_ = Mode::Memory;
    canRetry_ = !fs::exists(file, ec);
    values_.clear();
    heldByAnother_ = wasBusy && !canRetry_;
    if (heldByAnother_) Log::error("Preference store " + file.string() + " is held by another process");
    Log::error(canRetry_ ? "Preferences of this run are kept in memory until " + file.string() + " can be made"
                         : "Preferences of this run are kept in memory; " + file.string() + " is left as it is");
  }
  return false;
}

void PreferenceStore::openHeldElsewhere(const fs::path& file) {
  close();
  file_ = file;
  quarantined_.clear();
  journalPath_.clear();
  std::string why;
  std::error_code ec;
  OpenResult r = OpenResult::Failed;
  if (fs::exists(file, ec)) {
    r = openFile(file, SQLITE_OPEN_READONLY, false, why, kBusyReadWaitMs);
    if (r != OpenResult::ReadOnly && !walHasCommits(file)) r = openFile(file, SQLITE_OPEN_READONLY, true, why, kOpenWaitMs);
  }
  if (r != OpenResult::ReadOnly) values_.clear();
  closeDb();
  mode_ = Mode::Memory;
  canRetry_ = false;
  heldByAnother_ = true;
  // Not a trouble that passes: the game says so in its own words.
  failing_ = true;
  noticeDue_ = false;
  Log::error("Preferences of this run are kept in memory; " + file.string() + " belongs to another copy");
}

void PreferenceStore::closeDb() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Reopens the file for writing. Since openFile() loads again, values another process saved
// meanwhile come in, with this run's pending changes on top. On failure the mode stays as it was.
bool PreferenceStore::tryWritable() {
  std::string why;
  std::error_code ec;
  if (mode_ == Mode::Memory && fs::exists(file_, ec)) {
    // Someone else made the file meanwhile: this run will not overwrite it.
    canRetry_ = false;
    return false;
  }
  // Inside a frame: a lock is waited for a few milliseconds at most.
  OpenResult r = openFile(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, why, kFrameWaitMs);
  if (r == OpenResult::Writable) {
    mode_ = Mode::Writable;
    Log::info("Preference store " + file_.string() + " can be written again");
    return true;
  }
  closeDb();
  return false;
}

void PreferenceStore::quarantine(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  fs::path aside = file;
  aside += std::string(".corrupt-") + stamp;
  // Two damaged files within the same second would get the same name, so the later one gets "-1",
  // then "-2", until a free name is found.
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = file;
    aside += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  if (ec) {
    Log::error("Could not move " + file.string() + " aside: " + ec.message());
    return;
  }
  // The side files take the new name too, so they still belong to the moved database and a fresh
  // one does not find an old WAL under its own name.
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

// Starts a spell of trouble or prolongs it, and sets when onFrame() may try again. Times come from
// the last onFrame(), as the store reads no clock for this.
void PreferenceStore::failed(const std::string& why) {
  if (!failing_) {
    failing_ = true;
    noticeDue_ = true;
    failingSince_ = now_;
    Log::error("Preferences cannot be saved right now (" + why + "); they are kept and saved later");
    backoff_ = kFirstRetry;
  } else {
    // The pauses grow 0.1, 0.2, 0.4, 0.8, 1.6 and then stay at 2.0 seconds, because 3.2 is over
    // the limit.
    backoff_ = std::min(backoff_ * 2, kMaxRetry);
  }
  nextTry_ = now_ + backoff_;
}

fs::path PreferenceStore::unsavedMark() const {
  fs::path mark = file_;
  mark += ".unsaved";
  return mark;
}

bool PreferenceStore::takeLastRunNotice() {
  bool due = lastRunUnsaved_;
  lastRunUnsaved_ = false;
  return due;
}

bool PreferenceStore::takeTroubleNotice() {
  // Held by another copy: the game tells that in its own words.
  if (!noticeDue_ || heldByAnother_) return false;
  // With trouble since 10.0, a call at 10.5 returns false but leaves the notice due, and one at
  // 11.0 returns true. In the other modes there is no such delay.
  if (mode_ == Mode::Writable && now_ - failingSince_ < kNoticeAfter) return false;
  noticeDue_ = false;
  return true;
}

void PreferenceStore::journal(const nlohmann::json& entry) const {
  // For the kill test: which commits began and which completed.
  if (journalPath_.empty()) return;
  int fd = ::open(journalPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::string out = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  ssize_t n = ::write(fd, out.data(), out.size());
  (void)n;
  ::close(fd);
}

// Asks SQLite for its open WAL file and syncs it directly, which makes earlier commits durable
// without writing a new transaction.
bool PreferenceStore::syncWal() {
  sqlite3_file* wal = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK || !wal || !wal->pMethods)
    return false;
  return wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

bool PreferenceStore::commitNow(bool full, int waitMs) {
  if (mode_ != Mode::Writable || !db_) return pending_.empty();
  if (pending_.empty()) {
    if (full && unsynced_ && syncWal()) unsynced_ = false;
    if (full) syncDue_ = unsynced_ ? now_ + kFirstRetry : kNever;
    return true;
  }
  sqlite3_busy_timeout(db_, waitMs);
  std::string why;
  if (full) exec(db_, "PRAGMA synchronous=FULL", why);
  long id = ++commits_;
  // The journal is built only when it is kept: a commit must not depend on it.
  nlohmann::json entry;
  if (!journalPath_.empty()) {
    entry = {{"begin", id}};
    nlohmann::json& set = entry["set"] = nlohmann::json::object();
    nlohmann::json& del = entry["delete"] = nlohmann::json::array();
    for (auto& [key, value] : pending_) {
      if (value) set[key] = toJson(*value);
      else del.push_back(key);
    }
  }

  bool ok = exec(db_, "BEGIN IMMEDIATE", why);
  int code = ok ? SQLITE_OK : sqlite3_extended_errcode(db_);
  if (ok) {
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* drop = nullptr;
    ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &put, nullptr) ==
             SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &drop, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
      const auto& [key, value] = *it;
      sqlite3_stmt* st = value ? put : drop;
      sqlite3_reset(st);
      sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (value) {
        if (auto* i = std::get_if<int>(&*value)) sqlite3_bind_int64(st, 2, *i);
        else if (auto* f = std::get_if<float>(&*value)) sqlite3_bind_double(st, 2, *f);
        else {
          const auto& s = std::get<std::string>(*value);
          sqlite3_bind_text(st, 2, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
      }
      ok = sqlite3_step(st) == SQLITE_DONE;
    }
    if (!ok) {
      why = sqlite3_errmsg(db_);
      code = sqlite3_extended_errcode(db_);
    }
    sqlite3_finalize(put);
    sqlite3_finalize(drop);
    if (ok) {
      journal(entry);
      ok = exec(db_, "COMMIT", why);
      if (!ok) {
        code = sqlite3_extended_errcode(db_);
        journal({{"undo", id}});
      }
    }
    if (!ok && !sqlite3_get_autocommit(db_)) {
      std::string ignored;
      exec(db_, "ROLLBACK", ignored);
    }
  }
  if (full) {
    std::string ignored;
    exec(db_, "PRAGMA synchronous=NORMAL", ignored);
  }
  if (!ok) {
    failed(why);
    // Anything but a lock may need a fresh connection (a folder made
    // read-only, a file replaced): later frames reopen it.
    if (primary(code) != SQLITE_BUSY && primary(code) != SQLITE_LOCKED) {
      closeDb();
      mode_ = Mode::ReadOnly;
    }
    return false;
  }
  journal({{"done", id}});
  pending_.clear();
  unsynced_ = !full;
  if (full) syncDue_ = kNever;
  if (failing_) Log::info("Preferences saved again");
  failing_ = false;
  noticeDue_ = false;
  backoff_ = 0;
  return true;
}

// Tries at once, without waiting for the retry time that onFrame() respects. With nothing pending
// it succeeds in any mode.
bool PreferenceStore::commit() {
  if (mode_ != Mode::Writable) {
    if (pending_.empty()) return true;
    if (!(mode_ == Mode::ReadOnly || canRetry_) || !tryWritable()) {
      failed("the file cannot be written");
      return false;
    }
  }
  if (db_) sqlite3_busy_timeout(db_, kFrameWaitMs);
  return commitNow(false, kFrameWaitMs);
}

bool PreferenceStore::sync() {
  // Here commit() reopens the file and writes at NORMAL; the full commitNow() after it then finds
  // nothing pending and only syncs the WAL.
  if (mode_ != Mode::Writable && !commit()) return false;
  return commitNow(true, kFrameWaitMs);
}

void PreferenceStore::onFrame(double now) {
  now_ = now;
  bool syncDue = now >= syncDue_;
  if (pending_.empty()) {
    if (syncDue) commitNow(true, kFrameWaitMs);
    return;
  }
  if (failing_ && now < nextTry_) return;
  if (mode_ != Mode::Writable) {
    if (!(mode_ == Mode::ReadOnly || canRetry_)) return;
    if (!tryWritable()) {
      failed("the file cannot be written");
      return;
    }
  }
  commitNow(syncDue, kFrameWaitMs);
}

void PreferenceStore::syncSoon() { syncDue_ = std::min(syncDue_, now_ + kShownSyncWithin); }
void PreferenceStore::syncAtFrameEnd() { syncDue_ = std::min(syncDue_, now_); }

// ---- values -------------------------------------------------------------

void PreferenceStore::put(const std::string& key, std::optional<Value> value) {
  // Stored text is valid UTF-8, as it is when read back.
  if (auto* s = value ? std::get_if<std::string>(&*value) : nullptr; s && !text::isValidUtf8(*s)) *s = text::sanitize(*s);
  if (value) values_[key] = *value;
  else values_.erase(key);
  pending_[key] = std::move(value);
}

// A value of another type counts as absent: after setFloat() on a key, getInt() returns def
// although hasKey() is true.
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

void PreferenceStore::setInt(const std::string& key, int v) { put(key, v); }
void PreferenceStore::setFloat(const std::string& key, float v) { put(key, clampFloat(v)); }
void PreferenceStore::setString(const std::string& key, const std::string& v) { put(key, v); }
void PreferenceStore::setValue(const std::string& key, const Value& v) {
  if (auto* f = std::get_if<float>(&v)) put(key, clampFloat(*f));
  else put(key, v);
}

void PreferenceStore::setValues(std::initializer_list<std::pair<std::string, Value>> values) {
  // Pending writes reach the file in one transaction, so keys set here
  // cannot be split by a kill or a failed commit.
  for (const auto& [key, value] : values) setValue(key, value);
}

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }

void PreferenceStore::deleteKey(const std::string& key) { put(key, std::nullopt); }

void PreferenceStore::deleteAll() {
  // The keys are copied first because put() erases from values_, which would invalidate the
  // iterator of a loop running over it.
  std::vector<std::string> keys;
  for (auto& [key, value] : values_) keys.push_back(key);
  for (const auto& key : keys) put(key, std::nullopt);
}

}  // namespace platform
