#pragma once

#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

// The owner of a display style, as a paint has one: the workbook's format settings and style
// cache, and nothing heard of the style's changes. Shared by the rule tests and benchmarks.
class TDisplayStyleOwner : public IdxSpreadSheetCellStyleOwner {
 public:
  explicit TDisplayStyleOwner(TdxCustomSpreadSheet& ABook) : FBook(ABook) {}
  const TdxSpreadSheetFormatSettings& GetFormatSettings() override {
    return FBook.FormulaController().FormatSettings();
  }
  void StyleChanged() override {}
  void StyleChanging() override {}
  void CellStyleChanged(TdxSpreadSheetCellStyleHandle*, TdxSpreadSheetCellStyleHandle*) override {}
  TdxSpreadSheetCellStyles& GetCellStyles() override { return FBook.CellStyles(); }

 private:
  TdxCustomSpreadSheet& FBook;
};
