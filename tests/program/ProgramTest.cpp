#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

#include "platform/PreferenceStore.h"
#include "tests/support/TestEnv.h"

using testing_support::TempDir;

namespace {
struct Outcome {
  int code;
  std::string out;
};

// Runs the built program with arguments; stderr goes to `err` (or nowhere).
Outcome run(const std::string& args, const std::string& err = "/dev/null") {
  std::string cmd = std::string(VORLA_PROGRAM) + " " + args + " 2>" + err;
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

namespace {
namespace fs = std::filesystem;

// Every file under a folder with its size and time of change. SQLite's
// shared-memory index is left out: every reader marks its place there.
std::map<std::string, std::pair<uintmax_t, long long>> filesOf(const fs::path& dir) {
  std::map<std::string, std::pair<uintmax_t, long long>> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string name = fs::relative(e.path(), dir).string();
    if (name.size() > 4 && name.substr(name.size() - 4) == "-shm") continue;
    long long changed = e.last_write_time().time_since_epoch().count();
    out[name] = {e.is_regular_file() ? e.file_size() : 0, changed};
  }
  return out;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether some process holds the data folder's lock now.
bool folderHeld(const fs::path& dir) {
  int fd = ::open((dir / "vorla-trivia.lock").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  ::close(fd);
  return held;
}
}  // namespace

TEST(Program, ASecondCopyOnTheSameDataFolderIsToldAndWritesNothingThere) {
  TempDir d;
  fs::path data = d.path() / "data";
  std::string script = (testing_support::sourceDir() / "tests/scripts/ten_question_game.txt").string();
  // A profile that has played: a best score, a record on the board, its bank.
  ASSERT_EQ(run("--headless --data-dir " + data.string() + " --seed 5 --script " + script).code, 0);
  ASSERT_TRUE(fs::exists(data / "game-services.json"));
  fs::remove(data / "ES.rar");  // and a bank the second copy will need

  // The first copy: a long headless run, held still once it owns the folder.
  std::string program = VORLA_PROGRAM;
  std::string dataArg = data.string();
  std::vector<char*> argv = {program.data(), const_cast<char*>("--headless"), const_cast<char*>("--data-dir"),
                             dataArg.data(), const_cast<char*>("--seconds"), const_cast<char*>("100000"), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, program.c_str(), &files, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&files);
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!folderHeld(data) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // its main screen is up
  ::kill(first, SIGSTOP);
  ASSERT_TRUE(folderHeld(data));
  auto before = filesOf(data);

  // The second copy: the profile-in-use dialog, then a whole game.
  fs::path err = d.path() / "second.err";
  Outcome shown = run("--headless --data-dir " + data.string() + " --seconds 1", err.string());
  EXPECT_EQ(shown.code, 0);
  EXPECT_NE(shown.out.find("Vorla Trivia ya está abierto"), std::string::npos) << shown.out;
  EXPECT_NE(readAll(err).find("Another copy of the game is using"), std::string::npos) << readAll(err);
  fs::path game = d.path() / "told_then_played.txt";
  std::ofstream(game) << "key enter\n" << readAll(script);
  Outcome played = run("--headless --data-dir " + data.string() + " --seed 6 --script " + game.string(), err.string());
  EXPECT_EQ(played.code, 0) << played.out << readAll(err);
  EXPECT_NE(played.out.find("10/10"), std::string::npos) << played.out;
  auto after = filesOf(data);
  EXPECT_EQ(after, before) << "the second copy wrote to the first one's folder";

  ::kill(first, SIGKILL);
  int status = 0;
  waitpid(first, &status, 0);
  // With the first copy gone, the next one owns the folder again.
  EXPECT_FALSE(folderHeld(data));
  Outcome next = run("--headless --data-dir " + data.string() + " --seconds 1", err.string());
  EXPECT_EQ(next.code, 0);
  EXPECT_EQ(next.out.find("Vorla Trivia ya está abierto"), std::string::npos) << next.out;
  EXPECT_TRUE(fs::exists(data / "vorla-trivia.log.1"));
}
