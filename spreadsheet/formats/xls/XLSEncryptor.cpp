/*
 * Encrypts and decrypts workbook bytes with RC4 and reads or writes the parameters that FILEPASS
 * keeps for it. One factory picks a scheme from the major version of a FILEPASS body, the other
 * from a scheme name, with a fresh salt and verifier. Both schemes turn the password and salt into
 * FPasswordHash, and CreateBlockKey turns that hash and a block number into a key; the shared base
 * class uses those keys for the password check and the data alike. An encryptor built from
 * FILEPASS bytes needs a successful CheckPassword before Decrypt, while one built from a password
 * is ready at once.
 */
#include "spreadsheet/formats/xls/XLSEncryptor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/Localizer.h"
#include "platform/crypto/PasswordHashCodeCalculator.h"
#include "spreadsheet/formats/xls/XLSTexts.h"
#include "spreadsheet/formats/xls/XLSTypes.h"
#include "spreadsheet/model/CoreTexts.h"

using platform::crypto::Bytes;
using platform::crypto::Hash;
using platform::crypto::HashAlgorithm;
using platform::crypto::Rc4;

namespace {

// Being noreturn lets callers use it as the last statement of a function with a result, as
// dxXLSCreateEncryptor does. The texts are registered first so that the lookup of the message
// finds them.
[[noreturn]] void Unsupported() {
  RegisterSpreadSheetXLSTexts();
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxXLSUnsupportedEncryptionAlgorithm));
}

[[noreturn]] void Damaged() {
  RegisterSpreadSheetCoreTexts();
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

// Little-endian. The top byte is widened to unsigned before its shift, as a byte of 0x80 or more
// would otherwise run into the sign bit of an int.
uint32_t Dword(const uint8_t* AData) {
  return AData[0] | (AData[1] << 8) | (AData[2] << 16) | (static_cast<uint32_t>(AData[3]) << 24);
}

// The password as UTF-16 with the low byte first and no terminator: "a" gives 61 00. ALimit counts
// characters, so the result has at most twice as many bytes.
Bytes PasswordBytes(const String& APassword, size_t ALimit) {
  Bytes result;
  const size_t count = std::min(APassword.size(), ALimit);
  result.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    result.push_back(static_cast<uint8_t>(APassword[i] & 0xFF));
    result.push_back(static_cast<uint8_t>(APassword[i] >> 8));
  }
  return result;
}

void AppendBlock(Bytes& AData, uint32_t ABlock) {
  for (int i = 0; i < 4; ++i) AData.push_back(static_cast<uint8_t>(ABlock >> (8 * i)));
}

}  // namespace

const String& dxXLSStrongEncryptionScheme() {
  static const String name = u"RC4 CryptoAPI";
  return name;
}

String dxXLSStrongEncryptionScheme(HashAlgorithm AHashAlgorithm, int32_t AKeySize) {
  if (AHashAlgorithm == HashAlgorithm::SHA1 && AKeySize == 128) return dxXLSStrongEncryptionScheme();
  String result =
      dxXLSStrongEncryptionScheme() + (AHashAlgorithm == HashAlgorithm::MD5 ? u" MD5 " : u" SHA-1 ");
  for (char c : std::to_string(AKeySize)) result += static_cast<Char>(c);
  return result;
}

String& dxXLSDefaultEncryptionPassword() {
  static String password = u"VelvetSweatshop";
  return password;
}

// --- TdxXLSCustomEncryptor ------------------------------------------------------------------

void TdxXLSCustomEncryptor::SkipTo(int64_t APosition) {
  // RC4 can only run forward. Within the current block the gap is discarded; another block, a
  // missing key or a step back starts the block's key afresh. From position 100, going to 300
  // discards 200 bytes, while going to 1030 makes the key of block 1 and discards 6.
  const int64_t block = APosition / 1024;
  uint8_t scratch[1024];
  int64_t discard;
  if (block != FBlockNumber || !FKey || APosition < FPosition) {
    FBlockNumber = block;
    FKey = CreateBlockKey(static_cast<uint32_t>(block));
    discard = APosition % 1024;
  } else {
    discard = APosition - FPosition;
  }
  while (discard > 0) {
    const int64_t step = std::min<int64_t>(discard, sizeof scratch);
    // This call serves to advance the key stream; what it leaves in scratch is thrown away.
    FKey->Process(scratch, static_cast<size_t>(step));
    discard -= step;
  }
  FPosition = APosition;
}

