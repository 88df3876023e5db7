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
// only those rectangles are copied to the window. A page's canvas asked to
// keep its drawing buffer works the same way, the browser showing it whole.
class PartialPresent {
 public:
  // Before the renderer is made: asks for the GL context that open() needs.
  static void prepare();
  // None where this does not pay or cannot work: not SDL's OpenGL renderer
  // on X11, a hardware GL driver (it redraws a screen for almost nothing and
  // paces presents to the display), or no copy of part of a buffer.
  static std::unique_ptr<PartialPresent> open(SDL_Window* window, SDL_Renderer* renderer);

  // Copies the rectangles (output pixels, y down) of the back buffer to the
  // window; false when the X server refused a copy (the driver's buffers
  // were not of the window's size), and the buffers count as stale.
  bool present(const std::vector<SDL_Rect>& rects);
  // The GL driver sizes its buffers to the window only at a swap: after any
  // change of the window's size, parts cannot be copied until a whole
  // picture was swapped at that size (and drawn again, into the new buffers).
  bool stale(int w, int h) const { return refused_ || w != bufferW_ || h != bufferH_; }
  // A whole picture was swapped in at this output size.
  void swapped(int w, int h);
  // Sends what was drawn to the rasteriser, which works on it meanwhile.
  void flush();
  const std::string& rendererName() const { return rendererName_; }

 private:
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
  using ErrorHandler = int (*)(void* display, void* event);
  SDL_Renderer* renderer_ = nullptr;
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  CopySubBuffer copy_ = nullptr;
  void (*glFlush_)() = nullptr;
  int (*xSync_)(void* display, int discard) = nullptr;
  ErrorHandler (*xSetErrorHandler_)(ErrorHandler) = nullptr;
  std::string rendererName_;
  // The driver's buffers: of the window's size when the context was made
  // (none when unsure), then of the output's at the last swap.
  int bufferW_ = 0, bufferH_ = 0;
  bool refused_ = false;
};

}  // namespace platform::sdl
