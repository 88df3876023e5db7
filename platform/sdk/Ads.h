#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The advertising SDKs the game talks to: the first network (banner,
// interstitial) with its consent SDK, and the second network (banner,
// interstitial and rewarded placements, consent metadata). Every answer
// comes later, on a later frame, never inside the call that asked.
namespace platform::sdk {

struct AdError {
  std::string code;
  std::string message;
  std::string toString() const { return code.empty() ? message : code + ": " + message; }
};

// A paid event: value in micros of the currency.
struct AdValue {
  int64_t value = 0;
  std::string currencyCode;
};

struct AdSize {
  int width = 0;
  int height = 0;
};

enum class AdPosition { Top, Bottom };

// ---- first network --------------------------------------------------------

class BannerView {
 public:
  virtual ~BannerView() = default;
  std::function<void()> onBannerAdLoaded;
  std::function<void(const AdError&)> onBannerAdLoadFailed;
  std::function<void(const AdValue&)> onAdPaid;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;

  virtual void loadAd() = 0;  // with a default request
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
  virtual std::string responseInfo() const = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  std::function<void(const AdValue&)> onAdPaid;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdError&)> onAdFullScreenContentFailed;

  virtual bool canShowAd() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
  virtual std::string responseInfo() const = 0;
};

class FirstAdNetwork {
 public:
  virtual ~FirstAdNetwork() = default;
  // The anchored adaptive size for a width, in the current orientation.
  virtual AdSize anchoredAdaptiveSize(int width) = 0;
  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  // The completion gets the ad, or an error, or (a fault of the SDK) neither.
  using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)>;
  virtual void loadInterstitial(const std::string& unitId, InterstitialLoaded completion) = 0;
};

// ---- consent SDK of the first network --------------------------------------

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // The callback runs when the user dismisses the form.
  virtual void show(std::function<void(const AdError*)> dismissed) = 0;
};

class ConsentSdk {
 public:
  virtual ~ConsentSdk() = default;
  virtual void requestConsentInfoUpdate(bool tagForUnderAgeOfConsent, std::function<void(const AdError*)> done) = 0;
  virtual bool isConsentFormAvailable() const = 0;
  virtual void loadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, const AdError*)> done) = 0;
  virtual ConsentStatus consentStatus() const = 0;
  // Whether the answer the user gave was a yes (an obtained status only says
  // that an answer was given).
  virtual bool hasConsent() const = 0;
};

// ---- second network -------------------------------------------------------

// Listeners are told only while they live: a screen that closed before the
// answer came hears nothing.
class AdListener {
 public:
  virtual ~AdListener() = default;
  std::weak_ptr<int> life() const { return life_; }

 private:
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection,
                       AlreadyShowing, InternalError, Timeout };
enum class ShowCompletionState { Skipped, Completed, Unknown };
enum class BannerAnchor { TopCenter, BottomCenter };

std::string toString(InitializationError e);
std::string toString(LoadError e);
std::string toString(ShowError e);

class InitializationListener : public virtual AdListener {
 public:
  virtual void onInitializationComplete() = 0;
  virtual void onInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener : public virtual AdListener {
 public:
  virtual void onAdLoaded(const std::string& placement) = 0;
  virtual void onAdFailedToLoad(const std::string& placement, LoadError error, const std::string& message) = 0;
};

class ShowListener : public virtual AdListener {
 public:
  virtual void onShowFailure(const std::string& placement, ShowError error, const std::string& message) = 0;
  virtual void onShowStart(const std::string&) {}
  virtual void onShowClick(const std::string&) {}
  virtual void onShowComplete(const std::string& placement, ShowCompletionState state) = 0;
};

class SecondAdNetwork {
 public:
  virtual ~SecondAdNetwork() = default;
  virtual void initialize(const std::string& gameId, bool testMode, InitializationListener* listener) = 0;
  virtual void load(const std::string& placement, LoadListener* listener) = 0;
  virtual void show(const std::string& placement, ShowListener* listener) = 0;
  virtual void setMetaData(const std::string& category, const std::string& key, const std::string& value) = 0;

  // The banner of the second network.
  virtual void bannerSetPosition(BannerAnchor anchor) = 0;
  virtual void bannerLoad(const std::string& placement, std::function<void()> loaded,
                          std::function<void(const std::string&)> failed) = 0;
  virtual void bannerShow(const std::string& placement, std::function<void()> clicked = nullptr,
                          std::function<void()> hidden = nullptr, std::function<void()> shown = nullptr) = 0;
  virtual void bannerHide(bool destroy) = 0;
};

// The SDKs of this build (on a desktop, the house stand-ins of DesktopAds.h).
FirstAdNetwork& firstAdNetwork();
ConsentSdk& consentSdk();
SecondAdNetwork& secondAdNetwork();

}  // namespace platform::sdk
