/*
 * Gives tests their surroundings: throwaway folders, captured log lines, paths fixed at compile
 * time, and an engine with a driver. A fixture settles the data folder first, builds the engine on
 * it, installs the table of modes and creates the driver last.
 */
#include "tests/support/TestEnv.h"

#include <unistd.h>

#include <random>

#include "platform/DataFolderLock.h"
#include "platform/WallClock.h"
#include "screens/Screens.h"

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir() {
  std::random_device rd;
  fs::path base = fs::temp_directory_path();
  for (;;) {
    path_ = base / ("vorla-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::error_code ec;
    // create_directory answers false when the folder already exists, so the loop ends only with a
    // folder made by this very call.
    if (fs::create_directory(path_, ec)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken rights away from the folder, and removing its contents needs them back.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

LogCapture::LogCapture() {
  // The listener captures this, so the destructor has to take it away again.
  platform::Log::setListener([this](platform::Log::Level level, const std::string& line) {
    lines.push_back(line);
    if (level != platform::Log::Level::Info) problems.push_back(line);
  });
}

LogCapture::~LogCapture() { platform::Log::setListener(nullptr); }

bool LogCapture::contains(const std::string& needle) const {
  for (auto& l : lines)
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

void withoutAdsAndDailyAward(platform::Engine& engine) {
  engine.prefs().setInt("isAdmob", 0);
  engine.prefs().setString("dailyCoins", std::to_string(platform::WallClock::todayTicks()));
}

fs::path assetsDir() { return VORLA_TEST_ASSETS_DIR; }
fs::path packageDir() { return fs::path(VORLA_TEST_ASSETS_DIR).parent_path(); }
fs::path sourceDir() { return VORLA_TEST_SOURCE_DIR; }

// Members are destroyed in reverse order, so the driver and engine are gone before TempDir removes
// the folder.
EngineFixture::EngineFixture(uint32_t seed) : temp(std::make_unique<TempDir>()) {
  platform::Engine::Options o;
  o.packageDir = packageDir();
  o.dataDir = temp->path();
  o.seed = seed;
  engine = std::make_unique<platform::Engine>(o);
  GameModes::install(gameModeTable());  // the game's modes, also where no screen is registered
  driver = std::make_unique<platform::Driver>(*engine);
}

// temp stays null here: the folder belongs to the caller and outlives the fixture, so another
// fixture can open the same data.
EngineFixture::EngineFixture(const fs::path& dataDir, uint32_t seed, bool ownsDataDir) {
  platform::Engine::Options o;
  o.packageDir = packageDir();
  o.dataDir = dataDir;
  o.seed = seed;
  // As a second copy on a folder another one holds: a lock never taken.
  if (!ownsDataDir) o.folderLock = std::make_shared<platform::DataFolderLock>();
  engine = std::make_unique<platform::Engine>(o);
  GameModes::install(gameModeTable());  // the game's modes, also where no screen is registered
  driver = std::make_unique<platform::Driver>(*engine);
}

}  // namespace testing_support
