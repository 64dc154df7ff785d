/*
 * Wraps Nettle's hashes, AES modes and RC4 in classes and functions that work on byte buffers,
 * builds HMAC on top of the hashes, and draws random bytes from the kernel. Hash holds the context
 * of one algorithm and picks the matching Nettle call at each step; Hmac uses one Hash for the
 * inner pass and a second for the outer. The AES functions check their arguments first, then build
 * an AesContext that relies on those checks. Rejected arguments raise ArgumentException, and a
 * failing random source raises IOException.
 */
#include "platform/crypto/Crypto.h"

#include <nettle/aes.h>
#include <nettle/arcfour.h>
#include <nettle/cbc.h>
#include <nettle/cfb.h>
#include <nettle/md2.h>
#include <nettle/md4.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace platform::crypto {

// The contexts share storage, so only the member matching FAlgorithm may be touched. The
// constructor, Update and Final must all pick the same one.
struct Hash::State {
  union {
    md5_ctx Md5;
    sha1_ctx Sha1;
    sha256_ctx Sha256;
    sha384_ctx Sha384;
    sha512_ctx Sha512;
    md2_ctx Md2;
    md4_ctx Md4;
  };
};

// With no default case, a value outside the enumeration falls out of the switch and reaches the
// throw. A new algorithm needs a case here and in BlockSize, the constructor, Update and Final.
size_t Hash::DigestSize(HashAlgorithm AAlgorithm) {
  switch (AAlgorithm) {
    case HashAlgorithm::MD5:
      return MD5_DIGEST_SIZE;
    case HashAlgorithm::SHA1:
      return SHA1_DIGEST_SIZE;
    case HashAlgorithm::SHA256:
      return SHA256_DIGEST_SIZE;
    case HashAlgorithm::SHA384:
      return SHA384_DIGEST_SIZE;
    case HashAlgorithm::SHA512:
      return SHA512_DIGEST_SIZE;
    case HashAlgorithm::MD2:
      return MD2_DIGEST_SIZE;
    case HashAlgorithm::MD4:
      return MD4_DIGEST_SIZE;
  }
  throw ArgumentException(u"Unknown hash algorithm");
}

// The length Hmac pads its key to, not the length of the result: SHA256 has 64-byte blocks but a
// 32-byte digest.
size_t Hash::BlockSize(HashAlgorithm AAlgorithm) {
  switch (AAlgorithm) {
    case HashAlgorithm::MD5:
      return MD5_BLOCK_SIZE;
    case HashAlgorithm::SHA1:
      return SHA1_BLOCK_SIZE;
    case HashAlgorithm::SHA256:
      return SHA256_BLOCK_SIZE;
    case HashAlgorithm::SHA384:
      return SHA384_BLOCK_SIZE;
    case HashAlgorithm::SHA512:
      return SHA512_BLOCK_SIZE;
    case HashAlgorithm::MD2:
      return MD2_BLOCK_SIZE;
    case HashAlgorithm::MD4:
      return MD4_BLOCK_SIZE;
  }
  throw ArgumentException(u"Unknown hash algorithm");
}

Hash::Hash(HashAlgorithm AAlgorithm) : FAlgorithm(AAlgorithm), FState(std::make_unique<State>()) {
  DigestSize(AAlgorithm);  // rejects values outside the enumeration before any use
  switch (FAlgorithm) {
    case HashAlgorithm::MD5:
      md5_init(&FState->Md5);
      break;
    case HashAlgorithm::SHA1:
      sha1_init(&FState->Sha1);
      break;
    case HashAlgorithm::SHA256:
      sha256_init(&FState->Sha256);
      break;
    case HashAlgorithm::SHA384:
      sha384_init(&FState->Sha384);
      break;
    case HashAlgorithm::SHA512:
      sha512_init(&FState->Sha512);
      break;
    case HashAlgorithm::MD2:
      md2_init(&FState->Md2);
      break;
    case HashAlgorithm::MD4:
      md4_init(&FState->Md4);
      break;
  }
}

// Defaulted here, where State is complete, because unique_ptr needs the full type to delete it.
Hash::~Hash() = default;

size_t Hash::DigestSize() const { return DigestSize(FAlgorithm); }

