/*
 * Runs a cycle between the button and the second ad network: awake() hides the button and asks for
 * a video, onAdLoaded() reveals it, a press calls ShowAd(), and onShowComplete() pays the coins
 * and loads the next video. Two flags guard the cycle: pressable_ lets one press through per
 * loaded video, and showing_ lets one completion pay per show.
 */
#include "coins/RewardedAdsButton.h"

#include "coins/CoinsHelper.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "shell/AppParams.h"
#include "shell/GamePref.h"
#include "shell/Platform.h"

using platform::Log;
namespace sdk = platform::sdk;

std::string RewardedAdsButton::placement() const { return Platform::isIPhone() ? _iOsAdUnitId : _androidAdUnitId; }

void RewardedAdsButton::awake() {
  _showAdButton = getComponent<platform::Button>();
  // Done before the early returns below, so the button stays hidden when no video is going to be
  // requested.
  setPressable(false);
  if (!Admob::isAdmob()) return;
  // While another copy holds the profile, the coins of a video could not be kept.
  if (platform::Engine::current().prefs().heldByAnother()) return;
  Log::info("Loading Ad: " + placement());
  load();
}

void RewardedAdsButton::load() { sdk::secondAdNetwork().load(placement(), this); }

void RewardedAdsButton::setPressable(bool on) {
  pressable_ = on;
  if (_showAdButton) _showAdButton->setInteractable(on);
  // Out of sight while there is nothing to watch.
  auto* group = getComponent<platform::CanvasGroup>();
  // Created on the first call; later calls find the same group.
  if (!group) group = element()->addComponent<platform::CanvasGroup>();
  group->alpha = on ? 1.0f : 0.0f;
  group->interactable = on;
  group->blocksRaycasts = on;
}

void RewardedAdsButton::LoadAd() {
  Log::info("Loading Ad: " + placement());
  load();
}

void RewardedAdsButton::ShowAd() {
  if (!pressable_ || !Admob::isAdmob()) return;
  // Cleared before the network is called, so a second press is turned away above until another
  // load completes.
  setPressable(false);
  showing_ = true;
  sdk::secondAdNetwork().show(placement(), this);
}

void RewardedAdsButton::onAdLoaded(const std::string& p) {
  Log::info("Ad Loaded: " + p);
  // A load told for another placement, or after this button was destroyed, must not reveal it.
  if (p != placement() || isDestroyed()) return;
  if (!bound_ && _showAdButton) {
    // Bound once: a press plays one video however many loads completed.
    _showAdButton->addListener([this] { ShowAd(); });
    bound_ = true;
  }
  setPressable(true);
}

void RewardedAdsButton::onAdFailedToLoad(const std::string& p, sdk::LoadError error, const std::string& message) {
  Log::info("Error loading Ad Unit " + p + ": " + sdk::toString(error) + " - " + message);
}

void RewardedAdsButton::onShowFailure(const std::string& p, sdk::ShowError error, const std::string& message) {
  Log::info("Error showing Ad Unit " + p + ": " + sdk::toString(error) + " - " + message);
  // The show is over, so a completion told after the failure pays nothing.
  if (p == placement()) showing_ = false;
}

void RewardedAdsButton::onShowComplete(const std::string& p, sdk::ShowCompletionState state) {
  if (p != placement()) return;
  // One video pays once: a completion told twice finds nothing left to pay.
  if (!showing_) return;
  // Lowered before the state is examined: a video that ended in any other state cannot be paid by
  // a later completion.
  showing_ = false;
  if (state != sdk::ShowCompletionState::Completed) return;
  Log::info("Rewarded video completed");
  CoinsHelper::award(this, AppParams::rewardedCoins);
  load();
}

void RewardedAdsButton::onDestroy() {
  // The listener captures this, so it must not outlive the component; listeners added by others go
  // with it.
  if (_showAdButton) _showAdButton->removeAllListeners();
}
