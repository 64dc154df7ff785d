/*
 * Builds workbooks in memory, saves them as XLS, and in some tests as XLSX, loads the bytes into a
 * fresh workbook and compares the two models. Most comparisons go through text: a Fill function
 * makes the content, a Describe function turns a model into a string, and the string from before
 * the save must equal the one from after the load. What a Describe function leaves out is
 * therefore not compared, unless a test checks it separately. The tests that evaluate formulas
 * keep a TEngineInstalled object alive for their whole length.
 */
#include <gtest/gtest.h>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/xls/XLSEncryptor.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/formulas/FormulaParser.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/testing/ConditionalFormattingSamples.h"
#include "spreadsheet/testing/PlainRowsSamples.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

using xlstest::Load;
using xlstest::Save;
using xlstest::TEngineInstalled;

namespace {

// Gives null when the sheet is not a table view. The callers use the result directly, so they may
// pass only indexes of table views.
TdxSpreadSheetTableView* View(TdxSpreadSheet& ABook, int32_t AIndex) {
  return dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(AIndex));
}

// A workbook with every kind of content the format keeps.
void FillWorkbook(TdxSpreadSheet& ABook) {
  // Removes the sheet a new workbook starts with, so that the three added here get the indexes 0,
  // 1 and 2 that the rest of the code relies on.
  ABook.ClearAll();
  auto* data = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Data"));
  auto* second = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Hidden sheet"));
  // The sheets are all added before any formula is parsed, because formulas on the first sheet
  // refer to the other two by name.
  auto* third = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Протокол"));

  data->CreateCell(0, 0)->SetAsFloat(1.5);
  // The sum is not exactly 0.3 as a double, so any rounding on the way to the file would show, as
  // it would for 1e-300 below.
  data->CreateCell(0, 1)->SetAsFloat(0.1 + 0.2);
  data->CreateCell(0, 2)->SetAsInteger(-42);
  data->CreateCell(0, 3)->SetAsFloat(1e-300);
  data->CreateCell(1, 0)->SetAsBoolean(true);
  data->CreateCell(1, 1)->SetAsBoolean(false);
  data->CreateCell(1, 2)->SetAsError(TdxSpreadSheetFormulaErrorCode::ecDivByZero);
  data->CreateCell(1, 3)->SetAsError(TdxSpreadSheetFormulaErrorCode::ecNA);
  data->CreateCell(2, 0)->SetAsString(u"plain text");
  data->CreateCell(2, 1)->SetAsString(u"  blanks and \u00E9\u0416 \U0001F600  ");
  data->CreateCell(2, 2)->SetAsString(String(9000, u'\u0436'));  // crosses a CONTINUE record
  // Repeats the text of A3, so one string has to serve two cells.
  data->CreateCell(2, 4)->SetAsString(u"plain text");
  TdxSpreadSheetCell* date = data->CreateCell(3, 0);
  date->SetAsDateTime(45000.25);
  // This format is chosen by number, while the next cell gives its format code as text with a
  // quoted literal; the two need different paths through a file.
  date->Style().DataFormat().SetFormatCodeID(22);
  TdxSpreadSheetCell* custom = data->CreateCell(3, 1);
  custom->SetAsFloat(1234.5);
  custom->Style().DataFormat().SetFormatCode(u"#,##0.000\" kg\"");

  sheettest::SetBoldTailString(ABook, data->CreateCell(4, 0), u"Arial");

  TdxSpreadSheetFormulaParser parser(&ABook);
  parser.ParseFormula(u"=A1*2+SUM(A1:C1)", data->CreateCell(5, 0));
  parser.ParseFormula(u"=\"text & \"\"quoted\"\"\"", data->CreateCell(5, 1));
  // Mixes a quoted sheet name, a sheet name outside ASCII and a range whose first corner is
  // absolute and whose second is relative.
  parser.ParseFormula(u"=IF(B2,'Hidden sheet'!A1,Протокол!$C$3:C4)", data->CreateCell(5, 4));
  // The name Total is added only near the end of this function, so the formula is parsed while
  // nothing defines it yet.
  parser.ParseFormula(u"=SUM(Total)*{1,2;3,4}", data->CreateCell(5, 5));
  // Rectangles are given as left, top, right, bottom, so this is C6:D7, two by two like its source
  // A1:B2. It lies between the formulas in A6:B6 and those in E6:F6.
  data->AddArrayFormula(u"=A1:B2*2", TRect{2, 5, 3, 6});

  TdxSpreadSheetCellStyle& style = data->CreateCell(6, 0)->Style();
  data->GetCell(6, 0)->SetAsString(u"styled");
  sheettest::SetSampleCellStyle(style, u"Times New Roman", TdxSpreadSheetCellBorderStyle::sscbsMediumDashDot);
  // B7 gets a style but no value, so the cell has to survive for its style alone.
  TdxSpreadSheetCellStyle& pattern = data->CreateCell(6, 1)->Style();
  pattern.Brush().SetStyle(TdxSpreadSheetCellFillStyle::sscfsThinDiagCrossHatch);
  pattern.Brush().SetForegroundColor(0xFF0000);
  pattern.Brush().SetBackgroundColor(0x00FF00);
  pattern.SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahLeft);
  pattern.SetShrinkToFit(true);

  data->Columns().CreateItem(1)->SetSize(120);
  data->Columns().CreateItem(2)->SetVisible(false);
  // A style set on a whole column, not on its cells, has to come back on the column.
  data->Columns().CreateItem(4)->Style().Brush().SetBackgroundColor(0xCCCCCC);
  data->Rows().CreateItem(1)->SetSize(40);
  data->Rows().CreateItem(8)->SetVisible(false);
  data->Rows().Groups().Add(9, 12);
  // Rows 10 to 11 lie inside 9 to 12, so the groups nest. Only the inner one is collapsed below,
  // which shows whether each level keeps its own state.
  data->Rows().Groups().Add(10, 11);
  data->Columns().Groups().Add(6, 7);
  data->Rows().Groups().Find(10)->SetExpanded(false);  // the inner group [10-11]
  data->Columns().Groups().Find(6)->SetExpanded(false);
  data->FreezePanes(2, 1);
  data->Selection().Add(TRect{0, 3, 1, 4}, false, 1, 4);
  data->Selection().Add(TRect{3, 0, 3, 0}, true, 3, 0);
  data->Options().SetZoomFactor(150);
  data->Options().SetGridLines(TdxDefaultBoolean::bFalse);
  // F11:H12, an area of several rows and columns; the next one, A21:C21, covers a single row.
  data->MergedCells().Add(TRect{5, 10, 7, 11});
  data->MergedCells().Add(TRect{0, 20, 0, 22});

  second->CreateCell(0, 0)->SetAsString(u"in a hidden sheet");
  second->SetVisible(false);
  // The password belongs to the protection info object, while SetProtected turns protection on;
  // both have to be carried over, along with the permissions.
  second->OptionsProtection().SetProtectionInfo(
      std::make_shared<TdxSpreadSheetStandardProtectionInfo>(u"secret"));
  second->OptionsProtection().SetProtected(true);
  second->OptionsProtection().SetPermission(TdxSpreadSheetSheetPermission::AllowSort, true);
  second->OptionsProtection().SetPermission(TdxSpreadSheetSheetPermission::AllowFormatCells, true);
  second->OptionsProtection().SetPermission(TdxSpreadSheetSheetPermission::AllowSelectLockedCells, false);

  third->CreateCell(2, 2)->SetAsString(u"третий лист");
  third->CreateCell(3, 2)->SetAsFloat(4);
  third->Options().SetDefaultRowHeight(24);

  TdxSpreadSheetTableViewOptionsPrint& print = data->OptionsPrint();
  using P = TdxSpreadSheetTableViewOptionsPrintPage;
  print.Page().SetOrientation(TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  print.Page().SetPaperSizeID(9);
  // This sheet is scaled by a percentage, whereas the third one below is fitted to a number of
  // pages, so both ways of scaling are covered.
  print.Page().SetScale(80);
  print.Page().SetFirstPageNumber(3);
  for (const auto& [margin, value] : std::vector<std::pair<P::TMargin, double>>{{P::mLeft, 0.7},
                                                                                {P::mRight, 0.65},
                                                                                {P::mTop, 1},
                                                                                {P::mBottom, 1.25},
                                                                                {P::mHeader, 0.3},
                                                                                {P::mFooter, 0.35}})
    print.Page().SetMargin(margin, value);
  print.Printing().Copies = 2;
  print.Printing().PageOrder = TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown;
  print.Printing().HorizontalCentered = TdxDefaultBoolean::bTrue;
  print.Printing().VerticalCentered = TdxDefaultBoolean::bFalse;
  print.Source().SetGridLines(TdxDefaultBoolean::bTrue);
  print.Source().SetHeaders(TdxDefaultBoolean::bFalse);
  // Two row breaks against one column break, so lists that were swapped or cut short would show.
  print.Pagination().SetRowPageBreaks({10, 20});
  print.Pagination().SetColumnPageBreaks({3});
  print.Source().Area().SetRect(TRect{0, 0, 5, 30});
  // Repeated rows are stored as a rectangle over the full width of the sheet: here rows 0 and 1
  // from column 0 to the last. Repeated columns, on the third sheet, reach down to the last row in
  // the same way.
  print.Source().RowsToRepeat().SetRect(TRect{0, 0, dxSpreadSheetMaxColumnIndex, 1});
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = print.HeaderFooter();
  headerFooter.CommonHeader().SetCenterSection(u"&A");
  headerFooter.CommonFooter().SetRightSection(u"page &P of &N");
  headerFooter.EvenPagesHeader().SetLeftSection(u"even &P");
  headerFooter.EvenPagesFooter().SetRightSection(u"&D");
  // The first page gets a footer but no header. DescribeExtras prints whether each text is
  // assigned, so the missing header must also come back as missing.
  headerFooter.FirstPageFooter().SetCenterSection(u"первая \U0001F600");
  headerFooter.SetAlignWithMargins(TdxDefaultBoolean::bFalse);
  third->OptionsPrint().HeaderFooter().CommonHeader().SetLeftSection(u"only the common one");
  third->OptionsPrint().Source().ColumnsToRepeat().SetRect(TRect{1, 0, 2, dxSpreadSheetMaxRowIndex});
  third->OptionsPrint().Page().SetFitToWidth(1);
  third->OptionsPrint().Page().SetFitToHeight(2);
  third->OptionsPrint().Page().SetOrientation(
      TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoPortrait);

  ABook.DefinedNames().Add(u"Total", u"=Data!$A$1:$C$1");
  // The scope argument ties this name to the third sheet; Total, added without one, belongs to the
  // workbook.
  ABook.DefinedNames().Add(u"Local", u"=Протокол!$C$3", third);
  ABook.DefaultCellStyle().Font().SetName(u"Arial");
  ABook.DefaultCellStyle().Font().SetSize(10);
  ABook.OptionsView().SetDateTimeSystem(TdxSpreadSheetDateTimeSystem::dts1904);
  ABook.OptionsProtection().SetAllowChangeStructure(false);
  ABook.OptionsProtection().SetProtected(true);
  ABook.SetActiveSheetIndex(2);
}

