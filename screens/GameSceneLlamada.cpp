#include "modes/CanvasGameLlamada.h"
#include "modes/Timer.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "screens/GameScreen.h"
#include "ui/Kit.h"
#include "screens/ScreenBuilders.h"

using namespace platform;

void buildGameSceneLlamada(Element& root) {
  gamescreen::Frame f = gamescreen::frame(root, "1/6");
  auto* timer = f.canvas->addComponent<Timer>();
  timer->timeSeconds = 100;  // every later match is worth less
  auto* game = f.canvas->addComponent<CanvasGameLlamada>();
  game->timer = timer;
  gamescreen::attach(game, f);
  f.timeBarBack->setActive(false);  // the clock runs unseen
  game->buttons.buttons = gamescreen::answerButtons(f.canvas, 6, [game](int i) { game->buttonClick(i); }, 2);
  // What to do, for a first game: between the question and the answers.
  Label* hint = kit::tagLabel(f.canvas, "TextFirstTime", "llamada_instruccion", 40, kit::palette::textDim);
  hint->element()->anchor(0.5f, 0, 0, 860, 940, 80);
  hint->bestFit = true;
  hint->minFontSize = 28;
  hint->element()->setActive(false);
  game->firstTimeHint = hint->element();

  // Browsing the questions: the arrows, or the arrow keys at a desk.
  Button* prev = kit::button(f.canvas, "ButtonPreview", "anterior", kit::palette::panel,
                             [game] { game->buttonPreview(); }, 44);
  prev->element()->anchor(0.5f, 1, -240, -160, 440, 150);
  Button* next = kit::button(f.canvas, "ButtonNext", "siguiente", kit::palette::button, [game] { game->buttonNext(); }, 44);
  next->element()->anchor(0.5f, 1, 240, -160, 440, 150);
  platform::bindKey(f.canvas, Key::Left, prev);
  platform::bindKey(f.canvas, Key::Up, prev);
  platform::bindKey(f.canvas, Key::Right, next);
  platform::bindKey(f.canvas, Key::Down, next);
  f.rising->element()->setAsLastSibling();
}
