// A toast never hides a button the player may need: on every screen, at
// rest and while an answer is revealed, in a tall and a wide window.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "coins/CoinsHelper.h"
#include "modes/CanvasSelectTema.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/WallClock.h"
#include "screens/Screens.h"
#include "shell/GamePref.h"
#include "shell/Util.h"
#include "tests/questions/Banks.h"

using namespace platform;

namespace {
bool overlap(const RectF& a, const RectF& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The buttons the toast covers, one line each, empty when it covers none.
std::string covered(Engine& engine, const std::string& where) {
  std::ostringstream out;
  Element* toast = nullptr;
  for (Element* e : engine.findAllWithTag(Util::TOAST_TAG))
    if (e->name() == "Toast" && e->activeInHierarchy()) toast = e;
  if (!toast) return where + ": no toast shown\n";
  RectF t = toast->worldRect();
  Vec2 ref = engine.referenceSize();
  RectF screen{0, 0, ref.x, ref.y};
  for (Button* b : engine.findComponents<Button>()) {
    if (!b->isActiveAndEnabled()) continue;
    Image* face = b->targetGraphic();
    if (face && face->color.a <= 0.01f && face->sprite.empty()) continue;  // nothing drawn
    RectF r = b->element()->worldRect();
    if (r.w <= 0 || r.h <= 0 || !overlap(r, screen)) continue;  // folded away or off the screen
    if (overlap(r, t)) out << where << ": the toast covers " << b->element()->path() << "\n";
  }
  return out.str();
}
}  // namespace

TEST(ToastPlace, CoversNoVisibleButtonOnAnyScreen) {
  std::string failures;
  std::set<std::string> revealed;
  for (Vec2 window : {Vec2{540, 960}, Vec2{960, 540}}) {
    banks::Game game("es", 2);
    registerScreens(*game.engine);
    // Ads on (their banner has a button too); the daily award has been given.
    game.engine->prefs().setString("dailyCoins", std::to_string(WallClock::todayTicks()));
    game.engine->display().resize(static_cast<int>(window.x), static_cast<int>(window.y));
    std::string size = std::to_string(static_cast<int>(window.x)) + "x" + std::to_string(static_cast<int>(window.y));
    for (const std::string& screen : game.engine->screenNames()) {
      CoinsHelper::saveCoins(100);
      CanvasSelectTema::tema() = "historia";
      game.driver->open(screen);
      game.driver->seconds(1.0);
      std::string where = size + " " + screen;
      Util::showToast(nullptr, "Not enough coins", 2);
      game.driver->frames(1);
      failures += covered(*game.engine, where);
      // While an answer is revealed the report button shows as well.
      Element* answer = game.driver->find("Canvas/ButtonAnswer1");
      if (!answer || !answer->activeInHierarchy()) continue;
      revealed.insert(screen);
      game.driver->click("Canvas/ButtonAnswer1");
      game.driver->seconds(0.3);
      failures += covered(*game.engine, where + " revealed");
    }
  }
  EXPECT_TRUE(failures.empty()) << failures;
  // The question screens really showed their answers (else nothing was checked).
  for (const char* screen : {"GameSceneDiez", "GameSceneDuelo", "GameSceneLlamada", "GameSceneSabio"})
    EXPECT_TRUE(revealed.count(screen)) << screen;
}
