#include "platform/crypto/CryptoKey.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

using platform::crypto::Bytes;
using platform::crypto::ReadFully;
using platform::crypto::Wipe;

bool TdxCryptoAlgorithms::GetInfo(const String& AName, int32_t AKeySize, uint32_t& AProviderType,
                                  uint32_t& AAlgorithm) {
  struct Row {
    const char16_t* Name;
    int32_t KeySize;
    uint32_t ProviderType;
    uint32_t Algorithm;
  };
  static constexpr Row kTable[] = {
      {u"RC4", 64, PROV_RSA_FULL, CALG_RC4},        {u"AES", 128, PROV_RSA_AES, CALG_AES_128},
      {u"AES", 192, PROV_RSA_AES, CALG_AES_192},    {u"AES", 256, PROV_RSA_AES, CALG_AES_256},
      {u"SHA1", 160, PROV_RSA_AES, CALG_SHA1},      {u"SHA256", 256, PROV_RSA_AES, CALG_SHA_256},
      {u"SHA384", 384, PROV_RSA_AES, CALG_SHA_384}, {u"SHA512", 512, PROV_RSA_AES, CALG_SHA_512},
  };
  for (const Row& row : kTable) {
    if (AName == row.Name && AKeySize == row.KeySize) {
      AProviderType = row.ProviderType;
      AAlgorithm = row.Algorithm;
      return true;
    }
  }
  return false;
}

bool TdxCryptoAlgorithms::GetHashAlgorithm(uint32_t AAlgorithm, platform::crypto::HashAlgorithm& AResult) {
  using H = platform::crypto::HashAlgorithm;
  switch (AAlgorithm) {
    case CALG_SHA1:
      AResult = H::SHA1;
      return true;
    case CALG_SHA_256:
      AResult = H::SHA256;
      return true;
    case CALG_SHA_384:
      AResult = H::SHA384;
      return true;
    case CALG_SHA_512:
      AResult = H::SHA512;
      return true;
    default:
      return false;
  }
}