// Describes names, groups, print options and merged areas, as an addition to xlsxtest::Describe.
// Items are written in the order the model holds them, so a changed order counts as a difference
// too.
std::string DescribeExtras(TdxSpreadSheet& ABook) {
  std::string result;
  for (int32_t i = 0; i < ABook.DefinedNames().Count(); ++i) {
    TdxSpreadSheetDefinedName* name = ABook.DefinedNames().GetName(i);
    // Writes the caption, the reference and the scope, with "-" standing for the whole workbook,
    // so a name that lost its sheet does not look the same.
    result += xlsxtest::Utf8(name->Caption()) + " " + xlsxtest::Utf8(name->Reference()) + " " +
              (name->Scope() != nullptr ? xlsxtest::Utf8(name->Scope()->Caption()) : std::string("-")) + "\n";
  }
  for (int32_t s = 0; s < ABook.SheetCount(); ++s)
    for (TdxSpreadSheetTableItems* items :
         {static_cast<TdxSpreadSheetTableItems*>(&View(ABook, s)->Rows()),
          static_cast<TdxSpreadSheetTableItems*>(&View(ABook, s)->Columns())}) {
      // A std::function, because the lambda has to call itself for nested groups. A parent is
      // written before its children: "group 9-12" comes directly before "group 10-11". The lines
      // name neither the sheet nor the direction; only their order, rows before columns, tells
      // them apart.
      std::function<void(TdxSpreadSheetTableItemGroup*)> walk = [&](TdxSpreadSheetTableItemGroup* AGroup) {
        result += "group " + std::to_string(AGroup->StartIndex()) + "-" +
                  std::to_string(AGroup->FinishIndex()) + " collapsed " +
                  std::to_string(AGroup->CollapsedByUser()) + "\n";
        for (int32_t i = 0; i < AGroup->Count(); ++i) walk(AGroup->Items(i));
      };
      for (int32_t i = 0; i < items->Groups().Count(); ++i) walk(items->Groups().Items(i));
    }
  for (int32_t s = 0; s < ABook.SheetCount(); ++s) {
    TdxSpreadSheetTableViewOptionsPrint& print = View(ABook, s)->OptionsPrint();
    TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
    // The stream prints doubles with its default six significant digits, which is enough for
    // margins such as 0.65 but would hide smaller differences.
    std::ostringstream out;
    out << "print " << int(page.Orientation()) << " paper " << page.PaperAssigned() << ","
        << page.PaperSizeID() << " scale " << int(page.ScaleMode()) << "," << page.Scale() << " fit "
        << page.FitToWidth() << "," << page.FitToHeight() << " first " << page.FirstPageNumber()
        << " margins " << page.MarginsAssigned();
    // Runs through the margins by number, so it relies on the enumeration holding six values from
    // 0 to 5.
    for (int m = 0; m < 6; ++m)
      out << "," << page.Margin(static_cast<TdxSpreadSheetTableViewOptionsPrintPage::TMargin>(m));
    out << " copies " << print.Printing().Copies << " order " << int(print.Printing().PageOrder)
        << " centred " << int(print.Printing().HorizontalCentered) << int(print.Printing().VerticalCentered)
        << " source " << int(print.Source().GridLines()) << int(print.Source().Headers()) << " breaks";
    for (uint32_t b : print.Pagination().RowPageBreaks()) out << " r" << b;
    for (uint32_t b : print.Pagination().ColumnPageBreaks()) out << " c" << b;
    // Prints the assigned flag as well as the rectangle, so that an area never set is not mistaken
    // for one set to the same numbers.
    for (auto* rect :
         {&print.Source().Area(), &print.Source().RowsToRepeat(), &print.Source().ColumnsToRepeat()})
      out << " rect " << rect->Assigned() << " " << rect->Rect().Left << "," << rect->Rect().Top << ","
          << rect->Rect().Right << "," << rect->Rect().Bottom;
    TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = print.HeaderFooter();
    out << " header/footer " << int(headerFooter.AlignWithMargins()) << int(headerFooter.ScaleWithDocument());
    for (auto* text :
         {&headerFooter.CommonHeader(), &headerFooter.CommonFooter(), &headerFooter.EvenPagesHeader(),
          &headerFooter.EvenPagesFooter(), &headerFooter.FirstPageHeader(), &headerFooter.FirstPageFooter()})
      out << " [" << text->Assigned() << " " << xlsxtest::Utf8(text->LeftSection()) << "|"
          << xlsxtest::Utf8(text->CenterSection()) << "|" << xlsxtest::Utf8(text->RightSection()) << "]";
    result += out.str() + "\n";
  }
  for (int32_t s = 0; s < ABook.SheetCount(); ++s)
    for (TdxSpreadSheetMergedCell* item = View(ABook, s)->MergedCells().First(); item != nullptr;
         item = item->Next())
      result += "merged " + xlsxtest::Utf8(dxSpreadSheetAreaToA1(item->Area())) + "\n";
  return result;
}

}  // namespace

