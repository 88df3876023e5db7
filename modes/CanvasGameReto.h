#pragma once
#include <string>
#include <vector>

#include "modes/AnswerSet.h"
#include "modes/OneScreenGame.h"

namespace platform {
class Element;
class InputField;
}  // namespace platform

// The challenge mode on "GameSceneReto": seven one-word answers, each shown
// by its first letters, typed by the player; a help buys one more letter.
class CanvasGameReto : public OneScreenGame {
 public:
  static constexpr int kShownLetters = 3;
  static constexpr double kWrongShown = 1.0;

  CanvasGameReto() { nivellMax = 7; }
  platform::Label* textPrefix = nullptr;
  AnswerSet buttons;  // the seven question buttons, positions 0 to 6
  platform::InputField* inputField = nullptr;
  platform::Element* imageWrong = nullptr;
  int preguntaActual = 0;
  std::vector<std::string> preguntes;
  std::vector<std::string> prefix;   // per question, the known beginning in capitals
  std::vector<std::string> answers;  // a copy of preguntes, the answers read from it
  std::vector<bool> correctes;
  bool validant = false;

  void buttonClick(int num);
  void buttonValidate();
  void ButtonHelp();
  // The next unsolved question; refused during a reveal.
  void buttonNext();
  void imageWrongDesactive();
  bool esCorrecteLaResposta() const;
  // Whether a typed text is the word: without case, accents, spaces or
  // punctuation.
  static bool sameWord(const std::string& typedText, const std::string& word);
  bool isFinish() const;
  void setPreguntaActual();
  ButtonAnswer* getButton(int pos) const { return buttons.getButton(pos); }

 protected:
  bool startGame() override;

 private:
  platform::Routine finishGame(int num);
  void select(int num);
  std::string answerOf(int i) const;
  int wrongShown_ = 0;  // only the latest wrong word's timer hides the picture
};
