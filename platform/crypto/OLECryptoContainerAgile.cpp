/*
 * Implements one encryption scheme in both directions: an XML descriptor carries salts, an
 * encrypted data key and encrypted integrity values, while the package is ciphered in numbered
 * segments under the data key. For reading, LoadEncryptionInfo fills FKeyData and FPasswordKey,
 * CheckPassword turns them into FDataKey, and DecryptPackage checks the keyed hash before it
 * decrypts. For writing, PrepareEncryption makes the salts and keys, EncryptPackage produces the
 * data and the integrity values, and SaveEncryptionInfo writes the descriptor last. FDataKey is
 * shared by all package steps and gets a new IV before each use, so one object serves one
 * operation at a time.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/Format.h"
#include "platform/crypto/CryptoTexts.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/crypto/OLECryptoContainerInternal.h"
#include "platform/crypto/PasswordHashCodeCalculator.h"
#include "platform/xml/XmlReader.h"

using platform::Stream;
using platform::crypto::Bytes;
using platform::crypto::FixSize;
using platform::crypto::HashAlgorithm;
using platform::crypto::Wipe;
using platform::crypto::container::ThrowInternalError;

namespace {

// The block keys that separate the keys derived from one password hash.
const Bytes kVerifierHashInputBlockKey = {0xFE, 0xA7, 0xD2, 0x76, 0x3B, 0x4B, 0x9E, 0x79};
const Bytes kVerifierHashValueBlockKey = {0xD7, 0xAA, 0x0F, 0x6D, 0x30, 0x61, 0x34, 0x4E};
const Bytes kEncryptedKeyValueBlockKey = {0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6};
// This key and the next are hashed with the key data's salt to make an IV under the data key; the
// password hash plays no part in them.
const Bytes kIntegrityKeyBlockKey = {0x5F, 0xB2, 0xAD, 0x01, 0x0C, 0xB9, 0xE1, 0xF6};
const Bytes kIntegrityValueBlockKey = {0xA0, 0x67, 0x7F, 0x02, 0xB2, 0x2C, 0x84, 0x33};

// An encryptedKey element counts only in this namespace. The URI is compared, so the prefix used
// in the descriptor does not matter.
const char16_t* const kPasswordKeyEncryptorNamespace =
    u"http://schemas.microsoft.com/office/2006/keyEncryptor/password";
// A multiple of the 16-byte block (256 blocks), so only the last segment can need padding. Reader
// and writer must agree on it, because the segment number enters each IV.
constexpr int64_t kSegmentSize = 4096;

Bytes Concat(const Bytes& A, const Bytes& B) {
  Bytes result = A;
  result.insert(result.end(), B.begin(), B.end());
  return result;
}

// Shifts keep the byte order independent of the machine: 258 gives 02 01 00 00.
Bytes LittleEndian32(uint32_t AValue) {
  return {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8), static_cast<uint8_t>(AValue >> 16),
          static_cast<uint8_t>(AValue >> 24)};
}

// A decimal attribute within [AMin, AMax]; anything else is a damaged descriptor.
uint32_t ParseNumber(const std::optional<String>& AText, uint32_t AMin, uint32_t AMax) {
  // Ten digits at most keep the 64-bit sum from overflowing, so the range test sees the true
  // value: "4294967296" is refused for a maximum of UINT32_MAX instead of wrapping to 0.
  if (!AText || AText->empty() || AText->size() > 10) ThrowInternalError();
  uint64_t value = 0;
  for (Char c : *AText) {
    if (c < u'0' || c > u'9') ThrowInternalError();
    value = value * 10 + static_cast<uint64_t>(c - u'0');
  }
  if (value < AMin || value > AMax) ThrowInternalError();
  return static_cast<uint32_t>(value);
}

// A missing attribute and malformed text end in the same error, so callers need not tell them
// apart.
Bytes ParseBase64(const std::optional<String>& AText) {
  if (!AText) ThrowInternalError();
  try {
    return platform::Base64Decode(*AText);
  } catch (const platform::ConvertException&) {
    ThrowInternalError();
  }
}

// Rounds the length up to whole blocks with zeros: 20 bytes become (20 + 15) / 16 * 16 = 32, 32
// stay 32, and empty stays empty. Nothing marks where the padding starts, so whoever reads the
// data back must know the real length from elsewhere.
Bytes PadToBlocks(Bytes AData, int32_t ABlockSize) {
  const size_t block = static_cast<size_t>(ABlockSize);
  AData.resize((AData.size() + block - 1) / block * block, 0);
  return AData;
}

}  // namespace

// Callers change the limit by assigning through the reference. No lock guards it, so set it before
// other threads load packages. Only loading consults it.
uint32_t& TdxOLECryptoContainerEncryptorAgile::MaxSpinCount() {
  static uint32_t limit = 10000000;
  return limit;
}

std::unique_ptr<TdxOLECryptoContainerEncryptor> TdxOLECryptoContainerEncryptorAgile::Create() {
  return std::make_unique<TdxOLECryptoContainerEncryptorAgile>();
}

TdxOLECryptoContainerEncryptorAgile::~TdxOLECryptoContainerEncryptorAgile() = default;

// The stream must already stand behind the version, which is not read here. A load that throws can
// leave some fields filled, so the object must not be used after a failure.
void TdxOLECryptoContainerEncryptorAgile::LoadEncryptionInfo(Stream& AStream) {
  platform::crypto::container::ReadUInt32(AStream);  // reserved
  const Bytes descriptor =
      platform::crypto::container::ReadBytes(AStream, AStream.Size() - AStream.Position());

  // Every limit is checked here, before anything is hashed or allocated for the package.
  const auto readParameters = [](const platform::XmlReader& AReader, TKeyParameters& AParameters) {
    AParameters.Salt = ParseBase64(AReader.GetAttribute(u"saltValue"));
    // CheckPassword cuts the decrypted verifier to the salt's length, so an empty salt would leave
    // nothing of it to check.
    if (AParameters.Salt.empty() || AParameters.Salt.size() > 65536) ThrowInternalError();
    // A missing attribute means CBC; a mode other than the two named here is refused, not replaced
    // by a default.
    const std::optional<String> chaining = AReader.GetAttribute(u"cipherChaining");
    if (!chaining || *chaining == u"ChainingModeCBC")
      AParameters.ChainingMode = TdxCipherChainingMode::CBC;
    else if (*chaining == u"ChainingModeCFB")
      AParameters.ChainingMode = TdxCipherChainingMode::CFB;
    else
      ThrowInternalError();
    AParameters.BlockSize = static_cast<int32_t>(ParseNumber(AReader.GetAttribute(u"blockSize"), 16, 16));
    AParameters.KeyBits = static_cast<int32_t>(ParseNumber(AReader.GetAttribute(u"keyBits"), 128, 256));
    const String cipher = AReader.GetAttribute(u"cipherAlgorithm").value_or(u"AES");
    // The range above still lets through sizes such as 200 bits, which no AES key has. The
    // comparison with the algorithm's own key length makes sure that KeyBits and CipherAlgorithm
    // agree, since later code cuts keys to KeyBits / 8 bytes.
    if (!TdxCryptoAlgorithms::GetInfo(cipher, AParameters.KeyBits, AParameters.ProviderType,
                                      AParameters.CipherAlgorithm) ||
        TdxCryptoAlgorithms::AesKeyLength(AParameters.CipherAlgorithm) * 8 != AParameters.KeyBits)
      ThrowInternalError();
    const String hash = AReader.GetAttribute(u"hashAlgorithm").value_or(u"SHA1");
    // Counted in bytes, while the lookup below takes bits: 64 becomes 512.
    AParameters.HashSize = ParseNumber(AReader.GetAttribute(u"hashSize"), 1, 64);
    uint32_t providerType = 0, hashAlgorithm = 0;
    if (!TdxCryptoAlgorithms::GetInfo(hash, static_cast<int32_t>(AParameters.HashSize * 8), providerType,
                                      hashAlgorithm) ||
        !TdxCryptoAlgorithms::GetHashAlgorithm(hashAlgorithm, AParameters.HashAlgorithm))
      ThrowInternalError();
  };

  // The first element of each kind wins; the flags make later duplicates pass unread.
  bool haveKeyData = false, havePasswordKey = false, haveIntegrity = false;
  try {
    platform::XmlReader reader(descriptor.data(), descriptor.size());
    // The local names of the elements now open, outermost first. Matching the whole path and its
    // depth keeps an element of the same name elsewhere in the tree from being taken.
    std::vector<String> path;
    while (reader.Read()) {
      if (reader.NodeType() == platform::XmlNodeType::EndElement) {
        if (!path.empty()) path.pop_back();
        continue;
      }
      if (reader.NodeType() != platform::XmlNodeType::Element) continue;
      path.push_back(reader.LocalName());
      const size_t depth = path.size();
      if (depth == 2 && path[0] == u"encryption" && path[1] == u"keyData" && !haveKeyData) {
        readParameters(reader, FKeyData);
        haveKeyData = true;
      } else if (depth == 2 && path[0] == u"encryption" && path[1] == u"dataIntegrity" && !haveIntegrity) {
        FEncryptedHmacKey = ParseBase64(reader.GetAttribute(u"encryptedHmacKey"));
        FEncryptedHmacValue = ParseBase64(reader.GetAttribute(u"encryptedHmacValue"));
        haveIntegrity = true;
      } else if (depth == 4 && path[0] == u"encryption" && path[1] == u"keyEncryptors" &&
                 path[2] == u"keyEncryptor" && path[3] == u"encryptedKey" &&
                 reader.NamespaceURI() == kPasswordKeyEncryptorNamespace && !havePasswordKey) {
        readParameters(reader, FPasswordKey);
        // The full 32-bit range is accepted here so that a count above the limit reaches the next
        // test and is reported as unsupported encryption, not as damage.
        FSpinCount = ParseNumber(reader.GetAttribute(u"spinCount"), 0, UINT32_MAX);
        if (FSpinCount > MaxSpinCount()) {
          RegisterCryptoTexts();
          throw EdxOLECryptoContainerError(
              platform::Format(GetResourceString(sdxOleCryptoContainerUnsupportedEncryptor), {kID}));
        }
        FEncryptedVerifierHashInput = ParseBase64(reader.GetAttribute(u"encryptedVerifierHashInput"));
        FEncryptedVerifierHashValue = ParseBase64(reader.GetAttribute(u"encryptedVerifierHashValue"));
        FEncryptedKeyValue = ParseBase64(reader.GetAttribute(u"encryptedKeyValue"));
        havePasswordKey = true;
      }
      // An element closed in its own tag brings no EndElement, so its name is removed here.
      // Otherwise a dataIntegrity after an empty keyData would appear at depth 3 and be missed.
      if (reader.IsEmptyElement()) path.pop_back();
    }
  } catch (const platform::XmlException&) {
    ThrowInternalError();
  }
  // Without the integrity values a changed package could not be told from a sound one.
  if (!haveKeyData || !havePasswordKey || !haveIntegrity) ThrowInternalError();
  TakeKeyDataSettings();
}

// These are copies, so the call must be repeated whenever FKeyData changes; both loading and
// PrepareEncryption end their setup of the parameters with it.
void TdxOLECryptoContainerEncryptorAgile::TakeKeyDataSettings() {
  FSalt = FKeyData.Salt;
  FHashAlgorithm = FKeyData.HashAlgorithm;
  FChainingMode = FKeyData.ChainingMode;
  FCipherAlgorithm = FKeyData.CipherAlgorithm;
  FProviderType = FKeyData.ProviderType;
  FKeySize = FKeyData.KeyBits;
  FBlockSize = FKeyData.BlockSize;
}

std::unique_ptr<TdxCryptoKey> TdxOLECryptoContainerEncryptorAgile::PasswordBlockKey(
    const Bytes& APasswordHash, const Bytes& ABlockKey) const {
  // A hash longer than the key is cut and a shorter one is filled with 0x36: for a 32-byte key,
  // SHA-512's 64 bytes lose half, while SHA-1's 20 bytes gain 12.
  Bytes key = FixSize(HashBytes(FPasswordKey.HashAlgorithm, Concat(APasswordHash, ABlockKey)),
                      static_cast<size_t>(FPasswordKey.KeyBits / 8), 0x36);
  auto cryptoKey = std::make_unique<TdxCryptoKey>(FPasswordKey.CipherAlgorithm, key);
  Wipe(key);
  cryptoKey->SetChainingMode(FPasswordKey.ChainingMode);
  // All values under the password share this IV and differ by key. Under the data key it is the
  // other way round: one key, with an IV for each value or segment.
  cryptoKey->SetIV(FixSize(FPasswordKey.Salt, static_cast<size_t>(FPasswordKey.BlockSize), 0x36));
  return cryptoKey;
}

bool TdxOLECryptoContainerEncryptorAgile::CheckPassword(const String& APassword) {
  // Dropping the old key first means that a rejected password cannot leave the key of an earlier
  // one in place.
  FDataKey.reset();
  platform::crypto::Hash hash(FPasswordKey.HashAlgorithm);
  Bytes passwordHash = TdxPasswordHashCodeCalculator::CalculatePasswordHash(APassword, FPasswordKey.Salt,
                                                                            true, hash, FSpinCount);
  const auto decrypt = [&](const Bytes& ABlockKey, const Bytes& AValue) {
    // A new key object for each value starts the chaining from the salt again, so the order of the
    // calls does not matter.
    return TdxCipher::Decrypt(*PasswordBlockKey(passwordHash, ABlockKey),
                              PadToBlocks(AValue, FPasswordKey.BlockSize));
  };
  Bytes input = decrypt(kVerifierHashInputBlockKey, FEncryptedVerifierHashInput);
  // A 20-byte salt shows why: its verifier is stored as 32 bytes, and the 12 bytes of padding must
  // not be hashed. The minimum keeps a shorter value from being extended with zeros.
  input.resize(std::min(input.size(), FPasswordKey.Salt.size()));  // the input is as long as the salt
  const Bytes inputHash = HashBytes(FPasswordKey.HashAlgorithm, input);
  // The decrypted hash comes in whole blocks, 32 bytes for SHA-1's 20, so both sides are brought
  // to HashSize before they are compared.
  const Bytes expected =
      FixSize(decrypt(kVerifierHashValueBlockKey, FEncryptedVerifierHashValue), FPasswordKey.HashSize, 0);
  bool accepted = FixSize(inputHash, FPasswordKey.HashSize, 0) == expected;
  if (accepted) {
    Bytes key = decrypt(kEncryptedKeyValueBlockKey, FEncryptedKeyValue);
    const size_t length = static_cast<size_t>(FKeyData.KeyBits / 8);
    // A stored key that is too short counts as a failed password even though the verifier matched,
    // because no usable data key can be made from it.
    if (key.size() >= length) {
      key.resize(length);
      FDataKey = std::make_unique<TdxCryptoKey>(FKeyData.CipherAlgorithm, key);
      FDataKey->SetChainingMode(FKeyData.ChainingMode);
    } else {
      accepted = false;
    }
    Wipe(key);
  }
  Wipe(passwordHash);
  Wipe(input);
  return accepted;
}

// Needs FDataKey, which the caller checks. The HMAC key and the expected hash are both encrypted
// under the data key, so this can run only after a password was accepted.
void TdxOLECryptoContainerEncryptorAgile::VerifyDataIntegrity(Stream& ASource) {
  const auto decrypt = [this](const Bytes& ABlockKey, const Bytes& AValue) {
    FDataKey->SetIV(FixSize(HashBytes(FKeyData.HashAlgorithm, Concat(FKeyData.Salt, ABlockKey)),
                            static_cast<size_t>(FKeyData.BlockSize), 0x36));
    return TdxCipher::Decrypt(*FDataKey, PadToBlocks(AValue, FKeyData.BlockSize));
  };
  Bytes key = decrypt(kIntegrityKeyBlockKey, FEncryptedHmacKey);
  Bytes expected = decrypt(kIntegrityValueBlockKey, FEncryptedHmacValue);
  // Decrypted values may carry block padding, so longer ones are cut to the hash size; shorter
  // ones cannot be genuine and count as damage.
  if (key.size() < FKeyData.HashSize || expected.size() < FKeyData.HashSize) ThrowInternalError();
  key.resize(FKeyData.HashSize);
  expected.resize(FKeyData.HashSize);

  // The keyed hash covers the whole encrypted stream, its size field included.
  platform::crypto::Hmac hmac(FKeyData.HashAlgorithm, key);
  Wipe(key);
  // The hash starts at byte 0 wherever the caller stands. The position is put back afterwards
  // because decryption then reads on from there.
  const int64_t position = ASource.Position();
  ASource.SetPosition(0);
  std::vector<uint8_t> buffer(64 * 1024);
  for (;;) {
    const int64_t got =
        platform::crypto::ReadFully(ASource, buffer.data(), static_cast<int64_t>(buffer.size()));
    if (got <= 0) break;
    hmac.Update(buffer.data(), static_cast<size_t>(got));
  }
  ASource.SetPosition(position);
  if (hmac.Final() != expected) ThrowInternalError();
}

// The integrity check comes first so that no plain data from an altered package reaches the
// target. It reads the source once in full before decryption, so the source must be seekable.
void TdxOLECryptoContainerEncryptorAgile::DecryptPackage(Stream& ASource, Stream& ATarget) {
  if (!FDataKey) ThrowInternalError();
  VerifyDataIntegrity(ASource);
  TdxOLECryptoContainerEncryptor::DecryptPackage(ASource, ATarget);
}

// Each segment is decrypted on its own, with an IV hashed from the key data's salt and the
// segment's number, counted from 0 exactly as in EncryptData.
void TdxOLECryptoContainerEncryptorAgile::DecryptData(Stream& ASource, Stream& ATarget) {
  if (!FDataKey) ThrowInternalError();
  Bytes segment(static_cast<size_t>(kSegmentSize));
  for (uint32_t index = 0;; ++index) {
    // Reading must fill the segment unless the stream ends: a short piece in the middle would end
    // the loop early and leave the rest undecrypted.
    const int64_t got = platform::crypto::ReadFully(ASource, segment.data(), kSegmentSize);
    if (got <= 0) break;
    FDataKey->SetIV(FixSize(HashBytes(FKeyData.HashAlgorithm, Concat(FKeyData.Salt, LittleEndian32(index))),
                            static_cast<size_t>(FKeyData.BlockSize), 0x36));
    Bytes plain = TdxCipher::Decrypt(
        *FDataKey, PadToBlocks(Bytes(segment.begin(), segment.begin() + got), FKeyData.BlockSize));
    // Writes as many bytes as were read, which still includes the writer's padding. A 5000-byte
    // package is stored as 4096 + 912 = 5008 bytes, and only the size field in front tells that
    // the last 8 do not belong to it.
    ATarget.WriteBuffer(plain.data(), got);
    Wipe(plain);
    if (got < kSegmentSize) break;
  }
}

// --- writing ---------------------------------------------------------------------------------------

namespace {

// What a new package is encrypted with: AES-256 in CBC mode, SHA-512, 100,000 rounds.
constexpr uint32_t kWriteSpinCount = 100000;
// Equal to the block size, so the salt serves as a whole IV without fill bytes, and the verifier
// of the same length needs no padding.
constexpr size_t kWriteSaltSize = 16;

}  // namespace

// Makes everything that depends on the password and leaves FDataKey ready for EncryptPackage. The
// password only protects the data key, which is itself random.
void TdxOLECryptoContainerEncryptorAgile::PrepareEncryption(const String& APassword) {
  for (TKeyParameters* parameters : {&FKeyData, &FPasswordKey}) {
    // Runs once for each parameter set, so the key data and the password key get separate salts.
    parameters->Salt = platform::crypto::GenerateSaltBytes(kWriteSaltSize);
    parameters->HashAlgorithm = HashAlgorithm::SHA512;
    parameters->HashSize = platform::crypto::Hash::DigestSize(HashAlgorithm::SHA512);
    // SaveEncryptionInfo writes the cipher, chaining and hash names as fixed text, so a change to
    // these settings must be made there too.
    parameters->ChainingMode = TdxCipherChainingMode::CBC;
    parameters->ProviderType = TdxCryptoAlgorithms::PROV_RSA_AES;
    parameters->CipherAlgorithm = TdxCryptoAlgorithms::CALG_AES_256;
    parameters->BlockSize = 16;
    parameters->KeyBits = 256;
  }
  FSpinCount = kWriteSpinCount;
  TakeKeyDataSettings();

  platform::crypto::Hash hash(FPasswordKey.HashAlgorithm);
  Bytes passwordHash = TdxPasswordHashCodeCalculator::CalculatePasswordHash(APassword, FPasswordKey.Salt,
                                                                            true, hash, FSpinCount);
  const auto encrypt = [&](const Bytes& ABlockKey, const Bytes& AValue) {
    return TdxCipher::Encrypt(*PasswordBlockKey(passwordHash, ABlockKey),
                              PadToBlocks(AValue, FPasswordKey.BlockSize), false);
  };
  // As long as the salt, because CheckPassword cuts the decrypted verifier to that length before
  // hashing it.
  Bytes verifier = platform::crypto::RandomBytes(FPasswordKey.Salt.size());
  FEncryptedVerifierHashInput = encrypt(kVerifierHashInputBlockKey, verifier);
  FEncryptedVerifierHashValue =
      encrypt(kVerifierHashValueBlockKey, HashBytes(FPasswordKey.HashAlgorithm, verifier));
  Bytes dataKey = platform::crypto::RandomBytes(static_cast<size_t>(FKeyData.KeyBits / 8));
  FEncryptedKeyValue = encrypt(kEncryptedKeyValueBlockKey, dataKey);
  FDataKey = std::make_unique<TdxCryptoKey>(FKeyData.CipherAlgorithm, dataKey);
  FDataKey->SetChainingMode(FKeyData.ChainingMode);
  // Integrity values of an earlier package would not fit the new key. Empty ones make
  // SaveEncryptionInfo refuse until EncryptPackage has run.
  FEncryptedHmacKey.clear();
  FEncryptedHmacValue.clear();
  Wipe(dataKey);
  Wipe(verifier);
  Wipe(passwordHash);
}

// The mirror of DecryptData, with the same numbering and IVs. The output is whole blocks, up to 15
// bytes longer than the source; an empty source writes nothing.
void TdxOLECryptoContainerEncryptorAgile::EncryptData(Stream& ASource, Stream& ATarget) {
  if (!FDataKey) ThrowInternalError();
  Bytes segment(static_cast<size_t>(kSegmentSize));
  for (uint32_t index = 0;; ++index) {
    const int64_t got = platform::crypto::ReadFully(ASource, segment.data(), kSegmentSize);
    if (got <= 0) break;
    FDataKey->SetIV(FixSize(HashBytes(FKeyData.HashAlgorithm, Concat(FKeyData.Salt, LittleEndian32(index))),
                            static_cast<size_t>(FKeyData.BlockSize), 0x36));
    Bytes plain = PadToBlocks(Bytes(segment.begin(), segment.begin() + got), FKeyData.BlockSize);
    const Bytes encrypted = TdxCipher::Encrypt(*FDataKey, plain, false);
    ATarget.WriteBuffer(encrypted.data(), static_cast<int64_t>(encrypted.size()));
    Wipe(plain);
    if (got < kSegmentSize) break;
  }
  Wipe(segment);
}

// The encrypted package is held in memory as a whole, and the target is written only at the end,
// once the integrity values are ready.
void TdxOLECryptoContainerEncryptorAgile::EncryptPackage(Stream& ASource, Stream& ATarget) {
  if (!FDataKey) ThrowInternalError();
  // The keyed hash covers the encrypted stream, so the stream is made first and hashed whole.
  platform::MemoryStream encrypted;
  TdxOLECryptoContainerEncryptor::EncryptPackage(ASource, encrypted);
  // As long as the hash, the length to which VerifyDataIntegrity cuts the decrypted key.
  Bytes hmacKey = platform::crypto::RandomBytes(FKeyData.HashSize);
  platform::crypto::Hmac hmac(FKeyData.HashAlgorithm, hmacKey);
  hmac.Update(encrypted.Data().data(), encrypted.Data().size());
  const Bytes hmacValue = hmac.Final();
  const auto encrypt = [this](const Bytes& ABlockKey, const Bytes& AValue) {
    // Must derive the IV as VerifyDataIntegrity does, or the stored values decrypt to something
    // else and the package is refused as damaged.
    FDataKey->SetIV(FixSize(HashBytes(FKeyData.HashAlgorithm, Concat(FKeyData.Salt, ABlockKey)),
                            static_cast<size_t>(FKeyData.BlockSize), 0x36));
    return TdxCipher::Encrypt(*FDataKey, PadToBlocks(AValue, FKeyData.BlockSize), false);
  };
  FEncryptedHmacKey = encrypt(kIntegrityKeyBlockKey, hmacKey);
  FEncryptedHmacValue = encrypt(kIntegrityValueBlockKey, hmacValue);
  Wipe(hmacKey);
  ATarget.WriteBuffer(encrypted.Data().data(), static_cast<int64_t>(encrypted.Data().size()));
}

// Writes the reserved value and the descriptor but not the version, which must already be in the
// stream. The fixed algorithm names fit only parameters made by PrepareEncryption.
void TdxOLECryptoContainerEncryptorAgile::SaveEncryptionInfo(Stream& AStream) {
  // The integrity values come from the encrypted package: it is written first.
  if (FEncryptedHmacKey.empty() || FEncryptedHmacValue.empty()) ThrowInternalError();
  const auto parameters = [](const TKeyParameters& AParameters) {
    return platform::ToUtf8(platform::Format(
        u"saltSize=\"%d\" blockSize=\"%d\" keyBits=\"%d\" hashSize=\"%d\" cipherAlgorithm=\"AES\" "
        u"cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" saltValue=\"%s\"",
        {static_cast<int32_t>(AParameters.Salt.size()), AParameters.BlockSize, AParameters.KeyBits,
         static_cast<int32_t>(AParameters.HashSize), platform::Base64Encode(AParameters.Salt)}));
  };
  // Base64 text contains no character that XML needs escaped, so the values go into the attributes
  // as they are.
  const auto base64 = [](const Bytes& AValue) { return platform::ToUtf8(platform::Base64Encode(AValue)); };
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
      "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
      "<keyData " +
      parameters(FKeyData) + "/><dataIntegrity encryptedHmacKey=\"" + base64(FEncryptedHmacKey) +
      "\" encryptedHmacValue=\"" + base64(FEncryptedHmacValue) +
      "\"/><keyEncryptors><keyEncryptor "
      "uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\"><p:encryptedKey spinCount=\"" +
      std::to_string(FSpinCount) + "\" " + parameters(FPasswordKey) + " encryptedVerifierHashInput=\"" +
      base64(FEncryptedVerifierHashInput) + "\" encryptedVerifierHashValue=\"" +
      base64(FEncryptedVerifierHashValue) + "\" encryptedKeyValue=\"" + base64(FEncryptedKeyValue) +
      "\"/></keyEncryptor></keyEncryptors></encryption>";
  platform::crypto::container::WriteUInt32(AStream, 0x40);  // reserved
  AStream.WriteBuffer(xml.data(), static_cast<int64_t>(xml.size()));
}
