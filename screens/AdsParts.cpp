/*
 * Builds the advertising elements that screens place on their canvas and registers what the
 * advertising needs from the engine. The builders create an element, dress it and then add the
 * component that drives it. mainScene() combines them for one screen, while registerParts() hands
 * over callbacks and a template builder that run later, so it builds nothing itself.
 */
#include "screens/AdsParts.h"

#include "coins/AdmobSmall.h"
#include "coins/CoinsEffect.h"
#include "coins/DailyCoinsManager.h"
#include "coins/FullBanner.h"
#include "coins/HouseAds.h"
#include "coins/RewardedAdsButton.h"
#include "coins/UmpManager.h"
#include "language/Idioma.h"
#include "platform/Engine.h"
#include "platform/Text.h"
#include "platform/sdk/DesktopAds.h"
#include "ui/Kit.h"
#include "screens/ScreenBuilders.h"
#include "shell/App.h"
#include "shell/AppParams.h"
#include "shell/GameModes.h"
#include "shell/GamePref.h"
#include "shell/SceneManagerVorla.h"

using namespace platform;

namespace ads {

void banner(Element* canvas) { canvas->addChild("AdmobSmall")->addComponent<AdmobSmall>(); }

Button* rewardedButton(Element* c) {
  // Callers must accept null here; mainScene() ignores the result for that reason.
  if (!Admob::isAdmob()) return nullptr;
  Button* b = kit::button(c, "ButtonRewarded", "", kit::palette::panel, nullptr);
  Element* e = b->element();
  e->anchor(1, 0, -190, 192, 300, 86);
  auto* face = e->getComponent<Image>();
  // Half the height of 86, which makes the ends of the button full half circles.
  face->cornerRadius = 43;
  face->outlineWidth = 3;
  face->outlineColor = kit::palette::accent;
  Element* play = e->addChild("Icon");
  play->anchor(0, 0.5f, 58, 0, 64, 64);
  auto* pi = play->addComponent<Image>(kit::palette::accent, "video.svg");
  pi->preserveAspect = true;
  pi->raycastTarget = false;
  Label* l = kit::label(e, "Text", "+" + std::to_string(AppParams::rewardedCoins), 46, kit::palette::text,
                        TextAlign::Left);
  l->bold = true;
  // The insets keep the text between the two pictures. The play icon ends at 58 + 32 = 90 from the
  // left and the text starts at 106; the coin begins 52 + 27 = 79 from the right and the text
  // stops at 86.
  l->element()->stretch(106, 0, 86, 0);
  Element* coin = e->addChild("Coin");
  coin->anchor(1, 0.5f, -52, 0, 54, 54);
  coin->addComponent<Image>(kit::palette::accent, "coin.svg")->raycastTarget = false;
  e->addComponent<RewardedAdsButton>();
  return b;
}

void mainScene(Element* c, Element* coinIcon) {
  auto* daily = c->addChild("DailyCoins")->addComponent<DailyCoinsManager>();
  daily->coinsUpMeter = coinIcon;
  banner(c);
  c->addChild("FullBanner")->addComponent<FullBanner>();
  c->addChild("UmpManager")->addComponent<UmpManager>();
  rewardedButton(c);
}

namespace {
// The daily award: the message over a bag of coins and its "+N".
void buildCanvasToastDailyCoins(Element& root) {
  root.setTag("Toast");
  Element* toast = kit::panel(&root, "Toast", Color::rgba(0x10, 0x12, 0x24, 0xF2), 50);
  toast->setTag("Toast");
  toast->anchor(0.5f, 0.5f, 0, 330, 860, 380);
  auto* face = toast->getComponent<Image>();
  face->outlineWidth = 4;
  face->outlineColor = kit::palette::accent;
  Label* l = kit::label(toast, "TextToast", "", 52, kit::palette::accent);
  // The bottom inset of 230 reserves room for the bag row, which reaches 120 + 85 = 205 above the
  // panel's lower edge. That leaves 380 - 24 - 230 = 126 for the message, and bestFit shrinks
  // longer texts down to size 26.
  l->element()->stretch(40, 24, 40, 230);
  l->bold = true;
  l->bestFit = true;
  l->minFontSize = 26;
  Element* bagGroup = toast->addChild("PaquetCoin");
  bagGroup->anchor(0.5f, 1, 0, -120, 420, 170);
  Element* bag = bagGroup->addChild("CoinsNewCoins");
  bag->anchor(0, 0.5f, 90, 0, 160, 160);
  auto* bi = bag->addComponent<Image>(kit::palette::accent, "coin_bag.svg");
  bi->preserveAspect = true;
  bi->raycastTarget = false;
  Label* plus = kit::label(bagGroup, "TextCoins", "", 76, kit::palette::accent, TextAlign::Left);
  plus->element()->stretch(200, 0, 0, 0);
  plus->bold = true;
  plus->shadow = true;
  auto* effect = root.addComponent<CoinsEffect>();
  effect->coinEffectPref = "CoinEffect";
  effect->coinsNewCoins = bag;
  effect->paquetCoin = bag;
  effect->textCoinDown = plus;
}

}  // namespace

void registerParts(Engine& engine) {
  engine.registerTemplate(DailyCoinsManager::TOAST_TEMPLATE, buildCanvasToastDailyCoins);
  SceneManagerVorla::onAdBreak() = [] { FullBanner::showInterstitial(); };
  // The lambda asks for the text when it is called, not at registration, so no text is fixed at
  // startup.
  sdk::DesktopAds::setHouse(HouseAds::creatives, [](const std::string& key) { return Idioma::getText(key); });
}

}  // namespace ads
