#include "coins/FullBanner.h"

void FullBanner::showInterstitial() {
  ++interstitialRequests;
  if (FullBanner* f = instance_.get(); f && !f->isDestroyed()) f->requestInterstitial();
}

void FullBanner::awake() { instance_.reset(this); }

void FullBanner::onDestroy() {
  if (instance_.get() == this) instance_.reset();
}
