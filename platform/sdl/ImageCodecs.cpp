#include "platform/sdl/ImageCodecs.h"

#include "platform/Log.h"
#include "platform/SharedLibrary.h"

namespace platform::sdl {

namespace {
bool openedOnce = false;
}

const ImageCodecs& ImageCodecs::get() {
  static const ImageCodecs api = [] {
    static SharedLibrary lib("libSDL2_image-2.0.so.0");
    ImageCodecs c;
    c.ok = lib.bind(c.Load, "IMG_Load") && lib.bind(c.LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW") &&
           lib.bind(c.SavePNG_RW, "IMG_SavePNG_RW") && lib.bind(c.Quit, "IMG_Quit");
    if (!c.ok) {
      Log::warning("No pictures: " + lib.error());
      SDL_SetError("%s", lib.error().c_str());
    }
    openedOnce = true;
    return c;
  }();
  return api;
}

bool ImageCodecs::opened() { return openedOnce && get().ok; }

}  // namespace platform::sdl
