#include "platform/Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nettle/base64.h>

#include <atomic>
#include <cstring>

namespace platform {

namespace {
const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t be32(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// Width and height of a baseline or progressive JPEG, from its frame header.
std::optional<Picture::Size> jpegSize(const std::string& b) {
  if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return std::nullopt;
  size_t at = 2;
  while (at + 9 < b.size()) {
    if (uint8_t(b[at]) != 0xFF) return std::nullopt;
    uint8_t marker = uint8_t(b[at + 1]);
    if (marker == 0xFF) {
      ++at;  // fill byte
      continue;
    }
    size_t length = (size_t(uint8_t(b[at + 2])) << 8) | uint8_t(b[at + 3]);
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame)
      return Picture::Size{(uint32_t(uint8_t(b[at + 7])) << 8) | uint8_t(b[at + 8]),
                           (uint32_t(uint8_t(b[at + 5])) << 8) | uint8_t(b[at + 6])};
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

// The size a downloaded picture claims before anything is decoded, so that a
// small file cannot make the decoder allocate gigabytes. PNG and JPEG only.
bool sizeAllowed(const std::string& bytes) {
  auto size = Picture::pngSize(bytes);
  if (!size) size = jpegSize(bytes);
  return size && size->width > 0 && size->height > 0 && size->width <= Picture::kMaxSide &&
         size->height <= Picture::kMaxSide;
}

// Decodes with SDL2_image and converts to RGBA; null on any failure.
SDL_Surface* load(const std::string& bytes, bool pngOnly) {
  if (!sizeAllowed(bytes)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = pngOnly || Picture::pngSize(bytes) ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!s) return nullptr;
  if (s->w <= 0 || s->h <= 0 || uint32_t(s->w) > Picture::kMaxSide || uint32_t(s->h) > Picture::kMaxSide) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}
}  // namespace

std::optional<Picture::Size> Picture::pngSize(const std::string& bytes) {
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kPngSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  return Size{be32(bytes, 16), be32(bytes, 20)};
}

std::shared_ptr<const Picture> Picture::fromPng(const std::string& bytes) {
  auto size = pngSize(bytes);
  if (!size || size->width == 0 || size->height == 0 || size->width > kMaxSide || size->height > kMaxSide)
    return nullptr;
  // libpng through SDL2_image stops at a cut or damaged file; a picture that
  // does not decode to its whole stated size is dropped, never shown half.
  SDL_Surface* s = load(bytes, true);
  if (!s) return nullptr;
  auto p = std::make_shared<Picture>();
  p->width_ = s->w;
  p->height_ = s->h;
  p->rgba_.resize(static_cast<size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(p->rgba_.data() + static_cast<size_t>(y) * s->w * 4, static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  static std::atomic<uint64_t> ids{0};
  p->id_ = ++ids;
  if (static_cast<uint32_t>(p->width_) != size->width || static_cast<uint32_t>(p->height_) != size->height)
    return nullptr;
  return p;
}

std::string Picture::toPng(const std::string& bytes) {
  SDL_Surface* s = load(bytes, false);
  if (!s) return {};
  std::string out;
  SDL_RWops* rw = SDL_AllocRW();
  // A growing memory sink for IMG_SavePNG_RW.
  rw->hidden.unknown.data1 = &out;
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t num) -> size_t {
    static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(data), size * num);
    return num;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  int rc = IMG_SavePNG_RW(s, rw, 1);
  SDL_FreeSurface(s);
  if (rc != 0) return {};
  return out;
}

namespace base64 {

std::string encode(const std::string& bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(reinterpret_cast<char*>(out.data()), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  return out;
}

std::optional<std::string> decode(const std::string& text) {
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
  size_t length = out.size();
  if (!base64_decode_update(&ctx, &length, reinterpret_cast<uint8_t*>(out.data()), text.size(), text.data()) ||
      !base64_decode_final(&ctx))
    return std::nullopt;
  out.resize(length);
  return out;
}

}  // namespace base64

}  // namespace platform
