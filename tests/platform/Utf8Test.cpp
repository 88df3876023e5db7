/*
 * Checks that the text functions accept well-formed UTF-8 and turn broken bytes into U+FFFD, first
 * on single strings and then on a text resource loaded from a file. One table of bytes and
 * expected characters drives decode, isValidUtf8 and sanitize, so the three are held to the same
 * rules.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Resources.h"
#include "platform/Text.h"
#include "tests/support/TestEnv.h"

namespace text = platform::text;

// Each byte of a broken form becomes its own U+FFFD: E0 80 BB gives three, and a cut-off E2 82
// gives two.
TEST(Utf8, BrokenOverlongAndSurrogateFormsDecodeAsReplacement) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string decoded;
  };
  const std::vector<Case> cases = {
      {"plain", "a;\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a;\u00E9\u20AC\U0001F600"},
      {"overlong ';'", "\xC0\xBB", U"\uFFFD\uFFFD"},
      {"overlong TAB", "\xC0\x89", U"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xBB", U"\uFFFD\uFFFD\uFFFD"},
      {"overlong four bytes", "\xF0\x80\x80\xBB", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut short", "a\xE2\x82", U"a\uFFFD\uFFFD"},
      {"stray continuation", "\x80x", U"\uFFFDx"},
      {"lead byte F8", "\xF8", U"\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::decode(c.bytes), c.decoded) << c.what;
    // No input in the table holds a real U+FFFD, so one in the expected text means that the bytes
    // were broken.
    bool valid = c.decoded.find(U'\uFFFD') == std::u32string::npos;
    EXPECT_EQ(text::isValidUtf8(c.bytes), valid) << c.what;
    EXPECT_TRUE(text::isValidUtf8(text::sanitize(c.bytes))) << c.what;
  }
  // After a long plain run (checked eight bytes at a time) at every place.
  for (const auto& c : cases) {
    // The filler is 17 bytes in total, so the case starts at offsets 0 to 17 and meets each
    // position within an eight-byte block, with text following it except at the last offset.
    for (size_t at = 0; at <= 17; ++at) {
      std::string bytes = std::string(at, 'a') + c.bytes + std::string(17 - at, 'b');
      bool valid = c.decoded.find(U'\uFFFD') == std::u32string::npos;
      EXPECT_EQ(text::isValidUtf8(bytes), valid) << c.what << " after " << at;
    }
  }
  EXPECT_TRUE(text::isValidUtf8("\xEF\xBF\xBD"));  // U+FFFD itself is a character
  EXPECT_EQ(text::encode(U"\xD800"), "\xEF\xBF\xBD");  // never writes a surrogate
}

// A text resource read from a file is valid UTF-8 before any label shows it.
TEST(Utf8, ATextResourceWithBrokenBytesComesInValid) {
  testing_support::EngineFixture f;
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "broken.txt", std::ios::binary) << "Caf\xe9;\xed\xa0\x80;\xc0\xaf;ok \xc3\xa9";
  platform::Resources::pushSearchDir(dir.path());
  auto loaded = platform::Resources::loadText("broken");
  // The search folders are static state, so they are cleared before the assertion that may leave
  // the test early.
  platform::Resources::clearSearchDirs();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, "Caf\xef\xbf\xbd;\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd;\xef\xbf\xbd\xef\xbf\xbd;ok \xc3\xa9");
}
