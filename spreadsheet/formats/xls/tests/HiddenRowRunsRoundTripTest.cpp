// Rows hidden or resized a range at once are runs of the row list, not row objects: every format
// writes them as it must and reads them back as runs, keeping which rows are hidden and their
// heights exactly.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/BinaryFormat.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/testing/ODSTestSupport.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

namespace {

// Which rows are shown, with their heights, from 0 to ALast: "h" hidden, else the height in
// pixels; a run of equal rows once, with its length.
std::string Describe(TdxSpreadSheetTableItems& ARows, int32_t ALast) {
  std::string text;
  std::string previous;
  int32_t count = 0;
  auto flush = [&] {
    if (count > 0) text += previous + (count > 1 ? "x" + std::to_string(count) : "") + " ";
  };
  for (int32_t i = 0; i <= ALast; ++i) {
    const TdxSpreadSheetTableItemState state = ARows.ItemState(i);
    const std::string row = state.Visible ? std::to_string(state.ActualSize(ARows.DefaultSize()))
                                          : "h" + (state.DefaultSize ? "" : std::to_string(state.Size));
    if (row == previous) {
      ++count;
      continue;
    }
    flush();
    previous = row;
    count = 1;
  }
  flush();
  return text;
}

// Hidden ranges (one over a row with a value, one to the last row of the grid), a resized range
// partly hidden, and a row of its own.
void FillSheet(TdxSpreadSheet& ABook) {
  TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
  sheet.CreateCell(0, 0)->SetAsFloat(1);
  sheet.CreateCell(12, 0)->SetAsFloat(2);  // inside the first hidden range
  sheet.CreateCell(40, 1)->SetAsFloat(3);
  TdxSpreadSheetTableRows& rows = sheet.Rows();
  rows.SetItemsVisible(10, 19, false);
  rows.SetItemsSize(30, 49, 40);
  rows.SetItemsVisible(35, 37, false);
  rows.CreateItem(60)->SetSize(25);
  rows.SetItemsVisible(60000, dxSpreadSheetMaxRowIndex, false);
}

}  // namespace

TEST(TdxSpreadSheetHiddenRowRuns, EveryFormatKeepsWhichRowsAreHiddenAndTheirHeights) {
  struct TCase {
    const char* Name;
    std::function<void(TdxSpreadSheet& ASource, TdxSpreadSheet& ATarget)> RoundTrip;
    int32_t Last;  // the last row the format holds
  };
  const TCase cases[] = {
      {"XLSX",
       [](TdxSpreadSheet& ASource, TdxSpreadSheet& ATarget) {
         xlsxtest::Load(ATarget, xlsxtest::Save(ASource));
       },
       dxSpreadSheetMaxRowIndex},
      {"XLS",
       [](TdxSpreadSheet& ASource, TdxSpreadSheet& ATarget) {
         xlstest::Load(ATarget, xlstest::Save(ASource));
       },
       65535},
      {"ODS",
       [](TdxSpreadSheet& ASource, TdxSpreadSheet& ATarget) {
         odssupport::LoadOds(ATarget, odssupport::TOdsEmitter(ASource).Emit());
       },
       dxSpreadSheetMaxRowIndex},
      {"native",
       [](TdxSpreadSheet& ASource, TdxSpreadSheet& ATarget) {
         dxSpreadSheetRegisterBinaryFormat();
         const TdxSpreadSheetCustomFormat* native = dxSpreadSheetFormat<TdxSpreadSheetBinaryFormat>();
         platform::MemoryStream stream;
         ASource.SaveToStream(stream, native);
         platform::MemoryStream back(stream.Data());
         ATarget.LoadFromStream(back, native);
       },
       dxSpreadSheetMaxRowIndex},
  };
  TdxSpreadSheet source;
  FillSheet(source);
  TdxSpreadSheetTableRows& rows = source.ActiveSheetAsTable()->Rows();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxSpreadSheet target;
    c.RoundTrip(source, target);
    TdxSpreadSheetTableRows& read = target.ActiveSheetAsTable()->Rows();
    EXPECT_EQ(Describe(read, c.Last), Describe(rows, c.Last));
    EXPECT_EQ(target.ActiveSheetAsTable()->GetCell(12, 0)->AsFloat(), 2);
    // Read back as runs: no row object for each hidden row.
    EXPECT_LE(read.ItemObjectCount(), 4);
    EXPECT_LE(read.Runs().Count(), 6);
  }
}

TEST(TdxSpreadSheetHiddenRowRuns, XLSXWritesAnElementForEveryHiddenRow) {
  // Other programs read one row element a row: the file has no repeat for rows.
  TdxSpreadSheet book;
  book.ActiveSheetAsTable()->Rows().SetItemsVisible(3, 6, false);
  const std::vector<uint8_t> package = xlsxtest::Save(book);
  platform::ZipReader zip(package);
  const std::vector<uint8_t> part = zip.Extract(u"xl/worksheets/sheet1.xml");
  const std::string sheet(part.begin(), part.end());
  for (int32_t row = 4; row <= 7; ++row)
    EXPECT_NE(sheet.find(R"(<row r=")" + std::to_string(row) + R"(" hidden="1")"), std::string::npos) << row;
  EXPECT_EQ(sheet.find(R"(<row r="8")"), std::string::npos);
}

TEST(TdxSpreadSheetHiddenRowRuns, XLSXRowsHiddenByDefaultAreOneRunThatShownRowsBreak) {
  // What a program writes when it hid the rows to the end of the grid: the sheet's rows are
  // hidden unless a row element says otherwise.
  TdxSpreadSheet book;
  xlsxtest::Load(book, xlsxtest::SheetPackage(R"(<sheetFormatPr defaultRowHeight="15" zeroHeight="1"/>)"
                                              R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row>)"
                                              R"(<row r="3" ht="30" customHeight="1"/></sheetData>)"));
  TdxSpreadSheetTableRows& rows = book.ActiveSheetAsTable()->Rows();
  EXPECT_TRUE(rows.IsItemVisible(0));
  EXPECT_FALSE(rows.IsItemVisible(1));
  EXPECT_EQ(rows.GetItemSize(2), 40);
  EXPECT_FALSE(rows.IsItemVisible(3));
  EXPECT_FALSE(rows.IsItemVisible(dxSpreadSheetMaxRowIndex));
  EXPECT_EQ(rows.ItemObjectCount(), 0);
  EXPECT_LE(rows.Runs().Count(), 3);
}
