#pragma once
#include <SDL.h>
#include <SDL_image.h>

namespace platform::sdl {

// SDL2_image, opened when a picture file is first rasterised or a
// screenshot saved: with the rasterised pictures kept in the data folder a
// start decodes nothing, and the library with its TIFF, JPEG and WebP
// decoders stays out of it.
struct ImageCodecs {
  decltype(&::IMG_Load) Load = nullptr;
  decltype(&::IMG_LoadSizedSVG_RW) LoadSizedSVG_RW = nullptr;
  decltype(&::IMG_SavePNG_RW) SavePNG_RW = nullptr;
  decltype(&::IMG_Quit) Quit = nullptr;
  bool ok = false;

  // The codecs; on failure every call site sees ok == false and SDL_GetError
  // says why.
  static const ImageCodecs& get();
  // Whether get() has opened the library (so that IMG_Quit is only called then).
  static bool opened();
};

}  // namespace platform::sdl
