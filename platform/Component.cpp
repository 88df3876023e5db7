/*
 * Passes a component's enabled state and key reads to the engine, and owns the component's
 * routines. Each routine sits in a slot that pairs an id with a coroutine handle, and the engine
 * resumes it by that id. A routine that is executing can't be freed, so stopping it only sets a
 * flag for later.
 */
#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

Component::~Component() {
  Element::structureChanged();
  *alive_ = false;
  // The alive flag is already false here, so locals destroyed with a routine's frame see this
  // component as gone.
  destroyRoutines();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (element_ && Engine::exists()) Engine::current().syncActivation(element_);
}

bool Component::keyPressed(Key key) const {
  return Engine::exists() && Engine::current().input().wasKeyPressed(key, this);
}

void Component::consumeKey(Key key) const {
  if (Engine::exists()) Engine::current().input().consumeKey(key);
}

RoutineId Component::startRoutine(Routine routine) {
  if (!routine) return 0;
  if (destroyed_ || !element_ || !element_->isLive() || !element_->activeInHierarchy()) {
    Log::warning("Routine not started: " + typeName() + " on " + (element_ ? element_->name() : "?") +
                 " is not active");
    return 0;  // the Routine's destructor frees the frame
  }
  // From here the slot owns the frame. It is stored before the first resume so that the routine
  // can be found by its id while it runs.
  Routine::Handle h = routine.release();
  h.promise().owner = this;
  Engine& engine = Engine::current();
  RoutineId id = engine.nextRoutineId();
  routines_.push_back({id, h});
  engine.resumeRoutine(this, id);
  return id;
}

bool Component::isRoutineRunning(RoutineId id) const {
  for (auto& s : routines_)
    if (s.id == id) return true;
  return false;
}

void Component::stopRoutine(RoutineId id) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].id != id) continue;
    if (id == runningRoutine_) {
      stopRunning_ = true;  // freed once it suspends
      return;
    }
    Routine::Handle h = routines_[i].handle;
    // The slot goes before the frame: destructors of the frame's locals may call back here and
    // must not find a handle being destroyed.
    routines_.erase(routines_.begin() + static_cast<long>(i));
    h.destroy();
    return;
  }
}

void Component::stopAllRoutines() {
  // stopRoutine erases from routines_, so the loop walks a copy of the ids.
  std::vector<RoutineId> ids;
  for (auto& s : routines_) ids.push_back(s.id);
  for (auto id : ids) stopRoutine(id);
}

void Component::destroyRoutines() {
  auto slots = std::move(routines_);
  routines_.clear();
  for (auto& s : slots) {
    if (s.id == runningRoutine_) {
      // Cannot free a frame that is executing; keep it for resumeRoutine.
      routines_.push_back(s);
      stopRunning_ = true;
      continue;
    }
    s.handle.destroy();
  }
}

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Keeps what follows the last "::", so platform::Button becomes Button.
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  return name;
}

}  // namespace platform
