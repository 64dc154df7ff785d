#include <algorithm>

#include "platform/crypto/PasswordHashCodeCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"

namespace {

constexpr int32_t ProtectionSaltLength = 16;
constexpr int32_t ProtectionSpinCount = 100000;

// The bracket closes also when a hash computation or a property change raises.
template <typename TBody>
void InProtectionUpdate(TdxDocumentModel& AModel, TBody ABody) {
  AModel.BeginUpdate();
  try {
    ABody();
  } catch (...) {
    AModel.EndUpdate();
    throw;
  }
  AModel.EndUpdate();
}

}  // namespace

void TdxDocumentModel::EnforceDocumentProtection(const String& APassword, bool ALegacyHashes) {
  TdxDocumentProtectionProperties& protection = *ProtectionProperties();
  InProtectionUpdate(*this, [&] {
    protection.SetEnforceProtection(true);
    protection.SetProtectionType(TdxDocumentProtectionType::ReadOnly);
    if (APassword.empty()) {
      protection.SetHashAlgorithmType(TdxHashAlgorithmType::None);
      protection.SetHashIterationCount(0);
      protection.SetPasswordPrefix({});
      protection.SetPasswordHash({});
      protection.SetWord2003PasswordHash({});
      protection.SetOpenOfficePasswordHash({});
      return;
    }
    const TdxProtectionBytes salt = GenerateSaltBytes(ProtectionSaltLength);
    protection.SetHashAlgorithmType(TdxHashAlgorithmType::SHA1);
    protection.SetHashIterationCount(ProtectionSpinCount);
    protection.SetPasswordPrefix(salt);
    protection.SetPasswordHash(TdxPasswordHashCodeCalculator::CalculateRichEditPasswordHash(
        APassword, salt, TdxHashAlgorithmType::SHA1, ProtectionSpinCount));
    // The legacy key has 32 bits and the unsalted hash no salt: kept only when a target format
    // has no other place for the password, and cleared otherwise so that an old weak form of
    // an earlier password does not outlive it.
    protection.SetWord2003PasswordHash(
        ALegacyHashes ? TdxPasswordHashCodeCalculator::CalculateLegacyPasswordHash(APassword)
                      : TdxProtectionBytes{});
    protection.SetOpenOfficePasswordHash(
        ALegacyHashes ? TdxPasswordHashCodeCalculator::CalculateOpenOfficePasswordHash(APassword)
                      : TdxProtectionBytes{});
  });
}

void TdxDocumentModel::ForceRemoveDocumentProtection() {
  InProtectionUpdate(*this, [&] { ProtectionProperties()->SetEnforceProtection(false); });
}

bool TdxDocumentModel::RemoveDocumentProtection(const String& APassword) {
  if (!CheckDocumentProtectionPassword(APassword)) return false;
  ForceRemoveDocumentProtection();
  return true;
}

bool TdxDocumentModel::CheckDocumentProtectionPassword(const String& APassword) const {
  // The model does not know which format the document came from, and need not: every stored
  // hash belongs to the same password, so the strongest one present decides.
  TdxPasswordHashCodeCalculator calculator;
  return CheckDocumentProtectionPasswordCore(calculator, APassword);
}

bool TdxDocumentModel::CheckDocumentProtectionPasswordCore(const TdxPasswordHashCodeCalculator& ACalculator,
                                                           const String& APassword) const {
  const TdxDocumentProtectionProperties& protection = *ProtectionProperties();
  if (!protection.PasswordHash().empty())
    return CheckOpenXmlDocumentProtectionPassword(ACalculator, APassword);
  if (!protection.Word2003PasswordHash().empty())
    return CheckLegacyDocumentProtectionPassword(ACalculator, APassword);
  if (!protection.OpenOfficePasswordHash().empty())
    return CheckOpenOfficeDocumentProtectionPassword(ACalculator, APassword);
  return CheckPasswordHash({}, {});
}

bool TdxDocumentModel::CheckRtfDocumentProtectionPassword(const TdxPasswordHashCodeCalculator& ACalculator,
                                                          const String& APassword) const {
  if (!ProtectionProperties()->Word2003PasswordHash().empty())
    return CheckLegacyDocumentProtectionPassword(ACalculator, APassword);
  return CheckOpenXmlDocumentProtectionPassword(ACalculator, APassword);
}

bool TdxDocumentModel::CheckOpenXmlDocumentProtectionPassword(const TdxPasswordHashCodeCalculator&,
                                                              const String& APassword) const {
  const TdxDocumentProtectionProperties& protection = *ProtectionProperties();
  const TdxHashAlgorithmType algorithm = protection.HashAlgorithmType();
  platform::crypto::HashAlgorithm digest{};
  // A hash under an algorithm this system cannot compute can never be matched; it must not
  // count as "no password" either.
  if (algorithm != TdxHashAlgorithmType::None &&
      !TdxPasswordHashCodeCalculator::TryGetAlgorithm(algorithm, digest))
    return false;
  // A spin count past what a check may run is kept for saving, but no password is taken for
  // it: a check with fewer rounds could never match, and all of them would freeze the program.
  if (protection.HashIterationCount() > TdxDocumentProtectionInfo::MaxVerificationSpinCount) return false;
  const uint32_t spinCount = static_cast<uint32_t>(protection.Info().VerificationSpinCount());
  const TdxProtectionBytes hash = TdxPasswordHashCodeCalculator::CalculateRichEditPasswordHash(
      APassword, protection.PasswordPrefix(), algorithm, spinCount);
  return CheckPasswordHash(hash, protection.PasswordHash());
}

bool TdxDocumentModel::CheckOpenOfficeDocumentProtectionPassword(const TdxPasswordHashCodeCalculator&,
                                                                 const String& APassword) const {
  // The unsalted hash is compared with the unsalted hash: comparing the salted form against an
  // absent salted hash would let any password through.
  return CheckPasswordHash(TdxPasswordHashCodeCalculator::CalculateOpenOfficePasswordHash(APassword),
                           ProtectionProperties()->OpenOfficePasswordHash());
}

bool TdxDocumentModel::CheckLegacyDocumentProtectionPassword(const TdxPasswordHashCodeCalculator&,
                                                             const String& APassword) const {
  return CheckPasswordHash(TdxPasswordHashCodeCalculator::CalculateLegacyPasswordHash(APassword),
                           ProtectionProperties()->Word2003PasswordHash());
}

bool TdxDocumentModel::CheckPasswordHash(const TdxProtectionBytes& AHash,
                                         const TdxProtectionBytes& AExpectedHash) const {
  if (AExpectedHash.empty()) {
    const TdxDocumentProtectionProperties& protection = *ProtectionProperties();
    return protection.PasswordHash().empty() && protection.Word2003PasswordHash().empty() &&
           protection.OpenOfficePasswordHash().empty();
  }
  return AHash == AExpectedHash;
}

bool TdxDocumentModel::CanEditSection(const TdxSection* ASection) const {
  const TdxSimplePieceTable* pieceTable = MainPieceTable();
  const TdxSimpleParagraphCollection* paragraphs = pieceTable->Paragraphs();
  const TdxSimpleParagraph* first = paragraphs->GetItem(ASection->FirstParagraphIndex());
  const TdxSimpleParagraph* last = paragraphs->GetItem(ASection->LastParagraphIndex());
  return pieceTable->CanEditRange(first->LogPosition(), last->LogPosition() + last->Length());
}
