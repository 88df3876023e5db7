#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform {

// Where the program lives and what it is: the package folder (the program's
// own folder, holding assets/), the private data folder, and the build
// configuration read from assets/config/build.json.
class AppInfo {
 public:
  // Loads the build configuration. A missing or broken file is logged and
  // leaves every value empty, so the game still starts.
  bool load(const std::filesystem::path& packageDir);

  const std::filesystem::path& packageDir() const { return packageDir_; }
  std::filesystem::path assetsDir() const { return packageDir_ / "assets"; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  void setDataDir(const std::filesystem::path& dir) { dataDir_ = dir; }

  std::string productName() const { return value("productName"); }
  std::string version() const { return value("version"); }
  std::string identifier() const { return value("packageIdentifier"); }
  std::string company() const { return value("company"); }

  // Any string value of the build configuration by its dotted path, e.g.
  // "admob.androidBanner". Empty when absent.
  std::string value(const std::string& key) const;
  bool has(const std::string& key) const { return values_.count(key) > 0; }
  // The keys that start with prefix, in order (e.g. "desktopAds.").
  std::vector<std::string> keysStartingWith(const std::string& prefix) const;
  // Sets a value as the build configuration would (tests).
  void setValue(const std::string& key, const std::string& value) { values_[key] = value; }
  // Replaces a value for this run only (the --config option): the game goes
  // by it, but stores nothing on its account.
  void replaceForRun(const std::string& key, const std::string& value) {
    values_[key] = value;
    runValues_.insert(key);
  }
  bool replacedForRun(const std::string& key) const { return runValues_.count(key) > 0; }

  // The platform identifier the framework reports.
  std::string platformId() const { return platformId_; }
  void setPlatformId(const std::string& id) { platformId_ = id; }

  // Folder of the running program (from /proc/self/exe).
  static std::filesystem::path programDir();
  // The package folder of the program `name` in `programDir`: that folder
  // when assets/ sits beside the program (a build folder), else
  // PREFIX/share/NAME for a program installed in PREFIX/bin.
  static std::filesystem::path packageDirFor(const std::filesystem::path& programDir, const std::string& name);
  // $XDG_DATA_HOME/NAME, or ~/.local/share/NAME.
  static std::filesystem::path defaultDataDir(const std::string& name);

 private:
  std::filesystem::path packageDir_;
  std::filesystem::path dataDir_;
  std::map<std::string, std::string> values_;
  std::set<std::string> runValues_;
  std::string platformId_ = "LinuxPlayer";
};

}  // namespace platform
