/*
 * Starts the daily coin rain, after giving the label the count that the launches lower.
 */
#include "coins/CoinsEffect.h"

#include "coins/CoinEffect.h"
#include "coins/DailyCoinsManager.h"
#include "platform/Label.h"

void CoinsEffect::start() {
  if (textCoinDown) textCoinDown->setText("+" + std::to_string(DailyCoinsManager::coinsToUp));
  CoinRain rain;
  rain.coinTemplate = coinEffectPref;
  rain.launchPoint = coinsNewCoins;
  rain.destination = coinsUpMeter;
  rain.picture = paquetCoin;
  rain.countDown = textCoinDown;
  rain.coins = [] { return DailyCoinsManager::coinsToUp; };
  rain.award = award;
  // With 10 coins the last launches at about 2.35 s and lands at 2.65, before the picture hides at
  // 2.7.
  rain.firstWait = 1.0;
  rain.gap = 0.15;
  rain.flight = 0.3f;
  rain.finalWait = 0.2;
  startRoutine(rain.run());
}
