/*
 * Tells which platform the game runs on by comparing the application's identifier, and whether a
 * language is playable by asking a check kept in the engine's state.
 */
#include "shell/Platform.h"

#include "platform/Engine.h"

namespace {
std::string id() { return platform::Engine::exists() ? platform::Engine::current().app().platformId() : ""; }

struct LanguageCheck {
  std::function<bool(const std::string&)> playable;
};
}  // namespace

bool Platform::isAndroid() { return id() == "Android"; }
// Also true for the macOS player and editor.
bool Platform::isIPhone() {
  std::string p = id();
  return p == "IPhonePlayer" || p == "OSXPlayer" || p == "OSXEditor";
}
bool Platform::isOSEditor() { return id() == "OSXEditor"; }
bool Platform::isWINEditor() { return id() == "WindowsEditor"; }

// Without an engine or a check that was set, any language counts as playable.
bool Platform::isLanguagePlayable(const std::string& code) {
  if (!platform::Engine::exists()) return true;
  auto& check = platform::Engine::current().state().get<LanguageCheck>().playable;
  return !check || check(code);
}

void Platform::setLanguagePlayable(std::function<bool(const std::string&)> check) {
  platform::Engine::current().state().get<LanguageCheck>().playable = std::move(check);
}
