#include "richedit/formats/rtf/RtfDocumentDestinations.h"

#include <algorithm>
#include <array>

#include "richedit/formats/rtf/DefaultDestination.h"
#include "richedit/formats/rtf/RtfImporter.h"

namespace rtf_document_destinations {

void LegacyPasswordKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxLegacyPasswordHashDestination>(&AImporter));
}

void PasswordHashKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxPasswordHashDestination>(&AImporter));
}

uint32_t ReadUInt32(const std::vector<uint8_t>& ABytes, size_t AOffset) {
  return static_cast<uint32_t>(ABytes[AOffset]) | static_cast<uint32_t>(ABytes[AOffset + 1]) << 8 |
         static_cast<uint32_t>(ABytes[AOffset + 2]) << 16 | static_cast<uint32_t>(ABytes[AOffset + 3]) << 24;
}

const std::array<const char16_t*, 6> GroupNames = {u"Current User", u"Editors",        u"Owners",
                                                   u"Contributors", u"Administrators", u"Everyone"};

}  // namespace rtf_document_destinations

using namespace rtf_document_destinations;

// --- information and password hashes ---------------------------------------------------------

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxInfoDestination::CreateClone() {
  return std::make_unique<TdxInfoDestination>(Importer());
}

const TdxKeywordTranslatorTable* TdxInfoDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    result.Add("password", LegacyPasswordKeywordHandler);
    result.Add("passwordhash", PasswordHashKeywordHandler);
    return result;
  }();
  return &table;
}

void TdxHexStreamDestination::ProcessCharCore(Char ACh) {
  const int value = TdxRtfSharedHandlers::HexDigitValue(ACh);
  if (value < 0) return;
  if (FPendingNibble < 0) {
    FPendingNibble = value;
    return;
  }
  if (FBytes.size() < MaxByteCount) FBytes.push_back(static_cast<uint8_t>(FPendingNibble << 4 | value));
  FPendingNibble = -1;
}

void TdxHexStreamDestination::CopyStateTo(TdxHexStreamDestination& AClone) const {
  AClone.FBytes = FBytes;
  AClone.FPendingNibble = FPendingNibble;
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxLegacyPasswordHashDestination::CreateClone() {
  auto result = std::make_unique<TdxLegacyPasswordHashDestination>(Importer());
  CopyStateTo(*result);
  return result;
}

void TdxLegacyPasswordHashDestination::AfterPopRtfState() {
  if (Bytes().size() < 4) return;
  Importer()->DocumentProperties().FProtection.SetWord2003PasswordHash(
      TdxProtectionBytes{Bytes()[3], Bytes()[2], Bytes()[1], Bytes()[0]});
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxPasswordHashDestination::CreateClone() {
  auto result = std::make_unique<TdxPasswordHashDestination>(Importer());
  CopyStateTo(*result);
  return result;
}

void TdxPasswordHashDestination::AfterPopRtfState() {
  const std::vector<uint8_t>& bytes = Bytes();
  if (bytes.size() < 40) return;
  // The writer marks the algorithm with 0x8000; the number itself is in the low bits.
  const uint32_t algorithm = ReadUInt32(bytes, 12) & ~0x8000u;
  const uint32_t iterations = ReadUInt32(bytes, 16);
  const uint32_t hashLength = ReadUInt32(bytes, 20);
  const uint32_t prefixLength = ReadUInt32(bytes, 24);
  if (hashLength > MaxHashLength || prefixLength > MaxHashLength) TdxRtfImporter::ThrowInvalidRtfFile();
  if (bytes.size() < 40 + hashLength + prefixLength) return;
  if (algorithm > static_cast<uint32_t>(TdxHashAlgorithmType::SHA512) || iterations > INT32_MAX) return;
  TdxDocumentProtectionInfo& protection = Importer()->DocumentProperties().FProtection;
  protection.SetHashAlgorithmType(static_cast<TdxHashAlgorithmType>(algorithm));
  protection.SetHashIterationCount(static_cast<int32_t>(iterations));
  const auto hash = bytes.begin() + 40;
  if (hashLength > 0) protection.SetPasswordHash(TdxProtectionBytes(hash, hash + hashLength));
  if (prefixLength > 0)
    protection.SetPasswordPrefix(TdxProtectionBytes(hash + hashLength, hash + hashLength + prefixLength));
}

// --- string values ----------------------------------------------------------------------------

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxStringValueDestination::CreateClone() {
  std::unique_ptr<TdxStringValueDestination> result = CreateEmptyClone();
  result->FValue = FValue;
  return result;
}

const String& TdxStringValueDestination::Text() const {
  static const String empty;
  return FValue ? *FValue : empty;
}

String TdxStringValueDestination::Value() const {
  const String& text = Text();
  const size_t semicolon = text.find(u';');
  return semicolon == String::npos ? text : text.substr(0, semicolon);
}

void TdxStringValueDestination::ProcessCharCore(Char ACh) {
  if (Text().size() >= MaxValueLength) return;
  if (!FValue)
    FValue = std::make_shared<String>();
  else if (FValue.use_count() > 1)
    FValue = std::make_shared<String>(*FValue);  // the group around this one keeps its own text
  FValue->push_back(ACh);
}

size_t TdxStringValueDestination::OwnedBytes() const {
  return FValue && FValue.use_count() == 1 ? sizeof(String) + StringBytes(*FValue) : 0;
}

const TdxKeywordTranslatorTable* TdxStringValueDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    result.Add("u", TdxRtfSharedHandlers::UnicodeKeywordHandler);
    return result;
  }();
  return &table;
}

