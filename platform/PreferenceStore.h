#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

struct sqlite3;

namespace platform {

// Typed key-value preferences in an SQLite file. Every write is its own
// committed transaction (WAL), so a killed process loses no acknowledged
// write. Reads come from a copy in memory, loaded once at open.
class PreferenceStore {
 public:
  PreferenceStore() = default;
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Opens (or creates) the store. A file that cannot be read or is corrupt is
  // moved aside (kept, never deleted) and replaced by a fresh store; if even
  // that fails the store lives in memory for this run. Answers false only in
  // that last case.
  bool open(const std::filesystem::path& file);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

  int getInt(const std::string& key, int defaultValue = 0) const;
  float getFloat(const std::string& key, float defaultValue = 0) const;
  std::string getString(const std::string& key, const std::string& defaultValue = "") const;
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();

  // The path the last corrupt file was moved to (empty when none).
  const std::filesystem::path& lastQuarantined() const { return quarantined_; }

 private:
  using Value = std::variant<int, float, std::string>;
  bool openFile(const std::filesystem::path& file, std::string& why);
  bool load(std::string& why);
  void write(const std::string& key, const Value& value);
  void quarantine(const std::filesystem::path& file);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::filesystem::path quarantined_;
  std::map<std::string, Value> values_;
};

}  // namespace platform
