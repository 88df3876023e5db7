#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/sdk/Ads.h"

namespace platform {
class Button;
}

// A button that plays a rewarded video of the second network and pays
// AppParams::rewardedCoins for a video watched to the end. Hidden and not
// pressable while no video is loaded.
class RewardedAdsButton : public platform::Component,
                          public platform::sdk::LoadListener,
                          public platform::sdk::ShowListener {
 public:
  std::string _androidAdUnitId = "Rewarded_Android";
  std::string _iOsAdUnitId = "Rewarded_iOS";
  platform::Button* _showAdButton = nullptr;

  void LoadAd();
  void ShowAd();
  std::string placement() const;
  bool isPressable() const { return pressable_; }

  void awake() override;
  void onDestroy() override;

  void onAdLoaded(const std::string& placement) override;
  void onAdFailedToLoad(const std::string& placement, platform::sdk::LoadError error,
                        const std::string& message) override;
  void onShowFailure(const std::string& placement, platform::sdk::ShowError error, const std::string& message) override;
  void onShowComplete(const std::string& placement, platform::sdk::ShowCompletionState state) override;

 private:
  void setPressable(bool on);
  void load();
  bool bound_ = false;
  bool pressable_ = false;
  bool showing_ = false;  // a video of this button is on; its reward not yet paid
};
