#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Driver.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace testing_support {

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  bool contains(const std::string& needle) const;
  std::vector<std::string> lines;
  std::vector<std::string> problems;  // the warning and error lines among them
};

std::filesystem::path assetsDir();
std::filesystem::path packageDir();
std::filesystem::path sourceDir();

// For tests of something else: advertising switched off and today's daily
// award already given, so neither covers what the test looks at.
void withoutAdsAndDailyAward(platform::Engine& engine);

// An engine on a temporary data folder and a seeded random source, with the
// game's table of modes in place.
struct EngineFixture {
  explicit EngineFixture(uint32_t seed = 1234);
  explicit EngineFixture(const std::filesystem::path& dataDir, uint32_t seed = 1234, bool ownsDataDir = true);
  std::unique_ptr<TempDir> temp;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::Driver> driver;
};

// Undoes the percent-escaping of a mail or web address, to read what it carries.
inline std::string percentDecoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace testing_support
