#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {

// Puts only the changed parts of a picture on the screen. On a software GL
// rasteriser every pixel drawn and every pixel sent to the X server costs
// CPU. With GLX_MESA_copy_sub_buffer the back buffer is never swapped, so it
// keeps the last picture: the painter draws again only what changed, and
// only those rectangles are copied to the window.
class PartialPresent {
 public:
  // None where this does not pay or cannot work: not SDL's OpenGL renderer
  // on X11, a hardware GL driver (it redraws a screen for almost nothing and
  // paces presents to the display), or no copy of part of a buffer.
  static std::unique_ptr<PartialPresent> open(SDL_Window* window, SDL_Renderer* renderer);

  // Copies the rectangles (output pixels, y down) of the back buffer to the window.
  void present(const std::vector<SDL_Rect>& rects);
  // Sends what was drawn to the rasteriser, which works on it meanwhile.
  void flush();
  const std::string& rendererName() const { return rendererName_; }

 private:
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
  SDL_Renderer* renderer_ = nullptr;
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  CopySubBuffer copy_ = nullptr;
  void (*glFlush_)() = nullptr;
  std::string rendererName_;
};

}  // namespace platform::sdl
