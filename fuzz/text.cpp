// The text utilities and the UTF-8 decoder.
#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "platform/Text.h"
#include "questions/StringUtil.h"

namespace text = platform::text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string s(reinterpret_cast<const char*>(data), size);
  std::u32string cps = text::decode(s);
  // Whatever the bytes, decoding and encoding again must give valid UTF-8; only input that was
  // already valid has to come back unchanged.
  std::string again = text::encode(cps);
  FUZZ_CHECK(text::isValidUtf8(again));
  FUZZ_CHECK(text::isValidUtf8(text::sanitize(s)));
  if (text::isValidUtf8(s)) {
    FUZZ_CHECK(again == s);
    // Strict decoding: a separator can only come from its own byte.
    FUZZ_CHECK((cps.find(U';') != std::u32string::npos) == (s.find(';') != std::string::npos));
  }
  // Changing case must keep the text valid even when the input is not.
  FUZZ_CHECK(text::isValidUtf8(text::toLower(s)) && text::isValidUtf8(text::toUpper(s)));
  std::string t = text::trim(s);
  FUZZ_CHECK(t.size() <= s.size());
  size_t parts = text::split(s, ';').size();
  // Empty pieces count, so the number of parts is the number of separators plus one: "a;;b" gives
  // 3 and an empty input gives 1.
  FUZZ_CHECK(parts == static_cast<size_t>(std::count(s.begin(), s.end(), ';')) + 1);
  (void)text::replaceAll(s.substr(0, 64), "a", "bb");
  (void)StringUtil::isNumber(s);
  (void)StringUtil::clearTextStatic(s);
  (void)StringUtil::firtsCapital(s);
  return 0;
}
