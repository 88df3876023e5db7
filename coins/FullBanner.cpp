/*
 * Shows full-screen advertisements from two networks, spaced by a shared earliest time for the
 * next one. A request passes the screen and time checks, then takes the first network's ad if it
 * can be shown, else the second's if that has reported ready. The second network answers through
 * the listener methods, which keep the ready flag and load again after a show or a failure. One
 * manager lives across screens, while the timing and the ready flag sit in the engine's state.
 */
#include "coins/FullBanner.h"

#include <sstream>

#include "platform/Engine.h"
#include "platform/WallClock.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "shell/AppParams.h"
#include "shell/GamePref.h"
#include "shell/Logs.h"
#include "shell/Platform.h"

using platform::Log;
namespace sdk = platform::sdk;

namespace {
FullBanner::TimePoint utcNow() { return platform::WallClock::now(); }

// A game screen is where questions are being answered: an interstitial there
// would take the player's input while the question's clock runs.
bool gameOnScreen() {
  auto& engine = platform::Engine::current();
  // A screen change already under way counts as done, so a request made while leaving a game is
  // judged by the screen to come. The prefix match takes in every screen whose name begins with
  // "GameScene".
  const std::string& next = engine.pendingScreen().empty() ? engine.currentScreen() : engine.pendingScreen();
  return next.rfind("GameScene", 0) == 0;
}

// Holds a reference, not a bare pointer, because the manager can be destroyed during the wait; the
// load is then dropped.
platform::Routine after(double seconds, platform::Ref<FullBanner> self) {
  co_await platform::wait(seconds);
  if (FullBanner* f = self.get()) f->LoadAd();
}
}  // namespace

namespace {
struct Interstitials {
  platform::Ref<FullBanner> instance;
  // The earliest possible time, so the first request never has to wait.
  FullBanner::TimePoint nextTimeAd = FullBanner::TimePoint::min();
  bool isReadyUnity = false;
  int interstitialRequests = 0;
};
Interstitials& shared() { return platform::Engine::current().state().get<Interstitials>(); }
}  // namespace

platform::Ref<FullBanner>& FullBanner::instance() { return shared().instance; }
FullBanner::TimePoint& FullBanner::nextTimeAd() { return shared().nextTimeAd; }
bool& FullBanner::isReadyUnity() { return shared().isReadyUnity; }
int& FullBanner::interstitialRequests() { return shared().interstitialRequests; }

std::string FullBanner::unitId() {
  if (Platform::isAndroid()) return AppParams::admobAndroidFullid();
  if (Platform::isIPhone()) return AppParams::admobIphoneFullid();
  return AppParams::admobDesktopFullid();
}

std::string FullBanner::placement() const { return Platform::isIPhone() ? _iOsAdUnitId : _androidAdUnitId; }

void FullBanner::awake() {
  if (FullBanner* live = instance().get(); live && live != this && !live->isDestroyed()) {
    platform::Engine::current().destroy(element());  // the first manager stays in charge
    return;
  }
  instance().reset(this);
  platform::Engine::current().keepAcrossScreens(element());
  if (Admob::isAdmob()) {
    LoadInterstitialAd(unitId());
    LoadAd();
  }
}

void FullBanner::onDestroy() {
  // A duplicate destroyed by awake also ends here and must not clear the reference to the manager
  // in charge.
  if (instance().get() == this) instance().reset();
  DestroyAd();
}

void FullBanner::showInterstitial() {
  // Counted before the checks, so requests that show nothing are included.
  ++interstitialRequests();
  FullBanner* f = instance().get();
  if (!f || f->isDestroyed()) return;
  if (gameOnScreen()) return;
  if (HaPassatTemps()) f->showInterstitialSure();
}

bool FullBanner::HaPassatTemps() {
  // In fractional seconds: the distant past does not fit a count of ticks.
  using Seconds = std::chrono::duration<double>;
  // Each time is converted before subtracting, since the difference itself would overflow in
  // ticks. A next time 30 seconds ahead gives -30 and false; exactly 0 is still too early.
  double seconds = Seconds(utcNow().time_since_epoch()).count() - Seconds(nextTimeAd().time_since_epoch()).count();
  bool passed = seconds > 0;
  std::ostringstream line;
  line << "Sha de mostrar anunci: " << (passed ? "True" : "False") << " tempspassat: " << seconds;
  Logs::info(line.str());
  return passed;
}

void FullBanner::showInterstitialSure() {
  if (!Admob::isAdmob()) return;
  // Kept before either branch moves the time on, so that a failed show can put it back.
  pacingBeforeShow_ = nextTimeAd();
  if (interstitial && interstitial->canShowAd()) {
    // Set before the show: if the failure handler ran inside that call, setting the time
    // afterwards would overwrite what it restored.
    nextTimeAd() = utcNow() + std::chrono::seconds(AppParams::SECONDS_AFTER_ADMOB);
    ShowAds();
    return;
  }
  // The result of this load serves a later request; the present one can only fall back to the
  // second network.
  LoadInterstitialAd(unitId());
  if (isReadyUnity()) {
    nextTimeAd() = utcNow() + std::chrono::seconds(AppParams::SECONDS_AFTER_SECOND_NETWORK);
    Log::error("Showing Ad: " + placement());
    ShowAd();
  }
}

