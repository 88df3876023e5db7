/*
 * Checks, from one table of inputs and expected results, how an address is turned into something a
 * desktop can open. Store addresses are rewritten as pages of the store's web site, web and mail
 * addresses pass unchanged, and the rest gives an empty string, which means refused.
 */
#include <gtest/gtest.h>

#include "platform/DesktopAddress.h"

using platform::desktopAddress;

TEST(DesktopAddress, StoreAddressesBecomeItsWebPagesAndOnlyWebAndMailOpen) {
  struct Case {
    const char* asked;
    const char* opened;  // "" refused
  };
  // In store queries, unsuitable characters are percent-encoded byte by byte: é is two bytes in
  // UTF-8 and becomes %C3%A9. An existing %20 is kept, while a bare % becomes %25. A search gets
  // c=apps only if it has no c of its own. Schemes match in any letter case.
  const Case cases[] = {
      // the store's own addresses, as the game builds them
      {"market://details?id=com.vorla.trivia", "https://play.google.com/store/apps/details?id=com.vorla.trivia"},
      {"market://search?q=pub:Vorla+Games", "https://play.google.com/store/search?q=pub:Vorla+Games&c=apps"},
      {"market://search?q=Vorla Games", "https://play.google.com/store/search?q=Vorla%20Games&c=apps"},
      {"market://dev?id=5700313618786177705", "https://play.google.com/store/apps/dev?id=5700313618786177705"},
      // what the query carries is kept, made safe for a web address
      {"market://details?id=com.x.y&referrer=a%20b", "https://play.google.com/store/apps/details?id=com.x.y&referrer=a%20b"},
      {"market://search?q=Vorla&c=books", "https://play.google.com/store/search?q=Vorla&c=books"},
      {"market://search?q=Dés\t\"x\"#top<br>", "https://play.google.com/store/search?q=D%C3%A9s%09%22x%22%23top%3Cbr%3E&c=apps"},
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
  // The asked address is printed on failure, and the loop goes on, so one run shows each row that
  // fails.
  for (const Case& c : cases) EXPECT_EQ(desktopAddress(c.asked), c.opened) << c.asked;
}
