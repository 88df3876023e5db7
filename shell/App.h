#pragma once
#include "platform/Component.h"

// Start-up component of the main screen: debug and ads switches, the first
// language. (The welcome coins are the wallet's: WelcomeCoins.)
class App : public platform::Component {
 public:
  bool isAdsFree = false;
  bool isDebugVorla = true;

  // The build configuration's ads-free switch (AppParams reads it).
  static bool adsFreeBuild();
  static bool isFirstCoins();
  static void saveFirstCoins(bool firtsCoins);

  void awake() override;
};
