#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/TextTable.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/RecordingCanvas.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/ui/SpreadSheetFormattedTextService.h"
#include "spreadsheet/ui/SpreadSheetReportLink.h"

namespace {

// The measuring text engine's application object goes with the binary's tests.
class TdxReportLinkGuiEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { platform::ReleaseGuiApplication(); }
};
const ::testing::Environment* const ReportLinkGui =
    ::testing::AddGlobalTestEnvironment(new TdxReportLinkGuiEnvironment);

using TBS = TdxSpreadSheetCellBorderStyle;

class TReportLinkTest : public ::testing::Test {
 protected:
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetCell* Put(int32_t ARow, int32_t AColumn, const String& AText) {
    TdxSpreadSheetCell* cell = Sheet().CreateCell(ARow, AColumn);
    cell->SetText(AText);
    return cell;
  }
  auto& Source() { return Sheet().OptionsPrint().Source(); }
  // Builds the report; the link's grid stays for the checks.
  std::unique_ptr<TdxPrintingReport> Build() { return Link.CreateReport(Pages); }
  TdxReportCellSSString* CellAt(int32_t ARealCol, int32_t ARealRow) {
    TdxReportCells& cells = Link.ReportCells();
    for (int32_t r = 0; r < cells.RowCount(); ++r)
      for (const auto& cell : cells.Row(r).Cells) {
        auto* ss = static_cast<TdxReportCellSSString*>(cell.get());
        if (ss->RealCol == ARealCol && ss->RealRow == ARealRow) return ss;
      }
    return nullptr;
  }
  std::vector<int32_t> ColIndexes() {
    std::vector<int32_t> result;
    for (int32_t c = 0; c < Link.ReportCells().ColCount(); ++c)
      result.push_back(Link.ReportCells().ColIndex(c));
    return result;
  }

  TdxSpreadSheet Book;
  TdxSpreadSheetDocumentBasedReportLink Link{&Book};
  std::vector<TdxPrinterPage> Pages;
};

TEST_F(TReportLinkTest, AnEmptySheetPrintsCellA1WithItsHeadings) {
  Source().SetHeaders(TdxDefaultBoolean::bTrue);
  auto report = Build();
  ASSERT_EQ(report->Pages().size(), 1u);
  EXPECT_EQ(ColIndexes(), (std::vector<int32_t>{0, 1}));
  ASSERT_EQ(Link.ReportCells().RowCount(), 2);
  EXPECT_EQ(CellAt(1, 0)->Text(), u"A");
  EXPECT_EQ(CellAt(0, 1)->Text(), u"1");
  EXPECT_TRUE(CellAt(1, 1)->Text().empty());
}

TEST_F(TReportLinkTest, HiddenColumnsTakeNoWidthAndOverflowAddsColumnsAfterThem) {
  Put(0, 0, u"a");
  Put(0, 1, u"hidden");
  Put(1, 2, u"a text far too long for one column of the default width, it runs on");
  Sheet().Columns().CreateItem(1)->SetVisible(false);
  Sheet().Columns().CreateItem(4)->SetVisible(false);
  Source().SetHeaders(TdxDefaultBoolean::bTrue);
  Build();
  const std::vector<int32_t> cols = ColIndexes();
  // A, C, then overflow columns D, F, ... (E is hidden and skipped).
  ASSERT_GE(cols.size(), 5u);
  EXPECT_EQ(std::vector<int32_t>(cols.begin(), cols.begin() + 5), (std::vector<int32_t>{0, 1, 3, 4, 6}));
  EXPECT_GT(Link.ExtraColumnCount(), 0);
  EXPECT_EQ(CellAt(4, 0)->Text(), u"D");
  EXPECT_TRUE(CellAt(4, 2)->IsVirtual());
  // The long text reaches into the overflow columns, which lose the sides it crosses.
  EXPECT_GT(CellAt(3, 2)->TextExtentRight, CellAt(3, 2)->Bounds().Right);
}

TEST_F(TReportLinkTest, GridLinesPrintBetweenUnfilledCellsOnly) {
  Put(2, 2, u"x");
  TdxSpreadSheetCell* filled = Put(1, 1, u"f");
  filled->Style().Brush().SetBackgroundColor(0x0000FF);
  Source().SetGridLines(TdxDefaultBoolean::bTrue);
  Build();
  // A1 and A2 are unfilled: the line between them prints; B2 is filled, so A2's right side and
  // B1's bottom side do not.
  EXPECT_TRUE(CellAt(1, 1)->CellSides().Contains(TdxCellSide::csBottom));
  EXPECT_FALSE(CellAt(1, 2)->CellSides().Contains(TdxCellSide::csRight));
  EXPECT_FALSE(CellAt(2, 1)->CellSides().Contains(TdxCellSide::csBottom));
  EXPECT_TRUE(CellAt(3, 2)->CellSides().Contains(TdxCellSide::csTop));
  // Without grid lines no default side prints.
  Source().SetGridLines(TdxDefaultBoolean::bFalse);
  Build();
  EXPECT_TRUE(CellAt(1, 1)->CellSides().Empty());
}

