/*
 * Creates and hands out the object that plays both advertising networks and the consent SDK on the
 * desktop. The first call to instance() in an engine builds it, reads its outcomes and timings
 * from the application's configuration, and keeps it in that engine's state; later calls return
 * the same object, so settings, counters and screen state are common to the three interfaces. Work
 * that can outlast the object goes through a separately owned Shared block, whose owner pointer is
 * cleared on destruction. Helpers here also name the error codes, supply fallback texts, and find
 * or close what is on screen.
 */
#include "platform/sdk/DesktopAds.h"

#include <cstdlib>

#include "platform/Log.h"
#include "platform/sdk/HouseAds.h"

namespace platform::sdk {

std::string toString(InitializationError e) {
  switch (e) {
    case InitializationError::InternalError: return "INTERNAL_ERROR";
    case InitializationError::InvalidArgument: return "INVALID_ARGUMENT";
    case InitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    default: return "UNKNOWN";
  }
}

std::string toString(LoadError e) {
  switch (e) {
    case LoadError::InitializeFailed: return "INITIALIZE_FAILED";
    case LoadError::InternalError: return "INTERNAL_ERROR";
    case LoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case LoadError::NoFill: return "NO_FILL";
    case LoadError::Timeout: return "TIMEOUT";
    default: return "UNKNOWN";
  }
}

std::string toString(ShowError e) {
  switch (e) {
    case ShowError::NotInitialized: return "NOT_INITIALIZED";
    case ShowError::NotReady: return "NOT_READY";
    case ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case ShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case ShowError::NoConnection: return "NO_CONNECTION";
    case ShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case ShowError::InternalError: return "INTERNAL_ERROR";
    case ShowError::Timeout: return "TIMEOUT";
    default: return "UNKNOWN";
  }
}

// The three accessors return one object through different interfaces, so a setting or counter
// changed through instance() is seen by whoever uses any of them.
FirstAdNetwork& firstAdNetwork() { return DesktopAds::instance(); }
ConsentSdk& consentSdk() { return DesktopAds::instance(); }
SecondAdNetwork& secondAdNetwork() { return DesktopAds::instance(); }

namespace house {

// A coroutine: fn is taken by value so that it lives in the coroutine's frame across the wait. A
// reference could dangle by the time the wait ends.
Routine after(double seconds, std::function<void()> fn) {
  co_await wait(seconds);
  if (fn) fn();
}

// A key without a text comes back as itself, so a missing entry shows up on screen as its key. The
// {n} in a text is returned as it stands, for the caller to fill in.
std::string defaultText(const std::string& key) {
  static const std::map<std::string, std::string> texts = {
      {"ad_badge", "Ad"},
      {"ad_test_badge", "Test ad"},
      {"ad_reward_in", "Reward in {n} s"},
      {"ad_reward_earned", "Reward earned!"},
      {"consent_title", "Your privacy"},
      {"consent_text", "We and our partners use data from this device to show advertising. You can change your "
                       "choice at any time."},
      {"consent_yes", "Consent"},
      {"consent_no", "Do not consent"},
  };
  auto it = texts.find(key);
  return it == texts.end() ? key : it->second;
}

}  // namespace house

// The configuration is read once, here, over the defaults in Settings; an absent or refused value
// leaves the default. Code may still change settings afterwards.
DesktopAds::DesktopAds() : shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
  // Outcomes may be chosen for a run, e.g. --config desktopAds.consentRequired=true.
  // What is not understood is said, so that a typo does not pass for a choice.
  Settings& o = settings;
  const AppInfo& app = Engine::current().app();
  const std::string prefix = "desktopAds.";
  std::vector<std::string> known;
  // Each name looked up is also recorded in known, which the last loop compares against. A setting
  // read without given() would be reported there as unknown.
  auto given = [&](const char* name) {
    known.emplace_back(name);
    return app.value(prefix + name);
  };
  auto refuse = [&](const char* name, const std::string& v, const char* wanted) {
    Log::warning(prefix + name + "=" + v + " ignored: the value must be " + wanted);
  };
  const std::pair<const char*, bool*> flags[] = {
      {"bannerFills", &o.bannerFills},
      {"interstitialOpenFails", &o.interstitialOpenFails},
      {"consentRequired", &o.consentRequired},
      {"consentFormAvailable", &o.consentFormAvailable},
      {"consentUpdateFails", &o.consentUpdateFails},
      {"consentFormFails", &o.consentFormFails},
      {"initializeFails", &o.initializeFails},
      {"secondBannerFills", &o.secondBannerFills},
      {"secondInterstitialFills", &o.secondInterstitialFills},
      {"rewardedFills", &o.rewardedFills},
      {"secondShowFails", &o.secondShowFails},
  };
  for (auto [name, flag] : flags) {
    std::string v = given(name);
    // Exactly "true" or "false" is accepted: "1" or "True" is refused with a warning and the
    // default stays.
    if (v == "true" || v == "false") *flag = v == "true";
    else if (!v.empty()) refuse(name, v, "true or false");
  }
  std::string load = given("interstitialLoad");
  if (load == "fills") o.interstitialLoad = Settings::Load::Fills;
  else if (load == "fails") o.interstitialLoad = Settings::Load::Fails;
  else if (load == "neither") o.interstitialLoad = Settings::Load::Neither;
  else if (!load.empty()) refuse("interstitialLoad", load, "fills, fails or neither");
  const std::pair<const char*, double*> times[] = {
      {"loadSeconds", &o.loadSeconds}, {"closeAfterSeconds", &o.closeAfterSeconds}, {"videoSeconds", &o.videoSeconds}};
  for (auto [name, value] : times) {
    std::string v = given(name);
    if (v.empty()) continue;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // *end is 0 when strtod used the whole text, so "3s" is refused because it stops at the s. The
    // range test also turns away "nan", which fails d >= 0, and "inf", which fails d <= 600.
    if (*end == 0 && d >= 0 && d <= 600) *value = d;
    else refuse(name, v, "a number of seconds from 0 to 600");
  }
  // Runs last because known must be complete. For "desktopAds.bannerFils" the 11 characters of the
  // prefix are cut off, "bannerFils" is not found, and the warning lists the valid names.
  for (const std::string& key : app.keysStartingWith(prefix)) {
    if (std::find(known.begin(), known.end(), key.substr(prefix.size())) != known.end()) continue;
    std::string names;
    for (const std::string& k : known) names += (names.empty() ? "" : ", ") + k;
    Log::warning(key + " is not a setting of the advertising stand-in and changes nothing; the settings are " + names);
  }
}

