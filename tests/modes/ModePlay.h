#pragma once
#include <string>

#include <gtest/gtest.h>

#include <initializer_list>

#include "coins/CoinsHelper.h"
#include "language/Idioma.h"
#include "modes/ButtonAnswer.h"
#include "platform/Label.h"
#include "platform/sdk/GameServices.h"
#include "screens/Screens.h"
#include "tests/questions/Banks.h"

// Plays a game screen headlessly as a player would: presses answers and
// helps by their element paths and reads what the screen shows.
struct ModePlay : banks::Game {
  explicit ModePlay(int mode, const std::string& lang = "es", uint32_t seed = 1234) : banks::Game(lang, mode, seed) {
    registerScreens(*engine);
    testing_support::withoutAdsAndDailyAward(*engine);
    platform::sdk::LocalGameServices::instance().authenticate(nullptr);
  }
  // The right answer's position in the question on screen.
  int correct() { return std::stoi(banks::fields(DataBaseAccess::getPreguntaActual()).back()); }
  static std::string answerPath(int i) { return "Canvas/ButtonAnswer" + std::to_string(i + 1); }
  ButtonAnswer* button(int i) { return driver->require(answerPath(i)).getComponent<ButtonAnswer>(); }
  int openAnswers(int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += button(i)->isInteractable();
    return n;
  }
  std::string toast() {
    platform::Element* t = engine->find("CanvasToast/Toast/TextToast");
    return t ? driver->text("CanvasToast/Toast/TextToast") : "";
  }
  bool shown(const std::string& path) {
    platform::Element* e = engine->find(path);
    return e && e->activeInHierarchy();
  }
  // Runs until the next screen has opened.
  void untilNextScreen(double limit = 40) {
    int loads = engine->screenLoads();
    double until = engine->clock().time() + limit;
    while (engine->screenLoads() == loads && engine->clock().time() < until) driver->frames(1);
    ASSERT_GT(engine->screenLoads(), loads) << "no new screen within " << limit << " s";
    driver->frames(1);  // its components start
  }
  // The points label of the last reveal, or -1 when none is shown.
  int pointsShownRising() {
    std::string t = driver->text("Canvas/TextPointsSumar");
    return t.empty() ? -1 : std::stoi(t);
  }
  // With one coin short of a help, each of them shows "no_coins" and takes nothing.
  void expectHelpsNeedCoins(std::initializer_list<const char*> helps = {"Canvas/ButtonHelp50", "Canvas/ButtonPublico",
                                                                        "Canvas/ButtonNewPregunta"}) {
    CoinsHelper::saveCoins(19);
    for (const char* help : helps) {
      driver->click(help);
      EXPECT_EQ(toast(), Idioma::getText("no_coins")) << help;
      EXPECT_EQ(CoinsHelper::getCoins(), 19);
      driver->seconds(1.6);
    }
  }
  bool risingIsGreen() {
    return driver->require("Canvas/TextPointsSumar").getComponent<platform::Label>()->color.g > 0.6f;
  }
};
