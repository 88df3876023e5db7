#include "modes/SpeakerButton.h"
#include "modes/ButtonAnswer.h"
#include "modes/CanvasGameReto.h"
#include "modes/Timer.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Label.h"
#include "screens/GameScreen.h"
#include "screens/ScreenParts.h"
#include "ui/Kit.h"
#include "screens/ScreenBuilders.h"

using namespace platform;

namespace {
constexpr Color kRight = Color::rgba(0x41, 0xB2, 0x38);
constexpr Color kWrong = Color::rgba(0xFF, 0x45, 0x45);
constexpr Color kInk = Color::rgba(0x1B, 0x1F, 0x3B);

// A question button: the first letters of its word, with a tick once found.
ButtonAnswer* questionButton(Element* c, int index, float x, float y, std::function<void()> onClick) {
  Button* b = kit::button(c, "ButtonAnswer" + std::to_string(index + 1), "", Color::rgba(0xF4, 0xF5, 0xFF),
                          std::move(onClick));
  b->colors.disabled = colors::white;  // the looks carry the state
  Element* e = b->element();
  e->anchor(0.5f, 0, x, y, 230, 110);
  ButtonAnswer* ba = gamescreen::answerLooks(e, Color::rgba(0xF4, 0xF5, 0xFF), kInk);
  Label* t = kit::label(e, "Text", "", 46, kInk);
  t->bold = true;
  t->element()->stretch(10, 4, 34, 4);
  ba->text = t;
  Element* tick = e->addChild("MarkCorrect");
  tick->anchor(1, 0.5f, -24, 0, 40, 40);
  kit::label(tick, "Text", "\xE2\x9C\x94", 32, colors::white)->bold = true;  // ✔
  tick->setActive(false);
  ba->markCorrect = tick;
  return ba;
}
}  // namespace

void buildGameSceneReto(Element& root) {
  gamescreen::Frame f = gamescreen::frame(root, "1/7");
  Element* c = f.canvas;
  auto* timer = c->addComponent<Timer>();
  timer->timeSeconds = 150;  // typing takes longer than choosing
  auto* game = c->addComponent<CanvasGameReto>();
  game->timer = timer;
  gamescreen::attach(game, f);
  f.speaker->readsAnswers = false;  // its buttons hold the words being guessed
  f.timeBarBack->setActive(false);  // the clock runs unseen
  f.card->anchor(0.5f, 0, 0, 420, 960, 400);

  // Seven words, four then three, each shown by its first letters.
  for (int i = 0; i < 7; ++i) {
    int row = i / 4, col = i % 4;
    float perRow = row == 0 ? 4 : 3;
    float x = (static_cast<float>(col) - (perRow - 1) / 2) * 245;
    game->buttons.buttons.push_back(questionButton(c, i, x, 710 + row * 130, [game, i] { game->buttonClick(i); }));
  }

  // The known beginning of the word, then the field the player types into.
  Element* known = c->addChild("Prefix");
  known->anchor(0.5f, 0, 0, 1000, 900, 110);
  game->textPrefix = kit::label(known, "Text", "", 80, kit::palette::accent);
  game->textPrefix->bold = true;
  game->textPrefix->element()->setName("TextPrefix");
  Element* field = kit::panel(c, "InputField", Color::rgba(0xF4, 0xF5, 0xFF), 30);
  field->anchor(0.5f, 0, 0, 1150, 900, 140);
  auto* input = field->addComponent<InputField>();
  input->characterLimit = 40;
  Label* typed = kit::label(field, "Text", "", 60, kInk, TextAlign::Left);
  typed->element()->stretch(40, 0, 40, 0);
  typed->wrap = false;
  typed->bestFit = true;
  typed->minFontSize = 30;
  input->textComponent = typed;
  Label* hint = kit::tagLabel(field, "Placeholder", "escribe_respuesta", 48, Color::rgba(0x8A, 0x8F, 0xB0));
  hint->align = TextAlign::Left;
  hint->bestFit = true;
  hint->minFontSize = 28;
  hint->element()->stretch(40, 0, 40, 0);
  input->placeholder = hint;
  input->onEndEdit = [game](const std::string&) { game->buttonValidate(); };  // Enter checks
  game->inputField = input;
  Element* wrong = kit::panel(field, "ImageWrong", kWrong.withAlpha(0.9f), 30);
  wrong->stretch();
  kit::label(wrong, "Text", "\xE2\x9C\x98", 90, colors::white)->bold = true;  // ✘
  wrong->setActive(false);
  game->imageWrong = wrong;

  Button* check = kit::button(c, "ButtonValidate", "validar", kRight, [game] { game->buttonValidate(); }, 52);
  check->element()->anchor(0.5f, 0, 0, 1340, 600, 130);
  toastPlace(c, 1535);  // in the band between the check and the helps

  // One more letter for coins; the next word without answering this one.
  gamescreen::helpButton(c, "ButtonHelp", "ayuda_letra", -330, game, Key::F1, [game] { game->ButtonHelp(); });
  Button* next = kit::button(c, "ButtonNext", "siguiente", kit::palette::button, [game] { game->buttonNext(); }, 44);
  next->element()->anchor(0.5f, 1, 165, -160, 630, 190);
  platform::bindKey(c, Key::Tab, next);
  f.rising->element()->setAsLastSibling();
}