// A plain row of one cell has no row object: the reader makes one only for a row with a height,
// visibility or style of its own, and the writer makes none.
TEST(TdxSpreadSheetXLSFormat, AnOpenedColumnHasRowObjectsOnlyWhereItsRowsCarrySomething) {
  TdxSpreadSheet source;
  plainrows::FillColumn(source);
  plainrows::AddRowAttributes(source);
  const plainrows::TKeeps keeps{true, true, true};
  // Taken from the source before anything is saved; both the first and the second reading are
  // measured against it.
  const std::string expected = plainrows::Describe(View(source, 0), keeps);
  TdxSpreadSheet opened;
  Load(opened, Save(source));
  EXPECT_EQ(plainrows::Describe(View(opened, 0), keeps), expected);
  // The styled row has an object; the sized and the hidden one are runs of the row list.
  EXPECT_EQ(View(opened, 0)->Rows().ItemObjectCount(), 1);
  TdxSpreadSheet reopened;
  // Saves the workbook that was read, not the source, so anything the reader left incomplete shows
  // in the second file.
  Load(reopened, Save(opened));
  EXPECT_EQ(View(opened, 0)->Rows().ItemObjectCount(), 1) << "the save made row objects";
  EXPECT_EQ(plainrows::Describe(View(reopened, 0), keeps), expected);
}

