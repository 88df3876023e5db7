/*
 * Checks that a PreferenceStore neither loses nor half-writes what it was given, whether its file
 * is healthy, damaged, locked, read-only or on a full disk. Values are readable at once from the
 * store that set them and stay pending until they reach the file as one transaction. Tests
 * therefore look from two sides: at the store that wrote, and at a second store or a raw SQLite
 * connection on the same file. Once a lock, a full disk or a read-only folder is lifted, the
 * pending values must get through, except where an existing file could not be read at all.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <thread>

#include "platform/PreferenceStore.h"
#include "platform/Text.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/TestEnv.h"

using platform::PreferenceStore;
using testing_support::FaultyVfs;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

TEST(PreferenceStore, TypedValuesDefaultsAndDeletion) {
  TempDir t;
  PreferenceStore p;
  ASSERT_TRUE(p.open(t.path() / "p.sqlite"));
  EXPECT_EQ(p.getInt("n", 7), 7);
  EXPECT_EQ(p.getString("s", "d"), "d");
  p.setInt("n", -3);
  p.setFloat("f", 1.5f);
  p.setString("s", "héllo;Ω");
  EXPECT_EQ(p.getInt("n"), -3);
  EXPECT_FLOAT_EQ(p.getFloat("f"), 1.5f);
  EXPECT_EQ(p.getString("s"), "héllo;Ω");
  EXPECT_EQ(p.getInt("s", 9), 9);  // a key of another type reads as its default
  EXPECT_TRUE(p.hasKey("n"));
  p.deleteKey("n");
  EXPECT_FALSE(p.hasKey("n"));
  EXPECT_EQ(p.getInt("n", 4), 4);
}

TEST(PreferenceStore, ValuesSurviveARestart) {
  TempDir t;
  {
    // No commit() is called here: leaving the block destroys the store, and that alone must bring
    // the pending values to the file.
    PreferenceStore p;
    p.open(t.path() / "p.sqlite");
    p.setInt("game_coins", 250);
    p.setString("IDIOMA", "es");
    p.setInt("gone", 1);
    p.deleteKey("gone");
  }
  PreferenceStore p;
  p.open(t.path() / "p.sqlite");
  EXPECT_EQ(p.getInt("game_coins"), 250);
  EXPECT_EQ(p.getString("IDIOMA"), "es");
  EXPECT_FALSE(p.hasKey("gone"));
}

TEST(PreferenceStore, KilledWriterLosesNoAcknowledgedWrite) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipefd[0]);
    PreferenceStore p;
    p.open(file);
    for (int i = 0;; ++i) {
      // Both keys go into one transaction, and i is sent to the parent only after commit() has
      // returned true. Whatever number the parent has read is therefore a promise the file must
      // keep.
      p.setValues({{"k" + std::to_string(i), i}, {"game_coins", i}});
      while (!p.commit()) {
      }
      if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // With the parent's own write end still open, the loop that drains the pipe after the kill would
  // wait for ever instead of reaching end of file.
  close(pipefd[1]);
  int last = -1, v;
  while (last < 150 && read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
  kill(pid, SIGKILL);
  int status;
  waitpid(pid, &status, 0);
  while (read(pipefd[0], &v, sizeof v) == sizeof v) last = v;  // acks sent before the kill
  close(pipefd[0]);

  LogCapture log;
  PreferenceStore p;
  ASSERT_TRUE(p.open(file));
  EXPECT_TRUE(p.lastQuarantined().empty());
  for (int i = 0; i <= last; ++i) ASSERT_EQ(p.getInt("k" + std::to_string(i), -1), i) << i;
  // The pair of the last commit agrees: coins match the newest key written.
  int coins = p.getInt("game_coins");
  // The child may die between a commit and its message, so the file can be ahead of last. If last
  // is 152 and coins is 153, the next line wants k154 missing: a key without its coins would mean
  // half a transaction.
  EXPECT_GE(coins, last);
  EXPECT_FALSE(p.hasKey("k" + std::to_string(coins + 1)));
}

TEST(PreferenceStore, CorruptFileIsKeptAsideAndReplaced) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  {
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database, just bytes that got here somehow";
    for (int i = 0; i < 2000; ++i) out.put(static_cast<char>(i * 37));
  }
  LogCapture log;
  PreferenceStore p;
  EXPECT_TRUE(p.open(file));
  EXPECT_TRUE(log.contains("is damaged"));
  ASSERT_FALSE(p.lastQuarantined().empty());
  EXPECT_TRUE(fs::exists(p.lastQuarantined()));
  EXPECT_FALSE(p.hasKey("anything"));
  p.setInt("game_coins", 5);
  EXPECT_TRUE(p.commit());
  PreferenceStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("game_coins"), 5);
}

TEST(PreferenceStore, DamagedPagesAreDetected) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  {
    PreferenceStore p;
    p.open(file);
    for (int i = 0; i < 400; ++i) p.setString("key" + std::to_string(i), std::string(60, 'x'));
  }
  {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Brings the write-ahead log into the main file and empties it. Otherwise good copies of pages
    // could still be read from the log and hide the damage done next.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  {
    // Checkpointed; scribble over every page after the header.
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    auto size = fs::file_size(file);
    // The first 4096 bytes stay as they are, so the file still looks like a database; the damage
    // has to be found in the pages behind them.
    io.seekp(4096);
    for (uintmax_t i = 4096; i < size; ++i) io.put(static_cast<char>((i * 131) & 0xFF));
  }
  LogCapture log;
  PreferenceStore p;
  p.open(file);
  EXPECT_FALSE(p.lastQuarantined().empty());
  p.setInt("x", 1);
  EXPECT_EQ(p.getInt("x"), 1);
}

TEST(PreferenceStore, SomethingInTheWayIsKeptAndTheRunGoesOnInMemory) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  fs::create_directories(file / "inner");  // a folder where the file should be
  LogCapture log;
  PreferenceStore p;
  EXPECT_FALSE(p.open(file));
  EXPECT_EQ(p.mode(), PreferenceStore::Mode::Memory);
  EXPECT_TRUE(p.lastQuarantined().empty());
  EXPECT_TRUE(fs::is_directory(file / "inner"));
  EXPECT_TRUE(p.takeTroubleNotice());
  EXPECT_FALSE(p.takeTroubleNotice());  // told once
  p.setInt("a", 1);
  EXPECT_EQ(p.getInt("a"), 1);
  EXPECT_FALSE(p.commit());
  EXPECT_TRUE(p.hasPending());
}

// What a game does in a frame: several keys, one transaction, readable at once.
TEST(PreferenceStore, WritesWaitForTheCommitAndLandTogether) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  PreferenceStore p;
  ASSERT_TRUE(p.open(file));
  p.setValues({{"firts_time_coins_1", 1}, {"game_coins", 250}});
  p.setString("IDIOMA", "es");
  EXPECT_EQ(p.getInt("game_coins"), 250);
  EXPECT_TRUE(p.hasPending());
  {
    PreferenceStore other;
    other.open(file);
    EXPECT_FALSE(other.hasKey("game_coins"));  // not committed yet
  }
  p.onFrame(0);
  EXPECT_FALSE(p.hasPending());
  PreferenceStore other;
  other.open(file);
  EXPECT_EQ(other.getInt("game_coins"), 250);
  EXPECT_EQ(other.getInt("firts_time_coins_1"), 1);
  EXPECT_EQ(other.getString("IDIOMA"), "es");
}

namespace {
// Another process's connection holding the write lock of the store.
struct Locker {
  sqlite3* db = nullptr;
  explicit Locker(const fs::path& file, bool exclusiveMode = false) {
    sqlite3_open(file.c_str(), &db);
    if (exclusiveMode) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    if (exclusiveMode) sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr);
  }
  void release() {
    // Called by tests to lift the lock early and again by the destructor, so a second call has to
    // do nothing.
    if (!db) return;
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    db = nullptr;
  }
  ~Locker() { release(); }
};

// The values 730 and fr are the saved data in the tests below: finding them again shows that a
// failure left the file as it was. The destructor commits them when the function returns.
void makeStore(const fs::path& file) {
  PreferenceStore p;
  p.open(file);
  p.setInt("game_coins", 730);
  p.setString("IDIOMA", "fr");
}
}  // namespace

TEST(PreferenceStore, ALockedStoreKeepsItsFileAndWritesWhenTheLockGoes) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  makeStore(file);
  Locker lock(file);
  LogCapture log;
  PreferenceStore p;
  p.open(file);  // reading goes past a writer's lock
  EXPECT_EQ(p.getInt("game_coins"), 730);
  EXPECT_EQ(p.getString("IDIOMA"), "fr");
  p.setInt("4es", 1830);  // a best score the finish screen shows
  // The lock makes the commit fail, but nothing is dropped: 1830 is still readable from the store
  // and still pending, and the commit after the release writes it without its being set again.
  EXPECT_FALSE(p.commit());
  p.onFrame(0);
  EXPECT_TRUE(p.hasPending());
  EXPECT_FALSE(p.savingWorks());
  EXPECT_EQ(p.getInt("4es"), 1830);
  EXPECT_TRUE(log.contains("cannot be saved right now"));
  lock.release();
  EXPECT_TRUE(p.commit());
  EXPECT_TRUE(p.savingWorks());
  p.close();
  PreferenceStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("4es"), 1830);
  EXPECT_EQ(again.getInt("game_coins"), 730);
  EXPECT_TRUE(again.lastQuarantined().empty());
}

TEST(PreferenceStore, AStoreLockedAgainstReadingIsNeverReplaced) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  makeStore(file);
  {
    Locker lock(file, true);
    LogCapture log;
    PreferenceStore p;
    EXPECT_FALSE(p.open(file));
    EXPECT_EQ(p.mode(), PreferenceStore::Mode::Memory);
    EXPECT_TRUE(p.lastQuarantined().empty());
    EXPECT_TRUE(p.heldByAnother());
    EXPECT_FALSE(p.takeTroubleNotice());  // the game says it in its own words
    // The run plays on defaults; none of it may overwrite the player's file.
    p.setInt("game_coins", 250);
    p.onFrame(0);
    lock.release();
    // The lock is gone, yet the commit still has to fail. This store has not read the file, so its
    // 250 rests on defaults and would wipe out the 730 saved there.
    EXPECT_FALSE(p.commit());
    p.close();
  }
  PreferenceStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("game_coins"), 730);
  EXPECT_EQ(again.getString("IDIOMA"), "fr");
  for (auto& e : fs::directory_iterator(t.path()))
    EXPECT_EQ(e.path().string().find("corrupt"), std::string::npos) << e.path();
}

TEST(PreferenceStore, AStoreHeldAtStartIsTriedAgainWhileTheOtherCopyQuits) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  makeStore(file);
  Locker lock(file, true);
  std::thread quitting([&] {
    // open() has to keep trying for more than 1.3 s before it gives up and falls back to memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    lock.release();
  });
  LogCapture log;
  PreferenceStore p;
  bool writable = p.open(file);
  // Joined before the checks: a std::thread destroyed while joinable ends the program, and the
  // thread uses lock by reference.
  quitting.join();
  EXPECT_TRUE(writable);
  EXPECT_FALSE(p.heldByAnother());
  EXPECT_EQ(p.getInt("game_coins"), 730);
  EXPECT_EQ(p.getString("IDIOMA"), "fr");
}

TEST(PreferenceStore, AFullDiskKeepsWritesPendingAndTheFileWhole) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  makeStore(file);
  // Made after makeStore(), so the starting file is written without faults, and before the store
  // p, so it outlives p.
  FaultyVfs vfs;
  LogCapture log;
  PreferenceStore p;
  ASSERT_TRUE(p.open(file));
  FaultyVfs::setDiskFull(true);
  p.setValues({{"game_coins", 750}, {"4es", 900}});
  EXPECT_FALSE(p.commit());
  EXPECT_FALSE(p.commit());
  EXPECT_EQ(p.getInt("game_coins"), 750);
  {
    PreferenceStore reader;
    reader.open(file);
    EXPECT_EQ(reader.getInt("game_coins"), 730);
    EXPECT_FALSE(reader.hasKey("4es"));
    EXPECT_TRUE(reader.lastQuarantined().empty());
  }
  FaultyVfs::setDiskFull(false);
  EXPECT_TRUE(p.commit());
  p.close();
  PreferenceStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("game_coins"), 750);
  EXPECT_EQ(again.getInt("4es"), 900);
}

TEST(PreferenceStore, AReadOnlyFolderIsReadAndWrittenOnceItCanBe) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  makeStore(file);
  FaultyVfs vfs;
  FaultyVfs::setReadOnlyFolder(true);
  LogCapture log;
  PreferenceStore p;
  EXPECT_FALSE(p.open(file));
  EXPECT_EQ(p.mode(), PreferenceStore::Mode::ReadOnly);
  EXPECT_EQ(p.getInt("game_coins"), 730);
  EXPECT_TRUE(p.takeTroubleNotice());
  p.setInt("game_coins", 710);
  EXPECT_FALSE(p.commit());
  EXPECT_EQ(p.getInt("game_coins"), 710);
  FaultyVfs::setReadOnlyFolder(false);
  // The store finds its own way from ReadOnly to Writable inside commit(); open() is not called
  // again.
  EXPECT_TRUE(p.commit());
  EXPECT_EQ(p.mode(), PreferenceStore::Mode::Writable);
  p.close();
  PreferenceStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("game_coins"), 710);
  EXPECT_EQ(again.getString("IDIOMA"), "fr");
  EXPECT_TRUE(again.lastQuarantined().empty());
}

TEST(PreferenceStore, AFreshStoreInAReadOnlyFolderIsMadeLater) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  FaultyVfs vfs;
  FaultyVfs::setReadOnlyFolder(true);
  LogCapture log;
  PreferenceStore p;
  EXPECT_FALSE(p.open(file));
  // There was no file to read, hence Memory and not ReadOnly. Unlike a store that was locked
  // against reading, this one may create its file later, since there is nothing to overwrite.
  EXPECT_EQ(p.mode(), PreferenceStore::Mode::Memory);
  p.setValues({{"firts_time_coins_1", 1}, {"game_coins", 250}});
  EXPECT_FALSE(p.commit());
  FaultyVfs::setReadOnlyFolder(false);
  EXPECT_TRUE(p.commit());
  p.close();
  PreferenceStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("game_coins"), 250);
}

// A real read-only folder, where permissions bite: as root the case runs
// in a child that has given up root.
TEST(PreferenceStore, ARealReadOnlyFolderKeepsTheStore) {
  TempDir t;
  fs::path dir = t.path() / "data";
  fs::create_directories(dir);
  fs::path file = dir / "p.sqlite";
  // Returns what went wrong, or an empty string. A failed expectation in a forked child would not
  // reach the parent's test result, so the outcome has to travel as text.
  auto scenario = [&]() -> std::string {
    makeStore(file);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(file, fs::perms::owner_read);
    {
      // The inner block closes the store while the folder is still read-only, so closing it must
      // not bring the 700 into the file either.
      PreferenceStore p;
      if (p.open(file)) return "opened for writing";
      if (p.mode() != PreferenceStore::Mode::ReadOnly) return "not read";
      if (p.getInt("game_coins") != 730) return "coins not read";
      p.setInt("game_coins", 700);
      if (p.commit()) return "committed into a read-only folder";
    }
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    PreferenceStore again;
    again.open(file);
    if (again.getInt("game_coins") != 730) return "the file changed";
    if (!again.lastQuarantined().empty()) return "the file was set aside";
    return "";
  };
  LogCapture log;
  if (geteuid() != 0) {
    EXPECT_EQ(scenario(), "");
    return;
  }
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  // Handed over while still root to the user the child will become, so that the scenario can
  // create files and change permissions there.
  ASSERT_EQ(chown(t.path().c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipefd[0]);
    // The group goes first: once the user id is given up, the process may no longer change its
    // group. The scenario runs only if both calls succeed.
    std::string why = setgid(65534) != 0 || setuid(65534) != 0 ? "cannot give up root" : scenario();
    if (write(pipefd[1], why.data(), why.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipefd[1]);
  std::string why;
  char buf[256];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) why.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that crashed could send nothing, and nothing reads the same as success, so the exit
  // status is checked as well.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(why, "");
}

TEST(PreferenceStore, StoredNumbersAreReadWithinTheirRange) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  makeStore(file);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Written past the store, since setInt and setFloat take types that cannot hold such numbers.
  // 99999999999 is above INT_MAX, 2147483647, and 1e300 is above FLT_MAX, about 3.4e38; reading
  // stops at the limit and neither wraps nor turns infinite.
  sqlite3_exec(db,
               "INSERT OR REPLACE INTO prefs VALUES('game_coins', 99999999999), ('low', -99999999999),"
               " ('FirtsLaunch', 1e300), ('neg', -1e300)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  PreferenceStore p;
  p.open(file);
  EXPECT_EQ(p.getInt("game_coins"), INT_MAX);
  EXPECT_EQ(p.getInt("low"), INT_MIN);
  EXPECT_EQ(p.getFloat("FirtsLaunch"), FLT_MAX);
  EXPECT_EQ(p.getFloat("neg"), -FLT_MAX);
}

TEST(PreferenceStore, BrokenTextIsCommittedAndReadBackAsValidUtf8) {
  std::vector<std::string> broken;
  for (int b = 0x80; b <= 0xFF; ++b) broken.push_back("Caf" + std::string(1, static_cast<char>(b)) + " nuevo");
  broken.push_back("overlong \xC0\xBB;");
  broken.push_back("overlong \xE0\x80\xBB");
  broken.push_back("surrogate \xED\xA0\x80 alone");
  broken.push_back("cut \xE2\x82");
  auto key = [](size_t i) { return "text_information" + std::to_string(i); };
  // With the debug journal off (the normal case) and on: no commit depends on it.
  for (bool journalOn : {false, true}) {
    TempDir t;
    fs::path file = t.path() / "p.sqlite";
    fs::path journal = t.path() / "journal.jsonl";
    if (journalOn) setenv("VORLA_PREFS_JOURNAL", journal.c_str(), 1);
    else unsetenv("VORLA_PREFS_JOURNAL");
    {
      PreferenceStore p;
      ASSERT_TRUE(p.open(file));
      for (size_t i = 0; i < broken.size(); ++i) p.setString(key(i), broken[i]);
      // One broken text beside a number: it must not make the whole transaction fail and take the
      // coins with it.
      p.setValues({{"together", std::string("\xFF")}, {"game_coins", 30}});
      EXPECT_TRUE(p.commit()) << journalOn;
      for (size_t i = 0; i < broken.size(); ++i) EXPECT_TRUE(platform::text::isValidUtf8(p.getString(key(i))));
      EXPECT_EQ(p.getString(key(0)), "Caf\uFFFD nuevo");
    }
    unsetenv("VORLA_PREFS_JOURNAL");
    EXPECT_EQ(fs::exists(journal), journalOn);
    // Another program writes broken bytes straight into the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2)", -1, &st, nullptr), SQLITE_OK);
    for (size_t i = 0; i < broken.size(); ++i) {
      sqlite3_reset(st);
      // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because key(i) is a temporary gone at
      // the end of this statement.
      sqlite3_bind_text(st, 1, key(i).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, broken[i].data(), static_cast<int>(broken[i].size()), SQLITE_TRANSIENT);
      ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    PreferenceStore p;
    ASSERT_TRUE(p.open(file));
    for (size_t i = 0; i < broken.size(); ++i) {
      std::string back = p.getString(key(i));
      EXPECT_TRUE(platform::text::isValidUtf8(back)) << i;
      // Text stored broken is repaired on reading, and the replacement character must show:
      // dropping the bad bytes silently would also give valid text.
      EXPECT_NE(back.find("\uFFFD"), std::string::npos) << i;
    }
    EXPECT_EQ(p.getString(key(0)), "Caf\uFFFD nuevo");
    EXPECT_EQ(p.getInt("game_coins"), 30);
    p.setInt("game_coins", 40);
    EXPECT_TRUE(p.commit());
  }
}
