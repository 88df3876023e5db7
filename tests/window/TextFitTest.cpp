// Every label of every screen fits its rect in every language: no text cut
// at the bottom, spilling out at the sides, or broken inside a word.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "coins/CoinsHelper.h"
#include "messages/DialogNotification.h"
#include "platform/Driver.h"
#include "platform/sdk/DesktopAds.h"
#include "platform/sdk/GameServices.h"
#include "ui/DialogDefault.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "platform/sdl/Fonts.h"
#include "screens/Screens.h"
#include "shell/GamePref.h"
#include "shell/TextSize.h"
#include "tests/questions/Banks.h"

using namespace platform;

namespace {
const char* const kLanguages[] = {"es", "en", "fr", "pt", "it", "de", "ca", "hu", "ru", "nl"};

// What does not fit, one line per label, empty when everything fits: every
// root drawn (the screen, its survivors and each open overlay).
std::string misfits(Engine& engine, sdl::Fonts& fonts, const std::string& where) {
  std::ostringstream out;
  for (Element* root : engine.drawRoots()) {
    if (!root) continue;
    for (Label* l : root->getComponentsInChildren<Label>()) {
      if (l->text.empty() || l->color.a <= 0.002f || !l->isActiveAndEnabled()) continue;
      RectF r = l->element()->worldRect();
      if (r.w <= 0 || r.h <= 0) continue;
      sdl::TextRequest req = sdl::labelRequest(*l, r.w, r.h, 1.0f);
      sdl::TextFit fit = sdl::TextCache::measure(fonts, req);
      // A pixel or two of the font's descent may overhang.
      bool cut = fit.height > r.h + 4 || fit.width > r.w + 1 || fit.brokeWord;
      if (cut)
        out << where << " " << l->element()->path() << ": \"" << l->text << "\" needs " << fit.width << "x"
            << fit.height << " at " << fit.pixelSize << " px in " << r.w << "x" << r.h << "\n";
    }
  }
  return out.str();
}

struct Window {
  int w, h;
};

// Each dialog of the screen shown, opened on its own as a press would open it.
std::string dialogMisfits(banks::Game& game, sdl::Fonts& fonts, const std::string& where) {
  std::string out;
  for (DialogDefault* d : game.engine->findComponents<DialogDefault>(true)) {
    Element* body = d->element();
    if (body->activeSelf()) continue;  // already measured with the screen
    body->setActive(true);
    game.driver->seconds(0.5);
    out += misfits(*game.engine, fonts, where + " dialog " + body->parent()->name());
    body->setActive(false);
    game.driver->frames(1);
  }
  return out;
}

// What the main screen opens over itself: the side menu, the game-services
// screens, the advertising stand-ins and the consent form.
std::string overlayMisfits(banks::Game& game, sdl::Fonts& fonts, const std::string& where) {
  std::string out;
  Driver& d = *game.driver;
  auto& ads = sdk::DesktopAds::instance();
  auto& services = sdk::LocalGameServices::instance();
  auto measure = [&](const std::string& what) { out += misfits(*game.engine, fonts, where + " " + what); };
  d.click("Canvas/Menu/ButtonMenu");
  d.seconds(0.6);
  measure("side menu");
  d.key(Key::Escape);
  d.seconds(0.6);
  services.showLeaderboards();
  d.frames(2);
  measure("leaderboards");
  d.key(Key::Escape);
  services.showAchievements();
  d.frames(2);
  measure("achievements");
  d.key(Key::Escape);
  d.frames(1);
  for (const char* placement : {"Interstitial_Android", "Rewarded_Android"}) {
    ads.show(placement, nullptr);
    d.seconds(1.0);
    measure(placement);
    d.seconds(6.5);
    ads.closeFullScreen();
    d.frames(2);
  }
  ads.settings.consentRequired = true;
  ads.forgetConsent();
  std::shared_ptr<sdk::ConsentForm> form;
  ads.requestConsentInfoUpdate(false, [&](const sdk::AdError*) {
    ads.loadConsentForm([&](std::shared_ptr<sdk::ConsentForm> f, const sdk::AdError*) { form = std::move(f); });
  });
  d.seconds(1.5);
  if (form) {
    form->show(nullptr);
    d.frames(2);
    measure("consent form");
    d.key(Key::Escape);
    d.frames(2);
    // Consent applies now: the menu has its seventh entry.
    d.click("Canvas/Menu/ButtonMenu");
    d.seconds(0.6);
    if (Element* privacy = game.engine->find("Canvas/Menu/VerticalLayout/ButtonPrivacy"); !privacy || !privacy->activeSelf())
      out += where + " side menu: no privacy choices where consent applies\n";
    measure("side menu with privacy choices");
    d.key(Key::Escape);
    d.seconds(0.6);
  } else {
    out += where + " consent form: none loaded\n";
  }
  ads.settings.consentRequired = false;
  return out;
}

// An announcement of each look, kept from an earlier load, as the main
// screen shows it.
std::string announcementMisfits(banks::Game& game, sdl::Fonts& fonts, const std::string& where) {
  std::string out;
  const std::string text =
      "Vorla Games \xE2\x80\x94 Word Rush, 120 levels, 10 languages. Vorla Trivia 2.0: new questions every week!";
  for (int type : {DialogNotification::UPDATE, DialogNotification::MESSAGE, DialogNotification::PUBLICITY_MESSAGE_FIX,
                   DialogNotification::PUBLICITY_MESSAGE_LINK}) {
    std::string record = "9" + std::to_string(type) + ";" + std::to_string(type) + ";com.vorla.wordrush;" + text +
                         ";-;https://example.org/";
    game.engine->prefs().setString(DialogNotification::KEY_RECORD, record);
    game.engine->prefs().setInt(DialogNotification::KEY_FIRST_OPEN, 1);
    game.engine->prefs().setString(DialogNotification::KEY_LATER_DAY, "0");
    game.driver->open("MainScene");
    game.driver->seconds(1.0);
    out += misfits(*game.engine, fonts, where + " announcement " + std::to_string(type));
  }
  game.engine->prefs().setString(DialogNotification::KEY_RECORD, "");
  return out;
}

// Every screen, every dialog and overlay, in every language at the normal and
// the largest text size, in a window of that shape.
std::string everythingIn(Window window) {
  sdl::Fonts fonts;
  if (!fonts.ok()) return "no interface font";
  std::string failures;
  for (int size : {0, TextSize::COUNT - 1})
    for (const char* lang : kLanguages) {
      banks::Game game(lang, 2);
      registerScreens(*game.engine);
      game.engine->display().resize(window.w, window.h);
      TextSize::set(size);
      std::string where = std::to_string(window.w) + "x" + std::to_string(window.h) + " size " +
                          std::to_string(size) + " " + lang;
      for (const std::string& screen : game.engine->screenNames()) {
        // A rich player: the widest coin count a counter has to show.
        CoinsHelper::saveCoins(1234567);
        GamePref::saveGameMode(2);
        game.driver->open(screen);
        game.driver->seconds(1.0);  // let texts arrive and elements slide in
        failures += misfits(*game.engine, fonts, where + " " + screen);
        failures += dialogMisfits(game, fonts, where + " " + screen);
        if (screen == "MainScene") failures += overlayMisfits(game, fonts, where);
      }
      failures += announcementMisfits(game, fonts, where);
    }
  return failures;
}
}  // namespace

