#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/HtmlTableText.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/formats/TextFormatXml.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

namespace {

std::string HtmlPage(TdxSpreadSheet& ABook) {
  dxSpreadSheetRegisterTextFormats();
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>());
  return std::string(stream.Data().begin(), stream.Data().end());
}

size_t HtmlCount(const std::string& AText, const std::string& APart) {
  size_t count = 0;
  for (size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) ++count;
  return count;
}

// The td elements of the page, one per line as written.
std::vector<std::string> HtmlCells(const std::string& APage) {
  std::vector<std::string> cells;
  for (size_t at = APage.find("<td "); at != std::string::npos; at = APage.find("<td ", at + 1))
    cells.push_back(APage.substr(at, APage.find("</td>", at) + 5 - at));
  return cells;
}

// The page as written position by position, every blank position a cell of its own.
class TPositionByPositionTableViewWriter : public TdxSpreadSheetHTMLFormatTableViewWriter {
 public:
  using TdxSpreadSheetHTMLFormatTableViewWriter::TdxSpreadSheetHTMLFormatTableViewWriter;

 protected:
  void WriteBlankCells(int32_t ARowIndex, int32_t AFirstColumn, int32_t ALastColumn) override {
    TdxSpreadSheetCustomTextFormatTableViewWriter::WriteBlankCells(ARowIndex, AFirstColumn, ALastColumn);
  }
};

class TPositionByPositionHtmlWriter : public TdxSpreadSheetHTMLFormatWriter {
 public:
  using TdxSpreadSheetHTMLFormatWriter::TdxSpreadSheetHTMLFormatWriter;

 protected:
  std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter> CreateTableViewWriter(
      TdxSpreadSheetTableView* AView, const TRect& AArea) override {
    return std::make_unique<TPositionByPositionTableViewWriter>(this, AView, AArea);
  }
};

// A page's table as a grid: for each row, one entry per column a td covers (its colspan), made of
// its class's rule and the rest of the td; so that two pages whose cells look alike compare equal
// whatever their classes are numbered and however their blanks are spanned.
std::vector<std::vector<std::string>> HtmlGrid(const std::string& APage) {
  std::map<std::string, std::string> rules;
  for (size_t at = APage.find("\r\n.CellStyle_"); at != std::string::npos;
       at = APage.find("\r\n.CellStyle_", at + 1)) {
    const size_t name = at + 3;
    const size_t body = APage.find("\r\n{", name);
    rules[APage.substr(name, body - name)] = APage.substr(body, APage.find("\r\n}", body) - body);
  }
  std::vector<std::vector<std::string>> grid;
  for (size_t row = APage.find("<tr "); row != std::string::npos; row = APage.find("<tr ", row + 1)) {
    grid.emplace_back();
    const size_t end = APage.find("</tr>", row);
    for (size_t at = APage.find("<td class=\"", row); at < end; at = APage.find("<td class=\"", at + 1)) {
      const size_t name = at + 11;
      std::string rest =
          APage.substr(APage.find('"', name) + 1, APage.find("</td>", at) - APage.find('"', name) - 1);
      int64_t span = 1;
      const std::string colspan = " colspan=\"";
      if (rest.rfind(colspan, 0) == 0) {
        span = std::stoll(rest.substr(colspan.size()));
        rest.erase(0, rest.find('"', colspan.size()) + 1);
      }
      const std::string entry = rules[APage.substr(name, APage.find('"', name) - name)] + "|" + rest;
      grid.back().insert(grid.back().end(), static_cast<size_t>(span), entry);
    }
  }
  return grid;
}

}  // namespace

