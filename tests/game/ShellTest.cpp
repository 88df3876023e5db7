/*
 * Drives the game's screens through a test engine and checks routes, back keys, stored
 * preferences, first run, log switches, singletons, platform ids and main-screen toasts. A test
 * prepares the preferences or screens it needs, sends clicks or keys through the driver, runs
 * frames, then reads the current screen or the store. Preferences belong to the engine's data
 * directory, while the interstitial counter and the debug switch are reached through static calls,
 * so the tests set those themselves.
 */
#include <gtest/gtest.h>

#include "coins/FullBanner.h"
#include "language/Idioma.h"
#include "platform/Button.h"
#include "screens/Screens.h"
#include "shell/App.h"
#include "shell/BackButton.h"
#include "shell/GamePref.h"
#include "shell/Logs.h"
#include "shell/Platform.h"
#include "shell/SceneManagerVorla.h"
#include "platform/Singleton.h"
#include "shell/TextSize.h"
#include "shell/Util.h"
#include "platform/WallClock.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::LogCapture;

namespace {
struct Shell : EngineFixture {
  Shell() {
    registerScreens(*engine);
    // The static call returns a reference to a shared counter, so requests from an earlier test
    // would carry over. Zeroing it lets a test expect an exact number from its own routes.
    FullBanner::interstitialRequests() = 0;
  }
  PreferenceStore& prefs() { return engine->prefs(); }
};
}  // namespace

TEST(Routes, GoToSceneStoresModePointsLevelInOrderAndOpensTheScreen) {
  struct Case {
    int game;
    const char* screen;
    int interstitials;
  };
  // Mode 2 is the odd row: it leads to SelectTemaScene instead of a game scene, and it alone
  // expects an interstitial request.
  for (Case c : {Case{1, "GameSceneSabio", 0}, Case{2, "SelectTemaScene", 1}, Case{3, "GameSceneDuelo", 0},
                 Case{4, "GameSceneLlamada", 0}, Case{5, "GameSceneCalculadora", 0}, Case{6, "GameSceneReto", 0},
                 Case{9, "GameSceneDiez", 0}}) {
    Shell s;
    s.prefs().setString("IDIOMA", "es");
    s.driver->open("MainScene");
    std::string pointsKey = "POINTS_TEMA_GAME" + std::to_string(c.game) + "es";
    // Points and level start at values the reset does not write (it leaves 0 and 1), so untouched
    // data cannot pass. For mode 2 the points key is POINTS_TEMA_GAME2es, while the level key
    // carries only the language. The later read falls back to -1, which tells a missing key from a
    // stored 0.
    s.prefs().setInt(pointsKey, 77);
    s.prefs().setInt("NIVELL_GAMEes", 6);
    SceneManagerVorla::goToScene(c.game);
    s.driver->frames(1);
    EXPECT_EQ(s.prefs().getInt("game_mode"), c.game);
    // The reset hit the new mode's key, which proves the mode was saved first.
    EXPECT_EQ(s.prefs().getInt(pointsKey, -1), 0) << c.game;
    EXPECT_EQ(s.prefs().getInt("NIVELL_GAMEes"), 1);
    EXPECT_EQ(s.engine->currentScreen(), c.screen);
    EXPECT_EQ(FullBanner::interstitialRequests(), c.interstitials) << c.game;
  }
}

TEST(Routes, SelectGameAndFinish) {
  Shell s;
  EXPECT_EQ(SceneManagerVorla::selectGame(0), "GameSceneDiez");
  EXPECT_EQ(SceneManagerVorla::selectGame(7), "GameSceneDiez");
  EXPECT_EQ(SceneManagerVorla::selectGame(2), "SelectTemaScene");
  s.driver->open("GameSceneDuelo");
  SceneManagerVorla::goToFinish();
  s.driver->frames(1);
  EXPECT_EQ(s.engine->currentScreen(), "FinishScene");
  EXPECT_EQ(FullBanner::interstitialRequests(), 1);  // asked even when none is due
  SceneManagerVorla::goToGameSceneDiez();
  s.driver->frames(1);
  EXPECT_EQ(s.engine->currentScreen(), "GameSceneDiez");
}

