#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetTableViewSortingHelper.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

using SO = TdxSortOrder;

namespace {

std::string Column(TSheetEditBook& ABook, Char AColumn, int32_t ACount) {
  std::string result;
  for (int32_t row = 1; row <= ACount; ++row) {
    if (row > 1) result += ",";
    result += ABook.Text(String(1, AColumn) + platform::IntToStr(row));
  }
  return result;
}

}  // namespace

TEST(TdxSpreadSheetTableViewSortingHelper, EmptyRowsGoToTheEndAndTheRestIsSorted) {
  TSheetEditBook book;
  book.Set(u"A1", u"3");
  book.Set(u"A3", u"1");
  book.Set(u"B5", u"x");  // a row with a value only in B still takes part
  book.Set(u"A6", u"9");  // outside the range
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A1:B5"), {SO::soAscending}, {0});
  EXPECT_EQ(Column(book, u'A', 6), ",1,3,,,9");
  EXPECT_EQ(Column(book, u'B', 5), "x,,,,");
  book.Book.History().Undo(1);
  EXPECT_EQ(Column(book, u'A', 6), "3,,1,,,9");
  EXPECT_EQ(Column(book, u'B', 5), ",,,,x");
  // A range of empty rows changes nothing and leaves no undo step.
  const int32_t steps = book.Book.History().UndoActionCount();
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"D1:E5"), {}, {});
  EXPECT_EQ(book.Book.History().UndoActionCount(), steps);
}

TEST(TdxSpreadSheetTableViewSortingHelper, ValuesOfEveryKindHaveOneOrder) {
  TSheetEditBook book;
  const char16_t* values[] = {u"cherry", u"TRUE", u"10", u"Banana", u"", u"=1/0", u"apple", u"2"};
  for (int32_t i = 0; i < 8; ++i) {
    book.Set(u"A" + platform::IntToStr(i + 1), values[i]);
    book.Set(u"B" + platform::IntToStr(i + 1), platform::IntToStr(i));  // keeps every row non-empty
  }
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A1:B8"), {SO::soAscending}, {0});
  // Empty first; numbers with the error among them by its code (2, a tie with 2 that keeps the
  // rows' order); texts by the locale's order without regard to case; Booleans last.
  EXPECT_EQ(Column(book, u'A', 8), ",=1/0,2,10,apple,Banana,cherry,TRUE");
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A1:B8"), {SO::soDescending}, {0});
  EXPECT_EQ(Column(book, u'A', 8), "TRUE,cherry,Banana,apple,10,=1/0,2,");
}

TEST(TdxSpreadSheetTableViewSortingHelper, LaterKeysOrderTiesAndEqualRowsKeepTheirOrder) {
  TSheetEditBook book;
  const char16_t* rows[][3] = {{u"1", u"b", u"r1"},
                               {u"2", u"a", u"r2"},
                               {u"1", u"a", u"r3"},
                               {u"1", u"b", u"r4"},
                               {u"2", u"a", u"r5"}};
  for (int32_t i = 0; i < 5; ++i)
    for (int32_t j = 0; j < 3; ++j) book.Sheet->CreateCell(i, j)->SetText(rows[i][j]);
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A1:C5"), {SO::soAscending, SO::soAscending},
                                  {0, 1});
  EXPECT_EQ(Column(book, u'C', 5), "r3,r1,r4,r2,r5");
  // A key column outside the range is skipped; the next key still counts.
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A1:C5"), {SO::soAscending, SO::soDescending},
                                  {7, 2});
  EXPECT_EQ(Column(book, u'C', 5), "r5,r4,r3,r2,r1");
  // Empty orders: every column a key, ascending, left to right, whatever the columns say.
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A1:C5"), {}, {2});
  EXPECT_EQ(Column(book, u'C', 5), "r3,r1,r4,r2,r5");
  // One descending order and no columns: the first column descending, the others ascending.
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A1:C5"), {SO::soDescending}, {});
  EXPECT_EQ(Column(book, u'C', 5), "r2,r5,r3,r1,r4");
}

