#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Picture.h"
#include "platform/Types.h"

namespace platform {

// A picture or a plain (optionally rounded) panel. The sprite is a file under
// assets/images (PNG or SVG), or a picture decoded in memory; without either
// the image draws its colour.
class Image : public Component {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Image() : Component(CoreKind::Image) {}
  explicit Image(Color color, std::string sprite = "") : Component(CoreKind::Image), color(color), sprite(std::move(sprite)) {}

  Color color = colors::white;
  std::string sprite;
  std::shared_ptr<const Picture> picture;  // drawn instead of the sprite when set
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;       // 0..1, used when type is Filled
  bool fillClockwise = true;
  int fillOrigin = 0;         // horizontal: 0 left, 1 right; radial: 0 top
  bool preserveAspect = false;
  float cornerRadius = 0;     // rounded panels, reference pixels
  float outlineWidth = 0;
  Color outlineColor = colors::clear;
  // Colours of the corners (top-left, top-right, bottom-right, bottom-left)
  // multiplied with the colour, for gradients.
  std::optional<std::array<Color, 4>> vertexColors;
  bool raycastTarget = true;

  void setFillAmount(float f) { fillAmount = f < 0 ? 0 : f > 1 ? 1 : f; }
  bool takesPointer() const override { return raycastTarget; }
};
template <>
inline constexpr Component::CoreKind componentKind<Image> = Component::CoreKind::Image;

// Fades a whole subtree and can make it ignore the pointer.
class CanvasGroup : public Component {
 public:
  CanvasGroup() : Component(CoreKind::CanvasGroup) {}
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
template <>
inline constexpr Component::CoreKind componentKind<CanvasGroup> = Component::CoreKind::CanvasGroup;

}  // namespace platform