TEST(Routes, MainScreenModeButtonsOpenTheirScreens) {
  Shell s;
  s.driver->open("MainScene");
  s.driver->click("Canvas/ButtonMode2");
  EXPECT_EQ(s.engine->currentScreen(), "SelectTemaScene");
  EXPECT_EQ(GamePref::getGameMode(), 2);
  s.driver->click("Canvas/ButtonBack");  // placeholder screens go back to the main screen
  EXPECT_EQ(s.engine->currentScreen(), "MainScene");
  s.driver->click("Canvas/ButtonMode5");
  EXPECT_EQ(s.engine->currentScreen(), "GameSceneCalculadora");
  s.driver->key(Key::Escape);
  EXPECT_EQ(s.engine->currentScreen(), "MainScene");
}

TEST(BackKey, QuitsOnADeviceButNotInTheEditorAndOtherwiseOpensItsScene) {
  // Builds a screen S that holds just a BackButton under its canvas. An empty scene argument
  // leaves the component's own field untouched, so the third case below meets its default, which
  // leads to MainScene.
  auto build = [](Engine& e, bool quit, const std::string& scene) {
    e.registerScreen("S", [quit, scene](Element& root) {
      auto* b = root.addChild("Canvas")->addComponent<BackButton>();
      b->isQuitOnBack = quit;
      if (!scene.empty()) b->scene = scene;
    });
    e.registerScreen("Other", [](Element&) {});
  };
  {
    Shell s;
    build(*s.engine, true, "");
    s.driver->open("S");
    s.driver->key(Key::Escape);
    EXPECT_TRUE(s.engine->quitRequested());
  }
  {
    // The editor flag is an engine option, so this case builds its engine by hand. Locals are
    // destroyed in reverse order: the driver goes before the engine it drives, and the engine
    // before the directory with its data.
    testing_support::TempDir t;
    Engine::Options o;
    o.packageDir = testing_support::packageDir();
    o.dataDir = t.path();
    o.editor = true;
    Engine e(o);
    registerScreens(e);
    build(e, true, "");
    Driver d(e);
    d.open("S");
    d.key(Key::Escape);
    EXPECT_FALSE(e.quitRequested());
    EXPECT_EQ(e.currentScreen(), "S");
  }
  {
    Shell s;
    build(*s.engine, false, "");
    s.driver->open("S");
    s.driver->key(Key::Escape);
    EXPECT_EQ(s.engine->currentScreen(), "MainScene");
  }
  {
    Shell s;
    build(*s.engine, false, "Other");
    s.driver->open("S");
    s.driver->key(Key::Escape);
    EXPECT_EQ(s.engine->currentScreen(), "Other");
  }
}

TEST(BackKey, PressEventTriggerOpensOnPointerUp) {
  Shell s;
  s.engine->registerScreen("S", [](Element& root) {
    Element* c = root.addChild("Canvas");
    c->stretch();
    c->addChild("Go")->place(0, 0, 200, 200)->addComponent<ButtonPressEventTrigger>("FinishScene");
  });
  s.driver->open("S");
  Element* go = s.engine->find("Canvas/Go");
  s.engine->pressElement(go);
  // This frame gives a screen change asked for by the press time to happen, so the next check
  // would notice it.
  s.driver->frames(1);
  EXPECT_EQ(s.engine->currentScreen(), "S");  // a press alone does nothing
  s.engine->releaseElement(go);
  s.driver->frames(1);
  EXPECT_EQ(s.engine->currentScreen(), "FinishScene");
}