// Blank positions next to each other are one cell spanning their columns wherever they look alike:
// the page shows what a cell per position shows, and a row of a cell in its first column and one
// in its last is three cells. Columns and rows with styles, the borders of a neighbour below,
// merged areas and a link on a blank position keep their own cells.
TEST(TdxSpreadSheetHTMLFormatWriter, BlankPositionsThatLookAlikeAreOneSpan) {
  dxSpreadSheetRegisterTextFormats();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->Columns().CreateItem(2)->Style().Brush().SetBackgroundColor(0xCCCCCC);
  view->Columns().CreateItem(6)->SetSize(100);
  view->Columns().CreateItem(7)->Style().Brush().SetBackgroundColor(0xCCCCCC);
  view->Columns().CreateItem(8)->Style().Brush().SetBackgroundColor(0xCCCCCC);
  for (int32_t column = 20; column < 40; ++column) view->Columns().CreateItem(column)->SetSize(90);
  view->CreateCell(0, 0)->SetAsString(u"a");
  view->CreateCell(0, 9)->SetAsFloat(1);
  view->CreateCell(1, 1)
      ->Style()
      .GetBorder(TcxBorder::bTop)
      .SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  view->CreateCell(1, 9)->SetAsFloat(2);
  view->CreateCell(2, 0)->SetAsFloat(3);
  view->CreateCell(2, 9)->SetAsFloat(4);
  view->MergedCells().Add(u"D3:E4");
  view->Hyperlinks().Add(2, 7)->SetValue(u"https://example.com/");
  view->Rows().CreateItem(3)->Style().Font().SetStyle(platform::Set<TFontStyle, 8>{TFontStyle::fsBold});
  view->CreateCell(3, 9)->SetAsFloat(5);
  view->CreateCell(4, 0)->SetAsFloat(6);
  view->CreateCell(4, dxSpreadSheetMaxColumnIndex)->SetAsFloat(7);

  const std::string page = HtmlPage(book);
  platform::MemoryStream reference;
  TPositionByPositionHtmlWriter(&book, reference).WriteData();
  const std::string expected(reference.Data().begin(), reference.Data().end());
  const std::vector<std::vector<std::string>> grid = HtmlGrid(page);
  EXPECT_EQ(grid, HtmlGrid(expected));
  ASSERT_EQ(grid.size(), 5u);
  EXPECT_EQ(grid[4].size(), size_t{dxSpreadSheetMaxColumnIndex} + 1);
  EXPECT_NE(page.find("<a href=\"https://example.com/\""), std::string::npos);
  EXPECT_NE(page.find("colspan=\"2\" rowspan=\"2\""), std::string::npos);
  // The last row: A5; B5, whose right neighbour is filled; C5 of its column's fill; D5 to F5; G5
  // beside a fill; H5 and I5 of one fill as one span; J5 to XFC5 however wide, and XFD5.
  const size_t lastRow = page.rfind("<tr ");
  EXPECT_EQ(HtmlCount(page.substr(lastRow), "<td "), 8u) << page.substr(lastRow);
  EXPECT_LT(HtmlCells(page).size(), size_t{40});
  EXPECT_GT(HtmlCells(expected).size(), size_t{dxSpreadSheetMaxColumnIndex});
}

// The table has a column per column of the used range and a row per row; a row ends with its last
// cell, as in CSV, so that a cell in the sheet's last column costs its row, not every blank of the
// grid.
TEST(TdxSpreadSheetHTMLFormatWriter, TableCoversTheUsedRangeAndRowsEndWithTheirLastCell) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsString(u"a");
  view->CreateCell(2, 2)->SetAsFloat(7);
  const std::string page = HtmlPage(book);
  EXPECT_EQ(page.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n", 0),
            0u);
  EXPECT_EQ(HtmlCount(page, "<col width="), 3u);
  EXPECT_EQ(HtmlCount(page, "<tr height="), 3u);
  // A1; none in row 2; A3 and B3 blank, as one cell spanning their columns, and C3.
  ASSERT_EQ(HtmlCells(page).size(), 3u);
  EXPECT_NE(HtmlCells(page)[1].find(" colspan=\"2\""), std::string::npos) << HtmlCells(page)[1];
  EXPECT_EQ(page.substr(page.size() - 18), "</body>\r\n</html>\r\n");
  // The collected rules sit inside the style element of the head, before the table.
  const size_t rule = page.find(".CellStyle_0\r\n{\r\n");
  ASSERT_NE(rule, std::string::npos);
  EXPECT_LT(page.find("body { margin: 8px; }"), rule);
  EXPECT_LT(rule, page.find("--></style>"));
  // A General-aligned number is right-aligned in its cell; a text is not.
  const std::vector<std::string> cells = HtmlCells(page);
  EXPECT_NE(cells[2].find("style=\"text-align: right;\""), std::string::npos) << cells[2];
  EXPECT_EQ(cells[0].find("text-align"), std::string::npos) << cells[0];
  // Equal styles share a class.
  EXPECT_EQ(HtmlCount(page, ".CellStyle_"), HtmlCount(page, "\r\n}\r\n") - HtmlCount(page, ".Font_"));
}

