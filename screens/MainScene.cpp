#include "coins/CoinsHelper.h"
#include "language/Idioma.h"
#include "platform/Engine.h"
#include "screens/Kit.h"
#include "screens/ScreenBuilders.h"
#include "shell/App.h"
#include "shell/BackButton.h"
#include "shell/SceneManagerVorla.h"

using namespace platform;

const char* modeNameTag(int mode) {
  static const char* tags[] = {"", "modo_sabio", "modo_10_preguntas", "modo_duelo",
                               "modo_llamada", "modo_calculadora", "modo_reto"};
  return mode >= 1 && mode <= 6 ? tags[mode] : "";
}

void buildMainScene(Element& root) {
  Element* c = kit::canvas(root);
  auto* app = c->addComponent<App>();
  app->isAdsFree = false;
  app->isDebugVorla = true;
  c->addComponent<Idioma>();
  auto* router = c->addComponent<SceneManagerVorla>();
  auto* back = c->addComponent<BackButton>();
  back->isQuitOnBack = true;

  // Title.
  Element* title = c->addChild("Title");
  title->anchor(0.5f, 0, 0, 250, 900, 160);
  Label* t = kit::label(title, "Text", Engine::current().app().productName(), 110, kit::palette::accent);
  t->bold = true;
  t->shadow = true;

  // Coin counter, top right.
  Element* coins = kit::panel(c, "Coins", kit::palette::panel, 40);
  coins->anchor(1, 0, -190, 90, 300, 90);
  Element* icon = coins->addChild("CoinIcon");
  icon->anchor(0, 0.5f, 50, 0, 64, 64);
  icon->addComponent<Image>(kit::palette::accent, "coin.svg")->raycastTarget = false;
  Label* coinText = kit::label(coins, "TextCoins", "0", 52, kit::palette::text, TextAlign::Right);
  coinText->element()->stretch(96, 0, 28, 0);
  coinText->bold = true;
  c->addComponent<CoinsHelper>()->TextCoins = coinText;

  // Places kept for the side menu, the flag, the sign-in panel and the banner.
  c->addChild("ButtonMenu")->anchor(0, 0, 90, 90, 110, 110);
  c->addChild("Flag")->anchor(0, 0, 230, 90, 110, 110);
  c->addChild("SignInPanel")->anchor(0.5f, 1, 0, -330, 900, 140);
  c->addChild("Banner")->anchor(0.5f, 1, 0, -90, 1080, 170);
  c->addChild("Dialogs")->stretch();

  // The six mode buttons, two columns.
  Element* grid = c->addChild("Modes");
  grid->anchor(0.5f, 0.5f, 0, 60, 960, 1080);
  for (int mode = 1; mode <= 6; ++mode) {
    int col = (mode - 1) % 2, row = (mode - 1) / 2;
    Button* b = kit::button(c, "ButtonMode" + std::to_string(mode), "", kit::palette::mode[mode - 1],
                            [router, mode] { router->openScene(mode); });
    Element* e = b->element();
    e->anchor(0.5f, 0.5f, col == 0 ? -240 : 240, -300 + row * 360 + 60, 440, 320);
    Element* pic = e->addChild("Icon");
    pic->anchor(0.5f, 0, 0, 115, 150, 150);
    pic->addComponent<Image>(colors::white, "mode" + std::to_string(mode) + ".svg")->raycastTarget = false;
    Label* name = kit::tagLabel(e, "Text", modeNameTag(mode), 44, kit::palette::text);
    name->bold = true;
    name->bestFit = true;
    name->element()->anchor(0.5f, 1, 0, -60, 400, 90);
  }
}

void buildCanvasToast(Element& root) {
  root.setTag("Toast");
  Element* toast = kit::panel(&root, "Toast", Color::rgba(0x10, 0x12, 0x24, 0xE6), 44);
  toast->setTag("Toast");
  toast->anchor(0.5f, 1, 0, -420, 760, 120);
  Label* l = kit::label(toast, "TextToast", "", 46, kit::palette::text);
  l->element()->stretch(30, 10, 30, 10);
  l->bestFit = true;
}

void buildPlaceholder(Element& root, const std::string& screen, int mode) {
  Element* c = kit::canvas(root);
  c->addComponent<SceneManagerVorla>();
  auto* back = c->addComponent<BackButton>();
  back->ButtonBack = kit::backButton(c);
  Element* title = c->addChild("Title");
  title->anchor(0.5f, 0, 0, 300, 900, 160);
  if (mode >= 1) {
    Label* t = kit::tagLabel(title, "Text", modeNameTag(mode), 80, kit::palette::accent);
    t->bold = true;
  } else {
    kit::label(title, "Text", screen, 80, kit::palette::accent)->bold = true;
  }
  Element* note = c->addChild("Note");
  note->anchor(0.5f, 0.5f, 0, 0, 900, 300);
  kit::tagLabel(note, "Text", "proximamente", 52, kit::palette::textDim);
}