TEST(TdxSpreadSheetXLSFormat, AWorkbookSavedAndOpenedAgainIsEqualModelToModel) {
  TEngineInstalled engine;
  // Plain, standard RC4 and RC4 through CryptoAPI.
  for (const int scheme : {0, 1, 2}) {
    SCOPED_TRACE(scheme);
    TdxSpreadSheet book;
    FillWorkbook(book);
    if (scheme > 0) book.SetPassword(u"round trip");
    // Scheme 1 sets only a password and keeps the workbook's default encryption scheme; scheme 2
    // replaces it as well.
    if (scheme == 2) book.SetEncryptionScheme(dxXLSStrongEncryptionScheme());
    // Described before saving, so a save that altered the book itself could not hide behind an
    // equal change in both strings.
    const std::string before = xlsxtest::Describe(book) + DescribeExtras(book);
    const std::vector<uint8_t> file = Save(book);
    TdxSpreadSheet loaded;
    // The password has to be set before loading, since the reader needs it to decrypt the stream.
    loaded.SetPassword(book.Password());
    Load(loaded, file);
    EXPECT_EQ(xlsxtest::Describe(loaded) + DescribeExtras(loaded), before);
    EXPECT_EQ(loaded.DefaultCellStyle().Font().Name(), u"Arial");
    EXPECT_EQ(loaded.Password(), book.Password());
    // Only the password was handed to the loaded workbook, so the scheme has to be recognised from
    // the file.
    EXPECT_EQ(loaded.EncryptionScheme(), book.EncryptionScheme());
    // What was read saves and reads again to the same workbook.
    TdxSpreadSheet again;
    again.SetPassword(book.Password());
    Load(again, Save(loaded));
    // Compared with the first description and not with that of the loaded workbook, so losses that
    // build up over two saves are caught.
    EXPECT_EQ(xlsxtest::Describe(again) + DescribeExtras(again), before);
  }
}