void Hash::Update(const void* AData, size_t ASize) {
  // An empty update changes nothing, and AData is not looked at, so it may be null when ASize is
  // 0.
  if (ASize == 0) return;
  const auto* data = static_cast<const uint8_t*>(AData);
  switch (FAlgorithm) {
    case HashAlgorithm::MD5:
      md5_update(&FState->Md5, ASize, data);
      break;
    case HashAlgorithm::SHA1:
      sha1_update(&FState->Sha1, ASize, data);
      break;
    case HashAlgorithm::SHA256:
      sha256_update(&FState->Sha256, ASize, data);
      break;
    case HashAlgorithm::SHA384:
      sha384_update(&FState->Sha384, ASize, data);
      break;
    case HashAlgorithm::SHA512:
      sha512_update(&FState->Sha512, ASize, data);
      break;
    case HashAlgorithm::MD2:
      md2_update(&FState->Md2, ASize, data);
      break;
    case HashAlgorithm::MD4:
      md4_update(&FState->Md4, ASize, data);
      break;
  }
}

// Sizes the buffer for the algorithm and lets the pointer overload fill it, which also restarts
// the hash.
Bytes Hash::Final() {
  Bytes digest(DigestSize());
  Final(digest.data());
  return digest;
}

// ADigest must have room for DigestSize() bytes, for example 20 for SHA1.
void Hash::Final(uint8_t* ADigest) {
  const size_t size = DigestSize();
  // Nettle's digest functions reset the context, so the object is ready for the next message.
  switch (FAlgorithm) {
    case HashAlgorithm::MD5:
      md5_digest(&FState->Md5, size, ADigest);
      break;
    case HashAlgorithm::SHA1:
      sha1_digest(&FState->Sha1, size, ADigest);
      break;
    case HashAlgorithm::SHA256:
      sha256_digest(&FState->Sha256, size, ADigest);
      break;
    case HashAlgorithm::SHA384:
      sha384_digest(&FState->Sha384, size, ADigest);
      break;
    case HashAlgorithm::SHA512:
      sha512_digest(&FState->Sha512, size, ADigest);
      break;
    case HashAlgorithm::MD2:
      md2_digest(&FState->Md2, size, ADigest);
      break;
    case HashAlgorithm::MD4:
      md4_digest(&FState->Md4, size, ADigest);
      break;
  }
}

Bytes Hash::Compute(HashAlgorithm AAlgorithm, const void* AData, size_t ASize) {
  Hash hash(AAlgorithm);
  hash.Update(AData, ASize);
  return hash.Final();
}

namespace {

constexpr size_t kAesBlock = AES_BLOCK_SIZE;

// No padding is added anywhere here, so callers bring whole blocks: 32 bytes pass, 20 are refused
// (20 % 16 = 4), and empty data passes.
void CheckAesInput(const Bytes& AKey, const Bytes& AData) {
  if (AKey.size() != 16 && AKey.size() != 24 && AKey.size() != 32)
    throw ArgumentException(u"AES key must be 16, 24 or 32 bytes long");
  if (AData.size() % kAesBlock != 0)
    throw ArgumentException(u"AES data must be a whole number of 16-byte blocks");
}

// The vector is one cipher block whatever the key size, so a 32-byte key still takes 16 bytes.
void CheckIv(const Bytes& AIv) {
  if (AIv.size() != kAesBlock) throw ArgumentException(u"AES initialisation vector must be 16 bytes long");
}

// One key schedule of the size the key asks for; Nettle has a context type per key size.
struct AesContext {
  // Key length in bytes, which also tells which union member is in use.
  size_t KeySize;
  union {
    aes128_ctx Aes128;
    aes192_ctx Aes192;
    aes256_ctx Aes256;
  };
  // Nettle prepares a key differently for each direction, so an object made with AEncrypt true may
  // only call Encrypt, and one made with false only Decrypt. The default case stands for 32 bytes,
  // so CheckAesInput must run first; a shorter key of another length would be read past its end.
  AesContext(const Bytes& AKey, bool AEncrypt) : KeySize(AKey.size()) {
    switch (KeySize) {
      case 16:
        AEncrypt ? aes128_set_encrypt_key(&Aes128, AKey.data())
                 : aes128_set_decrypt_key(&Aes128, AKey.data());
        break;
      case 24:
        AEncrypt ? aes192_set_encrypt_key(&Aes192, AKey.data())
                 : aes192_set_decrypt_key(&Aes192, AKey.data());
        break;
      default:
        AEncrypt ? aes256_set_encrypt_key(&Aes256, AKey.data())
                 : aes256_set_decrypt_key(&Aes256, AKey.data());
        break;
    }
  }
  ~AesContext() { std::memset(&Aes256, 0, sizeof(Aes256)); }  // no key schedule left behind
  AesContext(const AesContext&) = delete;
  AesContext& operator=(const AesContext&) = delete;