void TdxXLSCustomEncryptor::Decrypt(uint8_t* AData, int64_t APosition, int64_t ACount) {
  if (ACount <= 0) return;
  SkipTo(APosition);
  while (ACount > 0) {
    // A step ends at a block's edge at the latest: 100 bytes at position 1000 are done as 24 bytes
    // with the key of block 0 and 76 with that of block 1.
    const int64_t room = 1024 - APosition % 1024;
    const int64_t step = std::min(room, ACount);
    FKey->Process(AData, static_cast<size_t>(step));
    AData += step;
    APosition += step;
    ACount -= step;
    // A call that ends exactly on an edge also gets the next key, which keeps FKey, FBlockNumber
    // and FPosition in agreement: after position 1024 the key of block 1 stands unused, and
    // SkipTo(1024) discards nothing.
    if (ACount > 0 || APosition % 1024 == 0) {
      FBlockNumber = APosition / 1024;
      FKey = CreateBlockKey(static_cast<uint32_t>(FBlockNumber));
    }
  }
  FPosition = APosition;
}

bool TdxXLSCustomEncryptor::CheckVerifier(HashAlgorithm AAlgorithm) {
  // One key stream runs over the verifier and then over its hash, so the two calls must keep this
  // order. Copies are decrypted because the stored bytes are needed for further tries and for
  // Save.
  std::unique_ptr<Rc4> key = CreateBlockKey(0);
  Bytes verifier = FEncryptedVerifier, verifierHash = FEncryptedVerifierHash;
  key->Process(verifier.data(), verifier.size());
  key->Process(verifierHash.data(), verifierHash.size());
  const Bytes expected = Hash::Compute(AAlgorithm, verifier);
  // Drops any data key, so that the next SkipTo makes one from the password hash just tested.
  // After a failed check that hash belongs to the wrong password, so the last check before Decrypt
  // has to be one that succeeded.
  FBlockNumber = -1;
  FKey.reset();
  // A stored hash may be longer than the digest, and then its first bytes count; a shorter one
  // fails.
  return verifierHash.size() >= expected.size() &&
         std::equal(expected.begin(), expected.end(), verifierHash.begin());
}

// --- TdxXLSStandardEncryptor ----------------------------------------------------------------

TdxXLSStandardEncryptor::TdxXLSStandardEncryptor(const uint8_t* AData, size_t ASize) {
  // Two bytes of minor version, then salt, verifier and verifier hash of 16 bytes each.
  if (ASize < 2 + 48) Damaged();
  if ((AData[0] | (AData[1] << 8)) != 1) Unsupported();
  FSalt.assign(AData + 2, AData + 18);
  FEncryptedVerifier.assign(AData + 18, AData + 34);
  FEncryptedVerifierHash.assign(AData + 34, AData + 50);
}

TdxXLSStandardEncryptor::TdxXLSStandardEncryptor(const String& APassword) {
  FSalt = GenerateSaltBytes(16);
  Bytes verifier = GenerateSaltBytes(16);
  // Needs FSalt, and must come before CreateBlockKey, which reads the password hash made here.
  DeriveHash(APassword);
  Bytes verifierHash = Hash::Compute(HashAlgorithm::MD5, verifier);
  std::unique_ptr<Rc4> key = CreateBlockKey(0);
  // Same key and same order as in CheckVerifier, which undoes these two calls. The verifier is
  // hashed above while still plain.
  key->Process(verifier.data(), verifier.size());
  key->Process(verifierHash.data(), verifierHash.size());
  FEncryptedVerifier = std::move(verifier);
  FEncryptedVerifierHash = std::move(verifierHash);
}

void TdxXLSStandardEncryptor::DeriveHash(const String& APassword) {
  // Only the first 255 characters of a password count in this scheme.
  const Bytes h0 = Hash::Compute(HashAlgorithm::MD5, PasswordBytes(APassword, 255));
  // Sixteen rounds of 5 hash bytes and 16 salt bytes, 336 bytes in all, go into the second MD5.
  Bytes repeated;
  repeated.reserve(16 * 21);
  for (int i = 0; i < 16; ++i) {
    repeated.insert(repeated.end(), h0.begin(), h0.begin() + 5);
    repeated.insert(repeated.end(), FSalt.begin(), FSalt.end());
  }
  FPasswordHash = Hash::Compute(HashAlgorithm::MD5, repeated);
  FBlockNumber = -1;
  FKey.reset();
}

bool TdxXLSStandardEncryptor::CheckPassword(const String& APassword) {
  DeriveHash(APassword);
  return CheckVerifier(HashAlgorithm::MD5);
}

