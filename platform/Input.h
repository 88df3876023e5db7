#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {

class Element;
class Engine;
class InputField;
class Layer;

// Pointer, keys, text and the layer stack that decides who gets them. The
// backend and the headless driver feed events through the engine; a press
// or a key goes to the topmost layer that takes input and stops there.
class Input {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}

  void keyDown(Key key);
  // A key of this frame not yet consumed, for a reader on a layer that
  // gets keys now (a null reader stands for the screen itself).
  bool wasKeyPressed(Key key, const Component* reader = nullptr) const;
  void consumeKey(Key key);

  void pointerDown(Vec2 position, int pointerId = 0);
  void pointerMove(Vec2 position, int pointerId = 0);
  void pointerUp(Vec2 position, int pointerId = 0);
  void pressElement(Element* e);
  void releaseElement(Element* e);
  void textInput(const std::string& utf8);
  // Ends the press under way without a click (a long press that did its own
  // thing); the pressed element hears the release.
  void cancelPress();
  Element* hitTest(Vec2 position) const;
  Element* hovered() const { return hovered_; }
  Element* pressed() const { return pressed_; }
  InputField* focused() const { return focused_; }
  void setFocus(InputField* field);

  // Open layers, bottom to top.
  std::vector<Layer*> layers() const;
  // The layer whose keys and presses are live now (nullptr: the screen).
  Layer* inputLayer() const;
  // Input can reach the element: no modal layer above its own.
  bool reaches(const Element* e) const;
  // A layer that covers the element, or nullptr when none does.
  Layer* coveringLayer(const Element* e) const;

  // Engine plumbing.
  void beginFrame();  // this frame's keys; Escape closes the topmost dialog
  void layerOpened(Layer* layer);
  void layerClosed(Layer* layer);
  void forget(const Element* root);  // a subtree is going away
  void reset();                      // a new screen

 private:
  void dispatch(Element* target, void (Component::*fn)(const PointerEvent&), const PointerEvent& ev);
  Element* hitTestIn(Element* e, Vec2 p, const Element* layerRoot) const;
  bool readerGetsKeys(const Layer* layer) const;

  Engine& engine_;
  std::vector<Key> keysThisFrame_;
  std::vector<Key> keysNextFrame_;
  Element* pressed_ = nullptr;
  Element* hovered_ = nullptr;
  InputField* focused_ = nullptr;
  std::vector<Layer*> layers_;
  uint64_t openings_ = 0;
};

}  // namespace platform
