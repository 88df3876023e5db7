#pragma once
#include <string>

#include "platform/Component.h"

namespace platform {
class Element;
class Image;
class Label;
}  // namespace platform

// The speaker of a game screen: reads the question and its answers aloud.
// While reading aloud is on, each new question is read as it appears; a
// press reads it again, and a press while reading aloud is off turns it on.
class SpeakerButton : public platform::Component {
 public:
  platform::Label* question = nullptr;
  // Holds the answer buttons "ButtonAnswer1", "ButtonAnswer2", ...
  platform::Element* answers = nullptr;
  bool readsAnswers = true;
  platform::Image* icon = nullptr;

  // What is read: the question, then each answer still in play with its number.
  std::string text() const;
  void press();
  void update() override;
  double quietFor() const override;
  void onEnable() override { refresh(); }
  void refresh();

 private:
  void readNow();
  std::string lastRead_;
};
