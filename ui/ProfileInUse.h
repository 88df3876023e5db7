#pragma once
#include "platform/Component.h"
#include "platform/Element.h"

namespace platform {
class Label;
}

// Another copy of the game holds the player's profile: this run plays in
// memory and saves nothing, which the player is told on the main screen
// (once a run) before winning coins that would be lost.
class ProfileInUse : public platform::Component {
 public:
  static inline const char* TITLE_TAG = "profile_in_use_title";
  static inline const char* MESSAGE_TAG = "profile_in_use_message";
  static inline const char* DIALOG = "DialogProfileInUse";
  platform::Label* title = nullptr;
  platform::Label* message = nullptr;
  void start() override;

 private:
  void showTexts();
};

namespace ui {
// The dialog, opened by itself when the profile is held elsewhere.
platform::Element* profileInUseDialog(platform::Element* holder);
}  // namespace ui
