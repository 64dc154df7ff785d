#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/testing/FormatSettingsScope.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

namespace {

using Helper = TdxSpreadSheetTableViewClipboardHelper;
using Mode = TdxSpreadSheetClipboardCopyMode;

// Data that only records where it was pasted, so the tiling and the cut completion can be seen
// apart from any format.
class TRecordingData : public TdxSpreadSheetCustomClipboardData {
 public:
  TRecordingData() : TdxSpreadSheetCustomClipboardData(Mode::ccmCopy, {}) {}
  void Paste(TdxSpreadSheetTableView* AView, const TPoint& ADestPoint,
             const TdxSpreadSheetClipboardPasteOptions&) override {
    Points.push_back(ADestPoint);
    AView->CreateCell(ADestPoint.Y, ADestPoint.X)->SetAsString(u"pasted");
  }
  std::vector<TPoint> Points;
};

class SheetClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Helper::SetClipboard(&Clipboard);
    Book.OptionsBehavior().SetHistory(true);
  }
  void TearDown() override { Helper::SetClipboard(nullptr); }

  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  void Set(int32_t ARow, int32_t AColumn, const String& AText) {
    Sheet().CreateCell(ARow, AColumn)->SetText(AText);
  }
  String Text(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = Sheet().GetCell(ARow, AColumn);
    return cell == nullptr ? String(u"<none>") : cell->DisplayText();
  }
  void Select(const TRect& AArea) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, false);
  }

  platform::MemoryClipboard Clipboard;
  TdxSpreadSheet Book;
};

std::vector<TPoint> Targets(const std::vector<TRect>& AAreas, const TRect& AClipboardArea,
                            Mode AMode = Mode::ccmCopy) {
  TdxSpreadSheetTableViewPasteSelection selection;
  selection.Areas() = AAreas;
  return Helper::CalculatePasteTargets(selection, AClipboardArea, AMode);
}

