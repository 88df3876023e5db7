#include "modes/ButtonAnswer.h"
#include "modes/CanvasGameCalculadora.h"
#include "modes/RisingPoints.h"
#include "modes/Timer.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "screens/GameScreen.h"
#include "screens/ScreenParts.h"
#include "ui/Kit.h"
#include "screens/ScreenBuilders.h"

using namespace platform;

namespace {
constexpr Color kKey = Color::rgba(0xF4, 0xF5, 0xFF);
constexpr Color kKeyText = Color::rgba(0x1B, 0x1F, 0x3B);
constexpr Color kRight = Color::rgba(0x41, 0xB2, 0x38);
constexpr Color kWrong = Color::rgba(0xFF, 0x45, 0x45);

Button* padKey(Element* c, const std::string& name, const std::string& text, float x, float y, Color face,
               Color ink, std::function<void()> onClick) {
  Button* b = kit::button(c, name, "", face, std::move(onClick));
  b->element()->anchor(0.5f, 0, x, y, 300, 160);
  kit::label(b->element(), "Text", text, 72, ink)->bold = true;
  return b;
}

// A step marker: a small round ButtonAnswer numbered 1 to 7, only a look.
ButtonAnswer* stepMarker(Element* c, int index, float x) {
  Element* e = c->addChild("Step" + std::to_string(index + 1));
  e->anchor(0.5f, 0, x, 640, 96, 96);
  auto* face = e->addComponent<Image>(Color::rgba(0x2C, 0x33, 0x5E));
  face->cornerRadius = 48;
  face->raycastTarget = false;
  ButtonAnswer* ba = gamescreen::answerLooks(e, Color::rgba(0x2C, 0x33, 0x5E), colors::white);
  Label* t = kit::label(e, "Text", std::to_string(index + 1), 40, colors::white);
  t->bold = true;
  ba->text = t;
  return ba;
}
}  // namespace

void buildGameSceneCalculadora(Element& root) {
  gamescreen::Frame f = gamescreen::frame(root, "");
  Element* c = f.canvas;
  auto* timer = c->addComponent<Timer>();
  timer->timeSeconds = 100;  // points fall by 10 a second of the whole game
  auto* game = c->addComponent<CanvasGameCalculadora>();
  game->timer = timer;
  gamescreen::attach(game, f);
  game->textNivell = nullptr;
  // The level panel shows the mode's picture: the steps have their own markers.
  f.level->element()->parent()->setActive(false);
  f.timeBarBack->setActive(false);  // the clock runs unseen

  // The step: "23 + 12", large.
  f.card->anchor(0.5f, 0, 0, 420, 960, 300);
  f.question->fontSize = 110;
  f.question->minFontSize = 60;
  f.question->bold = true;

  toastPlace(c, 640);  // over the step markers, a look only
  for (int i = 0; i < 7; ++i) game->buttons.push_back(stepMarker(c, i, (static_cast<float>(i) - 3) * 130));

  // What the player typed, and the wrong picture over it.
  Element* answer = kit::panel(c, "Answer", Color::rgba(0xFF, 0xFF, 0xFF, 0xE6), 36);
  answer->anchor(0.5f, 0, 0, 810, 640, 150);
  Label* typed = kit::label(answer, "TextAnswer", "", 96, kKeyText);
  typed->bold = true;
  typed->wrap = false;
  game->textAnswer = typed;
  Element* wrong = kit::panel(answer, "ImageIncorrect", kWrong.withAlpha(0.92f), 36);
  wrong->stretch();
  kit::label(wrong, "Text", "\xE2\x9C\x98", 100, colors::white)->bold = true;  // ✘
  wrong->setActive(false);
  game->imageIncorrect = wrong;

  // The pad: 1-9 in three rows, then clear, 0, delete. At a desk the digit
  // keys type, Backspace deletes, Delete clears and Enter checks.
  const float xs[3] = {-320, 0, 320};
  for (int d = 1; d <= 9; ++d) {
    Button* b = padKey(c, "ButtonNum" + std::to_string(d), std::to_string(d), xs[(d - 1) % 3], 1000 + (d - 1) / 3 * 175,
                       kKey, kKeyText, [game, d] { game->buttonClick(d); });
    platform::bindKey(c, static_cast<Key>(static_cast<int>(Key::Digit0) + d), b);
  }
  Button* zero = padKey(c, "ButtonNum0", "0", 0, 1525, kKey, kKeyText, [game] { game->buttonClick(0); });
  platform::bindKey(c, Key::Digit0, zero);
  Button* clear = padKey(c, "ButtonDeleteAll", "C", -320, 1525, kit::palette::panel, kit::palette::text,
                         [game] { game->buttonClickDeleteAll(); });
  platform::bindKey(c, Key::Delete, clear);
  Button* del = padKey(c, "ButtonDeleteOne", "\xE2\x8C\xAB", 320, 1525, kit::palette::panel, kit::palette::text,
                       [game] { game->buttonClickDeleteOne(); });  // ⌫
  platform::bindKey(c, Key::Backspace, del);

  // The help writes the result (half the step's points); confirm checks it.
  gamescreen::helpButton(c, "ButtonHelp", "ayuda_resultado", -330, game, Key::F1,
                         [game] { game->ButtonHelp(); });
  Button* confirm = kit::button(c, "ButtonConfirm", "validar", kRight, [game] { game->buttonClickConfirm(); }, 60);
  confirm->element()->anchor(0.5f, 1, 165, -160, 630, 190);
  platform::bindKey(c, Key::Enter, confirm);

  f.rising->element()->setAsLastSibling();
}
