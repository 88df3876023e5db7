#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// One direction of DES-CBC with PKCS #7 padding under a fixed key and IV.
class DesTransform {
 public:
  enum class Direction { Encrypt, Decrypt };
  DesTransform(Direction direction, const std::array<uint8_t, 8>& key, const std::array<uint8_t, 8>& iv);
  // The whole message in one step. Deciphering throws QuestionsError on a
  // length that is not whole blocks or on bad padding.
  Bytes TransformFinalBlock(const Bytes& input) const;

 private:
  Direction direction_;
  std::array<uint8_t, 8> key_;
  std::array<uint8_t, 8> iv_;
};

// DES in CBC mode with PKCS #7 padding; hands out the two directions.
class DesCbc {
 public:
  DesTransform CreateEncryptor(const std::array<uint8_t, 8>& key, const std::array<uint8_t, 8>& iv) const {
    return DesTransform(DesTransform::Direction::Encrypt, key, iv);
  }
  DesTransform CreateDecryptor(const std::array<uint8_t, 8>& key, const std::array<uint8_t, 8>& iv) const {
    return DesTransform(DesTransform::Direction::Decrypt, key, iv);
  }
};

// Derives the DES key and IV from a pass phrase and salt: MD5 applied
// `iterationsMd5` times per 16-byte block (PBKDF1-MD5 for one block).
class PKCSKeyGenerator {
 public:
  PKCSKeyGenerator() = default;
  PKCSKeyGenerator(const std::string& keystring, const Bytes& salt, int iterationsMd5, int segments);

  DesTransform Generate(const std::string& keystring, const Bytes& salt, int iterationsMd5, int segments);

  const std::array<uint8_t, 8>& Key() const { return key; }
  const std::array<uint8_t, 8>& IV() const { return iv; }
  DesTransform Encryptor() const { return des.CreateEncryptor(key, iv); }
  DesTransform Decryptor() const { return des.CreateDecryptor(key, iv); }

  std::array<uint8_t, 8> key{};
  std::array<uint8_t, 8> iv{};
  DesCbc des;
};
