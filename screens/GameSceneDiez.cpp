#include "coins/CoinsHelper.h"
#include "modes/ButtonAnswer.h"
#include "modes/CanvasGame.h"
#include "modes/Timer.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "screens/Kit.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenParts.h"
#include "shell/BackButton.h"

using namespace platform;

namespace {
constexpr Color kAnswer = Color::rgba(0xF4, 0xF5, 0xFF);
constexpr Color kAnswerText = Color::rgba(0x1B, 0x1F, 0x3B);

// One answer button: its picture, text, marks for right and wrong, and the audience bar.
ButtonAnswer* answerButton(Element* parent, int index, std::function<void()> onClick) {
  Button* b = kit::button(parent, "ButtonAnswer" + std::to_string(index + 1), "", kAnswer, std::move(onClick));
  b->colors.disabled = colors::white;  // the looks carry the state, not the tint
  Element* e = b->element();
  e->anchor(0.5f, 0, 0, 1010 + index * 170, 940, 140);
  auto* ba = e->addComponent<ButtonAnswer>();
  ba->isColor = true;
  ba->colorNormal = kAnswer;
  ba->colorValidate = Color::rgba(0xFF, 0xC8, 0x3D);
  ba->colorCorrect = Color::rgba(0x41, 0xB2, 0x38);
  ba->colorIncorrect = Color::rgba(0xFF, 0x45, 0x45);
  ba->colorInteractable = Color::rgba(0x8A, 0x8F, 0xB0, 0x80);
  ba->textColor = kAnswerText;
  ba->textColorInteractable = Color::rgba(0x5A, 0x5F, 0x80);
  Element* key = e->addChild("Key");
  key->anchor(0, 0.5f, 60, 0, 72, 72);
  key->addComponent<Image>(Color::rgba(0x1B, 0x1F, 0x3B, 0x26))->cornerRadius = 36;
  kit::label(key, "Text", std::to_string(index + 1), 38, kAnswerText)->bold = true;
  Label* text = kit::label(e, "Text", "", 44, kAnswerText);
  text->element()->stretch(120, 8, 120, 8);
  text->bestFit = true;
  text->minFontSize = 26;
  ba->text = text;
  Element* tick = e->addChild("MarkCorrect");
  tick->anchor(1, 0.5f, -60, 0, 80, 80);
  kit::label(tick, "Text", "\xE2\x9C\x94", 60, colors::white)->bold = true;  // ✔
  tick->setActive(false);
  Element* cross = e->addChild("MarkIncorrect");
  cross->anchor(1, 0.5f, -60, 0, 80, 80);
  kit::label(cross, "Text", "\xE2\x9C\x98", 60, colors::white)->bold = true;  // ✘
  cross->setActive(false);
  ba->markCorrect = tick;
  ba->markIncorrect = cross;
  Element* pub = e->addChild("Public");
  pub->anchor(0, 1, 470, -14, 860, 14);
  auto* bar = pub->addComponent<Image>(Color::rgba(0x3D, 0x7B, 0xF2));
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->raycastTarget = false;
  bar->setFillAmount(0);
  Label* pct = kit::label(pub, "Text", "", 30, Color::rgba(0x3D, 0x4A, 0x8A), TextAlign::Right);
  pct->element()->stretch(0, -40, 110, 10);  // clear of the right/wrong mark
  ba->imagePublic = bar;
  return ba;
}

Button* helpButton(Element* parent, const std::string& name, const std::string& tag, float x,
                   std::function<void()> onClick) {
  Button* b = kit::button(parent, name, tag, kit::palette::panel, std::move(onClick), 36);
  b->element()->anchor(0.5f, 1, x, -160, 300, 190);
  Element* label = b->element()->findChild("Text");
  label->stretch(12, 12, 12, 70);
  Element* price = b->element()->addChild("Price");
  price->anchor(0.5f, 1, 0, -42, 150, 56);
  price->addComponent<Image>(Color::rgba(0x1B, 0x1F, 0x3B, 0x66))->cornerRadius = 28;
  Element* coin = price->addChild("Coin");
  coin->anchor(0, 0.5f, 32, 0, 44, 44);
  auto* coinImage = coin->addComponent<Image>(kit::palette::accent, "coin.svg");
  coinImage->raycastTarget = false;
  coinImage->preserveAspect = true;
  Label* p = kit::label(price, "Text", "20", 34, kit::palette::accent);
  p->element()->stretch(60, 0, 10, 0);
  p->bold = true;
  return b;
}
}  // namespace