namespace {

// A workbook of what review found lost between formats: a value and a formula typed under merged
// areas that a deleted row moved, formulas whose ranges were deleted, and a rule of every kind.
void FillMergesReferencesAndRules(TdxSpreadSheet& ABook) {
  ABook.ClearAll();
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Data"));
  sheet->MergedCells().Add(TRect{1, 0, 2, 1});  // B1:C2
  sheet->CreateCell(1, 2)->SetAsFloat(25);      // C2, under the merge
  sheet->MergedCells().Add(TRect{4, 0, 5, 1});  // E1:F2
  // Passing true has the text read as if typed, so it becomes a formula. F2 lies under the merge
  // E1:F2, and its value is 25 * 2 = 50.
  sheet->CreateCell(1, 5)->SetText(u"=C2*2", true);
  sheet->CreateCell(2, 7)->SetText(u"=SUM(H8:H9)+H8", true);
  // These rows go first, while H8:H9 still sits at indexes 7 and 8. Had the top row been deleted
  // before, the ranges would have moved up to H7:H8 and this call would remove only part of them.
  dxSpreadSheetDeleteRows(sheet, 7, 2);  // the ranges of H3 are gone
  // Everything moves up one row: the value 25 from C2 to C1, the formula over it from F2 to F1 and
  // the one with lost ranges from H3 to H2.
  dxSpreadSheetDeleteRows(sheet, 0, 1);  // the merges become B1:C1 and E1:F1
  auto* rules = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Rules"));
  cftest::AddEveryRuleKind(rules);
}

// Relies on the sheet order set above: the merges are read from sheet 0 and the rules from sheet
// 1.
std::string DescribeMergesReferencesAndRules(TdxSpreadSheet& ABook) {
  std::string result =
      sheettest::Describe(ABook) + "merges " + sheettest::DescribeMerges(*View(ABook, 0)) + "\n";
  return result + cftest::DescribeRules(*View(ABook, 1), false);
}

}  // namespace

