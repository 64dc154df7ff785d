#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::crypto {

using Bytes = std::vector<uint8_t>;

// The digests that protection and document encryption need.
enum class HashAlgorithm : uint8_t { MD5, SHA1, SHA256, SHA384, SHA512, MD2, MD4 };

// An incremental hash: Update any number of times, then Final, which returns the digest and
// leaves the object ready for a new message.
class Hash {
 public:
  explicit Hash(HashAlgorithm AAlgorithm);
  ~Hash();
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;

  HashAlgorithm Algorithm() const { return FAlgorithm; }
  size_t DigestSize() const;
  void Update(const void* AData, size_t ASize);
  void Update(const Bytes& AData) { Update(AData.data(), AData.size()); }
  Bytes Final();
  // The digest into ADigest, which holds DigestSize() bytes; for loops that hash millions of
  // times and would otherwise allocate a digest each time.
  void Final(uint8_t* ADigest);

  static Bytes Compute(HashAlgorithm AAlgorithm, const void* AData, size_t ASize);
  static Bytes Compute(HashAlgorithm AAlgorithm, const Bytes& AData) {
    return Compute(AAlgorithm, AData.data(), AData.size());
  }
  static size_t DigestSize(HashAlgorithm AAlgorithm);
  // The block length that HMAC pads its key to.
  static size_t BlockSize(HashAlgorithm AAlgorithm);

 private:
  struct State;
  HashAlgorithm FAlgorithm;
  std::unique_ptr<State> FState;
};

// AES with a 16-, 24- or 32-byte key. The data must be a whole number of 16-byte blocks (the
// callers pad); anything else raises platform::ArgumentException, as does a bad key or IV size.
Bytes AesEcbEncrypt(const Bytes& AKey, const Bytes& AData);
Bytes AesEcbDecrypt(const Bytes& AKey, const Bytes& AData);
Bytes AesCbcEncrypt(const Bytes& AKey, const Bytes& AIv, const Bytes& AData);
Bytes AesCbcDecrypt(const Bytes& AKey, const Bytes& AIv, const Bytes& AData);
// AES in cipher feedback mode with an 8-bit window; any data length.
Bytes AesCfb8Encrypt(const Bytes& AKey, const Bytes& AIv, const Bytes& AData);
Bytes AesCfb8Decrypt(const Bytes& AKey, const Bytes& AIv, const Bytes& AData);

// A keyed hash (HMAC) over data given in pieces.
class Hmac {
 public:
  Hmac(HashAlgorithm AAlgorithm, const Bytes& AKey);
  ~Hmac();
  Hmac(const Hmac&) = delete;
  Hmac& operator=(const Hmac&) = delete;

  void Update(const void* AData, size_t ASize) { FInner.Update(AData, ASize); }
  Bytes Final();

 private:
  Hash FInner;
  Bytes FOuterPad;  // the key xor 0x5C, kept for the outer hash
};

// The RC4 stream cipher; encryption and decryption are the same operation. The key stream
// continues across calls of Process.
class Rc4 {
 public:
  explicit Rc4(const Bytes& AKey);  // 1 to 256 key bytes
  ~Rc4();
  Rc4(const Rc4&) = delete;
  Rc4& operator=(const Rc4&) = delete;

  void Process(uint8_t* AData, size_t ASize);
  Bytes Process(const Bytes& AData);

 private:
  struct State;
  std::unique_ptr<State> FState;
};

// Bytes from the operating system's cryptographic random source (getrandom). Raises
// platform::ArgumentException for a count above 1 MiB and platform::IOException when the
// source fails.
Bytes RandomBytes(size_t ACount);

}  // namespace platform::crypto
