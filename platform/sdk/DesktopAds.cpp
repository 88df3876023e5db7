#include "platform/sdk/DesktopAds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layer.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Text.h"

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

FirstAdNetwork& firstAdNetwork() { return DesktopAds::instance(); }
ConsentSdk& consentSdk() { return DesktopAds::instance(); }
SecondAdNetwork& secondAdNetwork() { return DesktopAds::instance(); }

using Kind = DesktopAds::Kind;

namespace {

const char* kConsentKey = "DesktopAds.consent";

// Owner of the stand-in's routines: on the persistent root, so answers
// arrive after the screen that asked has closed, as a real SDK's do.
struct Courier : Component {};

Routine after(double seconds, std::function<void()> fn) {
  co_await wait(seconds);
  if (fn) fn();
}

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

Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color lighten(Color c, float f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a}; }

Image* fill(Element* e, Color c, float radius = 0) {
  auto* img = e->addComponent<Image>(c);
  img->cornerRadius = radius;
  img->raycastTarget = false;
  return img;
}

Label* text(Element* parent, const std::string& name, const std::string& s, float size, Color color,
            TextAlign align = TextAlign::Center) {
  Element* e = parent->addChild(name);
  e->stretch();
  auto* l = e->addComponent<Label>(s, size, color);
  l->align = align;
  l->bestFit = true;
  l->minFontSize = std::min(size, 20.0f);
  return l;
}

Element* picture(Element* parent, const std::string& sprite, float size) {
  Element* disc = parent->addChild("Picture");
  disc->place(0, 0, size, size);
  fill(disc, Color{1, 1, 1, 0.2f}, size / 2);
  Element* pic = disc->addChild("Icon");
  pic->stretch(size * 0.2f, size * 0.2f, size * 0.2f, size * 0.2f);
  auto* img = pic->addComponent<Image>(colors::white, sprite);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return disc;
}

Button* pill(Element* parent, const std::string& name, const std::string& label, Color face, Color ink,
             float fontSize) {
  Element* e = parent->addChild(name);
  auto* img = e->addComponent<Image>(face);
  img->cornerRadius = 40;
  auto* b = e->addComponent<Button>();
  Label* l = text(e, "Text", label, fontSize, ink);
  l->bold = true;
  l->element()->stretch(16, 6, 16, 6);
  return b;
}

// Sized to its text, so "Ad" and "Tesztreklám" both fit.
float badgeWidth(const std::string& s) { return 36 + 17.0f * static_cast<float>(text::decode(s).size()); }

Element* badge(Element* parent, const std::string& s, Color color) {
  Element* e = parent->addChild("Badge");
  fill(e, color, 10);
  Label* l = text(e, "Text", s, 26, Color::rgba(0x1B, 0x1F, 0x3B));
  l->bold = true;
  l->element()->stretch(10, 2, 10, 2);
  return e;
}

}  // namespace

// What the stand-in's parts share: the elements on screen and the courier.
struct DesktopAds::Shared {
  Ref<Element> engineRoot;  // the persistent root of the engine this stand-in belongs to
  Ref<Courier> courier;
  std::map<Kind, Ref<Element>> onScreen;
  size_t nextCreative = 0;
  bool initFailed = false;
  std::set<std::string> secondBannerLoaded;
  std::string secondBannerShown;
  DesktopAds* owner = nullptr;

