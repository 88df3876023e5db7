#pragma once
#include <string>
#include <vector>

#include "modes/AnswerSet.h"
#include "modes/OneScreenGame.h"

// The last-call mode on "GameSceneLlamada": six questions whose six
// solutions are shuffled onto six buttons, to be matched one by one.
class CanvasGameLlamada : public OneScreenGame {
 public:
  static constexpr double kWrongShown = 0.7;
  static constexpr double kNextAfter = 1.5;

  CanvasGameLlamada() { nivellMax = 6; }
  bool isGameOver = false;
  AnswerSet buttons;  // positions 0 to 5
  int preguntaActual = 0;
  std::vector<std::string> preguntes;
  std::vector<std::string> answers;  // the same questions, shuffled: button i shows answers[i]'s solution
  std::vector<bool> correctes;
  bool validant = false;

  void buttonClick(int num);
  // Browsing, refused while an answer is judged so the judged question stays current.
  void buttonNext();
  void buttonPreview();
  bool isFinish() const;
  void setPreguntaActual();
  ButtonAnswer* getButton(int pos) const { return buttons.getButton(pos); }

 protected:
  bool startGame() override;

 private:
  platform::Routine finishGame(int num);
  void moveTo(int step);
};
