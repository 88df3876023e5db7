#pragma once
#include <string>

// Application parameters. Identifiers come from the build configuration
// (assets/config/build.json); keys and timings are fixed.
class AppParams {
 public:
  static std::string admobAndroidSmallid();
  static std::string admobAndroidFullid();
  static std::string admobIphoneSmallid();
  static std::string admobIphoneFullid();
  static std::string gameId();
  // Units of the house stand-ins on a desktop, which is neither Android nor iOS.
  static std::string admobDesktopSmallid();
  static std::string admobDesktopFullid();

  static inline const std::string deleteDBB = "DELETE_DBB_24";
  static inline const std::string firtsTimeCoins = "firts_time_coins_1";
  static constexpr int rewardedCoins = 10;
  static constexpr int SECONDS_AFTER_ADMOB = 80;
  static constexpr int SECONDS_AFTER_SECOND_NETWORK = 120;

  // Any other value of the build configuration, by dotted key.
  static std::string config(const std::string& key);
  // The build configuration's ads-free switch.
  static bool adsFreeBuild();
};
