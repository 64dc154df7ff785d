/*
 * Drives a sheet's selection through cell, column, row and whole-sheet choices and compares the
 * areas and the focus as one short text. One test plugs in a stub view, which changes where the
 * focus lands and can refuse it; the others run on the sheet alone. Protection and the saved
 * record are covered too, including what must stay untouched when a request is refused or a load
 * fails. Steps inside a test build on the selection left by the steps before them, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

using SS = TShiftStateItem;

namespace {

// Areas come first, in selection order and each followed by a space, then the focus as zero-based
// row and column. E5 alone therefore reads "E5 @4,4", and a selection with neither areas nor focus
// reads "@-1,-1".
std::string SelectionText(const TdxSpreadSheetTableViewSelection& ASelection) {
  std::string result;
  for (int32_t i = 0; i < ASelection.Count(); ++i)
    result += platform::ToUtf8(dxSpreadSheetAreaToA1(ASelection.Items(i))) + " ";
  return result + "@" + std::to_string(ASelection.FocusedRow()) + "," +
         std::to_string(ASelection.FocusedColumn());
}

// A view that scrolls rows 10..30 and columns 2..8 into sight and refuses the focus on listed
// cells; it counts the notifications it gets.
class TSelectionViewLink : public IdxSpreadSheetTableViewLink {
 public:
  int32_t TopRow() const override { return 10; }
  int32_t BottomRow() const override { return 30; }
  int32_t LeftColumn() const override { return 2; }
  int32_t RightColumn() const override { return 8; }
  int32_t FirstScrollableRow() const override { return 10; }
  int32_t FirstScrollableColumn() const override { return 2; }
  void SetFirstScrollableRow(int32_t) override {}
  void SetFirstScrollableColumn(int32_t) override {}
  bool CanFocusCell(int32_t ARow, int32_t AColumn) override {
    return !(ARow == RefusedRow && AColumn == RefusedColumn);
  }
  void MakeVisible(int32_t ARow, int32_t AColumn) override { Visible.push_back({ARow, AColumn}); }
  TdxSpreadSheetContainer* FocusedContainer() const override { return Focused; }
  void SetFocusedContainer(TdxSpreadSheetContainer* AValue) override { Focused = AValue; }
  void SelectionChanged() override { ++ChangedCount; }

  // With -1 in both fields no real cell is refused until a test names one.
  int32_t RefusedRow = -1, RefusedColumn = -1;
  std::vector<std::pair<int32_t, int32_t>> Visible;
  TdxSpreadSheetContainer* Focused = nullptr;
  int32_t ChangedCount = 0;
};

// Returns the record as plain bytes, so that a test can alter or shorten it before handing it to
// LoadSelection.
std::vector<uint8_t> SavedSelection(const TdxSpreadSheetTableViewSelection& ASelection) {
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  ASelection.SaveToStream(writer);
  return stream.Data();
}

void LoadSelection(TdxSpreadSheetTableViewSelection& ASelection, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  TcxReader reader(stream);
  ASelection.LoadFromStream(reader);
}

}  // namespace

TEST(TdxSpreadSheetTableViewSelection, ANewSheetSelectsA1AndTheBoundingAreaFollowsTheFocus) {
  TSheetEditBook book;
  TdxSpreadSheetTableViewSelection& selection = book.Sheet->Selection();
  EXPECT_EQ(SelectionText(selection), "A1 @0,0");
  EXPECT_EQ(selection.Area(), (TRect{0, 0, 0, 0}));
  // Clearing leaves no focus either, so Area has nothing to enclose and gives cxInvalidRect,
  // unlike the A1 rectangle of a new sheet.
  selection.Clear();
  EXPECT_EQ(SelectionText(selection), "@-1,-1");
  EXPECT_EQ(selection.Area(), cxInvalidRect);
  EXPECT_THROW(selection.Items(0), platform::ArgumentOutOfRangeException);
  // Several areas: the rectangle over all of them and the focused cell.
  selection.Add(SheetArea(u"B2:C3"));
  selection.Add(SheetArea(u"E5"), TShiftState{SS::ssCtrl});
  EXPECT_EQ(selection.Area(), SheetArea(u"B2:E5"));
  EXPECT_TRUE(selection.HasRange());
  EXPECT_EQ(selection.FocusedArea(), SheetArea(u"E5"));
}

TEST(TdxSpreadSheetTableViewSelection, CellsColumnsAndRowsAreSelectedAsTheKeysSay) {
  TSheetEditBook book;
  book.Sheet->MergedCells().Add(SheetArea(u"C6:D7"));
  TdxSpreadSheetTableViewSelection& selection = book.Sheet->Selection();
  // The entries share one selection and run in sequence, so moving one changes what the next
  // starts from. Focus is clamped on each axis separately: row 2000000 becomes 1048575 and column
  // -5 becomes 0. The last entry sets a focus that is already there; it must still reduce the
  // whole-sheet area to J10, so an unchanged focus is no reason to return early.
  const struct {
    const char* Name;
    std::function<void()> Act;
    const char* Expected;
  } cases[] = {
      {"a cell of a merged range takes the range", [&] { selection.SelectCell(5, 2); }, "C6:D7 @5,2"},
      {"focus off the grid is clamped", [&] { selection.SetFocused(2000000, -5); }, "A1048576 @1048575,0"},
      {"columns in either order", [&] { selection.SelectColumns(5, 3); }, "D1:F1048576 @0,3"},
      {"rows take the focused column", [&] { selection.SelectRows(7, 4); }, "A5:XFD8 @4,0"},
      {"Ctrl adds an area", [&] { selection.SelectCell(1, 1, {SS::ssCtrl}); }, "A5:XFD8 B2 @1,1"},
      {"no keys replace the areas", [&] { selection.SelectCell(9, 9); }, "J10 @9,9"},
      {"the whole sheet keeps the focus", [&] { selection.SelectAll(); }, "A1:XFD1048576 @9,9"},
      {"the focused cell again collapses to it", [&] { selection.SetFocused(9, 9); }, "J10 @9,9"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.Name);
    entry.Act();
    EXPECT_EQ(SelectionText(selection), entry.Expected);
  }
  // Ctrl inside the selection only moves the focus.
  selection.Add(SheetArea(u"A1:C3"));
  selection.SetFocused(2, 2, {SS::ssCtrl});
  EXPECT_EQ(SelectionText(selection), "A1:C3 @2,2");
  EXPECT_TRUE(selection.IsCellSelected(0, 0));
  EXPECT_FALSE(selection.IsCellSelected(3, 0));
  // Three cells of column C are enough for IsColumnSelected, while the entire-column check needs
  // an area running the full height of the sheet.
  EXPECT_TRUE(selection.IsColumnSelected(2));
  EXPECT_FALSE(selection.IsEntireColumnSelected(2));
  selection.SelectColumns(4, 4);
  EXPECT_TRUE(selection.IsEntireColumnSelected(4));
  EXPECT_FALSE(selection.IsEntireRowSelected(0));
  EXPECT_TRUE(selection.IsLastAreaEntireColumn());
}

TEST(TdxSpreadSheetTableViewSelection, TheViewDecidesVisibleRangeFocusAndNotifications) {
  TSheetEditBook book;
  TSelectionViewLink link;
  book.Sheet->SetViewLink(&link);
  TdxSpreadSheetTableViewSelection& selection = book.Sheet->Selection();
  selection.SelectColumns(3, 5);  // the focus row is the top visible row
  EXPECT_EQ(SelectionText(selection), "D1:F1048576 @10,3");
  selection.SetFocused(20, 4, {SS::ssCtrl});
  selection.SelectColumns(6, 6, {SS::ssShift});  // the focused row is visible: it stays
  EXPECT_EQ(selection.FocusedRow(), 20);
  selection.SelectRows(2, 3);  // the focused column 6 is visible, but the last area was no row area
  EXPECT_EQ(SelectionText(selection), "A3:XFD4 @2,2");
  // Row 2 lies inside A3:XFD4, so Ctrl moves only the focus and the last area remains a row area.
  // With column 5 also within the visible 2 to 8, the next SelectRows keeps that column instead of
  // falling back to the leftmost visible one.
  selection.SetFocused(2, 5, {SS::ssCtrl});
  selection.SelectRows(8, 8);
  EXPECT_EQ(SelectionText(selection), "A9:XFD9 @8,5");

  // A refused focus puts the earlier selection back.
  link.RefusedRow = 1;
  link.RefusedColumn = 1;
  selection.SelectCell(1, 1);
  EXPECT_EQ(SelectionText(selection), "A9:XFD9 @8,5");
  // A focus that lands is scrolled into view.
  link.Visible.clear();
  selection.SetFocused(12, 3);
  EXPECT_EQ(link.Visible, (std::vector<std::pair<int32_t, int32_t>>{{12, 3}}));

  // One notification per outermost bracket.
  link.ChangedCount = 0;
  int32_t events = 0;
  book.Book.OnSelectionChanged.Subscribe([&](TdxCustomSpreadSheet&, TdxSpreadSheetTableView&) { ++events; });
  selection.BeginUpdate();
  selection.SelectCell(1, 2);
  selection.SelectCell(2, 2, {SS::ssCtrl});
  EXPECT_EQ(link.ChangedCount, 0);
  selection.EndUpdate();
  EXPECT_EQ(link.ChangedCount, 1);
  EXPECT_EQ(events, 1);
  // The link is declared after the book and is destroyed before it, so it is detached here to keep
  // the sheet from holding a dangling pointer.
  book.Sheet->SetViewLink(nullptr);
}

TEST(TdxSpreadSheetTableViewSelection, ProtectionDecidesWhatMayBeSelected) {
  TSheetEditBook book;
  TdxSpreadSheetTableViewSelection& selection = book.Sheet->Selection();
  // B2:C3 unlocked, the rest locked as the default style is.
  for (int32_t row = 1; row <= 2; ++row)
    for (int32_t column = 1; column <= 2; ++column)
      book.Sheet->CreateCell(row, column)->Style().SetLocked(false);
  // One locked and one unlocked area, with the focus in the unlocked one. Turning protection on
  // has to drop E5:F6 alone and keep B2:C3 with its focus.
  selection.Add(SheetArea(u"E5:F6"));
  selection.Add(SheetArea(u"B2:C3"), TShiftState{SS::ssCtrl});
  TdxSpreadSheetSheetProtectionOptions& protection = book.Sheet->OptionsProtection();
  protection.SetAllowSelectLockedCells(false);
  protection.SetProtected(true);  // the selection checks itself again
  EXPECT_EQ(SelectionText(selection), "B2:C3 @1,1");
  selection.Add(SheetArea(u"H8"));  // locked: refused, nothing changes
  EXPECT_EQ(SelectionText(selection), "B2:C3 @1,1");
  selection.Add(SheetArea(u"B2:E5"));  // mixed: refused
  EXPECT_EQ(SelectionText(selection), "B2:C3 @1,1");
  selection.Add(SheetArea(u"C3"));
  EXPECT_EQ(SelectionText(selection), "C3 @2,2");

  // A focused locked cell is dropped when the cells are protected later.
  protection.SetProtected(false);
  selection.Add(SheetArea(u"A1:C3"));
  protection.SetProtected(true);
  EXPECT_EQ(SelectionText(selection), "@-1,-1");
}

TEST(TdxSpreadSheetTableViewSelection, TheRecordKeepsAreasInOrderFocusAndFocusedObject) {
  TSheetEditBook book;
  TdxSpreadSheetTableViewSelection& selection = book.Sheet->Selection();
  TdxSpreadSheetContainers& objects = book.Sheet->Containers();
  TdxSpreadSheetContainer* first = objects.Add<TdxSpreadSheetShapeContainer>();
  objects.Add<TdxSpreadSheetShapeContainer>();
  selection.Add(SheetArea(u"E5:F6"));
  selection.Add(SheetArea(u"A1"), TShiftState{SS::ssCtrl});
  // The two trailing numbers are the focused column and then the row, the reverse of SelectCell:
  // 2, 4 puts the focus on row 4, column 2, which is C5.
  selection.Add(SheetArea(u"C2:C9"), TShiftState{SS::ssCtrl}, 2, 4);
  selection.SetFocusedContainer(first);
  const std::vector<uint8_t> saved = SavedSelection(selection);
  // Moves the selection and releases the object, so that the checks after loading can pass only if
  // the record restored both.
  selection.SelectCell(30, 30);
  selection.SetFocusedContainer(nullptr);
  LoadSelection(selection, saved);
  EXPECT_EQ(SelectionText(selection), "E5:F6 A1 C2:C9 @4,2");
  EXPECT_EQ(selection.FocusedContainer(), first);

  // A container index past the list, and records cut short, change nothing.
  std::vector<uint8_t> pastTheList = saved;
  // The sheet holds two objects, so 7 is well past the last valid index of 1.
  pastTheList[8] = 7;
  EXPECT_THROW(LoadSelection(selection, pastTheList), platform::ArgumentOutOfRangeException);
  // Tries each proper prefix, from no bytes at all to one byte short of the full record. Loading
  // must be all or nothing: the selection is compared only after the loop, so a single cut that
  // applied part of its areas would show there.
  for (size_t cut = 0; cut < saved.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_THROW_MESSAGE(LoadSelection(selection, std::vector<uint8_t>(saved.begin(), saved.begin() + cut)),
                         EdxSpreadSheetReaderError, u"Document is corrupted");
  }
  EXPECT_EQ(SelectionText(selection), "E5:F6 A1 C2:C9 @4,2");

  // Objects may not be edited: the focused one is let go; a freed object is never focused.
  book.Sheet->OptionsProtection().SetAllowEditContainers(false);
  book.Sheet->OptionsProtection().SetProtected(true);
  EXPECT_EQ(selection.FocusedContainer(), nullptr);
  book.Sheet->OptionsProtection().SetProtected(false);
  // The object is focused again so that deleting it tests the release; a pointer kept past Delete
  // would refer to freed memory.
  selection.SetFocusedContainer(first);
  objects.Delete(first);
  EXPECT_EQ(selection.FocusedContainer(), nullptr);
}
