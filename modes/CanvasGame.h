#pragma once
#include <string>

#include "platform/Component.h"

namespace platform {
class Animator;
class Label;
class SoundSource;
}  // namespace platform

class ButtonAnswer;
class Timer;

// The ten-question mode: one question per life of the screen "GameSceneDiez".
class CanvasGame : public platform::Component {
 public:
  bool isGameOver = false;
  int nivellMax = 10;
  Timer* timer = nullptr;
  platform::Label* textScore = nullptr;
  platform::Label* textCoinsAjuda = nullptr;
  platform::Label* textQuestion = nullptr;
  platform::Label* textNivell = nullptr;
  platform::Label* textPointsSumar = nullptr;
  ButtonAnswer* buttonAnswer1 = nullptr;
  ButtonAnswer* buttonAnswer2 = nullptr;
  ButtonAnswer* buttonAnswer3 = nullptr;
  ButtonAnswer* buttonAnswer4 = nullptr;
  platform::Animator* anim = nullptr;
  int correctAnswer = 0;
  static inline int score = 0;
  bool esCorrecte = false;
  int priceAjuda = 20;
  // Where a failure to load questions is told to the player.
  platform::Label* textError = nullptr;

  void buttonClick(int num);
  void finish();
  void buttonClickHelp50();
  void buttonClickPublico();
  void buttonClickNewPregunta();
  ButtonAnswer* getButton(int pos) const;
  void correctSound();
  void setPoints();
  static void saveCorrectes(int n);
  static int getCorrectes();

  // The audience shares for the given level and correct position (in button order).
  static std::vector<int> audienceShares(int nivell, int correct);

  void start() override;
  void fixedUpdate() override;
  void onDisable() override;

  bool isRevealing() const { return finishing_; }

 private:
  platform::Routine finishGame(int num);
  bool getNewPregunta();
  void treureRepostesIncorrectes();
  void showError(const std::exception& e);
  bool finishing_ = false;  // one finish routine per question
  bool loaded_ = false;
};
