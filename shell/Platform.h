#pragma once
#include <functional>
#include <string>

// Predicates on the platform identifier the framework reports. The desktop
// build is neither Android nor iOS, so it takes the "other platform" branches.
class Platform {
 public:
  static bool isAndroid();
  static bool isIPhone();
  static bool isOSEditor();
  static bool isWINEditor();

  // Whether the questions of a language can be played now. The desktop
  // program ships every bank; a web page has those it fetched and gets the
  // others only while it can fetch them, and sets the check that says so.
  static bool isLanguagePlayable(const std::string& code);
  static void setLanguagePlayable(std::function<bool(const std::string& code)> check);
};
