#pragma once
#include <string>

#include <initializer_list>
#include <utility>

#include "platform/Component.h"
#include "platform/PreferenceStore.h"
#include "platform/Ref.h"

namespace platform {
class Label;
}

// The coin wallet: one balance in the preference store, and, as a component,
// the coin label of its screen that every change of the balance refreshes.
class CoinsHelper : public platform::Component {
 public:
  static inline const std::string gameCoins = "game_coins";
  // The coin counter of the screen showing (kept in the engine's game state).
  static platform::Ref<platform::Label>& textCoinsStatic();

  static int getCoins();
  static std::string getCoinsString();
  static void saveCoins(int coins);
  static void upCoins(int coins);
  static void upCoins(platform::Component* host, int coins);
  static void downCoins(int coins);
  static void downCoins(platform::Component* host, int coins);
  static bool haveCoins(int coins);
  // An award: the coins go into the wallet with `marks` (what records the
  // award as given) in one commit, synced at the end of the frame. Answers
  // the coins actually added (less at the limit).
  static int award(int coins, std::initializer_list<std::pair<std::string, platform::PreferenceStore::Value>> marks = {});
  static void award(platform::Component* host, int coins);
  // Shows the balance, less the coins of an award still in the air.
  static void updateCoins();
  // balance + change, held at the 32-bit limits.
  static int addCoins(int balance, int change);

  platform::Label* TextCoins = nullptr;

  void awake() override;
};

// Gives the first-run coins once, when its screen starts.
class WelcomeCoins : public platform::Component {
 public:
  static constexpr int kCoins = 250;
  static void giveOnce();
  void start() override { giveOnce(); }
};
