// At rest no button leaves the picture or lies over another, on any screen
// or dialog, in any language, in a tall and a wide window.
#include <gtest/gtest.h>

#include <sstream>

#include "coins/CoinsHelper.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/WallClock.h"
#include "screens/Screens.h"
#include "shell/GamePref.h"
#include "tests/questions/Banks.h"
#include "ui/DialogDefault.h"

using namespace platform;

namespace {
const char* const kLanguages[] = {"es", "en", "fr", "pt", "it", "de", "ca", "hu", "ru", "nl"};

// Climbs the parent chain from `e`, so an element counts as inside itself and a null `e` is inside
// nothing.
bool inside(Element* e, Element* ancestor) {
  for (Element* p = e; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

// One enabled image with alpha above 0.01, or one such label with text, is enough. Without this
// filter, invisible buttons would be reported as overlapping visible ones.
bool drawsSomething(Element* e) {
  for (Image* i : e->getComponentsInChildren<Image>())
    if (i->isActiveAndEnabled() && i->color.a > 0.01f) return true;
  for (Label* l : e->getComponentsInChildren<Label>())
    if (l->isActiveAndEnabled() && l->color.a > 0.01f && !l->text.empty()) return true;
  return false;
}

// The buttons that show (under `within` when given), with what each covers:
// one line per fault.
std::string faults(Engine& engine, const std::string& where, Element* within = nullptr) {
  std::ostringstream out;
  Vec2 ref = engine.referenceSize();
  std::vector<std::pair<Button*, RectF>> shown;
  for (Button* b : engine.findComponents<Button>()) {
    if (!b->isActiveAndEnabled() || (within && !inside(b->element(), within))) continue;
    if (!drawsSomething(b->element())) continue;
    RectF r = b->element()->worldRect();
    // True when some part of the button is within the picture. One wholly outside is skipped
    // below, while one that is partly out stays in the list and is reported.
    bool seen = r.x < ref.x && r.y < ref.y && r.x + r.w > 0 && r.y + r.h > 0;
    if (r.w <= 0 || r.h <= 0 || !seen) continue;  // folded away or slid off
    shown.push_back({b, r});
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    auto [b, r] = shown[i];
    // Faults of up to one reference unit are forgiven: a left edge at -0.8 passes, one at -1.5 is
    // reported.
    const float slack = 1;
    if (r.x < -slack || r.y < -slack || r.x + r.w > ref.x + slack || r.y + r.h > ref.y + slack)
      out << where << ": " << b->element()->path() << " leaves the picture (" << r.x << "," << r.y << " " << r.w
          << "x" << r.h << ")\n";
    // Comparing only with earlier entries tests each pair once and never a button with itself.
    for (size_t j = 0; j < i; ++j) {
      auto [o, q] = shown[j];
      if (inside(b->element(), o->element()) || inside(o->element(), b->element())) continue;
      // Length of the shared span, negative when the two are apart. Spans 100 to 150 and 140 to
      // 190 give 150 - 140 = 10. Both directions must exceed the slack, so buttons that merely
      // touch pass.
      float w = std::min(r.x + r.w, q.x + q.w) - std::max(r.x, q.x);
      float h = std::min(r.y + r.h, q.y + q.h) - std::max(r.y, q.y);
      if (w > slack && h > slack)
        out << where << ": " << b->element()->path() << " lies over " << o->element()->path() << "\n";
    }
  }
  return out.str();
}
}  // namespace

TEST(ButtonLayout, NoButtonLeavesThePictureOrLiesOverAnother) {
  std::string failures;
  for (Vec2 window : {Vec2{390, 844}, Vec2{844, 390}})
    for (const char* lang : kLanguages) {
      banks::Game game(lang, 2);
      registerScreens(*game.engine);
      game.engine->prefs().setString("dailyCoins", std::to_string(WallClock::todayTicks()));
      game.engine->display().resize(static_cast<int>(window.x), static_cast<int>(window.y));
      std::string size = std::to_string(static_cast<int>(window.x)) + "x" + std::to_string(static_cast<int>(window.y));
      for (const std::string& screen : game.engine->screenNames()) {
        // Saved again before each screen opens, so every layout is measured with a seven-digit
        // coin total.
        CoinsHelper::saveCoins(1234567);
        if (screen == "GameSceneDiez") {  // on a theme of this language's bank, as a player picks one
          game.driver->open("SelectTemaScene");
          game.driver->seconds(1.0);
          game.driver->click("Canvas/ButtonTema1");
        } else {
          game.driver->open(screen);
        }
        game.driver->seconds(1.0);
        std::string where = size + " " + lang + " " + screen;
        failures += faults(*game.engine, where);
        for (DialogDefault* d : game.engine->findComponents<DialogDefault>(true)) {
          Element* body = d->element();
          // Only hidden dialogs are opened here; the buttons of one already showing were measured
          // with the whole screen above.
          if (body->activeSelf()) continue;
          body->setActive(true);
          game.driver->seconds(0.5);
          // Limited to the dialog's own body, because the screen's buttons stay active behind it
          // and would count as covered.
          failures += faults(*game.engine, where + " dialog " + body->parent()->name(), body);
          // Closed again so that the next dialog is not measured with this one still open.
          body->setActive(false);
          game.driver->frames(1);
        }
      }
    }
  // Faults are gathered over all windows, languages and screens, so one run reports every one of
  // them.
  EXPECT_TRUE(failures.empty()) << failures;
}