  // Parts made under an engine that is gone (a banner kept in a static
  // across tests) do nothing rather than act on the engine of today.
  bool live() const { return owner && engineRoot.get() && engineRoot.get() == Engine::current().persistentRoot(); }
  const DesktopAds::Settings& settings() const {
    static const DesktopAds::Settings defaults;
    return owner ? owner->settings : defaults;
  }
  void later(double seconds, std::function<void()> fn) {
    if (!live()) return;
    Courier* c = courier.get();
    if (!c) {
      Element* holder = Engine::current().persistentRoot()->addChild("AdsCourier");
      c = holder->addComponent<Courier>();
      courier.reset(c);
    }
    c->startRoutine(after(seconds, std::move(fn)));
  }
  std::string tx(const std::string& key) const {
    std::string s = owner && owner->texts ? owner->texts(key) : std::string();
    return s.empty() || s == key ? defaultText(key) : s;
  }
  HouseCreative pick() {
    std::vector<HouseCreative> all = owner && owner->creatives ? owner->creatives() : std::vector<HouseCreative>{};
    if (all.empty())
      return {"logo.svg", Color::rgba(0x3D, 0x7B, 0xF2), Engine::current().app().productName(), "", "OK", nullptr};
    return all[nextCreative++ % all.size()];
  }
  Element* host(Kind kind, const std::string& name) {
    if (Element* old = onScreen[kind].get()) Engine::current().destroy(old);
    Element* e = Engine::current().persistentRoot()->addChild(name);
    onScreen[kind].reset(e);
    return e;
  }
  void remove(Kind kind) {
    if (Element* e = onScreen[kind].get()) Engine::current().destroy(e);
    onScreen[kind].reset();
  }
  bool fullScreenUp() const {
    for (Kind k : {Kind::Interstitial, Kind::SecondInterstitial, Kind::BannerContent, Kind::Video})
      if (auto it = onScreen.find(k); it != onScreen.end() && it->second.get()) return true;
    return false;
  }

  Element* buildBanner(Kind kind, const HouseCreative& c, bool top, float width, float height,
                       std::function<void()> clicked);
  Element* buildFullScreen(Kind kind, const HouseCreative& c, std::function<void(bool completed)> closed,
                           std::function<void()> clicked);
};

// A full-screen advertisement: its close control, the countdown before it
// appears, and for a rewarded video the play time.
struct AdSurface : Component {
  Kind kind = Kind::Interstitial;
  double closeAfter = 0;
  double videoSeconds = 0;
  double elapsed = 0;
  Element* closeButton = nullptr;
  Element* countdown = nullptr;
  Label* countdownText = nullptr;
  Image* progress = nullptr;
  Label* status = nullptr;
  Element* spinner = nullptr;
  std::function<std::string(const std::string&)> tx;
  std::function<void(bool completed)> onClosed;
  bool closed = false;

  bool finished() const { return kind != Kind::Video || elapsed >= videoSeconds - 1e-9; }
  bool canClose() const { return kind == Kind::Video || elapsed >= closeAfter - 1e-9; }
  void refresh() {
    if (closeButton) closeButton->setActive(canClose());
    if (countdown) countdown->setActive(!canClose());
    if (countdownText)
      countdownText->setText(std::to_string(static_cast<int>(std::ceil(std::max(0.0, closeAfter - elapsed) - 1e-9))));
    if (kind == Kind::Video) {
      if (progress) progress->setFillAmount(videoSeconds > 0 ? static_cast<float>(elapsed / videoSeconds) : 1);
      if (status) {
        int left = static_cast<int>(std::ceil(std::max(0.0, videoSeconds - elapsed) - 1e-9));
        status->setText(finished() ? tx("ad_reward_earned")
                                   : text::replaceAll(tx("ad_reward_in"), "{n}", std::to_string(left)));
      }
      if (spinner) {
        // The "video": a coin that bounces while it plays.
        float t = static_cast<float>(std::min(elapsed, videoSeconds));
        spinner->anchoredPosition = {0, -175 - std::fabs(std::sin(t * 3.1f)) * 140};
        float squash = 0.75f + 0.25f * std::fabs(std::cos(t * 3.1f));
        spinner->localScale = {squash, 1};
      }
    }
  }
  void start() override { refresh(); }
  void update() override {
    elapsed += Engine::current().clock().deltaTime();
    refresh();
  }
  void close() {
    if (closed || !canClose()) return;
    closed = true;
    bool completed = finished();
    Engine::current().destroy(element());
    if (onClosed) onClosed(completed);
  }
};

