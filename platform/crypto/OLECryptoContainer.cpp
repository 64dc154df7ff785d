#include "platform/crypto/OLECryptoContainer.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/core/Format.h"
#include "platform/core/OLEDocument.h"
#include "platform/crypto/CryptoTexts.h"
#include "platform/crypto/OLECryptoContainerInternal.h"
#include "platform/crypto/PasswordHashCodeCalculator.h"

using platform::MemoryStream;
using platform::Stream;
using platform::crypto::Bytes;
using platform::crypto::FixSize;
using platform::crypto::HashAlgorithm;
using platform::crypto::Wipe;

namespace platform::crypto::container {

[[noreturn]] void ThrowInternalError() {
  RegisterCryptoTexts();
  throw EdxOLECryptoContainerError(GetResourceString(sdxOleCryptoContainerInternalError));
}

uint32_t ReadUInt32(Stream& AStream) {
  uint8_t data[4];
  if (ReadFully(AStream, data, 4) != 4) ThrowInternalError();
  return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
         (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

Bytes ReadBytes(Stream& AStream, int64_t ACount) {
  // Counts come from the file: only what the stream still holds is allocated.
  if (ACount < 0 || ACount > AStream.Size() - AStream.Position()) ThrowInternalError();
  Bytes result(static_cast<size_t>(ACount));
  if (ReadFully(AStream, result.data(), ACount) != ACount) ThrowInternalError();
  return result;
}

void WriteUInt16(Stream& AStream, uint16_t AValue) {
  const uint8_t data[2] = {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8)};
  AStream.WriteBuffer(data, 2);
}

void WriteUInt32(Stream& AStream, uint32_t AValue) {
  const uint8_t data[4] = {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8),
                           static_cast<uint8_t>(AValue >> 16), static_cast<uint8_t>(AValue >> 24)};
  AStream.WriteBuffer(data, 4);
}

void WriteBytes(Stream& AStream, const Bytes& AData) {
  AStream.WriteBuffer(AData.data(), static_cast<int64_t>(AData.size()));
}

}  // namespace platform::crypto::container

using namespace platform::crypto::container;

// ---------------------------------------------------------------------------------------------
// Shared package framing

void TdxOLECryptoContainerEncryptor::DecryptPackage(Stream& ASource, Stream& ATarget) {
  uint8_t sizeBytes[8];
  if (platform::crypto::ReadFully(ASource, sizeBytes, 8) != 8) ThrowInternalError();
  uint64_t size = 0;
  for (int i = 7; i >= 0; --i) size = (size << 8) | sizeBytes[i];
  // The plain package is never longer than its encryption; a larger claim would only size the
  // target for data that is not there.
  const int64_t available = ASource.Size() - ASource.Position();
  if (size > static_cast<uint64_t>(available)) ThrowInternalError();
  const int64_t start = ATarget.Position();
  ATarget.SetSize(start + static_cast<int64_t>(size));
  DecryptData(ASource, ATarget);
  ATarget.SetSize(start + static_cast<int64_t>(size));
}

void TdxOLECryptoContainerEncryptor::EncryptPackage(Stream& ASource, Stream& ATarget) {
  const uint64_t size = static_cast<uint64_t>(std::max<int64_t>(ASource.Size() - ASource.Position(), 0));
  WriteUInt32(ATarget, static_cast<uint32_t>(size));
  WriteUInt32(ATarget, static_cast<uint32_t>(size >> 32));
  EncryptData(ASource, ATarget);
}

Bytes TdxOLECryptoContainerEncryptorCryptoAPI::HashBytes(HashAlgorithm AAlgorithm, const Bytes& AData) {
  return platform::crypto::Hash::Compute(AAlgorithm, AData);
}

// ---------------------------------------------------------------------------------------------
// Standard encryption

std::unique_ptr<TdxOLECryptoContainerEncryptor> TdxOLECryptoContainerEncryptorStandard::Create() {
  return std::make_unique<TdxOLECryptoContainerEncryptorStandard>();
}

