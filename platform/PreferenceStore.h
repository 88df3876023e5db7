#pragma once
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include <nlohmann/json_fwd.hpp>

struct sqlite3;

namespace platform {

// Typed key-value preferences in an SQLite file (WAL), read from a copy in
// memory. Writes change the copy at once and stay pending until commit(),
// which writes everything pending in one transaction: the engine commits once
// a frame, so what one frame changes always lands together, and a value is
// never shown on screen before it is committed. A commit that cannot happen
// now (a lock, a full disk, a read-only folder) keeps its writes pending and
// is retried on later frames without waiting. Commits are safe against a
// killed process; sync() also makes them safe against a power cut and is
// used at pause, quit and screen change.
class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;
  enum class Mode {
    Closed,
    Writable,  // the file is open for writing
    ReadOnly,  // the file was read but cannot be written now; writes wait
    Memory,    // no file could be read: this run keeps its values in memory
  };

  PreferenceStore() = default;
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Opens (or creates) the store. Only a damaged file (not a database, a
  // failed integrity check) is moved aside and replaced; a file that is
  // locked, read-only or on a full disk is kept and read when it can be.
  // Answers true when the store can be written now.
  bool open(const std::filesystem::path& file);
  // Another copy of the game owns the file: its values are read if they can
  // be, and this run never writes the file (nor moves it aside).
  void openHeldElsewhere(const std::filesystem::path& file);
  // Commits what is pending (waiting up to a second for a lock), then closes.
  void close();
  bool isOpen() const { return mode_ != Mode::Closed; }
  Mode mode() const { return mode_; }
  const std::filesystem::path& file() const { return file_; }

  int getInt(const std::string& key, int defaultValue = 0) const;
  float getFloat(const std::string& key, float defaultValue = 0) const;
  std::string getString(const std::string& key, const std::string& defaultValue = "") const;
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);
  void setValue(const std::string& key, const Value& value);
  // Keys that must agree with each other: they reach the file together or
  // not at all, whatever else is pending.
  void setValues(std::initializer_list<std::pair<std::string, Value>> values);
  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();

  // Writes everything pending in one transaction without waiting on a lock
  // for more than a few milliseconds. False when writes stay pending.
  bool commit();
  // As commit(), and the file is on disk when it returns (a full sync).
  bool sync();
  // Once a frame, with the unscaled time in seconds: commits what is
  // pending, retrying failed commits (and reopening a read-only store) at a
  // calm pace, with a full sync when one is due.
  void onFrame(double now);
  // What was just written is shown to the player: a frame's commit syncs it
  // within a second (a screen change or a later value may share that sync).
  void syncSoon();
  // What was just written is an award: the commit of this frame syncs it.
  void syncAtFrameEnd();
  bool hasPending() const { return !pending_.empty(); }
  // True once each time saving starts to fail, so the player is told once.
  bool takeTroubleNotice();
  // True once when the last run quit with changes it could not save (kept
  // as a mark beside the file, since the file could not take them).
  bool takeLastRunNotice();
  // Either notice may be due (cheap: read on every frame).
  bool noticeWaiting() const { return noticeDue_ || lastRunUnsaved_; }
  // Saving works now (nothing has failed since the last good commit).
  bool savingWorks() const { return !failing_; }
  // Another process (another copy of the game) held the file at open and
  // would not let go: this run plays in memory and never writes the file,
  // so the game must say that nothing of it is saved.
  bool heldByAnother() const { return heldByAnother_; }

  // The path the last corrupt file was moved to (empty when none).
  const std::filesystem::path& lastQuarantined() const { return quarantined_; }

 private:
  enum class OpenResult { Writable, ReadOnly, Corrupt, Failed };
  // exclusive: the WAL's index is kept in memory, not in a shared file
  // (which a full disk cannot make); immutable: the file alone, as it is.
  OpenResult openFile(const std::filesystem::path& file, int flags, bool immutable, std::string& why, int waitMs,
                      bool exclusive = false);
  bool busy() const;
  bool load(std::string& why, bool& damaged);
  void closeDb();
  bool tryWritable();
  bool syncWal();
  bool commitNow(bool full, int waitMs);
  void failed(const std::string& why);
  std::filesystem::path unsavedMark() const;
  void quarantine(const std::filesystem::path& file);
  void put(const std::string& key, std::optional<Value> value);
  void journal(const nlohmann::json& entry) const;

  sqlite3* db_ = nullptr;
  Mode mode_ = Mode::Closed;
  std::filesystem::path file_;
  std::filesystem::path quarantined_;
  std::string journalPath_;  // VORLA_PREFS_JOURNAL at open; empty: none kept
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> pending_;  // nullopt: delete
  bool unsynced_ = false;   // committed without a full sync since the last one
  bool failing_ = false;
  bool noticeDue_ = false;
  bool canRetry_ = false;   // later frames may still bring the file back
  bool heldByAnother_ = false;
  bool lastRunUnsaved_ = false;
  double now_ = 0;
  double nextTry_ = 0;
  double failingSince_ = 0;
  double backoff_ = 0;
  double syncDue_ = std::numeric_limits<double>::infinity();  // when a full sync is owed
  long commits_ = 0;
};

}  // namespace platform
