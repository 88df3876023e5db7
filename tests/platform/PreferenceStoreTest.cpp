#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/PreferenceStore.h"
#include "tests/support/TestEnv.h"

using platform::PreferenceStore;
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
      p.setInt("k" + std::to_string(i), i);
      p.setInt("game_coins", i);
      if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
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
  EXPECT_GE(p.getInt("game_coins"), last);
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
  EXPECT_TRUE(log.contains("cannot be used"));
  ASSERT_FALSE(p.lastQuarantined().empty());
  EXPECT_TRUE(fs::exists(p.lastQuarantined()));
  EXPECT_FALSE(p.hasKey("anything"));
  p.setInt("game_coins", 5);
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
    // Checkpointed on close; scribble over every page after the header.
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    auto size = fs::file_size(file);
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

TEST(PreferenceStore, UnopenablePathIsMovedAsideAndReplaced) {
  TempDir t;
  fs::path file = t.path() / "p.sqlite";
  fs::create_directories(file / "inner");  // a folder where the file should be
  LogCapture log;
  PreferenceStore p;
  EXPECT_TRUE(p.open(file));
  EXPECT_TRUE(log.contains("cannot be used"));
  EXPECT_TRUE(fs::is_directory(p.lastQuarantined() / "inner"));
  p.setInt("a", 1);
  PreferenceStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("a"), 1);
}
