#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Text resources by name: "<dir>/<name>.txt" (or .tsv) in the search
// folders, the package's assets/resources last.
class Resources {
 public:
  static std::optional<std::string> loadText(const std::string& name);
  // Searched before the package by the live engine; tests point it at their
  // own files.
  static void pushSearchDir(const std::filesystem::path& dir);
  static void clearSearchDirs();
};

}  // namespace platform
