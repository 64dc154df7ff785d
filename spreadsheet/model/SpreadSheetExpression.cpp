#include "spreadsheet/model/SpreadSheetExpression.h"

#include "platform/core/TryFinally.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

const TdxSpreadSheetFormatSettings& TdxSpreadSheetExpressionController::FormatSettings() const {
  return FSpreadSheet->FormulaController().FormatSettings();
}

TdxSpreadSheetExpression::TdxSpreadSheetExpression(TdxSpreadSheetTableView* AView)
    : FController(std::make_unique<TdxSpreadSheetExpressionController>(AView->SpreadSheet())), FView(AView) {}

TdxSpreadSheetExpression::~TdxSpreadSheetExpression() = default;

TdxSpreadSheetCustomView* TdxSpreadSheetExpression::View() const { return FView; }

bool TdxSpreadSheetExpression::Calculate(const String& AExpression) {
  String text = AExpression;
  if (text.empty() || text.front() != u'=') text.insert(text.begin(), u'=');
  TdxSpreadSheetFormulaParser parser(FView->SpreadSheet());
  if (!parser.ParseFormula(text, *this) || ErrorIndex() != 0) return false;
  FController->Add(this);
  platform::TryFinally([&] { FController->Calculate(); }, [&] { FController->Remove(this); });
  return true;
}