TEST(GamePrefs, KeysDefaultsAndBestScore) {
  Shell s;
  EXPECT_EQ(GamePref::getGameMode(), 0);
  EXPECT_EQ(GamePref::getNivell(), 1);
  EXPECT_EQ(GamePref::getPoints(), 0);
  EXPECT_EQ(GamePref::getBestScore(), 0);
  EXPECT_TRUE(Admob::isAdmob());

  s.prefs().setString("IDIOMA", "ca");
  GamePref::saveGameMode(5);
  EXPECT_EQ(GamePref::pointsKey(), "POINTS_TEMA_GAME5ca");
  EXPECT_EQ(GamePref::bestScoreKey(), "10ca");
  // Only a higher score replaces the stored one: the second 300 and the 120 leave 300 in place,
  // and 301 takes over.
  GamePref::saveBestScore(300);
  GamePref::saveBestScore(300);
  GamePref::saveBestScore(120);
  EXPECT_EQ(s.prefs().getInt("10ca"), 300);
  GamePref::saveBestScore(301);
  EXPECT_EQ(GamePref::getBestScore(), 301);

  s.prefs().setString("IDIOMA", "es");
  GamePref::saveGameMode(2);
  GamePref::saveNivell(4);
  GamePref::savePoints(900);
  EXPECT_EQ(s.prefs().getInt("NIVELL_GAMEes"), 4);
  EXPECT_EQ(s.prefs().getInt("POINTS_TEMA_GAME2es"), 900);
  // The language is part of the keys, so en finds no entry and yields the defaults, level 1 and 0
  // points. The es values stay in the store and come back with the language.
  s.prefs().setString("IDIOMA", "en");
  EXPECT_EQ(GamePref::getNivell(), 1);
  EXPECT_EQ(GamePref::getPoints(), 0);
  s.prefs().setString("IDIOMA", "es");
  EXPECT_EQ(GamePref::getNivell(), 4);
  EXPECT_EQ(GamePref::getPoints(), 900);

  Admob::setIsAdmob(false);
  EXPECT_FALSE(Admob::isAdmob());
  EXPECT_EQ(s.prefs().getInt("isAdmob", -1), 0);
}

TEST(StartUp, FirstRunGivesCoinsOnceAndStoresSpanish) {
  // The directory outlives both engines. The inner block closes the first one before the second
  // opens on the same data, as in two runs of the program.
  testing_support::TempDir data;
  {
    EngineFixture f(data.path());
    registerScreens(*f.engine);
    EXPECT_EQ(Idioma::getIdioma(), "en");  // nothing stored yet
    f.driver->open("MainScene");
    EXPECT_EQ(f.engine->prefs().getString("IDIOMA"), "es");
    // The welcome coins, and the first day's daily award in the wallet at
    // once (its ten coins still to fall on the counter).
    EXPECT_EQ(f.engine->prefs().getInt("game_coins"), 260);
    EXPECT_EQ(f.engine->prefs().getInt("firts_time_coins_1"), 1);
    // The label lags behind the store: 260 is saved already, but the ten coins of the award are
    // not yet counted on screen.
    EXPECT_EQ(f.driver->text("Canvas/Coins/TextCoins"), "250");
    f.engine->openScreen("MainScene");
    f.driver->frames(2);
    EXPECT_EQ(f.engine->prefs().getInt("game_coins"), 260);
  }
  EngineFixture again(data.path());
  registerScreens(*again.engine);
  again.engine->prefs().setString("IDIOMA", "fr");
  again.driver->open("MainScene");
  EXPECT_EQ(again.engine->prefs().getInt("game_coins"), 260);
  EXPECT_EQ(again.engine->prefs().getString("IDIOMA"), "fr");
}

TEST(StartUp, AdsFreeAndDebugSwitches) {
  Shell s;
  s.engine->registerScreen("Start", [](Element& root) {
    auto* app = root.addChild("Canvas")->addComponent<App>();
    app->isAdsFree = true;
    app->isDebugVorla = false;
  });
  // The capture starts before the screen opens, so the check for no lines also covers the opening
  // itself. With the switch off even error() writes nothing.
  LogCapture log;
  s.driver->open("Start");
  EXPECT_FALSE(Admob::isAdmob());
  EXPECT_FALSE(Logs::isDebug());
  Logs::info("info line");
  Logs::warn("warn line");
  Logs::error("error line");
  Logs::logList(std::vector<std::string>{"a"});
  EXPECT_TRUE(log.lines.empty());
  Logs::isDebug() = true;
  Logs::warn("now");
  Logs::logList(std::vector<std::string>{"x", "y"});
  EXPECT_TRUE(log.contains("<color=orange>now</color>"));
  EXPECT_TRUE(log.contains("-----------------\nCount items: 2\nx\ny\n-----------------"));
}

