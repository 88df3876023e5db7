#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

namespace platform {
class Animator;
class Element;
class Label;
}  // namespace platform

class ButtonAnswer;
class RisingPoints;
class Timer;

// The calculator mode: a chain of seven steps on "GameSceneCalculadora", each
// result typed on a number pad. The screen lives for the whole game.
class CanvasGameCalculadora : public platform::Component {
 public:
  // Every result of a chain is below 200, so six digits always hold the
  // right one and never overflow a 32-bit number.
  static constexpr int kMaxDigits = 6;

  int nivellMax = 7;
  Timer* timer = nullptr;
  std::vector<ButtonAnswer*> buttons;  // the step markers
  platform::Label* textScore = nullptr;
  platform::Label* textQuestion = nullptr;
  platform::Label* textPointsSumar = nullptr;
  platform::Label* textAnswer = nullptr;
  platform::Element* imageIncorrect = nullptr;
  platform::Animator* anim = nullptr;
  int correctAnswer = 0;
  static inline int score = 0;
  std::vector<std::string> operacions;
  int numOperacion = 1;
  bool validar = false;
  int priceAjuda = 20;
  bool ajuda = false;
  RisingPoints* risingPoints = nullptr;

  void buttonClick(int num);
  void buttonClickDeleteOne();
  void buttonClickDeleteAll();
  void buttonClickConfirm();
  void ButtonHelp();
  void omplirOperacions();
  void getNewPregunta();
  void correctSound();
  void setPoints();

  // The symbol a player reads for an operation code.
  static std::string getOp(int op);
  // a combined with b by the operation code.
  static int getOp(int op, int a, int b);
  bool isFinished() const { return finished_; }

  void start() override;
  void onDisable() override;

 private:
  platform::Routine finishGame();
  ButtonAnswer* marker(int step) const;
  bool finished_ = false;
};
