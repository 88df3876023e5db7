#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/Types.h"
#include "platform/sdk/Ads.h"

namespace platform {
class Element;
}

namespace platform::sdk {

// One house advertisement: the game promotes its own modes and its maker's
// store page where a network would show someone else's.
struct HouseCreative {
  std::string picture;  // under assets/images
  Color color;
  std::string title, body, action;  // texts, already in the player's language
  std::function<void()> open;       // what a press on the advertisement does
};

// The desktop stand-in of every advertising SDK: both networks and the
// consent SDK. It fills with house advertisements drawn over the game:
// banners at the screen's edge, a full-screen interstitial whose close button
// appears after a short load, a rewarded "video" with a countdown, and the
// consent form. Every outcome a real SDK can give is a setting, so tests can
// have each callback the game reacts to.
class DesktopAds : public FirstAdNetwork, public ConsentSdk, public SecondAdNetwork {
 public:
  struct Settings {
    // first network
    bool bannerFills = true;
    enum class Load { Fills, Fails, Neither };
    Load interstitialLoad = Load::Fills;
    bool interstitialOpenFails = false;
    // consent
    bool consentRequired = false;       // the device is where the law asks for consent
    bool consentFormAvailable = true;   // (only where consent is required)
    bool consentUpdateFails = false;
    bool consentFormFails = false;
    // second network
    bool initializeFails = false;
    bool secondBannerFills = true;
    bool secondInterstitialFills = true;
    bool rewardedFills = true;
    bool secondShowFails = false;
    int completionCallbacks = 1;        // 2: the completion told twice, as some SDK versions do
    // game seconds
    double loadSeconds = 0.5;
    double closeAfterSeconds = 3;       // the close button of an interstitial appears then
    double videoSeconds = 6;            // length of a rewarded video
  };
  enum class Kind { Banner, SecondBanner, Interstitial, SecondInterstitial, BannerContent, Video, Consent };

  // The stand-in of the running engine (a new engine gets a fresh one).
  static DesktopAds& instance();
  ~DesktopAds() override;
  // What the engine's stand-in shows: the house advertisements and the texts
  // of its own controls.
  static void setHouse(std::function<std::vector<HouseCreative>()> creatives,
                       std::function<std::string(const std::string&)> texts);

  Settings settings;
  // The house advertisements that may show now.
  std::function<std::vector<HouseCreative>()> creatives;
  // Texts of the stand-ins' own controls by key ("ad_badge", "consent_yes", ...).
  std::function<std::string(const std::string&)> texts;

  // FirstAdNetwork
  AdSize anchoredAdaptiveSize(int width) override;
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  void loadInterstitial(const std::string& unitId, InterstitialLoaded completion) override;
  // ConsentSdk
  void requestConsentInfoUpdate(bool tagForUnderAgeOfConsent, std::function<void(const AdError*)> done) override;
  bool isConsentFormAvailable() const override;
  void loadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, const AdError*)> done) override;
  ConsentStatus consentStatus() const override;
  bool hasConsent() const override;
  // SecondAdNetwork
  void initialize(const std::string& gameId, bool testMode, InitializationListener* listener) override;
  void load(const std::string& placement, LoadListener* listener) override;
  void show(const std::string& placement, ShowListener* listener) override;
  void setMetaData(const std::string& category, const std::string& key, const std::string& value) override;
  void bannerSetPosition(BannerAnchor anchor) override;
  void bannerLoad(const std::string& placement, std::function<void()> loaded,
                  std::function<void(const std::string&)> failed) override;
  void bannerShow(const std::string& placement, std::function<void()> clicked, std::function<void()> hidden,
                  std::function<void()> shown) override;
  void bannerHide(bool destroy) override;

  // What is on screen and what was asked, for tests and scripts.
  Element* shown(Kind kind) const;
  bool isShowing(Kind kind) const { return shown(kind) != nullptr; }
  // Presses the close control of the full-screen advertisement on top, as the player would.
  bool closeFullScreen();
  int initializeCalls = 0;
  std::string initializedGameId;
  bool initializedTestMode = false;
  int bannersCreated = 0;
  int interstitialLoads = 0;
  int consentUpdates = 0;
  int consentFormsShown = 0;
  std::map<std::string, int> loadsOf;   // second-network loads by placement
  std::map<std::string, int> showsOf;   // second-network show requests by placement
  std::map<std::string, std::string> metaData;  // "category.key" -> value
  BannerAnchor secondBannerAnchor = BannerAnchor::BottomCenter;
  // The consent answer the user gave (kept in the preference store like a real SDK keeps it).
  enum class Answer { None = 0, Consented = 1, Refused = 2 };
  Answer consentAnswer() const;
  void forgetConsent();

  // Used by the stand-in's own parts.
  struct Shared;
  std::shared_ptr<Shared> shared() const { return shared_; }

 private:
  DesktopAds();
  std::shared_ptr<Shared> shared_;
  bool consentUpdated_ = false;
  std::set<std::string> readyPlacements_;
};

}  // namespace platform::sdk
