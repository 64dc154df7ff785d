#pragma once

#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetTableView;

// The controller of one expression: the workbook's parser and format settings, and nothing of
// the workbook's own formulas, so that evaluating an expression recalculates no cell.
class TdxSpreadSheetExpressionController : public TdxSpreadSheetCustomFormulaController {
 public:
  explicit TdxSpreadSheetExpressionController(TdxCustomSpreadSheet* ASpreadSheet)
      : FSpreadSheet(ASpreadSheet) {}
  const TdxSpreadSheetFormatSettings& FormatSettings() const override;
  TdxCustomSpreadSheet* SpreadSheet() const override { return FSpreadSheet; }

 private:
  TdxCustomSpreadSheet* FSpreadSheet;  // not owned
};

// A formula text evaluated on a worksheet without putting it into a cell.
class TdxSpreadSheetExpression : public TdxSpreadSheetCustomFormula {
 public:
  explicit TdxSpreadSheetExpression(TdxSpreadSheetTableView* AView);
  ~TdxSpreadSheetExpression() override;

  TdxSpreadSheetCustomFormulaController* Controller() const override { return FController.get(); }
  TdxSpreadSheetCustomView* View() const override;

  // Parses and calculates AExpression ("=" optional); the result is read from Value and
  // ErrorCode afterwards. False, with nothing calculated, when the text does not parse.
  bool Calculate(const String& AExpression);

 private:
  std::unique_ptr<TdxSpreadSheetExpressionController> FController;
  TdxSpreadSheetTableView* FView;  // not owned
};
