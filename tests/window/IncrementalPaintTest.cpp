#include <gtest/gtest.h>

#include <functional>

#include "platform/Image.h"
#include "platform/Label.h"
#include "tests/window/WindowEnv.h"

using namespace platform;
using window_test::WindowFixture;

namespace {
// Exactly equal pictures: the kept picture, patched where things changed,
// against the whole picture drawn afresh.
int differingPixels(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return -1;
  int n = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      uint32_t pa = static_cast<const uint32_t*>(a->pixels)[y * (a->pitch / 4) + x] & 0xFFFFFF;
      uint32_t pb = static_cast<const uint32_t*>(b->pixels)[y * (b->pitch / 4) + x] & 0xFFFFFF;
      n += pa != pb;
    }
  return n;
}

struct Scene {
  Element* backdrop = nullptr;
  Element* coin = nullptr;
  Element* card = nullptr;
  Label* label = nullptr;
  Image* bar = nullptr;
  Element* extra = nullptr;

  void build(Element& root) {
    Element* c = root.addChild("Canvas");
    c->stretch();
    backdrop = c->addChild("Backdrop");
    backdrop->stretch();
    backdrop->addComponent<Image>(Color::rgba(20, 30, 60));
    card = c->addChild("Card");
    card->place(0, -200, 700, 400);
    card->addComponent<Image>(Color::rgba(240, 240, 250, 200))->cornerRadius = 30;
    Element* text = card->addChild("Text");
    text->place(0, 0, 600, 200);
    label = text->addComponent<Label>("Question one", 50);
    Element* b = c->addChild("Bar");
    b->place(0, 400, 800, 40);
    bar = b->addComponent<Image>(Color::rgba(250, 200, 60));
    bar->cornerRadius = 20;  // a partly filled rounded bar is cut by a clip
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    coin = c->addChild("Coin");
    coin->place(-300, 600, 120, 120);
    coin->addComponent<Image>(Color::rgba(255, 255, 255), "coin.svg");
  }
};
}  // namespace

TEST(IncrementalPaint, PatchedPicturesEqualWholeOnes) {
  using Change = std::function<void(Scene&)>;
  const std::vector<std::pair<const char*, Change>> steps = {
      {"nothing", [](Scene&) {}},
      {"coin moves over the card", [](Scene& s) { s.coin->anchoredPosition = {50, -250}; }},
      {"coin moves on", [](Scene& s) { s.coin->anchoredPosition = {200, -100}; }},
      {"bar shrinks", [](Scene& s) { s.bar->fillAmount = 0.4f; }},
      {"bar shrinks more", [](Scene& s) { s.bar->fillAmount = 0.37f; }},
      {"text changes", [](Scene& s) { s.label->setText("Question two, longer"); }},
      {"element appears", [](Scene& s) {
         s.extra = s.card->addChild("Extra");
         s.extra->place(100, 100, 200, 100);
         s.extra->addComponent<Image>(Color::rgba(200, 40, 40, 128));
       }},
      {"element goes", [](Scene& s) { s.extra->setActive(false); }},
      {"backdrop colour", [](Scene& s) { s.backdrop->getComponent<Image>()->color = Color::rgba(60, 20, 20); }},
      {"coin leaves", [](Scene& s) { s.coin->setActive(false); }},
  };
  WindowFixture f;
  Scene s;
  f.engine->registerScreen("S", [&s](Element& root) { s.build(root); });
  f.driver->open("S");
  // The first picture goes straight to the output, the second makes the kept one.
  for (int k = 0; k < 2; ++k) SDL_FreeSurface(f.sdl->capture(*f.engine, true));
  for (auto& [name, change] : steps) {
    change(s);
    SDL_Surface* patched = f.sdl->capture(*f.engine, true);
    long long redrawn = f.sdl->painter()->pixelsRedrawn();
    SDL_Surface* whole = f.sdl->capture(*f.engine, false);
    EXPECT_EQ(differingPixels(patched, whole), 0) << name;
    if (std::string(name) == "nothing") {
      EXPECT_EQ(redrawn, 0);
    }
    if (std::string(name).starts_with("bar shrinks")) {
      EXPECT_LT(redrawn, whole->w * whole->h / 10) << "only the bar";
    }
    SDL_FreeSurface(patched);
    SDL_FreeSurface(whole);
    // A whole picture leaves the kept one behind: it is made afresh.
    SDL_FreeSurface(f.sdl->capture(*f.engine, true));
  }
}
