/*
 * Builds the parts that game screens share and connects them to a mode. frame() comes first and
 * returns pointers to what it made; the screen then adds its mode component, and attach() copies
 * those pointers into it. Answer and help buttons come after the mode, because their callbacks
 * capture it. Later siblings cover earlier ones, so the rising points must be brought to the front
 * again once the answers exist. oneQuestionScreen() runs this whole sequence for a mode with a
 * 30-second timer and three helps.
 */
#include "screens/GameScreen.h"

#include <algorithm>

#include "modes/ButtonAnswer.h"
#include "modes/GameMode.h"
#include "modes/HelpPayment.h"
#include "modes/QuestionGame.h"
#include "modes/RisingPoints.h"
#include "modes/Timer.h"
#include "ui/Kit.h"
#include "screens/LanguageParts.h"
#include "screens/ScreenParts.h"
#include "shell/BackButton.h"

using namespace platform;

namespace gamescreen {

namespace {
constexpr Color kAnswer = Color::rgba(0xF4, 0xF5, 0xFF);
constexpr Color kAnswerText = Color::rgba(0x1B, 0x1F, 0x3B);
// The column the answers share, reference pixels from the top.
constexpr float kAnswersTop = 940, kAnswersHeight = 650, kAnswerGap = 30, kAnswerMaxHeight = 190;
constexpr float kAnswersWidth = 940;

// The index counts from 0, but the element name and the printed key count from 1: index 0 gives
// ButtonAnswer1 with a "1" on it, matching the number key bound in answerButtons().
ButtonAnswer* answerButton(Element* parent, int index, float x, float y, float width, float height,
                           std::function<void()> onClick) {
  Button* b = kit::button(parent, "ButtonAnswer" + std::to_string(index + 1), "", kAnswer, std::move(onClick));
  b->colors.disabled = colors::white;  // the looks carry the state, not the tint
  Element* e = b->element();
  e->anchor(0.5f, 0, x, y, width, height);
  ButtonAnswer* ba = answerLooks(e, kAnswer, kAnswerText);
  ba->colorInteractable = Color::rgba(0x8A, 0x8F, 0xB0, 0x80);  // a removed answer fades
  ba->textColorInteractable = Color::rgba(0x5A, 0x5F, 0x80);
  Element* key = e->addChild("Key");
  key->anchor(0, 0.5f, 60, 0, 72, 72);
  key->addComponent<Image>(Color::rgba(0x1B, 0x1F, 0x3B, 0x26))->cornerRadius = 36;
  Label* keyText = kit::label(key, "Text", std::to_string(index + 1), 38, kAnswerText);
  keyText->bold = true;
  Label* text = kit::label(e, "Text", "", 44, kAnswerText);
  // Narrow buttons (two a row) keep the key and the mark in their corners,
  // so a long answer has the width for its own size.
  bool narrow = width < 600;
  // One column gives a width of 940 and keeps the large layout; two columns give (940 - 30) / 2 =
  // 455 and come through here.
  if (narrow) {
    key->anchor(0, 0, 34, 34, 48, 48);
    key->getComponent<Image>()->cornerRadius = 24;
    keyText->fontSize = 28;
  }
  // In the wide layout the mark reaches 60 + 40 = 100 from the right edge, so an inset of 120
  // leaves 20 between it and the text. The narrow layout can use 40, as its key and mark sit in
  // the top corners.
  text->element()->stretch(narrow ? 40 : 120, narrow ? 14 : 8, narrow ? 40 : 120, narrow ? 14 : 8);
  text->bestFit = true;
  text->minFontSize = 26;
  ba->text = text;
  Element* tick = e->addChild("MarkCorrect");
  if (narrow) tick->anchor(1, 0, -34, 34, 48, 48);
  else tick->anchor(1, 0.5f, -60, 0, 80, 80);
  kit::label(tick, "Text", "\xE2\x9C\x94", narrow ? 34 : 60, colors::white)->bold = true;  // ✔
  tick->setActive(false);
  Element* cross = e->addChild("MarkIncorrect");
  if (narrow) cross->anchor(1, 0, -34, 34, 48, 48);
  else cross->anchor(1, 0.5f, -60, 0, 80, 80);
  kit::label(cross, "Text", "\xE2\x9C\x98", narrow ? 34 : 60, colors::white)->bold = true;  // ✘
  // Tick and cross share one position, so both start hidden and showing one requires the other to
  // be off.
  cross->setActive(false);
  ba->markCorrect = tick;
  ba->markIncorrect = cross;
  Element* pub = e->addChild("Public");
  // The bar hangs from the bottom left corner, so half the width centres it and width - 80 leaves
  // 40 free at each side. On a button 940 wide it is 860 long.
  pub->anchor(0, 1, width / 2, -14, width - 80, 14);
  auto* bar = pub->addComponent<Image>(Color::rgba(0x3D, 0x7B, 0xF2));
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->raycastTarget = false;
  bar->setFillAmount(0);
  Label* pct = kit::label(pub, "Text", "", 30, Color::rgba(0x3D, 0x4A, 0x8A), TextAlign::Right);
  // The negative top inset lets the label rise 40 above a bar that is only 14 high, giving it 14 +
  // 40 - 10 = 44 for its text.
  pct->element()->stretch(0, -40, 110, 10);  // clear of the right/wrong mark
  ba->imagePublic = bar;
  return ba;
}

}  // namespace

// Both Interactable colours start equal to the normal ones, so a button that can no longer be
// pressed keeps its look. A caller that wants it to fade must overwrite them afterwards, as
// answerButton() does.
ButtonAnswer* answerLooks(Element* e, Color normal, Color ink) {
  auto* ba = e->addComponent<ButtonAnswer>();
  ba->isColor = true;
  ba->colorNormal = normal;
  ba->colorValidate = kit::palette::accent;
  ba->colorCorrect = Color::rgba(0x41, 0xB2, 0x38);
  ba->colorIncorrect = Color::rgba(0xFF, 0x45, 0x45);
  ba->colorInteractable = normal;
  ba->textColor = ink;
  ba->textColorInteractable = ink;
  return ba;
}

namespace {
// An empty result makes helpButton() leave out the key cap and the key binding too. A help on
// another key therefore needs a case here before the key works at all.
std::string keyName(Key key) {
  switch (key) {
    case Key::F1: return "F1";
    case Key::F2: return "F2";
    case Key::F3: return "F3";
    default: return "";
  }
}
}  // namespace

namespace {
// Level (or count) and score, top, and the coin counter.
void topBar(Element* c, Frame& f, const std::string& levelText) {
  Element* level = kit::panel(c, "Nivell", kit::palette::panel, 30);
  level->anchor(0, 0, 300, 90, 200, 90);
  // Screens reach the panel as the parent of this label, to hide it or to add a tick, so the label
  // must remain its direct child.
  f.level = kit::label(level, "Text", levelText, 48, kit::palette::text);
  f.level->bold = true;
  Element* scorePanel = kit::panel(c, "Score", kit::palette::panel, 30);
  scorePanel->anchor(0.5f, 0, 30, 90, 240, 90);
  f.score = kit::label(scorePanel, "Text", "0", 52, kit::palette::accent);
  f.score->bold = true;
  coinCounter(c);
}

// The question card, fading and sliding in, with the time bar under it.
void questionCard(Element* c, Frame& f) {
  Element* card = kit::panel(c, "Question", Color::rgba(0xFF, 0xFF, 0xFF, 0x1F), 36);
  // The card covers 220 to 780 and the time bar 807 to 823, both above the answer column that
  // starts at 940. Moving one of them means checking the others and the toast at 880.
  card->anchor(0.5f, 0, 0, 500, 960, 560);
  f.card = card;
  Label* question = kit::label(card, "TextQuestion", "", 58, kit::palette::text);
  question->element()->stretch(40, 30, 40, 30);
  question->bestFit = true;
  question->minFontSize = 30;
  f.question = question;
  f.anim = kit::showTextAnimator(card, question->element(), 0.45);

  // The time: a thin bar under the question.
  Element* barBack = kit::panel(c, "TimeBarBack", Color::rgba(0xFF, 0xFF, 0xFF, 0x26), 8);
  barBack->anchor(0.5f, 0, 0, 815, 960, 16);
  f.timeBarBack = barBack;
  Element* barFill = barBack->addChild("TimeBar");
  barFill->stretch();
  f.timeBar = barFill->addComponent<Image>(Color::rgba(0x41, 0xB2, 0x38));
  f.timeBar->type = Image::Type::Filled;
  f.timeBar->cornerRadius = 8;
  f.timeBar->raycastTarget = false;
  // Toasts go between the time bar and the answers.
  toastPlace(c, 880);
}

// "Time is up", over the foot of the question.
void timeUpNotice(Element* c, Frame& f) {
  Element* timeUp = kit::panel(c, "TimeUp", Color::rgba(0xFF, 0x45, 0x45, 0xF0), 40);
  timeUp->anchor(0.5f, 0, 0, 740, 640, 84);
  Label* timeUpText = kit::tagLabel(timeUp, "Text", "tiempo_agotado", 44, colors::white);
  timeUpText->bold = true;
  timeUpText->bestFit = true;
  timeUpText->minFontSize = 24;
  timeUpText->element()->stretch(24, 4, 24, 4);
  // The notice lies over the card from 698 to 782, so it would hide the end of a long question if
  // it started visible.
  timeUp->setActive(false);
  f.timeUp = timeUp;
}

// The points of the last answer, rising to the score. They start over the
// answer, which is green or red too: a dark chip keeps them readable.
void risingPoints(Element* c, Frame& f) {
  Element* rising = c->addChild("TextPointsSumar");
  rising->anchor(0.5f, 0, 0, 1200, 240, 110);
  auto* chip = rising->addComponent<Image>(Color::rgba(0x12, 0x14, 0x28, 0xF2));
  chip->cornerRadius = 55;
  chip->outlineWidth = 3;
  chip->outlineColor = Color{1, 1, 1, 0.55f};
  chip->raycastTarget = false;
  f.rising = rising->addComponent<Label>("", 80, Color::rgba(0x41, 0xB2, 0x38));
  f.rising->bestFit = true;
  f.rising->minFontSize = 48;
  f.rising->bold = true;
  f.rising->shadow = true;
  rising->setActive(false);
  // The component sits on the canvas, not on the element it moves, so hiding the points does not
  // switch it off with them. Its target is copied from f.score, which is why topBar() has to run
  // earlier.
  f.risingPoints = c->addComponent<RisingPoints>();
  f.risingPoints->label = f.rising;
  f.risingPoints->target = f.score;
}

// "Report this question", on the card's top-left corner while an answer is
// revealed; attach() binds it to the mode.
void reportButton(Frame& f) {
  // The click handler is null because no mode exists yet when the frame is built. Centred on the
  // card's top edge, the button stands half above it, from -36 to 36.
  Button* report = kit::button(f.card, "ButtonReport", "reportar_pregunta", kit::palette::button, nullptr, 32);
  report->element()->anchor(0, 0, 190, 0, 300, 72);
  if (auto* text = report->element()->findChild("Text")) {
    text->stretch(16, 4, 16, 4);
    if (auto* l = text->getComponent<Label>()) {
      l->bestFit = true;
      l->minFontSize = 20;
    }
  }
  report->element()->setActive(false);
  f.report = report;
}
}  // namespace

// The order of the calls matters: topBar() sets the score that risingPoints() aims at, and
// questionCard() sets the card that reportButton() builds on. The Frame holds plain pointers into
// the element tree under root, so copying it copies no elements and it must not be used after they
// are gone.
Frame frame(Element& root, const std::string& levelText) {
  Frame f;
  Element* c = kit::canvas(root);
  f.canvas = c;
  auto* back = c->addComponent<BackButton>();
  back->ButtonBack = kit::backButton(c);
  kit::correctSound(c);
  topBar(c, f, levelText);
  questionCard(c, f);
  timeUpNotice(c, f);
  risingPoints(c, f);
  // Where the answers would be when the questions cannot be loaded.
  Element* error = c->addChild("TextError");
  error->anchor(0.5f, 0, 0, 1200, 900, 400);
  f.error = error->addComponent<Label>("", 50, kit::palette::accent);
  error->setActive(false);
  f.speaker = languageparts::speakerButton(f);
  reportButton(f);
  return f;
}

std::vector<ButtonAnswer*> answerButtons(Element* canvas, int count, std::function<void(int)> onClick, int columns) {
  std::vector<ButtonAnswer*> out;
  std::vector<Button*> keyed;
  // This return must stay ahead of the clamp, whose upper bound may not be below its lower bound
  // of 1, and of the divisions by columns and rows.
  if (count <= 0) return out;
  columns = std::clamp(columns, 1, count);
  // Rounds up, so 5 answers in 2 columns take 3 rows. The last one then stands in the left column,
  // since x is worked out from the number of columns and not from how many buttons the row has.
  int rows = (count + columns - 1) / columns;
  // Six answers in two columns make 3 rows: (650 - 60) / 3 is about 196, so the cap of 190
  // applies. They use 3 * 190 + 60 = 630, the spare 20 is split above and below, and the first
  // centre is at 950 + 95 = 1045. Four in one column get (650 - 90) / 4 = 140 and fill the space
  // exactly.
  float height = std::min(kAnswerMaxHeight, (kAnswersHeight - kAnswerGap * static_cast<float>(rows - 1)) / rows);
  float used = height * static_cast<float>(rows) + kAnswerGap * static_cast<float>(rows - 1);
  float top = kAnswersTop + (kAnswersHeight - used) / 2;
  float width = (kAnswersWidth - kAnswerGap * static_cast<float>(columns - 1)) / columns;
  for (int i = 0; i < count; ++i) {
    int row = i / columns, col = i % columns;
    float y = top + height / 2 + static_cast<float>(row) * (height + kAnswerGap);
    float x = (static_cast<float>(col) - (columns - 1) / 2.0f) * (width + kAnswerGap);
    // Each button keeps its own copy of the callback and of i, so both outlive this call and the
    // loop.
    ButtonAnswer* b = answerButton(canvas, i, x, y, width, height, [onClick, i] { onClick(i); });
    out.push_back(b);
    keyed.push_back(b->getComponent<Button>());
  }
  platform::bindNumberKeys(canvas, keyed);  // 1, 2, ... answer at a desk
  return out;
}

Button* helpButton(Element* canvas, const std::string& name, const std::string& tag, float x, GameMode* game, Key key,
                   std::function<void()> onClick) {
  Button* b = kit::button(canvas, name, tag, kit::palette::panel, std::move(onClick), 36);
  b->element()->addComponent<HelpButtonLooks>()->game = game;
  // The price is read once, while the button is built, and printed as fixed text. The game pointer
  // must be valid here, and a mode with its own price has to have set it by now.
  int price = game->priceAjuda;
  b->element()->anchor(0.5f, 1, x, -160, 300, 190);
  Element* label = b->element()->findChild("Text");
  // The price pill is centred 42 above the bottom edge and is 56 high, so it reaches 70, just
  // where the label's inset ends.
  label->stretch(12, 12, 12, 70);
  Element* pricePill = b->element()->addChild("Price");
  pricePill->anchor(0.5f, 1, 0, -42, 150, 56);
  pricePill->addComponent<Image>(Color::rgba(0x1B, 0x1F, 0x3B, 0x66))->cornerRadius = 28;
  Element* coin = pricePill->addChild("Coin");
  coin->anchor(0, 0.5f, 32, 0, 44, 44);
  auto* coinImage = coin->addComponent<Image>(kit::palette::accent, "coin.svg");
  coinImage->raycastTarget = false;
  coinImage->preserveAspect = true;
  Label* p = kit::label(pricePill, "Text", std::to_string(price), 34, kit::palette::accent);
  p->element()->stretch(60, 0, 10, 0);
  p->bold = true;
  std::string hint = keyName(key);
  if (!hint.empty()) {
    // The key that asks for the help at a desk, as a small key cap.
    Element* cap = b->element()->addChild("KeyHint");
    cap->anchor(0, 1, 42, -42, 56, 40);
    auto* capImage = cap->addComponent<Image>(colors::clear);
    capImage->cornerRadius = 10;
    capImage->outlineWidth = 2;
    capImage->outlineColor = kit::palette::textDim.withAlpha(0.6f);
    capImage->raycastTarget = false;
    kit::label(cap, "Text", hint, 24, kit::palette::textDim);
    platform::bindKey(canvas, key, b);
  }
  return b;
}

// Overwrites the mode's pointers with those of the frame, so a screen that wants one of them
// different, such as a null textNivell, must set it after this call. Run it once per frame: each
// call adds another listener to the report button.
void attach(GameMode* game, const Frame& f) {
  game->textScore = f.score;
  game->textQuestion = f.question;
  game->textNivell = f.level;
  game->textPointsSumar = f.rising;
  game->anim = f.anim;
  game->textError = f.error;
  game->risingPoints = f.risingPoints;
  if (f.report) {
    game->reportButton = f.report->element();
    f.report->addListener([game] { game->reportQuestion(); });
  }
}

// Connects the base mode first, then what a QuestionGame adds. The answers must already be built,
// which holds when answerButtons() is called in the argument list, or the points would not end up
// above them.
void attach(QuestionGame* game, const Frame& f, const std::vector<ButtonAnswer*>& answers) {
  attach(static_cast<GameMode*>(game), f);
  game->timeUp = f.timeUp;
  game->answers.buttons = answers;
  game->textCoinsAjuda = nullptr;
  // The points rise over the answers built after the frame.
  f.rising->element()->setAsLastSibling();
}

void questionClock(const Frame& f, Timer* timer, QuestionGame* game) {
  auto* clock = f.canvas->addComponent<QuestionClock>();
  clock->timer = timer;
  clock->bar = f.timeBar;
  // Reads isGameOver each time the clock asks, so it follows the game instead of keeping the value
  // from when the screen was built.
  clock->answered = [game] { return game->isGameOver; };
  clock->onTimeUp = [game] { game->finish(); };
}

// addMode must add its component to the canvas it is given and return it, never null, because the
// result is used at once. The returned mode lets the calling screen make further settings.
QuestionGame* oneQuestionScreen(Element& root, int answers,
                                const std::function<QuestionGame*(Element*)>& addMode) {
  Frame f = frame(root, "");
  auto* timer = f.canvas->addComponent<Timer>();
  timer->timeSeconds = 30;
  QuestionGame* game = addMode(f.canvas);
  game->timer = timer;
  // The frame was built with an empty level text because the number of questions is known only
  // once the mode exists. With nivellMax at 10 this shows "1/10".
  f.level->setText("1/" + std::to_string(game->nivellMax));
  attach(game, f, answerButtons(f.canvas, answers, [game](int i) { game->buttonClick(i); }));
  questionClock(f, timer, game);
  // The three helps are 300 wide and 330 apart, so 30 remains between neighbours.
  helpButton(f.canvas, "ButtonHelp50", "ayuda_50", -330, game, Key::F1, [game] { game->buttonClickHelp50(); });
  helpButton(f.canvas, "ButtonPublico", "ayuda_publico", 0, game, Key::F2,
             [game] { game->buttonClickPublico(); });
  helpButton(f.canvas, "ButtonNewPregunta", "ayuda_nueva_pregunta", 330, game, Key::F3,
             [game] { game->buttonClickNewPregunta(); });
  return game;
}

}  // namespace gamescreen