std::unique_ptr<Rc4> TdxXLSStandardEncryptor::CreateBlockKey(uint32_t ABlock) const {
  // Five bytes of the password hash and four of the block number are hashed, and the whole 16-byte
  // digest is the key. DeriveHash must have run before, as an empty hash has no five bytes to
  // take.
  Bytes data(FPasswordHash.begin(), FPasswordHash.begin() + 5);
  AppendBlock(data, ABlock);
  return std::make_unique<Rc4>(Hash::Compute(HashAlgorithm::MD5, data));
}

void TdxXLSStandardEncryptor::Save(std::vector<uint8_t>& ABody) const {
  ABody.push_back(1);  // minor version
  ABody.push_back(0);
  ABody.insert(ABody.end(), FSalt.begin(), FSalt.end());
  ABody.insert(ABody.end(), FEncryptedVerifier.begin(), FEncryptedVerifier.end());
  ABody.insert(ABody.end(), FEncryptedVerifierHash.begin(), FEncryptedVerifierHash.end());
}

// --- TdxXLSStrongEncryptor ------------------------------------------------------------------

TdxXLSStrongEncryptor::TdxXLSStrongEncryptor(const uint8_t* AData, size_t ASize) {
  // minor version, flags, header size, header (flags, size extra, cipher, hash, key size,
  // provider type, two reserved, provider name), then the verifier.
  if (ASize < 2 + 8) Damaged();
  if ((AData[0] | (AData[1] << 8)) != 2) Unsupported();
  // The size field follows 2 bytes of version and 4 of flags, and the header begins at byte 10.
  const uint32_t headerSize = Dword(AData + 6);
  // The length check above keeps ASize - 10 from wrapping round. The 32 bytes are the eight fixed
  // fields; a longer provider name is stepped over through headerSize.
  if (headerSize < 32 || headerSize > ASize - 10) Damaged();
  const uint8_t* header = AData + 10;
  const uint32_t cipher = Dword(header + 8), hash = Dword(header + 12);
  const uint32_t keySize = Dword(header + 16);
  if (cipher != 0x6801 && cipher != 0) Unsupported();  // RC4
  if (hash == 0x8003)
    FHashAlgorithm = HashAlgorithm::MD5;
  else if (hash == 0x8004 || hash == 0)
    FHashAlgorithm = HashAlgorithm::SHA1;
  else
    Unsupported();
  // A zero field means 40 bits. A value too large for int32_t turns negative here and fails the
  // lower bound below.
  FKeySize = keySize == 0 ? 40 : static_cast<int32_t>(keySize);
  if (FKeySize < 40 || FKeySize > 128 || FKeySize % 8 != 0) Unsupported();
  const uint8_t* verifier = header + headerSize;
  const size_t left = ASize - 10 - headerSize;
  // Salt size, 16 bytes of salt, 16 of verifier and the hash size make 40 bytes, which must be
  // there before the variable-length hash can be measured.
  if (left < 4 + 16 + 16 + 4) Damaged();
  const uint32_t saltSize = Dword(verifier);
  if (saltSize != 16) Damaged();
  FSalt.assign(verifier + 4, verifier + 20);
  FEncryptedVerifier.assign(verifier + 20, verifier + 36);
  const uint32_t hashSize = Dword(verifier + 36);
  if (hashSize > 64 || left < 40 + static_cast<size_t>(hashSize)) Damaged();
  FEncryptedVerifierHash.assign(verifier + 40, verifier + 40 + hashSize);
}

TdxXLSStrongEncryptor::TdxXLSStrongEncryptor(const String& APassword, HashAlgorithm AHashAlgorithm,
                                             int32_t AKeySize) {
  if ((AHashAlgorithm == HashAlgorithm::MD5 || AHashAlgorithm == HashAlgorithm::SHA1) && AKeySize >= 40 &&
      AKeySize <= 128 && AKeySize % 8 == 0) {
    FHashAlgorithm = AHashAlgorithm;
    FKeySize = AKeySize;
  }
  FSalt = GenerateSaltBytes(16);
  Bytes verifier = GenerateSaltBytes(16);
  DeriveHash(APassword);
  Bytes verifierHash = Hash::Compute(FHashAlgorithm, verifier);
  std::unique_ptr<Rc4> key = CreateBlockKey(0);
  key->Process(verifier.data(), verifier.size());
  key->Process(verifierHash.data(), verifierHash.size());
  FEncryptedVerifier = std::move(verifier);
  FEncryptedVerifierHash = std::move(verifierHash);
}

void TdxXLSStrongEncryptor::DeriveHash(const String& APassword) {
  // The salt goes before the password and the two are hashed once; unlike the standard scheme, the
  // password is taken at full length.
  Bytes data = FSalt;
  const Bytes password = PasswordBytes(APassword, APassword.size());
  data.insert(data.end(), password.begin(), password.end());
  FPasswordHash = Hash::Compute(FHashAlgorithm, data);
  FBlockNumber = -1;
  FKey.reset();
}

