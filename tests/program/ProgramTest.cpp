#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "platform/PreferenceStore.h"
#include "tests/support/TestEnv.h"

using testing_support::TempDir;

namespace {
struct Outcome {
  int code;
  std::string out;
};

// Runs the built program with arguments; stderr goes to a file beside it.
Outcome run(const std::string& args) {
  std::string cmd = std::string(VORLA_PROGRAM) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
}  // namespace

TEST(Program, HeadlessFirstRunPrintsTheMainScreenAndStoresDefaults) {
  TempDir d;
  Outcome r = run("--headless --data-dir " + d.path().string() + " --seconds 2");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("Vorla Trivia"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("25"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Compartir"), std::string::npos) << "the closed menu is out of sight: " << r.out;
  {
    // The welcome coins and the first day's daily award.
    platform::PreferenceStore p;
    p.open(d.path() / "preferences.sqlite");
    EXPECT_EQ(p.getInt("game_coins"), 260);
    EXPECT_EQ(p.getString("IDIOMA"), "es");
  }
  Outcome again = run("--headless --data-dir " + d.path().string() + " --seconds 2");
  EXPECT_EQ(again.code, 0);
  platform::PreferenceStore p;
  p.open(d.path() / "preferences.sqlite");
  EXPECT_EQ(p.getInt("game_coins"), 260);  // no second award on the same day
}

TEST(Program, CommandLineErrorsAreClear) {
  TempDir d;
  std::string base = "--headless --data-dir " + d.path().string();
  // Times are plain decimals; a script's waits follow the same rule.
  for (const char* w : {"inf", "nan", "0x10", "-1", "1e3", "2000000", ""}) {
    std::ofstream(d.path() / "bad.txt") << "expect-screen MainScene\nwait " << w << "\n";
    std::string cmd = base + " --script " + (d.path() / "bad.txt").string();
    EXPECT_EQ(run(cmd).code, 2) << w;
  }
  EXPECT_EQ(run("--headless --data-dir '' --seconds 0").code, 2);
  for (const char* bad : {"--seconds soon", "--seed -4", "--screen NoSuchScene", "--frobnicate", "--seconds",
                          "--seconds inf", "--seconds nan", "--seconds 0x10", "--seconds -1", "--seconds 1e2",
                          "--size 1920", "--size 1920x", "--size 0x1080", "--size 1920x1080x2", "--size 99999x1080",
                          "--size wide"}) {
    std::string cmd = std::string(VORLA_PROGRAM) + " " + base + " " + bad + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
    EXPECT_NE(out.find("vorla-trivia:"), std::string::npos) << bad << ": " << out;
  }
  Outcome help = run("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--data-dir DIR"), std::string::npos);
}

TEST(Program, ScreenAndSeedOptions) {
  TempDir d;
  Outcome r = run("--headless --data-dir " + d.path().string() + " --screen GameSceneDuelo --seed 7 --seconds 0.5");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.find("250"), std::string::npos);  // the main screen never ran
}

TEST(Program, ScriptPlaysAWholeTenQuestionGameHeadlessly) {
  TempDir d;
  std::string script = (testing_support::sourceDir() / "tests/scripts/ten_question_game.txt").string();
  Outcome r = run("--headless --data-dir " + d.path().string() + " --seed 5 --script " + script);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("10/10"), std::string::npos) << r.out;
  // 250 welcome coins, 10 of the daily award and the 20 of the finished game, if it scored.
  platform::PreferenceStore p;
  p.open(d.path() / "preferences.sqlite");
  EXPECT_EQ(p.getInt("game_coins"), p.getInt("POINTS_TEMA_GAME2es") >= 2 ? 280 : 260);
  EXPECT_EQ(p.getInt("NIVELL_GAMEes"), 10);
}

TEST(Program, ScriptPlaysAWholeCalculatorGameHeadlessly) {
  TempDir d;
  std::string script = (testing_support::sourceDir() / "tests/scripts/calculator_game.txt").string();
  Outcome r = run("--headless --data-dir " + d.path().string() + " --seed 5 --script " + script);
  EXPECT_EQ(r.code, 0) << r.out;
  platform::PreferenceStore p;
  p.open(d.path() / "preferences.sqlite");
  int score = p.getInt("POINTS_TEMA_GAME5es");
  EXPECT_GT(score, 7 * 25) << "seven helped steps, half points each";
  // 250 welcome coins, the first daily award of 10, seven helps of 20, and the 20 of the finished game.
  EXPECT_EQ(p.getInt("game_coins"), 250 + 10 - 7 * 20 + 20);
}

