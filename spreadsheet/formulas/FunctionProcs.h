#pragma once

#include "platform/core/String.h"
#include "spreadsheet/formulas/FunctionsRepository.h"

// The procedure written so far for a registered name; none when it has not arrived yet.
TdxSpreadSheetFunction dxSpreadSheetFindFunctionProc(StringView AName);

// Procedures of the aggregate and math families the engine itself relies on.
void fnSum(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAbs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);

// Lookups of the distribution, paired-array, compatibility and financial families; the general
// lookup above consults them first.
TdxSpreadSheetFunction dxSpreadSheetFindDistributionFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindPairedArrayFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindCompatibilityFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindFinancialFunctionProc(StringView AName);