TEST(TdxSpreadSheetTableViewSortingHelper, FormulasReadFromTheirNewPlaceAndBordersStay) {
  TSheetEditBook book;
  book.Set(u"A1", u"5");
  book.Set(u"B1", u"=A1*2");
  book.Set(u"A2", u"1");
  book.Set(u"B2", u"=A2*2");
  book.Cell(u"A1")->Style().Brush().SetBackgroundColor(0x0000FF);
  book.Cell(u"A1")->Style().GetBorder(TcxBorder::bLeft).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A1:B2"), {SO::soAscending}, {0});
  EXPECT_EQ(book.Text(u"B1"), "=A1*2");
  EXPECT_EQ(book.Text(u"A1"), "1");
  EXPECT_EQ(book.Cell(u"B2")->AsFormula()->Value().ToDouble(), 10);
  // The fill went with the value, the border stayed where it was drawn.
  EXPECT_EQ(book.Cell(u"A2")->StyleHandle()->Brush()->BackgroundColor, 0x0000FF);
  EXPECT_EQ(book.Cell(u"A1")->StyleHandle()->Borders()->BorderStyle[0],
            TdxSpreadSheetCellBorderStyle::sscbsThick);
  EXPECT_EQ(book.Cell(u"A2")->StyleHandle()->Borders()->BorderStyle[0],
            TdxSpreadSheetCellBorderStyle::sscbsDefault);
}

TEST(TdxSpreadSheetTableViewSortingHelper, ColumnsSortByRowValues) {
  TSheetEditBook book;
  book.Set(u"A1", u"c");
  book.Set(u"B1", u"a");
  book.Set(u"C1", u"b");
  book.Set(u"A2", u"3");
  book.Set(u"B2", u"1");
  book.Set(u"C2", u"2");
  dxSpreadSheetSortByRowValues(book.Sheet, SheetArea(u"A1:C2"), {SO::soAscending}, {0});
  EXPECT_EQ(book.Text(u"A1") + book.Text(u"B1") + book.Text(u"C1"), "abc");
  EXPECT_EQ(book.Text(u"A2") + book.Text(u"B2") + book.Text(u"C2"), "123");
}

TEST(TdxSpreadSheetTableViewSortingHelper, TheWorkbookCompareHandlerHasTheLastWord) {
  TSheetEditBook book;
  for (auto [cell, text] : {std::pair{u"A1", u"b"}, {u"A2", u"C"}, {u"A3", u"a"}, {u"A4", u"B"}})
    book.Set(cell, text);
  std::vector<std::pair<int32_t, int32_t>> seen;
  // Case-sensitive ordering: capitals first, then by code unit.
  book.Book.OnCompare = [&](TdxSpreadSheetTableView& ASender, const TdxSpreadSheetViewCompareValuesData& A,
                            const TdxSpreadSheetViewCompareValuesData& B, int32_t& ACompare) {
    EXPECT_EQ(&ASender, book.Sheet);
    seen.emplace_back(A.Row, A.Column);
    const String a = A.Value.ToString(), b = B.Value.ToString();
    ACompare = a < b ? -1 : (b < a ? 1 : 0);
  };
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A1:A4"), {SO::soAscending}, {0});
  EXPECT_EQ(Column(book, u'A', 4), "B,C,a,b");
  ASSERT_FALSE(seen.empty());
  for (const auto& [row, column] : seen) {
    EXPECT_EQ(column, 0);  // the key column
    EXPECT_TRUE(row >= 0 && row <= 3);
  }
  // A handler that calls everything equal leaves the order as it stands.
  book.Book.OnCompare = [](TdxSpreadSheetTableView&, const TdxSpreadSheetViewCompareValuesData&,
                           const TdxSpreadSheetViewCompareValuesData&, int32_t& ACompare) { ACompare = 0; };
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A1:A4"), {SO::soDescending}, {0});
  EXPECT_EQ(Column(book, u'A', 4), "B,C,a,b");
  book.Book.OnCompare = nullptr;
}

