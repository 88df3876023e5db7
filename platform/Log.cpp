#include "platform/Log.h"

#include <cstdio>
#include <ctime>

#include "platform/Engine.h"

namespace platform {
namespace {
// Built on first use, so a line logged while other globals are being constructed finds it ready.
Log::Listener& listener() {
  static Log::Listener l;
  return l;
}
bool g_quiet = false;
bool g_verbose = false;
std::FILE* g_file = nullptr;

const char* prefixOf(Log::Level level) {
  return level == Log::Level::Info ? "info" : level == Log::Level::Warning ? "warning" : "error";
}
}  // namespace

void Log::info(const std::string& text) { write(Level::Info, text); }
void Log::warning(const std::string& text) { write(Level::Warning, text); }
namespace {
struct DebugSwitch {
  bool on = true;
};
}  // namespace

bool& Log::debugOn() {
  if (Engine::exists()) return Engine::current().state().get<DebugSwitch>().on;
  // Without an engine (a tool, a unit test) the switch is on and stays on.
  static thread_local bool on;
  on = true;
  return on;
}
void Log::debug(const std::string& text) {
  if (debugOn()) write(Level::Info, text);
}
void Log::error(const std::string& text) { write(Level::Error, text); }

void Log::write(Level level, const std::string& text) {
  if (!g_quiet && (level != Level::Info || g_verbose)) std::fprintf(stderr, "[%s] %s\n", prefixOf(level), text.c_str());
  if (g_file) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::fprintf(g_file, "%s [%s] %s\n", stamp, prefixOf(level), text.c_str());
    // Flushed line by line, so a crash loses none already written.
    std::fflush(g_file);
  }
  if (listener()) listener()(level, text);
}

void Log::setListener(Listener l) { listener() = std::move(l); }
void Log::setQuiet(bool quiet) { g_quiet = quiet; }
void Log::setVerbose(bool verbose) { g_verbose = verbose; }

bool Log::openFile(const std::filesystem::path& file) {
  closeFile();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, file.string() + ".1", ec);
  g_file = std::fopen(file.c_str(), "w");
  return g_file != nullptr;
}

void Log::closeFile() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

}  // namespace platform