TEST(SheetPasteTargetsTest, TilesExactMultiplesAndFallsBackToOnePaste) {
  struct TCase {
    const char* Name;
    std::vector<TRect> Areas;
    TRect Copied;
    Mode CopyMode;
    std::vector<TPoint> Expected;
  };
  const TRect block2x2 = cxRect(0, 0, 1, 1);
  const std::vector<TCase> cases = {
      {"2x2 into 4 wide, 6 high: six times, row by row",
       {cxRect(2, 2, 5, 7)},
       block2x2,
       Mode::ccmCopy,
       {{2, 2}, {4, 2}, {2, 4}, {4, 4}, {2, 6}, {4, 6}}},
      {"2x2 into 3x3: once", {cxRect(2, 2, 4, 4)}, block2x2, Mode::ccmCopy, {{2, 2}}},
      {"one cell into a 5-cell column",
       {cxRect(1, 0, 1, 4)},
       cxRect(7, 7, 7, 7),
       Mode::ccmCopy,
       {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {"a cut is pasted once", {cxRect(2, 2, 5, 7)}, block2x2, Mode::ccmCut, {{2, 2}}},
      {"no copied area: top-left of the last area",
       {cxRect(0, 0, 3, 3), cxRect(5, 6, 9, 9)},
       cxInvalidRect,
       Mode::ccmCopy,
       {{5, 6}}},
      {"single cell over two areas",
       {cxRect(0, 0, 0, 1), cxRect(3, 3, 3, 3)},
       cxRect(0, 0, 0, 0),
       Mode::ccmCopy,
       {{0, 0}, {0, 1}, {3, 3}}},
      {"several areas and a block that does not fit keep what came",
       {cxRect(0, 0, 1, 1), cxRect(4, 4, 4, 4)},
       block2x2,
       Mode::ccmCopy,
       {{0, 0}, {4, 4}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<TPoint> got = Targets(c.Areas, c.Copied, c.CopyMode);
    ASSERT_EQ(got.size(), c.Expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].X, c.Expected[i].X) << i;
      EXPECT_EQ(got[i].Y, c.Expected[i].Y) << i;
    }
  }
}

TEST_F(SheetClipboardTest, PasteDataTilesAndRestoresTheSelection) {
  Select(cxRect(2, 2, 5, 7));
  TRecordingData data;
  Helper::PasteData(&Sheet(), data, dxSpreadSheetDefaultPasteOptions(), {}, Mode::ccmCopy,
                    cxRect(0, 0, 1, 1));
  EXPECT_EQ(data.Points.size(), 6u);
  ASSERT_EQ(Sheet().Selection().Count(), 1);
  EXPECT_EQ(Sheet().Selection().Items(0), cxRect(2, 2, 5, 7));

  // Pasted once, the block stays selected.
  Select(cxRect(10, 10, 12, 12));
  TRecordingData once;
  Helper::PasteData(&Sheet(), once, dxSpreadSheetDefaultPasteOptions(), {}, Mode::ccmCopy,
                    cxRect(0, 0, 1, 1));
  ASSERT_EQ(once.Points.size(), 1u);
  EXPECT_EQ(Sheet().Selection().Area(), cxRect(10, 10, 11, 11));
}

TEST_F(SheetClipboardTest, PasteIntoPartOfAnArrayStopsWithTheArrayError) {
  Sheet().AddArrayFormula(u"=2", cxRect(3, 0, 4, 0));  // D1:E1
  Select(cxRect(0, 0, 5, 1));                          // 2x2 targets at A1, C1 (half of the array) and E1
  TRecordingData data;
  EXPECT_THROW(Helper::PasteData(&Sheet(), data, dxSpreadSheetDefaultPasteOptions(), {}, Mode::ccmCopy,
                                 cxRect(0, 0, 1, 1)),
               EdxSpreadSheetCannotChangePartOfArrayError);
  ASSERT_EQ(data.Points.size(), 1u);
  EXPECT_EQ(Sheet().Selection().Items(0), cxRect(0, 0, 5, 1));
}

TEST_F(SheetClipboardTest, CopiesShownTextsTabSeparated) {
  struct TCase {
    const char* Name;
    std::vector<std::vector<const char16_t*>> Cells;  // nullptr: no cell
    const char16_t* Expected;
  };
  const std::vector<TCase> cases = {
      {"numbers", {{u"1", u"2"}, {u"3", u"4"}}, u"1\t2\r\n3\t4"},
      {"empty first cell keeps its column", {{nullptr, u"x"}, {u"y", u"z"}}, u"\tx\r\ny\tz"},
      {"shown text of a percentage", {{u"50%", u"a b"}}, u"50%\ta b"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Sheet().DeleteAllCells();
    for (size_t r = 0; r < c.Cells.size(); ++r)
      for (size_t col = 0; col < c.Cells[r].size(); ++col)
        if (c.Cells[r][col] != nullptr)
          Set(static_cast<int32_t>(r), static_cast<int32_t>(col), c.Cells[r][col]);
    Select(
        cxRect(0, 0, static_cast<int32_t>(c.Cells[0].size()) - 1, static_cast<int32_t>(c.Cells.size()) - 1));
    Helper::Copy(&Sheet());
    EXPECT_EQ(Clipboard.Text(), String(c.Expected));
    // The HTML copy's header counts the bytes that really follow it.
    const platform::ClipboardBytes html = Clipboard.Data("text/html");
    const std::string text(html.begin(), html.end());
    ASSERT_EQ(text.compare(0, 23, "Version:0.9\r\nStartHTML:"), 0);
    const size_t end = text.find("EndHTML:");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(std::stoull(text.substr(end + 8, 10)), html.size());
    EXPECT_NE(text.find("<table", 107), std::string::npos);
  }
}

TEST_F(SheetClipboardTest, OtherProgramsTextPastesFromTheLastAreasTopLeft) {
  Set(1, 1, u"keep");   // B2
  Set(2, 4, u"keep2");  // E3, beside the text
  Clipboard.SetText(u"a\t1\r\nb\t2\r\nc\t3");
  Select(cxRect(2, 2, 8, 8));
  Book.History().Clear();
  Helper::PasteFromClipboard(&Sheet());
  const std::vector<std::vector<String>> expected = {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}};
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 2; ++c) EXPECT_EQ(Text(2 + r, 2 + c), expected[r][c]) << r << "," << c;
  EXPECT_EQ(Sheet().GetCell(2, 3)->AsFloat(), 1.0);
  EXPECT_EQ(Text(1, 1), u"keep");
  EXPECT_EQ(Text(2, 4), u"keep2");
  EXPECT_EQ(Text(5, 2), u"<none>");

  // One undo step takes the whole paste back.
  ASSERT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Text(2, 2), u"<none>");
  EXPECT_EQ(Text(4, 3), u"<none>");
  EXPECT_EQ(Text(1, 1), u"keep");
}