TEST(TdxSpreadSheetTableViewSortingHelper, ASortThatClosesACycleWarnsAndItsRedoStillReportsTheHistory) {
  TSheetEditBook book;
  book.Set(u"A1", u"2");
  book.Set(u"B1", u"1");
  book.Set(u"A2", u"=D2");  // moved one column right it reads E2, which reads B2
  book.Set(u"E2", u"=B2");
  book.Book.History().Clear();
  int32_t historyChanges = 0;
  book.Book.OnHistoryChanged.Subscribe([&](TdxCustomSpreadSheet&) { ++historyChanges; });
  EXPECT_THROW(dxSpreadSheetSortByRowValues(book.Sheet, SheetArea(u"A1:B2"), {SO::soAscending}, {}),
               EdxSpreadSheetCircularReferencesError);
  EXPECT_EQ(book.Text(u"B2"), "=E2");
  book.Book.History().Undo(1);
  EXPECT_EQ(book.Text(u"A2"), "=D2");
  historyChanges = 0;
  // The redo brings the cycle back and warns again; the buttons that follow the history must
  // still learn that there is something to undo.
  EXPECT_THROW(book.Book.History().Redo(1), EdxSpreadSheetCircularReferencesError);
  EXPECT_EQ(book.Text(u"B2"), "=E2");
  EXPECT_EQ(historyChanges, 1);
  EXPECT_EQ(book.Book.History().UndoActionCount(), 1);
}

// A sort of many rows tells how far it has gone through the workbook's progress event: from 0 to
// 100, never back; a range with nothing in it ends at once.
TEST(TdxSpreadSheetTableViewSortingHelper, ASortReportsItsProgressFromStartToEnd) {
  TSheetEditBook book;
  constexpr int32_t rows = 20000;
  dxSpreadSheetUpdate(book.Book, [&] {
    for (int32_t row = 0; row < rows; ++row) book.Sheet->CreateCell(row, 0)->SetAsFloat((row * 7) % rows);
  });
  std::vector<int32_t> reported;
  book.Book.OnProgress = [&](TdxCustomSpreadSheet& ASender, int32_t APercent) {
    EXPECT_EQ(&ASender, &book.Book);
    reported.push_back(APercent);
  };
  dxSpreadSheetSortByColumnValues(book.Sheet, TRect{0, 0, 0, rows - 1}, {SO::soAscending}, {0});
  EXPECT_EQ(book.Sheet->GetCell(rows - 1, 0)->AsFloat(), rows - 1);
  ASSERT_GE(reported.size(), 5u) << "a step of each pass at least";
  EXPECT_EQ(reported.front(), 0);
  EXPECT_EQ(reported.back(), 100);
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  EXPECT_EQ(std::adjacent_find(reported.begin(), reported.end()), reported.end()) << "each percent once";
  reported.clear();
  book.Set(u"C1", u"x");  // column B within the used area, empty
  dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"B1:B5"), {SO::soAscending}, {1});
  EXPECT_EQ(reported, (std::vector<int32_t>{0, 100}));
}

// The region around a cell is every cell reached through values that touch, sides and corners
// alike, whichever side it has to grow first.
TEST(TdxSpreadSheetTableViewSortingHelper, TheCurrentRegionTakesEveryTouchingValue) {
  struct TCase {
    std::vector<const char16_t*> Filled;
    const char16_t* Start;
    const char16_t* Region;
  };
  const TCase cases[] = {
      {{u"B2", u"C2", u"B3", u"C3"}, u"B2", u"B2:C3"},
      // A corner touches: C3 reaches D4, which reaches D5 and so on.
      {{u"C3", u"D4", u"D5", u"E6"}, u"C3", u"C3:E6"},
      // A long column, then a column beside its foot that goes back up.
      {{u"B2", u"B3", u"B4", u"B5", u"B6", u"C6", u"D5", u"D4", u"E3", u"F2"}, u"B2", u"B2:F6"},
      // From an empty cell beside a table.
      {{u"B2", u"C2", u"B3"}, u"C3", u"B2:C3"},
      // A gap of one empty row or column stops the region.
      {{u"B2", u"B4", u"D2"}, u"B2", u"B2:B2"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(platform::ToUtf8(test.Region));
    TSheetEditBook book;
    for (const char16_t* cell : test.Filled) book.Set(cell, u"1");
    const TRect start = SheetArea(test.Start);
    EXPECT_EQ(dxSpreadSheetCurrentRegion(*book.Sheet, start), SheetArea(test.Region));
  }
}
