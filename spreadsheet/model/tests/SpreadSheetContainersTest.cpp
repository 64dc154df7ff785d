/*
 * Tests the objects that float over a sheet: how their pixel bounds are turned into anchors and
 * back, and how anchors react when rows, cells and sizes change. AddObject places an object
 * through its calculator, the test then edits the sheet, and Bounds computes the rectangle again
 * from the anchors. Comments are containers tied to a cell and get lookup, ordering and deletion
 * checks of their own. Many tests also step through the workbook's history, because an edit of the
 * sheet and its effect on the objects have to be undone together.
 */
#include <gtest/gtest.h>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

using AT = TdxSpreadSheetContainerAnchorType;

namespace {

// A picture placed at pixel bounds with an anchoring mode.
TdxSpreadSheetContainer* AddObject(TdxSpreadSheetTableView* ASheet, AT AType, const TRect& ABounds) {
  TdxSpreadSheetContainer* object = ASheet->Containers().Add<TdxSpreadSheetContainer>();
  object->BeginChanging();
  // The type is set before the bounds, because the anchors are worked out for the mode in force:
  // an absolute object keeps plain offsets, a one-cell object gets an anchor cell. The bracket
  // around the calls makes them one change.
  object->SetAnchorType(AType);
  object->Calculator().UpdateAnchors(ABounds);
  object->EndChanging();
  return object;
}

// Works the rectangle out from the anchors on each call, so a test sees the effect of a sheet edit
// without refreshing the object.
TRect Bounds(TdxSpreadSheetContainer* AObject) { return AObject->Calculator().CalculateBounds(); }

// Names a cell in A1 style for readable failures. Rows count from 0, so row 3 in column 2 is "C4",
// and a null cell gives "none".
std::string CellName(const TdxSpreadSheetCell* ACell) {
  if (ACell == nullptr) return "none";
  return platform::ToUtf8(dxSpreadSheetColumnName(ACell->ColumnIndex())) +
         std::to_string(ACell->RowIndex() + 1);
}

}  // namespace

