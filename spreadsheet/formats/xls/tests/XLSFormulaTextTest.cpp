// Formula texts through a save and a load of the binary format: what the format can say comes
// back as it was typed; what it cannot say comes back as a reference error and is named in the
// save's warning, never as another cell.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/testing/TestSupport.h"
#include "spreadsheet/formats/xls/XLSWriter.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

using namespace xlstest;

namespace {

std::string FormulaTextAt(TdxSpreadSheetTableView* ASheet, int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetCell* cell = ASheet->GetCell(ARow, AColumn);
  if (cell == nullptr || !cell->IsFormula()) return "(no formula)";
  return Utf8(cell->AsFormula()->AsText());
}

// A workbook of the sheets "Data" and "My Sheet" with the texts typed into A1, A2... of "Data"
// after APrepare ran.
std::unique_ptr<TdxSpreadSheet> Book(const std::vector<const char16_t*>& ATexts,
                                     const std::function<void(TdxSpreadSheet&)>& APrepare = {}) {
  auto book = std::make_unique<TdxSpreadSheet>();
  book->ClearAll();
  auto* data = static_cast<TdxSpreadSheetTableView*>(book->AddSheet(u"Data"));
  book->AddSheet(u"My Sheet");
  if (APrepare) APrepare(*book);
  for (size_t i = 0; i < ATexts.size(); ++i)
    data->CreateCell(static_cast<int32_t>(i), 0)->SetText(ATexts[i], true);
  book->FormulaController().Calculate();
  return book;
}

std::unique_ptr<TdxSpreadSheet> SavedAndLoaded(TdxSpreadSheet& ABook) {
  auto copy = std::make_unique<TdxSpreadSheet>();
  Load(*copy, Save(ABook));
  copy->FormulaController().Calculate();
  return copy;
}

}  // namespace

TEST(TdxSpreadSheetXLSFormulaText, NumberConstantsKeepEveryDigit) {
  TEngineInstalled engine;
  const std::vector<const char16_t*> texts = {u"=B1*1.23456789012345", u"=123456789012345.6", u"=0.1+0.2",
                                              u"=-2.5E-300", u"={1.23456789012345,2}"};
  auto book =
      Book(texts, [](TdxSpreadSheet& ABook) { ABook.DefinedNames().Add(u"Rate", u"=1.23456789012345"); });
  auto copy = SavedAndLoaded(*book);
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(FormulaTextAt(Sheet(*copy), static_cast<int32_t>(i), 0), Utf8(texts[i]));
  ASSERT_NE(copy->DefinedNames().GetItemByName(u"Rate"), nullptr);
  EXPECT_EQ(Utf8(copy->DefinedNames().GetItemByName(u"Rate")->Reference()), "=1.23456789012345");
}
