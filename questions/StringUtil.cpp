/*
 * Provides the random draws, text normalising and text ciphering that questions rely on. Both
 * shuffles draw from one source, so the number of draws each makes affects what a seeded run
 * produces next. Deciphering goes from Base64 to bytes to the block cipher to repaired UTF-8, and
 * enciphering goes from plain bytes through the cipher to Base64. The configured variants fetch
 * cached keys and then share the explicit-key routines.
 */
#include "questions/StringUtil.h"

#include <nettle/base64.h>

#include <chrono>
#include <climits>
#include <map>

#include "platform/Engine.h"
#include "platform/Text.h"
#include "questions/QuestionsError.h"
#include "shell/AppParams.h"

namespace text = platform::text;

// The engine is looked up on each call, so draws move to its source as soon as one exists. The
// fallback is seeded once, at its first use.
platform::Random& StringUtil::rnd() {
  if (platform::Engine::exists()) return platform::Engine::current().random();
  static platform::Random fallback(
      static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return fallback;
}

namespace {
bool isIntegerSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

// Accepts what fits a 32-bit int, with an optional sign and outer whitespace: " +42 " passes, "4
// 2" and "-" do not.
bool StringUtil::isNumber(const std::string& s) {
  size_t i = 0, end = s.size();
  while (i < end && isIntegerSpace(s[i])) ++i;
  while (end > i && isIntegerSpace(s[end - 1])) --end;
  bool negative = false;
  if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == end) return false;
  long long value = 0;
  for (; i < end; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
    // The limit is one above INT_MAX so that -2147483648 can pass; the final line rejects
    // 2147483648 without a minus. Stopping here also keeps long digit strings from overflowing
    // value.
    if (value > static_cast<long long>(INT_MAX) + 1) return false;
  }
  return negative ? -value >= INT_MIN : value <= INT_MAX;
}

std::string StringUtil::firtsCapital(const std::optional<std::string>& s) {
  if (!s || s->empty()) return "";
  // Works on code points because the first letter may take several bytes: "élite" becomes "Élite".
  std::u32string cps = text::decode(*s);
  cps[0] = text::toUpper(cps[0]);
  return text::encode(cps);
}

void StringUtil::shuffleList(std::vector<std::string>& answers) {
  int n = static_cast<int>(answers.size());
  for (int i = 0; i < n; ++i) {
    // A list of n entries takes n draws, even when n is 1. Changing that count would shift every
    // later draw of a seeded run.
    int j = rnd().range(0, n);
    std::swap(answers[i], answers[j]);
  }
}

std::string StringUtil::clearTextStatic(const std::string& paraula) {
  std::string stripped;
  // Dropping single bytes cannot split a UTF-8 character, since these marks are ASCII and
  // multibyte sequences contain no ASCII bytes.
  for (char c : paraula)
    if (c != ' ' && c != '\'' && c != '-' && c != ',' && c != '.' && c != ';' && c != ':' && c != '"')
      stripped += c;
  // Lower case comes first because the switch lists only small accented letters. "São Paulo" loses
  // its space, becomes "sãopaulo" and ends as "saopaulo"; ñ and ç are left as they are.
  std::u32string cps = text::decode(text::toLower(stripped));
  for (char32_t& c : cps) {
    switch (c) {
      case U'à': case U'á': case U'ä': case U'â': case U'ã': c = U'a'; break;
      case U'è': case U'é': case U'ë': case U'ê': c = U'e'; break;
      case U'ì': case U'í': case U'ï': case U'î': c = U'i'; break;
      case U'ò': case U'ó': case U'ö': case U'ô': case U'õ': c = U'o'; break;
      case U'ù': case U'ú': case U'ü': case U'û': c = U'u'; break;
      default: break;
    }
  }
  return text::trim(text::encode(cps));
}

std::string StringUtil::decryptWith(const PKCSKeyGenerator& keys, const std::string& cipherText) {
  if (cipherText.empty()) return cipherText;
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  // The buffer is an upper bound. Twelve characters reserve 9 bytes, but with one padding sign
  // they decode to 8, so raw is cut to length before deciphering.
  Bytes raw(BASE64_DECODE_LENGTH(cipherText.size()));
  size_t length = raw.size();
  if (!base64_decode_update(&ctx, &length, raw.data(), cipherText.size(), cipherText.data()) ||
      !base64_decode_final(&ctx))
    throw QuestionsError("enciphered text is not valid Base64");
  raw.resize(length);
  Bytes plain = keys.Decryptor().TransformFinalBlock(raw);
  // Invalid UTF-8 becomes U+FFFD, as a UTF-8 decoder would give it.
  return text::encode(text::decode(std::string(plain.begin(), plain.end())));
}

std::string StringUtil::encryptWith(const PKCSKeyGenerator& keys, const std::string& plainText) {
  if (plainText.empty()) return plainText;
  Bytes cipher = keys.Encryptor().TransformFinalBlock(Bytes(plainText.begin(), plainText.end()));
  std::string out(BASE64_ENCODE_RAW_LENGTH(cipher.size()), '\0');
  base64_encode_raw(out.data(), cipher.size(), cipher.data());
  return out;
}

PKCSKeyGenerator StringUtil::makeKeys(const std::string& passPhrase, const std::string& saltHex) {
  if (passPhrase.empty()) throw QuestionsError("the cipher pass phrase is not configured");
  if (saltHex.size() != 16) throw QuestionsError("the cipher salt must be 16 hexadecimal digits");
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Bytes salt;
  for (size_t i = 0; i < 16; i += 2) {
    int hi = digit(saltHex[i]), lo = digit(saltHex[i + 1]);
    if (hi < 0 || lo < 0) throw QuestionsError("the cipher salt must be 16 hexadecimal digits");
    // Two digits make one byte: "af" gives 10 * 16 + 15 = 175, and the 16 digits give 8 bytes.
    salt.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return PKCSKeyGenerator(passPhrase, salt, 20, 1);
}

const PKCSKeyGenerator& StringUtil::configuredKeys() {
  // Keyed by the settings themselves, so a changed configuration (another
  // engine in the same process) never reuses stale keys.
  static std::map<std::pair<std::string, std::string>, PKCSKeyGenerator> cache;
  auto settings = std::make_pair(AppParams::config("cipherPassPhrase"), AppParams::config("cipherSalt"));
  auto it = cache.find(settings);
  // Map entries do not move when others are added, so returned references stay valid. If makeKeys
  // throws, nothing is stored and the next call tries again.
  if (it == cache.end()) it = cache.emplace(settings, makeKeys(settings.first, settings.second)).first;
  return it->second;
}

std::string StringUtil::DecryptUsernamePassword(const std::string& cipherText) {
  // Tested before the keys are fetched, so empty text works even without a configured pass phrase.
  if (cipherText.empty()) return cipherText;
  return decryptWith(configuredKeys(), cipherText);
}

std::string StringUtil::EncryptUsernamePassword(const std::string& plainText) {
  if (plainText.empty()) return plainText;
  return encryptWith(configuredKeys(), plainText);
}
