// The announcement endpoint's answer: a flat array of strings.
#include "fuzz/FuzzSupport.h"
#include "messages/DialogNotification.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string body(reinterpret_cast<const char*>(data), size);
  auto fields = DialogNotification::JSonToArray(body);
  size_t total = 0;
  for (const auto& f : fields) total += f.size();
  FUZZ_CHECK(total <= body.size());
  return 0;
}