TdxOLECryptoContainerEncryptorStandard::TdxOLECryptoContainerEncryptorStandard() {
  FHashAlgorithm = HashAlgorithm::SHA1;
  FChainingMode = TdxCipherChainingMode::ECB;
  FCipherAlgorithm = TdxCryptoAlgorithms::CALG_AES_128;
  FProviderType = TdxCryptoAlgorithms::PROV_RSA_AES;
  FKeySize = 128;
}

TdxOLECryptoContainerEncryptorStandard::~TdxOLECryptoContainerEncryptorStandard() = default;

void TdxOLECryptoContainerEncryptorStandard::LoadEncryptionInfo(Stream& AStream) {
  constexpr uint32_t kFixedHeaderSize = 32;
  FFlags = ReadUInt32(AStream);
  const uint32_t headerSize = ReadUInt32(AStream);
  if (headerSize < kFixedHeaderSize ||
      headerSize > static_cast<uint64_t>(AStream.Size() - AStream.Position()))
    ThrowInternalError();
  MemoryStream header(ReadBytes(AStream, headerSize));
  ReadUInt32(header);  // the flags again
  ReadUInt32(header);  // size extra
  uint32_t cipher = ReadUInt32(header);
  const uint32_t hash = ReadUInt32(header);
  uint32_t keySize = ReadUInt32(header);
  FProviderType = ReadUInt32(header);
  ReadUInt32(header);
  ReadUInt32(header);
  const Bytes name = ReadBytes(header, headerSize - kFixedHeaderSize);
  FProviderName.clear();
  for (size_t i = 0; i + 1 < name.size(); i += 2) {
    const Char c = static_cast<Char>(name[i] | (name[i + 1] << 8));
    if (c == 0) break;
    FProviderName.push_back(c);
  }
  if (keySize == 0) keySize = 40;
  // A zero algorithm means AES-128 when the flags say AES; only AES with SHA-1 is defined here.
  if (cipher == 0 && (FFlags & 0x20) != 0) cipher = TdxCryptoAlgorithms::CALG_AES_128;
  if (TdxCryptoAlgorithms::AesKeyLength(cipher) * 8 != static_cast<int32_t>(keySize)) ThrowInternalError();
  if (hash != 0 && hash != TdxCryptoAlgorithms::CALG_SHA1) ThrowInternalError();
  FCipherAlgorithm = cipher;
  FKeySize = static_cast<int32_t>(keySize);

  const uint32_t saltSize = ReadUInt32(AStream);
  if (saltSize != 16) ThrowInternalError();
  FSalt = ReadBytes(AStream, 16);
  FEncryptedVerifier = ReadBytes(AStream, 16);
  FVerifierHashSize = ReadUInt32(AStream);
  if (FVerifierHashSize != platform::crypto::Hash::DigestSize(HashAlgorithm::SHA1)) ThrowInternalError();
  FEncryptedVerifierHash = ReadBytes(AStream, FProviderType == TdxCryptoAlgorithms::PROV_RSA_FULL ? 20 : 32);
}

void TdxOLECryptoContainerEncryptorStandard::GenerateKey(const String& APassword) {
  constexpr uint32_t kSpinCount = 50000;
  platform::crypto::Hash sha1(HashAlgorithm::SHA1);
  Bytes hash = TdxPasswordHashCodeCalculator::CalculatePasswordHash(APassword, FSalt, true, sha1, kSpinCount);
  // The final hash appends block number 0; the key is taken from the two pad hashes.
  const uint8_t block[4] = {0, 0, 0, 0};
  sha1.Update(hash);
  sha1.Update(block, 4);
  Bytes final = sha1.Final();
  Bytes inner(64, 0x36), outer(64, 0x5C);
  for (size_t i = 0; i < final.size(); ++i) {
    inner[i] ^= final[i];
    outer[i] ^= final[i];
  }
  Bytes key = HashBytes(HashAlgorithm::SHA1, inner);
  Bytes second = HashBytes(HashAlgorithm::SHA1, outer);
  key.insert(key.end(), second.begin(), second.end());
  key.resize(static_cast<size_t>(FKeySize / 8));
  FCipherKey = std::make_unique<TdxCryptoKey>(FCipherAlgorithm, key);
  FCipherKey->SetChainingMode(TdxCipherChainingMode::ECB);
  for (Bytes* secret : {&hash, &final, &inner, &outer, &key, &second}) Wipe(*secret);
}

