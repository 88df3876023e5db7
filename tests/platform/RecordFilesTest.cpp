/*
 * Feeds damaged files and failing disk syncs to the JSON parser, the local game services, the
 * durable file replacement and the build configuration, then checks what is left in memory and on
 * disk. The tests put bytes on disk with write, let the class under test load or save them, and
 * look at the result with read or through the captured log. SyncSpy stands in for the sync call
 * while it lives, so it has to be gone before a later save is expected to succeed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/AppInfo.h"
#include "platform/DurableFile.h"
#include "platform/Json.h"
#include "platform/sdk/GameServices.h"
#include "tests/support/TestEnv.h"

using platform::sdk::LocalGameServices;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
// Creates the parent folders first, so a nested path such as assets/config/build.json works in an
// empty folder. The temporary stream closes at the end of its statement, so the bytes are in the
// file on return.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}
// A file that cannot be opened reads as an empty string, so a test that must tell missing from
// empty also needs fs::exists.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
// nested(3) gives "[[[]]]", which is valid JSON exactly three levels deep, so a refusal can only
// come from the depth.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
}  // namespace

TEST(Json, DepthIsLimitedAndBracketsInStringsDoNotCount) {
  EXPECT_NO_THROW(platform::json::parse(nested(platform::json::kMaxDepth)));
  EXPECT_THROW(platform::json::parse(nested(platform::json::kMaxDepth + 1)), platform::json::JsonError);
  // A million levels must end in the same exception and not use up the stack.
  EXPECT_THROW(platform::json::parse(nested(1000000)), platform::json::JsonError);
  // Parsed with a limit of 4 although the real depth is one. The escaped quote does not end the
  // string, so the braces after it are text too, and it counts as one character of the 77.
  auto j = platform::json::parse(R"({"a": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{"})", 4);
  EXPECT_EQ(j["a"].get<std::string>().size(), 77u);
}

TEST(GameServicesRecords, DamagedFilesAreSetAsideAndTheGameStarts) {
  // The first two are far too deep, the next four are valid JSON of the wrong shape, and the last
  // stops in the middle of a record.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"nested arrays", "{\"leaderboards\": {\"x\": " + nested(100000) + "}}"},
      {"nested objects", std::string(50000, '{')},
      {"not an object", "[1, 2, 3]"},
      {"leaderboards not an object", R"({"leaderboards": [1]})"},
      {"a board that is no list", R"({"leaderboards": {"b": 5}})"},
      {"an achievement without a date", R"({"achievements": {"a": 5}})"},
      {"cut short", R"({"leaderboards": {"b": [{"score": 5)"},
  };
  for (const auto& [what, text] : cases) {
    TempDir t;
    fs::path file = t.path() / "game-services.json";
    write(file, text);
    // Capturing starts before the client exists, so a message logged while it is being built is
    // caught too.
    LogCapture log;
    LocalGameServices client(file);
    EXPECT_TRUE(client.scores("b").empty()) << what;
    EXPECT_TRUE(log.contains("damaged")) << what;
    EXPECT_FALSE(fs::exists(file)) << what;
    fs::path aside = file;
    // Path += appends without a separator, which gives game-services.json.corrupt beside the old
    // name.
    aside += ".corrupt";
    EXPECT_TRUE(fs::exists(aside)) << what;
  }
}

// Unusable entries cost only themselves, not the whole file. In board b, 2147483647 is the largest
// int and still counts, so it wins over 1830, while 1e28 and 99999999999 must neither win nor wrap
// round to a plausible score. In board c, 1830 remains once 1e28 is dropped.
TEST(GameServicesRecords, ScoresOutOfRangeAreDroppedAndTheRestKept) {
  TempDir t;
  fs::path file = t.path() / "game-services.json";
  write(file, R"({"leaderboards": {"b": [
      {"score": 1e28, "date": "2026-01-01"}, {"score": 1830, "date": "2026-01-02"},
      {"score": 99999999999}, {"score": -99999999999}, {"score": "12"}, {"score": 2.5},
      {"score": 40, "date": 7}, {"nothing": 1}, 17, {"score": 2147483647}], "c": [{"score": 1830}, {"score": 1e28}]},
    "achievements": {"a": "2026-01-03"}})");
  LogCapture log;
  LocalGameServices client(file);
  auto scores = client.scores("b");
  ASSERT_EQ(scores.size(), 1u);  // the best that is a real score
  EXPECT_EQ(scores[0].score, 2147483647);
  ASSERT_EQ(client.scores("c").size(), 1u);
  EXPECT_EQ(client.scores("c")[0].score, 1830);
  EXPECT_TRUE(client.isUnlocked("a"));
  EXPECT_TRUE(log.contains("out of range"));
}

TEST(GameServicesRecords, ASaveCutShortLeavesNothingBehind) {
  TempDir t;
  fs::path file = t.path() / "game-services.json";
  write(file, R"({"leaderboards": {"b": [{"score": 12}]}})");
  // The half-written temporary of an interrupted save. The complete file beside it still decides
  // the score, and the leftover is removed.
  write(t.path() / "game-services.json.tmp", R"({"leaderboards": {"b": [{"sco)");
  LocalGameServices client(file);
  EXPECT_EQ(client.scores("b").at(0).score, 12);
  EXPECT_FALSE(fs::exists(t.path() / "game-services.json.tmp"));
}

namespace {
// Sees every durable sync: what was synced, and what the file held then.
struct SyncSpy {
  std::vector<std::pair<fs::path, std::string>> synced;
  int failAt = 0;  // the sync (1 = first) that fails
  // The hook keeps a pointer to this object, so a spy must stay where it was built. It reads
  // failAt at each sync, which lets a test set that after construction.
  explicit SyncSpy(const fs::path& watched) {
    platform::setSyncFunctionForTests([this, watched](int fd) {
      // The link under /proc/self/fd turns the descriptor back into a path with symlinks resolved,
      // which is why the tests compare with fs::canonical. The entry is added before the sync
      // runs, so a sync made to fail is recorded as well.
      synced.push_back({fs::read_symlink("/proc/self/fd/" + std::to_string(fd)), read(watched)});
      if (static_cast<int>(synced.size()) == failAt) {
        errno = EIO;
        return -1;
      }
      return ::fsync(fd);
    });
  }
  // Takes the hook out before the object it points to is gone.
  ~SyncSpy() { platform::setSyncFunctionForTests(nullptr); }
};
}  // namespace

// The watched file's content dates the rename: it still holds "old" at the first sync and "new" at
// the second, so the rename happened between them.
TEST(DurableFile, TheNewFileIsSyncedBeforeItsRenameAndTheFolderAfter) {
  TempDir t;
  fs::path file = t.path() / "records.json";
  write(file, "old");
  SyncSpy spy(file);
  std::string why;
  ASSERT_TRUE(platform::replaceFileDurably(file, "new", why)) << why;
  ASSERT_EQ(spy.synced.size(), 2u);
  EXPECT_EQ(spy.synced[0].first, fs::canonical(t.path()) / "records.json.tmp");
  EXPECT_EQ(spy.synced[0].second, "old");  // not renamed yet
  EXPECT_EQ(spy.synced[1].first, fs::canonical(t.path()));
  EXPECT_EQ(spy.synced[1].second, "new");
  EXPECT_EQ(read(file), "new");
  EXPECT_FALSE(fs::exists(platform::durableTemporary(file)));
}

TEST(DurableFile, AFailedStepIsReportedAndLeavesNoTemporary) {
  struct Case {
    const char* what;
    int failAt;
    bool readOnlyFolder;
    // What the file must hold after the failure: "old" if the step failed before the rename, "new"
    // if it failed after.
    const char* kept;
  };
  const std::vector<Case> cases = {
      {"the file's sync", 1, false, "old"},
      {"the folder's sync", 2, false, "new"},  // renamed, but maybe not on disk: a failure
      {"a folder that cannot be written", 0, true, "old"},
  };
  for (const auto& c : cases) {
    TempDir t;
    fs::path file = t.path() / "records.json";
    write(file, "old");
    SyncSpy spy(file);
    spy.failAt = c.failAt;
    if (c.readOnlyFolder) fs::permissions(t.path(), fs::perms::owner_write, fs::perm_options::remove);
    std::string why;
    bool ok = platform::replaceFileDurably(file, "new", why);
    // Write permission comes back before the checks and before the continue below, because files
    // in a folder without it cannot be deleted.
    fs::permissions(t.path(), fs::perms::owner_write, fs::perm_options::add);
    if (c.readOnlyFolder && ::geteuid() == 0) continue;  // root writes anyway
    EXPECT_FALSE(ok) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_EQ(read(file), c.kept) << c.what;
    EXPECT_FALSE(fs::exists(platform::durableTemporary(file))) << c.what;
  }
}

// A save that fails must not lose the score: memory keeps 1500 while the disk keeps 1200, until a
// later save succeeds.
TEST(GameServicesRecords, AFailedSaveIsReportedAndKeptForTheNextChance) {
  testing_support::EngineFixture f;
  fs::path file = f.temp->path() / "game-services.json";
  LocalGameServices& client = LocalGameServices::instance();
  client.authenticate(nullptr);
  client.reportScore(1200, "b", nullptr);
  ASSERT_NE(read(file).find("1200"), std::string::npos);
  LogCapture log;
  std::vector<bool> answers;
  {
    SyncSpy spy(file);
    spy.failAt = 1;
    client.reportScore(1500, "b", [&](bool ok) { answers.push_back(ok); });
    // Gives the callback two frames to arrive in before answers is read. The spy then goes out of
    // scope, so the saves further down really sync.
    f.driver->frames(2);
  }
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(log.contains("not saved"));
  EXPECT_TRUE(client.hasUnsaved());
  EXPECT_EQ(client.scores("b").at(0).score, 1500);
  EXPECT_NE(read(file).find("1200"), std::string::npos);  // the last good file stays whole
  // An achievement waits for the end of the game, a pause or quit.
  client.reportProgress("a", 100, nullptr);
  f.engine->syncData();
  EXPECT_FALSE(client.hasUnsaved());
  EXPECT_NE(read(file).find("1500"), std::string::npos);
  // The quotes are part of the search, since a bare letter a would also be found in
  // "leaderboards".
  EXPECT_NE(read(file).find("\"a\""), std::string::npos);
  client.reportProgress("c", 100, nullptr);
  // Reporting progress alone does not write the file, so the entry found after the engine is reset
  // was written at the end of the run.
  EXPECT_EQ(read(file).find("\"c\""), std::string::npos);
  f.driver.reset();
  f.engine.reset();  // the end of the run writes it too
  EXPECT_NE(read(file).find("\"c\""), std::string::npos);
}

// productName stands before the part that is too deep, yet it must stay empty: a refused file
// gives no values at all, not those read up to the error.
TEST(BuildConfiguration, TooDeepIsRefusedAndLeavesNoValues) {
  TempDir t;
  write(t.path() / "assets/config/build.json", "{\"productName\": \"X\", \"deep\": " + nested(200000) + "}");
  LogCapture log;
  platform::AppInfo app;
  EXPECT_FALSE(app.load(t.path()));
  EXPECT_EQ(app.productName(), "");
  EXPECT_TRUE(log.contains("not valid"));
}
