/*
 * Records in a routine's promise what it waits for at each suspension: a wake time, or a predicate
 * in until.
 */
#include "platform/Routine.h"

#include "platform/Component.h"
#include "platform/Engine.h"

namespace platform {

void Wait::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  Clock& clock = Engine::current().clock();
  // Drops a predicate left by an earlier waitUntil.
  p.until = nullptr;
  p.wakeTime = clock.time() + (seconds > 0 ? seconds : 0);
  p.suspendFrame = clock.frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.until = std::move(pred);
  p.suspendFrame = Engine::current().clock().frameCount();
}

Routine::promise_type::Nested Routine::promise_type::await_transform(Routine&& child) {
  // The child may already have finished when await_ready asks, and then the parent goes on without
  // suspending. Without an owner the child is not started.
  RoutineId id = owner ? owner->startRoutine(std::move(child)) : 0;
  return Nested{owner, id};
}

bool Routine::promise_type::Nested::await_ready() const noexcept {
  return !owner || child == 0 || !owner->isRoutineRunning(child);
}

void Routine::promise_type::Nested::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  Component* o = owner;
  RoutineId c = child;
  p.until = [o, c] { return !o->isRoutineRunning(c); };
  p.suspendFrame = Engine::current().clock().frameCount();
}

}  // namespace platform
