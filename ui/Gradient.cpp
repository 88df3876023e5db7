/*
 * Recolours a mesh by each vertex's position along one axis. modifyMesh() measures the mesh's own
 * extent first, then blends per vertex, replacing the earlier colour and alpha outright.
 */
#include "ui/Gradient.h"

#include <algorithm>
#include <cstring>

using platform::Color32;
using platform::MeshVertex;

namespace {
uint8_t mix(uint8_t a, uint8_t b, float t) {
  float v = a + (static_cast<float>(b) - a) * t;
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));  // truncated, as 8 bits hold it
}
}  // namespace

void Gradient::modifyMesh(std::vector<MeshVertex>& triangles) const {
  if (triangles.empty()) return;
  bool vertical = GradientType == Type::Vertical;
  auto coord = [vertical](const MeshVertex& v) { return vertical ? v.position.y : v.position.x; };
  // Reading the first vertex needs the empty check above.
  float lo = coord(triangles.front()), hi = lo;
  for (const MeshVertex& v : triangles) {
    lo = std::min(lo, coord(v));
    hi = std::max(hi, coord(v));
  }
  float span = hi - lo;
  // Vertical runs from the end colour at the bottom up to the start colour.
  const Color32& a = vertical ? EndColor : StartColor;
  const Color32& b = vertical ? StartColor : EndColor;
  for (MeshVertex& v : triangles) {
    // With y from 10 to 30, Offset 0.2 and the default colours, y = 20 gives 0.5 - 0.2 = 0.3, so
    // 76 per channel. A flat mesh has no span to divide by and counts as 0.
    float t = (span > 0 ? (coord(v) - lo) / span : 0) - Offset;
    t = std::clamp(t, 0.0f, 1.0f);
    v.color = {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
  }
}

// Hashes the four fields modifyMesh() reads; a new setting that changes the colours belongs here
// too.
uint64_t Gradient::fingerprint() const {
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](const void* p, size_t n) {
    auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
  };
  add(&GradientType, sizeof GradientType);
  add(&Offset, sizeof Offset);
  add(&StartColor, sizeof StartColor);
  add(&EndColor, sizeof EndColor);
  return h;
}
