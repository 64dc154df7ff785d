#include "spreadsheet/formulas/FunctionsRepository.h"

#include <algorithm>

#include "platform/text/Case.h"
#include "spreadsheet/formulas/FormulaTexts.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"

namespace {

bool HasYo(StringView AText) {
  return std::any_of(AText.begin(), AText.end(), [](Char C) { return C == u'Ё' || C == u'ё'; });
}

// A name typed with "Е" where the language writes "Ё" (СЧЕТ for СЧЁТ) is the same name.
String WithoutYo(StringView AText) {
  String result(AText);
  for (Char& c : result)
    if (c == u'Ё')
      c = u'Е';
    else if (c == u'ё')
      c = u'е';
  return result;
}

int32_t CompareNames(StringView A, StringView B) {
  if (HasYo(A) || HasYo(B)) return platform::text::AnsiCompareText(WithoutYo(A), WithoutYo(B));
  return platform::text::AnsiCompareText(A, B);
}

StringView WithoutPrefix(StringView AName) {
  if (AName.size() > 6 && CompareNames(AName.substr(0, 6), u"_xlfn.") == 0) return AName.substr(6);
  return AName;
}

}  // namespace

void SetParamKindCount(int32_t ACount, int32_t& AParamCount,
                       TdxSpreadSheetFunctionParamKindInfo& AParamKind) {
  AParamCount = ACount;
  AParamKind.resize(static_cast<size_t>(std::max(ACount, 0)));
}

TdxSpreadSheetFunctionParamInfo dxSpreadSheetParamInfo(const char* AKinds) {
  TdxSpreadSheetFunctionParamKindInfo kinds;
  for (const char* c = AKinds; *c != 0; ++c) {
    switch (*c) {
      case 'V':
        kinds.push_back(TdxSpreadSheetFunctionParamKind::fpkValue);
        break;
      case 'A':
        kinds.push_back(TdxSpreadSheetFunctionParamKind::fpkArray);
        break;
      case 'U':
        kinds.push_back(TdxSpreadSheetFunctionParamKind::fpkUnlimited);
        break;
      case 'v':
        kinds.push_back(TdxSpreadSheetFunctionParamKind::fpkNonRequiredValue);
        break;
      case 'a':
        kinds.push_back(TdxSpreadSheetFunctionParamKind::fpkNonRequiredArray);
        break;
      case 'u':
        kinds.push_back(TdxSpreadSheetFunctionParamKind::fpkNonRequiredUnlimited);
        break;
      default:
        break;
    }
  }
  return [kinds](int32_t& AParamCount, TdxSpreadSheetFunctionParamKindInfo& AParamKind) {
    SetParamKindCount(static_cast<int32_t>(kinds.size()), AParamCount, AParamKind);
    std::copy(kinds.begin(), kinds.end(), AParamKind.begin());
  };
}

// --- TdxSpreadSheetFunctionInfo ---------------------------------------------------------------

String TdxSpreadSheetFunctionInfo::GetPrefix() const { return PrefixID == 1 ? u"_xlfn." : String(); }

void TdxSpreadSheetFunctionInfo::UpdateInfo(const TdxSpreadSheetFormatSettings* AFormatSettings) {
  if (NamePtr == nullptr) return;
  BuiltInName = platform::text::UpperCase(NamePtr->DefaultText != nullptr ? StringView(NamePtr->DefaultText)
                                                                          : StringView());
  Name = AFormatSettings != nullptr ? AFormatSettings->GetFunctionName(*NamePtr)
                                    : platform::text::AnsiUpperCase(platform::GetResourceString(*NamePtr));
}

