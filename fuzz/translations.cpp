// The translation resource: any text loads without harm, and lookups answer.
#include "fuzz/FuzzSupport.h"
#include "language/Idioma.h"
#include "platform/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The table lives in the engine's game state: one engine for the whole run.
  static platform::Engine engine([] {
    platform::Engine::Options o;
    o.packageDir = fuzz::scratch();
    o.dataDir = fuzz::scratch();
    return o;
  }());
  std::string content(reinterpret_cast<const char*>(data), size);
  Idioma::clearTable();
  for (const char* lang : {"es", "hu"}) Idioma::loadTable(content, lang);
  for (const char* tag : {"modo_sabio", "", "tag", "<br>"}) (void)Idioma::getTextUp(tag);
  return 0;
}
