/*
 * Passes 4 to the shared one-question builder, with a callback that attaches CanvasGame.
 */
#include "modes/CanvasGame.h"
#include "platform/Element.h"
#include "screens/GameScreen.h"
#include "screens/ScreenBuilders.h"

void buildGameSceneDiez(platform::Element& root) {
  gamescreen::oneQuestionScreen(root, 4, [](platform::Element* c) { return c->addComponent<CanvasGame>(); });
}