void DesktopAds::setHouse(std::function<std::vector<HouseCreative>()> c,
                          std::function<std::string(const std::string&)> t) {
  instance().creatives = std::move(c);
  instance().texts = std::move(t);
}

// Banners, interstitials and consent forms hold their own shared_ptr to Shared and may outlive
// this object; the null owner tells them it is gone.
DesktopAds::~DesktopAds() { shared_->owner = nullptr; }

namespace {
// The engine's one stand-in, made on first use.
struct AdsSlot {
  std::unique_ptr<DesktopAds> ads;
};
}  // namespace

DesktopAds& DesktopAds::instance() {
  Engine& engine = Engine::current();
  std::unique_ptr<DesktopAds>& slot = engine.state().get<AdsSlot>().ads;
  if (!slot) {
    // The constructor is private, so std::make_unique could not call it.
    slot.reset(new DesktopAds());
    slot->shared_->engineRoot.reset(engine.persistentRoot());
  }
  return *slot;
}

// Null covers an element that was never built, one already gone, one that is inactive (a hidden
// banner, for example) and one waiting to be destroyed.
Element* DesktopAds::shown(Kind kind) const {
  auto it = shared_->onScreen.find(kind);
  if (it == shared_->onScreen.end()) return nullptr;
  Element* e = it->second.get();
  return e && e->activeInHierarchy() && !e->isPendingDestroy() ? e : nullptr;
}

// Closes at most one advertisement per call, trying the kinds in the order listed. One that cannot
// be closed yet is passed over, and false means that nothing was closed. The consent form is not
// among the kinds, since it ends with an answer instead.
bool DesktopAds::closeFullScreen() {
  for (Kind k : {Kind::Video, Kind::BannerContent, Kind::SecondInterstitial, Kind::Interstitial})
    if (Element* e = shown(k))
      if (auto* s = e->getComponent<AdSurface>(); s && s->canClose()) {
        s->close();
        return true;
      }
  return false;
}

}  // namespace platform::sdk
