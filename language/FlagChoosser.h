#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

// The flag of the current language on a button that opens the language
// chooser. It follows a change made anywhere by looking every frame.
class FlagChoosser : public platform::Component {
 public:
  std::string idioma;
  // Pictures by flag number: English first, then es fr pt it de hu ca ru nl.
  std::vector<std::string> banderas;

  void changeIdioma();
  static int getIdiomaNum(const std::string& idioma);

  void start() override;
  void update() override { changeIdioma(); }
};