bool TdxXLSStrongEncryptor::CheckPassword(const String& APassword) {
  DeriveHash(APassword);
  return CheckVerifier(FHashAlgorithm);
}

std::unique_ptr<Rc4> TdxXLSStrongEncryptor::CreateBlockKey(uint32_t ABlock) const {
  // The whole password hash is used here, with the block number after it, and the digest is then
  // cut to the key size: SHA-1 gives 20 bytes, of which a 128-bit key keeps 16.
  Bytes data = FPasswordHash;
  AppendBlock(data, ABlock);
  Bytes key = Hash::Compute(FHashAlgorithm, data);
  key.resize(static_cast<size_t>(FKeySize / 8));
  // A 40-bit key is used as 128 bits with zeros after it, as the scheme defines.
  if (FKeySize == 40) key.resize(16, 0);
  return std::make_unique<Rc4>(key);
}

void TdxXLSStrongEncryptor::Save(std::vector<uint8_t>& ABody) const {
  const auto dword = [](std::vector<uint8_t>& AOut, uint32_t AValue) {
    for (int i = 0; i < 4; ++i) AOut.push_back(static_cast<uint8_t>(AValue >> (8 * i)));
  };
  // CryptoAPI with the document properties left in the clear: the workbook is the only stream
  // that the save encrypts. The provider is named by its type alone (a full RSA provider); the
  // name is informative and stays empty.
  const uint32_t flags = 0x04 | 0x08;
  std::vector<uint8_t> header;
  dword(header, flags);
  dword(header, 0);       // size extra
  dword(header, 0x6801);  // RC4
  dword(header, FHashAlgorithm == HashAlgorithm::MD5 ? 0x8003 : 0x8004);
  dword(header, static_cast<uint32_t>(FKeySize));
  dword(header, 1);  // provider type
  dword(header, 0);
  dword(header, 0);
  header.push_back(0);  // the provider name's terminating null character
  header.push_back(0);
  ABody.push_back(2);  // minor version
  ABody.push_back(0);
  dword(ABody, flags);
  // Eight fields of 4 bytes and the 2-byte terminator make 34, which passes the reading
  // constructor's minimum of 32.
  dword(ABody, static_cast<uint32_t>(header.size()));
  ABody.insert(ABody.end(), header.begin(), header.end());
  dword(ABody, static_cast<uint32_t>(FSalt.size()));
  ABody.insert(ABody.end(), FSalt.begin(), FSalt.end());
  ABody.insert(ABody.end(), FEncryptedVerifier.begin(), FEncryptedVerifier.end());
  dword(ABody, static_cast<uint32_t>(FEncryptedVerifierHash.size()));
  ABody.insert(ABody.end(), FEncryptedVerifierHash.begin(), FEncryptedVerifierHash.end());
}

std::unique_ptr<TdxXLSAbstractEncryptor> dxXLSCreateEncryptorForSave(const String& AScheme,
                                                                     const String& APassword) {
  const String& strong = dxXLSStrongEncryptionScheme();
  // A prefix test, so that names carrying a hash and key size get here too. An empty name, or one
  // that begins otherwise, gives the standard scheme.
  if (AScheme.compare(0, strong.size(), strong) == 0) {
    // The hash and key size the name carries; a name this writer does not know gives SHA-1
    // and 128-bit keys.
    for (HashAlgorithm hash : {HashAlgorithm::SHA1, HashAlgorithm::MD5})
      for (int32_t bits = 40; bits <= 128; bits += 8)
        if (AScheme == dxXLSStrongEncryptionScheme(hash, bits))
          return std::make_unique<TdxXLSStrongEncryptor>(APassword, hash, bits);
    return std::make_unique<TdxXLSStrongEncryptor>(APassword);
  }
  return std::make_unique<TdxXLSStandardEncryptor>(APassword);
}

std::unique_ptr<TdxXLSAbstractEncryptor> dxXLSCreateEncryptor(const uint8_t* AData, size_t ASize) {
  // AData starts at the major version.
  if (ASize < 2) Damaged();
  const uint16_t major = AData[0] | (AData[1] << 8);
  // The constructors start at the minor version, hence the step over the two bytes of the major
  // one.
  if (major == 1) return std::make_unique<TdxXLSStandardEncryptor>(AData + 2, ASize - 2);
  if (major >= 2 && major <= 4) return std::make_unique<TdxXLSStrongEncryptor>(AData + 2, ASize - 2);
  Unsupported();
}
