/*
 * Encrypts packages in memory and checks that the container opens them, or refuses them with the
 * expected message. Package builds a compound file from the two encryption streams and Streams
 * takes one apart, so a test can change a few bytes and repack. DecryptWith turns a platform
 * exception into an Outcome that can be compared. Agile files come both from the container and
 * from BuildAgile, a separate writer. The spin count limit and the encryptor registry outlive a
 * test, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "platform/core/Base64.h"
#include "platform/core/OLEDocument.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/testing/LocaleScope.h"

using platform::MemoryStream;
using platform::crypto::Bytes;
using platform::crypto::Hash;
using platform::crypto::HashAlgorithm;

namespace {

// The tests compare whole messages, so a reworded text fails here. This one is expected for
// damaged or out-of-range input, kInvalidPassword for a readable file whose password does not fit.
const String kInternalError = u"Internal error occurred while processing a password protected document.";
const String kInvalidPassword = u"The password you supplied is not correct.";

// The C++ standard fixes the output of std::mt19937, so the same size and seed give the same bytes
// again. Tests rely on that when they call Pattern(500, 4) a second time for the expected text.
Bytes Pattern(size_t ASize, uint32_t ASeed) {
  Bytes result(ASize);
  std::mt19937 random(ASeed);
  for (auto& b : result) b = static_cast<uint8_t>(random());
  return result;
}

Bytes Concat(Bytes A, const Bytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// Lowest byte first: LittleEndian(100, 8) gives 64 00 00 00 00 00 00 00. ABytes may be at most 8,
// because shifting a 64-bit value by 64 or more is undefined.
Bytes LittleEndian(uint64_t AValue, int ABytes) {
  Bytes result;
  for (int i = 0; i < ABytes; ++i) result.push_back(static_cast<uint8_t>(AValue >> (8 * i)));
  return result;
}

// ASize must not exceed the size of AData, as the end iterator is computed without a check.
Bytes Head(const Bytes& AData, size_t ASize) { return Bytes(AData.begin(), AData.begin() + ASize); }

// A compound file holding the two streams of an encrypted package.
Bytes Package(const Bytes& AInfo, const Bytes& AEncryptedPackage) {
  MemoryStream target;
  TdxOLEDocument document(&target, TdxOLEDocumentMode::dmWriting);
  document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
  document.CreateStream(nullptr, u"EncryptionInfo")
      ->WriteBuffer(AInfo.data(), static_cast<int64_t>(AInfo.size()));
  document.CreateStream(nullptr, u"EncryptedPackage")
      ->WriteBuffer(AEncryptedPackage.data(), static_cast<int64_t>(AEncryptedPackage.size()));
  document.Commit();
  return target.Data();
}

// The two streams of an encrypted package file.
std::pair<Bytes, Bytes> Streams(const Bytes& AFile) {
  MemoryStream source(AFile);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  // Rewinds both streams before they are copied. The results of StreamByName are used unchecked,
  // so AFile must hold both streams.
  document.StreamByName(u"EncryptionInfo")->SetPosition(0);
  document.StreamByName(u"EncryptedPackage")->SetPosition(0);
  return {document.StreamByName(u"EncryptionInfo")->ReadAll(),
          document.StreamByName(u"EncryptedPackage")->ReadAll()};
}

Bytes EncryptStandard(const Bytes& APlain, const String& APassword) {
  MemoryStream source(APlain), target;
  TdxOLECryptoContainer::Encrypt(source, target, &TdxOLECryptoContainerEncryptorStandard::Create, APassword);
  return target.Data();
}

// Decrypts with one password; the message of the error raised, or the package prefixed "ok:".
struct Outcome {
  // False both when Decrypt returns false and when it throws. Error tells the two apart, as it is
  // set only in the catch branch.
  bool Decrypted = false;
  Bytes Data;
  String Error;
};

// Catches platform::Exception alone: another exception type escapes and fails the test, so hostile
// input must end in the container's own errors.
Outcome DecryptWith(const Bytes& AFile, const String& APassword) {
  MemoryStream source(AFile);
  std::unique_ptr<MemoryStream> target;
  Outcome outcome;
  try {
    outcome.Decrypted = TdxOLECryptoContainer::Decrypt(source, APassword, target);
    if (target) outcome.Data = target->Data();
  } catch (const platform::Exception& e) {
    outcome.Error = e.Message();
    EXPECT_EQ(target, nullptr);  // no half-decrypted package is left behind
  }
  return outcome;
}

// ---------------------------------------------------------------------------------------------
// An Agile package built here, step by step from the published algorithm, with its own choice
// of parameters, so that the reader is checked against an independent writer.

struct AgileOptions {
  bool Cfb = false;
  // The numbers are strings so that a test can put text such as "-1" into the descriptor.
  String SpinCount = u"1000";
  String BlockSize = u"16";
  String KeyBits = u"256";
  String HashSize = u"64";
  String Chaining;  // written as given when not empty
  bool Integrity = true;
  // Changes the length written in front of the package, not the data behind it, so a test can
  // claim 2^62 bytes for a package of 5000.
  uint64_t ClaimedSize = UINT64_MAX;  // UINT64_MAX: the real size
};

Bytes Encrypt(bool ACfb, const Bytes& AKey, const Bytes& AIv, const Bytes& AData) {
  Bytes data = AData;
  // Rounds up to whole 16-byte blocks and fills with zeros: 1 byte becomes 16, 100 become 112, and
  // 0 and 16 stay as they are.
  data.resize((data.size() + 15) / 16 * 16, 0);
  return ACfb ? platform::crypto::AesCfb8Encrypt(AKey, AIv, data)
              : platform::crypto::AesCbcEncrypt(AKey, AIv, data);
}

// Works with two levels of keys: dataKey encrypts the package and the integrity values, while keys
// derived from the password encrypt the verifier and dataKey itself. Salts and keys come from
// Pattern with fixed seeds, so the same arguments build the same file.
Bytes BuildAgile(const String& APassword, const Bytes& APlain, const AgileOptions& AOptions = {}) {
  const HashAlgorithm sha512 = HashAlgorithm::SHA512;
  const Bytes keySalt = Pattern(16, 101), passwordSalt = Pattern(16, 102), dataKey = Pattern(32, 103);
  const uint64_t size = AOptions.ClaimedSize == UINT64_MAX ? APlain.size() : AOptions.ClaimedSize;
  Bytes package = LittleEndian(size, 8);
  // Segments of 4096 bytes are encrypted separately. 5000 bytes give 4096 and 904, the second
  // padded to 912, so the stream takes 8 + 4096 + 912 = 5016 bytes. An empty text adds no segment
  // and leaves the 8-byte length alone.
  for (size_t start = 0, index = 0; start < APlain.size(); start += 4096, ++index) {
    const Bytes segment(APlain.begin() + static_cast<std::ptrdiff_t>(start),
                        APlain.begin() + static_cast<std::ptrdiff_t>(std::min(APlain.size(), start + 4096)));
    // The vector depends on the segment's index, so equal segments encrypt to different bytes.
    const Bytes iv = Head(Hash::Compute(sha512, Concat(keySalt, LittleEndian(index, 4))), 16);
    package = Concat(package, Encrypt(AOptions.Cfb, dataKey, iv, segment));
  }
  // The reader refuses the other spin counts before hashing, so any value builds those files.
  const uint32_t spin = AOptions.SpinCount == u"1000" ? 1000 : 1;
  const Bytes passwordHash =
      platform::crypto::IteratedPasswordHash(APassword, passwordSalt, sha512, spin, true);
  // A different block key gives a different AES key from the same password hash, which is
  // therefore computed once. The 64-byte digest is cut to the 32 bytes that AES-256 takes.
  const auto keyFor = [&](const Bytes& ABlockKey) {
    return Head(Hash::Compute(sha512, Concat(passwordHash, ABlockKey)), 32);
  };
  // A value and its hash, encrypted under separate keys, let a reader test a password: it decrypts
  // both, hashes the first and compares.
  const Bytes verifierInput = Pattern(16, 104);
  const Bytes encryptedInput = Encrypt(AOptions.Cfb, keyFor({0xFE, 0xA7, 0xD2, 0x76, 0x3B, 0x4B, 0x9E, 0x79}),
                                       passwordSalt, verifierInput);
  const Bytes encryptedHash = Encrypt(AOptions.Cfb, keyFor({0xD7, 0xAA, 0x0F, 0x6D, 0x30, 0x61, 0x34, 0x4E}),
                                      passwordSalt, Hash::Compute(sha512, verifierInput));
  const Bytes encryptedKey =
      Encrypt(AOptions.Cfb, keyFor({0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6}), passwordSalt, dataKey);
  // The HMAC covers the finished package stream with its 8-byte length, so it has to follow the
  // segment loop. A false ClaimedSize is covered too and still has a matching HMAC.
  const Bytes hmacKey = Pattern(64, 105);
  platform::crypto::Hmac hmac(sha512, hmacKey);
  hmac.Update(package.data(), package.size());
  const Bytes hmacValue = hmac.Final();
  const Bytes encryptedHmacKey = Encrypt(
      AOptions.Cfb, dataKey,
      Head(Hash::Compute(sha512, Concat(keySalt, {0x5F, 0xB2, 0xAD, 0x01, 0x0C, 0xB9, 0xE1, 0xF6})), 16),
      hmacKey);
  const Bytes encryptedHmacValue = Encrypt(
      AOptions.Cfb, dataKey,
      Head(Hash::Compute(sha512, Concat(keySalt, {0xA0, 0x67, 0x7F, 0x02, 0xB2, 0x2C, 0x84, 0x33})), 16),
      hmacValue);

  const auto b64 = [](const Bytes& AData) { return platform::ToUtf8(platform::Base64Encode(AData)); };
  // An explicit Chaining wins over Cfb. Plain CBC writes no attribute, so those packages also
  // check what the reader assumes when it is absent.
  const String chaining = !AOptions.Chaining.empty() ? u" cipherChaining=\"" + AOptions.Chaining + u"\""
                          : AOptions.Cfb             ? String(u" cipherChaining=\"ChainingModeCFB\"")
                                                     : String();
  // keyData and encryptedKey share this text, so one changed option alters both elements.
  const std::string common = " blockSize=\"" + platform::ToUtf8(AOptions.BlockSize) + "\" keyBits=\"" +
                             platform::ToUtf8(AOptions.KeyBits) + "\" hashSize=\"" +
                             platform::ToUtf8(AOptions.HashSize) + "\" cipherAlgorithm=\"AES\"" +
                             platform::ToUtf8(chaining) + " hashAlgorithm=\"SHA512\"";
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
      "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
      "<keyData saltSize=\"16\"" +
      common + " saltValue=\"" + b64(keySalt) + "\"/>";
  if (AOptions.Integrity)
    xml += "<dataIntegrity encryptedHmacKey=\"" + b64(encryptedHmacKey) + "\" encryptedHmacValue=\"" +
           b64(encryptedHmacValue) + "\"/>";
  xml +=
      "<keyEncryptors><keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
      "<p:encryptedKey spinCount=\"" +
      platform::ToUtf8(AOptions.SpinCount) + "\" saltSize=\"16\"" + common + " saltValue=\"" +
      b64(passwordSalt) + "\" encryptedVerifierHashInput=\"" + b64(encryptedInput) +
      "\" encryptedVerifierHashValue=\"" + b64(encryptedHash) + "\" encryptedKeyValue=\"" +
      b64(encryptedKey) + "\"/></keyEncryptor></keyEncryptors></encryption>";
  // Read as a little-endian number, 04 00 04 00 is 0x00040004, or 262148, the code in the
  // unsupported-encryptor message expected below. The XML starts at offset 8.
  Bytes info = {0x04, 0x00, 0x04, 0x00, 0x40, 0x00, 0x00, 0x00};
  info.insert(info.end(), xml.begin(), xml.end());
  return Package(info, package);
}

}  // namespace

TEST(TdxOLECryptoContainer, RecognisesOnlyCompoundFilesWithBothStreams) {
  Bytes zip = {'P', 'K', 3, 4};
  zip.resize(4000, 0);
  MemoryStream zipStream(zip);
  EXPECT_FALSE(TdxOLECryptoContainer::IsOurStream(zipStream));
  std::unique_ptr<MemoryStream> target;
  // A stream that is no encrypted package is not an error: Decrypt returns false and creates no
  // target.
  EXPECT_FALSE(TdxOLECryptoContainer::Decrypt(zipStream, u"pw", target));
  EXPECT_EQ(target, nullptr);

  const Bytes encrypted = EncryptStandard(Pattern(10, 1), u"pw");
  MemoryStream good(encrypted);
  good.SetPosition(0);
  EXPECT_TRUE(TdxOLECryptoContainer::IsOurStream(good));
  EXPECT_EQ(good.Position(), 0);

  // A compound file without the package streams, and one whose structure is damaged.
  MemoryStream other;
  {
    TdxOLEDocument document(&other, TdxOLEDocumentMode::dmWriting);
    document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
    document.CreateStream(nullptr, u"WordDocument")->WriteBuffer(zip.data(), 3000);
    document.Commit();
  }
  other.SetPosition(0);
  EXPECT_FALSE(TdxOLECryptoContainer::IsOurStream(other));
  EXPECT_FALSE(TdxOLECryptoContainer::Decrypt(other, u"pw", target));
  // One wrong header byte must make the probe answer false instead of throwing.
  Bytes damaged = encrypted;
  damaged[30] = 8;  // sector shift
  MemoryStream damagedStream(damaged);
  EXPECT_FALSE(TdxOLECryptoContainer::IsOurStream(damagedStream));
}

TEST(TdxOLECryptoContainer, StandardRoundTripForEveryLengthModulo16) {
  // One prepared encryptor writes all of them; each is read back with the password.
  TdxOLECryptoContainerEncryptorStandard encryptor;
  // Prepared once for the whole loop, so nothing left over from one package may disturb the next.
  encryptor.PrepareEncryption(u"Secret пароль");
  // 0 to 15 cover each remainder modulo 16; 100001 is 6250 blocks and 1 byte. Equality with plain
  // also shows that the padding is cut off again.
  for (size_t size : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 4096, 65536, 100001}) {
    SCOPED_TRACE(size);
    const Bytes plain = Pattern(size, static_cast<uint32_t>(size));
    MemoryStream source(plain), target;
    TdxOLECryptoContainer::Encrypt(source, target, encryptor);
    const Outcome outcome = DecryptWith(target.Data(), u"Secret пароль");
    EXPECT_TRUE(outcome.Decrypted) << platform::ToUtf8(outcome.Error);
    EXPECT_EQ(outcome.Data, plain);
  }
}

TEST(TdxOLECryptoContainer, StandardFileLayout) {
  const Bytes file = EncryptStandard(Pattern(100, 3), u"pw");
  MemoryStream source(file);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  const auto [info, package] = Streams(file);
  // The provider name has 65 characters: header size 65 * 2 + 34.
  EXPECT_EQ(Head(info, 12), (Bytes{0x04, 0x00, 0x02, 0x00, 0x24, 0, 0, 0, 164, 0, 0, 0}));
  // In order: 12 bytes before the header, the 164-byte header, a 4-byte salt size, 16 bytes of
  // salt, 16 of verifier, a 4-byte hash size and 32 bytes of encrypted hash, 248 in total.
  EXPECT_EQ(info.size(), 12u + 164 + 4 + 16 + 16 + 4 + 32);
  EXPECT_EQ(Head(package, 8), LittleEndian(100, 8));
  EXPECT_EQ(package.size(), 8u + 112);  // padded to whole blocks
  TdxOLEDocumentDirectoryEntry* spaces = document.FindByName(String(1, Char(6)) + u"DataSpaces");
  ASSERT_NE(spaces, nullptr);
  platform::Stream* map = document.StreamByName(u"DataSpaceMap", spaces);
  ASSERT_NE(map, nullptr);
  map->SetPosition(0);
  const Bytes mapBytes = map->ReadAll();
  // The entry length 0x68 is 104 and includes its own field, so the stream is 8 + 104 = 112 bytes
  // long.
  EXPECT_EQ(Head(mapBytes, 12), (Bytes{8, 0, 0, 0, 1, 0, 0, 0, 0x68, 0, 0, 0}));
  EXPECT_EQ(mapBytes.size(), 8u + 0x68);
  TdxOLEDocumentDirectoryEntry* transform =
      document.FindByName(u"StrongEncryptionTransform", document.FindByName(u"TransformInfo", spaces));
  ASSERT_NE(transform, nullptr);
  platform::Stream* primary = document.StreamByName(String(1, Char(6)) + u"Primary", transform);
  ASSERT_NE(primary, nullptr);
  primary->SetPosition(0);
  const Bytes primaryBytes = primary->ReadAll();
  EXPECT_EQ(Head(primaryBytes, 8), (Bytes{0x58, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_NE(document.FindByName(u"StrongEncryptionDataSpace", document.FindByName(u"DataSpaceInfo", spaces)),
            nullptr);
  EXPECT_NE(document.FindByName(u"Version", spaces), nullptr);
}

TEST(TdxOLECryptoContainer, WrongPasswordsAndCancelling) {
  const Bytes file = EncryptStandard(Pattern(500, 4), u"right");
  EXPECT_EQ(DecryptWith(file, u"wrong").Error, kInvalidPassword);
  EXPECT_EQ(DecryptWith(file, u"").Error, kInvalidPassword);

  int asked = 0;
  MemoryStream source(file);
  std::unique_ptr<MemoryStream> target;
  // The callback writes its answer into the reference and returns true to have it tried or false
  // to cancel.
  const auto keepsGuessing = [&asked](String& APassword) {
    ++asked;
    APassword = u"guess" + platform::IntToStr(asked);
    return true;
  };
  // The limit of 3 counts questions. After the third wrong answer the password error is raised,
  // not the abort that cancelling gives.
  try {
    TdxOLECryptoContainer::Decrypt(source, target, 3, keepsGuessing);
    ADD_FAILURE() << "decrypted";
  } catch (const EdxOLECryptoContainerError& e) {
    EXPECT_EQ(e.Message(), kInvalidPassword);
  }
  EXPECT_EQ(asked, 3);

  // Asked again after a wrong first password, the right one opens it and is handed back.
  String password = u"first";
  int calls = 0;
  source.SetPosition(0);
  EXPECT_TRUE(TdxOLECryptoContainer::Decrypt(
      source, target, 2,
      [&calls](String& APassword) {
        ++calls;
        APassword = u"right";
        return true;
      },
      password));
  // The password passed in is tried before the callback is asked, so one question is enough.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(password, u"right");
  EXPECT_EQ(target->Data(), Pattern(500, 4));
  EXPECT_EQ(target->Position(), 0);

  source.SetPosition(0);
  EXPECT_THROW(TdxOLECryptoContainer::Decrypt(source, target, 2, nullptr), EdxOLECryptoContainerAbort);
  source.SetPosition(0);
  EXPECT_THROW(TdxOLECryptoContainer::Decrypt(source, target, 2, [](String&) { return false; }),
               EdxOLECryptoContainerAbort);
  // target still held the package opened above, so this also shows that a cancelled call clears
  // it.
  EXPECT_EQ(target, nullptr);
}

TEST(TdxOLECryptoContainer, UnknownVersionNamesItsCode) {
  auto [info, package] = Streams(EncryptStandard(Pattern(10, 5), u"pw"));
  info[0] = 3;  // 03 00 02 00: Standard encryption of the older version
  EXPECT_EQ(DecryptWith(Package(info, package), u"pw").Error, u"Unsupported encryptor (Code: 131075).");
  EXPECT_EQ(TdxOLECryptoContainerEncryptors::FindByID(0x00020003), nullptr);
  EXPECT_NE(TdxOLECryptoContainerEncryptors::FindByID(TdxOLECryptoContainerEncryptorAgile::kID), nullptr);
}

TEST(TdxOLECryptoContainer, AgilePackagesDecrypt) {
  for (bool cfb : {false, true}) {
    SCOPED_TRACE(cfb ? "CFB" : "CBC (no chaining attribute)");
    AgileOptions options;
    options.Cfb = cfb;
    // 10000 bytes span three segments, so the index in the vector matters; 4096 fills exactly one
    // and 0 has none.
    for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{10000}}) {
      SCOPED_TRACE(size);
      const Bytes plain = Pattern(size, 50 + static_cast<uint32_t>(size));
      const Outcome outcome = DecryptWith(BuildAgile(u"Пароль1", plain, options), u"Пароль1");
      EXPECT_TRUE(outcome.Decrypted) << platform::ToUtf8(outcome.Error);
      EXPECT_EQ(outcome.Data, plain);
    }
    EXPECT_EQ(DecryptWith(BuildAgile(u"Пароль1", Pattern(100, 1), options), u"пароль1").Error,
              kInvalidPassword);
  }
}

TEST(TdxOLECryptoContainer, AgilePackagesWrittenHereDecryptAndProveTheirIntegrity) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{10000}}) {
    SCOPED_TRACE(size);
    const Bytes plain = Pattern(size, 90 + static_cast<uint32_t>(size));
    MemoryStream source(plain), target;
    TdxOLECryptoContainer::Encrypt(source, target, &TdxOLECryptoContainerEncryptorAgile::Create, u"Пароль");
    MemoryStream written(target.Data());
    EXPECT_EQ(TdxOLECryptoContainer::EncryptorID(written), TdxOLECryptoContainerEncryptorAgile::kID);
    const Outcome outcome = DecryptWith(target.Data(), u"Пароль");
    EXPECT_TRUE(outcome.Decrypted) << platform::ToUtf8(outcome.Error);
    EXPECT_EQ(outcome.Data, plain);
    EXPECT_EQ(DecryptWith(target.Data(), u"пароль").Error, kInvalidPassword);
    // The descriptor names the strong parameters, and a changed byte of the package is caught.
    auto [info, package] = Streams(target.Data());
    const std::string descriptor(info.begin() + 8, info.end());
    EXPECT_NE(descriptor.find("hashAlgorithm=\"SHA512\""), std::string::npos) << descriptor;
    EXPECT_NE(descriptor.find("keyBits=\"256\""), std::string::npos);
    EXPECT_NE(descriptor.find("spinCount=\"100000\""), std::string::npos);
    package[package.size() - 1] ^= 1;
    // The password is still right, so the changed byte must surface as the internal error, not as
    // a wrong password.
    EXPECT_EQ(DecryptWith(Package(info, package), u"Пароль").Error, kInternalError);
  }
  MemoryStream plainStream(Pattern(10, 1));
  EXPECT_EQ(TdxOLECryptoContainer::EncryptorID(plainStream), 0u);
  EXPECT_EQ(TdxOLECryptoContainer::EncryptorID(
                *std::make_unique<MemoryStream>(EncryptStandard(Pattern(10, 1), u"x"))),
            TdxOLECryptoContainerEncryptorStandard::kID);
}

TEST(TdxOLECryptoContainer, AgilePackageThatFailsItsIntegrityCheckIsRefused) {
  const Bytes plain = Pattern(9000, 7);
  auto [info, package] = Streams(BuildAgile(u"pw", plain));
  package[5000] ^= 1;
  // Byte 5000 of the stream is byte 4992 of the data, because of the 8-byte prefix, and so lies in
  // the second segment. The password check does not depend on it.
  EXPECT_EQ(DecryptWith(Package(info, package), u"pw").Error, kInternalError);
  AgileOptions noIntegrity;
  noIntegrity.Integrity = false;
  EXPECT_EQ(DecryptWith(BuildAgile(u"pw", plain, noIntegrity), u"pw").Error, kInternalError);
}

TEST(TdxOLECryptoContainerHostile, DescriptorLimitsAreCheckedBeforeAnyWork) {
  struct Case {
    const char* Name;
    std::function<void(AgileOptions&)> Change;
  };
  // Each case changes one option of an otherwise valid package, so the refusal can be traced to
  // that value.
  const Case cases[] = {
      {"spin count not a number", [](AgileOptions& O) { O.SpinCount = u"-1"; }},
      {"spin count of eleven digits", [](AgileOptions& O) { O.SpinCount = u"10000000000"; }},
      {"block size 8", [](AgileOptions& O) { O.BlockSize = u"8"; }},
      {"key bits 100", [](AgileOptions& O) { O.KeyBits = u"100"; }},
      {"key bits 512", [](AgileOptions& O) { O.KeyBits = u"512"; }},
      {"hash size 17", [](AgileOptions& O) { O.HashSize = u"17"; }},
      {"unknown chaining", [](AgileOptions& O) { O.Chaining = u"ChainingModeECB"; }},
      {"package size 2^62", [](AgileOptions& O) { O.ClaimedSize = uint64_t{1} << 62; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    AgileOptions options;
    c.Change(options);
    EXPECT_EQ(DecryptWith(BuildAgile(u"pw", Pattern(5000, 8), options), u"pw").Error, kInternalError);
  }
  // Damaged XML and base64.
  auto [info, package] = Streams(BuildAgile(u"pw", Pattern(100, 9)));
  Bytes broken = info;
  // Cuts off the closing encryption tag, 13 characters, and part of the tag before it.
  broken.resize(broken.size() - 20);
  EXPECT_EQ(DecryptWith(Package(broken, package), u"pw").Error, kInternalError);
  std::string text(info.begin(), info.end());
  // The search text is 11 characters long, so this replaces the first character of the salt in
  // keyData. An asterisk is not in the base64 alphabet.
  text.replace(text.find("saltValue=\"") + 11, 1, "*");
  EXPECT_EQ(DecryptWith(Package(Bytes(text.begin(), text.end()), package), u"pw").Error, kInternalError);
  // A descriptor far beyond any real one is not parsed at all.
  Bytes huge = info;
  // The spaces go in before the final bracket, inside the closing tag, where XML allows them. The
  // text stays well formed, so its size is the reason left to refuse it.
  huge.insert(huge.end() - 1, size_t{2} << 20, ' ');
  EXPECT_EQ(DecryptWith(Package(huge, package), u"pw").Error, kInternalError);
}

TEST(TdxOLECryptoContainerHostile, ASpinCountAboveTheLimitIsAnUnsupportedEncryption) {
  const String unsupported = u"Unsupported encryptor (Code: 262148).";
  // Both values fit into 32 bits, unlike the eleven-digit number above, and are refused with a
  // different message.
  for (const char16_t* spin : {u"4000000000", u"10000001"}) {
    SCOPED_TRACE(platform::ToUtf8(spin));
    AgileOptions options;
    options.SpinCount = spin;
    EXPECT_EQ(DecryptWith(BuildAgile(u"pw", Pattern(100, 8), options), u"pw").Error, unsupported);
  }
  // The limit is a setting: a package within the format's own limit may still ask too much here.
  uint32_t& limit = TdxOLECryptoContainerEncryptorAgile::MaxSpinCount();
  const uint32_t saved = limit;
  // BuildAgile writes 1000 by default, one above this limit. DecryptWith catches platform
  // exceptions, so the saved value is put back before the results are compared.
  limit = 999;
  const Outcome refused = DecryptWith(BuildAgile(u"pw", Pattern(100, 8)), u"pw");
  limit = saved;
  EXPECT_EQ(refused.Error, unsupported);
  EXPECT_TRUE(DecryptWith(BuildAgile(u"pw", Pattern(100, 8)), u"pw").Decrypted);
}

namespace {

// A scheme that counts the passwords it derives and accepts none.
class TCountingEncryptor : public TdxOLECryptoContainerEncryptor {
 public:
  static constexpr uint32_t kID = 0x00990099;
  static inline std::vector<String> Derived;
  void DecryptData(platform::Stream&, platform::Stream&) override {}
  void EncryptData(platform::Stream&, platform::Stream&) override {}
  // Records the password and refuses it, so there is nothing to decrypt and the other methods can
  // stay empty.
  bool CheckPassword(const String& APassword) override {
    Derived.push_back(APassword);
    return false;
  }
  void LoadEncryptionInfo(platform::Stream&) override {}
  void PrepareEncryption(const String&) override {}
  void SaveEncryptionInfo(platform::Stream&) override {}
  uint32_t ID() const override { return kID; }
};

}  // namespace

TEST(TdxOLECryptoContainer, EachPasswordIsDerivedOnceHoweverOftenItIsTried) {
  // The registry outlives the test, hence the Unregister call before the results are compared.
  TdxOLECryptoContainerEncryptors::Register(TCountingEncryptor::kID, [] {
    return std::unique_ptr<TdxOLECryptoContainerEncryptor>(std::make_unique<TCountingEncryptor>());
  });
  TCountingEncryptor::Derived.clear();
  MemoryStream source(Package({0x99, 0x00, 0x99, 0x00}, Bytes(8, 0)));
  std::unique_ptr<MemoryStream> target;
  // The workbook's password, then the default one, then what the user types: the same typo
  // three times, and the workbook's password once more.
  const std::vector<String> answers{u"VelvetSweatshop", u"typo", u"typo", u"typo", u"mine"};
  size_t asked = 0;
  String password = u"mine";
  try {
    TdxOLECryptoContainer::Decrypt(
        source, target, static_cast<int32_t>(answers.size()),
        [&](String& APassword) {
          APassword = answers[asked++];
          return true;
        },
        password);
    ADD_FAILURE() << "decrypted";
  } catch (const EdxOLECryptoContainerError& e) {
    EXPECT_EQ(e.Message(), kInvalidPassword);
  }
  TdxOLECryptoContainerEncryptors::Unregister(TCountingEncryptor::kID);
  EXPECT_EQ(asked, answers.size());
  // Five answers lead to one new derivation: the first repeats the default password, the next
  // three are the same typo, and the last repeats the password passed in.
  EXPECT_EQ(TCountingEncryptor::Derived, (std::vector<String>{u"mine", u"VelvetSweatshop", u"typo"}));
}

TEST(TdxOLECryptoContainerHostile, StandardHeaderLimits) {
  const auto [info, package] = Streams(EncryptStandard(Pattern(300, 10), u"pw"));
  // Offsets into EncryptionInfo: 8 is the header size field, 12 + 164 = 176 the salt size and 176
  // + 4 + 16 + 16 = 212 the hash size. The header starts at 8 + 4, so 8 + 4 + 16 = 28 is its key
  // size field.
  const size_t headerSize = 8, saltSize = 12 + 164, hashSize = saltSize + 4 + 16 + 16;
  struct Case {
    const char* Name;
    size_t Offset;
    uint32_t Value;
  };
  const Case cases[] = {
      {"header size 31", headerSize, 31},
      {"header size beyond the stream", headerSize, 100000},
      {"header size of four billion", headerSize, 0xFFFFFFF0},
      {"salt of 15 bytes", saltSize, 15},
      {"salt of 4 gigabytes", saltSize, 0xFFFFFFFF},
      {"verifier hash size 32", hashSize, 32},
      {"key size 40", 8 + 4 + 16, 40},
      {"cipher RC4", 8 + 4 + 8, 0x6801},
      {"hash MD5", 8 + 4 + 12, 0x8003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes changed = info;
    std::memcpy(changed.data() + c.Offset, &c.Value, 4);
    EXPECT_EQ(DecryptWith(Package(changed, package), u"pw").Error, kInternalError);
  }
  Bytes cut = info;
  cut.resize(100);
  EXPECT_EQ(DecryptWith(Package(cut, package), u"pw").Error, kInternalError);

  // 300 bytes of data are stored as 304, so 305 is the smallest length that the stream cannot
  // hold. The other two would overflow or exhaust memory in careless arithmetic.
  for (uint64_t size : {uint64_t{1} << 62, uint64_t{305}, UINT64_MAX}) {
    SCOPED_TRACE(size);
    Bytes claimed = package;
    const Bytes field = LittleEndian(size, 8);
    std::copy(field.begin(), field.end(), claimed.begin());
    EXPECT_EQ(DecryptWith(Package(info, claimed), u"pw").Error, kInternalError);
  }
  Bytes shortPackage(package.begin(), package.begin() + 5);
  EXPECT_EQ(DecryptWith(Package(info, shortPackage), u"pw").Error, kInternalError);
}

TEST(TdxOLECryptoContainer, TextsHaveTheirRussianTranslations) {
  String error;
  {
    // The message is copied out while the Russian locale is active; the scope has ended by the
    // time it is compared.
    const TdxLocaleScope russian(1049);
    error = DecryptWith(EncryptStandard(Pattern(10, 11), u"a"), u"b").Error;
  }
  EXPECT_EQ(error, u"Пароль, который вы указали, неверен.");
}