bool TdxOLECryptoContainerEncryptorStandard::CheckPassword(const String& APassword) {
  GenerateKey(APassword);
  Bytes verifier = TdxCipher::Decrypt(*FCipherKey, FEncryptedVerifier);
  verifier.resize(16);
  const Bytes expected = HashBytes(HashAlgorithm::SHA1, verifier);
  Bytes actual = TdxCipher::Decrypt(
      *FCipherKey, FixSize(FEncryptedVerifierHash, (FEncryptedVerifierHash.size() + 15) / 16 * 16, 0));
  const bool accepted =
      actual.size() >= expected.size() && std::equal(expected.begin(), expected.end(), actual.begin());
  Wipe(verifier);
  Wipe(actual);
  if (!accepted) FCipherKey.reset();
  return accepted;
}

void TdxOLECryptoContainerEncryptorStandard::DecryptData(Stream& ASource, Stream& ATarget) {
  if (!FCipherKey) ThrowInternalError();
  TdxCipher::Decrypt(*FCipherKey, ASource, ATarget);
}

void TdxOLECryptoContainerEncryptorStandard::EncryptData(Stream& ASource, Stream& ATarget) {
  if (!FCipherKey) ThrowInternalError();
  TdxCipher::Encrypt(*FCipherKey, ASource, ATarget, true);
}

void TdxOLECryptoContainerEncryptorStandard::PrepareEncryption(const String& APassword) {
  FSalt = platform::crypto::GenerateSaltBytes(16);
  GenerateKey(APassword);
  Bytes verifier = platform::crypto::RandomBytes(static_cast<size_t>(FCipherKey->GetBlockSize()));
  FEncryptedVerifier = TdxCipher::Encrypt(*FCipherKey, verifier, false);
  FVerifierHashSize = static_cast<uint32_t>(platform::crypto::Hash::DigestSize(HashAlgorithm::SHA1));
  Bytes verifierHash = FixSize(HashBytes(HashAlgorithm::SHA1, verifier), 32, 0);
  FEncryptedVerifierHash = TdxCipher::Encrypt(*FCipherKey, verifierHash, false);
  Wipe(verifier);
  Wipe(verifierHash);
}

void TdxOLECryptoContainerEncryptorStandard::SaveEncryptionInfo(Stream& AStream) {
  WriteUInt32(AStream, FFlags);
  WriteUInt32(AStream, static_cast<uint32_t>(FProviderName.size() * 2 + 34));
  WriteUInt32(AStream, FFlags);
  WriteUInt32(AStream, 0);
  WriteUInt32(AStream, FCipherAlgorithm);
  WriteUInt32(AStream, TdxCryptoAlgorithms::CALG_SHA1);
  WriteUInt32(AStream, static_cast<uint32_t>(FKeySize));
  WriteUInt32(AStream, FProviderType);
  WriteUInt32(AStream, 0);
  WriteUInt32(AStream, 0);
  for (Char c : FProviderName) WriteUInt16(AStream, c);
  WriteUInt16(AStream, 0);
  WriteUInt32(AStream, static_cast<uint32_t>(FSalt.size()));
  WriteBytes(AStream, FSalt);
  WriteBytes(AStream, FEncryptedVerifier);
  WriteUInt32(AStream, FVerifierHashSize);
  WriteBytes(AStream, FEncryptedVerifierHash);
}

