#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

// The framework's log. Warnings and errors go to standard error; information
// lines (which may tell a question's answer) only to the log file, or to
// standard error too when verbose. Tests may listen in to check what was reported.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Listener = std::function<void(Level, const std::string&)>;

  static void info(const std::string& text);
  static void warning(const std::string& text);
  static void error(const std::string& text);
  static void write(Level level, const std::string& text);
  // The game's debug switch: lines meant for developers are written only
  // while it is on. Every layer reads the same switch, the live engine's
  // (on for each new engine); without an engine it is on.
  static bool& debugOn();
  // An information line, only while the debug switch is on.
  static void debug(const std::string& text);

  // One listener at a time; pass nullptr to remove it.
  static void setListener(Listener listener);
  // Nothing on standard error (tests keep output short); the file still gets every line.
  static void setQuiet(bool quiet);
  // Information lines on standard error as well.
  static void setVerbose(bool verbose);
  // Every line of this run also goes to the file (truncated; the previous run's
  // file is kept as FILE.1). Answers false when it cannot be opened.
  static bool openFile(const std::filesystem::path& file);
  static void closeFile();
};

}  // namespace platform