  // ALength must be a multiple of 16. Each block is transformed on its own; chaining is the work
  // of the mode functions.
  void Encrypt(size_t ALength, uint8_t* ADst, const uint8_t* ASrc) const {
    switch (KeySize) {
      case 16:
        aes128_encrypt(&Aes128, ALength, ADst, ASrc);
        break;
      case 24:
        aes192_encrypt(&Aes192, ALength, ADst, ASrc);
        break;
      default:
        aes256_encrypt(&Aes256, ALength, ADst, ASrc);
        break;
    }
  }
  void Decrypt(size_t ALength, uint8_t* ADst, const uint8_t* ASrc) const {
    switch (KeySize) {
      case 16:
        aes128_decrypt(&Aes128, ALength, ADst, ASrc);
        break;
      case 24:
        aes192_decrypt(&Aes192, ALength, ADst, ASrc);
        break;
      default:
        aes256_decrypt(&Aes256, ALength, ADst, ASrc);
        break;
    }
  }
};

// Gives AesContext the untyped signature Nettle's mode functions expect, so a single call serves
// all three key sizes.
void EncryptCallback(const void* AContext, size_t ALength, uint8_t* ADst, const uint8_t* ASrc) {
  static_cast<const AesContext*>(AContext)->Encrypt(ALength, ADst, ASrc);
}

void DecryptCallback(const void* AContext, size_t ALength, uint8_t* ADst, const uint8_t* ASrc) {
  static_cast<const AesContext*>(AContext)->Decrypt(ALength, ADst, ASrc);
}

}  // namespace

Bytes AesEcbEncrypt(const Bytes& AKey, const Bytes& AData) {
  CheckAesInput(AKey, AData);
  AesContext aes(AKey, true);
  Bytes result(AData.size());
  // Empty data skips the cipher and returns an empty result; the other modes do the same.
  if (!AData.empty()) aes.Encrypt(AData.size(), result.data(), AData.data());
  return result;
}

Bytes AesEcbDecrypt(const Bytes& AKey, const Bytes& AData) {
  CheckAesInput(AKey, AData);
  AesContext aes(AKey, false);
  Bytes result(AData.size());
  // Padding the caller added before encrypting is still in the result, since the length never
  // changes.
  if (!AData.empty()) aes.Decrypt(AData.size(), result.data(), AData.data());
  return result;
}

// Each block is mixed with the previous ciphertext block before encryption, and the vector stands
// in for the block before the first.
Bytes AesCbcEncrypt(const Bytes& AKey, const Bytes& AIv, const Bytes& AData) {
  CheckAesInput(AKey, AData);
  CheckIv(AIv);
  AesContext aes(AKey, true);
  Bytes iv = AIv;  // cbc_encrypt advances the vector in place
  Bytes result(AData.size());
  if (!AData.empty())
    cbc_encrypt(&aes, EncryptCallback, kAesBlock, iv.data(), AData.size(), result.data(), AData.data());
  return result;
}

// Needs the vector used for encryption; a different one garbles only the first 16 bytes of the
// result.
Bytes AesCbcDecrypt(const Bytes& AKey, const Bytes& AIv, const Bytes& AData) {
  CheckAesInput(AKey, AData);
  CheckIv(AIv);
  AesContext aes(AKey, false);
  Bytes iv = AIv;
  Bytes result(AData.size());
  if (!AData.empty())
    cbc_decrypt(&aes, DecryptCallback, kAesBlock, iv.data(), AData.size(), result.data(), AData.data());
  return result;
}

Bytes AesCfb8Encrypt(const Bytes& AKey, const Bytes& AIv, const Bytes& AData) {
  // Empty data passes the block check, so this tests the key alone. CFB8 works byte by byte and
  // takes any length: 5 bytes in give 5 bytes out.
  CheckAesInput(AKey, Bytes());
  CheckIv(AIv);
  AesContext aes(AKey, true);
  Bytes iv = AIv;
  Bytes result(AData.size());
  if (!AData.empty())
    cfb8_encrypt(&aes, EncryptCallback, kAesBlock, iv.data(), AData.size(), result.data(), AData.data());
  return result;
}

