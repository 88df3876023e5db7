#pragma once
#include <chrono>
#include <string>

#include "coins/AdmobSmall.h"
#include "coins/CoinsHelper.h"
#include "coins/FullBanner.h"
#include "platform/WallClock.h"
#include "platform/sdk/DesktopAds.h"
#include "screens/Screens.h"
#include "shell/Logs.h"
#include "tests/support/TestEnv.h"

// The game with its advertising stand-ins, on a wall clock that moves with
// the game clock from a chosen local time, so pacing and dates are exact.
struct AdsGame : testing_support::EngineFixture {
  using Kind = platform::sdk::DesktopAds::Kind;
  using TimePoint = platform::WallClock::TimePoint;

  explicit AdsGame(TimePoint start = platform::WallClock::fromLocal(2026, 12, 24, 12, 0)) : base(start) {
    registerScreens(*engine);
    Logs::isDebug() = false;  // a debug build requests no banner
    engine->prefs().setInt("firts_time_coins_1", 1);
    engine->prefs().setString("IDIOMA", "es");
    platform::WallClock::setSource([this] {
      return base + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(engine->clock().unscaledTime()));
    });
  }
  platform::sdk::DesktopAds& ads() { return platform::sdk::DesktopAds::instance(); }
  bool showing(Kind k) { return ads().isShowing(k); }
  // Moves the device's clock, as a player changing the time would.
  void setClock(TimePoint t) {
    base = t - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                   std::chrono::duration<double>(engine->clock().unscaledTime()));
  }
  void todayAlreadyAwarded() {
    engine->prefs().setString("dailyCoins", std::to_string(platform::WallClock::todayTicks()));
  }

  TimePoint base;
};
