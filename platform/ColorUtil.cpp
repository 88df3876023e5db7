/*
 * Parses hexadecimal colour text and fills a button's colour block. hexToColor() strips the
 * prefixes, then reads two digits per channel and scales each to 0..1. setColorToButton() derives
 * the darker shades and hands them to setColorsToButton(), which does the storing.
 */
#include "platform/ColorUtil.h"

#include <stdexcept>

#include "platform/Text.h"

namespace {
// Needs a character at both at and at + 1; "7F" gives 7 * 16 + 15 = 127.
uint8_t hexByte(const std::string& s, size_t at) {
  auto digit = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("not a hexadecimal colour: " + s);
  };
  return static_cast<uint8_t>(digit(s[at]) * 16 + digit(s[at + 1]));
}
}  // namespace

platform::Color ColorUtil::hexToColor(const std::string& hex) {
  std::string h = platform::text::replaceAll(platform::text::replaceAll(hex, "0x", ""), "#", "");
  if (h.size() < 6) throw std::invalid_argument("colour text too short: " + hex);
  uint8_t r = hexByte(h, 0), g = hexByte(h, 2), b = hexByte(h, 4);
  // Alpha is read only when exactly eight characters remain; otherwise the colour is opaque.
  uint8_t a = h.size() == 8 ? hexByte(h, 6) : 255;
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void ColorUtil::setColorToButton(const platform::Color& c, platform::Button& b) {
  // White (1.0) gives 0.96 highlighted and 0.78 pressed; alpha is unchanged.
  platform::Color highlighted{c.r - 0.04f, c.g - 0.04f, c.b - 0.04f, c.a};
  platform::Color pressed{c.r - 0.22f, c.g - 0.22f, c.b - 0.22f, c.a};
  setColorsToButton(c, highlighted, pressed, c, b);
}

void ColorUtil::setColorsToButton(const platform::Color& nc, const platform::Color& hc, const platform::Color& pc,
                                  const platform::Color& dc, platform::Button& b) {
  b.colors.normal = nc;
  b.colors.highlighted = hc;
  b.colors.pressed = pc;
  b.colors.selected = dc;
  b.colors.disabled = dc;
}
