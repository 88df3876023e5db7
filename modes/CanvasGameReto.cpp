/*
 * Asks for words the player types, showing the beginning of each. startGame() builds those
 * beginnings, and select() makes one word current on its button, the question label and the
 * emptied input field. buttonValidate() checks the field through esCorrecteLaResposta(): a right
 * word goes to finishGame(), which scores it and selects another, while a wrong one only shows a
 * picture for a moment. preguntaActual indexes preguntes, prefix, correctes and the buttons alike,
 * so all four must keep the same order.
 */
#include "modes/CanvasGameReto.h"

#include "coins/CoinsHelper.h"
#include "language/Idioma.h"
#include "modes/ButtonAnswer.h"
#include "modes/HelpPayment.h"
#include "platform/Element.h"
#include "platform/InputField.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "questions/DataBaseAccess.h"
#include "questions/StringUtil.h"
#include "shell/Logs.h"
#include "shell/Util.h"

namespace text = platform::text;

namespace {
// The first n letters of a word, in capitals (letters, not bytes: "ÉLE", "МОС").
std::string firstLetters(const std::string& word, size_t n) {
  std::u32string cps = text::decode(word);
  // Words of n letters or fewer come back whole: with n = 3, "sol" gives "SOL".
  if (cps.size() > n) cps.resize(n);
  return text::toUpper(text::encode(cps));
}
size_t letters(const std::string& s) { return text::decode(s).size(); }

// The text cleaning of the game, with the marks that count as the spaces and
// punctuation it leaves out: no-break spaces (French sets its marks apart
// with them), typographic apostrophes, ? ! « ». Letters the cleaning keeps
// (ñ, ç, ő, ű, ё) must be typed as they are.
std::string typed(const std::string& s) {
  std::u32string plain;
  for (char32_t c : text::decode(s)) {
    if (c == U'\u00A0' || c == U'\u202F' || c == U'\u2009' || c == U'?' || c == U'!' || c == U'«' ||
        c == U'»' || c == U'\u2019' || c == U'\u2018')
      continue;
    plain += c;
  }
  return StringUtil::clearTextStatic(text::encode(plain));
}
}  // namespace

bool CanvasGameReto::sameWord(const std::string& a, const std::string& b) { return typed(a) == typed(b); }

void CanvasGameReto::hideControls() {
  if (inputField) inputField->element()->setActive(false);
}

bool CanvasGameReto::startGame() {
  if (!loadQuestions(DataBaseAccess::GetQuestion1PreguntaSola)) return false;
  answers = preguntes;
  prefix.clear();
  for (int i = 0; i < nivellMax; ++i) {
    prefix.push_back(firstLetters(word(i), kShownLetters));
    if (ButtonAnswer* b = buttons.getButton(i)) b->setText(prefix.back());
  }
  Logs::logList(answers);
  Logs::logList(preguntes);
  // Must follow the loop, since select() reads the beginning from prefix.
  select(0);
  return true;
}

void CanvasGameReto::buttonClick(int num) {
  if (validant || !hasQuestions() || num < 0 || num >= nivellMax) return;
  if (correctes[static_cast<size_t>(num)]) return;  // a solved word stays solved
  select(num);
}

void CanvasGameReto::select(int num) {
  // Runs while preguntaActual still names the old word. A solved button is no longer interactable,
  // so it keeps its solved look.
  if (ButtonAnswer* was = buttons.getButton(preguntaActual); was && was->isInteractable()) was->setNormal();
  preguntaActual = num;
  if (textPrefix) textPrefix->setText(prefix[static_cast<size_t>(num)]);
  if (ButtonAnswer* b = buttons.getButton(num)) b->setValidate();
  setPreguntaActual();
  if (inputField) {
    inputField->clear();
    inputField->focus();
  }
}

void CanvasGameReto::setPreguntaActual() {
  hideReport();
  showStep(preguntaActual);
  if (textQuestion) textQuestion->setText(questionOf(preguntes, preguntaActual));
}