TEST_F(TReportLinkTest, ErrorsPrintByTheErrorIndication) {
  using E = TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication;
  Sheet().CreateCell(0, 0)->SetAsError(TdxSpreadSheetFormulaErrorCode::ecDivByZero);
  const std::pair<E, String> cases[] = {{E::pseiBlank, u""},
                                        {E::pseiDash, u"--"},
                                        {E::pseiNA, u"#N/A"},
                                        {E::pseiDisplayText, u"#DIV/0!"},
                                        {E::pseiDefault, u"#DIV/0!"}};
  for (const auto& [indication, expected] : cases) {
    SCOPED_TRACE(static_cast<int>(indication));
    Source().SetErrorIndication(indication);
    Build();
    EXPECT_EQ(CellAt(1, 1)->Text(), expected);
  }
}

TEST_F(TReportLinkTest, CommentsAtEndListCellAndCommentOnAPageOfTheirOwn) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  TdxSpreadSheetCell* cell = Put(2, 1, u"v");
  TdxSpreadSheetCommentContainer* comment = Sheet().Containers().AddCommentContainer(cell);
  comment->TextBox().SetText(TdxSpreadSheetSharedString::CreateObject(u"Check this"));
  Source().SetCellComments(TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccAtEnd);
  auto report = Build();
  std::vector<String> texts;
  for (const auto& item : Link.ReportCells().TailItems())
    texts.push_back(static_cast<const TdxReportCellString&>(*item).Text());
  EXPECT_EQ(texts, (std::vector<String>{u"Ячейка: ", u"B3", u"Комментарий: ", u"Check this"}));
  ASSERT_EQ(Link.PageInfos().size(), 2u);
  EXPECT_TRUE(Link.PageInfos()[1].IsTailPage);
  EXPECT_EQ(report->Pages().size(), 2u);
}

// Cells print as conditional formatting shows them: a rule's fill, a data bar growing with the
// value, an icon before the text, and no text where a rule hides the value.
TEST_F(TReportLinkTest, ConditionalFormattingPrintsItsFillsBarsAndIcons) {
  dxSpreadSheetFormulaEngineInitialize();
  for (int32_t row = 0; row < 5; ++row)
    for (int32_t column = 0; column < 4; ++column)
      Sheet().CreateCell(row, column)->SetAsFloat((row + 1) * 10);
  TdxSpreadSheetConditionalFormatting& rules = Sheet().ConditionalFormatting();
  auto* greater = rules.Add<TdxSpreadSheetConditionalFormattingRuleCellIs>(TRect{0, 0, 0, 4});
  greater->SetComparisonOperator(
      TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator::cicoGreaterThan);
  greater->SetExpression(u"30");
  greater->Style().Brush().SetBackgroundColor(0x0000FF);  // red, blue-green-red
  rules.Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(TRect{1, 0, 1, 4});
  auto* icons = rules.Add<TdxSpreadSheetConditionalFormattingRuleIconSet>(TRect{2, 0, 2, 4});
  icons->SetPresetName(u"3Arrows");
  auto* hidden = rules.Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(TRect{3, 0, 3, 4});
  hidden->SetShowValue(false);
  Build();
  for (int32_t row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    TdxReportCellSSString* filled = CellAt(1, row);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->Color() == 0xFFFF0000u, row > 3);
    EXPECT_EQ(filled->Transparent(), row <= 3);
    EXPECT_EQ(filled->Text(), platform::IntToStr(row * 10));
    TdxReportCellSSString* bar = CellAt(2, row);
    ASSERT_FALSE(bar->DataBar().IsEmpty());
    if (row > 1) {
      EXPECT_GT(bar->DataBar().Position, CellAt(2, row - 1)->DataBar().Position);
    }
    EXPECT_EQ(bar->IconIndex, -1);
    TdxReportCellSSString* icon = CellAt(3, row);
    EXPECT_GE(icon->IconIndex, 0);
    EXPECT_GT(icon->IconSize, 0);
    EXPECT_GE(icon->TextBounds(icon->Bounds()).Left, icon->Bounds().Left + icon->IconSize);
    EXPECT_TRUE(CellAt(4, row)->Text().empty());
    EXPECT_FALSE(CellAt(4, row)->DataBar().IsEmpty());
  }
  EXPECT_NE(CellAt(3, 1)->IconIndex, CellAt(3, 5)->IconIndex);
  // On the page: five icons, and the bars in their colour.
  {
    auto report = Build();
    TdxRecordingCanvas canvas;
    report->DrawPage(0, canvas, 96);
    int32_t images = 0, bars = 0;
    const TdxAlphaColor barColor = dxSpreadSheetColorToArgb(CellAt(2, 5)->DataBar().Color1);
    for (const auto& call : canvas.Recorder.Calls()) {
      images += call.Operation == "DrawImage" ? 1 : 0;
      bars += call.Operation == "FillRectangle" && call.Color == barColor ? 1 : 0;
    }
    EXPECT_EQ(images, 5);
    EXPECT_GE(bars, 10);  // both bar columns
  }
  // Without rules the same cells print plain.
  rules.Clear();
  Build();
  EXPECT_TRUE(CellAt(1, 5)->Transparent());
  EXPECT_TRUE(CellAt(2, 5)->DataBar().IsEmpty());
  EXPECT_EQ(CellAt(3, 5)->IconIndex, -1);
  EXPECT_EQ(CellAt(4, 5)->Text(), u"50");
}

