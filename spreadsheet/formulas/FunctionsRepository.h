#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"

class TdxSpreadSheetFormulaResult;
class TdxSpreadSheetFormulaToken;
class TdxSpreadSheetFormatSettings;

enum class TdxSpreadSheetFunctionType : uint8_t {
  ftCommon,
  ftCompatibility,
  ftDateTime,
  ftMath,
  ftFinancial,
  ftInformation,
  ftLookupAndReference,
  ftLogical,
  ftStatistical,
  ftText,
  ftCube,
  ftDatabase,
  ftEngineering
};

enum class TdxSpreadSheetFunctionResultKind : uint8_t { frkValue, frkArray, frkNonArrayValue, frkParamValue };

enum class TdxSpreadSheetFunctionParamKind : uint8_t {
  fpkValue,
  fpkArray,
  fpkUnlimited,
  fpkNonRequiredValue,
  fpkNonRequiredArray,
  fpkNonRequiredUnlimited
};
using TdxSpreadSheetFunctionParamKindInfo = std::vector<TdxSpreadSheetFunctionParamKind>;

// The procedure of a worksheet function: reads its arguments (AParams, the first argument
// container) through Sender and answers with one value or one error.
using TdxSpreadSheetFunction = void (*)(TdxSpreadSheetFormulaResult& Sender,
                                        const TdxSpreadSheetFormulaToken* AParams);
using TdxSpreadSheetFunctionParamInfo =
    std::function<void(int32_t& AParamCount, TdxSpreadSheetFunctionParamKindInfo& AParamKind)>;

void SetParamKindCount(int32_t ACount, int32_t& AParamCount, TdxSpreadSheetFunctionParamKindInfo& AParamKind);
// A declaration from letters: V A U v a u as in the function tables ("" for no parameters).
TdxSpreadSheetFunctionParamInfo dxSpreadSheetParamInfo(const char* AKinds);

// One entry of the repository.
struct TdxSpreadSheetFunctionInfo {
  bool AvailableInContainerControls = false;
  const platform::ResourceString* DescriptionPtr = nullptr;
  const platform::ResourceString* NamePtr = nullptr;
  // The name in the current language (shown, typed, offered while typing).
  String Name;
  // The built-in (English) name, upper case: the one files carry, whatever the language.
  String BuiltInName;
  int32_t PrefixID = 0;
  TdxSpreadSheetFunction Proc = nullptr;
  TdxSpreadSheetFunctionParamInfo ParamInfo;
  TdxSpreadSheetFunctionResultKind ResultKind = TdxSpreadSheetFunctionResultKind::frkValue;
  uint16_t Token = 255;
  TdxSpreadSheetFunctionType TypeID = TdxSpreadSheetFunctionType::ftCommon;

  bool IsValid() const { return Proc != nullptr; }
  String GetPrefix() const;
  void UpdateInfo(const TdxSpreadSheetFormatSettings* AFormatSettings);
  String ToString() const;
};

// The process-wide table of worksheet functions, searched by name (case-insensitive, with or
// without the "_xlfn." prefix, "Ё" the same as "Е") by halving over the sorted list. Registration
// keeps the order; a translation sorts it again. A second list, sorted by the built-in names,
// finds the names files carry while the entries show another language's.
class TdxSpreadSheetFunctionsRepository {
 public:
  TdxSpreadSheetFunctionsRepository() = default;
  TdxSpreadSheetFunctionsRepository(const TdxSpreadSheetFunctionsRepository&) = delete;
  TdxSpreadSheetFunctionsRepository& operator=(const TdxSpreadSheetFunctionsRepository&) = delete;

  // Registers or re-registers (by name; the classic number of an existing entry is kept).
  void Add(const platform::ResourceString* AName, TdxSpreadSheetFunction AProc,
           TdxSpreadSheetFunctionParamInfo AParamInfo, TdxSpreadSheetFunctionResultKind AResultKind,
           uint16_t AToken, TdxSpreadSheetFunctionType AType,
           const platform::ResourceString* ADescription = nullptr, int32_t APrefixID = 0,
           bool AAvailableInContainerControls = true);
  TdxSpreadSheetFunctionInfo* AddUnknown(const String& AName, TdxSpreadSheetFunctionType AType);
  // The entry of a name in the current language.
  TdxSpreadSheetFunctionInfo* GetInfoByName(StringView AName);
  // The entry of a built-in name, whatever the current language.
  TdxSpreadSheetFunctionInfo* GetInfoByBuiltInName(StringView AName);
  TdxSpreadSheetFunctionInfo* GetInfoByID(int32_t AID) const;
  void Remove(const platform::ResourceString* AName);
  void TranslationChanged(const TdxSpreadSheetFormatSettings* AFormatSettings);
  bool HasFunctions(TdxSpreadSheetFunctionType AFunctionType) const;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxSpreadSheetFunctionInfo* GetItem(int32_t AIndex) const {
    return FItems[static_cast<size_t>(AIndex)].get();
  }

 private:
  void Sort();
  // The first entry whose name is not below AName (sorting first if a change left the order).
  size_t LowerBound(StringView AName);
  std::vector<std::unique_ptr<TdxSpreadSheetFunctionInfo>> FItems;
  bool FSorted = false;
  std::vector<TdxSpreadSheetFunctionInfo*> FByBuiltInName;  // made again after every change
  bool FByBuiltInNameValid = false;
};

TdxSpreadSheetFunctionsRepository& GetSpreadSheetFunctionsRepository();

// The text of a logical constant in formulas under ASettings: the name of the function TRUE or
// FALSE, which the language writes alike ("TRUE", or "ИСТИНА" where Russian names are used).
String dxSpreadSheetBooleanText(bool AValue, const TdxSpreadSheetFormatSettings& ASettings);

// The display name of a category ("Common" for values outside 1..12).
String GetFunctionTypeDisplayName(TdxSpreadSheetFunctionType AType);

// Registers the functions of Functions.def, family by family, and hands the localizer their names
// and descriptions; repeated calls do nothing.
void dxSpreadSheetRegisterFunctions();

// The words of the rows of Functions.def, each column of words a type of its own, so that a word
// written in another column than its own does not compile.
namespace dxFunctionTable {
enum TPrefix : int32_t { NoPrefix = 0, Xlfn = 1 };  // the PrefixID of the entry
enum TListing : bool { Unlisted = false, Listed = true };
enum TProcedure : bool { NameOnly = false, Computed = true };
}  // namespace dxFunctionTable
