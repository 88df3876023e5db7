/*
 * Searches decoded text, one code point per index, for French punctuation beside a space that may
 * break.
 */
#include "tests/support/Typography.h"

#include "platform/Text.h"

namespace testing_support {

std::string frenchBreakableSpace(const std::string& text) {
  const std::u32string s = platform::text::decode(text);
  auto breakable = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\u2009' || c == U'\u2002'; };
  for (size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    bool bad = false;
    if (c == U'?' || c == U'!' || c == U':' || c == U';' || c == U'»') bad = i > 0 && breakable(s[i - 1]);
    if (c == U'«') bad = i + 1 < s.size() && breakable(s[i + 1]);
    if (!bad) continue;
    // Shows up to 24 characters before the hit and one after: i = 30 gives characters 6 to 31.
    const size_t from = i > 24 ? i - 24 : 0;
    return (from ? "…" : "") + platform::text::encode(s.substr(from, i + 2 - from));
  }
  return "";
}

}  // namespace testing_support
