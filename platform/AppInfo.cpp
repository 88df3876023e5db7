/*
 * Flattens the JSON build configuration into a map from dotted keys to strings, and works out the
 * package and data folders. load() refills the map that value() and keysStartingWith() then
 * search. The static folder functions use no instance state, so they can run first to find the
 * folder load() needs.
 */
#include "platform/AppInfo.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Json.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
// Recurses with the path so far as prefix: {"a":{"b":1}} ends as "a.b" = "1". Arrays and nulls
// leave no key.
void flatten(const nlohmann::json& j, const std::string& prefix, std::map<std::string, std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      flatten(it.value(), prefix.empty() ? it.key() : prefix + "." + it.key(), out);
  } else if (j.is_string()) {
    out[prefix] = j.get<std::string>();
  } else if (!j.is_null() && !j.is_array()) {
    out[prefix] = j.dump();
  }
}
}  // namespace

bool AppInfo::load(const fs::path& packageDir) {
  packageDir_ = packageDir;
  // Cleared before the file is checked, so a failed load keeps nothing from an earlier load or
  // setValue().
  values_.clear();
  fs::path file = assetsDir() / "config" / "build.json";
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    Log::error("Build configuration " + file.string() + " not found");
    return false;
  }
  try {
    nlohmann::json j = json::parseFile(file);
    flatten(j, "", values_);
  } catch (const std::exception& e) {
    Log::error("Build configuration " + file.string() + " is not valid JSON: " + e.what());
    return false;
  }
  return true;
}

std::string AppInfo::value(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

std::vector<std::string> AppInfo::keysStartingWith(const std::string& prefix) const {
  std::vector<std::string> keys;
  // The map is sorted, so matching keys are neighbours and the first mismatch ends the search.
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    keys.push_back(it->first);
  return keys;
}

fs::path AppInfo::programDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path();
  return exe.parent_path();
}

fs::path AppInfo::packageDirFor(const fs::path& programDir, const std::string& name) {
  std::error_code ec;
  if (fs::is_directory(programDir / "assets", ec)) return programDir;
  // A program in /usr/bin gives /usr/share/NAME.
  fs::path installed = programDir.parent_path() / "share" / name;
  if (fs::is_directory(installed / "assets", ec)) return installed;
  return programDir;
}

fs::path AppInfo::defaultDataDir(const std::string& name) {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / name;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / name;
  return fs::current_path() / (name + "-data");
}

}  // namespace platform