void FullBanner::LoadInterstitialAd(const std::string& adUnitId) {
  if (interstitial) {
    Log::info("Destroying interstitial ad.");
    DestroyAd();
  }
  Log::info("Loading interstitial ad.");
  platform::Ref<FullBanner> self(this);
  sdk::firstAdNetwork().loadInterstitial(adUnitId, [self](std::shared_ptr<sdk::InterstitialAd> ad,
                                                          const sdk::AdError* error) {
    // An advertisement that does not fill or load is no fault of ours.
    if (error) {
      Log::info("Interstitial ad failed to load an ad with error : " + error->toString());
      return;
    }
    if (!ad) {
      Log::error("Unexpected error: Interstitial load event fired with null ad and null error.");
      return;
    }
    FullBanner* f = self.get();
    if (!f) return;  // the manager is gone; the ad goes with the completion
    Log::info("Interstitial ad loaded with response : " + ad->responseInfo());
    ad->onAdPaid = [](const sdk::AdValue& v) {
      Log::info("Interstitial ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
    };
    ad->onAdImpressionRecorded = [] { Log::info("Interstitial ad recorded an impression."); };
    ad->onAdClicked = [] { Log::info("Interstitial ad was clicked."); };
    ad->onAdFullScreenContentOpened = [] { Log::info("Interstitial ad full screen content opened."); };
    ad->onAdFullScreenContentClosed = [] { Log::info("Interstitial ad full screen content closed."); };
    ad->onAdFullScreenContentFailed = [self](const sdk::AdError& e) {
      Log::info("Interstitial ad failed to open full screen content with error : " + e.toString());
      // Nothing was shown, so the next request may show one.
      if (FullBanner* m = self.get()) nextTimeAd() = m->pacingBeforeShow_;
    };
    // Stored only once its handlers are attached, so no show can start without the one that
    // restores the pacing.
    f->interstitial = std::move(ad);
  });
}

void FullBanner::DestroyAd() {
  if (interstitial) interstitial->destroy();
  interstitial.reset();
}

void FullBanner::ShowAds() {
  if (interstitial && interstitial->canShowAd()) {
    Log::info("Showing interstitial ad.");
    interstitial->show();
  } else {
    Log::info("Interstitial ad is not ready yet.");
  }
}

void FullBanner::LoadAd() {
  Log::info("Loading Ad: " + placement());
  // The manager passes itself as listener: the outcome arrives in onAdLoaded or onAdFailedToLoad,
  // not here.
  sdk::secondAdNetwork().load(placement(), this);
}

void FullBanner::ShowAd() { sdk::secondAdNetwork().show(placement(), this); }

void FullBanner::reloadAfterFailure() {
  // The first retry goes at once; a network that keeps failing is asked
  // again after a growing pause instead of in a tight loop.
  ++failures_;
  if (failures_ <= 1) {
    LoadAd();
    return;
  }
  // The second failure in a row waits 2 seconds, then 4, 8, 16 and 32; the seventh would give 64
  // and is held at 60. Capping the exponent at 5 keeps the shift in range however many failures
  // follow.
  double pause = std::min(60.0, 2.0 * (1 << std::min(failures_ - 2, 5)));
  startRoutine(after(pause, platform::Ref<FullBanner>(this)));
}

void FullBanner::onAdLoaded(const std::string&) {
  isReadyUnity() = true;
  // Ends the run of failures, so the next one is again retried without a pause.
  failures_ = 0;
}

void FullBanner::onAdFailedToLoad(const std::string& p, sdk::LoadError error, const std::string& message) {
  Log::info("Error loading Ad Unit: " + p + " - " + sdk::toString(error) + " - " + message);
  isReadyUnity() = false;
  reloadAfterFailure();
}

void FullBanner::onShowFailure(const std::string& p, sdk::ShowError error, const std::string& message) {
  Log::info("Error showing Ad Unit " + p + ": " + sdk::toString(error) + " - " + message);
  isReadyUnity() = false;
  nextTimeAd() = pacingBeforeShow_;  // nothing was shown
  // Load failures from before do not count against a failed show: the count goes from 0 to 1 in
  // the call below, which loads at once.
  failures_ = 0;
  reloadAfterFailure();
}

void FullBanner::onShowComplete(const std::string&, sdk::ShowCompletionState) {
  // A placement is shown once per load: the next one is loaded now, so the
  // next due request has one instead of a show that fails.
  isReadyUnity() = false;
  LoadAd();
}

void FullBanner::onInitializationComplete() { Log::info("Second network initialisation complete."); }

void FullBanner::onInitializationFailed(sdk::InitializationError error, const std::string& message) {
  Log::info("Second network initialisation failed: " + sdk::toString(error) + " - " + message);
}
