// Raw archives: anything unpacks or fails cleanly, and nothing lands
// outside the folder or beside the one entry asked for.
#include "fuzz/FuzzSupport.h"
#include "platform/Zip.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fs::path archive = fuzz::scratch() / "in.zip";
  fs::path out = fuzz::scratch() / "a" / "out";
  std::error_code ec;
  fs::remove_all(fuzz::scratch() / "a", ec);
  fs::create_directories(out);
  fuzz::writeFile(archive, data, size);
  bool only = size % 2 == 1;
  try {
    auto r = platform::zip::unzip(archive, out, only ? std::vector<std::string>{"ES.rar"} : std::vector<std::string>{});
    if (only) FUZZ_CHECK(r.extracted.empty() || (r.extracted.size() >= 1 && r.extracted[0] == "ES.rar"));
  } catch (const platform::zip::ZipError&) {
  }
  // Only out/ may have gained anything.
  for (auto& e : fs::directory_iterator(fuzz::scratch() / "a")) FUZZ_CHECK(e.path().filename() == "out");
  if (only)
    for (auto& e : fs::directory_iterator(out)) FUZZ_CHECK(e.path().filename() == "ES.rar");
  return 0;
}