Element* DesktopAds::Shared::buildBanner(Kind kind, const HouseCreative& c, bool top, float width, float height,
                                         std::function<void()> clicked) {
  Element* e = host(kind, kind == Kind::Banner ? "HouseBanner" : "SecondBanner");
  e->anchor(0.5f, top ? 0.0f : 1.0f, 0, top ? height / 2 : -height / 2, width, height);
  bool test = kind == Kind::SecondBanner;
  Color tone = test ? Color::rgba(0x24, 0x27, 0x33) : c.color;
  auto* bg = e->addComponent<Image>(tone);
  bg->cornerRadius = test ? 18 : 0;
  bg->vertexColors = std::array<Color, 4>{lighten(colors::white, 0.1f), lighten(colors::white, 0.1f),
                                          shade(colors::white, 0.8f), shade(colors::white, 0.8f)};
  bg->outlineWidth = test ? 3 : 0;
  bg->outlineColor = c.color;
  e->addComponent<Button>()->addListener(std::move(clicked));
  // A strip at the edge: presses elsewhere and every key go on to the screen.
  // Kept under the full-screen advertisements, which are overlays.
  auto* layer = e->addComponent<Layer>(LayerKind::Dialog);
  layer->letsThrough = true;
  layer->closesOnBack = false;
  float h = height;
  Element* pic = picture(e, c.picture, h * 0.72f);
  pic->anchor(0, 0.5f, h * 0.62f, 0, h * 0.72f, h * 0.72f);
  if (test) pic->getComponent<Image>()->color = c.color;
  Element* words = e->addChild("Words");
  words->stretch(h * 1.1f, h * 0.14f, width * 0.3f, h * 0.14f);
  Label* title = text(words, "Title", c.title, h * 0.3f, colors::white, TextAlign::Left);
  title->bold = true;
  title->element()->stretch(0, 0, 0, h * 0.36f);
  Label* body = text(words, "Body", c.body, h * 0.2f, Color{1, 1, 1, 0.85f}, TextAlign::Left);
  body->element()->stretch(0, h * 0.4f, 0, 0);
  // The call to action is drawn only: the whole banner is the press target.
  Element* cta = e->addChild("Action");
  cta->anchor(1, 0.5f, -width * 0.15f, 0, width * 0.25f, h * 0.5f);
  fill(cta, colors::white, h * 0.25f);
  Label* ctaText = text(cta, "Text", c.action, h * 0.24f, test ? Color::rgba(0x24, 0x27, 0x33) : c.color);
  ctaText->bold = true;
  ctaText->element()->stretch(12, 4, 12, 4);
  std::string mark = tx(test ? "ad_test_badge" : "ad_badge");
  Element* b = badge(e, mark, Color::rgba(0xFF, 0xC8, 0x3D));
  b->anchor(0, 0, 0, 0, 0, 0);
  b->pivot = {0, 0};
  b->sizeDelta = {badgeWidth(mark) * 0.8f, 36};
  return e;
}