TEST(TdxSpreadSheetHTMLFormatWriter, EveryTextIsEscapedForItsPlace) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->SetCaption(u"<script>\"&<");
  struct Case {
    String text;
    std::string expected;
  };
  const std::vector<Case> cases{
      {u"  a<b\nc", "&nbsp;&nbsp;a&lt;b<br/>c"},
      {u"x\r\ny ", "x<br/>y&nbsp;"},
      {u"<script>alert(\"&\")</script>", "&lt;script&gt;alert(&quot;&amp;&quot;)&lt;/script&gt;"},
      {u"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    view->CreateCell(static_cast<int32_t>(i), 0)->SetAsString(cases[i].text);
  view->CreateCell(0, 1)->Style().Font().SetName(u"Evil</style><script>x()</script>");
  view->GetCell(0, 1)->SetAsString(u"f");
  const std::string page = HtmlPage(book);
  for (const Case& c : cases)
    EXPECT_NE(page.find("<nobr>" + c.expected + "</nobr>"), std::string::npos) << c.expected;
  EXPECT_NE(page.find("<title>&lt;script&gt;&quot;&amp;&lt;</title>"), std::string::npos);
  // Nothing a document holds opens an element of its own.
  EXPECT_EQ(HtmlCount(page, "<script"), 0u);
  EXPECT_EQ(HtmlCount(page, "</style>"), 1u);
  EXPECT_EQ(HtmlCount(page, "<img"), 0u);
}

TEST(TdxSpreadSheetHTMLFormatWriter, MergedAreasBecomeSpans) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsString(u"merged");
  view->CreateCell(3, 2)->SetAsString(u"end");
  view->MergedCells().Add(u"A1:B3");
  const std::vector<std::string> cells = HtmlCells(HtmlPage(book));
  // A1 over A1:B3, nothing more in rows 2 and 3, A4 and B4 blank as one span, and C4.
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_NE(cells[0].find("colspan=\"2\" rowspan=\"3\""), std::string::npos) << cells[0];
  EXPECT_EQ(cells[0].find("max-height"), std::string::npos) << cells[0];
  EXPECT_NE(cells[1].find("colspan=\"2\"></td>"), std::string::npos) << cells[1];
  EXPECT_NE(cells[2].find("max-height: 20px; "), std::string::npos) << cells[2];
}

namespace {

// A table as rows of cell texts, the empty cells and rows at the ends dropped: how a grid reads
// whatever its writer leaves out after the last text.
using TTextGrid = std::vector<std::vector<std::string>>;

TTextGrid TrimmedGrid(TTextGrid AGrid) {
  for (auto& row : AGrid)
    while (!row.empty() && row.back().empty()) row.pop_back();
  while (!AGrid.empty() && AGrid.back().empty()) AGrid.pop_back();
  return AGrid;
}

TTextGrid SplitGrid(const std::string& AText, char ASeparator) {
  TTextGrid grid;
  size_t start = 0;
  while (start <= AText.size()) {
    size_t end = AText.find('\n', start);
    if (end == std::string::npos) end = AText.size();
    std::string line = AText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    grid.emplace_back();
    size_t cell = 0;
    while (true) {
      const size_t next = line.find(ASeparator, cell);
      grid.back().push_back(line.substr(cell, next == std::string::npos ? std::string::npos : next - cell));
      if (next == std::string::npos) break;
      cell = next + 1;
    }
    start = end + 1;
  }
  return TrimmedGrid(grid);
}

// The page's table as a browser and LibreOffice read it: a row span leaves empty cells under its
// cell.
TTextGrid HtmlTextGrid(TdxSpreadSheet& ABook) {
  const std::string page = HtmlPage(ABook);
  const String text = dxHtmlToTabbedText(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(page.data()), page.size()));
  return SplitGrid(platform::ToUtf8(text), '\t');
}

// Our CSV of the sheet (its texts hold no separators or quotes, so the quotes are dropped).
TTextGrid CsvTextGrid(TdxSpreadSheet& ABook) {
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>());
  std::string text(stream.Data().begin(), stream.Data().end());
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::erase(text, '"');
  return SplitGrid(text, dxSpreadSheetCSVFormatDefaultSettings().ValueSeparator() == u';' ? ';' : ',');
}

}  // namespace

