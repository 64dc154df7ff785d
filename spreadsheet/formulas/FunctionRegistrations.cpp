// The registered worksheet functions: Functions.def expanded into the name and description
// resource strings, the repository's entries and the lists handed to the localizer, with the
// Russian names of FunctionNamesRussian.def and descriptions of FunctionDescriptionsRussian.def.
// Everything here is constant data; the repository is filled when the formula engine starts.

#include "platform/core/TextTable.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsRepository.h"

namespace {

// The identifier serves both as the variable name and, as a string, as the resource key, so
// renaming it in Functions.def also changes the key of its translations. The description is the
// optional tail of the row: with no tail, __VA_OPT__ drops the whole second definition and no
// Description constant exists.
#define FUNCTION(Family, Identifier, Name, Number, Prefix, Kinds, Result, Listing, Procedure, ...) \
  const platform::ResourceString Identifier{#Identifier, Name};                                    \
  __VA_OPT__(const platform::ResourceString Identifier##Description{#Identifier "Description", __VA_ARGS__};)
// These entries get a text only. They are skipped when the row table is built but are included in
// the name list for the localizer.
#define FUNCTION_NAME(Identifier, Name) const platform::ResourceString Identifier{#Identifier, Name};
#include "spreadsheet/formulas/Functions.def"
#undef FUNCTION_NAME
#undef FUNCTION

// One line of Functions.def as data. The fields are filled by position, so their order must match
// the braces in the FUNCTION macro below.
struct TFunctionRow {
  TdxSpreadSheetFunctionType Family;
  const platform::ResourceString* Name;
  uint16_t Number;
  dxFunctionTable::TPrefix Prefix;
  // Decoded by dxSpreadSheetParamInfo, and only for rows that end up with a procedure.
  const char* Kinds;
  TdxSpreadSheetFunctionResultKind Result;
  dxFunctionTable::TListing Listing;
  dxFunctionTable::TProcedure Procedure;
  const platform::ResourceString* Description;
};

// The description of a row, null where the row has none.
constexpr const platform::ResourceString* RowDescription(const platform::ResourceString* AText = nullptr) {
  // The macro leaves the parentheses empty for a row without a description, and the default
  // argument then supplies the null.
  return AText;
}

// The table can be constexpr because it stores addresses of namespace-scope constants, not their
// texts. Its order is that of Functions.def, and the repository is filled in the same order.
constexpr TFunctionRow kFunctionRows[] = {
#define FUNCTION(Family, Identifier, Name, Number, Prefix, Kinds, Result, Listing, Procedure, ...) \
  {TdxSpreadSheetFunctionType::Family,                                                             \
   &Identifier,                                                                                    \
   Number,                                                                                         \
   dxFunctionTable::Prefix,                                                                        \
   Kinds,                                                                                          \
   TdxSpreadSheetFunctionResultKind::Result,                                                       \
   dxFunctionTable::Listing,                                                                       \
   dxFunctionTable::Procedure,                                                                     \
   RowDescription(__VA_OPT__(&Identifier##Description))},
#define FUNCTION_NAME(Identifier, Name)
#include "spreadsheet/formulas/Functions.def"
#undef FUNCTION_NAME
#undef FUNCTION
};

// Rows name the constants themselves, so a translation for an unknown identifier fails to compile.
constexpr platform::TextTableRow kRussianNames[] = {
#define FUNCTION_RUSSIAN(Identifier, Name) {&Identifier, Name},
#include "spreadsheet/formulas/FunctionNamesRussian.def"
#undef FUNCTION_RUSSIAN
};

// The same check applies to descriptions: a Russian text for a function that has no default
// description does not compile.
constexpr platform::TextTableRow kRussianDescriptions[] = {
#define FUNCTION_DESCRIPTION_RUSSIAN(Identifier, Text) {&Identifier##Description, Text},
#include "spreadsheet/formulas/FunctionDescriptionsRussian.def"
#undef FUNCTION_DESCRIPTION_RUSSIAN
};

void RegisterFunctionTexts() {
  platform::Localizer& localizer = platform::Localizer::Instance();
  // Translations are stored under the identifier string taken from the constant, not under its
  // address.
  for (const platform::TextTableRow& row : kRussianNames)
    localizer.AddTranslation(platform::TextTable::RussianLocale, row.Text->Identifier, row.Russian);
  for (const platform::TextTableRow& row : kRussianDescriptions)
    localizer.AddTranslation(platform::TextTable::RussianLocale, row.Text->Identifier, row.Russian);
  // The comma sits inside __VA_OPT__, so a row without a description adds nothing to the list, not
  // even an empty element.
  localizer.RegisterProduct(u"SpreadSheetFunctionDescriptions", {
#define FUNCTION(Family, Identifier, Name, Number, Prefix, Kinds, Result, Listing, Procedure, ...) \
  __VA_OPT__(&Identifier##Description, )
#define FUNCTION_NAME(Identifier, Name)
#include "spreadsheet/formulas/Functions.def"
#undef FUNCTION_NAME
#undef FUNCTION
                                                                });
  // This list is wider than the row table, as it also holds the FUNCTION_NAME texts.
  localizer.RegisterProduct(u"SpreadSheetFunctions", {
#define FUNCTION(Family, Identifier, Name, Number, Prefix, Kinds, Result, Listing, Procedure, ...) \
  &Identifier,
#define FUNCTION_NAME(Identifier, Name) &Identifier,
#include "spreadsheet/formulas/Functions.def"
#undef FUNCTION_NAME
#undef FUNCTION
                                                     });
}

}  // namespace

void dxSpreadSheetRegisterFunctions() {
  static bool registered = false;
  // The flag is set before any work, so later calls return at once and no function is added twice.
  if (registered) return;
  registered = true;
  dxSpreadSheetInstallMaskMatcher();
  RegisterFunctionTexts();
  TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
  // The lookup uses the default text of the name, not a translated one, so the procedure found
  // does not depend on the current language.
  for (const TFunctionRow& row : kFunctionRows) {
    // A computed row whose procedure the lookup does not find is registered like a names-only row:
    // it parses, is written back and evaluates to "#NAME?".
    const TdxSpreadSheetFunction proc = row.Procedure == dxFunctionTable::Computed
                                            ? dxSpreadSheetFindFunctionProc(row.Name->DefaultText)
                                            : nullptr;
    // Without a procedure the row's Kinds and Result are ignored in favour of empty parameter
    // information and frkValue. Number, family, description, prefix and listing are passed on
    // either way.
    repository.Add(row.Name, proc,
                   proc != nullptr ? dxSpreadSheetParamInfo(row.Kinds) : TdxSpreadSheetFunctionParamInfo(),
                   proc != nullptr ? row.Result : TdxSpreadSheetFunctionResultKind::frkValue, row.Number,
                   row.Family, row.Description, row.Prefix, row.Listing == dxFunctionTable::Listed);
  }
}
