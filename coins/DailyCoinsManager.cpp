#include "coins/DailyCoinsManager.h"

#include <charconv>

#include "coins/CoinEffect.h"
#include "coins/CoinsEffect.h"
#include "coins/CoinsHelper.h"
#include "coins/UmpManager.h"
#include "language/Idioma.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Layer.h"
#include "platform/WallClock.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "shell/Util.h"

using platform::Engine;
using platform::WallClock;

std::optional<int64_t> DailyCoinsManager::getTicks() {
  std::string s = Engine::current().prefs().getString(dailyCoins, "0");
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

void DailyCoinsManager::saveTicks() {
  Engine::current().prefs().setString(dailyCoins, std::to_string(WallClock::todayTicks()));
}

void DailyCoinsManager::onEnable() {
  // The profile is another copy's: an award shown here would be lost.
  if (Engine::current().prefs().heldByAnother()) return;
  // Nor while nothing can be saved (a full disk, a lock): the award waits
  // for a visit that can keep it.
  if (!Engine::current().prefs().savingWorks()) return;
  auto stored = getTicks();
  if (!stored) {
    platform::Log::error("dailyCoins holds no day stamp: " + Engine::current().prefs().getString(dailyCoins));
    return;
  }
  int64_t today = WallClock::todayTicks();
  // Wide arithmetic: any stored 64-bit value must give a day count, not an overflow.
  __int128 days = (static_cast<__int128>(today) - *stored) / WallClock::kTicksPerDay;
  if (days < 1) return;  // today already, or a clock set back before the last award
  finishCoins = CoinsHelper::addCoins(CoinsHelper::getCoins(), coinsToUp);
  // The coins and the day stamp are stored (and synced) together now; the
  // rain only shows them arriving.
  award_ = CoinAward::grant(coinsToUp, {{dailyCoins, std::to_string(WallClock::todayTicks())}});
  startRoutine(toastWhenSeen());
  // A language chosen while the toast is up rewrites it.
  Idioma::listen(this, [this] {
    if (auto* l = toastText_.get()) l->setText(message());
  });
}

bool DailyCoinsManager::covered() {
  if (UmpManager::isAsking()) return true;
  for (platform::Layer* l : Engine::current().input().layers())
    if ((l->kind == platform::LayerKind::Dialog || l->kind == platform::LayerKind::Overlay) && l->takesInput &&
        !l->letsThrough && l->isActiveAndEnabled())
      return true;
  return false;
}

platform::Routine DailyCoinsManager::toastWhenSeen() {
  // The consent form and an announcement open in the first moments of the
  // screen; the toast and its rain wait until nothing covers them.
  do co_await platform::wait(0);
  while (covered());
  showToast(message(), 3.5);
}

std::string DailyCoinsManager::message() {
  return platform::text::replaceAll(Idioma::getText("daily_coins"), "{n}", std::to_string(coinsToUp));
}

void DailyCoinsManager::showToast(const std::string& text, double seconds) {
  auto& engine = Engine::current();
  if (engine.findWithTag(Util::TOAST_TAG)) return;
  platform::Element* root = engine.instantiate(TOAST_TEMPLATE);
  if (!root) return;
  if (platform::Element* toast = root->findDeep("Toast"))
    if (platform::Element* label = toast->findDeep("TextToast"))
      if (auto* l = label->getComponent<platform::Label>()) {
        l->setText(text);
        toastText_.reset(l);
      }
  if (auto* effect = root->getComponentInChildren<CoinsEffect>(true)) {
    effect->coinsUpMeter = coinsUpMeter;
    effect->award = award_;
  }
  startRoutine(Util::hideToasts(seconds));
}

void DailyCoinsManager::onDisable() {
  Idioma::unlisten(this);
  toastText_.reset();
  // Coins still in the air show at once (they are in the wallet already).
  if (award_) award_->settle();
  award_.reset();
}
