/*
 * Turns picture files, pictures in memory and computed masks into SDL textures, kept in maps under
 * what was asked for. A hit stamps its entry with the caller's frame number; a miss builds a
 * surface and passes it to upload(), which frees it and counts the load. Vector pictures go
 * through rasterise(), which tries copies on disk before drawing. Failures are kept as null
 * entries, so they are not tried again each frame. The renderer must outlive this object, since
 * SDL frees a renderer's textures along with it.
 */
#include "platform/sdl/Textures.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/sdl/ImageCodecs.h"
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
  if (opaqueWhite_) SDL_DestroyTexture(opaqueWhite_);
}

// A failed creation leaves the pointer null, so the next call tries again.
SDL_Texture* Textures::white() {
  if (!white_) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = upload(s);
  }
  return white_;
}

SDL_Texture* Textures::opaqueWhite() {
  if (!opaqueWhite_) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    opaqueWhite_ = upload(s);
    if (opaqueWhite_) {
      // Replaces the blend mode that upload() gives every texture.
      SDL_SetTextureBlendMode(opaqueWhite_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(opaqueWhite_, SDL_ScaleModeNearest);
    }
  }
  return opaqueWhite_;
}

// A ramp one pixel wide, centred on the edge: for r = 10, d = 9.5 gives 1, d = 10 gives 0.5 and d
// = 10.5 gives 0.
float Textures::coverage(float d, float r) { return std::clamp(r - d + 0.5f, 0.0f, 1.0f); }

// Takes the surface over and frees it even when no texture comes of it; callers must not touch it
// afterwards. If the conversion fails, the surface is uploaded in its own format.
SDL_Texture* Textures::upload(SDL_Surface* s) {
  ++loads_;  // a failed load counts too: what is drawn changed
  if (!s) return nullptr;
  // Every texture in the format text is drawn in: a GL renderer compiles a
  // program per texture format at its first use, so one format is one program.
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
      SDL_FreeSurface(s);
      s = argb;
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

namespace {
// A rasterised picture on disk: this header, then the rows of pixels.
struct CachedHeader {
  // The header is written just as it lies in memory, 16 bytes. A change of layout needs another
  // magic, or files already kept would be misread.
  char magic[4] = {'V', 'T', 'P', '1'};
  uint32_t width = 0, height = 0, format = 0;
};
// Larger pictures are rare and cheap to keep out of the folder.
constexpr int kMaxCachedSide = 512;
// A picture file larger than this is no picture of the game's.
constexpr uintmax_t kMaxVectorBytes = uintmax_t{4} << 20;

// The hash becomes part of the kept files' names: changing it leaves every existing copy unfound.
// Bytes are taken unsigned so that those above 127 do not depend on the sign of char.
uint64_t fnv(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

SDL_Surface* readCached(const std::filesystem::path& file) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return nullptr;
  CachedHeader head, want;
  SDL_Surface* s = nullptr;
  // Checked before anything is allocated, and the length must match exactly: a 64x32 picture takes
  // 16 + 4 * 64 * 32 = 8208 bytes. A file cut short or of another kind counts as no copy.
  if (SDL_RWread(rw, &head, sizeof head, 1) == 1 && std::memcmp(head.magic, want.magic, 4) == 0 &&
      head.width > 0 && head.height > 0 && head.width <= 4096 && head.height <= 4096 &&
      SDL_BYTESPERPIXEL(head.format) == 4 &&
      SDL_RWsize(rw) == static_cast<Sint64>(sizeof head + 4ull * head.width * head.height)) {
    int w = static_cast<int>(head.width), h = static_cast<int>(head.height);
    s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, head.format);
    // Row by row, because the surface's pitch may be wider than the 4 * w bytes stored.
    for (int y = 0; s && y < h; ++y)
      if (SDL_RWread(rw, static_cast<uint8_t*>(s->pixels) + y * s->pitch, 4ull * w, 1) != 1) {
        SDL_FreeSurface(s);
        s = nullptr;
      }
  }
  SDL_RWclose(rw);
  return s;
}

void writeCached(const std::filesystem::path& file, SDL_Surface* s) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written aside and renamed: a reader never sees half a picture.
  std::filesystem::path part = file;
  part += ".part";
  SDL_RWops* rw = SDL_RWFromFile(part.string().c_str(), "wb");
  if (!rw) return;
  CachedHeader head;
  head.width = static_cast<uint32_t>(s->w);
  head.height = static_cast<uint32_t>(s->h);
  head.format = s->format->format;
  bool ok = SDL_RWwrite(rw, &head, sizeof head, 1) == 1;
  for (int y = 0; ok && y < s->h; ++y)
    ok = SDL_RWwrite(rw, static_cast<const uint8_t*>(s->pixels) + y * s->pitch, 4ull * s->w, 1) == 1;
  // Closed first, whatever ok says: the file must not stay open, and a failure to write out the
  // last bytes shows only here.
  ok = SDL_RWclose(rw) == 0 && ok;
  if (ok) std::filesystem::rename(part, file, ec);
  if (!ok || ec) std::filesystem::remove(part, ec);
}
}  // namespace