// ---------------------------------------------------------------------------------------------
// Registry

namespace {

struct Registry {
  std::mutex Lock;
  std::map<uint32_t, TdxOLECryptoContainerEncryptorClass> Classes;
};

Registry& TheRegistry() {
  static Registry registry;
  static std::once_flag once;
  std::call_once(once, [] {
    registry.Classes[TdxOLECryptoContainerEncryptorAgile::kID] = &TdxOLECryptoContainerEncryptorAgile::Create;
    registry.Classes[TdxOLECryptoContainerEncryptorStandard::kID] =
        &TdxOLECryptoContainerEncryptorStandard::Create;
  });
  return registry;
}

}  // namespace

void TdxOLECryptoContainerEncryptors::Register(uint32_t AID, TdxOLECryptoContainerEncryptorClass AClass) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  registry.Classes[AID] = AClass;
}

void TdxOLECryptoContainerEncryptors::Unregister(uint32_t AID) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  registry.Classes.erase(AID);
}

TdxOLECryptoContainerEncryptorClass TdxOLECryptoContainerEncryptors::FindByID(uint32_t AID) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  const auto found = registry.Classes.find(AID);
  return found == registry.Classes.end() ? nullptr : found->second;
}

TdxOLECryptoContainerEncryptorClass TdxOLECryptoContainerEncryptors::GetByID(uint32_t AID) {
  if (TdxOLECryptoContainerEncryptorClass found = FindByID(AID)) return found;
  RegisterCryptoTexts();
  throw EdxOLECryptoContainerError(platform::Format(
      GetResourceString(sdxOleCryptoContainerUnsupportedEncryptor), {static_cast<int64_t>(AID)}));
}

// ---------------------------------------------------------------------------------------------
// Data spaces

namespace {

// A text as its byte length and UTF-16LE bytes, padded to a multiple of 4.
void WriteText(Stream& AStream, const String& AText) {
  WriteUInt32(AStream, static_cast<uint32_t>(AText.size() * 2));
  for (Char c : AText) WriteUInt16(AStream, c);
  if (AText.size() % 2 != 0) WriteUInt16(AStream, 0);
}

void WriteVersions(Stream& AStream) {
  for (int i = 0; i < 3; ++i) {
    WriteUInt16(AStream, 1);
    WriteUInt16(AStream, 0);
  }
}

// Writes a length field now and fills it in with the bytes written from its start.
class LengthField {
 public:
  explicit LengthField(Stream& AStream) : FStream(AStream), FStart(AStream.Position()) {
    WriteUInt32(AStream, 0);
  }
  void Fill() {
    const int64_t end = FStream.Position();
    FStream.SetPosition(FStart);
    WriteUInt32(FStream, static_cast<uint32_t>(end - FStart));
    FStream.SetPosition(end);
  }

 private:
  Stream& FStream;
  int64_t FStart;
};

}  // namespace

void TdxOLECryptoContainerDataSpaces::WriteVersion(Stream& AStream) {
  WriteText(AStream, u"Microsoft.Container.DataSpaces");
  WriteVersions(AStream);
}

void TdxOLECryptoContainerDataSpaces::WriteDataSpaceMap(Stream& AStream) {
  WriteUInt32(AStream, 8);  // header length
  WriteUInt32(AStream, 1);  // entries
  LengthField length(AStream);
  WriteUInt32(AStream, 1);  // reference components
  WriteUInt32(AStream, 0);  // a stream
  WriteText(AStream, u"EncryptedPackage");
  WriteText(AStream, u"StrongEncryptionDataSpace");
  length.Fill();
}

void TdxOLECryptoContainerDataSpaces::WriteDataSpaceDefinition(Stream& AStream) {
  WriteUInt32(AStream, 8);
  WriteUInt32(AStream, 1);
  WriteText(AStream, u"StrongEncryptionTransform");
}

