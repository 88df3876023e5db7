#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "language/Idioma.h"
#include "platform/Label.h"
#include "shell/GameModes.h"
#include "shell/GamePref.h"
#include "shell/SceneManagerVorla.h"
#include "platform/Image.h"
#include "tests/coins/AdsEnv.h"

using Kind = platform::sdk::DesktopAds::Kind;
using Load = platform::sdk::DesktopAds::Settings::Load;
using testing_support::LogCapture;

namespace {
// The main screen carries the manager; its loads are done after a second.
struct Paced : AdsGame {
  Paced() {
    todayAlreadyAwarded();
    driver->open("MainScene");
    driver->seconds(1);
  }
  // Closes the full-screen advertisement once its close control shows.
  void dismiss() {
    driver->seconds(3.1);
    ASSERT_TRUE(ads().closeFullScreen());
    driver->frames(2);
  }
  bool anyInterstitial() { return showing(Kind::Interstitial) || showing(Kind::SecondInterstitial); }
};
}  // namespace

TEST(Interstitial, PacedAfterEachNetwork) {
  struct Case {
    bool firstFills;
    Kind shown;
    double gap;
  } cases[] = {{true, Kind::Interstitial, 80}, {false, Kind::SecondInterstitial, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    Paced g;
    // Loads after the first are asked with this outcome.
    g.ads().settings.interstitialLoad = c.firstFills ? Load::Fills : Load::Fails;
    if (!c.firstFills) {
      FullBanner::instance()->LoadInterstitialAd("");  // the held one is dropped
      g.driver->seconds(1);
    }
    FullBanner::showInterstitial();  // the first request of a run shows what is ready
    g.driver->frames(2);
    ASSERT_TRUE(g.showing(c.shown));
    g.dismiss();
    {
      LogCapture log;
      Logs::isDebug() = true;
      g.driver->seconds(30 - 3.1);
      FullBanner::showInterstitial();
      Logs::isDebug() = false;
      g.driver->frames(2);
      EXPECT_FALSE(g.anyInterstitial());
      EXPECT_TRUE(log.contains("Sha de mostrar anunci: False tempspassat: -")) << "a negative wait is logged";
    }
    g.driver->seconds(c.gap - 30 - 1.5);
    FullBanner::showInterstitial();
    g.driver->frames(2);
    EXPECT_FALSE(g.anyInterstitial()) << "a second before the gap is over";
    g.driver->seconds(2);
    FullBanner::showInterstitial();
    g.driver->frames(2);
    EXPECT_TRUE(g.anyInterstitial()) << "once the gap is over the next one shows";
  }
}

TEST(Interstitial, ShownWhenAGameStartsOrEndsNeverDuringOne) {
  Paced g;
  SceneManagerVorla::goToScene(1);  // the wise mode starts without one
  g.driver->frames(2);
  EXPECT_FALSE(g.anyInterstitial());
  EXPECT_EQ(g.engine->currentScreen(), "GameSceneSabio");
  FullBanner::showInterstitial();  // asked for in the middle of a game
  g.driver->frames(2);
  EXPECT_FALSE(g.anyInterstitial());
  SceneManagerVorla::goToFinish();
  g.driver->frames(2);
  EXPECT_EQ(g.engine->currentScreen(), "FinishScene");
  ASSERT_TRUE(g.showing(Kind::Interstitial));
  // The finish screen waits under it: its buttons cannot be pressed.
  EXPECT_THROW(g.driver->click("Canvas/ButtonSiguiente"), std::runtime_error);
  g.driver->key(platform::Key::Escape);  // before the close control shows, Escape does nothing
  EXPECT_TRUE(g.showing(Kind::Interstitial));
  g.driver->seconds(3.1);
  g.driver->key(platform::Key::Escape);
  g.driver->frames(1);
  EXPECT_FALSE(g.showing(Kind::Interstitial));
  EXPECT_EQ(g.engine->currentScreen(), "FinishScene") << "Escape closed the advertisement, not the screen";

  g.driver->seconds(121);
  SceneManagerVorla::goToScene(2);  // the ten-question mode starts with one
  g.driver->frames(2);
  EXPECT_EQ(g.engine->currentScreen(), "SelectTemaScene");
  EXPECT_TRUE(g.anyInterstitial());
  g.dismiss();
  EXPECT_EQ(g.engine->currentScreen(), "SelectTemaScene");
}

TEST(Interstitial, FailuresMoveNoPacingAndReload) {
  Paced g;
  // First network fails to open, second network not loaded: nothing shown,
  // so the very next request may try again.
  g.ads().settings.interstitialOpenFails = true;
  g.ads().settings.secondInterstitialFills = false;
  FullBanner::isReadyUnity() = false;
  FullBanner::showInterstitial();
  g.driver->frames(2);
  EXPECT_FALSE(g.anyInterstitial());
  EXPECT_TRUE(FullBanner::HaPassatTemps());
  // The second network's show failure clears its flag and loads again: the
  // placement is flagged, but the SDK holds nothing (shown elsewhere).
  g.ads().settings.interstitialOpenFails = false;
  g.ads().settings.interstitialLoad = Load::Neither;
  g.ads().settings.secondInterstitialFills = true;
  g.ads().show("Interstitial_Android", nullptr);
  g.dismiss();
  FullBanner::instance()->LoadInterstitialAd("x");
  g.driver->seconds(1);
  FullBanner::isReadyUnity() = true;
  int loads = g.ads().loadsOf["Interstitial_Android"];
  FullBanner::showInterstitial();
  g.driver->frames(2);
  EXPECT_FALSE(FullBanner::isReadyUnity());
  EXPECT_TRUE(FullBanner::HaPassatTemps());
  EXPECT_EQ(g.ads().loadsOf["Interstitial_Android"], loads + 1);
  g.driver->seconds(1);
  EXPECT_TRUE(FullBanner::isReadyUnity());
  FullBanner::showInterstitial();
  g.driver->frames(2);
  EXPECT_TRUE(g.showing(Kind::SecondInterstitial));
  // A shown placement is loaded again when it closes.
  g.dismiss();
  g.driver->seconds(1);
  EXPECT_TRUE(FullBanner::isReadyUnity());
}

TEST(Interstitial, OneManagerAndNothingWithAdsOff) {
  Paced g;
  FullBanner* first = FullBanner::instance().get();
  ASSERT_NE(first, nullptr);
  g.driver->open("MainScene");  // a second manager removes itself
  g.driver->frames(2);
  EXPECT_EQ(FullBanner::instance().get(), first);
  EXPECT_EQ(g.engine->findComponents<FullBanner>().size(), 1u);
  Admob::setIsAdmob(false);
  FullBanner::showInterstitial();
  g.driver->frames(2);
  EXPECT_FALSE(g.anyInterstitial());
  EXPECT_TRUE(FullBanner::HaPassatTemps()) << "no pacing moved";
}

TEST(Banner, FirstNetworkWithFallbackAndKeptAcrossScreens) {
  {
    AdsGame g;
    g.todayAlreadyAwarded();
    g.driver->open("MainScene");
    g.driver->seconds(1);
    ASSERT_TRUE(g.showing(Kind::Banner));
    EXPECT_FALSE(g.showing(Kind::SecondBanner));
    EXPECT_EQ(g.ads().bannersCreated, 1);
    platform::RectF r = g.ads().shown(Kind::Banner)->worldRect();
    EXPECT_NEAR(r.y + r.h, 1920, 1) << "at the bottom edge";
    // A game screen carries no banner: it is hidden there and back after it,
    // without a new request.
    SceneManagerVorla::goToScene(3);
    g.driver->frames(2);
    EXPECT_FALSE(g.showing(Kind::Banner));
    g.driver->open("FinishScene");
    g.driver->frames(2);
    EXPECT_TRUE(g.showing(Kind::Banner));
    EXPECT_EQ(g.ads().bannersCreated, 1);
    // A press opens the offer full screen; when it closes the second network takes over.
    g.driver->click(*g.ads().shown(Kind::Banner));
    ASSERT_TRUE(g.showing(Kind::BannerContent));
    g.driver->key(platform::Key::Escape);
    g.driver->seconds(1);
    EXPECT_FALSE(g.showing(Kind::BannerContent));
    EXPECT_EQ(g.engine->currentScreen(), "FinishScene");
    EXPECT_FALSE(g.showing(Kind::Banner));
    EXPECT_TRUE(g.showing(Kind::SecondBanner));
  }
  {
    AdsGame g;
    g.todayAlreadyAwarded();
    g.ads().settings.bannerFills = false;
    g.driver->open("SelectTemaScene");
    g.driver->seconds(1.5);
    EXPECT_FALSE(g.showing(Kind::Banner));
    ASSERT_TRUE(g.showing(Kind::SecondBanner)) << "the second network's banner falls in";
    EXPECT_EQ(g.ads().secondBannerAnchor, platform::sdk::BannerAnchor::BottomCenter);
    platform::Element* banner = g.ads().shown(Kind::SecondBanner);
    platform::RectF r = banner->worldRect();
    EXPECT_NEAR(r.x + r.w / 2, 540, 1);
    EXPECT_NEAR(r.y + r.h, 1920, 1);
    // Its badge sits inside the rounded frame and clear of the title.
    platform::RectF b = banner->findChild("Badge")->worldRect();
    platform::RectF t = banner->find("Words/Title")->worldRect();
    bool apart = b.x >= t.x + t.w || t.x >= b.x + b.w || b.y >= t.y + t.h || t.y >= b.y + b.h;
    EXPECT_TRUE(apart) << "badge " << b.x << "," << b.y << " " << b.w << "x" << b.h << " title " << t.x << "," << t.y
                       << " " << t.w << "x" << t.h;
    float radius = banner->getComponent<platform::Image>()->cornerRadius;
    auto inside = [&](float x, float y) {
      float cx = std::clamp(x, r.x + radius, r.x + r.w - radius), cy = std::clamp(y, r.y + radius, r.y + r.h - radius);
      return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
    for (auto [x, y] : {std::pair{b.x, b.y}, std::pair{b.x + b.w, b.y}, std::pair{b.x, b.y + b.h},
                        std::pair{b.x + b.w, b.y + b.h}})
      EXPECT_TRUE(inside(x, y)) << x << "," << y;
  }
}

TEST(Banner, NoneInADebugBuildOrWithAdsOffButTheSdkStarts) {
  for (int variant = 0; variant < 2; ++variant) {
    AdsGame g;
    g.todayAlreadyAwarded();
    if (variant == 0) Logs::isDebug() = true;
    else Admob::setIsAdmob(false);
    g.driver->open("FinishScene");
    g.driver->seconds(2);
    EXPECT_FALSE(g.showing(Kind::Banner));
    EXPECT_FALSE(g.showing(Kind::SecondBanner));
    EXPECT_EQ(g.ads().bannersCreated, 0);
    EXPECT_EQ(g.ads().initializeCalls, 1);
    EXPECT_EQ(g.ads().initializedGameId, "5382917");
    EXPECT_TRUE(g.ads().initializedTestMode);
  }
}

TEST(Banner, ANewLanguageBringsABannerInIt) {
  // Either network's banner: the house advertisement is written in the language it loaded in.
  for (bool firstFills : {true, false}) {
    AdsGame g;
    g.todayAlreadyAwarded();
    g.ads().settings.bannerFills = firstFills;
    Kind kind = firstFills ? Kind::Banner : Kind::SecondBanner;
    g.driver->open("MainScene");
    g.driver->seconds(1.5);
    ASSERT_TRUE(g.showing(kind)) << firstFills;
    auto words = [&] {
      std::string all;
      for (platform::Label* l : g.ads().shown(kind)->getComponentsInChildren<platform::Label>()) all += l->text + "|";
      return all;
    };
    EXPECT_NE(words().find("nuncio"), std::string::npos) << words();
    Idioma::changeLanguageStatic("de");
    g.driver->seconds(1.5);
    ASSERT_TRUE(g.showing(kind)) << firstFills;
    EXPECT_EQ(words().find("Anuncio"), std::string::npos) << words();
    EXPECT_NE(words().find("nzeige"), std::string::npos) << words();  // "Anzeige", "Testanzeige"
  }
}

TEST(Interstitial, OffersWhatFitsTheMomentItShowsNotTheMomentItLoaded) {
  // Loaded in Spanish while the wise mode was the last one played.
  AdsGame g;
  g.todayAlreadyAwarded();
  GamePref::saveGameMode(1);
  g.driver->open("MainScene");
  g.driver->seconds(1);
  Idioma::changeLanguageStatic("de");
  g.driver->seconds(1.5);
  SceneManagerVorla::goToScene(2);  // the ten-question mode starts with one
  g.driver->frames(2);
  ASSERT_TRUE(g.showing(Kind::Interstitial));
  std::string words;
  for (platform::Label* l : g.ads().shown(Kind::Interstitial)->getComponentsInChildren<platform::Label>())
    words += l->text + "|";
  EXPECT_EQ(words.find("Jugar ahora"), std::string::npos) << words;
  EXPECT_NE(words.find("nzeige"), std::string::npos) << words;
  EXPECT_EQ(words.find(Idioma::getText(GameModes::find(2)->titleTag) + "|"), std::string::npos)
      << "an offer of the mode that is starting: " << words;
}
