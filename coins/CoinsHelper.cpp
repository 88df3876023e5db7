#include "coins/CoinsHelper.h"

#include <algorithm>
#include <climits>

#include "coins/CoinEffect.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "shell/App.h"
#include "shell/AppParams.h"
#include "shell/Util.h"

namespace {
platform::PreferenceStore& prefs() { return platform::Engine::current().prefs(); }
struct CoinCounter {
  platform::Ref<platform::Label> label;
};
}  // namespace

platform::Ref<platform::Label>& CoinsHelper::textCoinsStatic() {
  return platform::Engine::current().state().get<CoinCounter>().label;
}

int CoinsHelper::addCoins(int balance, int change) {
  // A balance stops at its limits instead of wrapping round, and is never
  // below 0 (a negative stored balance counts as none).
  long long sum = static_cast<long long>(std::max(balance, 0)) + change;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < 0) return 0;
  return static_cast<int>(sum);
}

int CoinsHelper::getCoins() { return std::max(prefs().getInt(gameCoins, 0), 0); }
std::string CoinsHelper::getCoinsString() { return std::to_string(getCoins()); }
void CoinsHelper::saveCoins(int coins) {
  prefs().setInt(gameCoins, std::max(coins, 0));
  prefs().syncSoon();  // the counter shows it
}

int CoinsHelper::award(int coins, std::initializer_list<std::pair<std::string, platform::PreferenceStore::Value>> marks) {
  int before = getCoins();
  int after = addCoins(before, std::max(coins, 0));
  auto& store = prefs();
  for (const auto& [key, value] : marks) store.setValue(key, value);
  // Pending writes commit together, so the marks and the coins land as one.
  store.setInt(gameCoins, after);
  store.syncAtFrameEnd();
  return after - before;
}

void CoinsHelper::award(platform::Component* host, int coins) {
  Util::showToast(host, "+ " + std::to_string(coins), 1.5);
  award(coins);
  updateCoins();
}

void CoinsHelper::upCoins(int coins) {
  // Non-positive amounts are ignored: callers top up to a target with
  // upCoins(target - getCoins()), which must be a no-op once delivered.
  if (coins < 1) return;
  saveCoins(addCoins(getCoins(), coins));
  updateCoins();
}

void CoinsHelper::upCoins(platform::Component* host, int coins) {
  Util::showToast(host, "+ " + std::to_string(coins), 1.5);
  upCoins(coins);
}

void CoinsHelper::downCoins(int coins) {
  saveCoins(addCoins(getCoins(), coins == INT_MIN ? INT_MAX : -coins));
  updateCoins();
}

void CoinsHelper::downCoins(platform::Component* host, int coins) {
  Util::showToast(host, "- " + std::to_string(coins), 1.5);
  downCoins(coins);
}

bool CoinsHelper::haveCoins(int coins) { return getCoins() >= coins; }

void CoinsHelper::updateCoins() {
  if (platform::Label* label = textCoinsStatic().get())
    label->setText(std::to_string(std::max(getCoins() - CoinAward::inAir(), 0)));
}

void CoinsHelper::awake() {
  textCoinsStatic().reset(TextCoins);
  updateCoins();
}

void WelcomeCoins::giveOnce() {
  auto& prefs = platform::Engine::current().prefs();
  if (!App::isFirstCoins()) return;
  // The profile is another copy's: a gift shown here would be lost.
  if (prefs.heldByAnother()) return;
  // The flag and the coins reach the file together: a kill can neither give
  // the gift twice nor set the flag without the coins.
  CoinsHelper::award(kCoins, {{AppParams::firtsTimeCoins, 1}});
  CoinsHelper::updateCoins();
}