// The caller owns the surface returned.
SDL_Surface* Textures::rasterise(const std::filesystem::path& file, int w, int h) {
  // A kept copy is named after the picture's own bytes and the size drawn:
  // an edited picture is rasterised afresh, wherever it lies.
  std::string svg;
  {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || size > kMaxVectorBytes || !in) return nullptr;
    svg.resize(static_cast<size_t>(size));
    if (!in.read(svg.data(), static_cast<std::streamsize>(svg.size()))) return nullptr;
  }
  std::string name;
  // Above the limit the name stays empty, which also skips the writing below: 512x512 is kept,
  // 544x64 is not.
  if (w <= kMaxCachedSide && h <= kMaxCachedSide) {
    char hex[48];
    std::snprintf(hex, sizeof hex, "%016llx-%dx%d.px",
                  static_cast<unsigned long long>(fnv(svg)), w, h);
    name = hex;
    // While filling, no copy is read, so each picture is drawn anew.
    for (const auto& dir : {preparedDir_, cacheDir_})
      if (!dir.empty() && !fillPrepared_)
        if (SDL_Surface* s = readCached(dir / name)) return s;
  }
  SDL_Surface* s = nullptr;
  const ImageCodecs& img = ImageCodecs::get();
  // Asked only now: a kept copy serves even without the image library.
  if (!img.ok) return nullptr;
  if (SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))) {
    s = img.LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
  }
  const std::filesystem::path& keep = fillPrepared_ ? preparedDir_ : cacheDir_;
  // Files hold four bytes a pixel, and readCached() refuses anything else.
  if (s && !name.empty() && !keep.empty() && s->format->BytesPerPixel == 4) writeCached(keep / name, s);
  return s;
}

SDL_Texture* Textures::sprite(const std::string& name, int w, int h, uint64_t frame) {
  bool svg = text::endsWith(text::toLower(name), ".svg");
  // Vector pictures are rasterised per size, rounded up so that small
  // changes of size (animations) reuse one texture.
  auto bucket = [](int v) { return std::clamp((v + 31) / 32 * 32, 32, 2048); };
  // 100x40 becomes 128x64, and anything up to 32 becomes 32. Other pictures get 0x0, so one
  // texture serves every size.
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
    s = rasterise(p, bw, bh);
  } else {
    if (ImageCodecs::get().ok) s = ImageCodecs::get().Load(p.string().c_str());
  }
  // The name is inserted only on failure, so each bad picture is logged once, whatever sizes it is
  // asked for in.
  if (!s && reported_.insert(name).second) Log::warning("Cannot load picture \"" + name + "\": " + SDL_GetError());
  SDL_Texture* t = upload(s);
  sprites_[key] = {t, frame};
  return t;
}

// A hit goes by id alone and never looks at the pixels: changed pixels need a new id.
SDL_Texture* Textures::picture(const Picture& p, uint64_t frame) {
  if (auto it = pictures_.find(p.id()); it != pictures_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  // The surface only borrows the picture's pixels, which are read and not written, hence the
  // const_cast.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.pixels().data()), p.width(), p.height(),
                                                      32, p.width() * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* t = upload(s);  // copies the pixels and frees the surface
  pictures_[p.id()] = {t, frame};
  return t;
}

SDL_Texture* Textures::disc(int r, int inner, uint64_t frame) {
  r = std::max(r, 1);
  // The leading -1 keeps discs apart from rounded rectangles in the shared map, whose keys start
  // with a width of at least 1.
  auto key = std::make_tuple(-1, r, inner);
  if (auto it = masks_.find(key); it != masks_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2 * r, 2 * r, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) {
    // One quarter is worked out, the others are its mirror images; the
    // distance as hypotf takes it, in double and rounded to float.
    auto* px = static_cast<uint32_t*>(s->pixels);
    const int stride = s->pitch / 4;
    for (int y = 0; y < r; ++y) {
      uint32_t* row = px + y * stride;
      for (int x = 0; x < r; ++x) {
        double dx = x + 0.5f - r, dy = y + 0.5f - r;
        float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        float a = coverage(d, static_cast<float>(r));
        // With r = 10 and inner = 8, d = 9 gives 1, d = 8 gives 0.5 and d = 7 gives 0.
        if (inner > 0) a -= coverage(d, static_cast<float>(inner));
        uint32_t alpha = static_cast<uint32_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        row[x] = row[2 * r - 1 - x] = (alpha << 24) | 0xFFFFFF;
      }
      // The row is complete by now, both halves: 2r pixels of four bytes.
      std::memcpy(px + (2 * r - 1 - y) * stride, row, 8u * r);
    }
  }
  SDL_Texture* t = upload(s);
  masks_[key] = {t, frame};
  return t;
}

SDL_Texture* Textures::roundedRect(int w, int h, int r, uint64_t frame) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  // At most half the shorter side: 10x6 with r = 5 gets 3. This also keeps the bounds of the
  // clamps below in order.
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
        // With r = 4, the corner pixel lies 4.95 from its centre and gets 0, while one on a
        // straight edge lies 3.5 away and gets 1. Without the test, r = 0 would give 0.5
        // everywhere.
        float a = r > 0 ? coverage(std::hypot(x + 0.5f - cx, y + 0.5f - cy), static_cast<float>(r)) : 1.0f;
        uint32_t alpha = static_cast<uint32_t>(std::lround(a * 255));
        px[y * (s->pitch / 4) + x] = (alpha << 24) | 0xFFFFFF;
      }
  }
  SDL_Texture* t = upload(s);
  masks_[key] = {t, frame};
  return t;
}

// Destroys textures, so a pointer handed out earlier may be dead after this call unless it was
// asked for again within the last 120 frames.
void Textures::trim(uint64_t frame) {
  auto sweep = [frame](auto& m, size_t keep) {
    if (m.size() < keep) return;
    for (auto it = m.begin(); it != m.end();) {
      // The difference is unsigned: a frame number behind an entry's stamp would wrap to a huge
      // age and drop a fresh texture. Null entries go too, which lets a failed picture be tried
      // again.
      if (frame - it->second.lastUsed > 120) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = m.erase(it);
      } else {
        ++it;
      }
    }
  };
  // The number is where sweeping starts, not a cap: entries in recent use stay, however many there
  // are.
  sweep(sprites_, 48);
  sweep(masks_, 48);
  sweep(pictures_, 8);
}

}  // namespace platform::sdl
