// The points of an answer start over the answer, which has just turned red
// or green: they must stand out from it in every mode that shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "modes/AnswerSet.h"
#include "modes/CanvasSelectTema.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "tests/modes/ModePlay.h"

using namespace platform;

namespace {
double luminance(const Color& c) {
  auto lin = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(const Color& a, const Color& b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color over(const Color& top, const Color& below) {
  auto mix = [&](float t, float b) { return t * top.a + b * (1 - top.a); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}
}  // namespace

TEST(PointsLabel, ReadableOverTheRevealedAnswerInEveryMode) {
  struct Case {
    int mode;
    const char* screen;
    int answers;
  };
  for (Case c : {Case{0, "GameSceneDiez", 4}, Case{3, "GameSceneDuelo", 3}, Case{0, "GameSceneSabio", 2}})
    for (bool right : {false, true}) {
      SCOPED_TRACE(std::string(c.screen) + (right ? " right" : " wrong"));
      ModePlay g(c.mode);
      CanvasSelectTema::tema = "historia";
      g.driver->open(c.screen);
      g.driver->seconds(0.5);
      int chosen = right ? g.correct() : (g.correct() + 1) % c.answers;
      g.driver->click(ModePlay::answerPath(chosen));
      g.driver->seconds(AnswerSet::kRevealDelay + 0.05);
      Element& points = g.driver->require("Canvas/TextPointsSumar");
      ASSERT_TRUE(points.activeInHierarchy());
      ASSERT_EQ(g.risingIsGreen(), right);
      // What lies under the text: the label's own chip, if any, over the answer's face.
      Element& answer = g.driver->require(ModePlay::answerPath(chosen));
      Button* b = answer.getComponent<Button>();
      Color backdrop = answer.getComponent<Image>()->color * b->tint();
      backdrop.a = 1;
      if (auto* chip = points.getComponent<Image>()) backdrop = over(chip->color, backdrop);
      Color ink = points.getComponent<Label>()->color;
      EXPECT_GE(contrast(ink, backdrop), 4.5) << "points " << g.driver->text("Canvas/TextPointsSumar");
    }
}
