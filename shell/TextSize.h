#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Label;
}

// The player's text size: normal, large or larger, kept in the preferences
// and applied to every label.
class TextSize {
 public:
  static inline const std::string KEY = "vorla_text_size";
  static constexpr int COUNT = 3;
  static constexpr float FACTORS[COUNT] = {1.0f, 1.15f, 1.3f};

  static int get();  // 0 normal, 1 large, 2 larger
  static void set(int size);
  // Puts the stored size on every label.
  static void apply();
  // The tag that names a size.
  static std::string tagOf(int size);
};

// The main screen's "Aa" button: each press steps to the next size and says which.
class TextSizeButton : public platform::Component {
 public:
  void next();

 private:
  platform::Ref<platform::Label> toast_;  // this button's toast while it is up
};