// Another program's text is converted as typed text is: a percentage with the locale's decimal
// comma, with or without decimals or a blank before the sign, is the fraction it names, shown as a
// percentage in a General cell and in the format a formatted cell has; grouped digits are a
// number; what typing keeps as text stays text.
TEST_F(SheetClipboardTest, PercentagesPastedFromAnotherProgramAreNumbersAsTypedOnes) {
  const TdxDefaultFormatSettingsScope russian(platform::FormatSettings::ForLocale(1049));
  TdxSpreadSheet book;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  sheet.CreateCell(0, 5)->Style().DataFormat().SetFormatCode(u"0.000");
  const struct {
    const char16_t* Text;
    double Value;       // NaN: text
    const char* Shown;  // what the pasted cell shows
  } cases[] = {
      {u"7,5%", 0.075, "7,50%"},
      {u"12%", 0.12, "12%"},
      {u"-3,25 %", -0.0325, "-3,25%"},
      {u"1 000,5", 1000.5, "1000,5"},
      {u"7,5", 7.5, "7,5"},
      {u"5%", 0.05, "0,050"},
      {u"12%%", std::nan(""), "12%%"},
      {u"% 12", std::nan(""), "% 12"},
  };
  String text;
  for (const auto& c : cases) text += String(c.Text) + u"\t";
  text.pop_back();
  Clipboard.SetText(text);
  sheet.Selection().Clear();
  sheet.Selection().Add(cxRect(0, 0, 0, 0), false);
  Helper::PasteFromClipboard(&sheet);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(platform::ToUtf8(cases[i].Text));
    TdxSpreadSheetCell* cell = sheet.GetCell(0, static_cast<int32_t>(i));
    // The typed text's cell is the measure: the paste converts as typing does.
    TdxSpreadSheetCell* typed = sheet.CreateCell(1, static_cast<int32_t>(i));
    if (i == 5) typed->Style().DataFormat().SetFormatCode(u"0.000");
    typed->SetText(cases[i].Text);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(platform::ToUtf8(cell->DisplayText()), cases[i].Shown);
    EXPECT_EQ(cell->DisplayText(), typed->DisplayText());
    if (std::isnan(cases[i].Value)) {
      EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtString);
    } else {
      EXPECT_TRUE(cell->IsNumericValue());
      EXPECT_NEAR(cell->AsFloat(), cases[i].Value, 1e-12);
    }
  }
}

