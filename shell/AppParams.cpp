/*
 * Looks up build configuration values by dotted key, with a named accessor for each identifier.
 */
#include "shell/AppParams.h"

#include "platform/Engine.h"

// Without a live engine the answer is an empty string, so asking early does not fail.
std::string AppParams::config(const std::string& key) {
  return platform::Engine::exists() ? platform::Engine::current().app().value(key) : std::string();
}

// Only the exact text "true" switches it on; "1" or "TRUE" does not.
bool AppParams::adsFreeBuild() { return config("adsFree") == "true"; }

std::string AppParams::admobAndroidSmallid() { return config("admob.androidBanner"); }
std::string AppParams::admobAndroidFullid() { return config("admob.androidInterstitial"); }
std::string AppParams::admobIphoneSmallid() { return config("admob.iphoneBanner"); }
std::string AppParams::admobIphoneFullid() { return config("admob.iphoneInterstitial"); }
std::string AppParams::admobDesktopSmallid() { return config("admob.desktopBanner"); }
std::string AppParams::admobDesktopFullid() { return config("admob.desktopInterstitial"); }
std::string AppParams::gameId() { return config("secondNetwork.gameId"); }