void buildGameSceneDiez(Element& root) {
  Element* c = kit::canvas(root);
  auto* timer = c->addComponent<Timer>();
  timer->timeSeconds = 30;
  auto* game = c->addComponent<CanvasGame>();
  game->timer = timer;
  auto* back = c->addComponent<BackButton>();
  back->ButtonBack = kit::backButton(c);
  kit::correctSound(c);

  // Level and score, top.
  Element* level = kit::panel(c, "Nivell", kit::palette::panel, 30);
  level->anchor(0, 0, 300, 90, 200, 90);
  game->textNivell = kit::label(level, "Text", "1/10", 48, kit::palette::text);
  game->textNivell->bold = true;
  Element* scorePanel = kit::panel(c, "Score", kit::palette::panel, 30);
  scorePanel->anchor(0.5f, 0, 30, 90, 240, 90);
  game->textScore = kit::label(scorePanel, "Text", "0", 52, kit::palette::accent);
  game->textScore->bold = true;
  coinCounter(c);

  // The question, fading and sliding in.
  Element* card = kit::panel(c, "Question", Color::rgba(0xFF, 0xFF, 0xFF, 0x1F), 36);
  card->anchor(0.5f, 0, 0, 500, 960, 560);
  Label* question = kit::label(card, "TextQuestion", "", 58, kit::palette::text);
  question->element()->stretch(40, 30, 40, 30);
  question->bestFit = true;
  question->minFontSize = 30;
  game->textQuestion = question;
  auto* anim = kit::showTextAnimator(card, question->element(), 0.45);
  game->anim = anim;

  // The question's time: a thin bar under the question.
  Element* barBack = kit::panel(c, "TimeBarBack", Color::rgba(0xFF, 0xFF, 0xFF, 0x26), 8);
  barBack->anchor(0.5f, 0, 0, 815, 960, 16);
  Element* barFill = barBack->addChild("TimeBar");
  barFill->stretch();
  auto* bar = barFill->addComponent<Image>(Color::rgba(0x41, 0xB2, 0x38));
  bar->type = Image::Type::Filled;
  bar->cornerRadius = 8;
  bar->raycastTarget = false;
  auto* clock = c->addComponent<QuestionClock>();
  clock->timer = timer;
  clock->bar = bar;
  clock->answered = [game] { return game->isGameOver; };
  clock->onTimeUp = [game] { game->finish(); };

  ButtonAnswer* answers[4];
  std::vector<Button*> keyed;
  for (int i = 0; i < 4; ++i) {
    answers[i] = answerButton(c, i, [game, i] { game->buttonClick(i); });
    keyed.push_back(answers[i]->getComponent<Button>());
  }
  kit::bindNumberKeys(c, keyed);  // 1 to 4 answer at a desk
  game->buttonAnswer1 = answers[0];
  game->buttonAnswer2 = answers[1];
  game->buttonAnswer3 = answers[2];
  game->buttonAnswer4 = answers[3];

  // The three helps, 20 coins each.
  // At a desk F1, F2 and F3 ask for them, left to right.
  kit::bindKey(c, Key::F1, helpButton(c, "ButtonHelp50", "ayuda_50", -330, [game] { game->buttonClickHelp50(); }));
  kit::bindKey(c, Key::F2, helpButton(c, "ButtonPublico", "ayuda_publico", 0, [game] { game->buttonClickPublico(); }));
  kit::bindKey(c, Key::F3, helpButton(c, "ButtonNewPregunta", "ayuda_nueva_pregunta", 330,
                                      [game] { game->buttonClickNewPregunta(); }));
  game->textCoinsAjuda = nullptr;

  // The points of the last answer, rising to the score.
  Element* rising = c->addChild("TextPointsSumar");
  rising->anchor(0.5f, 0, 0, 1200, 400, 110);
  Label* risingText = rising->addComponent<Label>("", 80, Color::rgba(0x41, 0xB2, 0x38));
  risingText->bold = true;
  risingText->shadow = true;
  rising->setActive(false);
  game->textPointsSumar = risingText;

  Element* error = c->addChild("TextError");
  error->anchor(0.5f, 0.5f, 0, 0, 900, 400);
  game->textError = error->addComponent<Label>("", 50, kit::palette::accent);
  error->setActive(false);
}

