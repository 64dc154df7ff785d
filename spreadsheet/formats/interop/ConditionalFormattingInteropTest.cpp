// Conditional formats that LibreOffice opens from our workbook packages and writes again, read
// back here: the rules, their settings and their areas survive the other program. Without
// soffice on the PATH the tests are skipped with a message.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/interop/WorkbookInterop.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/testing/ConditionalFormattingSamples.h"

namespace cfinterop {

using namespace officeinterop;
using CellIs = TdxSpreadSheetConditionalFormattingRuleCellIs;
using CellIsOp = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
using IconSet = TdxSpreadSheetConditionalFormattingRuleIconSet;
using StopType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;

TdxSpreadSheetTableView* FirstSheet(TdxSpreadSheet& ABook) {
  return dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
}

// Numbers in A1:B10 for the rules to look at.
void FillNumbers(TdxSpreadSheetTableView* AView) {
  for (int32_t row = 0; row < 10; ++row) {
    AView->CreateCell(row, 0)->SetAsFloat(row * 2);
    AView->CreateCell(row, 1)->SetAsFloat(100 - row * 9);
  }
}

template <typename TRule>
TRule* FindRule(TdxSpreadSheetTableView* AView) {
  for (int32_t i = 0; i < AView->ConditionalFormatting().RuleCount(); ++i)
    if (auto* rule = dynamic_cast<TRule*>(AView->ConditionalFormatting().GetRule(i))) return rule;
  return nullptr;
}

TEST(TdxSpreadSheetConditionalFormattingInterop, RulesOfOurPackageSurviveLibreOfficesSave) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  dxSpreadSheetRegisterXLSXFormats();
  TScratch scratch("cf-interop");
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = FirstSheet(book);
  FillNumbers(view);
  auto* between = view->ConditionalFormatting().Add<CellIs>(TRect{0, 0, 0, 9});
  between->SetComparisonOperator(CellIsOp::cicoBetween);
  between->SetExpression(u"=10");
  between->SetExpression2(u"=5");
  between->Style().Brush().SetBackgroundColor(0x0000FF);
  auto* icons = view->ConditionalFormatting().Add<IconSet>(TRect{1, 0, 1, 9});
  icons->SetPresetName(u"3Arrows");
  const int64_t percents[] = {0, 33, 67};
  for (int32_t i = 0; i < 3; ++i) {
    icons->Stops(i)->SetValueType(StopType::cssvtPercent);
    icons->Stops(i)->SetValue(percents[i]);
  }

  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "xlsx", "xlsx", theirs));
  TdxSpreadSheetTableView* read = FirstSheet(theirs);
  ASSERT_EQ(read->ConditionalFormatting().RuleCount(), 2);
  auto* readBetween = FindRule<CellIs>(read);
  ASSERT_NE(readBetween, nullptr);
  EXPECT_EQ(readBetween->ComparisonOperator(), CellIsOp::cicoBetween);
  EXPECT_EQ(platform::ToUtf8(readBetween->Expression()), "=10");
  EXPECT_EQ(platform::ToUtf8(readBetween->Expression2()), "=5");
  EXPECT_EQ(platform::ToUtf8(readBetween->Areas().ToString()), "A1:A10");
  auto* readIcons = FindRule<IconSet>(read);
  ASSERT_NE(readIcons, nullptr);
  EXPECT_EQ(platform::ToUtf8(readIcons->PresetName()), "3Arrows");
  EXPECT_EQ(platform::ToUtf8(readIcons->Areas().ToString()), "B1:B10");
  ASSERT_EQ(readIcons->StopCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(readIcons->Stops(i)->ValueType(), StopType::cssvtPercent);
    EXPECT_EQ(readIcons->Stops(i)->Value().ToDouble(), static_cast<double>(percents[i]));
  }
}

