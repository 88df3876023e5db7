#include "platform/sdl/PartialPresent.h"

// The page's canvas is presented whole by the browser: no partial copies.
namespace platform::sdl {

std::unique_ptr<PartialPresent> PartialPresent::open(SDL_Window*, SDL_Renderer*) { return nullptr; }
void PartialPresent::present(const std::vector<SDL_Rect>&) {}
void PartialPresent::flush() {}

}  // namespace platform::sdl
