#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace platform {
class Picture;
}

namespace platform::sdl {

// Pictures (PNG, SVG rasterised at the size they are drawn) and the
// anti-aliased masks that rounded panels are cut from.
class Textures {
 public:
  Textures(SDL_Renderer* renderer, std::filesystem::path imagesDir)
      : renderer_(renderer), imagesDir_(std::move(imagesDir)) {}
  // Where vector pictures are kept once rasterised, so that a start does not
  // rasterise them again (empty: not kept).
  void setCacheDir(std::filesystem::path dir) { cacheDir_ = std::move(dir); }
  // Pictures rasterised when the game was built, looked for before the kept
  // ones: the first screen's, at the sizes a window of the default size
  // draws them, so that not even a first start rasterises them. With fill,
  // what is rasterised is written there instead (how the build makes them).
  void setPreparedDir(std::filesystem::path dir, bool fill = false) {
    preparedDir_ = std::move(dir);
    fillPrepared_ = fill;
  }
  // A vector picture rasterised at about w x h (from the kept copy when
  // there is one); null when it cannot be read.
  SDL_Surface* rasterise(const std::filesystem::path& file, int w, int h);
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  // A sprite for drawing at about w x h pixels; null when it cannot be loaded.
  SDL_Texture* sprite(const std::string& name, int w, int h, uint64_t frame);
  // A picture decoded in memory.
  SDL_Texture* picture(const Picture& picture, uint64_t frame);
  // A disc of radius r with a hole of radius inner (0: none), 2r x 2r pixels.
  SDL_Texture* disc(int r, int inner, uint64_t frame);
  // A whole rounded rectangle, for fills that cut across it.
  SDL_Texture* roundedRect(int w, int h, int r, uint64_t frame);
  // A white texel: plain fills go through the same textured path as
  // everything else, so the GL driver builds one pipeline, not one per kind.
  SDL_Texture* white();
  // The white texel drawn without blending, for fills that are opaque
  // everywhere: the same pixels, and the GL driver may skip what they cover.
  // Sampled at the nearest texel: a single texel filters to itself, and a
  // software rasteriser shades a screenful of it for less.
  SDL_Texture* opaqueWhite();
  void trim(uint64_t frame);
  // Textures made so far: pictures loaded or decoded, masks drawn.
  uint64_t loads() const { return loads_; }

  // Coverage of a pixel centre at distance d from the centre of a disc of radius r.
  static float coverage(float d, float r);

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
  };
  SDL_Texture* upload(SDL_Surface* s);
  SDL_Renderer* renderer_;
  std::filesystem::path imagesDir_;
  std::filesystem::path cacheDir_, preparedDir_;
  bool fillPrepared_ = false;
  std::map<std::tuple<std::string, int, int>, Entry> sprites_;
  std::map<std::tuple<int, int, int>, Entry> masks_;
  std::map<uint64_t, Entry> pictures_;
  SDL_Texture* white_ = nullptr;
  SDL_Texture* opaqueWhite_ = nullptr;
  std::set<std::string> reported_;
  uint64_t loads_ = 0;
};

}  // namespace platform::sdl
