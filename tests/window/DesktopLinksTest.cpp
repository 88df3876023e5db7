// What the desktop backend does with the game's store links and its share:
// store pages open on the web, the shared text lands on SDL's clipboard.
#include <gtest/gtest.h>

#include "platform/Element.h"
#include "screens/Screens.h"
#include "shell/Util.h"
#include "tests/window/WindowEnv.h"

using namespace window_test;
using platform::sdl::SdlBackend;

TEST(DesktopLinks, StoreLinksOpenTheirWebPagesAndOthersStayClosed) {
  SdlBackend::Options o;
  o.openUrls = false;  // recorded, not handed to a browser
  SdlBackend b(o);
  EXPECT_TRUE(b.openUrl("market://details?id=com.vorla.trivia"));
  EXPECT_EQ(b.lastUrl, "https://play.google.com/store/apps/details?id=com.vorla.trivia");
  EXPECT_TRUE(b.openUrl("mailto:support@vorlagames.com?subject=Game%20bugs"));
  EXPECT_EQ(b.lastUrl, "mailto:support@vorlagames.com?subject=Game%20bugs");
  for (const char* refused : {"itms-apps://apps.apple.com/app/id1", "https://a.example/x y", "file:///etc/passwd"}) {
    EXPECT_FALSE(b.openUrl(refused)) << refused;
    EXPECT_EQ(b.lastUrl, "mailto:support@vorlagames.com?subject=Game%20bugs") << refused;
  }
  // Without the video system there is no clipboard to set, and it says so.
  EXPECT_FALSE(b.setClipboardText("x"));
}

TEST(DesktopLinks, TheSideMenuRatesOnTheWebAndSharesThroughTheClipboard) {
  WindowFixture f;
  registerScreens(*f.engine);
  testing_support::withoutAdsAndDailyAward(*f.engine);
  f.engine->prefs().setString("IDIOMA", "de");
  f.engine->prefs().setInt("firts_time_coins_1", 1);
  f.driver->open("MainScene");
  SDL_SetClipboardText("");
  auto choose = [&](const char* entry) {
    f.driver->click("Canvas/Menu/ButtonMenu");
    f.driver->seconds(0.5);
    f.driver->click(std::string("Canvas/Menu/VerticalLayout/") + entry);
    f.driver->seconds(0.5);
  };
  choose("ButtonRate");
  EXPECT_EQ(f.sdl->lastUrl, "https://play.google.com/store/search?q=Vorla+Games&c=apps");
  choose("ButtonShare");
  char* clip = SDL_GetClipboardText();
  std::string copied = clip ? clip : "";
  SDL_free(clip);
  EXPECT_EQ(copied, "Ich spiele Vorla Trivia! Kannst du mich schlagen? " + Util::getDownloadLink());
  EXPECT_EQ(f.driver->text("CanvasToast/Toast/TextToast"), "In die Zwischenablage kopiert");
}