TEST(TdxSpreadSheetConditionalFormattingInterop, LibreOfficesOpenDocumentKeepsAComparisonRule) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterODSFormats();
  TScratch scratch("cf-interop-ods");
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = FirstSheet(book);
  FillNumbers(view);
  auto* rule = view->ConditionalFormatting().Add<CellIs>(TRect{0, 1, 0, 8});
  rule->SetComparisonOperator(CellIsOp::cicoGreaterThanOrEqual);
  rule->SetExpression(u"=10");
  rule->Style().Brush().SetBackgroundColor(0x00FF00);

  // LibreOffice writes the rule as the condition ">=10" of its own document.
  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "ods", "ods", theirs));
  TdxSpreadSheetTableView* read = FirstSheet(theirs);
  ASSERT_EQ(read->ConditionalFormatting().RuleCount(), 1);
  auto* readRule = dynamic_cast<CellIs*>(read->ConditionalFormatting().GetRule(0));
  ASSERT_NE(readRule, nullptr);
  EXPECT_EQ(readRule->ComparisonOperator(), CellIsOp::cicoGreaterThanOrEqual);
  EXPECT_EQ(platform::ToUtf8(readRule->Expression()), "=10");
  EXPECT_EQ(platform::ToUtf8(readRule->Areas().ToString()), "A2:A9");
}

// What review found lost on the way through LibreOffice's OpenDocument: a value and a formula
// under merged areas that a deleted row moved, a formula whose ranges were deleted, and a rule of
// every kind, which come back here with their content, texts and kinds in their order.
TEST(TdxSpreadSheetConditionalFormattingInterop,
     MergedContentLostReferencesAndEveryRuleComeBackFromOpenDocument) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterODSFormats();
  TScratch scratch("cf-interop-everything");
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = FirstSheet(book);
  view->MergedCells().Add(TRect{1, 0, 2, 1});  // B1:C2
  view->CreateCell(1, 2)->SetAsFloat(25);
  view->MergedCells().Add(TRect{4, 0, 5, 1});  // E1:F2
  view->CreateCell(1, 5)->SetText(u"=C2*2", true);
  view->CreateCell(2, 7)->SetText(u"=SUM(H8:H9)+H8", true);
  dxSpreadSheetDeleteRows(view, 7, 2);
  dxSpreadSheetDeleteRows(view, 0, 1);
  auto* rules = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Rules"));
  cftest::AddEveryRuleKind(rules);

  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "ods", "ods", theirs));
  TdxSpreadSheetTableView* read = FirstSheet(theirs);
  ASSERT_NE(read->GetCell(0, 2), nullptr);
  EXPECT_EQ(read->GetCell(0, 2)->AsFloat(), 25);
  ASSERT_NE(read->GetCell(0, 5), nullptr);
  ASSERT_TRUE(read->GetCell(0, 5)->IsFormula());
  EXPECT_EQ(platform::ToUtf8(read->GetCell(0, 5)->AsFormula()->AsText()), "=C1*2");
  EXPECT_EQ(read->GetCell(0, 5)->AsFormula()->Value().ToDouble(), 50);
  ASSERT_NE(read->GetCell(1, 7), nullptr);
  ASSERT_TRUE(read->GetCell(1, 7)->IsFormula());
  EXPECT_EQ(platform::ToUtf8(read->GetCell(1, 7)->AsFormula()->AsText()), "=SUM(#REF!:#REF!)+#REF!");
  std::string merges;
  for (TdxSpreadSheetMergedCell* merged = read->MergedCells().First(); merged != nullptr;
       merged = merged->Next())
    merges += platform::ToUtf8(dxSpreadSheetAreaToA1(merged->Area())) + " ";
  EXPECT_EQ(merges, "B1:C1 E1:F1 ");
  // Every rule LibreOffice keeps comes back by its kind and areas. Its document orders the rules
  // by range, not by priority, and has no place for a data bar that only the package's extension
  // describes (it writes none), so the kinds are compared as a set without the data bar.
  auto kinds = [](TdxSpreadSheetTableView& AView) {
    std::multiset<std::string> result;
    TdxSpreadSheetConditionalFormatting& list = AView.ConditionalFormatting();
    for (int32_t i = 0; i < list.RuleCount(); ++i)
      if (dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(list.GetRule(i)) == nullptr)
        result.insert(std::string(list.GetRule(i)->ClassName()) + " " +
                      platform::ToUtf8(list.GetRule(i)->Areas().ToString()));
    return result;
  };
  auto* readRules = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheetByName(u"Rules"));
  ASSERT_NE(readRules, nullptr);
  EXPECT_EQ(kinds(*readRules), kinds(*rules));
}

}  // namespace cfinterop
