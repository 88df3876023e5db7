#include "platform/sdl/PartialPresent.h"

#include <SDL_syswm.h>

#include <cstring>
#include <type_traits>

#include "platform/SharedLibrary.h"
#include "platform/Sonames.h"

namespace platform::sdl {

// The Xlib entries are kept without Xlib's types in the header; here the
// build checks them against Xlib's own declarations.
static_assert(std::is_same_v<decltype(::XSync(std::declval<Display*>(), 0)), int> &&
                  std::is_invocable_v<decltype(&::XSync), Display*, int>,
              "XSync as PartialPresent calls it");
static_assert(std::is_invocable_v<decltype(&::XSetErrorHandler), int (*)(Display*, XErrorEvent*)>,
              "XSetErrorHandler as PartialPresent calls it");

namespace {
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

bool softwareRasteriser(const std::string& name) {
  for (const char* s : {"llvmpipe", "softpipe", "swrast"})
    if (name.find(s) != std::string::npos) return true;
  return false;
}

// Set while a copy runs: an error of the X server is noted, not fatal
// (Xlib's own handler ends the process).
bool g_refused = false;
int noteError(void*, void*) {
  g_refused = true;
  return 0;
}

// Matches whole words of a space-separated list, so a longer name that merely starts with the word
// does not count. A null list gives false.
bool hasWord(const char* list, const char* word) {
  size_t n = std::strlen(word);
  for (const char* p = list; p && (p = std::strstr(p, word)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}
}  // namespace

void PartialPresent::prepare() {}

std::unique_ptr<PartialPresent> PartialPresent::open(SDL_Window* window, SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (!window || !renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0)
    return nullptr;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;

  // SDL's GL calls leave the renderer's context current on the window.
  SDL_RenderFlush(renderer);
  using GetString = const unsigned char* (*)(unsigned);
  using QueryExtensions = const char* (*)(void*, int);
  using CurrentDisplay = void* (*)();
  using CurrentDrawable = unsigned long (*)();
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  auto extensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
  auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  auto flush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  if (!getString || !extensions || !display || !drawable || !copy || !flush) return nullptr;
  const unsigned char* name = getString(kGlRenderer);
  if (!name || !softwareRasteriser(reinterpret_cast<const char*>(name))) return nullptr;
  void* dpy = display();
  if (!dpy || dpy != static_cast<void*>(wm.info.x11.display) || drawable() != wm.info.x11.window) return nullptr;
  if (!hasWord(extensions(dpy, DefaultScreen(wm.info.x11.display)), "GLX_MESA_copy_sub_buffer")) return nullptr;
  // SDL's own copy of Xlib (it is already loaded): to hear of a refused copy.
  static platform::SharedLibrary xlib(VORLA_SONAME_X11);
  decltype(xSync_) sync = nullptr;
  decltype(xSetErrorHandler_) setHandler = nullptr;
  if (!xlib.bind(sync, "XSync") || !xlib.bind(setHandler, "XSetErrorHandler")) return nullptr;

  auto p = std::unique_ptr<PartialPresent>(new PartialPresent);
  p->renderer_ = renderer;
  p->display_ = dpy;
  p->drawable_ = wm.info.x11.window;
  p->copy_ = copy;
  p->glFlush_ = flush;
  p->xSync_ = sync;
  p->xSetErrorHandler_ = setHandler;
  p->rendererName_ = reinterpret_cast<const char*>(name);
  // The driver made its buffers when the renderer made the context current,
  // at the window's size on the X server then, and keeps them until a swap.
  // When SDL's size is that one, the first picture is copied like any
  // other: no swap, and no second drawing into the buffers a swap leaves.
  decltype(&::XGetGeometry) geometry = nullptr;
  ::Window root = 0;
  int x = 0, y = 0, ow = 0, oh = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  if (VORLA_BIND(xlib, geometry, XGetGeometry) &&
      geometry(wm.info.x11.display, wm.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) &&
      static_cast<int>(w) == ow && static_cast<int>(h) == oh) {
    p->bufferW_ = ow;
    p->bufferH_ = oh;
  }
  return p;
}

void PartialPresent::flush() {
  SDL_RenderFlush(renderer_);
  glFlush_();
}

void PartialPresent::swapped(int w, int h) {
  bufferW_ = w;
  bufferH_ = h;
  refused_ = false;
}

bool PartialPresent::present(const std::vector<SDL_Rect>& rects) {
  SDL_RenderFlush(renderer_);  // SDL's queued draws reach the back buffer first
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (stale(w, h)) {
    refused_ = true;
    return false;
  }
  const SDL_Rect whole{0, 0, w, h};
  // The window may change size between SDL's last event and the driver's
  // copy: the server refuses that copy, and the next frame swaps instead.
  g_refused = false;
  ErrorHandler previous = xSetErrorHandler_(noteError);
  for (const SDL_Rect& r : rects) {
    SDL_Rect c;
    if (!SDL_IntersectRect(&r, &whole, &c)) continue;
    copy_(display_, drawable_, c.x, h - c.y - c.h, c.w, c.h);  // GL counts rows from the bottom
  }
  xSync_(display_, 0);
  xSetErrorHandler_(previous);
  if (g_refused) refused_ = true;
  return !refused_;
}

}  // namespace platform::sdl
