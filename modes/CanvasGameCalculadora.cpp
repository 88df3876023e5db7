/*
 * Runs a chain of sums typed on a number pad, each step starting from the result of the one
 * before. startGame() loads the chain, and getNewPregunta() poses step numOperacion and works out
 * correctAnswer. Confirming starts finishGame(), which judges the typed text and then either goes
 * on to the next step or leaves the same one open for another try. validar is up while a result is
 * judged and finished_ after the last step; either makes a confirm do nothing.
 */
#include "modes/CanvasGameCalculadora.h"

#include <charconv>

#include "modes/ButtonAnswer.h"
#include "modes/GenerarCadenaOperacions.h"
#include "modes/HelpPayment.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "shell/Logs.h"

namespace {
constexpr double kJudge = 0.3;    // from confirm to the verdict
constexpr double kNext = 0.7;     // a right result shown before the next step
constexpr double kWrong = 0.8;    // the wrong picture
constexpr double kFinish = 1.0;   // after the last step, before the finish screen
}  // namespace

std::string CanvasGameCalculadora::getOp(int op) {
  switch (op) {
    case 1: return "+";
    case 2: return "\xE2\x88\x92";  // − minus sign
    case 3: return "\xC3\x97";      // ×
    default: return "\xC3\xB7";     // ÷
  }
}

int CanvasGameCalculadora::getOp(int op, int a, int b) {
  switch (op) {
    case 1: return a + b;
    case 2: return a - b;
    case 3: return a * b;
    // Division drops the remainder, so 7 by 2 gives 3; a zero divisor gives 0 instead of undefined
    // behaviour.
    default: return b == 0 ? 0 : a / b;
  }
}

// Steps count from 1 and buttons from 0, so step 1 is buttons[0]. A step without a marker gives
// null, which callers check.
ButtonAnswer* CanvasGameCalculadora::marker(int step) const {
  int i = step - 1;
  return i >= 0 && i < static_cast<int>(buttons.size()) ? buttons[i] : nullptr;
}

bool CanvasGameCalculadora::startGame() {
  omplirOperacions();
  getNewPregunta();
  return true;
}

void CanvasGameCalculadora::omplirOperacions() { operacions = GenerarCadenaOperacions::getCadenaOperacions(); }

void CanvasGameCalculadora::getNewPregunta() {
  showStep(numOperacion - 1);
  if (textAnswer) textAnswer->setText("");
  if (numOperacion < 1 || numOperacion >= static_cast<int>(operacions.size())) return;
  // Entry 0 is the starting number and each later entry is "code;operand". With "12", "1;5" and
  // "3;2", step 1 asks 12 + 5 and step 2 carries the 17 on into 17 × 2 = 34.
  int from = numOperacion == 1 ? std::stoi(operacions[0]) : correctAnswer;
  auto step = platform::text::split(operacions[numOperacion], ';');
  int op = std::stoi(step.at(0)), second = std::stoi(step.at(1));
  if (ButtonAnswer* m = marker(numOperacion)) m->setValidate();
  if (textQuestion) textQuestion->setText(std::to_string(from) + " " + getOp(op) + " " + std::to_string(second));
  correctAnswer = getOp(op, from, second);
}

void CanvasGameCalculadora::buttonClick(int num) {
  if (!textAnswer || finished_ || num < 0 || num > 9) return;
  if (static_cast<int>(textAnswer->text.size()) >= kMaxDigits) return;
  textAnswer->setText(textAnswer->text + std::to_string(num));
}

void CanvasGameCalculadora::buttonClickDeleteOne() {
  if (!textAnswer || textAnswer->text.empty()) return;
  std::string t = textAnswer->text;
  t.pop_back();
  textAnswer->setText(t);
}

void CanvasGameCalculadora::buttonClickDeleteAll() {
  if (textAnswer) textAnswer->setText("");
}

void CanvasGameCalculadora::buttonClickConfirm() { startRoutine(finishGame()); }

std::string CanvasGameCalculadora::helpRefusal() const {
  if (!hasQuestions()) return "error_preguntas";
  return validar || finished_ ? "ayuda_no_durante_respuesta" : "";
}

void CanvasGameCalculadora::ButtonHelp() {
  payForHelp(this, priceAjuda, helpRefusal(), [this] {
    // The result is already written by a help: a second press would buy nothing.
    if (ajuda && textAnswer && textAnswer->text == std::to_string(correctAnswer))
      return std::string("nomes_pots_utilizar_un_cop_aquest_comodi");
    if (textAnswer) textAnswer->setText(std::to_string(correctAnswer));
    ajuda = true;
    return std::string();
  });
}

platform::Routine CanvasGameCalculadora::finishGame() {
  if (!textAnswer || textAnswer->text.empty() || validar || finished_) co_return;
  validar = true;
  const std::string& typed = textAnswer->text;
  long long value = 0;
  // Leading zeros are accepted, so 007 counts as 7. The verdict is fixed before the first wait, so
  // digits typed during it cannot change it.
  auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
  // Anything that is not a whole number the pad can type is simply wrong.
  bool correcte = ec == std::errc() && end == typed.data() + typed.size() && value == correctAnswer;
  Logs::info(std::string("correctAnswer ") + (correcte ? "True" : "False"));
  co_await platform::wait(kJudge);
  ButtonAnswer* m = marker(numOperacion);
  if (correcte) {
    if (m) m->setCorrect();
    correctSound();
    int points = timePoints();
    // The flag is lowered only here, so a helped step earns half even after wrong tries in
    // between; 75 points become 37.
    if (ajuda) {
      ajuda = false;
      points /= 2;
    }
    addPoints(points, textAnswer->element()->worldPosition());
    co_await platform::wait(kNext);
    validar = false;
    if (numOperacion == nivellMax) {
      // Takes over from validar, lowered above with no wait in between, so a confirm during the
      // closing wait is still refused.
      finished_ = true;
      textAnswer->setText("");
      if (textQuestion) textQuestion->setText("");
      co_await platform::wait(kFinish);
      goToFinish();
    } else {
      ++numOperacion;
      getNewPregunta();
    }
  } else {
    if (m) m->setINCorrect();
    if (imageIncorrect) imageIncorrect->setActive(true);
    co_await platform::wait(kWrong);
    if (m) m->setNormal();
    if (imageIncorrect) imageIncorrect->setActive(false);
    // numOperacion and the typed text are left alone, so the player corrects the same answer.
    validar = false;
  }
}