// A table copied from a browser offers only HTML: it pastes as a table of its cells, each read
// as typing reads it (a Russian amount a number), spans leaving their covered cells empty, one
// undo step; HTML with plain text beside it pastes the text.
TEST_F(SheetClipboardTest, ABrowsersTableOfferedOnlyAsHtmlPastesAsItsCells) {
  const TdxDefaultFormatSettingsScope russian(platform::FormatSettings::ForLocale(1049));
  TdxSpreadSheet book;
  book.OptionsBehavior().SetHistory(true);
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  const std::string html =
      "<html><head><title>Курсы</title><style>td{color:red}</style></head><body><p>Заголовок</p>"
      "<table><tr><th>Дата</th><th colspan=2>Сумма</th></tr>"
      "<tr><td rowspan=2>01.02.2027</td><td>-12&nbsp;345,67</td><td>a&amp;b</td></tr>"
      "<tr><td>100 000,00</td><td>x<br>y</td></tr></table></body></html>";
  Clipboard.SetData("text/html", platform::ClipboardBytes(html.begin(), html.end()));
  sheet.Selection().Clear();
  sheet.Selection().Add(cxRect(1, 1, 1, 1), false);
  ASSERT_TRUE(Helper::CanPaste(dxSpreadSheetDefaultPasteOptions()));
  Helper::PasteFromClipboard(&sheet);
  const auto text = [&](int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = sheet.GetCell(ARow, AColumn);
    return cell == nullptr ? std::string("<none>") : platform::ToUtf8(cell->AsString());
  };
  EXPECT_EQ(text(1, 1), "Дата");
  EXPECT_EQ(text(1, 2), "Сумма");
  EXPECT_EQ(text(1, 3), "<none>");
  EXPECT_EQ(sheet.GetCell(2, 1)->DataType(), TdxSpreadSheetCellDataType::cdtDateTime);
  EXPECT_DOUBLE_EQ(sheet.GetCell(2, 2)->AsFloat(), -12345.67);
  EXPECT_EQ(text(2, 3), "a&b");
  EXPECT_EQ(text(3, 1), "<none>");  // under the row span
  EXPECT_DOUBLE_EQ(sheet.GetCell(3, 2)->AsFloat(), 100000);
  EXPECT_EQ(text(3, 3), "x\ny");
  EXPECT_EQ(text(0, 1), "<none>");  // the text outside the table stays out
  EXPECT_EQ(book.History().UndoActionCount(), 1);
  // Beside plain text, HTML without a table leaves the text to paste.
  const std::string paragraphs = "<html><body><p>Заголовок</p><p>Текст</p></body></html>";
  Clipboard.Open();
  Clipboard.SetText(u"plain");
  Clipboard.SetData("text/html", platform::ClipboardBytes(paragraphs.begin(), paragraphs.end()));
  Clipboard.Close();
  sheet.Selection().Clear();
  sheet.Selection().Add(cxRect(6, 6, 6, 6), false);
  Helper::PasteFromClipboard(&sheet);
  EXPECT_EQ(text(6, 6), "plain");
  EXPECT_EQ(text(7, 6), "<none>");
}

