/*
 * Drives column and row resizing through simulated mouse input on a sheet control and checks the
 * sizes that end up in the model. The fixture finds a header in the current layout, turns its end
 * border into a client point and sends press, move and release there. Layout rectangles are in
 * unzoomed pixels while the mouse works in zoomed ones, so a test that changes the zoom calls
 * Relayout before asking for a point. Undo history is switched on for each test, since several
 * count undo steps or take a drag back.
 */
#include <gtest/gtest.h>

#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewDragAndDrop.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

class TSheetResizeDragTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    TSheetViewTest::SetUp();
    Book.OptionsBehavior().SetHistory(true);
  }
  // Matches on Index() rather than on list position. A missing header records a non-fatal failure
  // and the first header is returned, because a reference has to come back; the list must
  // therefore not be empty, and the test runs on with the wrong header.
  TdxSpreadSheetTableViewHeaderCellViewInfo& Header(bool AColumns, int32_t AIndex) {
    TdxSpreadSheetCellViewInfoList& headers = AColumns ? Layout().ColumnsHeader() : Layout().RowsHeader();
    for (int32_t i = 0; i < headers.Count(); ++i) {
      auto* header = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(headers.Items(i));
      if (header->Index() == AIndex) return *header;
    }
    ADD_FAILURE() << "no header " << AIndex;
    return *static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(headers.Items(0));
  }
  // The point on the border at the end of a header, in client pixels at the sheet's zoom.
  TPoint BorderPoint(bool AColumns, int32_t AIndex) {
    const TRect b = Header(AColumns, AIndex).Bounds();
    const int32_t zoom = Layout().ActualZoomFactor();
    // Two layout pixels inside the end edge, centred on the other axis. With Right at 200 and a
    // zoom of 200, X is 198 * 200 / 100 = 396.
    const TPoint p =
        AColumns ? TPoint{b.Right - 2, (b.Top + b.Bottom) / 2} : TPoint{(b.Left + b.Right) / 2, b.Bottom - 2};
    return {p.X * zoom / 100, p.Y * zoom / 100};
  }
  // Presses on the border of header AIndex, moves by ADistance client pixels and releases.
  void Drag(bool AColumns, int32_t AIndex, int32_t ADistance) {
    // The point is taken from the layout as it stands before the press, and both ends of the drag
    // derive from it, so ADistance is exact in client pixels.
    const TPoint p = BorderPoint(AColumns, AIndex);
    const TPoint to = AColumns ? TPoint{p.X + ADistance, p.Y} : TPoint{p.X, p.Y + ADistance};
    Control->MouseDown(0, {TShiftStateItem::ssLeft}, p.X, p.Y);
    Control->MouseMove({TShiftStateItem::ssLeft}, to.X, to.Y);
    Control->MouseUp(0, {}, to.X, to.Y);
  }
  int32_t ColumnWidth(int32_t AIndex) { return Sheet().Columns().GetItemSize(AIndex); }
  int32_t RowHeight(int32_t AIndex) { return Sheet().Rows().GetItemSize(AIndex); }
};

}  // namespace

TEST_F(TSheetResizeDragTest, DraggingAHeadersBorderResizesByTheDistanceAtTheZoom) {
  const int32_t width = ColumnWidth(1);
  const int32_t height = RowHeight(2);
  // Delta is Distance * 100 / Zoom in model pixels. 5 pixels at 200% make 2.5 and are expected to
  // round up to 3; 9 pixels at 50% make 18.
  const struct {
    int32_t Zoom;
    bool Columns;
    int32_t Distance, Delta;
  } cases[] = {
      {100, true, 30, 30}, {100, true, -10, -10}, {200, true, 30, 15}, {200, true, 5, 3},
      {150, false, 12, 8}, {100, false, 7, 7},    {50, true, 9, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Zoom << " " << c.Distance);
    Sheet().Options().SetZoomFactor(c.Zoom);
    Relayout();
    const int32_t before = c.Columns ? ColumnWidth(1) : RowHeight(2);
    const int32_t actions = Book.History().UndoActionCount();
    Drag(c.Columns, c.Columns ? 1 : 2, c.Distance);
    EXPECT_EQ(c.Columns ? ColumnWidth(1) : RowHeight(2), before + c.Delta);
    // One undo step, which takes the size back.
    EXPECT_EQ(Book.History().UndoActionCount(), actions + 1);
    // Undoing also lets each case start from the original sizes, which the two checks after the
    // loop confirm.
    Book.History().Undo();
    EXPECT_EQ(c.Columns ? ColumnWidth(1) : RowHeight(2), before);
  }
  EXPECT_EQ(ColumnWidth(1), width);
  EXPECT_EQ(RowHeight(2), height);
}

