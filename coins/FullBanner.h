#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/sdk/Ads.h"

// The interstitial manager. The first one made lives through screen changes
// and any later one removes itself; while none is alive an interstitial
// request does nothing, so the routes work without ads.
class FullBanner : public platform::Component,
                   public platform::sdk::LoadListener,
                   public platform::sdk::ShowListener,
                   public platform::sdk::InitializationListener {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  std::string _androidAdUnitId = "Interstitial_Android";
  std::string _iOsAdUnitId = "Interstitial_iOS";
  std::shared_ptr<platform::sdk::InterstitialAd> interstitial;

  // The game's one manager, and what it shares with the next one: kept in
  // the engine's game state.
  static platform::Ref<FullBanner>& instance();
  // UTC instant before which no interstitial shows; not kept across runs.
  static TimePoint& nextTimeAd();
  static bool& isReadyUnity();  // the second network's placement is loaded
  // Requests seen since start, whether or not a manager was alive.
  static int& interstitialRequests();

  static void showInterstitial();
  static bool HaPassatTemps();
  void showInterstitialSure();
  void LoadInterstitialAd(const std::string& adUnitId);
  void DestroyAd();
  void ShowAds();
  void LoadAd();
  void ShowAd();
  static std::string unitId();
  std::string placement() const;

  void awake() override;
  void onDestroy() override;

  void onAdLoaded(const std::string& placement) override;
  void onAdFailedToLoad(const std::string& placement, platform::sdk::LoadError error,
                        const std::string& message) override;
  void onShowFailure(const std::string& placement, platform::sdk::ShowError error, const std::string& message) override;
  void onShowComplete(const std::string& placement, platform::sdk::ShowCompletionState state) override;
  void onInitializationComplete() override;
  void onInitializationFailed(platform::sdk::InitializationError error, const std::string& message) override;

 private:
  void reloadAfterFailure();
  TimePoint pacingBeforeShow_ = TimePoint::min();  // restored when a show fails
  int failures_ = 0;
};
