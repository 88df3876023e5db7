/*
 * Swaps this app's own identifier for its configured store id on an iPhone; any other identifier
 * or platform gets its input back.
 */
#include "shell/IphoneId.h"

#include "platform/Engine.h"
#include "shell/AppParams.h"
#include "shell/Platform.h"

std::string IphoneId::gameIdStatic() { return AppParams::config("stores.iosAppId"); }

std::string IphoneId::getIphoneId(const std::string& pakage) {
  if (Platform::isIPhone() && pakage == platform::Engine::current().app().identifier()) return gameIdStatic();
  return pakage;
}