TEST_F(TSheetResizeDragTest, ADropWhereTheDragStartedChangesNothing) {
  for (const int32_t zoom : {100, 200}) {
    Sheet().Options().SetZoomFactor(zoom);
    Relayout();
    const int32_t width = ColumnWidth(1);
    const int32_t actions = Book.History().UndoActionCount();
    // Press, move and release all fall on one point. The undo count must stay put too, or the user
    // would get an undo step that does nothing.
    Drag(true, 1, 0);
    EXPECT_EQ(ColumnWidth(1), width);
    EXPECT_EQ(Book.History().UndoActionCount(), actions);
  }
}

TEST_F(TSheetResizeDragTest, ShrinkingPastZeroHidesTheItemAndShrinksTheOnesBefore) {
  const int32_t width = ColumnWidth(1);
  Sheet().Columns().CreateItem(2)->SetSize(40);
  Relayout();
  // The first 40 pixels use up column 2, and the remaining 20 come off column 1.
  Drag(true, 2, -(40 + 20));
  EXPECT_EQ(ColumnWidth(2), 0);
  EXPECT_EQ(ColumnWidth(1), width - 20);
  EXPECT_FALSE(Sheet().Columns().IsItemVisible(2));
  // The mouse is held inside the cells area: a drag far past its left edge stops there.
  Book.History().Undo();
  // The undo has given both columns their sizes back, so the headers must be laid out again before
  // BorderPoint reads them.
  Relayout();
  const TPoint p = BorderPoint(true, 1);
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, p.X, p.Y);
  Control->MouseMove({TShiftStateItem::ssLeft}, -500, p.Y);
  EXPECT_EQ(Control->TableViewController().DragAndDropObject()->CurrentLine(), Layout().CellsArea().Left);
  const int32_t dragged = p.X - Layout().CellsArea().Left;
  Control->MouseUp(0, {}, -500, p.Y);
  // Guards the sum below: the drag must be longer than column 1 is wide, so that some of it
  // reaches column 0.
  ASSERT_GT(dragged, width);
  EXPECT_EQ(ColumnWidth(1), 0);
  // Columns 0 and 1 start equally wide. Column 1 absorbs width, and column 0 loses the other
  // dragged - width. With a width of 80 and 158 dragged, 2 is left.
  EXPECT_EQ(ColumnWidth(0), 2 * width - dragged);
}

TEST_F(TSheetResizeDragTest, EntirelySelectedColumnsAllTakeTheNewSize) {
  const int32_t width = ColumnWidth(5);
  Sheet().Selection().SelectColumns(1, 3);
  Relayout();
  Drag(true, 3, 25);
  for (int32_t column : {1, 2, 3}) EXPECT_EQ(ColumnWidth(column), width + 25) << column;
  EXPECT_EQ(ColumnWidth(4), width);
  // A column outside the selection resizes alone.
  Drag(true, 5, -4);
  EXPECT_EQ(ColumnWidth(5), width - 4);
  EXPECT_EQ(ColumnWidth(1), width + 25);
}

