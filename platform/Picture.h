#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A picture decoded in memory (RGBA, 8 bits a channel), for images that do
// not come from a file, such as downloaded ones. Decoding goes through
// libpng and libjpeg and needs no window.
class Picture {
 public:
  // Refused beyond this, so a tiny file cannot ask for gigabytes of pixels.
  static constexpr uint32_t kMaxSide = 2048;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return rgba_; }
  // Unique per decoded picture, for texture caches.
  uint64_t id() const { return id_; }

  // PNG bytes only; null when they do not decode completely.
  static std::shared_ptr<const Picture> fromPng(const std::string& bytes);
  // A PNG or JPEG file re-encoded as PNG. Empty when the bytes are not a
  // whole picture of at most kMaxSide pixels a side.
  static std::string toPng(const std::string& bytes);
  // Width and height of a PNG's IHDR chunk (the 32-bit big-endian values at
  // bytes 16 and 20); none when the signature or chunk is not there.
  struct Size {
    uint32_t width, height;
  };
  static std::optional<Size> pngSize(const std::string& bytes);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
  uint64_t id_ = 0;
};

namespace base64 {
std::string encode(const std::string& bytes);
// None when the text is not Base64.
std::optional<std::string> decode(const std::string& text);
}  // namespace base64

}  // namespace platform