TEST(TdxSpreadSheetXLSRoundTrip, MergedContentLostReferencesAndEveryRuleGoThroughPackageAndBinary) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  FillMergesReferencesAndRules(book);
  TdxSpreadSheetTableView* sheet = View(book, 0);
  // These three checks confirm the starting state, so that a later mismatch points to a format and
  // not to the row deletions.
  ASSERT_EQ(sheettest::DescribeMerges(*sheet), "B1:C1 E1:F1");
  ASSERT_EQ(sheet->GetCell(0, 2)->AsFloat(), 25);
  ASSERT_EQ(sheet->GetCell(1, 7)->AsFormula()->AsText(), u"=SUM(#REF!:#REF!)+#REF!");
  // The XLS form of the rules: what the binary format has no place for falls back to defaults.
  TdxSpreadSheetConditionalFormatting& cf = View(book, 1)->ConditionalFormatting();
  for (int32_t i = 0; i < cf.RuleCount(); ++i) {
    if (auto* bar = dynamic_cast<cftest::DataBar*>(cf.GetRule(i))) {
      // A new style holds defaults; only the positive colour and the direction are copied into it.
      // This happens before the first save, so the package and the binary workbook are both
      // compared with the reduced bars.
      TdxSpreadSheetConditionalFormattingRuleDataBarStyle plain;
      plain.SetPositiveBarColor(bar->Style().PositiveBarColor());
      plain.SetDirection(bar->Style().Direction());
      bar->SetStyle(plain);
    }
  }
  // The rules whose icons were picked one by one take their preset's icons back, keeping their
  // thresholds.
  auto presetIcons = [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetConditionalFormatting& rules = View(ABook, 1)->ConditionalFormatting();
    for (int32_t i = 0; i < rules.RuleCount(); ++i)
      if (auto* icons = dynamic_cast<cftest::IconSet*>(rules.GetRule(i));
          icons != nullptr && icons->PresetName().empty()) {
        // Types and values are put aside because choosing a preset can replace the stops. They are
        // written back by index, so a rule must have at least as many stops before as its preset
        // gives it.
        std::vector<std::pair<cftest::StopType, platform::Variant>> stops;
        for (int32_t k = 0; k < icons->StopCount(); ++k)
          stops.emplace_back(icons->Stops(k)->ValueType(), icons->Stops(k)->Value());
        icons->SetPresetName(u"4Rating");
        for (int32_t k = 0; k < icons->StopCount(); ++k) {
          icons->Stops(k)->SetValueType(stops[static_cast<size_t>(k)].first);
          icons->Stops(k)->SetValue(stops[static_cast<size_t>(k)].second);
        }
      }
  };
  TdxSpreadSheet package;
  xlsxtest::Load(package, xlsxtest::Save(book));
  const std::string throughPackage = DescribeMergesReferencesAndRules(package);
  EXPECT_EQ(throughPackage, DescribeMergesReferencesAndRules(book)) << "through a package";
  TdxSpreadSheet binary;
  // Saves the workbook read from the package, not the first one, so the binary file holds what
  // passed through both formats.
  Load(binary, Save(package));
  // Applied only now: the package keeps icons picked one by one and was compared with them still
  // in place, while the binary workbook is expected to hold the preset.
  presetIcons(book);
  EXPECT_EQ(DescribeMergesReferencesAndRules(binary), DescribeMergesReferencesAndRules(book))
      << "through a package and then a binary workbook";
  EXPECT_EQ(View(binary, 0)->GetCell(0, 2)->AsFloat(), 25);
  // The formula in F1 must still reach the value under the merge after both trips: 25 * 2 = 50.
  EXPECT_EQ(View(binary, 0)->GetCell(0, 5)->AsFormula()->Value().ToDouble(), 50);
}