// The wise and duel scripts play whole games: the finish screen pays the 20
// coins of a game that scored, after the helps the scripts bought.
TEST(Program, ScriptsPlayWholeWiseAndDuelGamesHeadlessly) {
  struct Case {
    const char* script;
    int mode;
    int helpsBought;
    const char* lastLevel;
  } cases[] = {{"wise_game.txt", 1, 2, nullptr}, {"duel_game.txt", 3, 3, "4/4"}};
  for (const Case& c : cases) {
    TempDir d;
    std::string script = (testing_support::sourceDir() / "tests/scripts" / c.script).string();
    Outcome r = run("--headless --data-dir " + d.path().string() + " --seed 5 --script " + script);
    EXPECT_EQ(r.code, 0) << c.script << "\n" << r.out;
    if (c.lastLevel) { EXPECT_NE(r.out.find(c.lastLevel), std::string::npos) << r.out; }
    EXPECT_NE(r.out.find("Respuestas correctas: "), std::string::npos) << r.out;
    platform::PreferenceStore p;
    p.open(d.path() / "preferences.sqlite");
    EXPECT_EQ(p.getInt("game_mode"), c.mode);
    int points = p.getInt("POINTS_TEMA_GAME" + std::to_string(c.mode) + "es");
    // and the first daily award of 10
    EXPECT_EQ(p.getInt("game_coins"), 250 + 10 - 20 * c.helpsBought + (points >= 2 ? 20 : 0)) << c.script;
  }
}

// The other whole-game scripts, each from the main screen to the finish screen.
TEST(Program, ScriptsPlayWholeGamesOfTheScreenLongModes) {
  struct Case {
    const char* script;
    int mode;
    int coins;  // given before the start, when the script buys helps
  };
  for (const Case& c : {Case{"last_call_game.txt", 4, 0}, Case{"challenge_game.txt", 6, 100000}}) {
    SCOPED_TRACE(c.script);
    TempDir d;
    if (c.coins) {
      // A first start makes the profile; then the player is rich.
      ASSERT_EQ(run("--headless --seconds 0.1 --data-dir " + d.path().string()).code, 0);
      platform::PreferenceStore p;
      p.open(d.path() / "preferences.sqlite");
      p.setInt("game_coins", c.coins);
    }
    std::string script = (testing_support::sourceDir() / "tests/scripts" / c.script).string();
    Outcome r = run("--headless --data-dir " + d.path().string() + " --seed 5 --script " + script);
    EXPECT_EQ(r.code, 0) << r.out;
    platform::PreferenceStore p;
    p.open(d.path() / "preferences.sqlite");
    EXPECT_GT(p.getInt("POINTS_TEMA_GAME" + std::to_string(c.mode) + "es"), 0);
  }
}

// A run's replacement values are for that run only: advertising switched off
// with --config stays on for the next run, and a key the build configuration
// does not have, in any section, is named.
TEST(Program, ConfigReplacementsAreForTheRunOnlyAndUnknownKeysAreNamed) {
  TempDir d;
  std::string base = std::string(VORLA_PROGRAM) + " --headless --data-dir " + d.path().string() + " --seconds 1";
  auto terminal = [](const std::string& cmd) {
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    std::string out;
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0) << cmd << ": " << out;
    return out;
  };
  std::string out = terminal(base + " --config adsFree=true --config notifications.endpont=x --config colour=red"
                                    " --config stores.androidWeb=https://example.org/ --config desktopAds.bannerFils=false");
  EXPECT_NE(out.find("notifications.endpont"), std::string::npos) << out;
  EXPECT_NE(out.find("colour"), std::string::npos) << out;
  EXPECT_NE(out.find("desktopAds.bannerFils"), std::string::npos) << out;
  EXPECT_EQ(out.find("stores.androidWeb"), std::string::npos) << "a known key is not warned about: " << out;
  {
    platform::PreferenceStore p;
    p.open(d.path() / "preferences.sqlite");
    EXPECT_FALSE(p.hasKey("isAdmob")) << "the run's adsFree was stored";
  }
  terminal(base);
  platform::PreferenceStore p;
  p.open(d.path() / "preferences.sqlite");
  EXPECT_EQ(p.getInt("isAdmob", 1), 1);
}
