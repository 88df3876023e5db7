#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Routine.h"
#include "platform/Types.h"

namespace platform {

class Element;
class Engine;

struct PointerEvent {
  Vec2 position;       // reference pixels
  int pointerId = 0;   // 0 for the mouse, finger id + 1 for touch
};

// A behaviour attached to an element. The engine calls the callbacks in the
// framework's order: awake, onEnable, start (once, before the first update),
// update, fixedUpdate, onDisable, onDestroy, onApplicationQuit.
class Component {
 public:
  virtual ~Component();
  Component() = default;
  // The engine's own kinds, told apart without a dynamic_cast: the painter
  // and the redraw fingerprint look at every component of the screen on
  // every pass of the loop.
  enum class CoreKind : uint8_t { Other, Image, Label, CanvasGroup, Button, InputField, Camera, MeshEffect, Layer };
  CoreKind coreKind() const { return coreKind_; }
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Element* element() const { return element_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, its element active in the hierarchy, and on the live tree.
  bool isActiveAndEnabled() const { return enabledState_; }
  bool isDestroyed() const { return destroyed_; }

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The empty update and fixed step note that this class keeps them.
  virtual void update() { updates_ = false; }
  virtual void fixedUpdate() { fixedUpdates_ = false; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationQuit() {}

  // How long (seconds of game time) this component's update and fixed step
  // may go without running and the game stay as if they ran: 0 when they
  // have work on the next frame, kForever when only input or a change made
  // in some frame gives them work (they are asked again after every frame).
  // The loop sleeps while nothing has work. A component with an update or a
  // fixed step that does not answer is run every frame.
  static constexpr double kForever = std::numeric_limits<double>::infinity();
  virtual double quietFor() const { return updates_ || fixedUpdates_ ? 0 : kForever; }

  // Pointer input. takesPointer() makes the element a target of hit tests.
  virtual bool takesPointer() const { return false; }
  virtual bool handlesPointer() const { return false; }
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onPointerEnter(const PointerEvent&) {}
  virtual void onPointerExit(const PointerEvent&) {}

  // A key pressed this frame, when this component's layer gets the keys now
  // (the topmost layer that takes input; see Layer). consumeKey() hides it
  // from everything that reads after.
  bool keyPressed(Key key) const;
  void consumeKey(Key key) const;

  // Starts a routine on this component; it runs at once up to its first wait.
  // Answers 0 (and starts nothing) when the component is not active.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  bool isRoutineRunning(RoutineId id) const;
  size_t routineCount() const { return routines_.size(); }
  // The routine running now (0 outside routines), for awaitables that resume it.
  RoutineId runningRoutine() const { return runningRoutine_; }

  // Readable type name, for the log.
  std::string typeName() const;

  template <class T>
  T* getComponent() const;

  // Shared flag that turns false when this component is freed (see Ref).
  const std::shared_ptr<bool>& aliveToken() const { return alive_; }

 protected:
  explicit Component(CoreKind kind) : coreKind_(kind) {}

 private:
  friend class Element;
  friend class Engine;
  struct Slot {
    RoutineId id;
    Routine::Handle handle;
  };
  void destroyRoutines();

  Element* element_ = nullptr;
  CoreKind coreKind_ = CoreKind::Other;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // onEnable called and not yet onDisable
  bool destroyed_ = false;
  std::vector<Slot> routines_;
  RoutineId runningRoutine_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool stopRunning_ = false;
  bool updates_ = true, fixedUpdates_ = true;
};

// The kind of exactly this class (a subclass of one of the engine's kinds
// keeps Other, so a cast to it still checks the real type).
template <class T>
inline constexpr Component::CoreKind componentKind = Component::CoreKind::Other;

// dynamic_cast<T*>, by the kind tag where T is one of the engine's kinds.
template <class T, class C>
T* componentAs(C* c) {
  constexpr Component::CoreKind k = componentKind<std::remove_const_t<T>>;
  if constexpr (k != Component::CoreKind::Other) return c && c->coreKind() == k ? static_cast<T*>(c) : nullptr;
  else return dynamic_cast<T*>(c);
}

}  // namespace platform