// A text typed after an apostrophe ("'07-12", an article code kept from becoming a date) is the
// text without it, marked on its cell's style: formulas compare and count it as the text, and
// XLS and XLSX keep the mark, so that the cell editor shows the apostrophe again
// after a save.
TEST(TdxSpreadSheetXLSRoundTrip, AnApostropheTypedBeforeATextMarksItsCellInEveryFormat) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = View(book, 0);
  // The first three get the mark. The last is the same text as the first without the apostrophe,
  // so it is read as a date and shows what the mark prevents.
  const Char* typed[] = {u"'1-2", u"'07-12", u"'=1+2", u"1-2"};
  for (int32_t row = 0; row < 4; ++row) sheet->CreateCell(row, 0)->SetText(typed[row], true);
  // Expected results: A1 equals the text "1-2", its length is 3 because the apostrophe is not
  // counted, one of the three cells A1:A3 matches, and A3 joined with nothing stays "=1+2" and is
  // not calculated.
  const Char* formulas[] = {u"=A1=\"1-2\"", u"=LEN(A1)", u"=SUMPRODUCT(--(A1:A3=\"1-2\"))", u"=A3&\"\""};
  for (int32_t row = 0; row < 4; ++row) sheet->CreateCell(row, 1)->SetText(formulas[row], true);
  // Used on the typed workbook first and then on each reloaded one. A failing ASSERT inside leaves
  // only this lambda, so the formats after it are still tried.
  const auto check = [](TdxSpreadSheet& ABook, bool AMarks) {
    TdxSpreadSheetTableView* view = View(ABook, 0);
    const Char* texts[] = {u"1-2", u"07-12", u"=1+2"};
    for (int32_t row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      TdxSpreadSheetCell* cell = view->GetCell(row, 0);
      ASSERT_NE(cell, nullptr);
      ASSERT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtString);
      EXPECT_EQ(cell->AsString(), texts[row]);
      EXPECT_EQ(cell->DisplayText(), texts[row]);
      EXPECT_EQ(cell->StyleHandle()->States().Contains(TdxSpreadSheetCellState::csQuotePrefix), AMarks);
    }
    EXPECT_NE(view->GetCell(3, 0)->DataType(), TdxSpreadSheetCellDataType::cdtString);  // a date
    EXPECT_FALSE(
        view->GetCell(3, 0)->StyleHandle()->States().Contains(TdxSpreadSheetCellState::csQuotePrefix));
    const char* values[] = {"True", "3", "1", "=1+2"};
    for (int32_t row = 0; row < 4; ++row) {
      TdxSpreadSheetFormula* formula = view->GetCell(row, 1)->AsFormula();
      ASSERT_NE(formula, nullptr) << row;
      EXPECT_EQ(xlstest::Utf8(formula->Value().ToString()), values[row]) << row;
    }
  };
  check(book, true);
  const struct {
    const char* Name;
    const TdxSpreadSheetCustomFormat* Format;
    bool Marks;
  } formats[] = {
      {"xls", xlstest::XLS(), true},
      {"xlsx", xlsxtest::XLSX(), true},
  };
  for (const auto& format : formats) {
    SCOPED_TRACE(format.Name);
    platform::MemoryStream stream;
    book.SaveToStream(stream, format.Format);
    TdxSpreadSheet back;
    // Reading uses a second stream over the written bytes, so it starts at their beginning
    // whatever position the writer left behind.
    platform::MemoryStream in(stream.Data());
    back.LoadFromStream(in, format.Format);
    check(back, format.Marks);
  }
  // A text typed over the cell without an apostrophe lets the mark go; a number reads as one.
  sheet->GetCell(0, 0)->SetText(u"5", true);
  EXPECT_EQ(sheet->GetCell(0, 0)->DataType(), TdxSpreadSheetCellDataType::cdtFloat);
  EXPECT_FALSE(
      sheet->GetCell(0, 0)->StyleHandle()->States().Contains(TdxSpreadSheetCellState::csQuotePrefix));
}

