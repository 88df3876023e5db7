#include <cstdio>

#include "platform/DesktopAddress.h"
#include "platform/Log.h"
#include "platform/sdl/SdlBackend.h"

// What the desktop opens, copies and shares for the game.
namespace platform::sdl {

namespace {
// SDL hands addresses to xdg-open and reports success whatever follows; a
// desktop without a mail program would then swallow a mail in silence, so
// the desktop is asked first (a fixed command: nothing from outside in it).
bool desktopHasMailProgram() {
  FILE* p = popen("xdg-mime query default x-scheme-handler/mailto 2>/dev/null", "r");
  if (!p) return false;
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int rc = pclose(p);
  return rc == 0 && out.find(".desktop") != std::string::npos;
}
}  // namespace

bool SdlBackend::openUrl(const std::string& url) {
  std::string address = desktopAddress(url);
  if (address.empty()) {
    Log::warning("A desktop does not open " + url);
    return false;
  }
  lastUrl = address;
  if (!options_.openUrls) {
    Log::info("Address not opened (no desktop): " + address);
    return true;
  }
  if (address.rfind("mailto:", 0) == 0 && !desktopHasMailProgram()) {
    Log::info("No mail program on this desktop for " + address);
    return false;
  }
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::warning(std::string("Cannot open the address: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlBackend::setClipboardText(const std::string& text) {
  // The clipboard belongs to the video system.
  if (!videoInit_) {
    Log::warning("Cannot set the clipboard: no video system");
    return false;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::warning(std::string("Cannot set the clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

// A desktop has no share sheet.
bool SdlBackend::shareText(const std::string&) { return false; }

}  // namespace platform::sdl
