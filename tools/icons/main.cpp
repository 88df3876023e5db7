// Rasterises an SVG picture into square PNG icons, for the desktop's icon theme.
// Usage: vorla-icons SVG OUT_DIR SIZE...   (writes OUT_DIR/SIZExSIZE.png)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Opens and rasterises the SVG afresh for each size, so an icon is drawn at its own resolution
// instead of being scaled from another. Sizes are handled in argument order and the first failure
// ends the run, leaving the icons already written in place. The exit code is 2 for bad arguments
// and 1 when reading, rendering or saving fails.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: vorla-icons SVG OUT_DIR SIZE...\n");
    return 2;
  }
  std::filesystem::create_directories(argv[2]);
  for (int i = 3; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    // atoi gives 0 for text that is not a number, so the lower bound rejects that too.
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "vorla-icons: bad size \"%s\"\n", argv[i]);
      return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    if (!rw) {
      std::fprintf(stderr, "vorla-icons: cannot read %s\n", argv[1]);
      return 1;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!s) {
      std::fprintf(stderr, "vorla-icons: %s\n", IMG_GetError());
      return 1;
    }
    std::string out = std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
    int rc = IMG_SavePNG(s, out.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
      std::fprintf(stderr, "vorla-icons: cannot write %s: %s\n", out.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