// A formula keeps what was typed through both formats: a name that nothing defines, or a function
// nobody knows, stays a name showing #NAME?, and a text that is no formula stays that text.
TEST(TdxSpreadSheetXLSRoundTrip, FormulasWithNamesNothingDefinesComeBackAsTyped) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = View(book, 0);
  // Total is the one name that exists, so a formula can mix a known name with unknown ones and
  // must still give #NAME?.
  book.DefinedNames().Add(u"Total", u"=Sheet1!$A$1", nullptr);
  const struct {
    const Char* Typed;
    bool Formula;  // else it stays the text typed
  } cases[] = {
      {u"=Foo+1", true},
      {u"=SUBTOTA4(94L2967296,A1)", true},
      {u"=SUM(Foo,Bar)*Foo+Total", true},
      {u"=1.2.3", true},
      // "~" is no character of a name, and a package's reader takes it for the union of references;
      // nor are brackets, which a reader in A1 style takes for a relative R1C1 reference.
      {u"=SUBTOTAL(8589934~592,A1)", false},
      {u"=AGGREGATE(1,4294967295,XC[-1])", false},
      {u"=WEEKDA](1,4294967295)", false},
      // After a sheet too, one that is there or not.
      {u"=SUBTOTAL(Sheet1!8589934~592,A1)", false},
      {u"=SUBTOTAL(Lost!8589934~592,A1)", false},
      // Nothing after the "=" is no formula either: no file holds it.
      {u"=", false},
      {u"=  ", false},
  };
  // The cells go into column B because many of the formulas refer to A1, which stays empty and
  // outside any circular reference.
  for (int32_t row = 0; row < static_cast<int32_t>(std::size(cases)); ++row)
    sheet->CreateCell(row, 1)->SetText(cases[row].Typed, true);
  for (const TdxSpreadSheetCustomFormat* format : {xlstest::XLS(), xlsxtest::XLSX()}) {
    SCOPED_TRACE(xlstest::Utf8(format->GetExt()));
    platform::MemoryStream stream;
    book.SaveToStream(stream, format);
    TdxSpreadSheet back;
    platform::MemoryStream in(stream.Data());
    back.LoadFromStream(in, format);
    // Foo and Bar must stay unknown: a format that has to list such names in its file must not
    // bring them back as definitions beside Total.
    EXPECT_EQ(back.DefinedNames().Count(), 1);
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(cases)); ++row) {
      SCOPED_TRACE(xlstest::Utf8(cases[row].Typed));
      TdxSpreadSheetCell* cell = View(back, 0)->GetCell(row, 1);
      ASSERT_NE(cell, nullptr);
      // Text cases end here, since they hold no formula to ask for its text or error code.
      if (!cases[row].Formula) {
        EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtString);
        EXPECT_EQ(cell->AsString(), cases[row].Typed);
        continue;
      }
      ASSERT_NE(cell->AsFormula(), nullptr);
      EXPECT_EQ(cell->AsFormula()->AsText(), cases[row].Typed);
      EXPECT_EQ(cell->AsFormula()->GetActualErrorCode(), TdxSpreadSheetFormulaErrorCode::ecName);
    }
  }
}