namespace {
// The lengths the maker's tool lets through without a warning.
int shownWhole(const std::string& name) {
  std::ifstream in(testing_support::sourceDir() / "tools/announcement/make_announcement.py");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name + " = ", 0) == 0) return std::stoi(line.substr(name.size() + 3));
  return 0;
}

// A message of that many characters in words of a long-worded language.
std::string messageOf(size_t length) {
  const std::string words[] = {"Herausforderungen", "mit", "neuen", "Fragen", "jede", "Woche,", "Wissen",
                               "für", "alle", "Spielerinnen", "und", "Spieler."};
  std::string out;
  for (size_t i = 0; text::decode(out).size() < length; ++i) out += (out.empty() ? "" : " ") + words[i % 12];
  std::u32string cps = text::decode(out);
  cps.resize(length);
  return text::encode(cps);
}
}  // namespace

// A message of the length the tool allows is shown whole; a far longer one is
// cut with "…" inside the card, with or without a picture.
TEST(TextFit, AnnouncementsUpToTheToolsLimitShowWholeAndLongerOnesAreCut) {
  sdl::Fonts fonts;
  ASSERT_TRUE(fonts.ok());
  int withPicture = shownWhole("SHOWN_WHOLE_WITH_PICTURE"), without = shownWhole("SHOWN_WHOLE");
  ASSERT_GT(withPicture, 100);
  ASSERT_GT(without, withPicture);
  for (auto [type, limit] : {std::pair{DialogNotification::MESSAGE, without},
                             std::pair{DialogNotification::PUBLICITY, withPicture}}) {
    for (size_t length : {static_cast<size_t>(limit), size_t{20000}}) {
      banks::Game game("de", 2);
      registerScreens(*game.engine);
      std::string text = messageOf(length);
      game.engine->prefs().setString(DialogNotification::KEY_RECORD,
                                     "5;" + std::to_string(type) + ";com.vorla.wordrush;" + text + ";-;-");
      game.engine->prefs().setInt(DialogNotification::KEY_FIRST_OPEN, 1);
      game.driver->open("MainScene");
      game.driver->seconds(1.0);
      Element* e = game.engine->find("Canvas/Dialogs/DialogNotification/Body/ImageBackground/PanelVertical/TextMessage");
      ASSERT_NE(e, nullptr);
      ASSERT_TRUE(e->activeInHierarchy()) << type;
      Label* l = e->getComponent<Label>();
      RectF r = e->worldRect();
      sdl::TextRequest req = sdl::labelRequest(*l, r.w, r.h, 1.0f);
      sdl::TextFit fit = sdl::TextCache::measure(fonts, req);
      EXPECT_LE(fit.height, r.h + 4) << type << " " << length;
      req.ellipsis = false;  // would it be whole without the cut?
      sdl::TextFit whole = sdl::TextCache::measure(fonts, req);
      EXPECT_EQ(whole.height <= r.h + 4, length == static_cast<size_t>(limit))
          << type << " " << length << ": " << whole.height << " in " << r.h << " at " << whole.pixelSize;
      EXPECT_EQ(misfits(*game.engine, fonts, "announcement"), "");
    }
  }
}