String TdxSpreadSheetFunctionInfo::ToString() const {
  if (!ParamInfo) return Name + u"(?)";
  int32_t count = 0;
  TdxSpreadSheetFunctionParamKindInfo kinds;
  ParamInfo(count, kinds);
  String result = Name + u"(";
  for (int32_t i = 0; i < count; ++i) {
    using K = TdxSpreadSheetFunctionParamKind;
    const K kind = kinds[static_cast<size_t>(i)];
    const bool optional = kind == K::fpkNonRequiredValue || kind == K::fpkNonRequiredArray ||
                          kind == K::fpkNonRequiredUnlimited;
    const bool array = kind == K::fpkArray || kind == K::fpkNonRequiredArray;
    if (optional) result += u'[';
    result += platform::GetResourceString(array ? sfnParamArray : sfnParamValue);
    result += platform::IntToStr(i + 1);
    if (optional) result += u']';
    if (kind == K::fpkUnlimited || kind == K::fpkNonRequiredUnlimited)
      result += u", ...";
    else if (i + 1 < count)
      result += u", ";
  }
  return result + u")";
}

// --- TdxSpreadSheetFunctionsRepository -------------------------------------------------------------

void TdxSpreadSheetFunctionsRepository::Add(const platform::ResourceString* AName,
                                            TdxSpreadSheetFunction AProc,
                                            TdxSpreadSheetFunctionParamInfo AParamInfo,
                                            TdxSpreadSheetFunctionResultKind AResultKind, uint16_t AToken,
                                            TdxSpreadSheetFunctionType AType,
                                            const platform::ResourceString* ADescription, int32_t APrefixID,
                                            bool AAvailableInContainerControls) {
  // A new entry goes where the order puts it: registering the hundreds of functions at start-up
  // sorts the table once, not once per function.
  const String name = platform::GetResourceString(*AName);
  const size_t at = LowerBound(name);
  TdxSpreadSheetFunctionInfo* info =
      at < FItems.size() && CompareNames(FItems[at]->Name, name) == 0 ? FItems[at].get() : nullptr;
  uint16_t token = AToken;
  if (info != nullptr) {
    token = info->Token;
  } else {
    info = FItems
               .insert(FItems.begin() + static_cast<std::ptrdiff_t>(at),
                       std::make_unique<TdxSpreadSheetFunctionInfo>())
               ->get();
  }
  info->NamePtr = AName;
  info->DescriptionPtr = ADescription;
  info->PrefixID = APrefixID;
  info->Proc = AProc;
  info->ParamInfo = std::move(AParamInfo);
  info->ResultKind = AResultKind;
  info->Token = token;
  info->TypeID = AType;
  info->AvailableInContainerControls = AAvailableInContainerControls;
  info->UpdateInfo(nullptr);
  FByBuiltInNameValid = false;
  // The name as shown may sort elsewhere than the name registered.
  if (CompareNames(info->Name, name) != 0) FSorted = false;
}

TdxSpreadSheetFunctionInfo* TdxSpreadSheetFunctionsRepository::AddUnknown(const String& AName,
                                                                          TdxSpreadSheetFunctionType AType) {
  auto info = std::make_unique<TdxSpreadSheetFunctionInfo>();
  info->Name = AName;
  info->BuiltInName = AName;
  info->TypeID = AType;
  info->Token = 255;
  FByBuiltInNameValid = false;
  const size_t at = LowerBound(AName);
  return FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(at), std::move(info))->get();
}

void TdxSpreadSheetFunctionsRepository::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& A, const auto& B) { return CompareNames(A->Name, B->Name) < 0; });
  FSorted = true;
}

