#pragma once

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

namespace dxSpreadSheetUtils {

// "#NULL!", "#DIV/0!", ...; empty for ecNone.
String ErrorCodeToString(TdxSpreadSheetFormulaErrorCode ACode);

// Splits a criterion such as ">=10" into its comparison (opEQ without a prefix) and its value:
// the typed-text value of the rest, Null for an empty rest, else the rest in upper case.
void ParseCriteria(const String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                   platform::Variant& AValue, TdxSpreadSheetFormulaOperation& AOperation);

}  // namespace dxSpreadSheetUtils
