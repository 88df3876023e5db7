// Zip entry names: a name called safe never leaves the folder.
#include "fuzz/FuzzSupport.h"
#include "platform/Zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name(reinterpret_cast<const char*>(data), size);
  if (!platform::zip::isSafeEntryName(name)) return 0;
  std::filesystem::path folder = "/base/folder";
  std::filesystem::path target = (folder / std::filesystem::path(name).relative_path()).lexically_normal();
  auto rel = target.lexically_relative(folder);
  FUZZ_CHECK(!rel.empty() && *rel.begin() != "..");
  return 0;
}