void TdxOLECryptoContainerDataSpaces::WriteDataTransformInfo(Stream& AStream) {
  LengthField length(AStream);
  WriteUInt32(AStream, 1);  // transform type
  WriteText(AStream, u"{FF9A3F03-56EF-4613-BDD5-5A41C1D07246}");
  length.Fill();
  WriteText(AStream, u"Microsoft.Container.EncryptionTransform");
  WriteVersions(AStream);
  WriteText(AStream, u"");  // encryption name
  WriteUInt32(AStream, 0);  // block size
  WriteUInt32(AStream, 0);  // cipher mode
  WriteUInt32(AStream, 4);
}

// ---------------------------------------------------------------------------------------------
// The container

namespace {

constexpr int64_t kMaxEncryptionInfoSize = 1 << 20;  // descriptors are a few kilobytes

bool HasPackageStreams(const TdxOLEDocument& ADocument) {
  return ADocument.StreamByName(u"EncryptionInfo") && ADocument.StreamByName(u"EncryptedPackage");
}

platform::Stream* CreatePathStream(TdxOLEDocument& ADocument, const String& APath) {
  TdxOLEDocumentDirectoryEntry* parent = ADocument.Root();
  size_t start = 0;
  for (size_t slash = APath.find(u'/'); slash != String::npos; slash = APath.find(u'/', start)) {
    parent = ADocument.CreateDirEntry(APath.substr(start, slash - start),
                                      TdxOLEDocumentDirectoryEntryType::ET_STORAGE, true, parent);
    start = slash + 1;
  }
  return ADocument.CreateStream(parent, APath.substr(start));
}

}  // namespace

bool TdxOLECryptoContainer::IsOurStream(Stream& AStream) {
  const int64_t position = AStream.Position();
  bool result = false;
  try {
    if (TdxOLEDocument::IsOLEDocumentStream(AStream)) {
      TdxOLEDocument document(&AStream, TdxOLEDocumentMode::dmReading);
      result = HasPackageStreams(document);
    }
  } catch (const platform::Exception&) {
    result = false;
  }
  AStream.SetPosition(position);
  return result;
}

bool TdxOLECryptoContainer::Decrypt(Stream& ASource, std::unique_ptr<MemoryStream>& ATarget,
                                    int32_t AAttemptCount, const TdxPasswordFunction& APasswordFunction,
                                    String& APassword) {
  ATarget.reset();
  if (!TdxOLEDocument::IsOLEDocumentStream(ASource)) return false;
  const int64_t position = ASource.Position();
  TdxOLEDocument document(&ASource, TdxOLEDocumentMode::dmReading);
  if (!HasPackageStreams(document)) {
    ASource.SetPosition(position);  // the caller reads it as a plain package from there
    return false;
  }
  try {
    Stream& info = *document.StreamByName(u"EncryptionInfo");
    Stream& package = *document.StreamByName(u"EncryptedPackage");
    if (info.Size() > kMaxEncryptionInfoSize) ThrowInternalError();
    info.SetPosition(0);
    const TdxOLECryptoContainerEncryptorClass encryptorClass =
        TdxOLECryptoContainerEncryptors::GetByID(ReadUInt32(info));
    std::unique_ptr<TdxOLECryptoContainerEncryptor> encryptor = encryptorClass();
    ATarget = std::make_unique<MemoryStream>();
    encryptor->LoadEncryptionInfo(info);
    // Deriving a password's key may take a package's whole spin count: a password given again
    // (the same wrong one typed twice, the default password that the workbook had) fails at once.
    std::vector<String> tried;
    struct TWipe {
      std::vector<String>& Passwords;
      ~TWipe() {
        for (String& password : Passwords) std::fill(password.begin(), password.end(), Char(0));
      }
    } wipe{tried};
    for (;;) {
      const bool again = std::find(tried.begin(), tried.end(), APassword) != tried.end();
      if (!APassword.empty() && !again) {
        tried.push_back(APassword);
        if (encryptor->CheckPassword(APassword)) {
          package.SetPosition(0);
          encryptor->DecryptPackage(package, *ATarget);
          ATarget->SetPosition(0);
          return true;
        }
      }
      if (AAttemptCount <= 0) {
        RegisterCryptoTexts();
        throw EdxOLECryptoContainerError(GetResourceString(sdxOleCryptoContainerInvalidPassword));
      }
      if (!APasswordFunction || !APasswordFunction(APassword)) throw EdxOLECryptoContainerAbort();
      --AAttemptCount;
    }
  } catch (...) {
    ATarget.reset();
    throw;
  }
}

