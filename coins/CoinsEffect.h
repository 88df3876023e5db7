#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"

namespace platform {
class Element;
class Label;
}  // namespace platform
class CoinAward;

// The coin rain of the daily toast: DailyCoinsManager::coinsToUp coins from
// the bag to the coin counter.
class CoinsEffect : public platform::Component {
 public:
  std::string coinEffectPref;  // template of one flying coin
  platform::Element* coinsNewCoins = nullptr;
  platform::Element* coinsUpMeter = nullptr;
  platform::Element* paquetCoin = nullptr;
  platform::Label* textCoinDown = nullptr;
  std::shared_ptr<CoinAward> award;  // set by the manager that made the award

  void start() override;
};
