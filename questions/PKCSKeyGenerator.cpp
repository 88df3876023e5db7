/*
 * Turns a pass phrase and salt into a DES key and IV by chained MD5, then enciphers or deciphers
 * whole messages with them. Generate must run before Encryptor or Decryptor give a useful
 * transform; it fills the shared key and IV and returns an encryptor built from them. A transform
 * copies both arrays, so a later Generate does not affect one already handed out. Each call starts
 * again from the stored IV, so equal messages give equal output.
 */
#include "questions/PKCSKeyGenerator.h"

#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>

#include "questions/QuestionsError.h"

DesTransform::DesTransform(Direction direction, const std::array<uint8_t, 8>& key, const std::array<uint8_t, 8>& iv)
    : direction_(direction), key_(key), iv_(iv) {}

Bytes DesTransform::TransformFinalBlock(const Bytes& input) const {
  des_ctx ctx;
  // The weak-key flag is ignored: a derived key is what it is, and the
  // archives were written with the same one.
  des_set_key(&ctx, key_.data());
  std::array<uint8_t, DES_BLOCK_SIZE> iv = iv_;  // nettle advances the IV in place

  if (direction_ == Direction::Encrypt) {
    // Between 1 and 8, never 0: 13 bytes gain three bytes of value 3, while 16 bytes gain a whole
    // block of eights and become 24. Deciphering relies on there being padding to remove.
    size_t pad = DES_BLOCK_SIZE - input.size() % DES_BLOCK_SIZE;
    Bytes padded(input);
    padded.insert(padded.end(), pad, static_cast<uint8_t>(pad));
    Bytes out(padded.size());
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv.data(), padded.size(),
                out.data(), padded.data());
    return out;
  }

  if (input.empty() || input.size() % DES_BLOCK_SIZE != 0)
    throw QuestionsError("enciphered text is not a whole number of DES blocks");
  Bytes out(input.size());
  cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv.data(), input.size(),
              out.data(), input.data());
  // The range check comes first because it bounds the loop: with at least 8 bytes present, the
  // index cannot run below zero.
  uint8_t pad = out.back();
  bool ok = pad >= 1 && pad <= DES_BLOCK_SIZE;
  for (size_t i = 0; ok && i < pad; ++i) ok = out[out.size() - 1 - i] == pad;
  if (!ok) throw QuestionsError("enciphered text has bad padding (wrong pass phrase or salt?)");
  out.resize(out.size() - pad);
  return out;
}

PKCSKeyGenerator::PKCSKeyGenerator(const std::string& keystring, const Bytes& salt, int iterationsMd5, int segments) {
  Generate(keystring, salt, iterationsMd5, segments);
}

DesTransform PKCSKeyGenerator::Generate(const std::string& keystring, const Bytes& salt, int iterationsMd5,
                                        int segments) {
  Bytes data(keystring.begin(), keystring.end());
  data.insert(data.end(), salt.begin(), salt.end());

  Bytes derived;
  Bytes previous;
  // Each block hashes the previous digest followed by phrase and salt; the first has no previous
  // digest. One segment gives 16 bytes, enough for key and IV.
  for (int block = 0; block < segments; ++block) {
    Bytes input = previous;
    input.insert(input.end(), data.begin(), data.end());
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, input.size(), input.data());
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    // Starts at 1 because the first hash is already done. md5_digest also resets the context, so
    // no new md5_init is needed.
    for (int round = 1; round < iterationsMd5; ++round) {
      md5_update(&ctx, MD5_DIGEST_SIZE, digest);
      md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    }
    previous.assign(digest, digest + MD5_DIGEST_SIZE);
    derived.insert(derived.end(), previous.begin(), previous.end());
  }
  key.fill(0);
  iv.fill(0);
  // Bytes 0 to 7 become the key and 8 to 15 the IV.
  for (size_t i = 0; i < 8 && i < derived.size(); ++i) key[i] = derived[i];
  for (size_t i = 0; i < 8 && 8 + i < derived.size(); ++i) iv[i] = derived[8 + i];
  return Encryptor();
}
