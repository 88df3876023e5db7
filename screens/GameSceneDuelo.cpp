/*
 * Passes 3 to the shared one-question builder, with a callback that attaches CanvasGameDuelo.
 */
#include "modes/CanvasGameDuelo.h"
#include "platform/Element.h"
#include "screens/GameScreen.h"
#include "screens/ScreenBuilders.h"

void buildGameSceneDuelo(platform::Element& root) {
  gamescreen::oneQuestionScreen(root, 3, [](platform::Element* c) { return c->addComponent<CanvasGameDuelo>(); });
}
