/*
 * Runs the end-of-game screen. Enabling it saves the score, fills in the texts, reports to the
 * play service and, for a score above 1, grants coins and starts their animation. The grant and
 * the animation share one award object, which lets onDisable settle the display if the player
 * leaves early. The buttons only pass on to other screens and services.
 */
#include "modes/CanvasFinish.h"

#include "coins/CoinEffect.h"
#include "coins/CoinsHelper.h"
#include "language/Idioma.h"
#include "shell/GameModes.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "services/PlayGames.h"
#include "shell/GamePref.h"
#include "shell/Logs.h"
#include "shell/SceneManagerVorla.h"
#include "shell/Util.h"

std::string CanvasFinish::getSpriteTema(int mode) const {
  const GameModeInfo* info = GameModes::find(mode);
  // An unknown mode borrows the last mode's picture; with no modes at all the name is empty.
  if (!info && !GameModes::all().empty()) info = &GameModes::all().back();
  return info ? info->picture : "";
}

void CanvasFinish::onEnable() {
  int mode = GamePref::getGameMode();
  if (imageTema) imageTema->sprite = getSpriteTema(mode);
  Logs::info("GamePref.getGameMode() " + std::to_string(mode));
  int score = GamePref::getPoints();
  // Saved before the best score is read, so the label and the reported score already include this
  // game.
  GamePref::saveBestScore(score);
  if (textActual) textActual->setText(Idioma::getText("score_actual") + " " + std::to_string(score));
  if (textBest) textBest->setText(Idioma::getText("score_best") + " " + std::to_string(GamePref::getBestScore()));
  if (textCorrectes)
    textCorrectes->setText(platform::text::replaceAll(Idioma::getText("respuestas_correctas"), "{n}",
                                                      std::to_string(GamePref::getCorrectes())));
  PlayGames::unlockArchievement(0);
  PlayGames::reportScore(GamePref::getBestScore());
  // A score of 0 or 1 earns nothing: the coin picture is hidden and no award is made.
  if (score <= 1) {
    if (paquetCoin) paquetCoin->setActive(false);
    return;
  }
  // Worked out before the grant below, while getCoins still gives the balance without these coins.
  finishCoins = CoinsHelper::addCoins(CoinsHelper::getCoins(), coinsToUp);
  if (textCoins) textCoins->setText("+" + std::to_string(coinsToUp));
  CoinRain rain;
  rain.coinTemplate = coinEffectPref;
  rain.launchPoint = coinsNewCoins;
  rain.destination = coinsUpMeter;
  rain.picture = paquetCoin;
  rain.countDown = textCoinDown;
  int n = coinsToUp;
  // Captures a copy of the amount, so the animation does not read this component's field while it
  // runs.
  rain.coins = [n] { return n; };
  rain.firstWait = 1.0;
  rain.gap = 0.1;
  rain.finalWait = 0.2;
  // In the wallet, and on disk with the score, from this frame on.
  award_ = CoinAward::grant(coinsToUp);
  rain.award = award_;
  startRoutine(rain.run());
}

void CanvasFinish::onDisable() {
  // Coins still in the air when the player leaves show at once.
  if (award_) award_->settle();
}

// The game mode doubles as the scene to open, so this starts the same mode again.
void CanvasFinish::buttonClickSiguiente() { SceneManagerVorla::goToScene(GamePref::getGameMode()); }
void CanvasFinish::openLeaderBoard() { PlayGames::showLeaderBoardGameMode(); }
void CanvasFinish::openAchivements() { PlayGames::showArchivementsStatic(); }

void CanvasFinish::sharePoints() {
  std::string text = platform::text::replaceAll(Idioma::getText("compartir_punts"), "#appname",
                                                platform::Engine::current().app().productName());
  Util::share(text, this);
}
