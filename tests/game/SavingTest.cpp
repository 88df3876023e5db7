/*
 * Plays the real screens and then reads the SQLite preferences file over separate connections, so
 * the checks see what was stored and not just what the game holds in memory. A second connection
 * that takes a lock plays the part of another program, and FaultyVfs shows what a power cut would
 * leave. Engines opened on the same TempDir share a profile, which is how a test runs one start
 * after another; closing an engine's scope is the quit between them.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>

#include "coins/CoinsHelper.h"
#include "coins/DailyCoinsManager.h"
#include "modes/CanvasFinish.h"
#include "coins/RewardedAdsButton.h"
#include "language/Idioma.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "platform/WallClock.h"
#include "platform/sdk/GameServices.h"
#include "screens/Screens.h"
#include "shell/GamePref.h"
#include "shell/SaveNotice.h"
#include "shell/Util.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/TestEnv.h"
#include "ui/DialogFrame.h"
#include "ui/ProfileInUse.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::LogCapture;
namespace fs = std::filesystem;

namespace {
// Reads one stored integer straight from the file, as another process would.
std::optional<int> stored(const fs::path& file, const std::string& key) {
  // A missing file, a missing key and a database locked against reading all give nullopt. SQLite
  // converts on reading, so text that is not a number comes back as 0.
  sqlite3* db = nullptr;
  std::optional<int> out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  // Closed even when opening failed, because SQLite normally hands out a handle in that case too.
  // A null handle or statement is accepted by the close and finalize calls.
  sqlite3_close(db);
  return out;
}

// Reads one stored text straight from the file.
std::string readStoredText(const fs::path& file, const std::string& key) {
  // A missing key, a NULL value and an empty text all read as "". The text is copied into out
  // before finalize, which ends the life of SQLite's buffer.
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

std::string readFile(const fs::path& file) {
  // Binary mode keeps the bytes as they are, so two reads can be compared exactly. A file that
  // cannot be opened reads as empty.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An empty result stands for no toast on screen, which is how the tests below use it.
std::string toastText(Engine& engine) {
  Element* toast = engine.findWithTag(Util::TOAST_TAG);
  if (!toast) return "";
  Element* label = toast->findDeep("TextToast");
  auto* l = label ? label->getComponent<Label>() : nullptr;
  return l ? l->text : "";
}
}  // namespace

TEST(Saving, FirstStartStoresTheFlagWithTheCoins) {
  EngineFixture f;
  registerScreens(*f.engine);
  f.driver->open("MainScene");
  f.driver->frames(2);
  // Read while the engine is still running, so the two frames must have saved the values without
  // help from shutdown. The 260 are 250 welcome coins plus 10 for the day.
  fs::path file = f.engine->prefs().file();
  EXPECT_EQ(stored(file, "firts_time_coins_1"), 1);
  EXPECT_EQ(stored(file, "game_coins"), 260);  // with the first daily award
}

TEST(Saving, ALockedStoreKeepsTheScoreTellsThePlayerOnceAndSavesItLater) {
  EngineFixture f;
  registerScreens(*f.engine);
  testing_support::withoutAdsAndDailyAward(*f.engine);
  f.driver->open("MainScene");
  f.driver->frames(2);
  fs::path file = f.engine->prefs().file();
  // Without the daily award the welcome coins alone are stored. This is the value the file must
  // keep while it is locked.
  ASSERT_EQ(stored(file, "game_coins"), 250);

  sqlite3* other = nullptr;  // another process holding the write lock
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // The file is in WAL mode, where this blocks other writers but not readers. That is why stored()
  // can still read the 250 further down while the lock is held.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  // The mode is set before the score, which then lands under the key "4es" checked at the end.
  GamePref::saveGameMode(2);
  GamePref::saveBestScore(1830);
  CoinsHelper::upCoins(20);
  f.driver->frames(30);
  EXPECT_EQ(CoinsHelper::getCoins(), 270);  // the game goes on with what it has
  EXPECT_EQ(toastText(*f.engine), "");      // a short lock is not worth a word
  // 90 frames after the changes the lock has lasted long enough to be mentioned.
  f.driver->frames(60);
  EXPECT_EQ(toastText(*f.engine), Idioma::getText(SaveNotice::TAG));
  // A tag without a translation would come back as itself, and the toast check above would then
  // pass on the bare tag.
  EXPECT_NE(Idioma::getText(SaveNotice::TAG), SaveNotice::TAG);
  f.driver->frames(300);
  EXPECT_EQ(toastText(*f.engine), "");  // told once, not every retry
  // The game shows 270 while the file still holds the old 250.
  EXPECT_EQ(stored(file, "game_coins"), 250);

  // The other connection changed nothing; the commit just releases its lock.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No coin or score call is made after the release, so the waiting values must be written by the
  // store's own retry.
  f.driver->frames(150);
  EXPECT_EQ(stored(file, "game_coins"), 270);
  EXPECT_EQ(stored(file, "4es"), 1830);
  EXPECT_TRUE(f.engine->prefs().savingWorks());
}

TEST(Saving, AProfileHeldByAnotherCopyIsToldAndNeverWritten) {
  testing_support::TempDir data;
  fs::path file = data.path() / "preferences.sqlite";
  fs::path records = data.path() / "game-services.json";
  {
    // A complete first run in its own scope: it leaves 250 coins and a score record on disk, and
    // its connection is closed before the profile gets locked.
    EngineFixture first(data.path());
    registerScreens(*first.engine);
    testing_support::withoutAdsAndDailyAward(*first.engine);
    first.driver->open("MainScene");
    first.driver->frames(2);
    auto& client = platform::sdk::LocalGameServices::instance();
    client.authenticate(nullptr);
    client.reportScore(900, "b", nullptr);
  }
  ASSERT_EQ(stored(file, "game_coins"), 250);
  const std::string recordsBefore = readFile(records);

  sqlite3* other = nullptr;  // the other copy, holding the profile against reading
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking mode, set
  // before the transaction starts, keeps readers out as well.
  sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    // The lock is already in place when this engine starts, unlike in the test above, where it
    // comes while the game is running.
    EngineFixture f(data.path());
    registerScreens(*f.engine);
    testing_support::withoutAdsAndDailyAward(*f.engine);
    f.driver->open("MainScene");
    f.driver->frames(2);
    Element* body = ui::findDialog(ProfileInUse::DIALOG)->findChild("Body");
    ASSERT_TRUE(body->activeSelf());
    std::vector<std::string> labels = f.driver->labels();
    for (const char* tag : {ProfileInUse::TITLE_TAG, ProfileInUse::MESSAGE_TAG}) {
      EXPECT_NE(Idioma::getText(tag), tag);
      // The label shows the text with the app name filled in, so the same replacement is made
      // before searching for it.
      std::string shown = text::replaceAll(Idioma::getText(tag), "#appname", "Vorla Trivia");
      EXPECT_NE(std::find(labels.begin(), labels.end(), shown), labels.end()) << tag;
    }
    EXPECT_EQ(CoinsHelper::getCoins(), 0);  // no welcome gift that would be lost
    EXPECT_EQ(toastText(*f.engine), "");    // nor a "right now" that promises a later save
    f.driver->key(Key::Enter);
    EXPECT_FALSE(body->activeSelf());
    // These coins exist in memory for this run; the file must still say 250 at the end.
    CoinsHelper::upCoins(40);
    auto& client = platform::sdk::LocalGameServices::instance();
    client.authenticate(nullptr);
    std::vector<bool> answers;
    client.reportScore(5000, "b", [&](bool ok) { answers.push_back(ok); });
    f.driver->frames(2);
    // The callback must come exactly once and report failure, since the score could not be
    // recorded.
    EXPECT_EQ(answers, std::vector<bool>{false});
    // Opening the screen again within the same run must not bring the dialog back.
    f.engine->openScreen("MainScene");
    f.driver->frames(2);
    EXPECT_FALSE(ui::findDialog(ProfileInUse::DIALOG)->findChild("Body")->activeSelf());  // told once
  }
  // Released before the checks, because stored() could not read the file past an exclusive lock
  // and would give nullopt.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(stored(file, "game_coins"), 250);
  // Compared byte for byte, so a rewrite that changes the records in any way shows up.
  EXPECT_EQ(readFile(records), recordsBefore);
}

TEST(Saving, NoVideoForCoinsIsOfferedOnAProfileHeldByAnotherCopy) {
  // The free profile is the control: it shows that the button can be pressed after the same wait,
  // so the held case fails to offer the video because of the lock and nothing else.
  for (bool held : {false, true}) {
    testing_support::TempDir data;
    fs::path file = data.path() / "preferences.sqlite";
    {
      EngineFixture first(data.path());
      registerScreens(*first.engine);
      first.driver->open("MainScene");
      first.driver->frames(2);
    }
      // Stays null in the free case, and the cleanup below depends on that.
      sqlite3* other = nullptr;
    if (held) {
      ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
      sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    {
      LogCapture log;  // the held store is reported
      EngineFixture f(data.path());
      registerScreens(*f.engine);
      // Checked before a screen opens: the store knows it is held as soon as the engine exists.
      ASSERT_EQ(f.engine->prefs().heldByAnother(), held);
      f.driver->open("MainScene");
      f.driver->seconds(1.5);  // a video has loaded by now
      auto* button = f.driver->require("Canvas/ButtonRewarded").getComponent<RewardedAdsButton>();
      EXPECT_EQ(button->isPressable(), !held) << (held ? "held" : "free");
    }
      if (other) {
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
  }
}

TEST(Saving, CoinsStopAtTheLimitsInsteadOfWrapping) {
  // Not used by name, but the static CoinsHelper calls need a running engine with its preferences.
  EngineFixture f;
  CoinsHelper::saveCoins(INT_MAX - 5);
  // INT_MAX - 5 + 20 does not fit in an int, and signed overflow is undefined, so the sum has to
  // be limited before it is formed in that type.
  CoinsHelper::upCoins(20);
  EXPECT_EQ(CoinsHelper::getCoins(), INT_MAX);
  CoinsHelper::saveCoins(5);
  // 5 - 20 would be -15; the balance stops at 0.
  CoinsHelper::downCoins(20);
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
  EXPECT_EQ(CoinsHelper::addCoins(100, -20), 80);
  // A negative start counts as 0 before the 10 are added. Limiting just the result would turn -40
  // into 0 instead of 10.
  EXPECT_EQ(CoinsHelper::addCoins(-50, 10), 10);
  EXPECT_EQ(CoinsHelper::addCoins(INT_MAX, INT_MAX), INT_MAX);
}

TEST(Saving, OddStoredValuesAreReadSafely) {
  // Coins next to the limit: both awards aim at the limit, not past it.
  for (const char* screen : {"MainScene", "FinishScene"}) {
    EngineFixture f;
    registerScreens(*f.engine);
    f.engine->prefs().setInt("isAdmob", 0);
    // Marks the welcome coins as paid, so the award under test is what moves the balance.
    f.engine->prefs().setInt("firts_time_coins_1", 1);
    if (std::string(screen) == "FinishScene") {
      // On the finish screen the daily award is switched off, leaving the one for the 3200 points.
      // On the main screen it stays on, as it is the award being tested.
      testing_support::withoutAdsAndDailyAward(*f.engine);
      GamePref::saveGameMode(2);
      GamePref::savePoints(3200);
    }
    // Three below the limit, less than either award adds: 10 for the day, or 20 for a score of
    // 3200.
    CoinsHelper::saveCoins(INT_MAX - 3);
    f.driver->open(screen);
    // Long enough for the coins to finish counting up before the balance is read.
    f.driver->seconds(5);
    EXPECT_EQ(CoinsHelper::getCoins(), INT_MAX) << screen;
    // Both loops run for either screen and check whichever component is there. Its target must be
    // limited too, not just the stored balance.
    for (auto* finish : f.engine->findComponents<CanvasFinish>()) EXPECT_EQ(finish->finishCoins, INT_MAX);
    for (auto* daily : f.engine->findComponents<DailyCoinsManager>()) EXPECT_EQ(daily->finishCoins, INT_MAX);
  }
  {
    // The rate dialog's start count at the limit stays there.
    EngineFixture f;
    registerScreens(*f.engine);
    testing_support::withoutAdsAndDailyAward(*f.engine);
    // Opening the main screen counts a start; one more than INT_MAX would overflow.
    f.engine->prefs().setInt("LaunchCount1", INT_MAX);
    f.driver->open("MainScene");
    f.driver->frames(2);
    EXPECT_EQ(f.engine->prefs().getInt("LaunchCount1"), INT_MAX);
  }
  {
    // A balance below 0 counts, and shows, as none.
    EngineFixture f;
    registerScreens(*f.engine);
    testing_support::withoutAdsAndDailyAward(*f.engine);
    f.engine->prefs().setInt("firts_time_coins_1", 1);
    f.engine->prefs().setInt("game_coins", -50);
    f.driver->open("MainScene");
    f.driver->frames(2);
    EXPECT_EQ(CoinsHelper::getCoins(), 0);
    EXPECT_EQ(f.driver->text("Canvas/Coins/TextCoins"), "0");
    // Adding to the stored -50 directly would give -40; counted from 0 it gives 10.
    CoinsHelper::upCoins(10);
    EXPECT_EQ(CoinsHelper::getCoins(), 10);
  }
  // The first-start flag: only its default (absent or 0) pays the welcome coins.
  struct Flag {
    // Names the stored value in the failure message.
    const char* what;
    std::function<void(PreferenceStore&)> store;
    int coins;
  };
  // The values cover other numbers and other types on purpose: a text or a float under this key
  // counts as a flag already set, even the empty text. Reading such a value as 0 would pay the 250
  // coins again at every start.
  const std::vector<Flag> flags = {
      {"absent", [](PreferenceStore&) {}, 250},
      {"0", [](PreferenceStore& p) { p.setInt("firts_time_coins_1", 0); }, 250},
      {"1", [](PreferenceStore& p) { p.setInt("firts_time_coins_1", 1); }, 0},
      {"2", [](PreferenceStore& p) { p.setInt("firts_time_coins_1", 2); }, 0},
      {"-1", [](PreferenceStore& p) { p.setInt("firts_time_coins_1", -1); }, 0},
      {"'yes'", [](PreferenceStore& p) { p.setString("firts_time_coins_1", "yes"); }, 0},
      {"''", [](PreferenceStore& p) { p.setString("firts_time_coins_1", ""); }, 0},
      {"1.0", [](PreferenceStore& p) { p.setFloat("firts_time_coins_1", 1.0f); }, 0},
  };
  for (const auto& flag : flags) {
    EngineFixture f;
    registerScreens(*f.engine);
    testing_support::withoutAdsAndDailyAward(*f.engine);
    // Stored before the main screen opens, because opening it is what pays the welcome coins.
    flag.store(f.engine->prefs());
    f.driver->open("MainScene");
    f.driver->frames(2);
    EXPECT_EQ(CoinsHelper::getCoins(), flag.coins) << flag.what;
  }
}

TEST(Saving, AwardsAreOnDiskWhenGrantedAndShownValuesWithinASecond) {
  using testing_support::FaultyVfs;
  // Declared ahead of the engines so that it is in place before they open their files and outlasts
  // them.
  FaultyVfs vfs;  // counts syncs and keeps what each one made durable
  testing_support::TempDir cut;
  // What a power cut now would leave of a stored integer.
  auto durable = [&](const fs::path& file, const std::string& key) {
    // Reads from a copy made in the cut folder, so the running game's own file is left alone.
    return stored(FaultyVfs::afterPowerCut(file, cut.path()), key);
  };
  {
    // The first start: the welcome coins and the daily award.
    EngineFixture f;
    registerScreens(*f.engine);
    f.driver->open("MainScene");
    // A single frame, so the awards cannot have reached the disk through the slower save that the
    // later steps wait for.
    f.driver->frames(1);
    fs::path file = f.engine->prefs().file();
    EXPECT_EQ(durable(file, "game_coins"), 260) << "the awards are synced in the frame they are made";
    EXPECT_EQ(durable(file, "firts_time_coins_1"), 1);
    // Nothing shown changes while the rain falls: no sync is spent on it.
    int syncs = FaultyVfs::syncs();
    // The coin animation runs during these seconds. An unchanged sync count shows that its steps
    // are not saved one by one.
    f.driver->seconds(4);
    EXPECT_EQ(FaultyVfs::syncs(), syncs);
    EXPECT_EQ(f.driver->text("Canvas/Coins/TextCoins"), "260");

    // A rewarded video's coins: synced with the frame that pays them.
    f.driver->click("Canvas/ButtonRewarded");
    f.driver->seconds(6.1);
    f.driver->click("RewardedVideo/ButtonClose");
    // The video pays 10 on top of the 260, and the durable value is checked without running
    // further frames.
    EXPECT_EQ(f.driver->text("Canvas/Coins/TextCoins"), "270");
    EXPECT_EQ(durable(file, "game_coins"), 270);

    // Coins spent and a score on screen: on disk within a second, in one sync.
    CoinsHelper::downCoins(20);
    GamePref::saveGameMode(2);
    GamePref::savePoints(3100);
    f.driver->frames(1);
    // Spending is not urgent: one frame later a power cut would still leave the 270.
    EXPECT_EQ(durable(file, "game_coins"), 270);
    syncs = FaultyVfs::syncs();
    f.driver->seconds(1);
    // The coins, the mode and the points share one sync. A save for each change would raise the
    // count by more than 1.
    EXPECT_EQ(FaultyVfs::syncs(), syncs + 1);
    EXPECT_EQ(durable(file, "game_coins"), 250);
    EXPECT_EQ(durable(file, "POINTS_TEMA_GAME2es"), 3100);
  }
  {
    // The finish screen: the score, the best score and the award at once.
    EngineFixture f;
    registerScreens(*f.engine);
    testing_support::withoutAdsAndDailyAward(*f.engine);
    f.engine->prefs().setInt("firts_time_coins_1", 1);
    // Fixes the language, which ends the score keys checked below: "4es" and
    // "POINTS_TEMA_GAME2es".
    f.engine->prefs().setString("IDIOMA", "es");
    CoinsHelper::saveCoins(100);
    GamePref::saveGameMode(2);
    GamePref::savePoints(3200);
    f.driver->open("FinishScene");
    f.driver->frames(1);
    fs::path file = f.engine->prefs().file();
    // 100 coins plus 20 for the score, durable after one frame together with both score entries.
    EXPECT_EQ(durable(file, "game_coins"), 120);
    EXPECT_EQ(durable(file, "4es"), 3200);
    EXPECT_EQ(durable(file, "POINTS_TEMA_GAME2es"), 3200);
  }
}

TEST(Saving, ALockHeldPastQuitKeepsAnAwardWholeAndTheNextStartTells) {
  // lockDuringRain: taken once the award is made; otherwise before the main screen opens.
  for (bool lockDuringRain : {true, false}) {
    testing_support::TempDir data;
    fs::path file = data.path() / "preferences.sqlite";
    // The stamp is a tick count kept as text. Moving it back by one day makes the daily award due
    // again.
    const std::string yesterday = std::to_string(WallClock::todayTicks() - WallClock::kTicksPerDay);
    {
      // Prepares the profile and closes it, so the starting values are on disk before the lock is
      // taken.
      EngineFixture first(data.path());
      registerScreens(*first.engine);
      first.engine->prefs().setInt("isAdmob", 0);
      first.engine->prefs().setInt("firts_time_coins_1", 1);
      first.engine->prefs().setInt("game_coins", 100);
      first.engine->prefs().setString("dailyCoins", yesterday);
    }
    sqlite3* other = nullptr;  // another program, holding the write lock past quit
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    {
      LogCapture log;
      EngineFixture f(data.path());
      registerScreens(*f.engine);
      if (!lockDuringRain) {
        // Locked before the screen opens, so neither the coins nor today's stamp can reach the
        // file.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
      }
      f.driver->open("MainScene");
      f.driver->seconds(1.3);
      if (lockDuringRain) {
        // After 1.3 seconds the award is already made and saved while the coins are still falling,
        // so the lock comes too late to stop it.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
      }
      f.driver->seconds(3);
      // Gives both cases something unsaved at quit. Without it the case with the saved award would
      // leave nothing for the next start to report.
      f.engine->prefs().setInt("sonido", 1);  // and a change that cannot reach the file
      f.driver->frames(2);
    }
    // Both or neither: the coins with the stamp that marks them as given.
    std::string stamp = readStoredText(file, "dailyCoins");
    std::optional<int> coins = stored(file, "game_coins");
    if (lockDuringRain) {
      EXPECT_EQ(coins, 110);
      EXPECT_EQ(stamp, std::to_string(WallClock::todayTicks()));
    } else {
      EXPECT_EQ(coins, 100);
      EXPECT_EQ(stamp, yesterday);
    }
    // Ends the lock before the next start, which must be able to save again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The next start tells the player, once, and gives what was not kept.
    LogCapture log;
    EngineFixture again(data.path());
    registerScreens(*again.engine);
    again.driver->open("MainScene");
    bool told = false;
    // Looks at each frame for up to 480 frames and stops at the first sight of the notice, since a
    // toast goes away by itself.
    for (int i = 0; i < 8 * 60 && !told; ++i) {
      again.driver->frames(1);
      told = toastText(*again.engine) == Idioma::getText(SaveNotice::LAST_RUN_TAG);
    }
    EXPECT_TRUE(told) << lockDuringRain;
    EXPECT_NE(Idioma::getText(SaveNotice::LAST_RUN_TAG), SaveNotice::LAST_RUN_TAG);
    again.driver->seconds(4);
    // Both cases end at 110: the saved award is not paid again, and the lost one is paid now, as
    // yesterday's stamp is still in the file.
    EXPECT_EQ(CoinsHelper::getCoins(), 110) << lockDuringRain;
    // The change made under the lock is gone, which is what the notice is about.
    EXPECT_EQ(again.engine->prefs().getInt("sonido"), 0);
  }
  // A start after a run that saved everything says nothing of the kind.
  testing_support::TempDir data;
  {
    // A plain run on a new profile with no lock, closed normally.
    EngineFixture first(data.path());
    registerScreens(*first.engine);
    first.driver->open("MainScene");
    first.driver->frames(2);
  }
  EngineFixture again(data.path());
  registerScreens(*again.engine);
  again.driver->open("MainScene");
  for (int i = 0; i < 8 * 60; ++i) {
    again.driver->frames(1);
    // Checked on each of the 480 frames because a toast that came and went would be missed by one
    // look at the end.
    ASSERT_NE(toastText(*again.engine), Idioma::getText(SaveNotice::LAST_RUN_TAG));
  }
}
