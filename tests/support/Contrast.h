#pragma once
#include <algorithm>
#include <cmath>

#include "platform/Types.h"

// The contrast of two colours as the accessibility guidelines measure it
// (1 to 21; 4.5 for text, 3 for large bold text).
namespace testing_support {

inline double luminance(const platform::Color& c) {
  auto lin = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

inline double contrast(const platform::Color& a, const platform::Color& b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` with its alpha drawn over an opaque `below`.
inline platform::Color over(const platform::Color& top, const platform::Color& below) {
  auto mix = [&](float t, float b) { return t * top.a + b * (1 - top.a); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

}  // namespace testing_support
