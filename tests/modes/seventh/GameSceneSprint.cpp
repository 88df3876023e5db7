// The screen of the test's seventh mode, built from the game screens' parts.
#include "platform/Element.h"
#include "screens/GameScreen.h"
#include "tests/modes/seventh/CanvasGameSprint.h"

void buildGameSceneSprint(platform::Element& root) {
  gamescreen::oneQuestionScreen(root, 3, [](platform::Element* c) { return c->addComponent<CanvasGameSprint>(); });
}
