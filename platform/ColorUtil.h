#pragma once
#include <string>

#include "platform/Button.h"
#include "platform/Types.h"

// Colours written as hexadecimal text, and button colour sets.
class ColorUtil {
 public:
  // "RRGGBB" or "RRGGBBAA", with any "#" or "0x" removed first. Throws
  // std::invalid_argument on a short text or a character that is not a hex digit.
  static platform::Color hexToColor(const std::string& hex);
  // Normal and selected/disabled as given, highlighted 0.04 darker and
  // pressed 0.22 darker (not clamped: the display clamps).
  static void setColorToButton(const platform::Color& c, platform::Button& b);
  static void setColorsToButton(const platform::Color& nc, const platform::Color& hc, const platform::Color& pc,
                                const platform::Color& dc, platform::Button& b);
};
