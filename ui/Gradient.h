#pragma once
#include "platform/MeshEffect.h"

// Colours a text or picture with a two-colour gradient through its vertices.
class Gradient : public platform::MeshEffect {
 public:
  enum class Type { Vertical = 0, Horizontal = 1 };

  Type GradientType = Type::Vertical;
  float Offset = 0;
  platform::Color32 StartColor{255, 255, 255, 255};  // top, or left
  platform::Color32 EndColor{0, 0, 0, 255};          // bottom, or right

  void modifyMesh(std::vector<platform::MeshVertex>& triangles) const override;
  uint64_t fingerprint() const override;
};
