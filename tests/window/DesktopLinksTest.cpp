// What the desktop backend does with the game's store links and its share:
// store pages open on the web, the shared text lands on SDL's clipboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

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

// A desktop whose settings name no mail program: a mailto: address is not
// handed over (xdg-open would drop it in silence), and the backend says so.
TEST(DesktopLinks, AMailIsRefusedWhereNoMailProgramIsSet) {
  testing_support::TempDir empty;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                           "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"}) {
    const char* v = std::getenv(name);
    saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    if (std::string(name).rfind("XDG_", 0) == 0 && std::string(name) != "XDG_CURRENT_DESKTOP")
      setenv(name, empty.path().c_str(), 1);
    else unsetenv(name);
  }
  SdlBackend::Options o;
  o.openUrls = true;
  SdlBackend b(o);
  EXPECT_FALSE(b.openUrl("mailto:support@vorlagames.com?subject=Game%20bugs"));
  for (auto& [name, value] : saved) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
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
  EXPECT_EQ(f.sdl->lastUrl, "https://play.google.com/store/apps/details?id=com.vorla.trivia");
  choose("ButtonShare");
  char* clip = SDL_GetClipboardText();
  std::string copied = clip ? clip : "";
  SDL_free(clip);
  EXPECT_EQ(copied, "Ich spiele Vorla Trivia! Kannst du mich schlagen? " + Util::getDownloadLink());
  EXPECT_EQ(f.driver->text("CanvasToast/Toast/TextToast"), "In die Zwischenablage kopiert");
}
