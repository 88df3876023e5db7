#pragma once
#include <cstdint>
#include <functional>

#include "platform/Component.h"

namespace platform {

// Layers stack over the screen: screens at the bottom, then dialogs,
// overlays and toasts; inside a kind the one opened last is on top.
enum class LayerKind { Screen = 0, Dialog = 1, Overlay = 2, Toast = 3 };

// Makes its element (and everything under it) one layer of the stack while
// it is active. The layer is drawn over every lower one, and pointer and key
// events go to the topmost layer that takes input and stop there.
//
// How a feature puts something over a screen:
//   Element* body = ...;                                  // built hidden
//   body->addComponent<Layer>(LayerKind::Dialog);         // closes on Escape
//   body->setActive(true);                                // opens it on top
// An overlay that goes away when closed:
//   auto* layer = root->addComponent<Layer>(LayerKind::Overlay);
//   layer->onBack = [root] { Engine::current().destroy(root); };
// Components of a layer read keys with Component::keyPressed(Key); keys of
// the screen below stay unseen while the layer is open.
class Layer : public Component {
 public:
  explicit Layer(LayerKind kind = LayerKind::Dialog)
      : Component(Component::CoreKind::Layer), kind(kind), takesInput(kind != LayerKind::Toast), closesOnBack(kind == LayerKind::Dialog || kind == LayerKind::Overlay) {}

  LayerKind kind;
  // False for toasts: presses and keys go to the layer below as if it were not there.
  bool takesInput;
  // Presses that hit none of its elements, and every key, go on to the layer
  // below (a banner strip, a hint). Modal by default.
  bool letsThrough = false;
  // Escape closes this layer before it reaches anything under it.
  bool closesOnBack;
  // How it closes; by default its element is hidden.
  std::function<void()> onBack;

  void close();
  // Place among layers of its kind: a later opening is higher.
  uint64_t openOrder() const { return openOrder_; }

  void onEnable() override;
  void onDisable() override;

  // The element carries an active layer, so walks over the tree leave it
  // for its own turn.
  static bool startsLayer(const class Element* e);
  // The layer an element belongs to (nullptr: the screen itself).
  static Layer* of(const class Element* e);

 private:
  friend class Input;
  uint64_t openOrder_ = 0;
};
template <>
inline constexpr Component::CoreKind componentKind<Layer> = Component::CoreKind::Layer;

}  // namespace platform
