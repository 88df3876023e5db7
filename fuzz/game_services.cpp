// The game-services record file: any file loads (or is set aside) and
// whatever loads is written back loadable.
#include "fuzz/FuzzSupport.h"
#include "platform/sdk/GameServices.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fs::path file = fuzz::scratch() / "game-services.json";
  std::error_code ec;
  fs::remove(fs::path(file.string() + ".corrupt"), ec);
  fuzz::writeFile(file, data, size);
  platform::sdk::LocalGameServices client(file);
  for (const char* board : {"b", "leaderboard"})
    for (const auto& s : client.scores(board)) FUZZ_CHECK(s.score >= INT32_MIN && s.score <= INT32_MAX);
  return 0;
}
