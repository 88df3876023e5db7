#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

// The interstitial manager. It outlives screen changes; while none is alive
// an interstitial request does nothing, so the routes work without ads.
class FullBanner : public platform::Component {
 public:
  static void showInterstitial();
  // Requests seen since start, whether or not a manager was alive.
  static inline int interstitialRequests = 0;

  void awake() override;
  void onDestroy() override;
  // Asks the networks for an interstitial when one is due.
  virtual void requestInterstitial() {}

 private:
  static inline platform::Ref<FullBanner> instance_;
};