// A merged area that starts after a row's last cell is still written, at its top-left: else the
// rows below it skip the columns it covers and their cells land one column to the left. Our HTML
// read as a grid equals our CSV of the same sheet, in random sheets of merged areas and texts.
TEST(TdxSpreadSheetHTMLFormatWriter, AMergedAreaAfterARowsLastCellKeepsTheRowsBelowInPlace) {
  dxSpreadSheetRegisterTextFormats();
  {
    TdxSpreadSheet book;
    xlsxtest::XLSX();  // registers the reader
    ASSERT_NO_THROW(book.LoadFromFile(u"data/empty-merged-cell-after-row-end.xlsx"));
    const TTextGrid expected{{"a"}, {"b", "", "", "", "x"}};
    EXPECT_EQ(HtmlTextGrid(book), expected);
    EXPECT_EQ(CsvTextGrid(book), expected);
  }
  {
    // The same in a row that holds nothing but the area's start.
    TdxSpreadSheet book;
    TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
    view->MergedCells().Add(u"B1:C2");
    view->CreateCell(1, 0)->SetAsString(u"b");
    view->CreateCell(1, 3)->SetAsString(u"x");
    const TTextGrid expected{{}, {"b", "", "", "x"}};
    EXPECT_EQ(HtmlTextGrid(book), expected);
  }
  std::mt19937 random(20270101);
  for (int32_t run = 0; run < 200; ++run) {
    SCOPED_TRACE(run);
    TdxSpreadSheet book;
    TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
    constexpr int32_t kSize = 8;
    bool covered[kSize][kSize] = {};
    std::string areas;
    const int32_t merges = static_cast<int32_t>(random() % 5);
    for (int32_t m = 0; m < merges; ++m) {
      const int32_t top = static_cast<int32_t>(random() % kSize),
                    left = static_cast<int32_t>(random() % kSize);
      const int32_t bottom = std::min(kSize - 1, top + static_cast<int32_t>(random() % 3));
      const int32_t right = std::min(kSize - 1, left + static_cast<int32_t>(random() % 3));
      if (bottom == top && right == left) continue;
      bool free = true;
      for (int32_t r = top; r <= bottom; ++r)
        for (int32_t c = left; c <= right; ++c) free = free && !covered[r][c];
      if (!free) continue;
      for (int32_t r = top; r <= bottom; ++r)
        for (int32_t c = left; c <= right; ++c) covered[r][c] = r != top || c != left;
      // The top-left counts as taken too, for the next areas.
      covered[top][left] = true;
      view->MergedCells().Add(cxRect(left, top, right, bottom));
      areas += platform::ToUtf8(dxSpreadSheetColumnName(left)) + std::to_string(top + 1) + " ";
      // Its own top-left may hold a text.
      if (random() % 2 == 0) view->CreateCell(top, left)->SetAsString(u"m" + platform::IntToStr(m));
    }
    for (int32_t r = 0; r < kSize; ++r)
      for (int32_t c = 0; c < kSize; ++c)
        if (!covered[r][c] && random() % 3 == 0)
          view->CreateCell(r, c)->SetAsString(u"t" + platform::IntToStr(r) + u"x" + platform::IntToStr(c));
    SCOPED_TRACE(areas);
    EXPECT_EQ(HtmlTextGrid(book), CsvTextGrid(book));
  }
}

