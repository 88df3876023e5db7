#include "coins/AdmobSmall.h"

#include "language/Idioma.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "shell/AppParams.h"
#include "shell/GamePref.h"
#include "shell/Logs.h"
#include "shell/Platform.h"

using platform::Log;
namespace sdk = platform::sdk;

namespace {
struct Banner {
  std::shared_ptr<sdk::BannerView> bannerView;
  bool isLoaded = false;
  // The banner component of the screen now showing: the banner's events
  // outlive the screen that asked for it and act through the current one.
  platform::Ref<AdmobSmall> current;
  ~Banner() {
    if (bannerView) bannerView->destroy();
  }
};
Banner& shared() { return platform::Engine::current().state().get<Banner>(); }
platform::Ref<AdmobSmall>& current() { return shared().current; }

// Without a banner screen up (a game is on) the banner waits for the next one.
void showThroughCurrent() {
  if (AdmobSmall* a = current().get(); a && a->isActiveAndEnabled()) a->showBanner();
}
}  // namespace

std::shared_ptr<sdk::BannerView>& AdmobSmall::bannerView() { return shared().bannerView; }
bool& AdmobSmall::isLoaded() { return shared().isLoaded; }

std::string AdmobSmall::placement() const { return Platform::isIPhone() ? _iOsAdUnitId : _androidAdUnitId; }

std::string AdmobSmall::unitId() {
  if (Platform::isAndroid()) return AppParams::admobAndroidSmallid();
  if (Platform::isIPhone()) return AppParams::admobIphoneSmallid();
  return AppParams::admobDesktopSmallid();
}

void AdmobSmall::start() {
  current().reset(this);
  sdk::secondAdNetwork().initialize(AppParams::gameId(), true, this);
  if (!wanted()) {
    removeBanner();
    return;
  }
  if (!isLoaded()) requestBanner();
  else showBanner();  // kept from an earlier screen, drawn again here
}

bool AdmobSmall::wanted() const { return Admob::isAdmob() && !Logs::isDebug() && loadFirst; }

void AdmobSmall::onEnable() {
  // The house advertisement is drawn in the language it was loaded in: a new
  // language asks for a new one.
  Idioma::listen(this, [this] {
    if (current().get() != this || !wanted()) return;
    removeBanner();
    requestBanner();
  });
}

void AdmobSmall::onDisable() {
  Idioma::unlisten(this);
  // The banner stays loaded for the next banner screen but is not drawn over
  // screens without one, such as the games.
  if (current().get() == this) current().reset();
  if (bannerView()) bannerView()->hide();
  sdk::secondAdNetwork().bannerHide(false);
}

void AdmobSmall::requestBanner() {
  std::string id = unitId();
  if (isLoaded() || id.empty()) return;
  removeBanner();
  auto& net = sdk::firstAdNetwork();
  sdk::AdSize size = net.anchoredAdaptiveSize(static_cast<int>(platform::Engine::current().referenceSize().x));
  bannerView() = net.createBanner(id, size, isTop ? sdk::AdPosition::Top : sdk::AdPosition::Bottom);
  std::weak_ptr<sdk::BannerView> weak = bannerView();
  bannerView()->onBannerAdLoaded = [weak] {
    auto b = weak.lock();
    Log::info("Banner view loaded an ad with response : " + (b ? b->responseInfo() : std::string()));
    isLoaded() = true;
    showThroughCurrent();
  };
  bannerView()->onBannerAdLoadFailed = [](const sdk::AdError& e) {
    // No fill or no network: nothing the player or the game did wrong.
    Log::info("Banner view failed to load an ad with error : " + e.toString());
    isLoaded() = false;
    showThroughCurrent();
  };
  bannerView()->onAdPaid = [](const sdk::AdValue& v) {
    Log::info("Banner view paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
  };
  bannerView()->onAdImpressionRecorded = [] { Log::info("Banner view recorded an impression."); };
  bannerView()->onAdClicked = [] { Log::info("Banner view was clicked."); };
  bannerView()->onAdFullScreenContentOpened = [] { Log::info("Banner view full screen content opened."); };
  bannerView()->onAdFullScreenContentClosed = [] {
    Log::info("Banner view full screen content closed.");
    isLoaded() = false;
    showThroughCurrent();
  };
  bannerView()->loadAd();
}

void AdmobSmall::removeBanner() {
  isLoaded() = false;
  if (bannerView()) {
    bannerView()->hide();
    bannerView()->destroy();
    bannerView().reset();
  }
  sdk::secondAdNetwork().bannerHide(false);
}

void AdmobSmall::showBanner() {
  // A banner event can come after the player switched advertising off.
  if (!Admob::isAdmob()) {
    removeBanner();
    return;
  }
  if (bannerView() && isLoaded()) {
    bannerView()->show();
    sdk::secondAdNetwork().bannerHide(false);
    return;
  }
  removeBanner();
  sdk::secondAdNetwork().bannerSetPosition(sdk::BannerAnchor::BottomCenter);
  LoadBanner();
}

void AdmobSmall::LoadBanner() {
  std::string p = placement();
  platform::Ref<AdmobSmall> self(this);
  sdk::secondAdNetwork().bannerLoad(
      p,
      [p, self] {
        Log::info("Banner loaded");
        // Shown only while a banner screen is up and advertising is still on.
        if (self.get() && Admob::isAdmob()) sdk::secondAdNetwork().bannerShow(p);
      },
      [](const std::string& message) { Log::info("Banner Error: " + message); });
}

void AdmobSmall::onInitializationComplete() { Log::info("Second network initialisation complete."); }

void AdmobSmall::onInitializationFailed(sdk::InitializationError error, const std::string& message) {
  Log::info("Second network initialisation failed: " + sdk::toString(error) + " - " + message);
}
