#include "platform/Log.h"

#include <cstdio>

namespace platform {
namespace {
Log::Listener& listener() {
  static Log::Listener l;
  return l;
}
bool g_quiet = false;
}  // namespace

void Log::info(const std::string& text) { write(Level::Info, text); }
void Log::warning(const std::string& text) { write(Level::Warning, text); }
void Log::error(const std::string& text) { write(Level::Error, text); }

void Log::write(Level level, const std::string& text) {
  if (!g_quiet) {
    const char* prefix = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %s\n", prefix, text.c_str());
  }
  if (listener()) listener()(level, text);
}

void Log::setListener(Listener l) { listener() = std::move(l); }
void Log::setQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace platform
