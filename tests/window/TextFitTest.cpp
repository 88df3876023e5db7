// Every label of every screen fits its rect in every language: no text cut
// at the bottom, spilling out at the sides, or broken inside a word.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "coins/CoinsHelper.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/sdl/Fonts.h"
#include "screens/Screens.h"
#include "shell/GamePref.h"
#include "shell/TextSize.h"
#include "tests/questions/Banks.h"

using namespace platform;

namespace {
const char* const kLanguages[] = {"es", "en", "fr", "pt", "it", "de", "ca", "hu", "ru", "nl"};

// What does not fit, one line per label, empty when everything fits.
std::string misfits(Engine& engine, sdl::Fonts& fonts, const std::string& where) {
  std::ostringstream out;
  Element* root = engine.screenRoot();
  if (!root) return "";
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
  return out.str();
}
}  // namespace

TEST(TextFit, EveryScreenInEveryLanguage) {
  sdl::Fonts fonts;
  ASSERT_TRUE(fonts.ok()) << "no interface font";
  std::string failures;
  for (int size : {0, TextSize::COUNT - 1})
  for (const char* lang : kLanguages) {
    banks::Game game(lang, 2);
    registerScreens(*game.engine);
    TextSize::set(size);
    for (const std::string& screen : game.engine->screenNames()) {
      // A rich player: the widest coin count a counter has to show.
      CoinsHelper::saveCoins(1234567);
      GamePref::saveGameMode(2);
      game.driver->open(screen);
      game.driver->seconds(1.0);  // let texts arrive and elements slide in
      failures += misfits(*game.engine, fonts, "size " + std::to_string(size) + " " + lang + " " + screen);
    }
  }
  platform::Label::textScale = 1.0f;
  EXPECT_TRUE(failures.empty()) << failures;
}