// Table rows copied in a word processor: its plain text has every cell on a line of its own, its
// HTML the table. The table's grid pastes, a cell of two paragraphs staying one cell; the text of
// a program that gave the cells their tabs pastes the same.
TEST_F(SheetClipboardTest, TableRowsFromAnotherProgramPasteAsTheGridOfItsHtml) {
  const TdxDefaultFormatSettingsScope russian(platform::FormatSettings::ForLocale(1049));
  const std::string html =
      "<html><body><table border=\"0\" style=\"border-collapse:collapse;\">"
      "<tr><td valign=\"top\"><p style=\"margin:0pt\"><span>I</span></p></td>"
      "<td><p><span>100</span></p><p><span>млн</span></p></td><td><p><span>96,5</span></p></td></tr>"
      "<tr><td><p><span>II</span></p></td><td><p><span>110</span></p></td><td><p></p></td></tr>"
      "</table><p><span>после</span></p></body></html>";
  const struct {
    const char* Name;
    String Text;
  } cases[] = {
      {"one cell a line", u"I\r\n100\r\nмлн\r\n96,5\r\nII\r\n110\r\n\r\nпосле"},
      {"tabs between cells", u"I\t100\r\nмлн\t96,5\r\nII\t110\t\r\nпосле"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxSpreadSheet book;
    TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
    Clipboard.Open();
    Clipboard.SetText(c.Text);
    Clipboard.SetData("text/html", platform::ClipboardBytes(html.begin(), html.end()));
    Clipboard.Close();
    sheet.Selection().Clear();
    sheet.Selection().Add(cxRect(0, 0, 0, 0), false);
    Helper::PasteFromClipboard(&sheet);
    const auto text = [&](int32_t ARow, int32_t AColumn) {
      TdxSpreadSheetCell* cell = sheet.GetCell(ARow, AColumn);
      return cell == nullptr ? std::string("<none>") : platform::ToUtf8(cell->AsString());
    };
    EXPECT_EQ(text(0, 0), "I");
    EXPECT_EQ(text(0, 1), "100\nмлн");
    EXPECT_DOUBLE_EQ(sheet.GetCell(0, 2)->AsFloat(), 96.5);
    EXPECT_EQ(text(1, 0), "II");
    EXPECT_DOUBLE_EQ(sheet.GetCell(1, 1)->AsFloat(), 110);
    EXPECT_EQ(text(1, 2), "<none>");
    EXPECT_EQ(text(3, 0), "<none>");  // the rows are the table's, not the text's lines
  }
}

TEST_F(SheetClipboardTest, CopyThenPasteRoundTripsValues) {
  Set(0, 0, u"1");
  Set(0, 1, u"2");
  Set(1, 0, u"3");
  Set(1, 1, u"4");
  Select(cxRect(0, 0, 1, 1));
  Helper::Copy(&Sheet());
  EXPECT_TRUE(Helper::CanPaste(dxSpreadSheetDefaultPasteOptions()));
  Select(cxRect(3, 0, 3, 0));
  Helper::PasteFromClipboard(&Sheet());
  EXPECT_EQ(Sheet().GetCell(1, 4)->AsFloat(), 4.0);
  EXPECT_EQ(Sheet().GetCell(0, 3)->AsFloat(), 1.0);
}

// A text typed after an apostrophe goes to other programs as the text alone, and through our own
// clipboard with its mark: the pasted cell is edited with its apostrophe, as the copied one is.
TEST_F(SheetClipboardTest, ATextTypedAfterAnApostropheKeepsItsMarkThroughOurOwnClipboard) {
  Set(0, 0, u"'07-12");
  Set(0, 1, u"07-12");
  EXPECT_EQ(TdxSpreadSheetTableViewEditingController::CellEditText(Sheet(), 0, 0), u"'07-12");
  Select(cxRect(0, 0, 1, 0));
  Helper::Copy(&Sheet());
  EXPECT_EQ(Clipboard.Text().substr(0, 6), u"07-12\t");
  Select(cxRect(0, 2, 0, 2));
  Helper::PasteFromClipboard(&Sheet());
  TdxSpreadSheetCell* pasted = Sheet().GetCell(2, 0);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->DataType(), TdxSpreadSheetCellDataType::cdtString);
  EXPECT_EQ(pasted->AsString(), u"07-12");
  EXPECT_EQ(TdxSpreadSheetTableViewEditingController::CellEditText(Sheet(), 2, 0), u"'07-12");
  // The date beside it is edited as a date.
  EXPECT_NE(Sheet().GetCell(2, 1)->DataType(), TdxSpreadSheetCellDataType::cdtString);
  EXPECT_EQ(TdxSpreadSheetTableViewEditingController::CellEditText(Sheet(), 2, 1).find(u'\''), String::npos);
}

TEST_F(SheetClipboardTest, ProtectedSheetRefusesTextOverLockedCellsAsAWhole) {
  Clipboard.SetText(u"a\tb\r\nc\td");
  Sheet().OptionsProtection().SetProtected(true);
  Select(cxRect(0, 0, 0, 0));
  EXPECT_THROW(Helper::PasteFromClipboard(&Sheet()), EdxSpreadSheetError);
  EXPECT_EQ(Text(0, 0), u"<none>");
  EXPECT_EQ(Text(1, 1), u"<none>");
}

