#include <gtest/gtest.h>

#include "modes/CanvasSelectTema.h"
#include "modes/Timer.h"
#include "platform/Driver.h"
#include "shell/GamePref.h"
#include "tests/modes/ModePlay.h"

// N seconds of game time take N seconds whatever the frame rate: the wise
// mode's minute and the ten-question mode's 30 s question clock run out one
// start delay (1 s) plus their length after their screen opens.
TEST(ClockRate, GameClocksKeepTimeAtEveryFrameRate) {
  struct Clock {
    const char* screen;
    int mode;
    int length;
  };
  for (int fps : {30, 60, 144}) {
    for (Clock c : {Clock{"GameSceneSabio", 1, 60}, Clock{"GameSceneDiez", 2, 30}}) {
      SCOPED_TRACE(std::string(c.screen) + " at " + std::to_string(fps) + " frames a second");
      ModePlay g(0);
      platform::Driver driver(*g.engine, 1.0 / fps);
      GamePref::saveGameMode(c.mode);
      CanvasSelectTema::tema() = "historia";
      driver.open(c.screen);
      double opened = g.engine->clock().time();
      Timer* timer = g.engine->find("Canvas")->getComponent<Timer>();
      ASSERT_NE(timer, nullptr);
      ASSERT_EQ(timer->timeSeconds, c.length);
      while (!timer->isTimeFinish && g.engine->clock().time() - opened < 2 * c.length) driver.frames(1);
      double took = g.engine->clock().time() - opened;
      EXPECT_NEAR(took, c.length + 1, 2.0 / fps);
    }
  }
}
