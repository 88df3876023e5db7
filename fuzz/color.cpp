// The colour text of the screens ("41B238FF", "#fff000", "0x...").
#include <stdexcept>

#include "fuzz/FuzzSupport.h"
#include "platform/ColorUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string s(reinterpret_cast<const char*>(data), size);
  try {
    platform::Color c = ColorUtil::hexToColor(s);
    // Each channel must lie within 0 to 1; a NaN fails the comparisons too. Only
    // std::invalid_argument counts as a refusal, and any other exception ends the run.
    FUZZ_CHECK(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1 && c.a >= 0 && c.a <= 1);
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