TEST_F(TSheetResizeDragTest, WithTheWholeSheetSelectedTheDefaultSizeChanges) {
  const int32_t height = Sheet().Rows().DefaultSize();
  // Row 7 gets a height of its own, to show that the drag overrides it as well as the default, and
  // that a single undo brings both back.
  Sheet().Rows().CreateItem(7)->SetSize(height + 40);
  Sheet().Selection().SelectAll();
  Relayout();
  Drag(false, 1, 6);
  EXPECT_EQ(Sheet().Rows().DefaultSize(), height + 6);
  EXPECT_EQ(RowHeight(7), height + 6);
  EXPECT_EQ(RowHeight(500), height + 6);
  Book.History().Undo();
  EXPECT_EQ(Sheet().Rows().DefaultSize(), height);
  EXPECT_EQ(RowHeight(7), height + 40);
}

TEST_F(TSheetResizeDragTest, FeedbackLinesShowWhileDraggingAndEscCancels) {
  const int32_t width = ColumnWidth(1);
  const TPoint p = BorderPoint(true, 1);
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, p.X, p.Y);
  TdxSpreadSheetResizeTableItemDragAndDropObject* drag = Control->TableViewController().DragAndDropObject();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(Control->GetCursor(p), TdxSpreadSheetCursor::crColumnResize);
  Control->MouseMove({TShiftStateItem::ssLeft}, p.X + 40, p.Y);
  EXPECT_EQ(drag->CurrentLine(), p.X + 40);
  EXPECT_EQ(drag->ItemStartLine(), Header(true, 1).Bounds().Left);
  // Both lines are dotted black across the cells: every other pixel of a column of them is ink.
  auto image = Paint();
  for (const int32_t x : {drag->ItemStartLine(), drag->CurrentLine()}) {
    int32_t black = 0;
    // 100 pixels are sampled, so a pattern of one on, one off gives 50 whichever it starts with.
    for (int32_t y = Layout().CellsArea().Top + 1; y < Layout().CellsArea().Top + 101; ++y)
      black += image->Pixel(x, y) == 0xFF000000u;
    EXPECT_NEAR(black, 50, 2) << x;
  }
  Control->TableViewController().CancelDragAndDrop();
  EXPECT_EQ(Control->TableViewController().DragAndDropObject(), nullptr);
  // The button is still down after the cancel; its release must not apply the 40 pixels.
  Control->MouseUp(0, {}, p.X + 40, p.Y);
  EXPECT_EQ(ColumnWidth(1), width);
  // No lines are left behind.
  image = Paint();
  int32_t black = 0;
  // Scans the same rows where the moving line stood.
  for (int32_t y = Layout().CellsArea().Top + 1; y < Layout().CellsArea().Top + 101; ++y)
    black += image->Pixel(p.X + 40, y) == 0xFF000000u;
  EXPECT_EQ(black, 0);
}

TEST_F(TSheetResizeDragTest, NoDragAwayFromTheBorderOrOnAProtectedSheet) {
  const int32_t width = ColumnWidth(1);
  const TRect b = Header(true, 1).Bounds();
  // A press in the middle of the header selects the column instead.
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  EXPECT_EQ(Control->TableViewController().DragAndDropObject(), nullptr);
  Control->MouseUp(0, {}, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  EXPECT_TRUE(Sheet().Selection().IsEntireColumnSelected(1));
  Sheet().OptionsProtection().SetProtected(true);
  Relayout();
  Drag(true, 1, 30);
  EXPECT_EQ(ColumnWidth(1), width);
  // The right button does not drag either.
  Sheet().OptionsProtection().SetProtected(false);
  Relayout();
  const TPoint p = BorderPoint(true, 1);
  // Protection is off again and the point is on the border, so only the button can be what
  // prevents the drag.
  Control->MouseDown(1, {TShiftStateItem::ssRight}, p.X, p.Y);
  EXPECT_EQ(Control->TableViewController().DragAndDropObject(), nullptr);
  Control->MouseUp(1, {}, p.X, p.Y);
}
