/*
 * Gives formula error codes their resource text, and splits a typed criterion by peeling off at
 * most one comparison prefix, then reading what remains as a typed cell value and falling back to
 * upper-case text.
 */
#include "spreadsheet/model/SpreadSheetUtils.h"

#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"

namespace dxSpreadSheetUtils {

String ErrorCodeToString(TdxSpreadSheetFormulaErrorCode ACode) {
  using E = TdxSpreadSheetFormulaErrorCode;
  switch (ACode) {
    case E::ecNull:
      return GetResourceString(serNullError);
    case E::ecDivByZero:
      return GetResourceString(serDivZeroError);
    case E::ecValue:
      return GetResourceString(serValueError);
    case E::ecRefErr:
      return GetResourceString(serRefError);
    case E::ecName:
      return GetResourceString(serNameError);
    case E::ecNUM:
      return GetResourceString(serNumError);
    case E::ecNA:
      return GetResourceString(serNAError);
    case E::ecNone:
      break;
  }
  // Reached for ecNone and for a value outside the enumeration.
  return String();
}

void ParseCriteria(const String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                   platform::Variant& AValue, TdxSpreadSheetFormulaOperation& AOperation,
                   String* ATypedText) {
  using Op = TdxSpreadSheetFormulaOperation;
  // Cleared first, so that a caller's old text cannot survive on the paths that do not set it.
  if (ATypedText != nullptr) ATypedText->clear();
  struct Prefix {
    const Char* Text;
    Op Operation;
  };
  // Two-character prefixes first, so that "<=" is not read as "<" followed by "=".
  static const Prefix kPrefixes[] = {{u"<=", Op::opLE}, {u">=", Op::opGE}, {u"<>", Op::opNE},
                                     {u"<", Op::opLT},  {u">", Op::opGT},  {u"=", Op::opEQ}};
  AOperation = Op::opEQ;
  String rest = AText;
  for (const Prefix& prefix : kPrefixes) {
    if (StringView(rest).starts_with(prefix.Text)) {
      AOperation = prefix.Operation;
      rest.erase(0, std::char_traits<Char>::length(prefix.Text));
      break;
    }
  }
  // A bare prefix keeps its comparison: "<>" gives opNE with Null, while an empty criterion gives
  // opEQ with Null.
  if (rest.empty()) {
    AValue = platform::Variant(platform::VariantNull{});
    return;
  }
  platform::Variant value;
  if (TryTextToCellValue(rest, value, AFormatSettings)) {
    AValue = value;
    // The text kept here has already lost its prefix, so "=1-2" read as a date leaves "1-2".
    if (ATypedText != nullptr && value.Type() == platform::VariantType::Date)
      *ATypedText = dxSpreadSheetUpperCase(rest);
    return;
  }
  AValue = platform::Variant(dxSpreadSheetUpperCase(rest));
}

}  // namespace dxSpreadSheetUtils