const TdxControlCharTranslatorTable* TdxStringValueDestination::GetControlCharHT() const {
  static const TdxControlCharTranslatorTable table = [] {
    TdxControlCharTranslatorTable result;
    result.Add(u'\'', TdxRtfSharedHandlers::SwitchToHexCharHandler);
    result.Add(u'\\', TdxRtfSharedHandlers::EscapedCharHandler);
    return result;
  }();
  return &table;
}

std::unique_ptr<TdxStringValueDestination> TdxBookmarkDestinationBase::CreateEmptyClone() {
  return std::make_unique<TdxBookmarkDestinationBase>(Importer(), FContent, FStart, /*ANested=*/true);
}

void TdxBookmarkDestinationBase::AfterPopRtfState() {
  if (FNested) return;
  const String name = platform::Trim(Value());
  if (name.empty()) return;
  TdxImportBookmarkInfo& info = FContent->Bookmarks().GetOrAdd(name);
  info.SetName(name);
  if (FStart)
    info.SetStart(FContent->LogPosition());
  else
    info.SetEnd(FContent->LogPosition());
}

std::unique_ptr<TdxStringValueDestination> TdxRangePermissionDestinationBase::CreateEmptyClone() {
  return std::make_unique<TdxRangePermissionDestinationBase>(Importer(), FContent, FStart, /*ANested=*/true);
}

int32_t TdxRangePermissionDestinationBase::GetPermissionNumber(const String& AKey) {
  auto byteAt = [&](size_t AOffset) {
    const int high = TdxRtfSharedHandlers::HexDigitValue(AKey[AOffset]);
    const int low = TdxRtfSharedHandlers::HexDigitValue(AKey[AOffset + 1]);
    return high < 0 || low < 0 ? -1 : high << 4 | low;
  };
  if (AKey.size() < 4) return INT32_MIN;
  const int low = byteAt(0);
  const int high = byteAt(2);
  if (low < 0 || high < 0) return INT32_MIN;
  return high << 8 | low;
}

String TdxRangePermissionDestinationBase::GetUserName(const String& AKey) const {
  return Importer()->GetUserNameById(GetPermissionNumber(AKey));
}

String TdxRangePermissionDestinationBase::GetGroupName(const String& AKey) {
  return TdxRtfPermissionGroups::NameOf(GetPermissionNumber(AKey));
}

void TdxRangePermissionDestinationBase::AfterPopRtfState() {
  if (FNested) return;
  const String key = platform::Trim(Value());
  if (key.size() != 16) return;
  TdxImportRangePermissionInfo* info = FContent->RangePermissions().Find(key);
  if (info == nullptr) {
    info = &FContent->RangePermissions().GetOrAdd(key);
    info->SetUserName(GetUserName(key));
    info->SetGroup(GetGroupName(key));
  }
  if (FStart)
    info->SetStart(FContent->LogPosition());
  else
    info->SetEnd(FContent->LogPosition());
}

std::unique_ptr<TdxStringValueDestination> TdxUserTableDestination::CreateEmptyClone() {
  return std::make_unique<TdxUserTableDestination>(Importer(), /*ATable=*/false);
}

void TdxUserTableDestination::NestedGroupFinished(TdxRichEditRtfDestinationBase* ADestination) {
  TdxStringValueDestination::NestedGroupFinished(ADestination);
  if (!FTable) return;
  if (auto* nested = dynamic_cast<TdxUserTableDestination*>(ADestination))
    Importer()->DocumentProperties().FUserNames.push_back(platform::Trim(nested->Value()));
}

std::unique_ptr<TdxStringValueDestination> TdxDocumentVariableDestination::CreateEmptyClone() {
  return std::make_unique<TdxDocumentVariableDestination>(Importer());
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxDocumentVariableDestination::CreateClone() {
  auto result = std::make_unique<TdxDocumentVariableDestination>(Importer());
  if (FText) {
    result->FText = FText;
  } else {
    // The first group is the name, the second the value; a third reads into nothing kept.
    ++FPartsOpened;
    result->FText = FPartsOpened == 1 ? FName : FPartsOpened == 2 ? FValue : std::make_shared<String>();
  }
  return result;
}

void TdxDocumentVariableDestination::ProcessCharCore(Char ACh) {
  if (FText) FText->push_back(ACh);
}

void TdxDocumentVariableDestination::AfterPopRtfState() {
  if (FText) return;  // a group inside: the docvar group itself adds the variable
  String name = platform::Trim(*FName);
  if (name.empty() || FValue->empty()) return;
  Importer()->DocumentProperties().FDocumentVariables.emplace_back(std::move(name), std::move(*FValue));
}

String TdxRtfPermissionGroups::NameOf(int32_t ANumber) {
  if (ANumber < First || ANumber >= First + static_cast<int32_t>(GroupNames.size())) return String();
  return GroupNames[static_cast<size_t>(ANumber - First)];
}

int32_t TdxRtfPermissionGroups::NumberOf(const String& AName) {
  for (size_t i = 0; i < GroupNames.size(); ++i)
    if (AName == GroupNames[i]) return First + static_cast<int32_t>(i);
  return 0;
}

static_assert(FitsRtfDestinationObjectBytes<TdxInfoDestination, TdxLegacyPasswordHashDestination,
                                            TdxPasswordHashDestination, TdxBookmarkDestinationBase,
                                            TdxRangePermissionDestinationBase, TdxUserTableDestination,
                                            TdxDocumentVariableDestination>());
