#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {
class Element;
class Label;
}
class CoinAward;

// Gives coinsToUp coins once per local calendar day, the first time its
// screen opens on a later day than the last award: a toast with a coin rain
// into the coin counter, and the whole award in the wallet however the rain ends.
class DailyCoinsManager : public platform::Component {
 public:
  static inline const std::string dailyCoins = "dailyCoins";
  static inline const std::string TOAST_TEMPLATE = "CanvasToastDailyCoins";
  static constexpr int coinsToUp = 10;

  platform::Element* coinsUpMeter = nullptr;
  int finishCoins = 0;  // the balance this award aims at (informative)

  // The stored day stamp; none when the stored text is not a decimal integer.
  static std::optional<int64_t> getTicks();
  static void saveTicks();
  void showToast(const std::string& text, double seconds);

  void onEnable() override;
  void onDisable() override;

 private:
  std::shared_ptr<CoinAward> award_;
  platform::Ref<platform::Label> toastText_;
  static std::string message();
  // A dialog or overlay over the screen, or the consent question still open.
  static bool covered();
  platform::Routine toastWhenSeen();
};
