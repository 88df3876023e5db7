/*
 * Lays out the end-of-game screen and, separately, the single coin that flies across it.
 * buildFinishScene() works in three steps: it creates the labels and pictures, hands their
 * pointers to a CanvasFinish, and then adds the buttons that call that component. The middle step
 * cannot move down, because the button callbacks capture the pointer. Result labels start empty
 * and get no text here.
 */
#include "coins/CoinEffect.h"
#include "coins/CoinsHelper.h"
#include "modes/CanvasFinish.h"
#include "screens/AdsParts.h"
#include "ui/Kit.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenParts.h"
#include "shell/BackButton.h"
#include "ui/Behaviours.h"

using namespace platform;

void buildFlyingCoin(Element& root) {
  root.place(0, 0, 72, 72);
  // With raycastTarget off, a coin passing over a button does not take the press meant for it.
  root.addComponent<Image>(kit::palette::accent, "coin.svg")->raycastTarget = false;
  root.addComponent<CoinEffect>();
}

void buildFinishScene(Element& root) {
  Element* c = kit::canvas(root);
  auto* back = c->addComponent<BackButton>();
  back->ButtonBack = kit::backButton(c);

  Element* icon = coinCounter(c);  // where the coins fly to

  Element* title = c->addChild("Title");
  title->anchor(0.5f, 0, 0, 260, 900, 120);
  Label* heading = kit::tagLabel(title, "Text", "fin_partida", 76, kit::palette::accent);
  heading->bold = true;
  ui::titleGradient(heading, {0xFF, 0xE8, 0x8A, 0xFF}, {0xF2, 0x9A, 0x1F, 0xFF});

  Element* card = kit::panel(c, "Card", kit::palette::panel, 40);
  // Offsets give the centre, so the card covers 350 to 1050 from the top of the canvas. Its
  // children are placed from the card's own top edge: the award row, centred at 600 and 120 high,
  // ends at 660 and leaves 40 below it.
  card->anchor(0.5f, 0, 0, 700, 900, 700);
  Element* mode = card->addChild("ImageTema");
  mode->anchor(0.5f, 0, 0, 130, 200, 200);
  auto* modeImage = mode->addComponent<Image>(colors::white);
  modeImage->raycastTarget = false;
  modeImage->preserveAspect = true;
  Element* actual = card->addChild("TextActual");
  actual->anchor(0.5f, 0, 0, 305, 840, 90);
  Label* textActual = kit::label(actual, "Text", "", 60, kit::palette::text);
  textActual->bold = true;
  Element* best = card->addChild("TextBest");
  best->anchor(0.5f, 0, 0, 395, 840, 80);
  Label* textBest = kit::label(best, "Text", "", 48, kit::palette::textDim);
  Element* correctes = card->addChild("TextCorrectes");
  correctes->anchor(0.5f, 0, 0, 475, 840, 70);
  Label* textCorrectes = kit::label(correctes, "Text", "", 42, kit::palette::textDim);
  textCorrectes->bestFit = true;
  textCorrectes->minFontSize = 26;

  // The award: a coin picture and "+20", counted down as coins leave.
  Element* award = card->addChild("PaquetCoin");
  award->anchor(0.5f, 0, 0, 600, 400, 120);
  Element* bag = award->addChild("CoinsNewCoins");
  bag->anchor(0, 0.5f, 80, 0, 96, 96);
  bag->addComponent<Image>(kit::palette::accent, "coin.svg")->raycastTarget = false;
  Label* plus = kit::label(award, "TextCoins", "+20", 64, kit::palette::accent, TextAlign::Left);
  plus->element()->stretch(160, 0, 0, 0);
  plus->bold = true;

  auto* finish = c->addComponent<CanvasFinish>();
  // One label fills both roles, so whatever is written through either pointer shows in the same
  // place.
  finish->textCoins = plus;
  finish->textCoinDown = plus;
  finish->textActual = textActual;
  finish->textBest = textBest;
  finish->textCorrectes = textCorrectes;
  finish->coinEffectPref = "CoinEffect";
  finish->coinsNewCoins = bag;
  finish->coinsUpMeter = icon;
  // The whole award row is passed here, picture and number together, while coinsNewCoins above is
  // the picture alone.
  finish->paquetCoin = award;
  finish->imageTema = modeImage;

  Button* next = kit::button(c, "ButtonSiguiente", "jugar_otra_vez", kit::palette::green,
                             [finish] { finish->buttonClickSiguiente(); }, 52);
  next->element()->anchor(0.5f, 0, 0, 1200, 760, 140);
  platform::bindKey(c, Key::Enter, next);  // at a desk, Enter plays again
  toastPlace(c, 260);  // over the title
  Button* board = kit::button(c, "ButtonLeaderBoard", "clasificacion", kit::palette::button,
                              [finish] { finish->openLeaderBoard(); }, 40);
  // This button and the next are 380 wide and centred 200 to either side of the middle, which
  // leaves a gap of 20 between them. The row ends at 1390 + 60 = 1450, and the share button starts
  // at 1500.
  board->element()->anchor(0.5f, 0, -200, 1390, 380, 120);
  Button* achievements = kit::button(c, "ButtonAchievements", "logros", kit::palette::button,
                                     [finish] { finish->openAchivements(); }, 40);
  achievements->element()->anchor(0.5f, 0, 200, 1390, 380, 120);
  Button* share = kit::button(c, "ButtonShare", "compartir", kit::palette::violet,
                              [finish] { finish->sharePoints(); }, 40);
  share->element()->anchor(0.5f, 0, 0, 1560, 560, 120);
  ads::banner(c);
}
