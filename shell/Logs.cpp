/*
 * Passes messages to the platform log only while its debug switch is on, errors and exceptions
 * included.
 */
#include "shell/Logs.h"

#include "platform/Log.h"

// Returns a reference, so assigning to it flips the platform log's own switch.
bool& Logs::isDebug() { return platform::Log::debugOn(); }
bool Logs::speaks() { return platform::Log::debugOn(); }

void Logs::info(const std::string& txt) {
  if (speaks()) platform::Log::info(txt);
}
void Logs::debug(const std::string& txt) {
  if (speaks()) platform::Log::info(txt);
}
void Logs::warn(const std::string& txt) {
  if (speaks()) platform::Log::warning("<color=orange>" + txt + "</color>");
}
void Logs::error(const std::string& txt) {
  if (speaks()) platform::Log::error("<color=red>" + txt + "</color>");
}
void Logs::exception(const std::exception& e, const std::string& context) {
  if (speaks()) platform::Log::error(std::string(e.what()) + " (" + context + ")");
}
