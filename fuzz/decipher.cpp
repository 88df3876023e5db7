// Deciphering stored question text: any text deciphers or is refused.
#include "fuzz/FuzzSupport.h"
#include "questions/QuestionsError.h"
#include "questions/StringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the keys are made once per process and not for each input.
  static const PKCSKeyGenerator keys = StringUtil::makeKeys("fuzzing pass phrase", "0102030405060708");
  std::string s(reinterpret_cast<const char*>(data), size);
  try {
    std::string plain = StringUtil::decryptWith(keys, s);
    // Compares plain texts, not ciphers: the input need not equal what encryptWith() would write
    // for the same text.
    FUZZ_CHECK(StringUtil::decryptWith(keys, StringUtil::encryptWith(keys, plain)) == plain);
  } catch (const QuestionsError&) {
  }
  return 0;
}