Element* DesktopAds::Shared::buildFullScreen(Kind kind, const HouseCreative& c,
                                             std::function<void(bool completed)> closed,
                                             std::function<void()> clicked) {
  static const std::map<Kind, std::string> names = {{Kind::Interstitial, "HouseInterstitial"},
                                                    {Kind::SecondInterstitial, "SecondInterstitial"},
                                                    {Kind::BannerContent, "HouseBannerContent"},
                                                    {Kind::Video, "RewardedVideo"}};
  Element* root = host(kind, names.at(kind));
  root->stretch();
  fill(root, Color{0.02f, 0.03f, 0.08f, 0.92f})->raycastTarget = true;  // nothing under it takes a press
  auto* surface = root->addComponent<AdSurface>();
  // Over everything but toasts; Escape works as the close control, once it shows.
  Ref<AdSurface> closer(surface);
  root->addComponent<Layer>(LayerKind::Overlay)->onBack = [closer] {
    if (AdSurface* s = closer.get()) s->close();
  };
  surface->kind = kind;
  surface->tx = [this](const std::string& k) { return tx(k); };
  surface->onClosed = std::move(closed);
  surface->closeAfter = kind == Kind::Video || kind == Kind::BannerContent ? 0 : settings().closeAfterSeconds;
  surface->videoSeconds = settings().videoSeconds;

  Element* card = root->addChild("Card");
  card->place(0, 20, 940, 1480);
  auto* face = card->addComponent<Image>(c.color);
  face->cornerRadius = 48;
  face->vertexColors = std::array<Color, 4>{lighten(colors::white, 0.15f), lighten(colors::white, 0.15f),
                                            shade(colors::white, 0.7f), shade(colors::white, 0.7f)};
  face->raycastTarget = false;
  bool test = kind == Kind::SecondInterstitial || kind == Kind::Video;
  std::string mark = tx(test ? "ad_test_badge" : "ad_badge");
  Element* b = badge(root, mark, Color::rgba(0xFF, 0xC8, 0x3D));
  b->anchor(0, 0, 40, 110, badgeWidth(mark), 48);
  b->pivot = {0, 0.5f};

  if (kind == Kind::Video) {
    Element* stage = card->addChild("Stage");
    stage->anchor(0.5f, 0, 0, 470, 800, 640);
    fill(stage, Color{0, 0, 0, 0.35f}, 36);
    Element* coin = stage->addChild("Coin");
    coin->anchor(0.5f, 1, 0, -175, 220, 220);
    coin->pivot = {0.5f, 1};
    auto* img = coin->addComponent<Image>(Color::rgba(0xFF, 0xC8, 0x3D), "coin.svg");
    img->preserveAspect = true;
    img->raycastTarget = false;
    surface->spinner = coin;
    Element* floor = stage->addChild("Floor");
    floor->anchor(0.5f, 1, 0, -170, 420, 16);
    fill(floor, Color{1, 1, 1, 0.25f}, 8);
    Element* bar = card->addChild("Progress");
    bar->anchor(0.5f, 0, 0, 840, 800, 24);
    fill(bar, Color{1, 1, 1, 0.2f}, 12);
    Element* done = bar->addChild("Fill");
    done->stretch();
    Image* p = fill(done, Color::rgba(0xFF, 0xC8, 0x3D), 12);
    p->type = Image::Type::Filled;
    p->fillAmount = 0;
    surface->progress = p;
    Element* title = card->addChild("Title");
    title->anchor(0.5f, 0, 0, 980, 840, 110);
    Label* t = text(title, "Text", c.title, 64, colors::white);
    t->bold = true;
    Element* st = card->addChild("Status");
    st->anchor(0.5f, 0, 0, 1120, 840, 90);
    surface->status = text(st, "Text", "", 52, Color::rgba(0xFF, 0xE6, 0x9A));
  } else {
    Element* pic = picture(card, c.picture, 440);
    pic->anchor(0.5f, 0, 0, 380, 440, 440);
    Element* title = card->addChild("Title");
    title->anchor(0.5f, 0, 0, 720, 840, 130);
    Label* t = text(title, "Text", c.title, 84, colors::white);
    t->bold = true;
    t->shadow = true;
    Element* body = card->addChild("Body");
    body->anchor(0.5f, 0, 0, 900, 820, 200);
    text(body, "Text", c.body, 50, Color{1, 1, 1, 0.9f});
    Button* cta = pill(card, "ButtonAction", c.action, colors::white, c.color, 54);
    cta->element()->anchor(0.5f, 1, 0, -190, 640, 150);
    Ref<AdSurface> self(surface);
    auto open = c.open;
    cta->addListener([self, clicked, open] {
      if (clicked) clicked();
      if (AdSurface* s = self.get()) {
        s->elapsed = std::max(s->elapsed, s->closeAfter);  // a press on the offer always lets the player go
        s->close();
      }
      if (open) open();
    });
  }

  // The close control, top right, and before it shows the seconds left.
  Element* close = root->addChild("ButtonClose");
  close->anchor(1, 0, -110, 110, 120, 120);
  auto* ci = close->addComponent<Image>(Color{1, 1, 1, 0.95f});
  ci->cornerRadius = 60;
  Element* cross = close->addChild("Icon");
  cross->stretch(30, 30, 30, 30);
  auto* xi = cross->addComponent<Image>(Color::rgba(0x1B, 0x1F, 0x3B), "ad_close.svg");
  xi->preserveAspect = true;
  xi->raycastTarget = false;
  Ref<AdSurface> self(surface);
  close->addComponent<Button>()->addListener([self] {
    if (AdSurface* s = self.get()) s->close();
  });
  surface->closeButton = close;
  Element* wait = root->addChild("CloseCountdown");
  wait->anchor(1, 0, -110, 110, 120, 120);
  auto* wi = wait->addComponent<Image>(Color{1, 1, 1, 0.25f});
  wi->cornerRadius = 60;
  wi->raycastTarget = false;
  surface->countdown = wait;
  surface->countdownText = text(wait, "Text", "", 56, colors::white);
  surface->countdownText->bold = true;
  surface->refresh();
  return root;
}

