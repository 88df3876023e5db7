#include "platform/sdl/PartialPresent.h"

// The page's canvas is presented whole by the browser: there is never a
// partial present to open (the SDL backend then draws whole pictures).
namespace platform::sdl {

std::unique_ptr<PartialPresent> PartialPresent::open(SDL_Window*, SDL_Renderer*) { return nullptr; }
bool PartialPresent::present(const std::vector<SDL_Rect>&) { return false; }
void PartialPresent::swapped(int, int) {}
void PartialPresent::flush() {}

}  // namespace platform::sdl
