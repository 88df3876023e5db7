// The house advertisements as the stand-ins draw them: the banner strip and
// the full-screen card (interstitial, banner landing page, rewarded video).
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Layer.h"
#include "platform/sdk/HouseAds.h"

namespace platform::sdk {

namespace house {

// Scales the three colour channels and keeps the alpha, so a translucent colour stays as
// translucent as it was. White with f 0.8 gives 0.8 in each channel.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Moves each channel the fraction f of its way to 1, so a result never passes 1 while f is at most
// 1: 0.5 with f 0.1 gives 0.55.
Color lighten(Color c, float f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a}; }

// Decoration by default: with raycastTarget off, the image leaves presses to what lies behind it.
// A caller that wants a blocking surface turns it back on through the returned image.
Image* fill(Element* e, Color c, float radius) {
  auto* img = e->addComponent<Image>(c);
  img->cornerRadius = radius;
  img->raycastTarget = false;
  return img;
}

Label* text(Element* parent, const std::string& name, const std::string& s, float size, Color color,
            TextAlign align) {
  Element* e = parent->addChild(name);
  e->stretch();
  auto* l = e->addComponent<Label>(s, size, color);
  l->align = align;
  l->bestFit = true;
  // The lower bound for the fitted size must not exceed the wanted size: a 64 label may shrink to
  // 20, while one of 16 keeps 16 as its minimum.
  l->minFontSize = std::min(size, 20.0f);
  return l;
}

// Returns the outer disc, not the icon, so callers place and tint the disc. A radius of half the
// size makes it round, and the icon is inset by a fifth on each side: 440 leaves 88 around a 264
// icon.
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

// Comes without position or listener; the caller adds both through the returned button. The face
// image keeps its default raycastTarget, unlike those made by fill, because it is what gets
// pressed.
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

// An estimate from the number of decoded characters, not a measurement: "Ad" gives 36 + 2 * 17 =
// 70. The label's best fit takes up the difference for wide letters.
float badgeWidth(const std::string& s) { return 36 + 17.0f * static_cast<float>(text::decode(s).size()); }

Element* badge(Element* parent, const std::string& s, Color color) {
  Element* e = parent->addChild("Badge");
  fill(e, color, 10);
  Label* l = text(e, "Text", s, 26, Color::rgba(0x1B, 0x1F, 0x3B));
  l->bold = true;
  l->element()->stretch(10, 2, 10, 2);
  return e;
}

}  // namespace house

using namespace house;

// Going through host first destroys an earlier banner of the same kind, so there is one of each
// kind at most. The centre lies half a height inside the chosen edge, which puts the strip flush
// against it.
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
  // The disc spans 0.26 to 0.98 of the height from the left edge, so it ends before the words,
  // which begin at 1.1. At height 100 that is 26 to 98, with text from 110.
  pic->anchor(0, 0.5f, h * 0.62f, 0, h * 0.72f, h * 0.72f);
  if (test) pic->getComponent<Image>()->color = c.color;
  Element* words = e->addChild("Words");
  // The right inset keeps the words off the call to action: at width 1000 they end at 700 and the
  // action runs from 725 to 975.
  words->stretch(h * 1.1f, h * 0.14f, width * 0.3f, h * 0.14f);
  Label* title = text(words, "Title", c.title, h * 0.3f, colors::white, TextAlign::Left);
  title->bold = true;
  // Title and body share a block 0.72 of the height tall. At height 100 the title takes 0 to 36
  // and the body 40 to 72, so they can't overlap however the labels fit.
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
  if (test) {
    // Inside the rounded frame, over the call to action: clear of the title.
    b->anchor(1, 0, -width * 0.15f + width * 0.125f, 6, 0, 0);
    b->pivot = {1, 0};
    b->sizeDelta = {badgeWidth(mark) * 0.8f, 30};
  } else {
    b->anchor(0, 0, 0, 0, 0, 0);
    b->pivot = {0, 0};
    b->sizeDelta = {badgeWidth(mark) * 0.8f, 36};
  }
  return e;
}

namespace {
// The rewarded "video": a coin bouncing on a stage, the progress bar and the
// time to the reward.
void videoStage(Element* card, AdSurface* surface, const HouseCreative& c) {
  // The pieces are stacked by their centres from the card's top: stage 150 to 790, bar 828 to 852,
  // title 925 to 1035, status 1075 to 1165. Resizing one means checking its neighbours.
  Element* stage = card->addChild("Stage");
  stage->anchor(0.5f, 0, 0, 470, 800, 640);
  fill(stage, Color{0, 0, 0, 0.35f}, 36);
  Element* coin = stage->addChild("Coin");
  coin->anchor(0.5f, 1, 0, -175, 220, 220);
  // The pivot at the bottom makes the position that of the coin's lowest point. AdSurface::refresh
  // rewrites it from the same -175 resting height, up to 140 higher, so the two values and the
  // floor must change together.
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
  // The Filled type lets refresh grow the bar through its fill amount, from 0 to 1 over the play
  // time, without resizing the element.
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
}

// The offer: picture, title, text and the call to action, which always lets
// the player go.
void offerCard(Element* card, AdSurface* surface, const HouseCreative& c, std::function<void()> clicked) {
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
  // The listener holds a Ref because the click callback may already have removed the
  // advertisement; the surface is then skipped.
  Ref<AdSurface> self(surface);
  // Copied because c is only a reference to the caller's creative, while the press comes later.
  auto open = c.open;
  cta->addListener([self, clicked, open] {
    // The click is reported before the surface closes, so it arrives ahead of onClosed; the
    // creative's own action runs last. With closeAfter 5 and a press at 2 seconds, elapsed is
    // raised to 5 and close goes through.
    if (clicked) clicked();
    if (AdSurface* s = self.get()) {
      s->elapsed = std::max(s->elapsed, s->closeAfter);  // a press on the offer always lets the player go
      s->close();
    }
    if (open) open();
  });
}

// The close control, top right, and before it shows the seconds left.
void closeControl(Element* root, AdSurface* surface) {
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
}
}  // namespace

// Builds the whole screen under a fresh host element and leaves the running to AdSurface, whose
// close destroys the root and then calls closed. The flag passed is false only for a video left
// before its end.
Element* DesktopAds::Shared::buildFullScreen(Kind kind, const HouseCreative& c,
                                             std::function<void(bool completed)> closed,
                                             std::function<void()> clicked) {
  // Also the list of accepted kinds: at throws for one that isn't here, such as Banner, before
  // anything is built.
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
  // Zero makes the banner's landing page closable at once. A video ignores this value in canClose
  // and uses videoSeconds to decide whether it was completed.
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
  // Level with the close control, whose centre is also 110 down. The pivot on the left edge lets
  // longer texts grow to the right from 40.
  b->anchor(0, 0, 40, 110, badgeWidth(mark), 48);
  b->pivot = {0, 0.5f};

  // A video has no call to action, so clicked is never called for it.
  if (kind == Kind::Video) videoStage(card, surface, c);
  else offerCard(card, surface, c, std::move(clicked));
  closeControl(root, surface);
  // Sets the button, countdown and status text before the first update. It has to follow the
  // builders, which hand over the elements it changes, and the assignment of tx, which it calls
  // for a video.
  surface->refresh();
  return root;
}

}  // namespace platform::sdk