// ---- first network ------------------------------------------------------

namespace {

AdValue housePrice() { return {1250, "USD"}; }

class DesktopBanner : public BannerView, public std::enable_shared_from_this<DesktopBanner> {
 public:
  DesktopBanner(std::shared_ptr<DesktopAds::Shared> s, std::string unitId, AdSize size, AdPosition position)
      : s_(std::move(s)), unitId_(std::move(unitId)), size_(size), position_(position) {}

  void loadAd() override {
    std::weak_ptr<DesktopBanner> weak = shared_from_this();
    bool fills = s_->settings().bannerFills && !unitId_.empty();
    s_->later(s_->settings().loadSeconds, [weak, fills] {
      auto self = weak.lock();
      if (!self || self->destroyed_) return;
      if (!fills) {
        self->loaded_ = false;
        if (self->onBannerAdLoadFailed) self->onBannerAdLoadFailed({"3", "No fill."});
        return;
      }
      self->loaded_ = true;
      self->fresh_ = true;
      self->creative_ = self->s_->pick();
      if (self->onBannerAdLoaded) self->onBannerAdLoaded();
      self->draw();
    });
  }
  void show() override {
    visible_ = true;
    if (s_->live()) draw();
  }
  void hide() override {
    visible_ = false;
    if (Element* e = element_.get()) e->setActive(false);
  }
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

class DesktopInterstitial : public InterstitialAd, public std::enable_shared_from_this<DesktopInterstitial> {
 public:
  DesktopInterstitial(std::shared_ptr<DesktopAds::Shared> s, std::string unitId)
      : s_(std::move(s)), unitId_(std::move(unitId)), creative_(s_->pick()) {}

  bool canShowAd() const override { return !shown_ && !destroyed_; }
  void show() override {
    std::weak_ptr<DesktopInterstitial> weak = shared_from_this();
    bool fails = s_->settings().interstitialOpenFails || !canShowAd() || s_->fullScreenUp();
    shown_ = true;
    s_->later(0, [weak, fails] {
      auto self = weak.lock();
      if (!self || self->destroyed_) return;
      if (fails || self->s_->fullScreenUp()) {
        if (self->onAdFullScreenContentFailed)
          self->onAdFullScreenContentFailed({"1", "The interstitial could not be shown."});
        return;
      }
      self->s_->buildFullScreen(Kind::Interstitial, self->creative_, [weak](bool) {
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
  void destroy() override { destroyed_ = true; }
  std::string responseInfo() const override {
    return "{ \"adapter\": \"DesktopAds house interstitial\", \"adUnitId\": \"" + unitId_ + "\" }";
  }

 private:
  std::shared_ptr<DesktopAds::Shared> s_;
  std::string unitId_;
  HouseCreative creative_;
  bool shown_ = false, destroyed_ = false;
};

class DesktopConsentForm : public ConsentForm {
 public:
  explicit DesktopConsentForm(std::shared_ptr<DesktopAds::Shared> s) : s_(std::move(s)) {}
  void show(std::function<void(const AdError*)> dismissed) override;

 private:
  std::shared_ptr<DesktopAds::Shared> s_;
};

}  // namespace

DesktopAds::DesktopAds() : shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
  // Outcomes may be chosen for a run, e.g. --config desktopAds.consentRequired=true.
  // What is not understood is said, so that a typo does not pass for a choice.
  Settings& o = settings;
  const AppInfo& app = Engine::current().app();
  const std::string prefix = "desktopAds.";
  std::vector<std::string> known;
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
    if (*end == 0 && d >= 0 && d <= 600) *value = d;
    else refuse(name, v, "a number of seconds from 0 to 600");
  }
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
    slot.reset(new DesktopAds());
    slot->shared_->engineRoot.reset(engine.persistentRoot());
  }
  return *slot;
}

AdSize DesktopAds::anchoredAdaptiveSize(int width) {
  // The anchored adaptive height of a phone in portrait: about 15.6% of the width.
  return {width, static_cast<int>(std::lround(width * 0.156))};
}

std::shared_ptr<BannerView> DesktopAds::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
  ++bannersCreated;
  return std::make_shared<DesktopBanner>(shared_, unitId, size, position);
}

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

// ---- consent --------------------------------------------------------------

DesktopAds::Answer DesktopAds::consentAnswer() const {
  int v = Engine::current().prefs().getInt(kConsentKey, 0);
  return v == 1 ? Answer::Consented : v == 2 ? Answer::Refused : Answer::None;
}

void DesktopAds::forgetConsent() { Engine::current().prefs().setInt(kConsentKey, 0); }

void DesktopAds::requestConsentInfoUpdate(bool, std::function<void(const AdError*)> done) {
  ++consentUpdates;
  bool fails = settings.consentUpdateFails;
  shared_->later(settings.loadSeconds, [this, fails, done] {
    if (!fails) consentUpdated_ = true;
    AdError e{"2", "Consent information could not be updated."};
    if (done) done(fails ? &e : nullptr);
  });
}

bool DesktopAds::isConsentFormAvailable() const {
  return consentUpdated_ && settings.consentRequired && settings.consentFormAvailable;
}

void DesktopAds::loadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, const AdError*)> done) {
  bool fails = settings.consentFormFails;
  auto s = shared_;
  shared_->later(settings.loadSeconds, [s, fails, done] {
    if (!done) return;
    if (fails) {
      AdError e{"1", "The consent form could not be loaded."};
      done(nullptr, &e);
    } else {
      done(std::make_shared<DesktopConsentForm>(s), nullptr);
    }
  });
}