int32_t TdxCryptoAlgorithms::AesKeyLength(uint32_t AAlgorithm) {
  switch (AAlgorithm) {
    case CALG_AES_128:
      return 16;
    case CALG_AES_192:
      return 24;
    case CALG_AES_256:
      return 32;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------------------------

TdxCryptoKey::TdxCryptoKey(uint32_t AAlgorithm, const Bytes& AKey)
    : FAlgorithm(AAlgorithm), FKey(AKey), FIV(16, 0) {
  const int32_t length = TdxCryptoAlgorithms::AesKeyLength(AAlgorithm);
  if (length == 0 || AKey.size() != static_cast<size_t>(length)) {
    Wipe(FKey);
    throw platform::ArgumentException(u"The key does not fit its algorithm");
  }
}

TdxCryptoKey::~TdxCryptoKey() {
  Wipe(FKey);
  Wipe(FIV);
}

void TdxCryptoKey::SetIV(const Bytes& AValue) {
  if (AValue.size() != 16) throw platform::ArgumentException(u"The IV must be one block long");
  FIV = AValue;
}

// ---------------------------------------------------------------------------------------------

Bytes TdxCipher::Encrypt(TdxCryptoKey& AKey, const Bytes& AData, bool AFinal) {
  Bytes data = AData;
  if (AFinal && AKey.FChainingMode != TdxCipherChainingMode::CFB) {
    const uint8_t pad = static_cast<uint8_t>(16 - data.size() % 16);
    data.insert(data.end(), pad, pad);
  }
  Bytes result;
  switch (AKey.FChainingMode) {
    case TdxCipherChainingMode::ECB:
      result = platform::crypto::AesEcbEncrypt(AKey.FKey, data);
      break;
    case TdxCipherChainingMode::CBC:
      result = platform::crypto::AesCbcEncrypt(AKey.FKey, AKey.FIV, data);
      if (result.size() >= 16) AKey.FIV.assign(result.end() - 16, result.end());
      break;
    case TdxCipherChainingMode::CFB: {
      result = platform::crypto::AesCfb8Encrypt(AKey.FKey, AKey.FIV, data);
      Bytes next = AKey.FIV;
      next.insert(next.end(), result.begin(), result.end());
      AKey.FIV.assign(next.end() - 16, next.end());
      break;
    }
    default:
      throw platform::ArgumentException(u"Unsupported chaining mode");
  }
  Wipe(data);
  return result;
}

Bytes TdxCipher::Decrypt(TdxCryptoKey& AKey, const Bytes& AData) {
  switch (AKey.FChainingMode) {
    case TdxCipherChainingMode::ECB:
      return platform::crypto::AesEcbDecrypt(AKey.FKey, AData);
    case TdxCipherChainingMode::CBC: {
      Bytes result = platform::crypto::AesCbcDecrypt(AKey.FKey, AKey.FIV, AData);
      if (AData.size() >= 16) AKey.FIV.assign(AData.end() - 16, AData.end());
      return result;
    }
    case TdxCipherChainingMode::CFB: {
      Bytes result = platform::crypto::AesCfb8Decrypt(AKey.FKey, AKey.FIV, AData);
      Bytes next = AKey.FIV;
      next.insert(next.end(), AData.begin(), AData.end());
      AKey.FIV.assign(next.end() - 16, next.end());
      return result;
    }
    default:
      throw platform::ArgumentException(u"Unsupported chaining mode");
  }
}

namespace {
constexpr int64_t kPiece = 64 * 1024;  // a multiple of the block size
}

void TdxCipher::Encrypt(TdxCryptoKey& AKey, platform::Stream& ASource, platform::Stream& ATarget,
                        bool AFinal) {
  Bytes buffer(static_cast<size_t>(kPiece));
  for (;;) {
    const int64_t got = ReadFully(ASource, buffer.data(), kPiece);
    const bool last = got < kPiece;
    Bytes piece(buffer.begin(), buffer.begin() + got);
    if (last && !AFinal && AKey.GetChainingMode() != TdxCipherChainingMode::CFB)
      piece.resize((piece.size() + 15) / 16 * 16, 0);
    const Bytes result = Encrypt(AKey, piece, last && AFinal);
    ATarget.WriteBuffer(result.data(), static_cast<int64_t>(result.size()));
    Wipe(piece);
    if (last) break;
  }
  Wipe(buffer);
}

void TdxCipher::Decrypt(TdxCryptoKey& AKey, platform::Stream& ASource, platform::Stream& ATarget) {
  Bytes buffer(static_cast<size_t>(kPiece));
  for (;;) {
    const int64_t got = ReadFully(ASource, buffer.data(), kPiece);
    if (got == 0) break;
    Bytes piece(buffer.begin(), buffer.begin() + got);
    if (AKey.GetChainingMode() != TdxCipherChainingMode::CFB) piece.resize((piece.size() + 15) / 16 * 16, 0);
    Bytes result = Decrypt(AKey, piece);
    ATarget.WriteBuffer(result.data(), static_cast<int64_t>(result.size()));
    Wipe(result);
    if (got < kPiece) break;
  }
  Wipe(buffer);
}

namespace platform::crypto {

int64_t ReadFully(platform::Stream& AStream, uint8_t* ABuffer, int64_t ACount) {
  int64_t done = 0;
  while (done < ACount) {
    const int64_t got = AStream.Read(ABuffer + done, ACount - done);
    if (got <= 0) break;
    done += got;
  }
  return done;
}

Bytes FixSize(Bytes AData, size_t ASize, uint8_t AFill) {
  AData.resize(ASize, AFill);
  return AData;
}

void Wipe(Bytes& AData) {
  volatile uint8_t* data = AData.data();
  for (size_t i = 0; i < AData.size(); ++i) data[i] = 0;
}

}  // namespace platform::crypto
