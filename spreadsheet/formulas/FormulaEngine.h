#pragma once

#include <memory>

#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FormulaTokens.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

// Installs the formula engine for the workbook model and registers the worksheet functions;
// called once at program start (repeated calls do nothing). A recalculation takes the formulas
// marked dirty, the volatile ones and everything that reads a changed cell, in dependency order;
// circular chains are recorded and reported.
void dxSpreadSheetFormulaEngineInitialize();

// Evaluates a token chain for a formula into a new stack: every token while the stack is valid,
// then CheckValue. An exception that escapes a token ends the evaluation with "#VALUE!" and no
// operand left as the result.
std::unique_ptr<TdxSpreadSheetFormulaResult> dxSpreadSheetEvaluateTokens(
    TdxSpreadSheetCustomFormula* AFormula, const TdxSpreadSheetFormulaToken* ATokens);
// The formula's result stack, evaluated on demand during a recalculation; owned by the formula.
TdxSpreadSheetFormulaResult* dxSpreadSheetFormulaResultValue(TdxSpreadSheetCustomFormula& AFormula);
// The array formula's stack under evaluation when it holds items, else its result.
TdxSpreadSheetFormulaResult* dxSpreadSheetFormulaCurrentResult(TdxSpreadSheetCustomFormula& AFormula);
// The element of an array formula's result for a cell of its area.
void dxSpreadSheetGetArrayFormulaCellValue(TdxSpreadSheetCustomFormula& AFormula, int32_t ARow,
                                           int32_t AColumn, platform::Variant& AValue,
                                           TdxSpreadSheetFormulaErrorCode& AErrorCode);
// A circular reference is pending in the controller's current evaluation.
bool dxSpreadSheetHasPendingCircularReference(const TdxSpreadSheetCustomFormulaController* AController);
// Adds or removes a cell of the chain being recorded (none is being recorded: nothing).
void dxSpreadSheetCircularPathAdd(TdxSpreadSheetCustomFormulaController* AController,
                                  const TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn);
void dxSpreadSheetCircularPathRemove(TdxSpreadSheetCustomFormulaController* AController,
                                     const TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn);
void dxSpreadSheetSetPendingCircularReference(TdxSpreadSheetCustomFormulaController* AController);
// Counts of a token tree checked by the limits.
bool dxSpreadSheetCheckTokenLimits(TdxSpreadSheetFormulaToken* ATokens);
