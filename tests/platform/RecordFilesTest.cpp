#include <gtest/gtest.h>

#include <fstream>

#include "platform/AppInfo.h"
#include "platform/Json.h"
#include "platform/sdk/GameServices.h"
#include "tests/support/TestEnv.h"

using platform::sdk::LocalGameServices;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
}  // namespace

TEST(Json, DepthIsLimitedAndBracketsInStringsDoNotCount) {
  EXPECT_NO_THROW(platform::json::parse(nested(platform::json::kMaxDepth)));
  EXPECT_THROW(platform::json::parse(nested(platform::json::kMaxDepth + 1)), platform::json::JsonError);
  EXPECT_THROW(platform::json::parse(nested(1000000)), platform::json::JsonError);
  auto j = platform::json::parse(R"({"a": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{"})", 4);
  EXPECT_EQ(j["a"].get<std::string>().size(), 77u);
}

TEST(GameServicesRecords, DamagedFilesAreSetAsideAndTheGameStarts) {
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
    LogCapture log;
    LocalGameServices client(file);
    EXPECT_TRUE(client.scores("b").empty()) << what;
    EXPECT_TRUE(log.contains("damaged")) << what;
    EXPECT_FALSE(fs::exists(file)) << what;
    fs::path aside = file;
    aside += ".corrupt";
    EXPECT_TRUE(fs::exists(aside)) << what;
  }
}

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
  write(t.path() / "game-services.json.tmp", R"({"leaderboards": {"b": [{"sco)");
  LocalGameServices client(file);
  EXPECT_EQ(client.scores("b").at(0).score, 12);
  EXPECT_FALSE(fs::exists(t.path() / "game-services.json.tmp"));
}

TEST(BuildConfiguration, TooDeepIsRefusedAndLeavesNoValues) {
  TempDir t;
  write(t.path() / "assets/config/build.json", "{\"productName\": \"X\", \"deep\": " + nested(200000) + "}");
  LogCapture log;
  platform::AppInfo app;
  EXPECT_FALSE(app.load(t.path()));
  EXPECT_EQ(app.productName(), "");
  EXPECT_TRUE(log.contains("not valid"));
}
