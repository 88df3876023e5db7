#include "platform/Element.h"
#include "modes/CanvasGame.h"
#include "modes/Timer.h"
#include "screens/GameScreen.h"
#include "screens/ScreenBuilders.h"

using namespace platform;

void buildGameSceneDiez(Element& root) {
  gamescreen::Frame f = gamescreen::frame(root, "1/10");
  auto* timer = f.canvas->addComponent<Timer>();
  timer->timeSeconds = 30;
  auto* game = f.canvas->addComponent<CanvasGame>();
  game->timer = timer;
  gamescreen::attach(game, f, gamescreen::answerButtons(f.canvas, 4, [game](int i) { game->buttonClick(i); }));
  gamescreen::questionClock(f, timer, game);
  gamescreen::helpButton(f.canvas, "ButtonHelp50", "ayuda_50", -330, game->priceAjuda, Key::F1,
                         [game] { game->buttonClickHelp50(); });
  gamescreen::helpButton(f.canvas, "ButtonPublico", "ayuda_publico", 0, game->priceAjuda, Key::F2,
                         [game] { game->buttonClickPublico(); });
  gamescreen::helpButton(f.canvas, "ButtonNewPregunta", "ayuda_nueva_pregunta", 330, game->priceAjuda, Key::F3,
                         [game] { game->buttonClickNewPregunta(); });
}
