/*
 * Checks the side menu, the dialogs it opens and the Enter key in dialogs. MenuOnly holds just the
 * menu and steps its panel frame by frame, while Main runs the real main screen and clicks through
 * it. The panel rests at y 55 when it is up and out of the way, and at -725 when it is down and
 * its entries can be used. isOpen reads the other way round from what one expects: true means up,
 * false means down. It flips as soon as a toggle starts, so tests wait half a second before they
 * check where the panel came to rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "language/Idioma.h"
#include "platform/Layer.h"
#include "ui/Kit.h"
#include "screens/Screens.h"
#include "shell/Util.h"
#include "tests/support/TestEnv.h"
#include "ui/ButtonDropdown.h"
#include "ui/DialogFrame.h"
#include "ui/SideMenu.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {
// The menu alone on a screen, animated or not.
struct MenuOnly : EngineFixture {
  ButtonDropdown* menu = nullptr;
  explicit MenuOnly(bool animated) {
    engine->registerScreen("S", [this, animated](Element& root) {
      Element* canvas = kit::canvas(root);
      menu = ui::sideMenu(canvas);
      // Set while the screen is being built, so the first toggle already moves in the chosen way.
      menu->isMoviment = animated;
    });
    driver->open("S");
  }
  float y() const { return menu->panelPosition().y; }
  // Fixed steps until the panel rests; the positions on the way.
  std::vector<float> slide() {
    std::vector<float> ys{y()};
    // Stops once the last three positions are equal and at least three steps were made, so a
    // single still frame at the start does not end the run. The limit of 200 steps keeps a panel
    // that never rests from hanging the test.
    for (int i = 0; i < 200; ++i) {
      engine->frame(Clock::kFixedStep);
      ys.push_back(y());
      if (ys.size() > 3 && ys.back() == ys[ys.size() - 2] && ys.back() == ys[ys.size() - 3]) break;
    }
    return ys;
  }
};

struct Main : EngineFixture {
  Main() {
    registerScreens(*engine);
    testing_support::withoutAdsAndDailyAward(*engine);
    // The prefs are written before the screen opens, so it is built with them; the text checks
    // below count on English.
    engine->prefs().setString("IDIOMA", "en");
    engine->prefs().setInt("firts_time_coins_1", 1);
    driver->open("MainScene");
    driver->frames(2);
  }
  ButtonDropdown* menu() { return engine->find("Canvas/Menu")->getComponent<ButtonDropdown>(); }
  // Looks at the dialog's Body, since that is the part switched on and off. The path must exist,
  // as the result of find is used unchecked.
  bool shown(const std::string& dialog) { return engine->find("Canvas/Dialogs/" + dialog + "/Body")->activeSelf(); }
};
}  // namespace

TEST(SideMenu, WithoutAnimationThePanelJumpsBetweenItsTwoPlaces) {
  MenuOnly m(false);
  EXPECT_FLOAT_EQ(m.y(), 55);
  m.menu->MovePanel();
  EXPECT_FLOAT_EQ(m.y(), -725);
  m.menu->MovePanel();
  EXPECT_FLOAT_EQ(m.y(), 55);
  // closeMenu hides the dropped panel where it is; the next toggle shows it again.
  m.menu->MovePanel();
  m.menu->closeMenu();
  EXPECT_FALSE(m.menu->panelDropdown->activeSelf());
  EXPECT_FLOAT_EQ(m.y(), -725);
  m.menu->MovePanel();
  EXPECT_TRUE(m.menu->panelDropdown->activeSelf());
  EXPECT_FLOAT_EQ(m.y(), -725);
}

TEST(SideMenu, AnimatedPanelSnapsThenSlidesInStepsOfAtMostFiftyUnits) {
  MenuOnly m(true);
  m.menu->panelDropdown->anchoredPosition.y = 300;  // somewhere else: the toggle snaps it up
  m.menu->MovePanel();
  EXPECT_FLOAT_EQ(m.y(), 55);
  // This frame is run outside slide(), so the list of positions starts when the delay is over.
  m.engine->frame(Clock::kFixedStep);  // the delay of 0 ends on the next frame
  auto ys = m.slide();
  EXPECT_FLOAT_EQ(ys.back(), -725);
  int moving = 0;
  for (size_t i = 1; i < ys.size(); ++i) {
    EXPECT_LE(ys[i], ys[i - 1]) << "step " << i;  // only downwards
    EXPECT_LE(ys[i - 1] - ys[i], 50.0f + 1e-3f) << "step " << i;
    if (ys[i] != ys[i - 1]) ++moving;
  }
  // The way from 55 to -725 is 780 units, and 780 / 50 = 15.6, so at least 16 steps are needed.
  // The upper bound leaves room for two more.
  EXPECT_GE(moving, 16);
  EXPECT_LE(moving, 18);
  EXPECT_FALSE(m.menu->isOpen);  // down, i.e. shown
}

TEST(SideMenu, ToggleDuringASlideSnapsDownAndSlidesBackUp) {
  MenuOnly m(true);
  m.menu->MovePanel();
  // Six steps of at most 50 units cover no more than 300, so the panel is at -245 or higher and
  // still on its way when the second toggle comes.
  for (int i = 0; i < 6; ++i) m.engine->frame(Clock::kFixedStep);
  float mid = m.y();
  EXPECT_LT(mid, 0);
  EXPECT_GT(mid, -725);
  m.menu->MovePanel();
  // The broken-off slide is finished at once by a jump to its end, and the way back starts from
  // there, not from the middle.
  EXPECT_FLOAT_EQ(m.y(), -725);
  auto ys = m.slide();
  EXPECT_FLOAT_EQ(ys.back(), 55);
  EXPECT_TRUE(m.menu->isOpen);
  // Closing a closed menu leaves it closed.
  m.menu->closeMenu();
  m.slide();
  EXPECT_FLOAT_EQ(m.y(), 55);
}

TEST(SideMenu, EveryEntryClosesTheMenuAndDoesItsJob) {
  struct Case {
    const char* button;
    std::string url;      // what the platform was asked to open ("" none)
    const char* dialog;   // what opened over the screen
  };
  const Case cases[] = {
      {"ButtonShare", "", nullptr},  // a desktop copies the text instead
      {"ButtonRate", "market://details?id=com.vorla.trivia", nullptr},
      {"ButtonSendMail", "mailto:support@vorlagames.com?subject=Game%20bugs&body=", nullptr},
      {"ButtonMyAPPs", "market://search?q=pub:Vorla+Games", nullptr},
      {"ButtonAbout", "", "DialogAbout"},
      {"ButtonLanguage", "", "DialogChangeLanguage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Main m;
    // The last address outlives a single case, so it is cleared here; otherwise an entry that
    // opens nothing would show the address of the one before.
    Util::lastOpenedUrl().clear();
    m.driver->click("Canvas/Menu/ButtonMenu");
    m.driver->seconds(0.5);
    EXPECT_FALSE(m.menu()->isOpen);
    m.driver->click(std::string("Canvas/Menu/VerticalLayout/") + c.button);
    EXPECT_TRUE(m.menu()->isOpen);
    // Only the beginning is compared, because the mail address may go on after "body=" with text
    // the table does not list.
    if (c.url.empty()) EXPECT_EQ(Util::lastOpenedUrl(), "");
    else EXPECT_EQ(Util::lastOpenedUrl().substr(0, c.url.size()), c.url);
    // Both dialogs are checked for each entry, so one opened by mistake is caught too. The null
    // test comes first because a std::string must not be made from a null pointer.
    for (const char* d : {"DialogAbout", "DialogChangeLanguage"}) EXPECT_EQ(m.shown(d), c.dialog && d == std::string(c.dialog)) << d;
    m.driver->seconds(0.5);
    EXPECT_FLOAT_EQ(m.menu()->panelPosition().y, 55);
  }
}

TEST(SideMenu, WhileDownItTakesKeysAndPressesAndEscapeClosesIt) {
  Main m;
  m.driver->click("Canvas/Menu/ButtonMenu");
  m.driver->seconds(0.5);
  m.driver->key(Key::Digit1);  // would start a mode
  // A screen change may still be waiting to happen, so the pending screen is checked as well as
  // the current one.
  EXPECT_EQ(m.engine->pendingScreen(), "");
  EXPECT_EQ(m.engine->currentScreen(), "MainScene");
  EXPECT_THROW(m.driver->click("Canvas/ButtonMode1"), std::runtime_error);
  m.driver->key(Key::Escape);  // closes the menu, does not quit
  EXPECT_FALSE(m.engine->quitRequested());
  EXPECT_TRUE(m.menu()->isOpen);
  m.driver->seconds(0.5);
  // A press beside the panel closes it too.
  m.driver->click("Canvas/Menu/ButtonMenu");
  m.driver->seconds(0.5);
  m.driver->click("Canvas/Menu/MenuShade");
  EXPECT_TRUE(m.menu()->isOpen);
  m.driver->seconds(0.5);
  // With the panel up the menu's layer is switched off, which gives keys and presses back to the
  // screen.
  EXPECT_EQ(m.engine->find("Canvas/Menu")->getComponent<Layer>()->isActiveAndEnabled(), false);
}

TEST(SideMenu, TheMenuButtonAnswersAPressWhileThePanelSlidesUp) {
  Main m;
  // Presses where the player's finger lands, not handed to an element.
  auto press = [&](const std::string& path) {
    // The centre is read anew for each press, so a moving entry is hit where it is at that moment.
    Vec2 c = m.engine->find(path)->worldRect().center();
    m.engine->pointerDown(c);
    m.engine->pointerUp(c);
    m.driver->frames(1);
  };
  press("Canvas/Menu/ButtonMenu");
  m.driver->seconds(0.5);
  ASSERT_FALSE(m.menu()->isOpen);
  press("Canvas/Menu/VerticalLayout/ButtonShare");
  m.driver->frames(2);
  ASSERT_TRUE(m.menu()->isOpen);
  // Makes sure that the panel is still sliding here; if it had arrived, the presses below would
  // prove nothing about the slide.
  ASSERT_LT(m.menu()->panelPosition().y, 55) << "the panel is up already";
  // The entries on their way up take no press; the menu button brings them down again.
  Util::lastOpenedUrl().clear();
  press("Canvas/Menu/VerticalLayout/ButtonRate");
  EXPECT_EQ(Util::lastOpenedUrl(), "");
  EXPECT_TRUE(m.menu()->isOpen);
  press("Canvas/Menu/ButtonMenu");
  EXPECT_FALSE(m.menu()->isOpen);
  m.driver->seconds(0.5);
  EXPECT_FALSE(m.menu()->isOpen);
  EXPECT_FLOAT_EQ(m.menu()->panelPosition().y, -725);
  // Escape reaches the open menu again and closes it.
  m.driver->key(Key::Escape);
  EXPECT_TRUE(m.menu()->isOpen);
  EXPECT_FALSE(m.engine->quitRequested());
}

TEST(SideMenu, ShowingTheMenuPutsTheTimeScaleBackToNormal) {
  MenuOnly m(true);
  m.engine->clock().setTimeScale(0);
  Element* menu = m.engine->find("Canvas/Menu");
  // Hiding and showing the menu again is what triggers the reset; the time scale was set to 0 just
  // before.
  menu->setActive(false);
  menu->setActive(true);
  EXPECT_DOUBLE_EQ(m.engine->clock().timeScale(), 1);
}

TEST(AboutDialog, ShowsTheBuildsNameVersionAndMakerAndOkHidesIt) {
  Main m;
  m.driver->click("Canvas/Menu/ButtonMenu");
  m.driver->seconds(0.5);
  m.driver->click("Canvas/Menu/VerticalLayout/ButtonAbout");
  const std::string card = "Canvas/Dialogs/DialogAbout/Body/ImageBackground/";
  EXPECT_EQ(m.driver->text(card + "TextAppName"), "Vorla Trivia");
  EXPECT_EQ(m.driver->text(card + "TextVersion"), "1.0.0");
  EXPECT_EQ(m.driver->text(card + "TextDeveloped"), "Vorla Games");
  EXPECT_EQ(m.driver->text(card + "ButtonOK"), "OK");
  EXPECT_EQ(m.engine->find(card + "ImageAppLogo")->getComponent<Image>()->sprite, "logo.svg");
  m.driver->key(Key::Digit2);  // the screen under the dialog hears no keys
  EXPECT_EQ(m.engine->currentScreen(), "MainScene");
  m.driver->click(card + "ButtonOK");
  EXPECT_FALSE(m.shown("DialogAbout"));
}

TEST(LanguageList, NamesTheTenLanguagesAndSwitchesToOne) {
  Main m;
  ASSERT_TRUE(ui::openDialog("DialogChangeLanguage"));
  const std::string grid = "Canvas/Dialogs/DialogChangeLanguage/Body/ImageBackground/GridLayout/";
  EXPECT_EQ(m.driver->text(grid + "ButtonHU"), "Magyar");
  EXPECT_EQ(m.driver->text(grid + "ButtonRU"), "Русский");
  m.driver->click(grid + "ButtonFR");
  EXPECT_EQ(Idioma::getIdioma(), "fr");
  // The text belongs to the screen behind the dialog, so the new language reaches what is already
  // on show, without opening the screen again.
  EXPECT_EQ(m.driver->text("Canvas/ButtonMode6"), "Défi");
  EXPECT_TRUE(m.shown("DialogChangeLanguage"));  // stays open after a choice
}

TEST(Dialogs, EnterPressesTheMainButtonOfTheDialogOnTop) {
  Main m;
  for (const char* dialog : {"DialogAbout", "DialogChangeLanguage"}) {
    ASSERT_TRUE(ui::openDialog(dialog));
    m.driver->frames(1);
    m.driver->key(Key::Enter);
    m.driver->frames(1);
    EXPECT_FALSE(m.shown(dialog)) << dialog;
    EXPECT_EQ(m.engine->currentScreen(), "MainScene");
  }
  // The rate dialog's main button is "rate now": it goes to the store.
  Util::lastOpenedUrl().clear();
  // Both prefs must be in place before MainScene is opened again, since the rate dialog comes up
  // with the screen.
  m.engine->prefs().setInt("LaunchCount1", 20);
  m.engine->prefs().setFloat("FirtsLaunch", 1);  // long ago
  m.driver->open("MainScene");
  m.driver->frames(2);
  ASSERT_TRUE(m.shown("DialogRateUs"));
  m.driver->key(Key::Enter);
  m.driver->frames(1);
  EXPECT_FALSE(m.shown("DialogRateUs"));
  EXPECT_FALSE(Util::lastOpenedUrl().empty());
}
