#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/PreferenceStore.h"
#include "platform/Types.h"

namespace platform {
class Element;
class Label;
}  // namespace platform

// Coins of one award on their way to the coin counter. The award is in the
// wallet (and on disk) from the frame it is made; the rain only shows it
// arriving: the counter stays behind the balance by the coins still in the
// air, each landing shows one more, and settle() shows the rest.
class CoinAward {
 public:
  // Pays `coins` into the wallet now, with `marks` (what records the award
  // as given) in the same commit, and synced with that frame.
  static std::shared_ptr<CoinAward> grant(
      int coins, std::initializer_list<std::pair<std::string, platform::PreferenceStore::Value>> marks = {});
  explicit CoinAward(int coins);
  ~CoinAward();
  CoinAward(const CoinAward&) = delete;
  CoinAward& operator=(const CoinAward&) = delete;
  void land();
  void settle();
  int owed() const { return inAir_; }
  // The coins of every award still in the air: paid, not shown yet.
  static int inAir();

 private:
  int inAir_;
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
