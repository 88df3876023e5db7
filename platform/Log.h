#pragma once
#include <functional>
#include <string>

namespace platform {

// The framework's log: every line goes to standard error, and tests may
// listen in to check what was reported.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Listener = std::function<void(Level, const std::string&)>;

  static void info(const std::string& text);
  static void warning(const std::string& text);
  static void error(const std::string& text);
  static void write(Level level, const std::string& text);

  // One listener at a time; pass nullptr to remove it.
  static void setListener(Listener listener);
  // Lines are still written to stderr unless quiet (tests keep output short).
  static void setQuiet(bool quiet);
};

}  // namespace platform