TEST(TdxSpreadSheetHTMLFormatWriter, StylesBordersAndRichText) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  TdxSpreadSheetCellStyle& style = view->CreateCell(0, 0)->Style();
  style.Font().SetName(u"Arial");
  style.Font().SetSize(12);
  style.Font().SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline});
  style.Font().SetColor(0x0000FF);
  style.Brush().SetBackgroundColor(0x00FFFF);
  style.GetBorder(TcxBorder::bLeft).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  style.GetBorder(TcxBorder::bLeft).SetColor(0x00FF00);
  view->GetCell(0, 0)->SetAsString(u"styled");
  // The neighbour's heavier left line is this cell's right line.
  view->CreateCell(0, 1)
      ->Style()
      .GetBorder(TcxBorder::bLeft)
      .SetStyle(TdxSpreadSheetCellBorderStyle::sscbsDouble);

  TdxSpreadSheetFontHandle* italic = book.CellStyles().Fonts().CreateFont();
  italic->Name = u"Courier New";
  italic->Size = 9;
  italic->Style.Include(TFontStyle::fsItalic);
  italic = book.CellStyles().Fonts().AddFont(italic);
  TdxSpreadSheetFormattedSharedString* rich = TdxSpreadSheetFormattedSharedString::CreateObject(u"one two<3");
  rich->Runs().Add(1, book.CellStyles().Fonts().DefaultFont());
  rich->Runs().Add(5, italic);
  rich->CalculateHash();
  view->CreateCell(1, 0)->SetAsSharedString(book.StringTable().Add(rich));

  const std::string page = HtmlPage(book);
  for (const char* part : {"color: #FF0000;", "font-family: \"Arial\";", "font-size: 12pt;",
                           "font-weight: bold;", "text-decoration: underline;", "background-color: #FFFF00;",
                           "border-left: 3px solid #00FF00;", "border-right: 3px double #000000;",
                           "<span class=\"Font_0\">one&nbsp;</span><span class=\"Font_1\">two&lt;3</span>",
                           "font-family: \"Courier New\";", "font-style: italic;"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
}

TEST(TdxSpreadSheetHTMLFormatWriter, OnlyWebMailAndFileAddressesBecomeLinks) {
  struct Case {
    String value;
    bool link;
  };
  const std::vector<Case> cases{{u"https://example.com/?a=1&b=\"2\"", true},
                                {u"HTTP://example.com", true},
                                {u"mailto:someone@example.com", true},
                                {u"file:///tmp/x.txt", true},
                                {u"javascript:alert(1)", false},
                                {u" JavaScript:alert(1)", false},
                                {u"data:text/html,<script>", false},
                                {u"no scheme", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.value));
    EXPECT_EQ(dxSpreadSheetIsExportableLinkTarget(c.value), c.link);
  }

  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(0, 0)->SetAsString(u"site");
  TdxSpreadSheetHyperlink* web = view->Hyperlinks().Add(0, 0);
  web->SetValue(u"https://example.com/?a=1&b=\"2\"");
  web->SetDisplayText(u"site");
  view->CreateCell(1, 0)->SetAsString(u"trap");
  TdxSpreadSheetHyperlink* script = view->Hyperlinks().Add(1, 0);
  script->SetValue(u"javascript:alert(1)");
  script->SetDisplayText(u"trap");
  script->SetScreenTip(u"\"><script>");
  const std::string page = HtmlPage(book);
  EXPECT_NE(
      page.find("<a href=\"https://example.com/?a=1&amp;b=&quot;2&quot;\" target=\"_blank\" "
                "title=\"https://example.com/?a=1&amp;b=&quot;2&quot; - Click once to follow.\">site</a>"),
      std::string::npos)
      << page;
  EXPECT_EQ(HtmlCount(page, "<a "), 1u);
  EXPECT_NE(page.find("<nobr>trap</nobr>"), std::string::npos);
}

TEST(TdxSpreadSheetHTMLFormatWriter, PicturesGoBesideAFileTargetOnly) {
  TdxSpreadSheet book;
  platform::MemoryStream stream;
  TdxSpreadSheetHTMLFormatWriter writer(&book, stream);
  String folder, name;
  EXPECT_FALSE(writer.GetImageFileName(folder, name));
  writer.SetTargetFileName(u"/tmp/out/x.html");
  ASSERT_TRUE(writer.GetImageFileName(folder, name));
  EXPECT_EQ(folder, u"/tmp/out/");
  EXPECT_EQ(name, u"x.images/0.png");
  ASSERT_TRUE(writer.GetImageFileName(folder, name));
  EXPECT_EQ(name, u"x.images/1.png");
  writer.SetTargetFileName(u"page.htm");
  ASSERT_TRUE(writer.GetImageFileName(folder, name));
  EXPECT_EQ(folder, u"./");
  EXPECT_EQ(name, u"page.images/2.png");
}

TEST(TdxSpreadSheetHTMLFormatWriter, RegisteredForSavingByBothExtensions) {
  dxSpreadSheetRegisterTextFormats();
  for (const char16_t* file : {u"a.html", u"b.HTM"}) {
    TdxSpreadSheetCustomFormatClass format = nullptr;
    ASSERT_TRUE(dxSpreadSheetFormatsRepository().Find(file, format));
    EXPECT_EQ(format->GetDescription(), u"Web Page");
    EXPECT_EQ(format->GetReader(), nullptr);
    EXPECT_NE(format->GetWriter(), nullptr);
  }
}

