#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "questions/PKCSKeyGenerator.h"

// Text helpers shared by the question layer and the screens.
class StringUtil {
 public:
  // The random source of both shuffles: the engine's own, so a seeded run
  // repeats its answer orders; a clock-seeded one when no engine runs.
  static platform::Random& rnd();

  static bool isNumber(const std::string& s);
  static std::string firtsCapital(const std::optional<std::string>& s);
  // Swaps every position with one drawn from the whole list. Not uniform over
  // orders; every question's answer order is made this way.
  static void shuffleList(std::vector<std::string>& answers);
  // Fisher-Yates from the end.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      int k = rnd().range(0, n);
      --n;
      std::swap(list[k], list[n]);
    }
  }
  // The form in which a typed answer is compared with the expected one.
  static std::string clearTextStatic(const std::string& paraula);

  // Question text as stored (Base64 of DES-CBC) to plain text, under the pass
  // phrase and salt of the build configuration. Empty text stays empty.
  static std::string DecryptUsernamePassword(const std::string& cipherText);
  // The inverse, used when the question archives are written.
  static std::string EncryptUsernamePassword(const std::string& plainText);

  // The same with explicit keys.
  static std::string decryptWith(const PKCSKeyGenerator& keys, const std::string& cipherText);
  static std::string encryptWith(const PKCSKeyGenerator& keys, const std::string& plainText);
  // Keys from a pass phrase and a salt of 16 hexadecimal digits (20 rounds,
  // one segment). Throws QuestionsError when either is unusable.
  static PKCSKeyGenerator makeKeys(const std::string& passPhrase, const std::string& saltHex);
  // The keys of the build configuration, derived once per pass phrase and salt.
  static const PKCSKeyGenerator& configuredKeys();
};
