#pragma once
// The parts the advertising stand-ins share (DesktopAds*.cpp and the house
// advertisement view): not for the game.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "platform/sdk/DesktopAds.h"

namespace platform {
class Button;
}

namespace platform::sdk {

using Kind = DesktopAds::Kind;

// Owner of the stand-in's routines: on the persistent root, so answers
// arrive after the screen that asked has closed, as a real SDK's do.
struct Courier : Component {};

namespace house {
Routine after(double seconds, std::function<void()> fn);
// The stand-ins' own texts when the game gives none.
std::string defaultText(const std::string& key);

// The house advertisements' drawing kit.
Color shade(Color c, float f);
Color lighten(Color c, float f);
Image* fill(Element* e, Color c, float radius = 0);
Label* text(Element* parent, const std::string& name, const std::string& s, float size, Color color,
            TextAlign align = TextAlign::Center);
Element* picture(Element* parent, const std::string& sprite, float size);
Button* pill(Element* parent, const std::string& name, const std::string& label, Color face, Color ink,
             float fontSize);
// Sized to its text, so "Ad" and "Tesztreklám" both fit.
float badgeWidth(const std::string& s);
Element* badge(Element* parent, const std::string& s, Color color);
}  // namespace house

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

  // Parts that outlive their stand-in (a banner view still held while the
  // engine ends) do nothing rather than act on another engine.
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
    c->startRoutine(house::after(seconds, std::move(fn)));
  }
  std::string tx(const std::string& key) const {
    std::string s = owner && owner->texts ? owner->texts(key) : std::string();
    return s.empty() || s == key ? house::defaultText(key) : s;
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

}  // namespace platform::sdk