// A rich cell prints its runs from a label over the cell, widened into the empty neighbours its
// one line needs (the sides it crosses go); without the rich-text service it prints plain.
TEST_F(TReportLinkTest, RichCellsPrintTheirRunsOverTheNeighboursTheyNeed) {
  dxSpreadSheetRegisterFormattedTextService();
  TdxSpreadSheetFormattedTextService& service = dxSpreadSheetFormattedTextService();
  service.CommitEditValue(
      Sheet().CreateCell(0, 0),
      u"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\f0\\fs22 one {\\b two} and a tail long enough to need "
      u"two more columns}");
  service.CommitEditValue(Sheet().CreateCell(1, 0), u"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\f0\\fs22 {\\i x}y}");
  Put(1, 3, u"stop");  // the grid reaches column D
  Source().SetGridLines(TdxDefaultBoolean::bTrue);
  auto report = Build();
  std::vector<TdxReportCellFormattedLabel*> labels;
  for (const auto& item : Link.ReportCells().Overlays())
    if (auto* label = dynamic_cast<TdxReportCellFormattedLabel*>(item.get())) labels.push_back(label);
  ASSERT_EQ(labels.size(), 2u);
  TdxReportCellSSString* a1 = CellAt(1, 1);
  TdxReportCellSSString* b1 = CellAt(2, 1);
  TdxReportCellSSString* a2 = CellAt(1, 2);
  EXPECT_TRUE(a1->IsRTF);
  EXPECT_TRUE(a1->Text().empty());
  EXPECT_TRUE(a2->Text().empty());
  const TdxReportCellFormattedLabel& first = *labels[0];
  EXPECT_EQ(first.Text.Text.substr(0, 7), u"one two");
  bool bold = false;
  for (const platform::FormattedTextRun& run : first.Text.Runs)
    if (run.Properties.Bold)
      bold =
          first.Text.Text.substr(static_cast<size_t>(run.Start), static_cast<size_t>(run.Length)) == u"two";
  EXPECT_TRUE(bold);
  EXPECT_EQ(first.Bounds().Left, a1->Bounds().Left);
  EXPECT_GT(first.Bounds().Right, b1->Bounds().Right);
  EXPECT_FALSE(a1->CellSides().Contains(TdxCellSide::csRight));
  EXPECT_FALSE(b1->CellSides().Contains(TdxCellSide::csLeft));
  EXPECT_LE(first.Bounds().Right, CellAt(4, 1)->Bounds().Right);
  // The short one fits its cell and stays in it.
  EXPECT_EQ(labels[1]->Bounds(), a2->Bounds());
  EXPECT_TRUE(a2->CellSides().Contains(TdxCellSide::csRight));
  // On the page the runs are drawn, each in its own look.
  TdxRecordingCanvas canvas;
  report->DrawPage(0, canvas, 96);
  const std::string operations = canvas.Recorder.Operations();
  EXPECT_NE(operations.find("DrawString:two"), std::string::npos) << operations;
  EXPECT_NE(operations.find("DrawString:x"), std::string::npos);

  dxSpreadSheetUnregisterFormattedTextService();
  Build();
  EXPECT_FALSE(CellAt(1, 1)->IsRTF);
  EXPECT_EQ(CellAt(1, 2)->Text(), u"xy");
  for (const auto& item : Link.ReportCells().Overlays())
    EXPECT_EQ(dynamic_cast<TdxReportCellFormattedLabel*>(item.get()), nullptr);
}

