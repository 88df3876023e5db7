#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {
class Element;
class Label;
}  // namespace platform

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

  void StartLerping();
  void fixedUpdate() override;
};

// The coin rain shared by the daily award and the finish screen.
struct CoinRain {
  std::string coinTemplate;                 // template holding a CoinEffect
  platform::Element* launchPoint = nullptr;  // coins are made under it, at its position
  platform::Element* destination = nullptr;
  platform::Element* picture = nullptr;      // hidden when the rain is over
  platform::Label* countDown = nullptr;      // "+N", one less per launch
  std::function<int()> coins;               // read before each launch
  double firstWait = 1.0;
  double gap = 0.1;
  float flight = 0.2f;
  double finalWait = 0.2;

  // The routine; run it on the owner with startRoutine(rain.run()).
  platform::Routine run() const;
};
