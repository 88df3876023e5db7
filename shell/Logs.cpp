#include "shell/Logs.h"

#include "platform/Log.h"

bool& Logs::isDebug = platform::Log::debugOn();

void Logs::info(const std::string& txt) {
  if (isDebug) platform::Log::info(txt);
}
void Logs::debug(const std::string& txt) {
  if (isDebug) platform::Log::info(txt);
}
void Logs::warn(const std::string& txt) {
  if (isDebug) platform::Log::warning("<color=orange>" + txt + "</color>");
}
void Logs::error(const std::string& txt) {
  if (isDebug) platform::Log::error("<color=red>" + txt + "</color>");
}
void Logs::exception(const std::exception& e, const std::string& context) {
  if (isDebug) platform::Log::error(std::string(e.what()) + " (" + context + ")");
}
