#pragma once
#include <exception>
#include <sstream>
#include <string>
#include <vector>

// The game's debug log: silent while isDebug is false (a switch of the
// engine's game state, set from the build configuration).
class Logs {
 public:
  // The framework's debug switch (the engine's, on without one).
  static bool& isDebug();
  // Whether the log speaks now.
  static bool speaks();

  static void info(const std::string& txt);
  static void debug(const std::string& txt);
  static void warn(const std::string& txt);
  static void error(const std::string& txt);
  static void exception(const std::exception& e, const std::string& context);
  template <class T>
  static void logList(const std::vector<T>& list) {
    if (!speaks()) return;
    std::ostringstream out;
    out << "-----------------\nCount items: " << list.size() << "\n";
    for (const auto& item : list) out << item << "\n";
    out << "-----------------";
    info(out.str());
  }
};
