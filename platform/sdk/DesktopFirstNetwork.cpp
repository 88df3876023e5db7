// The first network's stand-in: banners and interstitials of house advertisements.
#include "platform/sdk/HouseAds.h"

namespace platform::sdk {

namespace {

// The same amount goes to onAdPaid for banners and interstitials.
AdValue housePrice() { return {1250, "USD"}; }

// A banner appears once it is both loaded and visible, whichever comes last. It starts visible, so
// loadAd() alone is enough to show it. Delayed calls hold weak pointers, so dropping the last
// shared_ptr cancels their effect instead of keeping the banner alive.
class DesktopBanner : public BannerView, public std::enable_shared_from_this<DesktopBanner> {
 public:
  DesktopBanner(std::shared_ptr<DesktopAds::Shared> s, std::string unitId, AdSize size, AdPosition position)
      : s_(std::move(s)), unitId_(std::move(unitId)), size_(size), position_(position) {}

  void loadAd() override {
    std::weak_ptr<DesktopBanner> weak = shared_from_this();
    // Decided when the load starts, not when it ends. An empty unit id does not fill, whatever the
    // setting.
    bool fills = s_->settings().bannerFills && !unitId_.empty();
    s_->later(s_->settings().loadSeconds, [weak, fills] {
      auto self = weak.lock();
      // The game may still hold a banner that it has destroyed, so a successful lock is not
      // enough.
      if (!self || self->destroyed_) return;
      if (!fills) {
        self->loaded_ = false;
        if (self->onBannerAdLoadFailed) self->onBannerAdLoadFailed({"3", "No fill."});
        return;
      }
      self->loaded_ = true;
      self->fresh_ = true;
      self->creative_ = self->s_->pick();
      // Told before drawing, so that a game calling hide() or destroy() in this callback gets no
      // flash of the banner: draw() then returns at its first test.
      if (self->onBannerAdLoaded) self->onBannerAdLoaded();
      self->draw();
    });
  }
  // Before a load has finished this just records the wish, and the load draws the banner when it
  // completes.
  void show() override {
    visible_ = true;
    if (s_->live()) draw();
  }
  // The element is kept, so a later show() switches it back on without building it again.
  void hide() override {
    visible_ = false;
    if (Element* e = element_.get()) e->setActive(false);
  }
  // Final: the flag stops a pending load, a pending impression and every later draw. The strip is
  // taken down only if this banner still has its element.
  void destroy() override {
    destroyed_ = true;
    visible_ = false;
    if (element_.get() && s_->live()) s_->remove(Kind::Banner);
    element_.reset();
  }
  std::string responseInfo() const override {
    return "{ \"adapter\": \"DesktopAds house banner\", \"adUnitId\": \"" + unitId_ + "\" }";
  }

 private:
  void draw() {
    if (!loaded_ || !visible_ || destroyed_) return;
    if (Element* e = element_.get()) {
      e->setActive(true);
    } else {
      std::weak_ptr<DesktopBanner> weak = shared_from_this();
      element_.reset(s_->buildBanner(Kind::Banner, creative_, position_ == AdPosition::Top,
                                     static_cast<float>(size_.width), static_cast<float>(size_.height),
                                     [weak] {
                                       if (auto self = weak.lock()) self->clicked();
                                     }));
    }
    // fresh_ is set by a load and cleared by the first draw after it, so impression and payment
    // are reported once per load. Load, hide and show again gives one impression; a banner loaded
    // while hidden reports it at its first show.
    if (fresh_) {
      fresh_ = false;
      std::weak_ptr<DesktopBanner> weak = shared_from_this();
      s_->later(0, [weak] {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        if (self->onAdImpressionRecorded) self->onAdImpressionRecorded();
        if (self->onAdPaid) self->onAdPaid(housePrice());
      });
    }
  }
  void clicked() {
    // A press is ignored while a full-screen advertisement is up, so two are not stacked.
    if (s_->fullScreenUp()) return;
    if (onAdClicked) onAdClicked();
    std::weak_ptr<DesktopBanner> weak = shared_from_this();
    // The offer opens full screen, as a banner's landing page would.
    s_->buildFullScreen(Kind::BannerContent, creative_, [weak](bool) {
      if (auto self = weak.lock(); self && self->onAdFullScreenContentClosed) self->onAdFullScreenContentClosed();
    }, nullptr);
    if (onAdFullScreenContentOpened) onAdFullScreenContentOpened();
  }

