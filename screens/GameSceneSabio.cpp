#include "modes/CanvasGameSabio.h"
#include "modes/RisingPoints.h"
#include "modes/Timer.h"
#include "platform/Element.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "screens/GameScreen.h"
#include "ui/Kit.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenBuilders.h"

using namespace platform;

void buildGameSceneSabio(Element& root) {
  gamescreen::Frame f = gamescreen::frame(root, "0");
  // The count of right answers, beside a tick.
  f.level->element()->stretch(76, 0, 16, 0);
  Element* tick = f.level->element()->parent()->addChild("Tick");
  tick->anchor(0, 0.5f, 52, 0, 60, 60);
  kit::label(tick, "Text", "\xE2\x9C\x94", 44, Color::rgba(0x41, 0xB2, 0x38))->bold = true;  // ✔

  // One clock for the whole game: a thick bar with the seconds on it.
  auto* timer = f.canvas->addComponent<Timer>();
  timer->timeSeconds = 60;
  f.timeBarBack->anchor(0.5f, 0, 0, 835, 960, 64);
  f.timeBarBack->getComponent<Image>()->cornerRadius = 32;
  f.timeBar->cornerRadius = 32;
  toastPlace(f.canvas, 965);  // under the thick bar, over the two answers
  Label* seconds = kit::label(f.timeBarBack, "TextTime", "60", 44, kit::palette::text);
  seconds->bold = true;
  seconds->shadow = true;
  timer->textTime = seconds;
  timer->timeBar = f.timeBar;
  auto* urgency = f.canvas->addComponent<QuestionClock>();  // the bar turns red near the end
  urgency->timer = timer;
  urgency->bar = f.timeBar;

  auto* game = f.canvas->addComponent<CanvasGameSabio>();
  game->timer = timer;
  f.risingPoints->step = 0.48f;
  gamescreen::attach(game, f, gamescreen::answerButtons(f.canvas, 2, [game](int i) { game->buttonClick(i); }));
  gamescreen::helpButton(f.canvas, "ButtonPublico", "ayuda_publico", -170, game, Key::F2,
                         [game] { game->buttonClickPublico(); });
  gamescreen::helpButton(f.canvas, "ButtonNewPregunta", "ayuda_nueva_pregunta", 170, game, Key::F3,
                         [game] { game->buttonClickNewPregunta(); });
}
