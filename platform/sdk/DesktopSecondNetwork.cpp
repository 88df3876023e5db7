// The second network's stand-in: initialisation, interstitial and rewarded
// placements, and its banner.
#include "platform/sdk/HouseAds.h"

namespace platform::sdk {

namespace {
// Remembers a listener that the SDK does not own, together with its life token. The delayed calls
// ask get() just before use, so a listener destroyed during the wait is skipped instead of being
// called through a dangling pointer.
template <class L>
struct Held {
  L* listener;
  std::weak_ptr<int> life;
  // A null listener gets an empty weak_ptr, so get() returns null for it too and callers need one
  // test for both cases.
  explicit Held(L* l) : listener(l), life(l ? l->life() : std::weak_ptr<int>()) {}
  L* get() const { return listener && !life.expired() ? listener : nullptr; }
};
// The name alone decides, and case matters: "Rewarded_Level" is rewarded, "rewarded_level" is not.
// The result picks the fill setting in load() and the kind of advertisement in show().
bool isRewarded(const std::string& placement) { return placement.find("Rewarded") != std::string::npos; }
}  // namespace

// The counter and the last arguments are recorded at once, while the outcome arrives after
// loadSeconds. An empty game id fails whatever the setting.
void DesktopAds::initialize(const std::string& gameId, bool testMode, InitializationListener* listener) {
  ++initializeCalls;
  initializedGameId = gameId;
  initializedTestMode = testMode;
  bool fails = settings.initializeFails || gameId.empty();
  Held<InitializationListener> held(listener);
  auto s = shared_;
  shared_->later(settings.loadSeconds, [s, held, fails] {
    // Recorded even if the listener is gone, because load() and bannerLoad() depend on it.
    s->initFailed = fails;
    InitializationListener* l = held.get();
    if (!l) return;
    if (fails) l->onInitializationFailed(InitializationError::InternalError, "The SDK could not be initialised.");
    else l->onInitializationComplete();
  });
}

// The fill setting is read when the load starts, but the result of initialisation when it ends. A
// load begun before initialisation has finished can therefore still fail because of it.
void DesktopAds::load(const std::string& placement, LoadListener* listener) {
  ++loadsOf[placement];
  bool fills = isRewarded(placement) ? settings.rewardedFills : settings.secondInterstitialFills;
  Held<LoadListener> held(listener);
  auto s = shared_;
  shared_->later(settings.loadSeconds, [this, s, held, placement, fills] {
    bool ok = fills && !s->initFailed;
    // Marked ready before the listener is told, so that onAdLoaded may call show() directly.
    if (ok) readyPlacements_.insert(placement);
    LoadListener* l = held.get();
    if (!l) return;
    if (ok) l->onAdLoaded(placement);
    else if (s->initFailed) l->onAdFailedToLoad(placement, LoadError::InitializeFailed, "The SDK is not initialised.");
    else l->onAdFailedToLoad(placement, LoadError::NoFill, "No fill for placement " + placement);
  });
}

// The order of the tests decides what a failure costs. NotReady and the first AlreadyShowing leave
// the set of ready placements as it was, so a placement refused for another advertisement can be
// shown later without a new load. A failure chosen by secondShowFails comes after the erase and
// uses the load up.
void DesktopAds::show(const std::string& placement, ShowListener* listener) {
  ++showsOf[placement];
  Held<ShowListener> held(listener);
  // Failures go through later(), like successes, so the listener is not called from inside show().
  auto fail = [this, held, placement](ShowError e, const std::string& msg) {
    shared_->later(0, [held, placement, e, msg] {
      if (ShowListener* l = held.get()) l->onShowFailure(placement, e, msg);
    });
  };
  if (!readyPlacements_.count(placement)) return fail(ShowError::NotReady, "Placement " + placement + " is not ready");
  if (shared_->fullScreenUp()) return fail(ShowError::AlreadyShowing, "An advertisement is already showing");
  readyPlacements_.erase(placement);  // one load, one show
  if (settings.secondShowFails) return fail(ShowError::InternalError, "The video could not be played");
  auto s = shared_;
  // A negative count is treated as 0, which means that completion is not reported at all.
  int times = std::max(0, settings.completionCallbacks);
  shared_->later(0, [s, held, placement, times] {
    // Something else may have opened since show() returned. By now the placement has been used up,
    // so this refusal does need a new load.
    if (s->fullScreenUp()) {
      if (ShowListener* l = held.get()) l->onShowFailure(placement, ShowError::AlreadyShowing, "Already showing");
      return;
    }
    Kind kind = isRewarded(placement) ? Kind::Video : Kind::SecondInterstitial;
    s->buildFullScreen(kind, s->pick(), [s, held, placement, times, kind](bool completed) {
      // Only a rewarded video can end as Skipped, when it closes with completed false. A closed
      // interstitial counts as Completed either way.
      auto state = kind == Kind::Video && !completed ? ShowCompletionState::Skipped : ShowCompletionState::Completed;
      // Each report is a separate delayed call that looks the listener up again, so with a count
      // of 2 a listener destroyed by the first report does not get the second.
      for (int i = 0; i < times; ++i)
        s->later(0, [held, placement, state] {
          if (ShowListener* l = held.get()) l->onShowComplete(placement, state);
        });
    }, [held, placement] {
      if (ShowListener* l = held.get()) l->onShowClick(placement);
    });
    if (ShowListener* l = held.get()) l->onShowStart(placement);
  });
}

void DesktopAds::setMetaData(const std::string& category, const std::string& key, const std::string& value) {
  metaData[category + "." + key] = value;
}

// Takes effect at the next bannerShow(); a banner already on screen is not moved from here.
void DesktopAds::bannerSetPosition(BannerAnchor anchor) { secondBannerAnchor = anchor; }

// Counted in the same loadsOf map as load(), so a placement name used for both adds up there. A
// failed initialisation outranks the fill setting, in the outcome and in the message.
void DesktopAds::bannerLoad(const std::string& placement, std::function<void()> loaded,
                            std::function<void(const std::string&)> failed) {
  ++loadsOf[placement];
  bool fills = settings.secondBannerFills;
  auto s = shared_;
  shared_->later(settings.loadSeconds, [s, placement, fills, loaded, failed] {
    if (fills && !s->initFailed) {
      s->secondBannerLoaded.insert(placement);
      if (loaded) loaded();
    } else if (failed) {
      failed(s->initFailed ? "The SDK is not initialised." : "No fill for placement " + placement);
    }
  });
}

void DesktopAds::bannerShow(const std::string& placement, std::function<void()> clicked, std::function<void()>,
                            std::function<void()> shown) {
  // Without a finished load for this placement nothing is drawn and no callback runs.
  if (!shared_->secondBannerLoaded.count(placement)) return;
  auto s = shared_;
  // 320 x 50 at three reference pixels a point.
  Element* e = shared_->buildBanner(Kind::SecondBanner, shared_->pick(),
                                    secondBannerAnchor == BannerAnchor::TopCenter, 960, 150, [s, clicked] {
                                      if (clicked) clicked();
                                    });
  (void)e;
  // Delayed so that the game hears of the banner after bannerShow() has returned.
  if (shown) shared_->later(0, shown);
}

// Without destroy the element is switched off but stays registered, and shown() reports it as
// absent because it is inactive. With no banner there is nothing to do.
void DesktopAds::bannerHide(bool destroy) {
  if (Element* e = shared_->onScreen[Kind::SecondBanner].get()) {
    if (destroy) shared_->remove(Kind::SecondBanner);
    else e->setActive(false);
  }
}

}  // namespace platform::sdk
