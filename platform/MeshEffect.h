#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color32&) const = default;
  Color toColor() const { return Color::rgba(r, g, b, a); }
};

struct MeshVertex {
  Vec2 position;  // reference pixels, y up
  Color32 color;
};

// Rewrites the triangles of the picture or text on its element before they
// are drawn (vertex colours for gradients and the like).
class MeshEffect : public Component {
 public:
  MeshEffect() : Component(CoreKind::MeshEffect) {}
  virtual void modifyMesh(std::vector<MeshVertex>& triangles) const = 0;
  // Changes whenever what the effect draws changes (the redraw fingerprint).
  virtual uint64_t fingerprint() const = 0;
};
template <>
inline constexpr Component::CoreKind componentKind<MeshEffect> = Component::CoreKind::MeshEffect;

}  // namespace platform
