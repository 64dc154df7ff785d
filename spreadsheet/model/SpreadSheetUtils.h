#pragma once

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

namespace dxSpreadSheetUtils {

// "#NULL!", "#DIV/0!", ...; empty for ecNone.
String ErrorCodeToString(TdxSpreadSheetFormulaErrorCode ACode);

// Splits a criterion such as ">=10" into its comparison (opEQ without a prefix) and its value:
// the typed-text value of the rest, Null for an empty rest, else the rest in upper case. Where the
// rest read as a date or a time, ATypedText (when given) gets the rest in upper case, which a text
// cell equals too ("1-2" is the 2nd of January, and the text "1-2" matches it); else it is empty.
void ParseCriteria(const String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                   platform::Variant& AValue, TdxSpreadSheetFormulaOperation& AOperation,
                   String* ATypedText = nullptr);

}  // namespace dxSpreadSheetUtils
