#pragma once

#include "spreadsheet/formulas/FormulaTokens.h"

// An operator: arithmetic, concatenation, comparison, the reference operators, the unary signs
// and the percent sign.
class TdxSpreadSheetFormulaOperationToken : public TdxSpreadSheetFormulaToken {
 public:
  explicit TdxSpreadSheetFormulaOperationToken(TdxSpreadSheetFormulaOperation AOperation)
      : FOperation(AOperation) {}
  TdxSpreadSheetFormulaOperation Operation() const { return FOperation; }
  // Unary or two-operand, decided by the token written before it; false when invalid.
  bool CheckNeighbors();
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void Evaluate(TdxSpreadSheetFormulaResult& AResult) override;
  int32_t Priority() const override;
  TdxSpreadSheetFormulaOperationToken* AsOperation() override { return this; }
  bool WritesOwnBlanks() const override { return true; }
  // Number of operands: one for the signs, the percent sign and parentheses, else two.
  int32_t OperandCount() const;

 private:
  void EvaluateReferenceOperation(TdxSpreadSheetFormulaResult& AResult);
  void EvaluateValueOperation(TdxSpreadSheetFormulaResult& AResult);

  TdxSpreadSheetFormulaOperation FOperation;
};

// The three-way comparison of the comparison operators.
int32_t dxSpreadSheetCompareOperands(const platform::Variant& ALeft, const platform::Variant& ARight);
// One element of a value operation; AErrorCode carries an error from reading the operands in.
platform::Variant dxSpreadSheetCalculateOperation(TdxSpreadSheetFormulaOperation AOperation,
                                                  platform::Variant ALeft, platform::Variant ARight,
                                                  TdxSpreadSheetFormulaErrorCode& AErrorCode,
                                                  TdxSpreadSheetFormulaResult& AResult);