// Floating objects print over the cells where the sheet shows them: a plain picture as its own
// image, anything else (a turned shape) as its drawing; hidden objects, draft printing and
// objects whose cells are not printed leave them out; comments print only as displayed, with the
// line to their cell.
TEST_F(TReportLinkTest, FloatingObjectsPrintWhereTheSheetShowsThem) {
  platform::EnsureGuiApplication();
  const std::vector<uint8_t> png = [] {
    platform::Bitmap bitmap = platform::Bitmap::Filled(120, 80, 0xFFC02020);
    return platform::EncodeBitmap(bitmap, platform::PictureKind::Png);
  }();
  Put(0, 0, u"x");
  Put(20, 8, u"end");  // the grid reaches I21
  auto* picture = Sheet().Containers().Add<TdxSpreadSheetPictureContainer>();
  picture->BeginChanging();
  picture->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
  picture->AnchorPoint1().SetOffset({96, 30});  // in B2, 32 px into it
  picture->AnchorPoint2().SetOffset({120, 80});
  picture->Picture().SetImage(png);
  picture->EndChanging();
  auto* shape = Sheet().Containers().Add<TdxSpreadSheetShapeContainer>();
  shape->BeginChanging();
  shape->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
  shape->AnchorPoint1().SetOffset({300, 200});
  shape->AnchorPoint2().SetOffset({60, 40});
  shape->Shape().Brush().SetColor(0xFF2040C0);
  shape->Transform().SetRotationAngle(30);
  shape->EndChanging();
  TdxSpreadSheetCommentContainer* comment =
      Sheet().Containers().AddCommentContainer(Sheet().CreateCell(0, 0));
  comment->SetText(u"note");
  comment->SetVisible(true);

  auto images = [&] {
    std::vector<TdxOfficeImageBrick*> result;
    for (const auto& item : Link.ReportCells().Overlays())
      if (auto* brick = dynamic_cast<TdxOfficeImageBrick*>(item.get())) result.push_back(brick);
    return result;
  };
  auto lines = [&] {
    int32_t count = 0;
    for (const auto& item : Link.ReportCells().Overlays())
      count += dynamic_cast<TdxReportCellConnectionLine*>(item.get()) != nullptr ? 1 : 0;
    return count;
  };
  Source().SetHeaders(TdxDefaultBoolean::bFalse);
  Build();
  std::vector<TdxOfficeImageBrick*> printed = images();
  ASSERT_EQ(printed.size(), 2u);  // the comment is not printed: psccNone
  EXPECT_EQ(printed[0]->Png(), png);
  // Without headings the grid starts at the sheet's own origin: the picture keeps its place.
  TdxReportCellSSString* b2 = CellAt(2, 2);
  ASSERT_EQ(b2->Bounds().Left, Sheet().Columns().GetItemSize(0));
  EXPECT_EQ(printed[0]->Bounds(), (TRect{96, 30, 216, 110}));
  // The turned shape: its drawing, as wide as its turned box.
  EXPECT_NE(printed[1]->Png(), png);
  EXPECT_EQ(platform::DetectPictureKind(printed[1]->Png()), platform::PictureKind::Png);
  EXPECT_GT(printed[1]->Bounds().Width(), 60);
  EXPECT_GT(printed[1]->Bounds().Height(), 40);
  EXPECT_EQ(lines(), 0);

  Source().SetCellComments(TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccAsDisplayed);
  Build();
  EXPECT_EQ(images().size(), 3u);
  EXPECT_EQ(lines(), 1);
  comment->SetVisible(false);
  picture->SetVisible(false);
  Build();
  EXPECT_EQ(images().size(), 1u);
  EXPECT_EQ(lines(), 0);
  // A print area without the shape's cells leaves it out; draft prints no objects.
  Sheet().OptionsPrint().Source().Area().SetRect({0, 0, 1, 1});
  Build();
  EXPECT_TRUE(images().empty());
  Sheet().OptionsPrint().Source().Area().Reset();
  Sheet().OptionsPrint().Printing().Draft = TdxDefaultBoolean::bTrue;
  Build();
  EXPECT_TRUE(images().empty());
  // Printed on a page: the picture is drawn.
  Sheet().OptionsPrint().Printing().Draft = TdxDefaultBoolean::bDefault;
  picture->SetVisible(true);
  auto report = Build();
  TdxRecordingCanvas canvas;
  report->DrawPage(0, canvas, 96);
  int32_t drawn = 0;
  for (const auto& call : canvas.Recorder.Calls()) drawn += call.Operation == "DrawImage" ? 1 : 0;
  EXPECT_EQ(drawn, 2);
}

// The printed range reaches as far as the printed objects do: a picture right of and below the
// last cell still prints whole.
TEST_F(TReportLinkTest, AnObjectBeyondTheCellsWidensThePrintedRange) {
  Put(0, 0, u"x");
  auto* shape = Sheet().Containers().Add<TdxSpreadSheetShapeContainer>();
  shape->BeginChanging();
  shape->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
  const TRect e6 = TdxSpreadSheetContainerCalculator::CellBounds(&Sheet(), 5, 4);
  shape->AnchorPoint1().SetOffset({e6.Left + 5, e6.Top + 5});
  shape->AnchorPoint2().SetOffset({30, 10});
  shape->Shape().Brush().SetColor(0xFF00A000);
  shape->EndChanging();
  EXPECT_EQ(Link.UsedColumnIndex(), 4);
  EXPECT_EQ(Link.UsedRowIndex(), 5);
  shape->SetVisible(false);  // a hidden object does not count
  EXPECT_EQ(Link.UsedColumnIndex(), 0);
  EXPECT_EQ(Link.UsedRowIndex(), 0);
}

