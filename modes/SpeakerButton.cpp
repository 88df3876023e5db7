/*
 * Builds the spoken text of a game screen and decides when to read it. update() compares the
 * question label with lastRead_ and acts on a difference, while press() turns reading on if needed
 * and reads in either case. Both go through readNow(), which records the question before speaking.
 */
#include "modes/SpeakerButton.h"

#include "language/Idioma.h"
#include "language/TextToSpeechVorla.h"
#include "modes/ButtonAnswer.h"
#include "platform/Element.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "shell/Util.h"

namespace text = platform::text;

namespace {
// A sentence end, so the voice pauses between the pieces.
void appendSentence(std::string& out, const std::string& piece) {
  std::string p = text::trim(text::replaceAll(piece, "\n", " "));
  if (p.empty()) return;
  if (!out.empty()) out += ' ';
  out += p;
  char last = out.back();
  if (last != '.' && last != '?' && last != '!' && last != ':') out += '.';
}
}  // namespace

std::string SpeakerButton::text() const {
  std::string out;
  if (question && question->element()->activeInHierarchy()) appendSentence(out, question->getText());
  // A hidden or blank question leaves out empty, and then the answers are not read either.
  if (!readsAnswers || !answers || out.empty()) return out;
  for (int i = 1; i < 10; ++i) {
    platform::Element* e = answers->findChild("ButtonAnswer" + std::to_string(i));
    // The first missing number ends the search, whereas a hidden or removed button is only
    // skipped. With button 2 removed, buttons 1 and 3 are still read as 1 and 3.
    if (!e) break;
    auto* ba = e->getComponent<ButtonAnswer>();
    if (!ba || !e->activeInHierarchy() || ba->look() == ButtonAnswer::Look::Removed) continue;
    std::string answer = text::trim(ba->getText());
    if (!answer.empty()) appendSentence(out, std::to_string(i) + ": " + answer);
  }
  return out;
}

void SpeakerButton::readNow() {
  lastRead_ = question ? question->getText() : "";
  TextToSpeechVorla::instance()->read(text());
}

void SpeakerButton::press() {
  if (!TextToSpeechVorla::isSound()) {
    TextToSpeechVorla::saveSound(true);
    refresh();
  }
  readNow();
  // Silence after a press would look like a broken button.
  if (!TextToSpeechVorla::instance()->hasVoice()) Util::showToast(this, Idioma::getText("lectura_no_disponible"), 2.5);
}

void SpeakerButton::update() {
  // A new question appears: read it while reading aloud is on.
  if (!question || question->getText() == lastRead_) return;
  // The question is recorded even while reading is off, so switching the setting on later does not
  // make update() read a question it has already seen.
  if (TextToSpeechVorla::isSound()) readNow();
  else lastRead_ = question->getText();
}

double SpeakerButton::quietFor() const {
  return question && question->getText() != lastRead_ ? 0 : kForever;
}

void SpeakerButton::refresh() {
  if (icon) icon->sprite = TextToSpeechVorla::isSound() ? "speech_on.svg" : "speech_off.svg";
}
