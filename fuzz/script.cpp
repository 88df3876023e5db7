// The --script parser.
#include "app/Script.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Script script;
  std::string error;
  bool ok = script.parse(std::string(reinterpret_cast<const char*>(data), size), error);
  // A successful parse must leave error empty, while a failed one is not required to fill it.
  // Commands are examined only after success.
  FUZZ_CHECK(!ok || error.empty());
  if (ok)
    for (const auto& c : script.commands()) FUZZ_CHECK(!c.name.empty());
  return 0;
}
