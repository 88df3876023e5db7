/*
 * Plays one question at a time: it draws a question, shows it, judges an answer or a time-out, and
 * hands over to the mode. The drawn question is read back as a string from DataBaseAccess and
 * parsed to fill the label, the buttons and correctAnswer. buttonClick() and finish() both lead to
 * the reveal() routine, and the flags revealing_, timeIsUp_ and loaded_ decide whether clicks and
 * helps are taken.
 */
#include "modes/QuestionGame.h"

#include "language/Idioma.h"
#include "modes/ButtonAnswer.h"
#include "modes/HelpPayment.h"
#include "modes/RisingPoints.h"
#include "modes/Timer.h"
#include "platform/Animator.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "questions/DataBaseAccess.h"
#include "questions/QuestionsError.h"
#include "shell/GamePref.h"
#include "shell/Logs.h"
#include "shell/SceneManagerVorla.h"
#include "shell/Util.h"

void QuestionGame::openScreen() {
  if (textNivell && nivellMax > 0)
    textNivell->setText(std::to_string(GamePref::getNivell()) + "/" + std::to_string(nivellMax));
}

int QuestionGame::timedPoints(bool correct) { return correct && timer ? Points::get(*timer, 1000) : 0; }

int QuestionGame::audienceLevel() const { return GamePref::getNivell(); }

void QuestionGame::start() {
  openGame();
  openScreen();
  isGameOver = false;
  revealing_ = false;
  if (timeUp) timeUp->setActive(false);
  loaded_ = getNewPregunta();
}



bool QuestionGame::showQuestion(const std::string& current) {
  // Parsing comes before any change, so a malformed string leaves the question on screen and
  // correctAnswer as they were.
  auto q = CurrentQuestion::parse(current, answerCount());
  if (!q) return false;
  if (textQuestion) textQuestion->setText(q->pregunta);
  answers.show(q->respostes);
  shownAnswers_ = q->respostes;
  correctAnswer = q->correct;
  return true;
}

void QuestionGame::showError(const std::string& detail) {
  platform::Log::error("Questions could not be loaded: " + detail);
  // Before the first question the clock must not run out on nothing; later
  // (a whole-game clock) it runs on so the game still ends.
  if (timer && !everLoaded_) timer->isPauseTime = true;
  answers.lock();
  answers.setVisible(false);  // the message takes their place
  if (textQuestion) textQuestion->setText("");
  if (textError) {
    textError->element()->setActive(true);
    textError->setText(Idioma::getText("error_preguntas"));
  }
}

bool QuestionGame::getNewPregunta() {
  hideReport();
  if (anim) anim->play("showText");
  std::string current;
  // The draw and the read-back share one try, so a standard exception from either ends as the
  // error message and a false result.
  try {
    drawQuestion();
    current = DataBaseAccess::getPreguntaActual();
  } catch (const std::exception& e) {
    showError(e.what());
    return false;
  }
  if (!showQuestion(current)) {
    showError("malformed question \"" + current + "\"");
    return false;
  }
  everLoaded_ = true;
  return true;
}

void QuestionGame::buttonClick(int num) {
  if (!loaded_ || revealing_ || timeIsUp_ || num < 0 || num >= answers.size()) return;
  // Must be set before the routine starts, because reveal() returns at once while it is false.
  isGameOver = true;
  startRoutine(reveal(num));
}

void QuestionGame::finish() {
  // A time-out that comes during a reveal is dropped, so the question is judged once.
  if (!loaded_ || revealing_) return;
  isGameOver = true;
  showTimeUp();
  startRoutine(reveal(-1));
}

void QuestionGame::showTimeUp() {
  timeIsUp_ = true;
  if (timeUp) timeUp->setActive(true);
}

