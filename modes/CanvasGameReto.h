#pragma once
#include <string>
#include <vector>

#include "modes/QuestionListGame.h"

namespace platform {
class Element;
class InputField;
}  // namespace platform

// The challenge mode on "GameSceneReto": seven one-word answers, each shown
// by its first letters, typed by the player; a help buys one more letter.
class CanvasGameReto : public QuestionListGame {
 public:
  static constexpr int kShownLetters = 3;
  static constexpr double kWrongShown = 1.0;

  CanvasGameReto() { nivellMax = 7; }
  platform::Label* textPrefix = nullptr;
  platform::InputField* inputField = nullptr;
  platform::Element* imageWrong = nullptr;
  std::vector<std::string> prefix;  // per question, the known beginning in capitals
  // `answers` is a copy of preguntes; the words are read from it.

  void buttonClick(int num);
  void buttonValidate();
  void ButtonHelp();
  std::string helpRefusal() const override;
  // The next unsolved question; refused during a reveal.
  void buttonNext();
  void imageWrongDesactive();
  bool esCorrecteLaResposta() const;
  // Whether a typed text is the word: without case, accents, spaces or
  // punctuation.
  static bool sameWord(const std::string& typedText, const std::string& word);
  void setPreguntaActual();

 protected:
  bool startGame() override;
  void hideControls() override;

 private:
  platform::Routine finishGame(int num);
  void select(int num);
  std::string word(int i) const { return answerOf(answers, i); }
  int wrongShown_ = 0;  // only the latest wrong word's timer hides the picture
};
