#include "platform/sdl/PartialPresent.h"

#include <emscripten.h>

#include <cstring>

// A WebGL canvas normally loses its picture once the browser has shown it,
// so every frame would draw every pixel again: at a phone's device pixels
// that is most of a frame's time. Asked to keep its drawing buffer, the
// canvas still holds the last picture at the next frame, so only the parts
// that changed are drawn; the browser then shows the canvas whole.
namespace platform::sdl {

namespace {
// The context emscripten's EGL makes for SDL keeps its drawing buffer.
EM_JS(void, vorla_keep_drawing_buffer, (), { EGL.contextAttributes.preserveDrawingBuffer = true; });
EM_JS(int, vorla_keeps_drawing_buffer, (), {
  try {
    var a = GLctx && GLctx.getContextAttributes();
    return a && a.preserveDrawingBuffer ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
}  // namespace

void PartialPresent::prepare() {
  vorla_keep_drawing_buffer();
  // The painter never tests depth: no depth buffer to clear with each frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

std::unique_ptr<PartialPresent> PartialPresent::open(SDL_Window* window, SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (!window || !renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::strcmp(info.name, "opengles2") != 0 || !vorla_keeps_drawing_buffer())
    return nullptr;
  auto p = std::unique_ptr<PartialPresent>(new PartialPresent);
  p->renderer_ = renderer;
  p->rendererName_ = "WebGL";
  // The canvas starts out blank at its size: the first picture is drawn
  // whole anyway, and need not be drawn twice.
  SDL_GetRendererOutputSize(renderer, &p->bufferW_, &p->bufferH_);
  return p;
}

// The browser shows what was drawn once the frame's callback returns.
void PartialPresent::flush() { SDL_RenderFlush(renderer_); }

void PartialPresent::swapped(int w, int h) {
  bufferW_ = w;
  bufferH_ = h;
  refused_ = false;
}

bool PartialPresent::present(const std::vector<SDL_Rect>&) {
  SDL_RenderFlush(renderer_);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // A canvas given a new size starts blank: a whole picture is drawn next.
  if (stale(w, h)) refused_ = true;
  return !refused_;
}

}  // namespace platform::sdl