Bytes AesCfb8Decrypt(const Bytes& AKey, const Bytes& AIv, const Bytes& AData) {
  CheckAesInput(AKey, Bytes());
  CheckIv(AIv);
  AesContext aes(AKey, true);  // feedback modes run the block cipher forwards both ways
  // Copied because the mode function shifts ciphertext bytes through the vector as it runs, while
  // AIv belongs to the caller.
  Bytes iv = AIv;
  Bytes result(AData.size());
  if (!AData.empty())
    cfb8_decrypt(&aes, EncryptCallback, kAesBlock, iv.data(), AData.size(), result.data(), AData.data());
  return result;
}

Hmac::Hmac(HashAlgorithm AAlgorithm, const Bytes& AKey) : FInner(AAlgorithm) {
  const size_t block = Hash::BlockSize(AAlgorithm);
  // A key longer than a block is replaced by its digest, then zero-filled to a full block. With
  // SHA256, 100 bytes become 32 and then 64, while a key of exactly 64 bytes is used as it is.
  Bytes key = AKey.size() > block ? Hash::Compute(AAlgorithm, AKey) : AKey;
  key.resize(block, 0);
  Bytes innerPad(block);
  FOuterPad.resize(block);
  for (size_t i = 0; i < block; ++i) {
    innerPad[i] = key[i] ^ 0x36;
    FOuterPad[i] = key[i] ^ 0x5C;
  }
  std::fill(key.begin(), key.end(), 0);
  // The inner hash must take the padded key before any of the message, so this happens in the
  // constructor. The outer pad is kept for Final.
  FInner.Update(innerPad);
  std::fill(innerPad.begin(), innerPad.end(), 0);
}

Hmac::~Hmac() { std::fill(FOuterPad.begin(), FOuterPad.end(), 0); }

// Hashes the outer pad followed by the inner digest. The order matters: swapping the two updates
// would give a different code.
Bytes Hmac::Final() {
  const Bytes inner = FInner.Final();
  Hash outer(FInner.Algorithm());
  outer.Update(FOuterPad);
  outer.Update(inner);
  return outer.Final();
}

struct Rc4::State {
  arcfour_ctx Context;
};

// The length is checked before the key is set, since Nettle takes only keys within these bounds.
Rc4::Rc4(const Bytes& AKey) : FState(std::make_unique<State>()) {
  if (AKey.size() < ARCFOUR_MIN_KEY_SIZE || AKey.size() > ARCFOUR_MAX_KEY_SIZE)
    throw ArgumentException(u"RC4 key must be 1 to 256 bytes long");
  arcfour_set_key(&FState->Context, AKey.size(), AKey.data());
}

Rc4::~Rc4() { std::memset(&FState->Context, 0, sizeof(FState->Context)); }

// Works in place and moves the key stream on, so successive calls continue one stream: 3 bytes and
// then 5 give the same as 8 at once. Encrypting and decrypting are the same operation, each
// starting from a fresh object.
void Rc4::Process(uint8_t* AData, size_t ASize) {
  if (ASize > 0) arcfour_crypt(&FState->Context, ASize, AData, AData);
}

// Leaves AData alone but advances the same key stream as the in-place overload.
Bytes Rc4::Process(const Bytes& AData) {
  Bytes result = AData;
  Process(result.data(), result.size());
  return result;
}

Bytes RandomBytes(size_t ACount) {
  // Caps one request at 1048576 bytes, checked before anything is allocated.
  constexpr size_t kMaxCount = 1u << 20;
  if (ACount > kMaxCount) throw ArgumentException(u"Too many random bytes requested");
  Bytes result(ACount);
  size_t filled = 0;
  while (filled < ACount) {
    // The kernel may deliver fewer bytes than asked, so each round requests just the remainder,
    // behind what is already filled. A count of 0 never gets here.
    const ssize_t got = getrandom(result.data() + filled, ACount - filled, 0);
    if (got < 0) {
      // A signal interrupted the call before it delivered anything; filled is unchanged, so the
      // same request is repeated.
      if (errno == EINTR) continue;
      throw IOException(u"The system's random source failed");
    }
    filled += static_cast<size_t>(got);
  }
  return result;
}

}  // namespace platform::crypto