TEST_F(TReportLinkTest, OneCellAtTheSheetsEndPrintsWithoutSizingTheRange) {
  // The last cell of the grid as the print area: the link visits that cell, never the
  // 16384 x 1048576 positions before it.
  Put(1048575, 16383, u"end");
  Source().Area().SetRect({16383, 1048575, 16383, 1048575});
  auto report = Build();
  EXPECT_EQ(report->Pages().size(), 1u);
  EXPECT_LE(Link.CachedCellCount(), 4u);
  EXPECT_EQ(Link.ReportCells().ColCount(), 1);
  EXPECT_EQ(CellAt(16384, 1048576)->Text(), u"end");
}

void SetBorder(TdxSpreadSheetCell* ACell, TcxBorder ASide, TBS AStyle, TColor AColor) {
  ACell->Style().GetBorder(ASide).SetStyle(AStyle);
  ACell->Style().GetBorder(ASide).SetColor(AColor);
}

TEST_F(TReportLinkTest, DoubleBordersMeetingAtACornerAreMitred) {
  TdxSpreadSheetCell* cell = Put(1, 1, u"");
  SetBorder(cell, TcxBorder::bTop, TBS::sscbsDouble, 0);
  SetBorder(cell, TcxBorder::bLeft, TBS::sscbsDouble, 0);
  SetBorder(cell, TcxBorder::bBottom, TBS::sscbsDouble, 0);
  Put(3, 3, u"x");
  Build();
  TdxReportCellSSString* b2 = CellAt(2, 2);
  using C = TdxPSCellBorderCorner;
  EXPECT_TRUE(b2->GetBorderSlant(TdxCellSide::csTop, C::cbcBottomLeft));
  EXPECT_TRUE(b2->GetBorderSlant(TdxCellSide::csLeft, C::cbcTopRight));
  EXPECT_TRUE(b2->GetBorderSlant(TdxCellSide::csLeft, C::cbcBottomRight));
  // The bottom line meets the left one at its left end only: its right end stays square.
  EXPECT_TRUE(b2->GetBorderSlant(TdxCellSide::csBottom, C::cbcTopLeft));
  EXPECT_FALSE(b2->GetBorderSlant(TdxCellSide::csBottom, C::cbcTopRight));
  EXPECT_FALSE(b2->GetBorderSlant(TdxCellSide::csBottom, C::cbcBottomRight));
}

TEST_F(TReportLinkTest, AThinRedBorderMeetingAThickBlackOneIsShortened) {
  TdxSpreadSheetCell* cell = Put(1, 1, u"");
  SetBorder(cell, TcxBorder::bTop, TBS::sscbsThin, 0x0000FF);  // red
  SetBorder(cell, TcxBorder::bLeft, TBS::sscbsThick, 0x000000);
  TdxSpreadSheetCell* other = Put(3, 3, u"");
  SetBorder(other, TcxBorder::bTop, TBS::sscbsThin, 0x000000);
  SetBorder(other, TcxBorder::bLeft, TBS::sscbsThick, 0x000000);
  Build();
  TdxReportCellSSString* b2 = CellAt(2, 2);
  using E = TdxPSCellBorderEnd;
  EXPECT_GT(b2->GetBorderSub(TdxCellSide::csTop, E::cbsTopLeft), 0);
  EXPECT_EQ(b2->GetBorderSub(TdxCellSide::csLeft, E::cbsTopLeft), 0);
  // The same two of one colour are left to overlap.
  TdxReportCellSSString* d4 = CellAt(4, 4);
  EXPECT_EQ(d4->GetBorderSub(TdxCellSide::csTop, E::cbsTopLeft), 0);
}

TEST_F(TReportLinkTest, PrintAreaTitlesAndBreaksPageTheSheet) {
  for (int32_t r = 0; r < 300; ++r)
    for (int32_t c = 0; c < 12; ++c) Put(r, c, u"r" + String(1, static_cast<Char>(u'A' + c)));
  auto& options = Sheet().OptionsPrint();
  Source().Area().SetRect({0, 0, 11, 299});
  Source().RowsToRepeat().SetRect({0, 0, 16383, 0});
  options.Pagination().SetRowPageBreaks({100});
  options.Pagination().SetColumnPageBreaks({6});
  auto report = Build();
  // Columns G to L start their own pages; row 101 starts a page; every page below the first row
  // of pages repeats row 1.
  for (const TdxGridReportPageInfo& info : Link.PageInfos()) {
    const int32_t left = info.Data.Left;
    EXPECT_TRUE(left == 0 || left == CellAt(7, 1)->Bounds().Left) << left;
    EXPECT_EQ(info.HasTitleRows, info.RowStrip > 0);
  }
  bool breakAt101 = false;
  for (const TdxGridReportPageInfo& info : Link.PageInfos())
    breakAt101 = breakAt101 || info.Data.Top == CellAt(1, 101)->Bounds().Top;
  EXPECT_TRUE(breakAt101);
  EXPECT_EQ(report->Pages().size(), Link.PageInfos().size());
  // Fit to one page wide ignores the column break and never scales above 100 %.
  options.Page().SetFitToWidth(1);
  options.Page().SetFitToHeight(0);
  options.Page().SetScaleMode(TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage);
  Build();
  EXPECT_LE(Link.ActualScalePercent(), 100);
  for (const TdxGridReportPageInfo& info : Link.PageInfos()) EXPECT_EQ(info.ColStrip, 0);
}