platform::Routine QuestionGame::reveal(int num) {
  // revealing_ is set by the routine itself, so it is tested again here: if two routines were
  // started before either ran, the second stops at this line.
  if (!isGameOver || revealing_) co_return;
  revealing_ = true;
  if (timer && stopClockOnAnswer) {
    // Stopped for good: the timer's start delay must not restart it.
    timer->stopAllRoutines();
    timer->isPauseTime = true;
  }
  // A time-out passes -1, which equals no real answer index and so counts as wrong.
  esCorrecte = num == correctAnswer;
  Logs::info(std::string("correctAnswer ") + (esCorrecte ? "True" : "False"));
  answers.lock();
  // A time-out is not a choice: nothing blinks, the right answer is shown
  // when an answer's reveal would come.
  if (num >= 0) co_await answers.blink(num);
  else co_await platform::wait(AnswerSet::kRevealDelay);
  answers.reveal(num, correctAnswer);
  if (textQuestion && correctAnswer >= 0 && correctAnswer < static_cast<int>(shownAnswers_.size()))
    showReport(textQuestion->text, shownAnswers_[static_cast<size_t>(correctAnswer)]);
  if (esCorrecte) {
    int correctes = GamePref::getCorrectes() + 1;
    GamePref::saveCorrectes(correctes);
    onRightAnswer(correctes);
  }
  int points = pointsFor(esCorrecte);
  score() += points;
  // After a time-out no button was chosen, so the points rise from the right answer's button.
  ButtonAnswer* at = getButton(num >= 0 ? num : correctAnswer);
  if (risingPoints && at) risingPoints->show(points, esCorrecte, at->element()->worldPosition());
  else setPoints();
  co_await platform::wait(kNextAfter);
  // revealing_ is still true here, which keeps clicks and helps out until nextQuestionHere()
  // clears it or another screen opens.
  afterReveal();
}


void QuestionGame::nextQuestionHere() {
  loaded_ = getNewPregunta();
  // When no question came, this is skipped and the answers stay as showError() left them.
  // revealing_ falls in both cases, but the false loaded_ still turns clicks and helps away.
  if (loaded_) answers.reset();
  revealing_ = false;
}

void QuestionGame::nextLevel(const std::string& screen) {
  if (risingPoints) risingPoints->land();
  // With nivellMax 10, a stored 9 becomes 10 and the screen opens again, while a stored 10 leads
  // to the finish.
  int nivell = GamePref::getNivell();
  // At or past the last level (a stale stored level included): the game ends.
  if (nivell >= nivellMax) {
    goToFinish();
  } else {
    GamePref::saveNivell(nivell + 1);
    SceneManagerVorla::openSceneStatic(screen);
  }
}

std::string QuestionGame::helpRefusal() const {
  if (!helpsRefused()) return {};
  // The order picks the reason when several hold: a failed load comes before the time being up,
  // and what remains is a reveal in progress.
  if (!loaded_) return "error_preguntas";
  if (timeIsUp_) return "ayuda_no_tiempo";
  return "ayuda_no_durante_respuesta";
}

void QuestionGame::buttonClickHelp50() {
  payForHelp(this, priceAjuda, helpRefusal(), [this] {
    // Refuses once two or fewer answers are open; the returned tag makes payForHelp() show the
    // reason and charge nothing.
    if (answers.openCount() <= 2) return std::string("nomes_pots_utilizar_un_cop_aquest_comodi");
    answers.removeWrong(correctAnswer, 2);
    return std::string();
  });
}

void QuestionGame::buttonClickPublico() {
  payForHelp(this, priceAjuda, helpRefusal(), [this] {
    answers.showAudience(AnswerSet::audienceShares(audienceLevel(), correctAnswer, answers.size()));
    return std::string();
  });
}

void QuestionGame::buttonClickNewPregunta() {
  payForHelp(this, priceAjuda, helpRefusal(), [this] {
    // Kept so that the stored question can be put back when the draw brings nothing usable.
    std::string before = DataBaseAccess::getPreguntaActual();
    std::string current;
    try {
      DataBaseAccess::KeepUsedAnswers keep;  // the replaced question stays out of the draw
      drawQuestion();
      current = DataBaseAccess::getPreguntaActual();
    } catch (const QuestionsError& e) {
      platform::Log::warning(std::string("No question to replace the current one: ") + e.what());
      current.clear();
    }
    // Parsed here ahead of showQuestion(), so the animation starts and the coins are taken only
    // for a question that can be shown.
    auto q = CurrentQuestion::parse(current, answerCount());
    if (!q) {
      // The question on screen stays, playable as it was.
      DataBaseAccess::savePreguntaActual(before);
      return std::string("no_more_questions");
    }
    if (anim) anim->play("showText");
    showQuestion(current);
    answers.reset();
    return std::string();
  });
}
