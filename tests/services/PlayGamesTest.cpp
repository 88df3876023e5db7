/*
 * Runs the sign-in, achievement and leaderboard code against LocalGameServices, on a small screen
 * that holds the elements PlayGames switches between. A sign-in is answered on a later frame, so
 * the tests step frames between an action and its check. The answer sets which element shows and
 * what automaticSignIN stores: 0 keeps the automatic attempt for later screens, 1 leaves signing
 * in to the button. Achievements and scores depend on the stored game mode, so saveGameMode has to
 * come before a report. Tests of what lasts open a second engine on the same data folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "language/Idioma.h"
#include "platform/Button.h"
#include "platform/Driver.h"
#include "platform/Label.h"
#include "platform/sdk/GameServices.h"
#include "screens/Screens.h"
#include "services/GPSID.h"
#include "services/PlayGames.h"
#include "shell/GamePref.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using platform::sdk::LocalGameServices;
using testing_support::EngineFixture;

namespace {
// Base classes are built in order: the folder exists before the engine.
struct Folder {
  // Filled only when no folder was passed in. Bases are destroyed in reverse order, so it outlives
  // the engine that uses it.
  std::unique_ptr<testing_support::TempDir> own;
  // Called while the arguments of the second base are worked out, and it writes to `own`. Folder
  // must therefore stay the first base, or the member would not be constructed yet.
  std::filesystem::path pick(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    own = std::make_unique<testing_support::TempDir>();
    return own->path();
  }
};

// A screen with two alternatives: "Panel" for a signed-in player and "SignIn" for anyone else.
// Passing a folder lets one Panel after another work on the same stored data.
struct Panel : Folder, EngineFixture {
  explicit Panel(const std::filesystem::path& data = {}) : Folder(), EngineFixture(pick(data)) {
    engine->registerScreen("S", [](Element& root) {
      Element* c = root.addChild("Canvas");
      Element* panel = c->addChild("Panel");
      // Wired as the main screen wires them.
      panel->addChild("ButtonLeaderBoard")->addComponent<Button>()->addListener([] {
        PlayGames::showLeaderBoardStatic();
      });
      panel->addChild("ButtonArchievements")->addComponent<Button>()->addListener([] {
        PlayGames::showArchivementsStatic();
      });
      Element* signIn = c->addChild("SignIn");
      signIn->addComponent<Button>()->addListener([] { PlayGames::InicioSesionGooglePlayStatic(); });
      // Both references are set after addComponent returns, so PlayGames cannot use them while it
      // is being constructed.
      auto* pg = c->addComponent<PlayGames>();
      pg->panelIsSignIn = panel;
      pg->buttonSignIn = signIn;
    });
    // Has neither the panel nor the button, so opening it takes both away while an answer may
    // still be pending.
    engine->registerScreen("Empty", [](Element&) {});
  }
  LocalGameServices& client() { return LocalGameServices::instance(); }
  bool panelShown() { return engine->find("Canvas/Panel")->activeSelf(); }
  bool signInShown() { return engine->find("Canvas/SignIn")->activeSelf(); }
};
}  // namespace

TEST(SignIn, FirstStartTriesAndSuccessKeepsTryingAutomatically) {
  Panel p;
  p.engine->openScreen("S");
  EXPECT_FALSE(p.panelShown());  // not signed in yet: the button shows
  EXPECT_TRUE(p.signInShown());
  p.driver->frames(1);  // start: automatic sign-in
  EXPECT_EQ(p.engine->prefs().getInt("isFirtstTimeAutomatic"), 1);
  // Tested with hasKey because 0 is itself a meaningful value here.
  EXPECT_FALSE(p.engine->prefs().hasKey("automaticSignIN"));  // nothing stored before the answer
  p.driver->frames(2);  // the result arrives on a later frame
  EXPECT_EQ(p.engine->prefs().getInt("automaticSignIN"), 0);
  EXPECT_TRUE(p.panelShown());
  EXPECT_FALSE(p.signInShown());
  p.engine->openScreen("S");
  EXPECT_TRUE(p.panelShown()) << "signed in on an earlier screen: no sign-in button flashes";
  EXPECT_FALSE(p.signInShown());
  p.driver->frames(3);
  // Being signed in already does not hold back the automatic attempt: two openings of the screen,
  // two attempts.
  EXPECT_EQ(p.client().signInAttempts(), 2);
}

TEST(SignIn, CancelledAttemptStaysQuietUntilTheButtonSucceeds) {
  Panel p;
  // The scripted outcome serves one attempt. The click further down succeeds without a new script.
  p.client().scriptSignIn(LocalGameServices::SignInOutcome::Cancelled);
  p.driver->open("S");
  p.driver->frames(3);
  EXPECT_FALSE(p.panelShown());
  EXPECT_EQ(p.engine->prefs().getInt("automaticSignIN"), 1);
  p.driver->open("S");
  p.driver->frames(3);
  EXPECT_EQ(p.client().signInAttempts(), 1);  // no automatic attempt
  p.driver->click("Canvas/SignIn");
  p.driver->frames(2);
  EXPECT_TRUE(p.panelShown());
  EXPECT_EQ(p.engine->prefs().getInt("automaticSignIN"), 0);
  p.driver->open("S");
  p.driver->frames(3);
  // The three are the cancelled automatic attempt, the click, and the automatic attempt that its
  // success allowed again. The second opening added none.
  EXPECT_EQ(p.client().signInAttempts(), 3);
}

TEST(SignIn, ResultAfterTheScreenClosedOnlyChangesTheStoredValue) {
  Panel p;
  p.driver->open("S");  // the automatic attempt is on its way
  // The screen is replaced before the answer comes, so the answer must be stored without touching
  // the closed screen's elements.
  p.engine->openScreen("Empty");
  p.driver->frames(3);
  EXPECT_EQ(p.engine->prefs().getInt("automaticSignIN"), 0);
  EXPECT_TRUE(p.client().isAuthenticated());
}

TEST(SignIn, LeavingBeforeTheAnswerKeepsAutomaticSignIn) {
  testing_support::TempDir data;
  {
    // The inner block ends the first engine before the second one opens the same folder.
    Panel p(data.path());
    p.driver->open("S");
    p.driver->frames(3);  // signed in
    // This opening starts another attempt that is still unanswered at the quit. The 0 stored by
    // the first success has to survive it.
    p.driver->open("S");  // back on a screen with the panel, then the game quits
    p.engine->notifyQuit();
  }
  Panel again(data.path());
  EXPECT_EQ(again.engine->prefs().getInt("automaticSignIN"), 0);
  again.driver->open("S");
  again.driver->frames(3);
  // The count starts afresh with the new Panel, so 1 is this run's automatic attempt alone.
  EXPECT_EQ(again.client().signInAttempts(), 1);
  EXPECT_TRUE(again.panelShown());
}

TEST(Achievements, ThresholdsByMode) {
  Panel p;
  p.driver->open("S");
  p.driver->frames(3);  // signed in
  struct Case {
    int mode, correctes;
    std::vector<std::string> expected;
  };
  // In modes 1 and 2 every threshold reached is reported, lowest first: 12 correct in mode 1
  // passes both 5 and 10, while 2 correct in mode 2 stays below the first threshold, 3.
  std::vector<Case> cases = {
      {1, 12, {"achievement_sabio__5_correctas", "achievement_sabio__10_correctas"}},
      {2, 10,
       {"achievement_10_preguntas__3_correctas", "achievement_10_preguntas__5_correctas",
        "achievement_10_preguntas__8_correctas", "achievement_10_preguntas__10_correctas"}},
      {2, 2, {}},
      {4, 0, {"achievement_supera_llamada"}},
      {6, 3, {"achievement_supera_reto"}},
      // Finishing modes 3 to 6 counts whatever the count; a negative one is no count.
      {3, 0, {"achievement_supera_duelo"}},
      {3, 4, {"achievement_supera_duelo"}},
      {5, 7, {"achievement_supera_calculadora"}},
      {5, 1000000, {"achievement_supera_calculadora"}},
      {6, 7, {"achievement_supera_reto"}},
      {4, 6, {"achievement_supera_llamada"}},
      {3, -1, {}},
      {4, -1, {}},
      {5, -5, {}},
      {6, -1, {}},
      {2, -3, {}},
      {1, 0, {}},
      {0, 20, {}},
  };
  for (auto& c : cases) {
    GamePref::saveGameMode(c.mode);
    // The log keeps growing over the cases, so only the entries after this point belong to the
    // current one. An achievement unlocked by an earlier case is logged again, as the two mode 3
    // rows expect.
    size_t before = p.client().reportLog().size();
    PlayGames::unlockArchievement(c.correctes);
    std::vector<std::string> got(p.client().reportLog().begin() + static_cast<long>(before),
                                 p.client().reportLog().end());
    std::vector<std::string> want;
    for (auto& n : c.expected) want.push_back("achievement " + GPSID::byName(n));
    EXPECT_EQ(got, want) << "mode " << c.mode << " correctes " << c.correctes;
  }
  EXPECT_TRUE(p.client().isUnlocked(GPSID::achievement_supera_reto()));
}

TEST(Leaderboards, ScoresGoToTheModesBoardAndAreKeptOnDisk) {
  testing_support::TempDir data;
  {
    Panel p(data.path());
    p.driver->open("S");
    p.driver->frames(3);
    GamePref::saveGameMode(5);
    PlayGames::reportScore(1500);
    GamePref::saveGameMode(0);
    // Mode 0 has no board. The 99 must leave no entry, so the 1500 is still the last line of the
    // log.
    PlayGames::reportScore(99);
    EXPECT_EQ(p.client().reportLog().back(), "score " + GPSID::leaderboard_calculadora() + " 1500");
  }
  Panel again(data.path());
  auto scores = again.client().scores(GPSID::leaderboard_calculadora());
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].score, 1500);
  EXPECT_EQ(scores[0].date.size(), 10u);
}

TEST(Leaderboards, ButtonsSignInWhenSignedOutAndShowOverlaysWhenSignedIn) {
  Panel p;
  // Makes the automatic attempt fail, so that the leaderboard call below meets a signed-out
  // player. That call starts the second attempt, which is unscripted and succeeds.
  p.client().scriptSignIn(LocalGameServices::SignInOutcome::Failure);
  p.driver->open("S");
  p.driver->frames(3);
  EXPECT_FALSE(p.client().isAuthenticated());
  PlayGames::showLeaderBoardStatic();
  EXPECT_EQ(p.client().signInAttempts(), 2);  // a sign-in instead of the screen
  EXPECT_EQ(p.client().overlay(), nullptr);
  p.driver->frames(2);
  ASSERT_TRUE(p.client().isAuthenticated());
  p.driver->click("Canvas/Panel/ButtonArchievements");
  ASSERT_NE(p.client().overlay(), nullptr);
  p.driver->click("GameServicesOverlay/Card/ButtonClose");
  p.driver->frames(1);
  EXPECT_EQ(p.client().overlay(), nullptr);
  // showLeaderBoardGameMode takes no argument and goes by the stored mode, so the mode is set
  // first.
  GamePref::saveGameMode(3);
  PlayGames::showLeaderBoardGameMode();
  EXPECT_NE(p.client().overlay(), nullptr);
}

TEST(Leaderboards, OneBestEntryPerBoardAndListsFitTheirPanel) {
  testing_support::TempDir data;
  {
    // A file of an older version, with a row per game.
    std::ofstream old(data.path() / "game-services.json");
    // Written before the Panel is built, so the file is there when the engine starts. Board "B"
    // gets 300, 900 and 900 again, of which a single 900 may remain.
    old << R"({"leaderboards":{")" << "B" << R"(":[{"score":300,"date":"2026-01-01"},{"score":900,"date":"2026-01-02"},)"
        << R"({"score":900,"date":"2026-01-03"}]},"achievements":{}})";
  }
  Panel p(data.path());
  p.driver->open("S");
  p.driver->frames(3);
  ASSERT_EQ(p.client().scores("B").size(), 1u);
  EXPECT_EQ(p.client().scores("B")[0].score, 900);
  GamePref::saveGameMode(1);
  // 1800 replaces 1200, the lower 1700 changes nothing, and the equal 1800 adds no second entry.
  for (int score : {1200, 1800, 1700, 1800}) PlayGames::reportScore(score);
  auto board = p.client().scores(GPSID::leaderboard_sabio());
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].score, 1800);

  // Every row of the longest list ends above the close button.
  LocalGameServices::Catalogue c;
  for (int i = 0; i < 30; ++i) c.achievements.push_back({"a" + std::to_string(i), "A" + std::to_string(i)});
  p.client().setCatalogue(c);
  p.client().showAchievements();
  Element* card = p.client().overlay()->findChild("Card");
  // Positions grow downwards, so a row clears the button when its y plus its height is less than
  // this value.
  float closeTop = card->findChild("ButtonClose")->worldRect().y;
  int rows = 0;
  for (auto& child : card->children())
    if (child->name().rfind("Row", 0) == 0) {
      ++rows;
      RectF r = child->worldRect();
      EXPECT_LT(r.y + r.h, closeTop) << child->name();
    }
  // Keeps the loop from passing on an empty list, where no row would have been compared at all.
  EXPECT_GT(rows, 10);
}

// Unlock dates and score dates are stored as YYYY-MM-DD and shown as each
// language writes a date.
TEST(Achievements, DatesInEachLanguagesOwnForm) {
  Panel p;
  p.driver->open("S");
  p.driver->frames(3);
  GamePref::saveGameMode(4);
  // In mode 4 a count of 0 is enough to unlock, which gives the list one dated entry.
  PlayGames::unlockArchievement(0);
  std::string iso = p.client().unlockDate(GPSID::achievement_supera_llamada());
  ASSERT_EQ(iso.size(), 10u);
  // Cut by position from YYYY-MM-DD: the year at 0, the month at 5, the day at 8.
  std::string y = iso.substr(0, 4), m = iso.substr(5, 2), d = iso.substr(8, 2);
  const std::pair<const char*, std::string> forms[] = {
      {"es", d + "/" + m + "/" + y}, {"en", d + "/" + m + "/" + y}, {"de", d + "." + m + "." + y},
      {"hu", y + ". " + m + ". " + d + "."}, {"ru", d + "." + m + "." + y}, {"nl", d + "-" + m + "-" + y}};
  for (auto& [lang, shown] : forms) {
    Idioma::changeLanguageStatic(lang);
    // The list is opened again after each change of language, so that its labels are written in
    // the new one.
    PlayGames::showArchivementsStatic();
    p.driver->frames(1);
    bool found = false;
    // Looks through all the rows, so the test does not depend on where the unlocked achievement
    // stands in the list. The text must match as a whole.
    for (auto& row : p.client().overlay()->findChild("Card")->children())
      if (Element* value = row->findChild("Value"))
        if (platform::Driver::labelOf(*value) && platform::Driver::labelOf(*value)->text == shown) found = true;
    EXPECT_TRUE(found) << lang << " " << shown;
  }
  Idioma::changeLanguageStatic("de");
  EXPECT_EQ(Idioma::formatDate("2012-03-31"), "31.03.2012");  // a year with 12 or 31 in it stays whole
  Idioma::changeLanguageStatic("hu");
  EXPECT_EQ(Idioma::formatDate("2031-12-01"), "2031. 12. 01.");
  // Anything not exactly in the stored form comes back unchanged. "2026-1-02" is one character
  // short; "2026-01-0x" has the right length and dashes but a letter among the digits.
  for (const char* notADate : {"", "2026-1-02", "yesterday", "2026-01-0x"})
    EXPECT_EQ(Idioma::formatDate(notADate), notADate);
}

TEST(Leaderboards, TheMainScreenWiresItsSignInPanel) {
  Panel p;
  registerScreens(*p.engine);
  testing_support::withoutAdsAndDailyAward(*p.engine);
  p.engine->prefs().setString("IDIOMA", "en");
  p.engine->prefs().setInt("firts_time_coins_1", 1);
  // The automatic attempt has to fail, or the sign-in button clicked below would not be on show.
  p.client().scriptSignIn(LocalGameServices::SignInOutcome::Failure);
  p.driver->open("MainScene");
  p.driver->frames(3);
  // Read after the automatic attempt, so the check below counts the click alone.
  int attempts = p.client().signInAttempts();
  p.driver->click("Canvas/SignInPanel/ButtonSignIn");
  p.driver->frames(3);
  EXPECT_EQ(p.client().signInAttempts(), attempts + 1);
  ASSERT_TRUE(p.client().isAuthenticated());
  for (const char* button : {"ButtonLeaderBoard", "ButtonArchievements"}) {
    p.driver->click(std::string("Canvas/SignInPanel/PanelSignedIn/") + button);
    EXPECT_NE(p.client().overlay(), nullptr) << button;
    p.driver->key(Key::Escape);
    p.driver->frames(1);
    // The overlay must be gone before the next round; otherwise the second button's check could
    // pass on the first button's overlay.
    EXPECT_EQ(p.client().overlay(), nullptr) << button;
  }
}
