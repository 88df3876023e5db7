// In every dialog of every screen the main button is the strong one and a
// refusing or postponing one is quieter, and both stay readable.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "screens/Screens.h"
#include "tests/questions/Banks.h"
#include "tests/support/Contrast.h"
#include "ui/DialogDefault.h"

using namespace platform;
using testing_support::contrast;

namespace {
Color face(Button& b) {
  Color c = b.targetGraphic()->color * b.colors.normal;
  c.a = 1;
  return c;
}
}  // namespace

TEST(DialogButtons, SecondaryButtonsAreQuieterAndEveryButtonIsReadable) {
  banks::Game game("es", 2);
  registerScreens(*game.engine);
  testing_support::withoutAdsAndDailyAward(*game.engine);
  // The buttons that refuse or postpone, by dialog; every other one is a main button.
  const std::map<std::string, std::set<std::string>> secondary = {
      {"DialogRateUs", {"ButtonNoThanks"}},
      {"DialogNotification", {"Button0", "Button1"}},
      {"DialogAbout", {}},
      {"DialogChangeLanguage", {}},
  };
  std::set<std::string> seen;
  std::ostringstream failures;
  for (const std::string& screen : game.engine->screenNames()) {
    game.driver->open(screen);
    game.driver->frames(2);
    for (DialogDefault* d : game.engine->findComponents<DialogDefault>(true)) {
      Element* body = d->element();
      std::string name = body->parent()->name();
      seen.insert(name);
      body->setActive(true);  // styled when first shown
      game.driver->frames(1);
      auto quietNames = secondary.count(name) ? secondary.at(name) : std::set<std::string>{};
      std::vector<Button*> mains, quiets;
      for (Button* b : body->getComponentsInChildren<Button>(true)) {
        std::string where = screen + " " + b->element()->path();
        bool quiet = quietNames.count(b->element()->name()) > 0;
        (quiet ? quiets : mains).push_back(b);
        if (quiet != (b->element()->getComponent<DialogButtonQuiet>() != nullptr))
          failures << where << ": should " << (quiet ? "" : "not ") << "look secondary\n";
        if (Label* l = b->element()->getComponentInChildren<Label>(true); l && contrast(l->color, face(*b)) < 3.0)
          failures << where << ": text contrast " << contrast(l->color, face(*b)) << "\n";
      }
      for (Button* m : mains)
        for (Button* q : quiets) {
          // Told apart at a glance: the faces differ as much as large text from its ground.
          if (contrast(face(*m), face(*q)) < 3.0)
            failures << screen << " " << name << ": " << m->element()->name() << " and " << q->element()->name()
                     << " look alike\n";
        }
      body->setActive(false);
    }
  }
  for (const auto& [name, quiet] : secondary) EXPECT_TRUE(seen.count(name)) << name << " was not found on any screen";
  EXPECT_TRUE(failures.str().empty()) << failures.str();
}
