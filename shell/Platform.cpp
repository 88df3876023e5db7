/*
 * Answers platform questions by comparing the engine's identifier with fixed names.
 */
#include "shell/Platform.h"

#include "platform/Engine.h"

namespace {
// Before an engine exists the identifier is empty, so every predicate answers false.
std::string id() { return platform::Engine::exists() ? platform::Engine::current().app().platformId() : ""; }
}  // namespace

bool Platform::isAndroid() { return id() == "Android"; }
bool Platform::isIPhone() {
  std::string p = id();
  // "OSXEditor" satisfies both this and isOSEditor().
  return p == "IPhonePlayer" || p == "OSXPlayer" || p == "OSXEditor";
}
bool Platform::isOSEditor() { return id() == "OSXEditor"; }
bool Platform::isWINEditor() { return id() == "WindowsEditor"; }
