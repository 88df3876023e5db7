// The build configuration file.
#include "fuzz/FuzzSupport.h"
#include "platform/AppInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::writeFile(fuzz::scratch() / "assets" / "config" / "build.json", data, size);
  platform::AppInfo app;
  // The input is read back as the assets/config/build.json of the scratch folder. productName()
  // runs even after a refused load and must cope with it.
  if (app.load(fuzz::scratch())) (void)app.value("admob.androidBanner");
  (void)app.productName();
  return 0;
}