TEST(TdxSpreadSheetXMLFormatWriter, EncodeXMLTextIsAllOrNothingByCodePoint) {
  struct Case {
    String text;
    String expected;
  };
  const std::vector<Case> cases{
      {u"Plain text (1-2); ok_!", u"Plain text (1-2); ok_!"},
      {u"a&b", u"&#97;&#38;&#98;"},
      {u"\"q\"", u"&#34;&#113;&#34;"},
      {u"\u00E9t\u00E9", u"&#233;&#116;&#233;"},
      // A pair of surrogates is one character; characters XML forbids are left out.
      {u"\U0001F600", u"&#128512;"},
      {u"a\u0001b\uFFFE", u"&#97;&#98;"},
      {String(u"x\xD800y"), u"&#120;&#121;"},
      {u"line\r\nbreak", u"&#108;&#105;&#110;&#101;&#13;&#10;&#98;&#114;&#101;&#97;&#107;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ToUtf8(EncodeXMLText(c.text)), platform::ToUtf8(c.expected));
}

TEST(TdxSpreadSheetXMLFormatWriter, LinesCellsAndSharedStyles) {
  dxSpreadSheetRegisterTextFormats();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->SetCaption(u"Q&A");
  view->CreateCell(0, 0)->SetAsFloat(12);
  view->CreateCell(0, 1)->SetAsString(u"<b>");
  view->CreateCell(1, 0)->SetAsString(u"merged");
  view->MergedCells().Add(u"A2:B2");
  platform::MemoryStream stream;
  book.SaveToStream(stream, dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>());
  const std::string text(stream.Data().begin(), stream.Data().end());
  EXPECT_EQ(
      text.rfind(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CACHE>\r\n<TITLE>&#81;&#38;&#65;</TITLE>\r\n", 0),
      0u)
      << text;
  EXPECT_EQ(HtmlCount(text, "xml-stylesheet"), 0u);
  EXPECT_NE(text.find("<LINES ColCount=\"2\" RowCount=\"2\">"), std::string::npos);
  EXPECT_NE(text.find("<CELL StyleClass=\"0\" Width=\"85\" Align=\"Right\">12</CELL>"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Align=\"Left\">&#60;&#98;&#62;</CELL>"), std::string::npos) << text;
  EXPECT_NE(text.find("Align=\"Left\" ColSpan=\"2\">merged</CELL>"), std::string::npos) << text;
  EXPECT_NE(text.find("<STYLE Id=\"0\" AlignText=\"Left\""), std::string::npos) << text;
  EXPECT_NE(text.find("<BORDER_DOWN IsDefault=\"False\" Color=\"rgb(160,160,160)\" Width=\"1\"/>"),
            std::string::npos);
  // The number and the text have the same style; the merged cell's right neighbour differs.
  EXPECT_EQ(HtmlCount(text, "<STYLE "), HtmlCount(text, "</STYLE>"));
  EXPECT_LE(HtmlCount(text, "<STYLE "), 3u);
  EXPECT_EQ(text.substr(text.size() - 10), "</CACHE>\r\n");
}

TEST(TdxSpreadSheetXMLFormatWriter, FileTargetGetsItsStyleSheetBesideIt) {
  const std::string folder = ::testing::TempDir() + "xmlexport";
  std::filesystem::create_directories(folder);
  TdxSpreadSheet book;
  book.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"x");
  platform::MemoryStream stream;
  TdxSpreadSheetXMLFormatWriter writer(&book, stream);
  writer.SetTargetFileName(platform::FromUtf8(folder + "/sheet.xml"));
  writer.WriteData();
  const std::string text(stream.Data().begin(), stream.Data().end());
  EXPECT_NE(text.find("<?xml-stylesheet type=\"text/xsl\" href=\"sheet.xsl\"?>"), std::string::npos) << text;
  std::ifstream xsl(folder + "/sheet.xsl", std::ios::binary);
  const std::string sheet((std::istreambuf_iterator<char>(xsl)), std::istreambuf_iterator<char>());
  EXPECT_EQ(sheet.rfind("\xEF\xBB\xBF<?xml", 0), 0u);
  EXPECT_NE(sheet.find("<xsl:template match=\"CELL\">"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(TdxSpreadSheetXMLFormatWriter, SaveToFileGivesTheWriterItsTargetForTheStyleSheet) {
  const std::string folder = ::testing::TempDir() + "xmlsavetofile";
  std::filesystem::create_directories(folder);
  dxSpreadSheetRegisterTextFormats();
  TdxSpreadSheet book;
  book.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"x");
  book.SaveToFile(platform::FromUtf8(folder + "/saved.xml"));
  std::ifstream xml(folder + "/saved.xml", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(xml)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("href=\"saved.xsl\""), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(folder + "/saved.xsl"));
  // A save to a stream has no target: nothing is written beside anything.
  std::filesystem::remove(folder + "/saved.xsl");
  platform::MemoryStream stream;
  book.SaveToStream(stream, dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>());
  EXPECT_FALSE(std::filesystem::exists(folder + "/saved.xsl"));
  std::filesystem::remove_all(folder);
}
