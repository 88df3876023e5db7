/*
 * Loads SDL2_image's functions at run time on the first get() and keeps that one outcome, success
 * or failure, for later calls.
 */
#include "platform/sdl/ImageCodecs.h"

#include "platform/Log.h"
#include "platform/SharedLibrary.h"
#include "platform/Sonames.h"

namespace platform::sdl {

namespace {
bool openedOnce = false;
}

const ImageCodecs& ImageCodecs::get() {
  static const ImageCodecs api = [] {
    static SharedLibrary lib(VORLA_SONAME_SDL_IMAGE);
    ImageCodecs c;
    c.ok = VORLA_BIND(lib, c.Load, IMG_Load) && VORLA_BIND(lib, c.LoadSizedSVG_RW, IMG_LoadSizedSVG_RW) &&
           VORLA_BIND(lib, c.SavePNG_RW, IMG_SavePNG_RW) && VORLA_BIND(lib, c.Quit, IMG_Quit);
    if (!c.ok) {
      Log::warning("No pictures: " + lib.error());
      SDL_SetError("%s", lib.error().c_str());
    }
    openedOnce = true;
    return c;
  }();
  return api;
}

// The flag is tested first, so asking never loads the library; a failed attempt sets it too, hence
// the ok check.
bool ImageCodecs::opened() { return openedOnce && get().ok; }

}  // namespace platform::sdl
