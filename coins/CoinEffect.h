#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {
class Element;
class Label;
}  // namespace platform

// Coins of one award still to reach the wallet. Each landing pays one and
// settle() pays what is left, so the wallet gets exactly the award however
// the rain ends and whatever else changes the balance meanwhile.
class CoinAward {
 public:
  explicit CoinAward(int coins) : owed_(coins > 0 ? coins : 0) {}
  void land();
  void settle();
  int owed() const { return owed_; }

 private:
  int owed_;
};

// One flying coin: a straight flight at constant speed to where its target
// was at launch; landing adds one coin to the wallet.
class CoinEffect : public platform::Component {
 public:
  float timeTakenDuringLerp = 0.2f;
  bool isLerping = false;
  platform::Vec2 _startPosition;
  platform::Vec2 _endPosition;
  platform::Element* endTarget = nullptr;
  double _timeStartedLerping = 0;
  platform::Label* textDown = nullptr;
  // The award the coin belongs to (none: the landing just adds one coin).
  std::shared_ptr<CoinAward> award;

  void StartLerping();
  // The coin moves with each frame's time, so every frame of the rain shows
  // it further on; landing (and its coin) stays in the fixed step.
  void update() override;
  void fixedUpdate() override;

 private:
  // How far the flight has come at the clock's time (1 and over: landed).
  double progress() const;
  void place(double t);
};

// The coin rain shared by the daily award and the finish screen.
struct CoinRain {
  std::string coinTemplate;                 // template holding a CoinEffect
  platform::Element* launchPoint = nullptr;  // coins are made under it, at its position
  platform::Element* destination = nullptr;
  platform::Element* picture = nullptr;      // hidden when the rain is over
  platform::Label* countDown = nullptr;      // "+N", one less per launch
  std::function<int()> coins;               // read before each launch
  std::shared_ptr<CoinAward> award;         // paid by the landings
  double firstWait = 1.0;
  double gap = 0.1;
  float flight = 0.2f;
  double finalWait = 0.2;

  // The routine; run it on the owner with startRoutine(rain.run()).
  platform::Routine run() const;
};
