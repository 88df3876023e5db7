#pragma once
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ref.h"

// Single live instance of a component type: found on the screen, or made
// on an element of its own when there is none.
template <class T>
class Singleton {
 public:
  static T* mInstance() {
    auto& engine = platform::Engine::current();
    platform::Ref<T>& instance = engine.state().template get<Slot>().instance;
    if (T* t = instance.get(); t && !t->isDestroyed() && !t->element()->isPendingDestroy()) return t;
    instance.reset();
    std::vector<T*> found;
    for (T* t : engine.template findComponents<T>(true))
      if (!t->isDestroyed() && !t->element()->isPendingDestroy()) found.push_back(t);
    if (found.size() == 1) {
      instance.reset(found.front());
      return found.front();
    }
    if (found.size() > 1) {
      // Written whatever the debug switch says: this is a fault of the screens.
      platform::Log::error("You have more than one " + found.front()->typeName() +
                           " in the scene. You only need 1, it's a singleton!");
      for (T* t : found) engine.destroy(t->element());
    }
    platform::Element* holder = engine.screenRoot()->addChild(typeName());
    T* made = holder->template addComponent<T>();
    instance.reset(made);
    return made;
  }
  static void setInstance(platform::Component* c) {
    platform::Engine::current().state().template get<Slot>().instance.reset(dynamic_cast<T*>(c));
  }

 private:
  static std::string typeName() {
    T probe;
    return probe.typeName();
  }
  struct Slot {
    platform::Ref<T> instance;
  };
};
