#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Image.h"
#include "platform/sdk/DesktopAds.h"
#include "shell/GameModes.h"
#include "shell/GamePref.h"
#include "tests/modes/ModePlay.h"
#include "tests/modes/seventh/CanvasGameSprint.h"

using namespace platform;

void buildGameSceneSprint(Element& root);

namespace {
// A seventh mode is one row of the table plus its mode and screen files.
GameModeInfo sprintRow() {
  return {.number = 7, .firstScreen = CanvasGameSprint::screen, .gameScreen = CanvasGameSprint::screen,
          .buildGameScreen = buildGameSceneSprint, .leaderboard = "leaderboard_sprint",
          .achievements = {{0, "achievement_supera_sprint"}}, .picture = "logo.svg", .titleTag = "modo_sprint",
          .color = Color::rgba(0x20, 0x90, 0xC0)};
}

bool overlap(RectF a, RectF b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }
}  // namespace

TEST(SeventhMode, TheMainScreenLaysItOutAndItPlaysToTheFinish) {
  ModePlay g(0);
  GameModes::add(sprintRow());
  g.driver->open("MainScene");
  g.driver->seconds(1.0);  // the buttons have slid into place

  // Seven buttons within the screen, apart from each other and from the
  // sign-in panel; the seventh alone in the middle of its row.
  std::vector<RectF> rects;
  for (int mode = 1; mode <= 7; ++mode) rects.push_back(g.driver->require("Canvas/ButtonMode" + std::to_string(mode)).worldRect());
  RectF screen = g.driver->require("Canvas").worldRect();
  RectF signIn = g.driver->require("Canvas/SignInPanel").worldRect();
  for (size_t i = 0; i < rects.size(); ++i) {
    SCOPED_TRACE("mode " + std::to_string(i + 1));
    EXPECT_GE(rects[i].x, screen.x);
    EXPECT_LE(rects[i].x + rects[i].w, screen.x + screen.w);
    EXPECT_GE(rects[i].y, screen.y);
    EXPECT_LE(rects[i].y + rects[i].h, screen.y + screen.h);
    EXPECT_FALSE(overlap(rects[i], signIn));
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(rects[i], rects[j])) << "and mode " << j + 1;
  }
  EXPECT_NEAR(rects[6].center().x, screen.center().x, 1e-3);
  // Its house advertisement is offered with the others.
  auto creatives = sdk::DesktopAds::instance().creatives();
  EXPECT_TRUE(std::any_of(creatives.begin(), creatives.end(), [](const sdk::HouseCreative& c) { return c.picture == "logo.svg" && c.title == "modo_sprint"; }));

  // Key 7 starts it; both questions answered right lead to the finish screen.
  g.driver->key(Key::Digit7);
  g.driver->frames(1);
  ASSERT_EQ(g.engine->currentScreen(), CanvasGameSprint::screen);
  EXPECT_EQ(GamePref::getGameMode(), 7);
  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(g.engine->currentScreen(), CanvasGameSprint::screen);
    EXPECT_EQ(g.driver->text("Canvas/Nivell"), std::to_string(level) + "/2");
    EXPECT_EQ(g.engine->find("Canvas/ButtonAnswer4"), nullptr);
    g.driver->click(ModePlay::answerPath(g.correct()));
    g.untilNextScreen();
  }
  ASSERT_EQ(g.engine->currentScreen(), "FinishScene");
  EXPECT_GT(GamePref::getPoints(), 0);
  EXPECT_EQ(GamePref::getCorrectes(), 2);
  EXPECT_EQ(g.driver->require("Canvas/Card/ImageTema").getComponent<Image>()->sprite, "logo.svg");
}