TEST_F(SheetClipboardTest, CutIsCompletedOnlyForOurOwnCurrentCopy) {
  Set(0, 0, u"src");
  Select(cxRect(0, 0, 0, 0));
  Helper::Cut(&Sheet());
  EXPECT_TRUE(Helper::OwnsCurrentCopy());
  Select(cxRect(5, 5, 5, 5));
  TRecordingData data;
  Helper::PasteData(&Sheet(), data, dxSpreadSheetDefaultPasteOptions(), Sheet().GUID(), Mode::ccmCut,
                    cxRect(0, 0, 0, 0));
  // Our own cut of this workbook moves the cells themselves; the data is not pasted.
  EXPECT_TRUE(data.Points.empty());
  EXPECT_EQ(Text(0, 0), u"<none>");  // the source went
  EXPECT_EQ(Text(5, 5), u"src");
  // The clipboard was emptied: a cut is pasted once.
  EXPECT_FALSE(Helper::OwnsCurrentCopy());
  EXPECT_FALSE(Helper::CanPaste(dxSpreadSheetDefaultPasteOptions()));

  // Cut data left on the clipboard by another program (or replaced since) pastes as a copy.
  Set(0, 0, u"src");
  Select(cxRect(0, 0, 0, 0));
  Helper::Cut(&Sheet());
  Clipboard.SetText(u"someone else");
  Select(cxRect(6, 6, 6, 6));
  TRecordingData foreign;
  Helper::PasteData(&Sheet(), foreign, dxSpreadSheetDefaultPasteOptions(), Sheet().GUID(), Mode::ccmCut,
                    cxRect(0, 0, 0, 0));
  EXPECT_EQ(Text(0, 0), u"src");
  EXPECT_EQ(Clipboard.Text(), u"someone else");
}

TEST_F(SheetClipboardTest, CutOverlappingItsSourceKeepsThePastedBlock) {
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t c = 0; c < 2; ++c) Set(r, c, String(1, static_cast<Char>(u'a' + 2 * r + c)));
  Select(cxRect(0, 0, 1, 1));
  Helper::Cut(&Sheet());
  Select(cxRect(1, 1, 1, 1));
  TRecordingData data;
  Helper::PasteData(&Sheet(), data, dxSpreadSheetDefaultPasteOptions(), Sheet().GUID(), Mode::ccmCut,
                    cxRect(0, 0, 1, 1));
  EXPECT_EQ(Text(0, 0), u"<none>");
  EXPECT_EQ(Text(0, 1), u"<none>");
  EXPECT_EQ(Text(1, 0), u"<none>");
  EXPECT_EQ(Text(1, 1), u"a");
  EXPECT_EQ(Text(1, 2), u"b");
  EXPECT_EQ(Text(2, 1), u"c");
  EXPECT_EQ(Text(2, 2), u"d");
}

// Part of a cut pasted and its source cleared would leave what reads the cut cells reading
// emptied ones: a pending cut pasted with options is a copy.
TEST_F(SheetClipboardTest, ACutPastedWithOptionsPastesACopyAndLeavesItsSource) {
  Set(0, 0, u"src");
  Select(cxRect(0, 0, 0, 0));
  Helper::Cut(&Sheet());
  Select(cxRect(5, 5, 5, 5));
  TRecordingData data;
  Helper::PasteData(&Sheet(), data, {TdxSpreadSheetClipboardPasteOption::cpoValues}, Sheet().GUID(),
                    Mode::ccmCut, cxRect(0, 0, 0, 0));
  ASSERT_EQ(data.Points.size(), 1u);
  EXPECT_EQ(Text(5, 5), u"pasted");
  EXPECT_EQ(Text(0, 0), u"src");
  EXPECT_TRUE(Helper::OwnsCurrentCopy());
  EXPECT_FALSE(Helper::IsCutPending(&Book)) << "the paste gave the cut up";
}

TEST(SheetClipboardFormatsTest, HtmlHeaderCountsTenDigitOffsets) {
  TdxSpreadSheetHTMLClipboardFormatData data;
  data.SetDocument(std::vector<uint8_t>(1000, 'x'));
  platform::MemoryStream stream;
  TdxSpreadSheetHTMLClipboardFormat::Instance().SaveToStream(stream, data);
  const std::string text(stream.Data().begin(), stream.Data().end());
  EXPECT_EQ(text.substr(0, 107),
            "Version:0.9\r\nStartHTML:0000000107\r\nEndHTML:0000001107\r\nStartFragment:0000000107\r\n"
            "EndFragment:0000001107\r\n\r\n");
  EXPECT_EQ(text.size(), 1107u);
  EXPECT_FALSE(
      TdxSpreadSheetHTMLClipboardFormat::Instance().CanLoadFromClipboard(platform::MemoryClipboard()));
}