ConsentStatus DesktopAds::consentStatus() const {
  if (!consentUpdated_) return ConsentStatus::Unknown;
  if (!settings.consentRequired) return ConsentStatus::NotRequired;
  return consentAnswer() == Answer::None ? ConsentStatus::Required : ConsentStatus::Obtained;
}

bool DesktopAds::hasConsent() const { return consentAnswer() == Answer::Consented; }

// The consent form: what it is for and two equal answers.
struct ConsentSurface : Component {
  std::function<void(bool yes)> answered;
  bool done = false;
  void answer(bool yes) {
    if (done) return;
    done = true;
    Engine::current().prefs().setInt(kConsentKey, yes ? 1 : 2);
    Engine::current().destroy(element());
    if (answered) answered(yes);
  }
};

void DesktopConsentForm::show(std::function<void(const AdError*)> dismissed) {
  auto s = s_;
  if (!s->live()) return;
  ++s->owner->consentFormsShown;
  s->later(0, [s, dismissed] {
    Element* root = s->host(Kind::Consent, "ConsentForm");
    root->stretch();
    fill(root, Color{0, 0, 0, 0.65f})->raycastTarget = true;
    auto* surface = root->addComponent<ConsentSurface>();
    // Escape is an answer too: no consent.
    Ref<ConsentSurface> answerer(surface);
    root->addComponent<Layer>(LayerKind::Overlay)->onBack = [answerer] {
      if (ConsentSurface* c = answerer.get()) c->answer(false);
    };
    surface->answered = [s, dismissed](bool) {
      s->later(0, [dismissed] {
        if (dismissed) dismissed(nullptr);
      });
    };
    Element* card = root->addChild("Card");
    card->place(0, 0, 920, 1080);
    fill(card, Color::rgba(0xF7, 0xF7, 0xFB), 40);
    Element* logo = card->addChild("Logo");
    logo->anchor(0.5f, 0, 0, 130, 150, 150);
    auto* li = logo->addComponent<Image>(colors::white, "logo.svg");
    li->preserveAspect = true;
    li->raycastTarget = false;
    Element* title = card->addChild("Title");
    title->anchor(0.5f, 0, 0, 290, 820, 100);
    Label* t = text(title, "Text", s->tx("consent_title"), 62, Color::rgba(0x1B, 0x1F, 0x3B));
    t->bold = true;
    Element* body = card->addChild("Body");
    body->anchor(0.5f, 0, 0, 520, 800, 320);
    text(body, "Text", s->tx("consent_text"), 42, Color::rgba(0x3D, 0x44, 0x6A));
    Ref<ConsentSurface> self(surface);
    Button* yes = pill(card, "ButtonConsent", s->tx("consent_yes"), Color::rgba(0x3D, 0x7B, 0xF2), colors::white, 46);
    yes->element()->anchor(0.5f, 1, 0, -250, 760, 130);
    yes->addListener([self] {
      if (auto* c = self.get()) c->answer(true);
    });
    Button* no = pill(card, "ButtonDoNotConsent", s->tx("consent_no"), Color::rgba(0xE3, 0xE6, 0xF2),
                      Color::rgba(0x1B, 0x1F, 0x3B), 46);
    no->element()->anchor(0.5f, 1, 0, -100, 760, 130);
    no->addListener([self] {
      if (auto* c = self.get()) c->answer(false);
    });
  });
}