// A print area wider and taller than its values prints no blank sheets for its empty columns and
// rows; a page that only a long text runs into, a filled or bordered empty cell, or an object
// still prints; an area with nothing in it prints its first page.
TEST_F(TReportLinkTest, APrintAreaPrintsNoBlankPagesForItsEmptyColumnsAndRows) {
  for (int32_t r = 0; r < 10; ++r)
    for (int32_t c = 0; c < 3; ++c) Put(r, c, u"x");
  Source().Area().SetRect({0, 0, 25, 300});
  const auto pages = [&] {
    auto report = Build();
    EXPECT_EQ(report->Pages().size(), Link.PageInfos().size());
    return Link.PageInfos().size();
  };
  EXPECT_EQ(pages(), 1u);
  // A cell of the area far to the right: its page, and none of the empty ones between.
  Put(5, 20, u"far");
  EXPECT_EQ(pages(), 2u);
  Sheet().ClearCells(TRect{20, 5, 20, 5});
  // A fill far below.
  Sheet().CreateCell(250, 1)->Style().Brush().SetBackgroundColor(0x00FFFF);
  EXPECT_EQ(pages(), 2u);
  Sheet().ClearCells(TRect{0, 250, 5, 250});
  EXPECT_EQ(pages(), 1u);
  // A long text that runs into the next page's columns prints that page too.
  Put(3, 2, String(400, u'w'));
  EXPECT_GE(pages(), 2u);
  // Nothing at all: one page.
  Sheet().ClearCells(TRect{0, 0, 25, 300});
  EXPECT_EQ(pages(), 1u);
}

// The texts page APage draws, in drawing order.
std::vector<std::string> PageTexts(const TdxPrintingReport& AReport, int32_t APage) {
  TdxRecordingCanvas canvas;
  AReport.DrawPage(APage, canvas, 96);
  std::vector<std::string> texts;
  for (const auto& call : canvas.Recorder.Calls())
    if (call.Operation.rfind("DrawString:", 0) == 0) texts.push_back(call.Operation.substr(11));
  return texts;
}