bool CanvasGameReto::esCorrecteLaResposta() const {
  if (!inputField) return false;
  std::string answer = word(preguntaActual);
  std::string written = inputField->text();
  // Both the whole word and just its missing end count. For "casa" shown as "CAS", typing "casa"
  // matches here and typing "a" matches below as "CASa".
  if (sameWord(written, answer)) return true;
  std::string shown = textPrefix ? textPrefix->text : std::string();
  return sameWord(shown + written, answer);
}

void CanvasGameReto::buttonValidate() {
  if (validant || !hasQuestions() || !inputField) return;
  if (text::trim(inputField->text()).empty() && !esCorrecteLaResposta()) {
    // Nothing typed is no guess, unless the whole word is already shown.
    Util::showToast(this, Idioma::getText("reto_escribe_palabra"), kHelpToastSeconds);
    return;
  }
  if (esCorrecteLaResposta()) {
    Logs::info("correcte");
    startRoutine(finishGame(preguntaActual));
    return;
  }
  if (imageWrong) imageWrong->setActive(true);
  // Each wrong try takes a new number, and its timer hides the picture only if that number is
  // still the latest. With tries at 0 and 0.6 s, the first timer ends at 1.0 s, finds 2 instead of
  // 1 and does nothing; the second hides the picture at 1.6 s.
  int mine = ++wrongShown_;
  Util::delayAction(this, kWrongShown, [this, mine] {
    if (mine == wrongShown_) imageWrongDesactive();
  });
}

void CanvasGameReto::imageWrongDesactive() {
  if (imageWrong) imageWrong->setActive(false);
}

std::string CanvasGameReto::helpRefusal() const {
  if (!hasQuestions()) return "error_preguntas";
  return validant ? "ayuda_no_durante_respuesta" : "";
}

void CanvasGameReto::ButtonHelp() {
  if (std::string why = helpRefusal(); !why.empty()) {
    payForHelp(this, priceAjuda, why, nullptr);
    return;
  }
  std::string whole = word(preguntaActual);
  std::string shown = textPrefix ? textPrefix->text : prefix[static_cast<size_t>(preguntaActual)];
  // Too few coins is said first; a word with nothing left to reveal costs nothing.
  if (letters(shown) >= letters(whole) && CoinsHelper::haveCoins(priceAjuda)) return;
  // The action captures whole and shown by reference, so it has to run before this method returns.
  // It reveals one more letter: "CAS" becomes "CASA".
  payForHelp(this, priceAjuda, "", [&] {
    prefix[static_cast<size_t>(preguntaActual)] = firstLetters(whole, letters(shown) + 1);
    if (textPrefix) textPrefix->setText(prefix[static_cast<size_t>(preguntaActual)]);
    if (inputField) inputField->focus();
    return std::string();
  });
}

void CanvasGameReto::buttonNext() {
  if (validant || !hasQuestions()) return;
  select(nextUnsolved(preguntaActual, correctes, +1));
}

platform::Routine CanvasGameReto::finishGame(int num) {
  if (validant) co_return;
  validant = true;
  ButtonAnswer* button = buttons.getButton(num);
  // The selected button blinks from its validate look.
  for (int step = 0; step < 4; ++step) {
    co_await platform::wait(AnswerSet::kBlinkStep);
    // Four waits but three changes of look: normal, validate, normal. The last wait only holds the
    // look before the button turns correct.
    if (step == 3 || !button) continue;
    if (step % 2 == 0) button->setNormal();
    else button->setValidate();
  }
  float x = buttons.getButton(3) ? buttons.getButton(3)->element()->worldPosition().x : 0;
  float y = inputField ? inputField->element()->worldPosition().y : 0;
  addPoints(timePoints(), {x, y});
  // Marked before nextUnsolved() gets the list, so the word just solved counts as done.
  correctes[static_cast<size_t>(num)] = true;
  if (button) {
    button->setCorrect();
    button->setInteractable(false);
  }
  correctSound();
  showReport(questionOf(preguntes, num), word(num));
  // validant stays set on this path, so no other word can be selected while the finish screen is
  // awaited.
  if (isFinish()) {
    co_await platform::wait(1.5);
    goToFinish();
    co_return;
  }
  // select() hides the report again, so this wait is how long it stays up before the next word.
  co_await platform::wait(0.7);
  validant = false;
  select(nextUnsolved(preguntaActual, correctes, +1));
}
