#pragma once
#include <string>

// This app's numeric id in the iOS store.
class IphoneId {
 public:
  static std::string gameIdStatic();
  static std::string getIphoneId(const std::string& pakage);
};