bool TdxOLECryptoContainer::Decrypt(Stream& ASource, std::unique_ptr<MemoryStream>& ATarget,
                                    int32_t AAttemptCount, const TdxPasswordFunction& APasswordFunction) {
  String password;
  return Decrypt(ASource, ATarget, AAttemptCount, APasswordFunction, password);
}

bool TdxOLECryptoContainer::Decrypt(Stream& ASource, const String& APassword,
                                    std::unique_ptr<MemoryStream>& ATarget) {
  String password = APassword;
  const bool result = Decrypt(ASource, ATarget, 0, nullptr, password);
  std::fill(password.begin(), password.end(), Char(0));
  return result;
}

uint32_t TdxOLECryptoContainer::EncryptorID(Stream& AStream) {
  const int64_t position = AStream.Position();
  uint32_t id = 0;
  try {
    if (TdxOLEDocument::IsOLEDocumentStream(AStream)) {
      TdxOLEDocument document(&AStream, TdxOLEDocumentMode::dmReading);
      if (HasPackageStreams(document)) {
        Stream& info = *document.StreamByName(u"EncryptionInfo");
        info.SetPosition(0);
        id = ReadUInt32(info);
      }
    }
  } catch (const std::exception&) {
    id = 0;
  }
  AStream.SetPosition(position);
  return id;
}

void TdxOLECryptoContainer::Encrypt(Stream& ASource, Stream& ATarget,
                                    TdxOLECryptoContainerEncryptorClass AEncryptorClass,
                                    const String& APassword) {
  std::unique_ptr<TdxOLECryptoContainerEncryptor> encryptor = AEncryptorClass();
  encryptor->PrepareEncryption(APassword);
  Encrypt(ASource, ATarget, *encryptor);
}

void TdxOLECryptoContainer::Encrypt(Stream& ASource, Stream& ATarget,
                                    TdxOLECryptoContainerEncryptor& AEncryptor) {
  TdxOLEDocument document(&ATarget, TdxOLEDocumentMode::dmWriting);
  TdxOLEDocumentDirectoryEntry* root =
      document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
  Stream& info = *document.CreateStream(root, u"EncryptionInfo");
  Stream& package = *document.CreateStream(root, u"EncryptedPackage");
  // The package first: a scheme may describe it in its information (a keyed hash of it).
  ASource.SetPosition(0);
  AEncryptor.EncryptPackage(ASource, package);
  WriteUInt32(info, AEncryptor.ID());
  AEncryptor.SaveEncryptionInfo(info);

  const String dataSpaces = String(1, Char(6)) + u"DataSpaces/";
  TdxOLECryptoContainerDataSpaces::WriteVersion(*CreatePathStream(document, dataSpaces + u"Version"));
  TdxOLECryptoContainerDataSpaces::WriteDataSpaceMap(
      *CreatePathStream(document, dataSpaces + u"DataSpaceMap"));
  TdxOLECryptoContainerDataSpaces::WriteDataSpaceDefinition(
      *CreatePathStream(document, dataSpaces + u"DataSpaceInfo/StrongEncryptionDataSpace"));
  TdxOLECryptoContainerDataSpaces::WriteDataTransformInfo(*CreatePathStream(
      document, dataSpaces + u"TransformInfo/StrongEncryptionTransform/" + String(1, Char(6)) + u"Primary"));
  document.Commit();
}
