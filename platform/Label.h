#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A text label. Text is UTF-8; "\n" breaks lines.
class Label : public Component {
 public:
  Label() : Component(CoreKind::Label) {}
  explicit Label(std::string text, float fontSize = 48, Color color = colors::white)
      : Component(CoreKind::Label), text(std::move(text)), fontSize(fontSize), color(color) {}

  const std::string& getText() const { return text; }
  void setText(const std::string& t) { text = t; }

  std::string text;
  float fontSize = 48;          // reference pixels
  Color color = colors::white;
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  bool bold = false;
  // Shrink the font (down to minFontSize) until the text fits the rect.
  bool bestFit = false;
  float minFontSize = 16;
  // Text that does not fit even at minFontSize is cut after the last line
  // that fits, which ends in "…" (instead of spilling out of the rect).
  bool ellipsis = false;
  // A soft outline/shadow helps text over pictures.
  bool shadow = false;
  bool raycastTarget = false;

  bool takesPointer() const override { return raycastTarget; }

  // The player's text size, a factor on every label's font (1 normal). A label
  // that does not fit at the larger size shrinks back, never below its design.
  static float& textScale();
};
template <>
inline constexpr Component::CoreKind componentKind<Label> = Component::CoreKind::Label;

}  // namespace platform