TEST(TdxSpreadSheetContainerAnchorPoint, RefusesACellOfAnotherSheetAndRoundTripsItsRecord) {
  TSheetEditBook book;
  auto* other = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Other"));
  TdxSpreadSheetContainer* object = book.Sheet->Containers().Add<TdxSpreadSheetContainer>();
  TdxSpreadSheetContainerAnchorPoint& point = object->AnchorPoint1();
  EXPECT_EQ(point.Cell(), nullptr);
  EXPECT_TRUE(point.FixedToCell());
  // CreateCell takes row before column, so 2, 1 is B3 on the other sheet. The refused call must
  // leave the point without a cell, as checked next.
  EXPECT_THROW_MESSAGE(point.SetCell(other->CreateCell(2, 1)), EdxSpreadSheetError,
                       u"The \"Other.B3\" cell cannot be used as an anchor");
  EXPECT_EQ(point.Cell(), nullptr);

  for (bool withCell : {false, true}) {
    SCOPED_TRACE(withCell);
    point.SetCell(withCell ? book.Cell(u"C4") : nullptr);
    // A negative offset checks that the sign survives the round trip, and clearing the fixed flag
    // moves it off its initial true, so a load that skipped it would be noticed.
    point.SetOffset(TPoint{-3, 7});
    point.SetFixedToCell(false);
    platform::MemoryStream stream;
    TcxWriter writer(stream);
    point.SaveToStream(writer);
    if (!withCell) {
      // No cell is written as column -1, row -1.
      ASSERT_GE(stream.Data().size(), 8u);
      EXPECT_EQ(std::vector<uint8_t>(stream.Data().begin(), stream.Data().begin() + 8),
                (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    }
    TdxSpreadSheetContainerAnchorPoint copy(object);
    // The stream stands at its end after writing and has to be rewound before the reader can use
    // it.
    stream.Seek(0, platform::SeekOrigin::Begin);
    TcxReader reader(stream);
    copy.LoadFromStream(reader);
    EXPECT_EQ(CellName(copy.Cell()), withCell ? "C4" : "none");
    EXPECT_EQ(copy.Offset().X, -3);
    EXPECT_EQ(copy.Offset().Y, 7);
    EXPECT_FALSE(copy.FixedToCell());
  }
}

TEST(TdxSpreadSheetContainer, RotationKeepsTheBoundsOutsideABracketOnly) {
  TSheetEditBook book;
  TdxSpreadSheetContainer* object = AddObject(book.Sheet, AT::catAbsolute, TRect{0, 0, 100, 20});
  // Outside an update bracket the anchors are rewritten so that the visible bounds stay. The
  // centre is (50, 10) and the turned rectangle is 20 by 100, so it starts at 50 - 10 = 40 and 10
  // - 50 = -40.
  object->Transform().SetRotationAngle(90);
  EXPECT_EQ(Bounds(object), (TRect{0, 0, 100, 20}));
  // The anchors describe the turned rectangle: 20 wide, 100 high, same centre.
  EXPECT_EQ(object->AnchorPoint1().Offset().X, 40);
  EXPECT_EQ(object->AnchorPoint1().Offset().Y, -40);
  // For an absolute object the second point's offset holds the size, not the far corner.
  EXPECT_EQ(object->AnchorPoint2().Offset().X, 20);
  EXPECT_EQ(object->AnchorPoint2().Offset().Y, 100);
  // Inside the bracket the anchors are left alone. At angle 0 they are read as they stand, so the
  // object takes the turned rectangle: 40 + 20 = 60 and -40 + 100 = 60.
  object->BeginUpdate();
  object->Transform().SetRotationAngle(0);
  object->EndUpdate();
  EXPECT_EQ(Bounds(object), (TRect{40, -40, 60, 60}));
}

TEST(TdxSpreadSheetContainer, KeyboardStepsAreATenthOfTheSize) {
  TSheetEditBook book;
  // One step widens the object by twice a tenth of its width, in whole pixels: 40 gives 4 and
  // grows to 48, while 12 gives 1 and grows to 14.
  for (auto [width, grown] : {std::pair{12, 14}, std::pair{40, 48}}) {
    SCOPED_TRACE(width);
    TdxSpreadSheetContainer* object =
        AddObject(book.Sheet, AT::catAbsolute, TRect{100, 100, 100 + width, 150});
    object->Calculator().ScaleBySteps(1, 0);
    EXPECT_EQ(Bounds(object).Right - Bounds(object).Left, grown);
  }
}

TEST(TdxSpreadSheetContainers, OrderNamesAndUndoOfCreationAndDeletion) {
  TSheetEditBook book;
  TdxSpreadSheetContainers& list = book.Sheet->Containers();
  TdxSpreadSheetContainer* first = AddObject(book.Sheet, AT::catOneCell, TRect{10, 10, 50, 50});
  first->SetName(u"Logo");
  AddObject(book.Sheet, AT::catAbsolute, TRect{0, 0, 5, 5});
  TdxSpreadSheetContainer* last = AddObject(book.Sheet, AT::catAbsolute, TRect{0, 0, 5, 5});
  // Names match without regard to case but only as a whole, so a mere beginning finds nothing.
  EXPECT_EQ(list.FindByName(u"lOGO"), first);
  EXPECT_EQ(list.FindByName(u"Log"), nullptr);
  TdxSpreadSheetHistory& history = book.Book.History();
  const int32_t steps = history.UndoActionCount();
  last->BringToFront();
  EXPECT_EQ(history.UndoActionCount(), steps);  // already on top: no step
  first->BringToFront();
  EXPECT_EQ(first->Index(), 2);
  history.Undo(1);
  EXPECT_EQ(list.Items(0), first);
  list.Delete(list.Items(0));
  EXPECT_EQ(list.Count(), 2);
  history.Undo(1);
  ASSERT_EQ(list.Count(), 3);
  // The object is fetched again from the list, since undoing a deletion need not bring back the
  // object the old pointer named. Its name, anchoring and bounds must all return with it.
  TdxSpreadSheetContainer* back = list.Items(0);
  EXPECT_EQ(back->Name(), u"Logo");
  EXPECT_EQ(back->AnchorType(), AT::catOneCell);
  EXPECT_EQ(Bounds(back), (TRect{10, 10, 50, 50}));
  history.Redo(1);
  EXPECT_EQ(list.Count(), 2);
}

TEST(TdxSpreadSheetContainers, ObjectsFollowInsertedAndDeletedRowsAsTheirAnchoringSays) {
  TSheetEditBook book;
  TdxSpreadSheetTableView* sheet = book.Sheet;
  const int32_t rowHeight = sheet->Rows().DefaultSize();
  // The top lies 2 pixels inside row 5 and the bottom on the upper edge of row 7, so the object
  // covers rows 5 and 6, counted from 0.
  const TRect place{30, 5 * rowHeight + 2, 90, 7 * rowHeight};
  TdxSpreadSheetContainer* absolute = AddObject(sheet, AT::catAbsolute, place);
  TdxSpreadSheetContainer* oneCell = AddObject(sheet, AT::catOneCell, place);
  TdxSpreadSheetContainer* twoCell = AddObject(sheet, AT::catTwoCell, place);
  auto shifted = [&](int32_t ARows) {
    return TRect{place.Left, place.Top + ARows, place.Right, place.Bottom + ARows};
  };

  // Two rows go in above everything. Both anchored objects move down by two row heights, to rows 7
  // and 8, and the absolute one does not react.
  dxSpreadSheetInsertRows(sheet, 1, 2);
  EXPECT_EQ(Bounds(absolute), place);
  EXPECT_EQ(Bounds(oneCell), shifted(2 * rowHeight));
  EXPECT_EQ(Bounds(twoCell), shifted(2 * rowHeight));
  // Rows inside a two-cell object stretch it; a one-cell object keeps its size.
  dxSpreadSheetInsertRows(sheet, 8, 1);
  EXPECT_EQ(Bounds(oneCell), shifted(2 * rowHeight));
  EXPECT_EQ(Bounds(twoCell).Bottom, place.Bottom + 3 * rowHeight);
  book.Book.History().Undo(2);
  EXPECT_EQ(Bounds(oneCell), place);
  EXPECT_EQ(Bounds(twoCell), place);
  book.Book.History().Redo(2);
  EXPECT_EQ(Bounds(oneCell), shifted(2 * rowHeight));
  EXPECT_EQ(Bounds(twoCell).Bottom, place.Bottom + 3 * rowHeight);

  // Deleting the row of the one-cell object's anchor moves the anchor to the row after it.
  TdxSpreadSheetCell* anchor = oneCell->AnchorPoint1().Cell();
  ASSERT_NE(anchor, nullptr);
  // The anchor is in row 7 by now. Once that row is gone, the next one takes its index and the
  // object starts at its upper edge, 7 * rowHeight, so the 2 pixels of offset are lost too.
  dxSpreadSheetDeleteRows(sheet, anchor->RowIndex(), 1);
  EXPECT_EQ(oneCell->AnchorType(), AT::catOneCell);
  EXPECT_EQ(Bounds(oneCell).Top, 7 * rowHeight);
  EXPECT_EQ(Bounds(absolute), place);
}

TEST(TdxSpreadSheetContainers, AFreedAnchorCellLeavesTheObjectAbsoluteInPlace) {
  TSheetEditBook book;
  TdxSpreadSheetContainer* object = AddObject(book.Sheet, AT::catOneCell, TRect{70, 45, 120, 80});
  TdxSpreadSheetCell* anchor = object->AnchorPoint1().Cell();
  ASSERT_NE(anchor, nullptr);
  EXPECT_TRUE(book.Sheet->Containers().IsCellUsed(anchor));
  // Frees the cell directly in its row, without a row or cell deletion on the sheet. The object
  // must let go of the pointer and turn the place it had into absolute offsets, or it would refer
  // to a cell that no longer exists.
  anchor->Row()->RowCells().Delete(anchor->ColumnIndex());
  EXPECT_EQ(object->AnchorType(), AT::catAbsolute);
  EXPECT_EQ(object->AnchorPoint1().Cell(), nullptr);
  EXPECT_EQ(Bounds(object), (TRect{70, 45, 120, 80}));
}

TEST(TdxSpreadSheetContainers, MovedCellsLeaveAnchoredObjectsWhereTheyWere) {
  TSheetEditBook book;
  TdxSpreadSheetContainer* picture = AddObject(book.Sheet, AT::catOneCell, TRect{5, 3, 40, 30});
  ASSERT_EQ(CellName(picture->AnchorPoint1().Cell()), "A1");
  book.Set(u"A1", u"7");
  // The value of A1 moves to D4, but the picture must stay anchored to A1 and not travel with the
  // moved content.
  dxSpreadSheetMoveCells(book.Sheet, SheetArea(u"A1:B2"), TPoint{3, 3});
  EXPECT_EQ(book.Text(u"D4"), "7");
  EXPECT_EQ(Bounds(picture), (TRect{5, 3, 40, 30}));
  EXPECT_EQ(CellName(picture->AnchorPoint1().Cell()), "A1");
}

TEST(TdxSpreadSheetContainers, CommentsAreFoundByCellAndFollowTheirCells) {
  TSheetEditBook book;
  TdxSpreadSheetContainers& list = book.Sheet->Containers();
  TdxSpreadSheetCommentContainer* d5 = list.AddCommentContainer(book.Cell(u"D5"));
  d5->SetText(u"check");
  d5->SetAuthor(u"Reviewer");
  TdxSpreadSheetCommentContainer* a6 = list.AddCommentContainer(book.Cell(u"A6"));
  EXPECT_EQ(list.FindCommentContainer(book.Cell(u"D5")), d5);
  // The search goes row by row, left to right: from C5 to D5, then on to A6 in the next row.
  // Without a start cell, forward begins at the first comment and backward finds none.
  EXPECT_EQ(list.FindNextCommentContainer(book.Cell(u"C5"), true), d5);
  EXPECT_EQ(list.FindNextCommentContainer(book.Cell(u"D5"), true), a6);
  EXPECT_EQ(list.FindNextCommentContainer(book.Cell(u"A6"), false), d5);
  EXPECT_EQ(list.FindNextCommentContainer(nullptr, true), d5);
  EXPECT_EQ(list.FindNextCommentContainer(nullptr, false), nullptr);
  // The default place: right of the cell, from 10 pixels above it.
  const TRect cell = TdxSpreadSheetContainerCalculator::CellBounds(book.Sheet, 4, 3);
  EXPECT_EQ(Bounds(d5), (TRect{cell.Right + 15, cell.Top - 10, cell.Right + 145, cell.Top + 65}));

  // A second comment for a cell is refused and leaves nothing behind.
  EXPECT_THROW_MESSAGE(list.AddCommentContainer(book.Cell(u"D5")), EdxSpreadSheetError,
                       u"Comment container for the \"D5\" cell already exists");
  EXPECT_EQ(list.Count(), 2);

  // Looked up by position: asking for a cell would create it, an undo step of its own.
  dxSpreadSheetInsertRows(book.Sheet, 0, 2);
  // Two rows inserted at the top turn D5 into D7, which is row 6, column 3, and A6 into A8.
  // Deleting row 6 then pulls A8 up to A7.
  EXPECT_EQ(list.FindCommentContainer(6, 3), d5);
  EXPECT_EQ(list.FindCommentContainer(4, 3), nullptr);
  dxSpreadSheetDeleteRows(book.Sheet, 6, 1);  // D7's row: the comment goes with it
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.FindCommentContainer(6, 0), a6);
  book.Book.History().Undo(1);
  ASSERT_EQ(list.Count(), 2);
  TdxSpreadSheetCommentContainer* back = list.FindCommentContainer(6, 3);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Text(), u"check");
  EXPECT_EQ(back->Author(), u"Reviewer");
  // The second undo takes out the inserted rows, so both comments are back at their first places,
  // D5 and A6.
  book.Book.History().Undo(1);
  ASSERT_NE(list.FindCommentContainer(4, 3), nullptr);
  EXPECT_EQ(CellName(list.FindCommentContainer(4, 3)->Cell()), "D5");
  EXPECT_EQ(list.FindCommentContainer(5, 0), a6);
}