size_t TdxSpreadSheetFunctionsRepository::LowerBound(StringView AName) {
  if (!FSorted) Sort();
  size_t low = 0, high = FItems.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (CompareNames(FItems[middle]->Name, AName) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

TdxSpreadSheetFunctionInfo* TdxSpreadSheetFunctionsRepository::GetInfoByName(StringView AName) {
  AName = WithoutPrefix(AName);
  const size_t at = LowerBound(AName);
  return at < FItems.size() && CompareNames(FItems[at]->Name, AName) == 0 ? FItems[at].get() : nullptr;
}

TdxSpreadSheetFunctionInfo* TdxSpreadSheetFunctionsRepository::GetInfoByBuiltInName(StringView AName) {
  AName = WithoutPrefix(AName);
  if (!FByBuiltInNameValid) {
    FByBuiltInName.clear();
    FByBuiltInName.reserve(FItems.size());
    for (const auto& item : FItems) FByBuiltInName.push_back(item.get());
    std::stable_sort(FByBuiltInName.begin(), FByBuiltInName.end(), [](const auto* A, const auto* B) {
      return CompareNames(A->BuiltInName, B->BuiltInName) < 0;
    });
    FByBuiltInNameValid = true;
  }
  const auto at = std::lower_bound(FByBuiltInName.begin(), FByBuiltInName.end(), AName,
                                   [](const TdxSpreadSheetFunctionInfo* AItem, StringView AKey) {
                                     return CompareNames(AItem->BuiltInName, AKey) < 0;
                                   });
  return at != FByBuiltInName.end() && CompareNames((*at)->BuiltInName, AName) == 0 ? *at : nullptr;
}

TdxSpreadSheetFunctionInfo* TdxSpreadSheetFunctionsRepository::GetInfoByID(int32_t AID) const {
  for (const auto& item : FItems)
    if (item->Token == AID) return item.get();
  return nullptr;
}

void TdxSpreadSheetFunctionsRepository::Remove(const platform::ResourceString* AName) {
  TdxSpreadSheetFunctionInfo* info = GetInfoByName(platform::GetResourceString(*AName));
  if (info == nullptr) return;
  FByBuiltInNameValid = false;
  std::erase_if(FItems, [info](const auto& AItem) { return AItem.get() == info; });
}

void TdxSpreadSheetFunctionsRepository::TranslationChanged(
    const TdxSpreadSheetFormatSettings* AFormatSettings) {
  for (auto& item : FItems) item->UpdateInfo(AFormatSettings);
  Sort();
}

bool TdxSpreadSheetFunctionsRepository::HasFunctions(TdxSpreadSheetFunctionType AFunctionType) const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const auto& AItem) { return AItem->TypeID == AFunctionType && AItem->IsValid(); });
}

TdxSpreadSheetFunctionsRepository& GetSpreadSheetFunctionsRepository() {
  static TdxSpreadSheetFunctionsRepository repository;
  return repository;
}

String dxSpreadSheetBooleanText(bool AValue, const TdxSpreadSheetFormatSettings& ASettings) {
  const Char* const builtIn =
      AValue ? dxSpreadSheetFormulaSyntax::dxBoolTrue : dxSpreadSheetFormulaSyntax::dxBoolFalse;
  if (!ASettings.UsesTranslatedFunctionNames()) return builtIn;
  const TdxSpreadSheetFunctionInfo* info = GetSpreadSheetFunctionsRepository().GetInfoByBuiltInName(builtIn);
  return info != nullptr && info->NamePtr != nullptr ? ASettings.GetFunctionName(*info->NamePtr)
                                                     : String(builtIn);
}

String GetFunctionTypeDisplayName(TdxSpreadSheetFunctionType AType) {
  RegisterSpreadSheetFormulaTexts();
  static const platform::ResourceString* const kTexts[] = {&sfnCategoryCommon,
                                                           &sfnCategoryCompatibility,
                                                           &sfnCategoryDateTime,
                                                           &sfnCategoryMath,
                                                           &sfnCategoryFinancial,
                                                           &sfnCategoryInformation,
                                                           &sfnCategoryLookupAndReference,
                                                           &sfnCategoryLogical,
                                                           &sfnCategoryStatistical,
                                                           &sfnCategoryText,
                                                           &sfnCategoryCube,
                                                           &sfnCategoryDatabase,
                                                           &sfnCategoryEngineering};
  const size_t index = static_cast<size_t>(AType);
  return platform::GetResourceString(index >= 1 && index <= 12 ? *kTexts[index] : sfnCategoryCommon);
}
