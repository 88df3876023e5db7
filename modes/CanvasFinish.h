#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"

namespace platform {
class Element;
class Image;
class Label;
}  // namespace platform

class CoinAward;

// The finish screen: points, best score, leaderboard report and the coin award.
class CanvasFinish : public platform::Component {
 public:
  platform::Label* textCoins = nullptr;
  platform::Label* textActual = nullptr;
  platform::Label* textBest = nullptr;
  // How many answers of the game were right.
  platform::Label* textCorrectes = nullptr;
  std::string coinEffectPref;  // template of one flying coin
  platform::Element* coinsNewCoins = nullptr;
  platform::Element* coinsUpMeter = nullptr;
  platform::Element* paquetCoin = nullptr;
  platform::Label* textCoinDown = nullptr;
  platform::Image* imageTema = nullptr;

  int coinsToUp = 20;
  int finishCoins = 0;

  void buttonClickSiguiente();
  void openLeaderBoard();
  void openAchivements();
  void sharePoints();
  std::string getSpriteTema(int mode) const;

  void onEnable() override;
  void onDisable() override;

 private:
  std::shared_ptr<CoinAward> award_;
};
