// Xlib's macros (None, Bool, Status) clash with other headers: kept apart,
// and included last.
#include "tests/window/WindowEnv.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace window_test {

std::vector<uint32_t> windowPixels(SDL_Window* w) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  std::vector<uint32_t> out;
  if (!SDL_GetWindowWMInfo(w, &wm) || wm.subsystem != SDL_SYSWM_X11) return out;
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  XSync(wm.info.x11.display, False);
  XImage* img = XGetImage(wm.info.x11.display, wm.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!img) return out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF);
  XDestroyImage(img);
  return out;
}

}  // namespace window_test