TEST(Singletons, TwoOnAScreenAreReplacedByAFreshOne) {
  // The type's name matters here: it appears in the error text and becomes the name of the element
  // that holds the new instance.
  struct Speaker : Component {};
  Shell s;
  s.engine->registerScreen("S", [](Element& root) {
    root.addChild("A")->addComponent<Speaker>();
    root.addChild("B")->addComponent<Speaker>();
  });
  s.driver->open("S");
  LogCapture log;
  Logs::isDebug() = false;  // the error is written whatever the switch says
  // The lookup meets two instances, logs the error, discards both elements and makes a new one. A
  // later call must return that same instance, not make another.
  Speaker* made = Singleton<Speaker>::mInstance();
  EXPECT_TRUE(log.contains("You have more than one Speaker in the scene. You only need 1, it's a singleton!"));
  s.driver->frames(1);
  EXPECT_EQ(s.engine->find("A"), nullptr);
  EXPECT_EQ(s.engine->find("B"), nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->element()->name(), "Speaker");
  EXPECT_EQ(Singleton<Speaker>::mInstance(), made);
  s.engine->openScreen("MainScene");
  s.driver->frames(1);
  // The pointer made is not followed after its screen has closed. Nor is it compared with next,
  // because a new object may get the old address; a live element is the proof.
  Speaker* next = Singleton<Speaker>::mInstance();  // the old one died with its screen
  EXPECT_NE(next, nullptr);
  EXPECT_TRUE(next->element()->isLive());
}

TEST(Platforms, DesktopIsNeitherAndroidNorIPhone) {
  Shell s;
  EXPECT_FALSE(Platform::isAndroid());
  EXPECT_FALSE(Platform::isIPhone());
  s.engine->app().setPlatformId("OSXEditor");
  EXPECT_TRUE(Platform::isIPhone());
  EXPECT_TRUE(Platform::isOSEditor());
  s.engine->app().setPlatformId("Android");
  EXPECT_TRUE(Platform::isAndroid());
}

TEST(TextSize, PressesInARowEachSayTheSizeChosen) {
  Shell s;
  s.prefs().setString("IDIOMA", "en");
  s.prefs().setString("dailyCoins", std::to_string(platform::WallClock::todayTicks()));  // no award toast
  s.driver->open("MainScene");
  s.driver->seconds(1);
  // Presses come 0.5 s apart while a toast lasts 1.5 s, so the second and third find the previous
  // toast still up and must replace its text. Three steps bring the size back to 0.
  for (const char* said : {"Large text", "Larger text", "Normal text"}) {
    s.driver->click("Canvas/ButtonTextSize");
    s.driver->seconds(0.5);
    EXPECT_EQ(s.driver->text("CanvasToast/Toast/TextToast"), said);
  }
  EXPECT_EQ(TextSize::get(), 0);
  s.driver->seconds(1.2);
  EXPECT_EQ(s.engine->findWithTag(Util::TOAST_TAG), nullptr) << "gone 1.5 s after the last press";
}

TEST(ModeHint, AHoldOnAnotherModeWhileTheHintShowsSaysThatMode) {
  Shell s;
  s.prefs().setString("IDIOMA", "en");
  s.prefs().setString("dailyCoins", std::to_string(platform::WallClock::todayTicks()));  // no award toast
  s.driver->open("MainScene");
  s.driver->seconds(1.5);
  // Presses on the centre of the element, holds for 0.7 s and lets go. The last frame gives a mode
  // started by the release time to show, which the later screen check rules out.
  auto hold = [&](const char* path) {
    platform::RectF r = s.driver->find(path)->worldRect();
    platform::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    s.engine->pointerMove(at);
    s.engine->pointerDown(at);
    s.driver->seconds(0.7);
    s.engine->pointerUp(at);
    s.driver->frames(1);
  };
  hold("Canvas/ButtonMode1");
  EXPECT_EQ(s.driver->text("CanvasToast/Toast/TextToast"), Idioma::getText("descripcion_modo_sabio"));
  hold("Canvas/ButtonMode3");
  EXPECT_EQ(s.driver->text("CanvasToast/Toast/TextToast"), Idioma::getText("descripcion_modo_duelo"));
  EXPECT_EQ(s.engine->currentScreen(), "MainScene") << "a hold starts no mode";
  // Since the first press, 0.7 + 0.7 + 2.0 = 3.4 s have passed after this wait, and 4.0 s after
  // the next one. The hint survives the first and not the second, so its time runs from the second
  // hold.
  s.driver->seconds(2.0);
  EXPECT_NE(s.engine->findWithTag(Util::TOAST_TAG), nullptr) << "the second hold's time started afresh";
  s.driver->seconds(0.6);
  EXPECT_EQ(s.engine->findWithTag(Util::TOAST_TAG), nullptr);
}
