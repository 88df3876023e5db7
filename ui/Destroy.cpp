/*
 * Waits `seconds` in a routine, then passes the component itself, not its element, to destroy().
 */
#include "ui/Destroy.h"

#include "platform/Engine.h"

namespace {
platform::Routine removeAfter(double seconds, platform::Component* self) {
  co_await platform::wait(seconds);
  platform::Engine::current().destroy(self);
}
}  // namespace

void Destroy::start() { startRoutine(removeAfter(seconds, this)); }