TEST(TdxSpreadSheetContainers, ResizedRowsStretchTwoCellObjectsUnlessTheirEndIsFree) {
  TSheetEditBook book;
  const int32_t rowHeight = book.Sheet->Rows().DefaultSize();
  const TRect place{20, rowHeight + 3, 120, 4 * rowHeight + 5};
  TdxSpreadSheetContainer* stretching = AddObject(book.Sheet, AT::catTwoCell, place);
  TdxSpreadSheetContainer* sized = AddObject(book.Sheet, AT::catTwoCell, place);
  // With its end point no longer fixed to a cell, the object keeps its height when a row under it
  // grows, though it is still a two-cell object.
  sized->AnchorPoint2().SetFixedToCell(false);
  // Row 2 lies between the top in row 1 and the bottom in row 4, so only the bottom of the
  // stretching object moves, by the 30 added pixels.
  book.Sheet->Rows().CreateItem(2)->SetSize(rowHeight + 30);
  EXPECT_EQ(Bounds(stretching), (TRect{place.Left, place.Top, place.Right, place.Bottom + 30}));
  EXPECT_EQ(Bounds(sized), place);
  book.Book.History().Undo(1);
  EXPECT_EQ(Bounds(stretching), place);
  EXPECT_EQ(Bounds(sized), place);
  book.Book.History().Redo(1);
  EXPECT_EQ(Bounds(stretching).Bottom, place.Bottom + 30);
  EXPECT_EQ(Bounds(sized), place);
}