  std::shared_ptr<DesktopAds::Shared> s_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false, fresh_ = false, visible_ = true, destroyed_ = false;
  HouseCreative creative_;
  Ref<Element> element_;
};

// Good for one show() call. It carries no creative from loading, and its callbacks are reached
// through weak pointers, so the game must keep the object for as long as it wants to hear from it.
class DesktopInterstitial : public InterstitialAd, public std::enable_shared_from_this<DesktopInterstitial> {
 public:
  DesktopInterstitial(std::shared_ptr<DesktopAds::Shared> s, std::string unitId)
      : s_(std::move(s)), unitId_(std::move(unitId)) {}

  bool canShowAd() const override { return !shown_ && !destroyed_; }
  void show() override {
    std::weak_ptr<DesktopInterstitial> weak = shared_from_this();
    // Must be worked out before shown_ is set, because canShowAd() reads shown_; in the other
    // order every show would fail.
    bool fails = s_->settings().interstitialOpenFails || !canShowAd() || s_->fullScreenUp();
    // Set even when the show is going to fail, so a failed attempt uses the advertisement up and
    // another must be loaded.
    shown_ = true;
    s_->later(0, [weak, fails] {
      auto self = weak.lock();
      if (!self || self->destroyed_) return;
      // Tested again because another advertisement may have opened between show() and this delayed
      // call.
      if (fails || self->s_->fullScreenUp()) {
        if (self->onAdFullScreenContentFailed)
          self->onAdFullScreenContentFailed({"1", "The interstitial could not be shown."});
        return;
      }
      // Chosen as it shows, not as it loads: in the language of the moment,
      // and never for the mode that is starting.
      self->s_->buildFullScreen(Kind::Interstitial, self->s_->pick(), [weak](bool) {
        auto me = weak.lock();
        if (me && me->onAdFullScreenContentClosed) me->onAdFullScreenContentClosed();
      }, [weak] {
        auto me = weak.lock();
        if (me && me->onAdClicked) me->onAdClicked();
      });
      if (self->onAdFullScreenContentOpened) self->onAdFullScreenContentOpened();
      if (self->onAdImpressionRecorded) self->onAdImpressionRecorded();
      if (self->onAdPaid) self->onAdPaid(housePrice());
    });
  }
  // Stops a show that is still pending and refuses later ones. An interstitial already on screen
  // stays there and still reports its closing.
  void destroy() override { destroyed_ = true; }
  std::string responseInfo() const override {
    return "{ \"adapter\": \"DesktopAds house interstitial\", \"adUnitId\": \"" + unitId_ + "\" }";
  }

 private:
  std::shared_ptr<DesktopAds::Shared> s_;
  std::string unitId_;
  bool shown_ = false, destroyed_ = false;
};

}  // namespace

// A width of 1080 gives 168.48, rounded to a height of 168.
AdSize DesktopAds::anchoredAdaptiveSize(int width) {
  // The anchored adaptive height of a phone in portrait: about 15.6% of the width.
  return {width, static_cast<int>(std::lround(width * 0.156))};
}

// Ownership by shared_ptr is required, since the banner calls shared_from_this() when it loads and
// draws.
std::shared_ptr<BannerView> DesktopAds::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
  ++bannersCreated;
  return std::make_shared<DesktopBanner>(shared_, unitId, size, position);
}

// An empty unit id fails whatever the setting. Neither passes null for both the advertisement and
// the error, so a completion that tests only the error would go on to use a null advertisement.
void DesktopAds::loadInterstitial(const std::string& unitId, InterstitialLoaded completion) {
  ++interstitialLoads;
  auto s = shared_;
  Settings::Load outcome = unitId.empty() ? Settings::Load::Fails : settings.interstitialLoad;
  shared_->later(settings.loadSeconds, [s, unitId, outcome, completion] {
    if (!completion) return;
    if (outcome == Settings::Load::Fails) {
      AdError e{"3", unitId.empty() ? "Invalid ad unit id." : "No fill."};
      completion(nullptr, &e);
    } else if (outcome == Settings::Load::Neither) {
      completion(nullptr, nullptr);
    } else {
      completion(std::make_shared<DesktopInterstitial>(s, unitId), nullptr);
    }
  });
}

}  // namespace platform::sdk
