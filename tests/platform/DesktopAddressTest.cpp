#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DesktopAddress.h"

using platform::desktopAddress;

TEST(DesktopAddress, StoreAddressesBecomeItsWebPagesAndOnlyWebAndMailOpen) {
  struct Case {
    const char* asked;
    const char* opened;  // "" refused
  };
  const Case cases[] = {
      // the store's own addresses, as the game builds them
      {"market://details?id=com.vorla.trivia", "https://play.google.com/store/apps/details?id=com.vorla.trivia"},
      {"market://search?q=pub:Vorla+Games", "https://play.google.com/store/search?q=pub:Vorla+Games&c=apps"},
      {"market://search?q=Vorla+Games", "https://play.google.com/store/search?q=Vorla+Games&c=apps"},
      {"market://dev?id=5700313618786177705", "https://play.google.com/store/apps/dev?id=5700313618786177705"},
      // what the query carries is kept, made safe for a web address
      {"market://details?id=com.x.y&referrer=a%20b", "https://play.google.com/store/apps/details?id=com.x.y&referrer=a%20b"},
      {"market://search?q=Vorla&c=books", "https://play.google.com/store/search?q=Vorla&c=books"},
      {"market://search?q=Dés\"x\"#top<br>", "https://play.google.com/store/search?q=D%C3%A9s%22x%22%23top%3Cbr%3E&c=apps"},
      {"market://search?q=100%", "https://play.google.com/store/search?q=100%25&c=apps"},
      {"MARKET://details?id=a.b", "https://play.google.com/store/apps/details?id=a.b"},
      // store addresses with no web page
      {"market://details", ""},
      {"market://details?id=", ""},
      {"market://details?q=com.x", ""},
      {"market://search?q=", ""},
      {"market://apps/collection/editors_choice", ""},
      {"market:details?id=a.b", ""},
      // web and mail addresses as they are; white space and other schemes never
      {"https://vorla.example/blog?x=1", "https://vorla.example/blog?x=1"},
      {"HTTP://vorla.example", "HTTP://vorla.example"},
      {"mailto:support@vorlagames.com?subject=Game%20bugs", "mailto:support@vorlagames.com?subject=Game%20bugs"},
      {"https://vorla.example/a b", ""},
      {"https://vorla.example/\nx", ""},
      {"mailto:a@b.c?body=line\r\n", ""},
      {"https://", ""},
      {"mailto:", ""},
      {"itms-apps://apps.apple.com/app/id1234567890", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"vorla.example", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(desktopAddress(c.asked), c.opened) << c.asked;
}

// White space or a control character anywhere refuses an address before any
// other reading of it: ASCII and Unicode blanks, line and paragraph
// separators, C1 controls, invisible direction marks, broken UTF-8.
TEST(DesktopAddress, ABlankOrControlAnywhereIsRefusedFirst) {
  const std::vector<std::string> marks = {
      " ", "\t", "\n", "\r", "\v", "\f", std::string(1, '\0'), "\x01", "\x1b", "\x7f",
      "\xc2\x85",                   // next line
      "\xc2\xa0",                   // no-break space
      "\xc2\x9b",                   // a C1 control
      "\xe2\x80\x80", "\xe2\x80\x8a",  // en quad, hair space
      "\xe2\x80\x8b",               // zero-width space
      "\xe2\x80\xa8", "\xe2\x80\xa9",  // line and paragraph separators
      "\xe2\x80\xae",               // right-to-left override
      "\xe2\x81\xa6",               // left-to-right isolate
      "\xe3\x80\x80",               // ideographic space
      "\xef\xbb\xbf",               // byte order mark
      "\xe1\x9a\x80",               // ogham space
      "\xff", "\xed\xa0\x80",        // broken UTF-8
  };
  const std::vector<std::pair<std::string, std::string>> around = {
      {"https://example.org/a", "file:///etc/passwd"},
      {"", "https://example.org/"},
      {"https://example.org/", ""},
      {"market://details?id=a.b", "&x=1"},
      {"mailto:a@b.c?subject=", "x"},
  };
  for (const std::string& mark : marks) {
    for (auto& [before, after] : around) {
      std::string address = before + mark + after;
      EXPECT_TRUE(platform::hasBlankOrControl(address)) << address;
      EXPECT_EQ(desktopAddress(address), "") << address;
    }
  }
  // Letters from any script are not blanks.
  EXPECT_FALSE(platform::hasBlankOrControl("https://example.org/caf\xc3\xa9/\xd0\xbc\xd0\xb8\xd1\x80"));
}
