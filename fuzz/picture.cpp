// Downloaded pictures: PNG and JPEG bytes, and the Base64 they are kept in.
#include "fuzz/FuzzSupport.h"
#include "platform/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (auto p = platform::Picture::fromPng(bytes)) {
    FUZZ_CHECK(p->width() > 0 && p->height() > 0);
    // Four bytes per pixel, so 2 by 3 pixels need 24. The cast makes the product a size_t, beyond
    // the range of int.
    FUZZ_CHECK(p->pixels().size() == static_cast<size_t>(p->width()) * p->height() * 4);
  }
  std::string png = platform::Picture::toPng(bytes);
  if (!png.empty()) {
    auto s = platform::Picture::pngSize(png);
    FUZZ_CHECK(s && s->width <= platform::Picture::kMaxSide && s->height <= platform::Picture::kMaxSide);
  }
  // Encoding pads to a multiple of four, so an input without padding may grow: two characters
  // holding one byte come back as four, within 2 + 4.
  if (auto decoded = platform::base64::decode(bytes)) FUZZ_CHECK(platform::base64::encode(*decoded).size() <= bytes.size() + 4);
  return 0;
}
