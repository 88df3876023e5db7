// The bare page of the web rows: SDL2 and SDL2_ttf built the same way as the
// game's page, one label drawn, then it says so to the page.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {
SDL_Renderer* renderer = nullptr;
SDL_Texture* label = nullptr;
SDL_Rect where{};
bool told = false;

void frame() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
  }
  SDL_SetRenderDrawColor(renderer, 14, 16, 32, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, label, nullptr, &where);
  SDL_RenderPresent(renderer);
  if (!told) {
    told = true;
    EM_ASM({ window.bareReady = performance.now(); });
  }
}
}  // namespace

int main() {
  SDL_Init(SDL_INIT_VIDEO);
  TTF_Init();
  double w = 390, h = 844;
  emscripten_get_element_css_size("#canvas", &w, &h);
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, static_cast<int>(w), static_cast<int>(h), SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 96);
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Vorla Trivia", SDL_Color{255, 200, 80, 255});
  label = SDL_CreateTextureFromSurface(renderer, s);
  where = {40, 400, s->w, s->h};
  SDL_FreeSurface(s);
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
