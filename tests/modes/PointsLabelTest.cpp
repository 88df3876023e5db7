// The points of an answer start over the answer, which has just turned red
// or green: they must stand out from it in every mode that shows them.
#include <gtest/gtest.h>

#include "modes/AnswerSet.h"
#include "modes/CanvasSelectTema.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "tests/modes/ModePlay.h"
#include "tests/support/Contrast.h"

using namespace platform;

using testing_support::contrast;
using testing_support::over;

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
      CanvasSelectTema::tema() = "historia";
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
