/*
 * Holds the coin counter behind the wallet while awarded coins fly towards it. Granting pays the
 * wallet at once and adds the award to a total of airborne coins kept in the engine's state; the
 * counter's refresh subtracts that total. The rain routine launches coins one at a time and hands
 * each a share of the award, and a finished flight takes one coin off the total and redraws the
 * counter.
 */
#include "coins/CoinEffect.h"

#include <algorithm>

#include "coins/CoinsHelper.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Spans.h"
#include "platform/Text.h"

namespace {
// Coins of every award still in the air, for the counter.
struct CoinsInTheAir {
  int coins = 0;
};
// An award's destructor comes through here and may run once the engine is gone; the total lives in
// the engine's state, so it is left alone then.
void addInAir(int n) {
  if (platform::Engine::exists()) platform::Engine::current().state().get<CoinsInTheAir>().coins += n;
}
}  // namespace

std::shared_ptr<CoinAward> CoinAward::grant(
    int coins, std::initializer_list<std::pair<std::string, platform::PreferenceStore::Value>> marks) {
  // The award must exist before the refresh, or the counter would jump to the new balance. With
  // 100 coins and 10 granted, the wallet holds 110, 10 are airborne and the counter stays at 100.
  auto award = std::make_shared<CoinAward>(CoinsHelper::award(coins, marks));
  CoinsHelper::updateCoins();
  return award;
}

CoinAward::CoinAward(int coins) : inAir_(coins > 0 ? coins : 0) { addInAir(inAir_); }

CoinAward::~CoinAward() { addInAir(-inAir_); }

int CoinAward::inAir() { return platform::Engine::current().state().get<CoinsInTheAir>().coins; }

void CoinAward::land() {
  if (inAir_ < 1) return;  // settled already: the coin only finishes its flight
  --inAir_;
  addInAir(-1);
  CoinsHelper::updateCoins();
}

void CoinAward::settle() {
  addInAir(-inAir_);
  inAir_ = 0;
  CoinsHelper::updateCoins();
}

void CoinEffect::StartLerping() {
  isLerping = true;
  _timeStartedLerping = platform::Engine::current().clock().time();
  _startPosition = element()->worldPosition();
  _endPosition = endTarget ? endTarget->worldPosition() : _startPosition;
  if (textDown) {
    std::string digits = platform::text::trim(platform::text::replaceAll(textDown->text, "+", ""));
    int a = 0;
    try {
      a = std::stoi(digits);
    } catch (const std::exception&) {
      a = 0;  // the owner prepares "+N"; anything else just empties the label
    }
    // "+10" becomes "+9", and "+1" becomes an empty label instead of "+0".
    textDown->setText(a == 1 || a <= 0 ? "" : "+" + std::to_string(a - 1));
  }
}

double CoinEffect::progress() const {
  return (platform::Engine::current().clock().time() - _timeStartedLerping) / timeTakenDuringLerp;
}

void CoinEffect::place(double t) {
  float k = static_cast<float>(std::clamp(t, 0.0, 1.0));
  element()->setWorldPosition(_startPosition + (_endPosition - _startPosition) * k);
}

void CoinEffect::update() {
  if (isLerping) place(progress());
}

void CoinEffect::fixedUpdate() {
  if (!isLerping) return;
  double t = progress();
  place(t);
  // The tolerance lets a flight that rounding leaves just short of 1 land in this step, not the
  // next.
  if (t >= 1.0 - 1e-9) {
    isLerping = false;
    if (award) award->land();
    else CoinsHelper::upCoins(1);
    platform::spans::end("rain");
    platform::Engine::current().destroy(element());
  }
}

platform::Routine CoinRain::run() const {
  CoinRain rain = *this;  // the routine outlives the caller's copy
  co_await platform::wait(rain.firstWait);
  auto& engine = platform::Engine::current();
  for (int i = 0; rain.coins && i < rain.coins(); ++i) {
    if (rain.launchPoint) {
      platform::Element* coin = engine.instantiate(rain.coinTemplate, rain.launchPoint);
      if (coin) {
        coin->localScale = rain.launchPoint->localScale;
        coin->setWorldPosition(rain.launchPoint->worldPosition());
        if (auto* effect = coin->getComponent<CoinEffect>()) {
          platform::spans::start("rain");
          effect->timeTakenDuringLerp = rain.flight;
          effect->endTarget = rain.destination;
          effect->textDown = rain.countDown;
          effect->award = rain.award;
          // Must come last: it reads the position, target and label set above.
          effect->StartLerping();
        }
      }
    }
    co_await platform::wait(rain.gap);
  }
  co_await platform::wait(rain.finalWait);
  if (rain.picture) rain.picture->setActive(false);
}
