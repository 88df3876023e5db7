#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/sdk/Ads.h"

// The banner: the first network's, which outlives screen changes, with the
// second network's as the fallback. Its screen also starts the second
// network's SDK.
class AdmobSmall : public platform::Component, public platform::sdk::InitializationListener {
 public:
  bool isTop = false;
  bool loadFirst = true;
  std::string _androidAdUnitId = "Banner_Android";
  std::string _iOsAdUnitId = "Banner_iOS";

  // The one banner of the game, kept in the engine's game state.
  static std::shared_ptr<platform::sdk::BannerView>& bannerView();
  static bool& isLoaded();

  static void removeBanner();
  void showBanner();
  void LoadBanner();
  // The first network's banner unit of this platform (empty where it has none).
  static std::string unitId();

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onInitializationComplete() override;
  void onInitializationFailed(platform::sdk::InitializationError error, const std::string& message) override;

 private:
  std::string placement() const;
  void requestBanner();
  bool wanted() const;
};
