#pragma once

#include "platform/core/String.h"
#include "spreadsheet/formulas/FunctionsRepository.h"

// The procedure written so far for a registered name; none when it has not arrived yet.
TdxSpreadSheetFunction dxSpreadSheetFindFunctionProc(StringView AName);

// Procedures of the aggregate and math families the engine itself relies on.
void fnSum(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAbs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
