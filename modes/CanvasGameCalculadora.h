#pragma once
#include <string>
#include <vector>

#include "modes/OneScreenGame.h"

namespace platform {
class Element;
}

class ButtonAnswer;

// The calculator mode: a chain of seven steps on "GameSceneCalculadora", each
// result typed on a number pad. The screen lives for the whole game.
class CanvasGameCalculadora : public OneScreenGame {
 public:
  // Every result of a chain is below 200, so six digits always hold the
  // right one and never overflow a 32-bit number.
  static constexpr int kMaxDigits = 6;

  CanvasGameCalculadora() { nivellMax = 7; }
  std::vector<ButtonAnswer*> buttons;  // the step markers
  platform::Label* textAnswer = nullptr;
  platform::Element* imageIncorrect = nullptr;
  int correctAnswer = 0;
  std::vector<std::string> operacions;
  int numOperacion = 1;
  bool validar = false;
  bool ajuda = false;

  void buttonClick(int num);
  void buttonClickDeleteOne();
  void buttonClickDeleteAll();
  void buttonClickConfirm();
  void ButtonHelp();
  std::string helpRefusal() const override;
  void omplirOperacions();
  void getNewPregunta();

  // The symbol a player reads for an operation code.
  static std::string getOp(int op);
  // a combined with b by the operation code.
  static int getOp(int op, int a, int b);
  bool isFinished() const { return finished_; }

 protected:
  bool startGame() override;

 private:
  platform::Routine finishGame();
  ButtonAnswer* marker(int step) const;
  bool finished_ = false;
};
