#pragma once

// Predicates on the platform identifier the framework reports. The desktop
// build is neither Android nor iOS, so it takes the "other platform" branches.
class Platform {
 public:
  static bool isAndroid();
  static bool isIPhone();
  static bool isOSEditor();
  static bool isWINEditor();
};
