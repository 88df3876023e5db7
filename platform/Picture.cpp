#include "platform/Picture.h"

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jpeglib.h>
#include <nettle/base64.h>
#include <png.h>

#include <atomic>
#include <csetjmp>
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

// A libjpeg error ends the decode through longjmp instead of exit().
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// RGBA pixels of a whole PNG or JPEG of at most kMaxSide a side; false on any
// failure, including a file cut short.
bool decode(const std::string& bytes, bool pngOnly, int& w, int& h, std::vector<uint8_t>& rgba) {
  if (!sizeAllowed(bytes)) return false;
  if (pngOnly || Picture::pngSize(bytes)) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > Picture::kMaxSide || image.height > Picture::kMaxSide) {
      png_image_free(&image);
      return false;
    }
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
      png_image_free(&image);
      return false;
    }
    w = int(image.width);
    h = int(image.height);
    return true;
  }
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
  error.mgr.output_message = [](j_common_ptr) {};
  // Only plain data below setjmp: a longjmp skips destructors.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
      info.image_width > Picture::kMaxSide || info.image_height > Picture::kMaxSide) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  w = int(info.output_width);
  h = int(info.output_height);
  rgba.resize(size_t(w) * h * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgba.data() + size_t(info.output_scanline) * w * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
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
  // libpng stops at a cut or damaged file; a picture that does not decode to
  // its whole stated size is dropped, never shown half.
  auto p = std::make_shared<Picture>();
  if (!decode(bytes, true, p->width_, p->height_, p->rgba_)) return nullptr;
  static std::atomic<uint64_t> ids{0};
  p->id_ = ++ids;
  if (static_cast<uint32_t>(p->width_) != size->width || static_cast<uint32_t>(p->height_) != size->height)
    return nullptr;
  return p;
}

std::string Picture::toPng(const std::string& bytes) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!decode(bytes, false, w, h, rgba)) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(w);
  image.height = uint32_t(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t length = 0;
  if (!png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), 0, nullptr) || length == 0) return {};
  std::string out(length, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &length, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(length);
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
