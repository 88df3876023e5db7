#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {

class Image;

// A pressable element. Clicks run the listeners in the order they were added;
// the colour of the target image follows the pointer.
class Button : public Component {
 public:
  Button() : Component(CoreKind::Button) {}
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
  struct ColorBlock {
    Color normal = colors::white;
    Color highlighted = Color{0.96f, 0.96f, 0.96f, 1};
    Color pressed = Color{0.78f, 0.78f, 0.78f, 1};
    Color selected = Color{0.96f, 0.96f, 0.96f, 1};
    Color disabled = Color{0.78f, 0.78f, 0.78f, 0.5f};
  };

  void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  // Runs the listeners as a click would (if interactable).
  void click();

  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  State state() const;
  // Tint for the target image in the current state.
  Color tint() const;
  Image* targetGraphic() const;

  ColorBlock colors;
  Image* target = nullptr;  // default: the Image on the same element
  bool selected = false;

  bool handlesPointer() const override { return true; }
  bool takesPointer() const override { return true; }
  void onPointerDown(const PointerEvent&) override { pressed_ = true; }
  void onPointerUp(const PointerEvent&) override { pressed_ = false; }
  void onPointerEnter(const PointerEvent&) override { hovered_ = true; }
  void onPointerExit(const PointerEvent&) override {
    hovered_ = false;
    pressed_ = false;
  }
  void onPointerClick(const PointerEvent&) override { click(); }
  void onDisable() override { pressed_ = hovered_ = false; }

 private:
  std::vector<std::function<void()>> listeners_;
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
};
template <>
inline constexpr Component::CoreKind componentKind<Button> = Component::CoreKind::Button;

}  // namespace platform
