#pragma once
#include <string>
#include <vector>

#include "modes/QuestionListGame.h"

// The last-call mode on "GameSceneLlamada": six questions whose six
// solutions are shuffled onto six buttons, to be matched one by one.
class CanvasGameLlamada : public QuestionListGame {
 public:
  static constexpr double kWrongShown = 0.7;
  static constexpr double kNextAfter = 1.5;

  CanvasGameLlamada() { nivellMax = 6; }
  bool isGameOver = false;
  // One line that says what to do, shown until the player's first match.
  platform::Element* firstTimeHint = nullptr;
  static inline const std::string KEY_HINT_SEEN = "llamada_instruccion_vista";
  // `answers` holds the same questions shuffled: button i shows the solution of answers[i].

  void buttonClick(int num);
  // Browsing, refused while an answer is judged so the judged question stays current.
  void buttonNext();
  void buttonPreview();
  void setPreguntaActual();

 protected:
  bool startGame() override;

 private:
  platform::Routine finishGame(int num);
  void moveTo(int step);
};
