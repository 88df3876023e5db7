#include "modes/CanvasGame.h"

#include <algorithm>

#include "coins/CoinsHelper.h"
#include "language/Idioma.h"
#include "modes/ButtonAnswer.h"
#include "modes/CanvasSelectTema.h"
#include "modes/Timer.h"
#include "platform/Animator.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "questions/ColorUtil.h"
#include "questions/DataBaseAccess.h"
#include "questions/StringUtil.h"
#include "services/PlayGames.h"
#include "shell/GamePref.h"
#include "shell/Logs.h"
#include "shell/SceneManagerVorla.h"
#include "shell/Util.h"

namespace {
platform::Random& rnd() { return platform::Engine::current().random(); }
}  // namespace

ButtonAnswer* CanvasGame::getButton(int pos) const {
  switch (pos) {
    case 0: return buttonAnswer1;
    case 1: return buttonAnswer2;
    case 2: return buttonAnswer3;
    default: return buttonAnswer4;
  }
}

void CanvasGame::saveCorrectes(int n) { platform::Engine::current().prefs().setInt("sabio_correctes", n); }
int CanvasGame::getCorrectes() { return platform::Engine::current().prefs().getInt("sabio_correctes", 0); }

void CanvasGame::setPoints() {
  if (textScore) textScore->setText(std::to_string(score));
  GamePref::savePoints(score);
}

void CanvasGame::start() {
  score = GamePref::getPoints();
  if (!timer) timer = getComponent<Timer>();
  if (timer) {
    timer->setEnabled(true);
    timer->isUPDateTExtOrImage = false;
    timer->startTime();
  }
  if (textNivell) textNivell->setText(std::to_string(GamePref::getNivell()) + "/" + std::to_string(nivellMax));
  Util::screenOn();
  setPoints();
  isGameOver = false;
  finishing_ = false;
  loaded_ = getNewPregunta();
}

void CanvasGame::showError(const std::exception& e) {
  platform::Log::error(std::string("Questions could not be loaded: ") + e.what());
  if (timer) timer->isPauseTime = true;
  for (int i = 0; i < 4; ++i)
    if (ButtonAnswer* b = getButton(i)) b->setInteractable(false);
  if (textError) {
    textError->element()->setActive(true);
    textError->setText(Idioma::getText("error_preguntas"));
  }
}

bool CanvasGame::getNewPregunta() {
  if (anim) anim->play("showText");
  int nivell = GamePref::getNivell();
  if (nivell == 1) saveCorrectes(0);
  std::string q;
  try {
    DataBaseAccess::GetQuestion(nivell, CanvasSelectTema::tema);
    q = DataBaseAccess::getPreguntaActual();
  } catch (const std::exception& e) {
    showError(e);
    return false;
  }
  auto f = platform::text::split(q, ';');
  if (f.size() < 7) {
    showError(std::runtime_error("malformed question \"" + q + "\""));
    return false;
  }
  if (textQuestion) textQuestion->setText(f[1]);
  for (int i = 0; i < 4; ++i)
    if (ButtonAnswer* b = getButton(i)) b->setText(f[2 + i]);
  try {
    correctAnswer = std::stoi(f[6]);
  } catch (const std::exception&) {
    correctAnswer = 0;
  }
  return true;
}

void CanvasGame::buttonClick(int num) {
  if (!loaded_) return;
  isGameOver = true;
  startRoutine(finishGame(num));
}

void CanvasGame::finish() {
  if (!loaded_) return;
  isGameOver = true;
  startRoutine(finishGame(-1));
}

platform::Routine CanvasGame::finishGame(int num) {
  if (!isGameOver || finishing_) co_return;
  finishing_ = true;
  if (timer) {
    // Stopped for good: the timer's start delay must not restart it.
    timer->stopAllRoutines();
    timer->isPauseTime = true;
  }
  esCorrecte = num == correctAnswer;
  Logs::info(std::string("correctAnswer ") + (esCorrecte ? "True" : "False"));
  for (int i = 0; i < 4; ++i)
    if (ButtonAnswer* b = getButton(i)) b->setInteractable(false);
  int chosen = num;
  if (num == -1) num = correctAnswer;
  ButtonAnswer* button = getButton(num);
  co_await platform::wait(0.3);
  button->setValidate();
  co_await platform::wait(0.3);
  button->setNormal();
  co_await platform::wait(0.3);
  button->setValidate();
  co_await platform::wait(0.3);
  button->setNormal();
  co_await platform::wait(0.3);
  if (esCorrecte) {
    button->setCorrect();
    int correctes = getCorrectes() + 1;
    saveCorrectes(correctes);
    PlayGames::unlockArchievement(correctes);
  } else {
    if (chosen != -1) getButton(chosen)->setINCorrect();
    getButton(correctAnswer)->setCorrect();
  }
  int points = esCorrecte && timer ? Points::get(*timer, 1000) : 0;
  score += points;
  if (textPointsSumar) {
    textPointsSumar->setText(std::to_string(points));
    textPointsSumar->element()->setWorldPosition(button->element()->worldPosition());
    textPointsSumar->element()->setActive(true);
    textPointsSumar->color = ColorUtil::hexToColor(esCorrecte ? "41B238FF" : "FF4545FF");
  } else {
    setPoints();
  }
  co_await platform::wait(1.5);
  int nivell = GamePref::getNivell();
  if (nivell == nivellMax) {
    SceneManagerVorla::goToFinish();
  } else {
    GamePref::saveNivell(nivell + 1);
    SceneManagerVorla::openSceneStatic(SceneManagerVorla::GameSceneDiez);
  }
}

