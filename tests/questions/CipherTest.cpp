/*
 * Checks the cipher of the question texts: how key and IV come from a pass phrase and salt, and
 * how text is turned into Base64 DES-CBC and back. Most checks use fixed test keys, so results can
 * be compared with known values or with the openssl program. One test uses the engine's configured
 * keys instead and also watches the log. Bad cipher text and bad key settings must end in
 * QuestionsError.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "questions/PKCSKeyGenerator.h"
#include "questions/QuestionsError.h"
#include "questions/StringUtil.h"
#include "tests/support/TestEnv.h"

namespace {
std::string hex(const std::array<uint8_t, 8>& b) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint8_t v : b) {
    // High half first: 0x2a gives '2' and then 'a'.
    s += digits[v >> 4];
    s += digits[v & 15];
  }
  return s;
}

// A pass phrase and salt of the tests' own; the vectors below were made with
// Python's hashlib (20 MD5 rounds) and `openssl enc -des-cbc`.
const PKCSKeyGenerator& testKeys() {
  // Made on the first call and then shared by the tests.
  static PKCSKeyGenerator keys = StringUtil::makeKeys("Kq3-vorla-T9", "1F2E3D4C5B6A7988");
  return keys;
}

struct Vector {
  const char* plain;
  const char* cipher;
};
const Vector kVectors[] = {
    {"¿Quién pintó el Guernica?", "7RSL/54IrQ9dnvL/WYXRwWPd3IzIQzAiYGQYZ6d9xeI="},
    {"Pablo Picasso", "UEmAeCI56u9jNw0wQ0M1Fg=="},
    {"Кто написал «Войну и мир»?", "MfMbUmqdiCNSSP+ZxEj+bfcn5CaIotr4qYLwF41WthFwvCytc3i8Vl1qA9AtHPjT"},
    {"12345678", "EdKOoJmuQOIwpTE5wwdC7w=="},  // a whole block gains a whole block of padding
};
}  // namespace

TEST(Cipher, KeyAndIvArePbkdf1Md5With20Rounds) {
  const auto& k = testKeys();
  // The derivation yields 16 bytes: the first eight are the DES key, the last eight the IV.
  EXPECT_EQ(hex(k.Key()), "22a66c26cd9dcc1c");
  EXPECT_EQ(hex(k.IV()), "39b37beaab949439");

  PKCSKeyGenerator empty;
  EXPECT_EQ(hex(empty.key), "0000000000000000");
  EXPECT_EQ(hex(empty.iv), "0000000000000000");

  // A second segment changes nothing in the first 16 bytes.
  Bytes salt{0x1F, 0x2E, 0x3D, 0x4C, 0x5B, 0x6A, 0x79, 0x88};
  // The salt is the same eight bytes that testKeys gives as hex digits, so only the segment count
  // differs.
  PKCSKeyGenerator two("Kq3-vorla-T9", salt, 20, 2);
  EXPECT_EQ(two.Key(), k.Key());
  EXPECT_EQ(two.IV(), k.IV());
  // One round fewer must change the key, which shows that the count is really used.
  PKCSKeyGenerator fewer("Kq3-vorla-T9", salt, 19, 1);
  EXPECT_NE(fewer.Key(), k.Key());
}

TEST(Cipher, FixedCipherTextsDecipherToFixedTexts) {
  for (const auto& v : kVectors) {
    EXPECT_EQ(StringUtil::decryptWith(testKeys(), v.cipher), v.plain);
    // Key and IV are fixed, so the same text gives the same cipher text each time and can be
    // compared exactly.
    EXPECT_EQ(StringUtil::encryptWith(testKeys(), v.plain), v.cipher);
  }
  EXPECT_EQ(StringUtil::decryptWith(testKeys(), ""), "");
}

TEST(Cipher, BrokenCipherTextsAreErrorsNotGarbage) {
  // Under another salt the padding check fails.
  auto other = StringUtil::makeKeys("Kq3-vorla-T9", "1F2E3D4C5B6A7989");
  // In turn: characters outside Base64, a text without its closing ==, one whole block whose
  // padding does not check out, and three bytes, which are no whole block.
  for (const char* bad : {"not base64 at all!", "UEmAeCI56u9jNw0wQ0M1Fg", "UEmAeCI56u8=", "QUJD"}) {
    EXPECT_THROW(StringUtil::decryptWith(testKeys(), bad), QuestionsError) << bad;
  }
  // A wrong key shows only through the padding, which could look right by chance, so this uses a
  // fixed text and salt that are known to fail.
  EXPECT_THROW(StringUtil::decryptWith(other, kVectors[1].cipher), QuestionsError);
}

TEST(Cipher, SettingsThatCannotMakeKeysAreRefused) {
  // The salt must be exactly 16 hex digits: the rows have 15 digits, two letters beyond F, a 0x
  // prefix and nothing at all. An empty pass phrase is refused as well.
  for (const auto& [pass, salt] : std::vector<std::pair<std::string, std::string>>{
           {"", "1F2E3D4C5B6A7988"}, {"phrase", "1F2E3D4C5B6A798"}, {"phrase", "1F2E3D4C5B6A79ZZ"},
           {"phrase", "0x2E3D4C5B6A7988"}, {"phrase", ""}}) {
    EXPECT_THROW(StringUtil::makeKeys(pass, salt), QuestionsError) << pass << " / " << salt;
  }
  EXPECT_NO_THROW(StringUtil::makeKeys("phrase", "1f2e3d4c5b6a7988"));
}

TEST(Cipher, ConfiguredKeysRoundTripAndNeverLeakIntoTheLog) {
  testing_support::EngineFixture f;
  testing_support::LogCapture log;
  std::string phrase = f.engine->app().value("cipherPassPhrase");
  // Searching a line for an empty phrase would find it at position 0, so the log check below needs
  // a real one.
  ASSERT_FALSE(phrase.empty());
  std::string c = StringUtil::EncryptUsernamePassword("Őrség és Бык");
  EXPECT_EQ(StringUtil::DecryptUsernamePassword(c), "Őrség és Бык");
  EXPECT_EQ(StringUtil::DecryptUsernamePassword(""), "");
  // This text was enciphered with the test keys, so the configured ones must refuse it.
  EXPECT_THROW(StringUtil::DecryptUsernamePassword(kVectors[0].cipher), QuestionsError);
  for (const auto& line : log.lines) EXPECT_EQ(line.find(phrase), std::string::npos) << line;
}

// Every padding length, checked against an independent DES implementation.
TEST(Cipher, AgreesWithOpenSsl) {
  if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl not installed";
  testing_support::TempDir dir;
  std::string plain = "Zürich–Москва 1234567";  // multi-byte, so lengths cross block edges
  // The text has 30 bytes, so the lengths 0, 3, 6 up to 30 leave all remainders from 0 to 7 when
  // divided by 8. A cut may fall inside a character, which is fine because the cipher works on
  // bytes.
  for (size_t len = 0; len <= plain.size(); len += 3) {
    std::string text = plain.substr(0, len);
    std::string cipher = StringUtil::encryptWith(testKeys(), text);
    if (text.empty()) {
      EXPECT_EQ(cipher, "");  // empty text is stored empty, not enciphered
      continue;
    }
    auto in = dir.path() / "in.b64";
    auto out = dir.path() / "out.txt";
    std::ofstream(in) << cipher << "\n";
    // The key and IV are the hex values checked in the first test; if the test phrase or salt
    // changes, both places must follow. OpenSSL 3 keeps single DES in its legacy provider, hence
    // the provider options.
    std::string cmd = "openssl enc -d -a -A -des-cbc -K 22a66c26cd9dcc1c -iv 39b37beaab949439 -provider legacy"
                      " -provider default -in " + in.string() + " -out " + out.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << len;
    std::ifstream r(out, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(r)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, text) << len;
  }
}