// A copied range gives other programs its whole rectangle: every row as many columns wide as the
// range, the empty cells at a row's end and the empty rows at its bottom too, so that a word
// processor's table of it is not ragged.
TEST_F(SheetClipboardTest, HtmlOfACopiedRangeIsItsWholeRectangle) {
  for (int32_t column = 0; column < 4; ++column) {
    Set(0, column, u"a");
    Set(1, column, u"b");
    Set(2, column, u"c");
  }
  Set(1, 4, u"e");
  Set(0, 6, u"g");  // outside the copy
  const auto columnsByRow = [this](const TRect& AArea) {
    TdxSpreadSheetHTMLClipboardFormatData data;
    data.Copy(AArea, &Sheet());
    const std::string page(data.Document().begin(), data.Document().end());
    std::vector<int64_t> columns;
    for (size_t row = page.find("<tr "); row != std::string::npos; row = page.find("<tr ", row + 1)) {
      const size_t end = page.find("</tr>", row);
      int64_t count = 0;
      for (size_t td = page.find("<td ", row); td < end; td = page.find("<td ", td + 1)) {
        const size_t close = page.find('>', td);
        const size_t span = page.find(" colspan=\"", td);
        count += span < close ? std::stoll(page.substr(span + 10)) : 1;
      }
      columns.push_back(count);
    }
    return columns;
  };
  EXPECT_EQ(columnsByRow(cxRect(0, 0, 4, 2)), (std::vector<int64_t>{5, 5, 5}));
  // Columns and rows past the sheet's used cells are the range's too.
  EXPECT_EQ(columnsByRow(cxRect(0, 0, 5, 3)), (std::vector<int64_t>{6, 6, 6, 6}));
  // Whole rows end at the last used column, as whole columns at the last used row.
  EXPECT_EQ(columnsByRow(cxRect(0, 1, dxSpreadSheetMaxColumnIndex, 2)), (std::vector<int64_t>{7, 7}));
  EXPECT_EQ(columnsByRow(cxRect(4, 0, 4, dxSpreadSheetMaxRowIndex)), (std::vector<int64_t>{1, 1, 1}));
}

TEST(SheetClipboardFormatsTest, TextStreamRoundTripsAndRefusesCountsPastTheData) {
  const auto& format = TdxSpreadSheetTextClipboardFormat::Instance();
  TdxSpreadSheetTextClipboardFormatData data(u"a\tб\r\n");
  platform::MemoryStream stream;
  format.SaveToStream(stream, data);
  stream.SetPosition(0);
  auto back = format.LoadFromStream(stream);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(format.SaveToString(*back), u"a\tб\r\n");

  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
  };
  const std::vector<TCase> bad = {
      {"count past the bytes", {5, 0, 0, 0, 'a', 0}},
      {"huge count", {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const TCase& c : bad) {
    SCOPED_TRACE(c.Name);
    platform::MemoryStream s(c.Bytes);
    EXPECT_THROW(format.LoadFromStream(s), EdxSpreadSheetReaderError);
  }
  platform::MemoryStream truncated(std::vector<uint8_t>{1, 0});
  EXPECT_THROW(format.LoadFromStream(truncated), platform::Exception);
}

TEST(SheetClipboardFormatsTest, PasteSpecialListsOnlyTheNativeFormats) {
  std::vector<std::string> plain;
  std::vector<std::string> special;
  Helper::EnumFormatsForPaste(
      [&](const TdxSpreadSheetCustomClipboardFormat& F) { plain.push_back(F.GetFormatID()); }, false);
  Helper::EnumFormatsForPaste(
      [&](const TdxSpreadSheetCustomClipboardFormat& F) { special.push_back(F.GetFormatID()); }, true);
  EXPECT_EQ(plain, (std::vector<std::string>{"DXSpreadSheet", "XML Spreadsheet", "text/plain", "image/png",
                                             "text/html"}));
  EXPECT_EQ(special, (std::vector<std::string>{"DXSpreadSheet", "XML Spreadsheet"}));
}

}  // namespace
