#include "platform/sdl/Textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/Text.h"

namespace platform::sdl {

Textures::~Textures() {
  for (auto& [k, e] : sprites_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  for (auto& [k, e] : masks_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  for (auto& [k, e] : pictures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* Textures::white() {
  if (!white_) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = upload(s);
  }
  return white_;
}

float Textures::coverage(float d, float r) { return std::clamp(r - d + 0.5f, 0.0f, 1.0f); }

SDL_Texture* Textures::upload(SDL_Surface* s) {
  ++loads_;  // a failed load counts too: what is drawn changed
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

SDL_Texture* Textures::sprite(const std::string& name, int w, int h, uint64_t frame) {
  bool svg = text::endsWith(text::toLower(name), ".svg");
  // Vector pictures are rasterised per size, rounded up so that small
  // changes of size (animations) reuse one texture.
  auto bucket = [](int v) { return std::clamp((v + 31) / 32 * 32, 32, 2048); };
  int bw = svg ? bucket(w) : 0, bh = svg ? bucket(h) : 0;
  auto key = std::make_tuple(name, bw, bh);
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  std::filesystem::path p(name);
  if (p.is_relative()) p = imagesDir_ / p;
  SDL_Surface* s = nullptr;
  if (svg) {
    if (SDL_RWops* rw = SDL_RWFromFile(p.string().c_str(), "rb")) {
      s = IMG_LoadSizedSVG_RW(rw, bw, bh);
      SDL_RWclose(rw);
    }
  } else {
    s = IMG_Load(p.string().c_str());
  }
  if (!s && reported_.insert(name).second) Log::warning("Cannot load picture \"" + name + "\": " + IMG_GetError());
  SDL_Texture* t = upload(s);
  sprites_[key] = {t, frame};
  return t;
}

SDL_Texture* Textures::picture(const Picture& p, uint64_t frame) {
  if (auto it = pictures_.find(p.id()); it != pictures_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.pixels().data()), p.width(), p.height(),
                                                      32, p.width() * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* t = upload(s);  // copies the pixels and frees the surface
  pictures_[p.id()] = {t, frame};
  return t;
}

SDL_Texture* Textures::disc(int r, int inner, uint64_t frame) {
  r = std::max(r, 1);
  auto key = std::make_tuple(-1, r, inner);
  if (auto it = masks_.find(key); it != masks_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2 * r, 2 * r, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) {
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < 2 * r; ++y)
      for (int x = 0; x < 2 * r; ++x) {
        float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
        float a = coverage(d, static_cast<float>(r));
        if (inner > 0) a -= coverage(d, static_cast<float>(inner));
        uint32_t alpha = static_cast<uint32_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        px[y * (s->pitch / 4) + x] = (alpha << 24) | 0xFFFFFF;
      }
  }
  SDL_Texture* t = upload(s);
  masks_[key] = {t, frame};
  return t;
}

SDL_Texture* Textures::roundedRect(int w, int h, int r, uint64_t frame) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  r = std::clamp(r, 0, std::min(w, h) / 2);
  auto key = std::make_tuple(w, h, -1 - r);
  if (auto it = masks_.find(key); it != masks_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) {
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Distance into the nearest corner's circle; 1 inside the straight parts.
        float cx = std::clamp(x + 0.5f, static_cast<float>(r), static_cast<float>(w - r));
        float cy = std::clamp(y + 0.5f, static_cast<float>(r), static_cast<float>(h - r));
        float a = r > 0 ? coverage(std::hypot(x + 0.5f - cx, y + 0.5f - cy), static_cast<float>(r)) : 1.0f;
        uint32_t alpha = static_cast<uint32_t>(std::lround(a * 255));
        px[y * (s->pitch / 4) + x] = (alpha << 24) | 0xFFFFFF;
      }
  }
  SDL_Texture* t = upload(s);
  masks_[key] = {t, frame};
  return t;
}

void Textures::trim(uint64_t frame) {
  auto sweep = [frame](auto& m, size_t keep) {
    if (m.size() < keep) return;
    for (auto it = m.begin(); it != m.end();) {
      if (frame - it->second.lastUsed > 120) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = m.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(sprites_, 48);
  sweep(masks_, 48);
  sweep(pictures_, 8);
}

}  // namespace platform::sdl