// Long last-call answers keep the normal size, and a larger text setting
// never ends a text smaller than the normal setting shows it.
TEST(TextFit, LastCallAnswersNeverEndSmallerThanNormalText) {
  sdl::Fonts fonts;
  ASSERT_TRUE(fonts.ok());
  banks::Game game("es", 4);
  registerScreens(*game.engine);
  GamePref::saveGameMode(4);
  game.driver->open("GameSceneLlamada");
  game.driver->frames(2);
  Element* e = game.engine->find("Canvas/ButtonAnswer1/Text");
  ASSERT_NE(e, nullptr);
  Label* l = e->getComponent<Label>();
  RectF r = e->worldRect();
  for (const char* answer : {"Galápagos", "Расстояние", "Islas Galápagos", "Mogadiscio", "Kilimanjaro"}) {
    l->text = answer;
    int atNormal = 0;
    for (int size = 0; size < TextSize::COUNT; ++size) {
      TextSize::set(size);
      sdl::TextFit fit = sdl::TextCache::measure(fonts, sdl::labelRequest(*l, r.w, r.h, 1.0f));
      if (size == 0) atNormal = fit.pixelSize;
      EXPECT_GE(fit.pixelSize, static_cast<int>(l->fontSize)) << answer << " at size " << size;
      EXPECT_GE(fit.pixelSize, atNormal) << answer << " at size " << size;
      EXPECT_LE(fit.lines, 2) << answer;
    }
  }
  // A text that must shrink in any case shrinks no further at a larger setting.
  l->text = "Donaudampfschifffahrtsgesellschaftskapitän";
  TextSize::set(0);
  int normal = sdl::TextCache::measure(fonts, sdl::labelRequest(*l, r.w, r.h, 1.0f)).pixelSize;
  ASSERT_LT(normal, static_cast<int>(l->fontSize));
  TextSize::set(TextSize::COUNT - 1);
  EXPECT_GE(sdl::TextCache::measure(fonts, sdl::labelRequest(*l, r.w, r.h, 1.0f)).pixelSize, normal);
  TextSize::set(0);
  platform::Label::textScale() = 1.0f;
}

TEST(TextFit, EveryScreenAndDialogInEveryLanguageInAPortraitWindow) {
  std::string failures = everythingIn({540, 960});
  EXPECT_TRUE(failures.empty()) << failures;
}

TEST(TextFit, EveryScreenAndDialogInEveryLanguageInALandscapeWindow) {
  std::string failures = everythingIn({1920, 1080});
  EXPECT_TRUE(failures.empty()) << failures;
}
