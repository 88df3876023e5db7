/*
 * Looks a text up by name in the folders pushed on the live engine, then in its assets folder, and
 * answers the first file that opens. With no engine there is no folder to search, so the lookup
 * answers nullopt.
 */
#include "platform/Resources.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Engine.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace platform {
namespace {
// Folders searched before the package's, for the engine's life.
struct SearchDirs {
  std::vector<fs::path> dirs;
};
std::vector<fs::path>& dirs() { return Engine::current().state().get<SearchDirs>().dirs; }
}  // namespace

std::optional<std::string> Resources::loadText(const std::string& name) {
  std::vector<fs::path> search;
  if (Engine::exists()) {
    search = dirs();
    search.push_back(Engine::current().app().assetsDir() / "resources");
  }
  for (const auto& dir : search) {
    // Every extension is tried before the next folder, so "a.tsv" in an earlier folder hides
    // "a.txt" in a later one.
    for (const char* ext : {".txt", ".tsv", ""}) {
      fs::path p = dir / (name + ext);
      std::error_code ec;
      if (!fs::is_regular_file(p, ec)) continue;
      std::ifstream in(p, std::ios::binary);
      if (!in) continue;
      std::ostringstream s;
      s << in.rdbuf();
      // Shown on screen: valid UTF-8 whatever the file holds.
      return text::sanitize(s.str());
    }
  }
  return std::nullopt;
}

// The newest goes in front: after pushing a, then b, the order is b, a, package.
void Resources::pushSearchDir(const fs::path& dir) { dirs().insert(dirs().begin(), dir); }
void Resources::clearSearchDirs() { dirs().clear(); }

}  // namespace platform
