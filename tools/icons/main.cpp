// Rasterises an SVG picture into square PNG icons, for the desktop's icon
// theme and the web page's manifest.
// Usage: vorla-icons [--maskable RRGGBB] SVG OUT_DIR SIZE...
//   writes OUT_DIR/SIZExSIZE.png; with --maskable, OUT_DIR/maskable-SIZExSIZE.png:
//   the picture inside the middle of a square of that colour, where a phone's
//   mask (a circle, a rounded square) never cuts it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A phone may cut a maskable icon down to the circle of 80 % of its side:
// the picture's square stays inside that circle.
constexpr double kMaskableShare = 0.56;

SDL_Surface* rasterise(const char* svg, int size) {
  SDL_RWops* rw = SDL_RWFromFile(svg, "rb");
  if (!rw) {
    std::fprintf(stderr, "vorla-icons: cannot read %s\n", svg);
    return nullptr;
  }
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
  SDL_RWclose(rw);
  if (!s) std::fprintf(stderr, "vorla-icons: %s\n", IMG_GetError());
  return s;
}

// The picture centred on a full square of `rgb`, with no alpha: nothing of
// it is see-through.
SDL_Surface* maskable(const char* svg, int size, Uint32 rgb) {
  int inner = static_cast<int>(size * kMaskableShare);
  SDL_Surface* mark = rasterise(svg, inner);
  if (!mark) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size, size, 24, SDL_PIXELFORMAT_RGB24);
  if (!out) {
    std::fprintf(stderr, "vorla-icons: %s\n", SDL_GetError());
    SDL_FreeSurface(mark);
    return nullptr;
  }
  SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  SDL_SetSurfaceBlendMode(mark, SDL_BLENDMODE_BLEND);
  SDL_Rect at{(size - mark->w) / 2, (size - mark->h) / 2, mark->w, mark->h};
  SDL_BlitSurface(mark, nullptr, out, &at);
  SDL_FreeSurface(mark);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  bool mask = false;
  Uint32 rgb = 0;
  if (argc > 2 && std::string(argv[1]) == "--maskable") {
    std::string hex = argv[2];
    char* end = nullptr;
    rgb = static_cast<Uint32>(std::strtoul(hex.c_str(), &end, 16));
    if (hex.size() != 6 || *end != '\0') {
      std::fprintf(stderr, "vorla-icons: --maskable needs a colour as RRGGBB, not \"%s\"\n", hex.c_str());
      return 2;
    }
    mask = true;
    first = 3;
  }
  if (argc < first + 3) {
    std::fprintf(stderr, "usage: vorla-icons [--maskable RRGGBB] SVG OUT_DIR SIZE...\n");
    return 2;
  }
  const char* svg = argv[first];
  std::string dir = argv[first + 1];
  std::filesystem::create_directories(dir);
  for (int i = first + 2; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "vorla-icons: bad size \"%s\"\n", argv[i]);
      return 2;
    }
    SDL_Surface* s = mask ? maskable(svg, size, rgb) : rasterise(svg, size);
    if (!s) return 1;
    std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    std::string out = dir + "/" + (mask ? "maskable-" : "") + name;
    int rc = IMG_SavePNG(s, out.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
      std::fprintf(stderr, "vorla-icons: cannot write %s: %s\n", out.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
