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
  Display* dpy = wm.info.x11.display;
  XSync(dpy, False);
  // The server answers only for a window shown whole on its screen.
  XWindowAttributes a;
  int x = 0, y = 0;
  ::Window child;
  if (!XGetWindowAttributes(dpy, wm.info.x11.window, &a) || a.map_state != IsViewable ||
      !XTranslateCoordinates(dpy, wm.info.x11.window, a.root, 0, 0, &x, &y, &child) || x < 0 || y < 0 ||
      x + width > WidthOfScreen(a.screen) || y + height > HeightOfScreen(a.screen))
    return out;
  XImage* img = XGetImage(dpy, wm.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!img) return out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF);
  XDestroyImage(img);
  return out;
}

}  // namespace window_test
