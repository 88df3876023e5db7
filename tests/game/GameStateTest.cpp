/*
 * Checks that the parts of a GameState are made on demand and destroyed in reverse order, and that
 * values reached through static accessors end with their engine. The first test lets two small
 * structs write to a shared list from their destructors. The second changes values across many
 * modules under one engine, closes its scope, and reads the defaults under a new one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "coins/CoinsHelper.h"
#include "coins/FullBanner.h"
#include "language/Idioma.h"
#include "messages/DialogNotification.h"
#include "modes/CanvasSelectTema.h"
#include "modes/GameMode.h"
#include "platform/Animator.h"
#include "platform/GameState.h"
#include "platform/Label.h"
#include "platform/WallClock.h"
#include "questions/DataBaseAccess.h"
#include "screens/Screens.h"
#include "shell/Logs.h"
#include "shell/Util.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {
// Global so that it outlives the GameState whose destruction it records.
std::vector<std::string> gone;
struct First {
  int n = 7;
  ~First() { gone.push_back("first"); }
};
struct Second {
  GameState* state = nullptr;
  // Uses the older part on its way out: that one is still there.
  ~Second() { gone.push_back("second sees " + std::to_string(state ? state->get<First>().n : -1)); }
};
}  // namespace

TEST(GameState, PartsAreMadeOnFirstUseAndGoLastMadeFirst) {
  gone.clear();
  {
    GameState state;
    EXPECT_EQ(state.get<First>().n, 7);
    state.get<First>().n = 9;
    // First was made above and Second is made here, so Second is destroyed first and can still
    // read the 9.
    state.get<Second>().state = &state;
    EXPECT_EQ(&state.get<First>(), &state.get<First>());
    EXPECT_EQ(state.get<First>().n, 9);
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"second sees 9", "first"}));
}

// What one game leaves behind goes with its engine: the next engine (the
// next run, the next test) starts from the defaults.
TEST(GameState, ANewEngineStartsFresh) {
  // Taken before the clock is set to 2001, so the last check fails if that source survives the
  // engine.
  const auto realNow = std::chrono::system_clock::now();
  {
    EngineFixture f;
    registerScreens(*f.engine);
    testing_support::withoutAdsAndDailyAward(*f.engine);
    f.driver->open("MainScene");
    f.driver->frames(2);
    // These three must be set now, or finding them empty later would prove nothing.
    ASSERT_NE(CoinsHelper::textCoinsStatic().get(), nullptr);
    ASSERT_NE(FullBanner::instance().get(), nullptr);
    ASSERT_GT(Idioma::tableSize(), 0u);
    GameMode::score() = 1200;
    CanvasSelectTema::tema() = "Historia";
    DataBaseAccess::respostes().push_back("Roma");
    FullBanner::interstitialRequests() = 3;
    DialogNotification::shaMostrat() = true;
    Util::lastOpenedUrl() = "https://example.org";
    Logs::isDebug() = false;
    Label::textScale() = 1.4f;
    SoundSource::globalMute() = true;
    WallClock::setSource([] { return WallClock::fromLocal(2001, 1, 1); });
  }
  // No screen is opened on this engine, so nothing refills the values before they are read.
  EngineFixture f;
  EXPECT_EQ(CoinsHelper::textCoinsStatic().get(), nullptr);
  EXPECT_EQ(FullBanner::instance().get(), nullptr);
  EXPECT_EQ(Idioma::tableSize(), 0u);
  EXPECT_EQ(GameMode::score(), 0);
  EXPECT_FALSE(CanvasSelectTema::tema().has_value());
  EXPECT_TRUE(DataBaseAccess::respostes().empty());
  EXPECT_EQ(FullBanner::interstitialRequests(), 0);
  EXPECT_FALSE(DialogNotification::shaMostrat());
  EXPECT_EQ(Util::lastOpenedUrl(), "");
  EXPECT_TRUE(Logs::isDebug());
  EXPECT_EQ(Label::textScale(), 1.0f);
  EXPECT_FALSE(SoundSource::globalMute());
  EXPECT_GE(WallClock::now(), realNow);
}