// ---- second network -----------------------------------------------------

namespace {
template <class L>
struct Held {
  L* listener;
  std::weak_ptr<int> life;
  explicit Held(L* l) : listener(l), life(l ? l->life() : std::weak_ptr<int>()) {}
  L* get() const { return listener && !life.expired() ? listener : nullptr; }
};
bool isRewarded(const std::string& placement) { return placement.find("Rewarded") != std::string::npos; }
}  // namespace

void DesktopAds::initialize(const std::string& gameId, bool testMode, InitializationListener* listener) {
  ++initializeCalls;
  initializedGameId = gameId;
  initializedTestMode = testMode;
  bool fails = settings.initializeFails || gameId.empty();
  Held<InitializationListener> held(listener);
  auto s = shared_;
  shared_->later(settings.loadSeconds, [s, held, fails] {
    s->initFailed = fails;
    InitializationListener* l = held.get();
    if (!l) return;
    if (fails) l->onInitializationFailed(InitializationError::InternalError, "The SDK could not be initialised.");
    else l->onInitializationComplete();
  });
}

void DesktopAds::load(const std::string& placement, LoadListener* listener) {
  ++loadsOf[placement];
  bool fills = isRewarded(placement) ? settings.rewardedFills : settings.secondInterstitialFills;
  Held<LoadListener> held(listener);
  auto s = shared_;
  shared_->later(settings.loadSeconds, [this, s, held, placement, fills] {
    bool ok = fills && !s->initFailed;
    if (ok) readyPlacements_.insert(placement);
    LoadListener* l = held.get();
    if (!l) return;
    if (ok) l->onAdLoaded(placement);
    else if (s->initFailed) l->onAdFailedToLoad(placement, LoadError::InitializeFailed, "The SDK is not initialised.");
    else l->onAdFailedToLoad(placement, LoadError::NoFill, "No fill for placement " + placement);
  });
}

void DesktopAds::show(const std::string& placement, ShowListener* listener) {
  ++showsOf[placement];
  Held<ShowListener> held(listener);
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
  int times = std::max(0, settings.completionCallbacks);
  shared_->later(0, [s, held, placement, times] {
    if (s->fullScreenUp()) {
      if (ShowListener* l = held.get()) l->onShowFailure(placement, ShowError::AlreadyShowing, "Already showing");
      return;
    }
    Kind kind = isRewarded(placement) ? Kind::Video : Kind::SecondInterstitial;
    s->buildFullScreen(kind, s->pick(), [s, held, placement, times, kind](bool completed) {
      auto state = kind == Kind::Video && !completed ? ShowCompletionState::Skipped : ShowCompletionState::Completed;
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

void DesktopAds::bannerSetPosition(BannerAnchor anchor) { secondBannerAnchor = anchor; }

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
  if (!shared_->secondBannerLoaded.count(placement)) return;
  auto s = shared_;
  // 320 x 50 at three reference pixels a point.
  Element* e = shared_->buildBanner(Kind::SecondBanner, shared_->pick(),
                                    secondBannerAnchor == BannerAnchor::TopCenter, 960, 150, [s, clicked] {
                                      if (clicked) clicked();
                                    });
  (void)e;
  if (shown) shared_->later(0, shown);
}

void DesktopAds::bannerHide(bool destroy) {
  if (Element* e = shared_->onScreen[Kind::SecondBanner].get()) {
    if (destroy) shared_->remove(Kind::SecondBanner);
    else e->setActive(false);
  }
}

Element* DesktopAds::shown(Kind kind) const {
  auto it = shared_->onScreen.find(kind);
  if (it == shared_->onScreen.end()) return nullptr;
  Element* e = it->second.get();
  return e && e->activeInHierarchy() && !e->isPendingDestroy() ? e : nullptr;
}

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