TEST_F(TReportLinkTest, APrintAreaOfSeveralRangesPrintsEachOnPagesOfItsOwn) {
  Put(0, 0, u"a1");
  Put(1, 1, u"b2");
  Put(4, 2, u"between");  // C5: inside the ranges' bounds, in neither range
  Put(9, 3, u"d10");
  Put(10, 4, u"e11");
  Source().SetHeaders(TdxDefaultBoolean::bTrue);
  Sheet().OptionsPrint().HeaderFooter().CommonFooter().SetCenterSection(u"&P/&N");
  Source().Area().SetRects({{0, 0, 1, 1}, {3, 9, 4, 10}});  // A1:B2, D10:E11
  auto report = Build();
  ASSERT_EQ(report->Pages().size(), 2u);
  ASSERT_EQ(Link.PageInfos().size(), 2u);
  EXPECT_EQ(Link.PageInfos()[0].Section, 0);
  EXPECT_EQ(Link.PageInfos()[1].Section, 1);
  ASSERT_EQ(Link.SectionCount(), 2);
  // Each range's grid holds its own columns and rows (and the headings), nothing between them.
  auto printed = [&](int32_t ASection, bool AColumns) {
    const TdxReportCells& cells = Link.SectionCells(ASection);
    std::vector<int32_t> result;
    const int32_t count = AColumns ? cells.ColCount() : cells.RowCount();
    for (int32_t i = 0; i < count; ++i) result.push_back(AColumns ? cells.ColIndex(i) : cells.Row(i).Index);
    return result;
  };
  EXPECT_EQ(printed(0, true), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(printed(0, false), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(printed(1, true), (std::vector<int32_t>{0, 4, 5}));
  EXPECT_EQ(printed(1, false), (std::vector<int32_t>{0, 10, 11}));
  // What each page shows: its range with its headings, the pages numbered through.
  const std::vector<std::string> first = PageTexts(*report, 0), second = PageTexts(*report, 1);
  auto has = [](const std::vector<std::string>& ATexts, const std::string& AText) {
    return std::find(ATexts.begin(), ATexts.end(), AText) != ATexts.end();
  };
  for (const char* text : {"a1", "b2", "A", "B", "1", "2", "1/2"}) EXPECT_TRUE(has(first, text)) << text;
  for (const char* text : {"d10", "e11", "D", "E", "10", "11", "2/2"}) EXPECT_TRUE(has(second, text)) << text;
  for (const char* text : {"d10", "C", "between"}) EXPECT_FALSE(has(first, text)) << text;
  for (const char* text : {"a1", "C", "between"}) EXPECT_FALSE(has(second, text)) << text;
  // One range prints as before: one grid.
  Source().Area().SetRects({{3, 9, 4, 10}});
  report = Build();
  EXPECT_EQ(report->Pages().size(), 1u);
  EXPECT_EQ(Link.SectionCount(), 1);
  EXPECT_EQ(printed(0, true), (std::vector<int32_t>{0, 4, 5}));
}

// The program's own link: its options, not the sheet's, say what prints.
class TCustomReportLinkTest : public ::testing::Test {
 protected:
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  std::vector<int32_t> Printed(bool AColumns) {
    std::vector<int32_t> result;
    TdxReportCells& cells = Link.ReportCells();
    const int32_t count = AColumns ? cells.ColCount() : cells.RowCount();
    for (int32_t i = 0; i < count; ++i) result.push_back(AColumns ? cells.ColIndex(i) : cells.Row(i).Index);
    return result;
  }
  TdxSpreadSheet Book;
  TdxSpreadSheetReportLnk Link{&Book};
  std::vector<TdxPrinterPage> Pages;
};

TEST_F(TCustomReportLinkTest, AnEmptySheetPrintsA1WithHeadingsOnItsOwnA4Page) {
  EXPECT_TRUE(Link.DataToPrintExist());
  EXPECT_FALSE(Link.PrintAreaExists());
  // The sheet's own print options are not read.
  Sheet().OptionsPrint().Source().SetHeaders(TdxDefaultBoolean::bFalse);
  auto report = Link.CreateReport(Pages);
  ASSERT_EQ(report->Pages().size(), 1u);
  EXPECT_EQ(Printed(true), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Printed(false), (std::vector<int32_t>{0, 1}));
  ASSERT_EQ(Pages.size(), 1u);
  EXPECT_EQ(Pages[0].PageSize(), (TSize{210000, 297000}));
  EXPECT_EQ(Pages[0].Margins(), (TRect{12700, 12700, 12700, 12700}));
  EXPECT_FALSE(Link.Modified());
  Link.SetOptionsView(static_cast<uint8_t>(TdxPSSpreadSheetReportLinkOptionView::ssovGridLines));
  EXPECT_TRUE(Link.Modified());
  Link.CreateReport(Pages);
  EXPECT_EQ(Printed(true), (std::vector<int32_t>{1}));  // no heading column any more
}

TEST_F(TCustomReportLinkTest, CommentsNeverPrintEvenWhenShown) {
  TdxSpreadSheetCommentContainer* comment =
      Sheet().Containers().AddCommentContainer(Sheet().CreateCell(0, 0));
  comment->SetText(u"note");
  comment->SetVisible(true);
  Sheet().CreateCell(19, 9)->SetText(u"end");  // the grid covers the comment's box
  auto* shape = Sheet().Containers().Add<TdxSpreadSheetShapeContainer>();  // and a shape, which prints
  shape->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
  shape->AnchorPoint1().SetOffset({10, 100});
  shape->AnchorPoint2().SetOffset({30, 20});
  shape->Shape().Brush().SetColor(0xFF00A000);
  Sheet().OptionsPrint().Source().SetCellComments(
      TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccAsDisplayed);  // not this link's
  Link.CreateReport(Pages);
  int32_t images = 0;
  for (const auto& item : Link.ReportCells().Overlays())
    images += dynamic_cast<TdxOfficeImageBrick*>(item.get()) != nullptr ? 1 : 0;
  EXPECT_EQ(images, 1);
}

// The link's own colours and fonts: cells without a fill print in Color once they are not
// transparent, a filled one keeps its fill; the headings in FixedFont, transparent when asked;
// without the heading row on every page, the pages below the first hold more rows.
TEST_F(TCustomReportLinkTest, ItsColoursFontsAndHeadingRowFollowItsOwnOptions) {
  for (int32_t row = 0; row < 150; ++row) Sheet().CreateCell(row, 0)->SetAsFloat(row);
  Sheet().CreateCell(0, 1)->Style().Brush().SetBackgroundColor(0x0000FF);  // red, as BGR
  auto secondStripRows = [&] {
    for (const TdxGridReportPageInfo& info : Link.PageInfos())
      if (info.RowStrip == 1) return info.Data.Height();
    return -1;
  };
  Link.CreateReport(Pages);
  TdxReportCellString* a1 = Link.ReportCells().GetCell(1, 1);
  ASSERT_NE(a1, nullptr);
  EXPECT_TRUE(a1->Transparent());
  TdxReportCellString* heading = Link.ReportCells().GetCell(1, 0);
  ASSERT_NE(heading, nullptr);
  EXPECT_FALSE(heading->Transparent());
  const int32_t withHeadings = secondStripRows();
  ASSERT_GT(withHeadings, 0);

  Link.Transparent = false;
  Link.Color = 0xFFFFFFC0;
  Link.FixedTransparent = true;
  Link.FixedFont = {u"Liberation Mono", 0xFF000000, 9, true, false};
  Link.HeadersOnEveryPage = false;
  Link.MarkModified();
  Link.CreateReport(Pages);
  a1 = Link.ReportCells().GetCell(1, 1);
  EXPECT_FALSE(a1->Transparent());
  EXPECT_EQ(a1->Color(), 0xFFFFFFC0u);
  EXPECT_EQ(Link.ReportCells().GetCell(2, 1)->Color(), 0xFFFF0000u);  // B1's own fill
  heading = Link.ReportCells().GetCell(1, 0);
  EXPECT_TRUE(heading->Transparent());
  EXPECT_EQ(Link.Fonts()[static_cast<size_t>(heading->FontIndex())].Name, u"Liberation Mono");
  EXPECT_TRUE(Link.Fonts()[static_cast<size_t>(heading->FontIndex())].Bold);
  EXPECT_GT(secondStripRows(), withHeadings);

  // Rows fitted to their texts: a wrapped long text in a narrow column makes its row taller, a
  // row of short texts keeps its height.
  Sheet().Columns().CreateItem(2)->SetSize(40);
  TdxSpreadSheetCell* wrapped = Sheet().CreateCell(3, 2);
  wrapped->SetText(u"several words that wrap in a narrow column");
  wrapped->Style().SetWordWrap(true);
  auto rowHeight = [&](int32_t ASheetRow) {
    for (int32_t r = 0; r < Link.ReportCells().RowCount(); ++r)
      if (Link.ReportCells().Row(r).Index == ASheetRow + 1) return Link.ReportCells().Row(r).Height;
    return -1;
  };
  Link.CreateReport(Pages);
  const int32_t plain = rowHeight(3);
  EXPECT_EQ(rowHeight(4), plain);
  Link.RowAutoHeight = true;
  Link.MarkModified();
  Link.CreateReport(Pages);
  EXPECT_GT(rowHeight(3), 2 * plain);
  EXPECT_EQ(rowHeight(4), plain);

  // A copy of the link takes them all.
  TdxSpreadSheetReportLnk copy(&Book);
  copy.Assign(Link);
  EXPECT_FALSE(copy.Transparent);
  EXPECT_EQ(copy.Color, 0xFFFFFFC0u);
  EXPECT_TRUE(copy.FixedTransparent);
  EXPECT_EQ(copy.FixedFont.Name, u"Liberation Mono");
  EXPECT_FALSE(copy.HeadersOnEveryPage);
  EXPECT_TRUE(copy.RowAutoHeight);
}

TEST_F(TCustomReportLinkTest, ThePrintAreaIsNormalisedAndTheSelectionWinsWhenOnlySelectedPrints) {
  struct TCase {
    TRect Set, Stored;
  };
  for (const TCase& c :
       {TCase{{3, 2, 1, 5}, {3, 2, 3, 5}}, TCase{{-4, -1, 2, -3}, {0, 0, 2, 0}},
        TCase{{0, 0, 99999, 9999999}, {0, 0, 16383, 1048575}}, TCase{{-1, -1, -1, -1}, {-1, -1, -1, -1}}}) {
    Link.SetPrintArea(c.Set);
    EXPECT_EQ(Link.PrintArea(), c.Stored);
  }
  for (int32_t row = 0; row < 6; ++row)
    for (int32_t column = 0; column < 6; ++column)
      Sheet().CreateCell(row, column)->SetAsFloat(row * 10 + column);
  Link.SetPrintArea({0, 0, 1, 1});  // A1:B2
  Link.CreateReport(Pages);
  EXPECT_EQ(Printed(true), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(Printed(false), (std::vector<int32_t>{0, 1, 2}));
  Sheet().Selection().Clear();
  Sheet().Selection().Add({3, 4, 4, 5}, {}, 3, 4);  // D5:E6
  Link.SetOnlySelected(true);
  Link.CreateReport(Pages);
  EXPECT_EQ(Printed(true), (std::vector<int32_t>{0, 4, 5}));
  EXPECT_EQ(Printed(false), (std::vector<int32_t>{0, 5, 6}));
  // Whole columns print only down to the used range.
  Link.SetOnlySelected(false);
  Link.SetPrintArea({2, 0, 2, 1048575});
  Link.CreateReport(Pages);
  EXPECT_EQ(Printed(false).size(), 7u);
  Link.ClearPrintArea();
  EXPECT_FALSE(Link.PrintAreaExists());
}

}  // namespace
