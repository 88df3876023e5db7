/*
 * Small value types for geometry, colour and keys, copied freely and holding no resources. Their
 * arithmetic returns new values and leaves the operands alone.
 */
#pragma once
#include <cstdint>

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Compares the floats exactly, without a tolerance.
  bool operator==(const Vec2&) const = default;
};

// Colours are floats 0..1; ColorUtil and screens build them from hex.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // Maps 0..255 onto 0..1, so 51 becomes 0.2.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Alpha is multiplied too; opaque white leaves the other colour unchanged.
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
}  // namespace colors

// A rectangle in reference pixels, y growing downwards.
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  // The right and bottom edges are outside, so a point on the border of two adjoining rectangles
  // belongs to one.
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

// Digit0 to Digit9 have consecutive values.
enum class Key { None, Escape, Enter, Backspace, Digit0, Digit1, Digit2, Digit3, Digit4, Digit5,
                 Digit6, Digit7, Digit8, Digit9, Up, Down, Left, Right, Tab, Space, F1, F2, F3, Delete, F4 };

}  // namespace platform