TEST(TdxSpreadSheetContainers, DeletingTheCommentsOfAnAreaIsOneStep) {
  TSheetEditBook book;
  TdxSpreadSheetContainers& list = book.Sheet->Containers();
  for (const char16_t* cell : {u"B2", u"C3", u"F9"}) list.AddCommentContainer(book.Cell(cell));
  AddObject(book.Sheet, AT::catOneCell, TRect{0, 0, 30, 30});  // no comment: stays
  EXPECT_FALSE(book.Sheet->CanDeleteComments(SheetArea(u"D1:E5")));
  ASSERT_TRUE(book.Sheet->CanDeleteComments(SheetArea(u"A1:C4")));
  const int32_t steps = book.Book.History().UndoActionCount();
  book.Sheet->DeleteComments(SheetArea(u"A1:C4"));
  EXPECT_EQ(book.Book.History().UndoActionCount(), steps + 1);
  // B2 and C3 are inside A1:C4 and go. The comment at F9 and the picture remain, although the
  // picture lies over the same cells.
  EXPECT_EQ(list.Count(), 2);
  EXPECT_NE(list.FindCommentContainer(8, 5), nullptr);
  book.Book.History().Undo(1);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_NE(list.FindCommentContainer(1, 1), nullptr);
  EXPECT_NE(list.FindCommentContainer(2, 2), nullptr);
}
