/*
 * Looks up a named text in a process-wide list of folders and returns the whole of the first match
 * that opens.
 */
#include "platform/Resources.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Engine.h"

namespace fs = std::filesystem;

namespace platform {
namespace {
std::vector<fs::path>& dirs() {
  static std::vector<fs::path> d;
  return d;
}
}  // namespace

std::optional<std::string> Resources::loadText(const std::string& name) {
  // A copy, so the package folder added below never enters the shared list.
  std::vector<fs::path> search = dirs();
  if (Engine::exists()) search.push_back(Engine::current().app().assetsDir() / "resources");
  for (const auto& dir : search) {
    // The folder outranks the extension: a .tsv in an earlier folder beats a .txt in a later one.
    for (const char* ext : {".txt", ".tsv", ""}) {
      fs::path p = dir / (name + ext);
      std::error_code ec;
      if (!fs::is_regular_file(p, ec)) continue;
      std::ifstream in(p, std::ios::binary);
      if (!in) continue;
      std::ostringstream s;
      s << in.rdbuf();
      return s.str();
    }
  }
  return std::nullopt;
}

void Resources::pushSearchDir(const fs::path& dir) { dirs().insert(dirs().begin(), dir); }
void Resources::clearSearchDirs() { dirs().clear(); }

}  // namespace platform