void CanvasGame::fixedUpdate() {
  if (!textPointsSumar || !textScore || !textPointsSumar->element()->activeSelf()) return;
  platform::Element* label = textPointsSumar->element();
  platform::Vec2 p = label->worldPosition();
  if (p.y < textScore->element()->worldPosition().y) {
    label->setWorldPosition({p.x, p.y + 0.28f});
  } else {
    label->setActive(false);
    setPoints();
    textPointsSumar->setText("");
  }
}

void CanvasGame::onDisable() { Util::screenOff(); }

void CanvasGame::correctSound() {
  if (auto* s = getComponent<platform::SoundSource>()) s->play();
}

void CanvasGame::buttonClickHelp50() {
  if (!CoinsHelper::haveCoins(priceAjuda)) {
    Util::showToast(this, Idioma::getText("no_coins"), 1.5);
    return;
  }
  int open = 0;
  for (int i = 0; i < 4; ++i)
    if (getButton(i) && getButton(i)->isInteractable()) ++open;
  if (open <= 2) {
    Util::showToast(this, Idioma::getText("nomes_pots_utilizar_un_cop_aquest_comodi"), 1.5);
    return;
  }
  CoinsHelper::downCoins(priceAjuda);
  treureRepostesIncorrectes();
  treureRepostesIncorrectes();
}

void CanvasGame::treureRepostesIncorrectes() {
  std::vector<int> candidates;
  for (int i = 0; i < 4; ++i)
    if (i != correctAnswer && getButton(i)->isInteractable()) candidates.push_back(i);
  if (candidates.empty()) return;
  int picked = candidates[rnd().range(0, static_cast<int>(candidates.size()))];
  Logs::warn("la resposta correcte " + std::to_string(correctAnswer) + " trec la resposta " + std::to_string(picked));
  getButton(picked)->setColorInteractable();
  getButton(picked)->setInteractable(false);
}

std::vector<int> CanvasGame::audienceShares(int nivell, int correct) {
  int a = rnd().range(30, 50);
  int b = rnd().range(5, 80 - a);
  int c = rnd().range(5, 100 - a - b);
  int d = rnd().range(0, 101);
  int r = 100 - a - b - c;
  bool right = nivell < 5 || (nivell <= 10 ? d <= 70 : d <= 40);
  std::vector<int> list{a, b, c, r};
  if (right) {
    std::sort(list.begin(), list.end());
    int largest = list.back();
    list.pop_back();
    StringUtil::Shuffle(list);
    list.insert(list.begin() + std::clamp(correct, 0, 3), largest);
  }
  return list;
}

void CanvasGame::buttonClickPublico() {
  if (!CoinsHelper::haveCoins(priceAjuda)) {
    Util::showToast(this, Idioma::getText("no_coins"), 1.5);
    return;
  }
  CoinsHelper::downCoins(priceAjuda);
  auto shares = audienceShares(GamePref::getNivell(), correctAnswer);
  for (int i = 0; i < 4; ++i)
    if (ButtonAnswer* b = getButton(i)) b->setPublic(shares[i]);
}

void CanvasGame::buttonClickNewPregunta() {
  if (!CoinsHelper::haveCoins(priceAjuda)) {
    Util::showToast(this, Idioma::getText("no_coins"), 1.5);
    return;
  }
  // Once an answer is being revealed a new question could no longer be
  // answered: nothing is charged then.
  if (finishing_ || isGameOver) return;
  CoinsHelper::downCoins(priceAjuda);
  loaded_ = getNewPregunta();
  if (!loaded_) return;
  for (int i = 0; i < 4; ++i)
    if (ButtonAnswer* b = getButton(i)) b->setReset();
}
