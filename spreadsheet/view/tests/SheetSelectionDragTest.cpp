/*
 * Drives selection dragging through mouse events on a real control and checks the cells,
 * selection, clipboard frame and undo history afterwards. The fixture selects an area, finds a
 * point on its frame by hit testing, then presses, moves and releases; the Ctrl state given at
 * release chooses copy over move. A stub service answers the overwrite question and records it.
 * The last two tests bypass the mouse and call the drag objects directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TextTable.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetSelectionDragAndDrop.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetViewServices.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

class TConfirmingServices : public TdxSpreadSheetViewServices {
 public:
  bool IsFocused() const override { return true; }
  // Keeps each question and returns the preset Answer, so a test can check both that it was asked
  // and what a refusal does.
  bool Confirm(const String& AText) override {
    Questions.push_back(AText);
    return Answer;
  }
  std::vector<String> Questions;
  bool Answer = true;
};

class TSheetSelectionDragTest : public TSheetViewTest {
 protected:
  // The base set-up comes first because it creates Control. History is switched on so that the
  // tests can count and undo actions.
  void SetUp() override {
    TSheetViewTest::SetUp();
    Book.OptionsBehavior().SetHistory(true);
    Control->SetServices(&Services);
  }
  // The services are detached before the base tear-down, which destroys Control and leaves nothing
  // to call.
  void TearDown() override {
    Control->SetServices(nullptr);
    TSheetViewTest::TearDown();
  }
  // Selects only AArea, with its top left cell passed as the focused one, and lays the view out
  // again so that hit tests see the new frame.
  void Select(const TRect& AArea) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, false, AArea.Left, AArea.Top);
    Relayout();
  }
  // A client point on the selection's frame (AFillHandle: on its handle) found by the hit test.
  TPoint FramePoint(bool AFillHandle) {
    const TRect b = Layout().GetAreaBounds(Sheet().Selection().Area());
    TdxSpreadSheetTableViewHitTest& hit = Control->TableViewController().HitTest();
    const TRect area = Sheet().Selection().Area();
    // On the left edge, level with the middle of the top row: that row's cell is grabbed.
    const TPoint start =
        AFillHandle ? TPoint{b.Right, b.Bottom} : TPoint{b.Left, CellCentre(area.Top, area.Left).Y};
    // Tries the 81 points within 4 pixels of the start and returns the first that hits the wanted
    // part. Hit data of 1 means the fill handle, so a plain frame request skips points on the
    // handle.
    for (int32_t dy = -4; dy <= 4; ++dy)
      for (int32_t dx = -4; dx <= 4; ++dx) {
        const TPoint p{start.X + dx, start.Y + dy};
        hit.Calculate(p);
        if (hit.HitAtSelectionFrame() && (hit.HitObjectData() == 1) == AFillHandle) return p;
      }
    ADD_FAILURE() << "no frame point";
    return start;
  }
  // Takes the row first, while cxRect takes the column first: CellCentre(1, 4) measures cxRect(4,
  // 1, 4, 1), which is E2.
  TPoint CellCentre(int32_t ARow, int32_t AColumn) {
    const TRect b = Layout().GetAreaBounds(cxRect(AColumn, ARow, AColumn, ARow));
    return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  }
  void Press(const TPoint& AAt) { Control->MouseDown(0, {TShiftStateItem::ssLeft}, AAt.X, AAt.Y); }
  void MoveTo(const TPoint& AAt) { Control->MouseMove({TShiftStateItem::ssLeft}, AAt.X, AAt.Y); }
  void Release(const TPoint& AAt, const TShiftState& AShift = {}) {
    Control->MouseUp(0, AShift, AAt.X, AAt.Y);
  }
  String Text(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = Sheet().GetCell(ARow, AColumn);
    return cell == nullptr || cell->IsEmpty() ? String(u"<none>") : cell->DisplayText();
  }

  TConfirmingServices Services;
};

TEST_F(TSheetSelectionDragTest, TheFillHandleSelectsWhileDraggingAndFillsOnRelease) {
  Sheet().CreateCell(0, 0)->SetAsFloat(1);
  Sheet().CreateCell(1, 0)->SetAsFloat(2);
  Select(cxRect(0, 0, 0, 1));
  Press(FramePoint(true));
  ASSERT_NE(dynamic_cast<TdxSpreadSheetTableViewAutoFillDragAndDropObject*>(
                Control->TableViewController().ActiveDragAndDropObject()),
            nullptr);
  EXPECT_EQ(Control->GetCursor(CellCentre(1, 0)), TdxSpreadSheetCursor::crCross);
  MoveTo(CellCentre(4, 0));
  EXPECT_EQ(Sheet().Selection().Area(), cxRect(0, 0, 0, 4));
  // The moving frame marks the source while dragging, and goes with the release.
  ASSERT_FALSE(Book.ClipboardArea().IsEmpty());
  EXPECT_EQ(Book.ClipboardArea().Area(), cxRect(0, 0, 0, 1));
  // Cleared in mid-drag so that the count after the release covers the fill alone.
  Book.History().Clear();
  Release(CellCentre(4, 0));
  EXPECT_TRUE(Book.ClipboardArea().IsEmpty());
  // The series 1, 2 continues by one: row 2 reads "3" and row 4 reads "5".
  for (int32_t r = 2; r <= 4; ++r) EXPECT_EQ(Text(r, 0), String(1, static_cast<Char>(u'1' + r))) << r;
  EXPECT_EQ(Sheet().Selection().Area(), cxRect(0, 0, 0, 4));
  EXPECT_EQ(Book.History().UndoActionCount(), 1);

  // Released inside the source: nothing is filled and the source is selected again.
  Select(cxRect(0, 0, 0, 1));
  Press(FramePoint(true));
  MoveTo(CellCentre(0, 0));
  Release(CellCentre(0, 0));
  EXPECT_EQ(Sheet().Selection().Area(), cxRect(0, 0, 0, 1));
  EXPECT_EQ(Text(1, 0), u"2");
}

TEST_F(TSheetSelectionDragTest, MovingOntoDataAsksAndCtrlCopies) {
  Sheet().CreateCell(1, 1)->SetText(u"b2");
  Sheet().CreateCell(2, 2)->SetText(u"c3");
  Sheet().CreateCell(2, 5)->SetText(u"there");  // F3, under the target of a move three right
  Select(cxRect(1, 1, 2, 2));                   // B2:C3

  Services.Answer = false;
  const TPoint grab = FramePoint(false);
  Press(grab);
  // The shift is measured from the grabbed cell: column 1 to column 4 is +3, so B2:C3 becomes
  // E2:F3 and C3 lands on the filled F3.
  const TPoint to = CellCentre(1, 4);  // three columns right of the grabbed B2
  MoveTo(to);
  EXPECT_EQ(Sheet().Selection().Area(), cxRect(4, 1, 5, 2));
  Release(to);
  ASSERT_EQ(Services.Questions.size(), 1u);
  EXPECT_EQ(Services.Questions[0], platform::GetResourceString(sdxReplaceCellsDataConfirmation));
  EXPECT_EQ(Text(1, 1), u"b2");  // declined: nothing moved
  EXPECT_EQ(Text(2, 5), u"there");
  EXPECT_EQ(Sheet().Selection().Area(), cxRect(1, 1, 2, 2));

  Services.Answer = true;
  Book.History().Clear();
  Press(FramePoint(false));
  MoveTo(to);
  Release(to);
  EXPECT_EQ(Text(1, 4), u"b2");
  EXPECT_EQ(Text(2, 5), u"c3");
  EXPECT_EQ(Text(1, 1), u"<none>");
  // Clearing the source and overwriting F3 form one action, so a single undo brings back both "b2"
  // and "there".
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Text(1, 1), u"b2");
  EXPECT_EQ(Text(2, 5), u"there");

  // With Ctrl the cells are copied and the source stays.
  Select(cxRect(1, 1, 2, 2));
  // Four rows below the grabbed B2, so C3 is copied to row 6, column 2.
  const TPoint down = CellCentre(5, 1);
  Press(FramePoint(false));
  MoveTo(down);
  Release(down, {TShiftStateItem::ssCtrl});
  EXPECT_EQ(Text(5, 1), u"b2");
  EXPECT_EQ(Text(6, 2), u"c3");
  EXPECT_EQ(Text(1, 1), u"b2");
}

TEST_F(TSheetSelectionDragTest, MovedFormulasKeepTheirAbsoluteMarkers) {
  struct TCase {
    const char16_t* Formula;
    const char16_t* Moved;   // dragged from B2 two columns right and three rows down, to D5
    const char16_t* Copied;  // the same with Ctrl
  };
  dxSpreadSheetFormulaEngineInitialize();
  // The shift is +2 columns and +3 rows. A move leaves the references alone; a copy shifts only
  // the parts without a dollar sign, so A1 becomes C4, A$1 becomes C$1 and $A1 becomes $A4.
  const TCase cases[] = {
      {u"=$A$1+A1", u"=$A$1+A1", u"=$A$1+C4"},
      {u"=A$1*$A1", u"=A$1*$A1", u"=C$1*$A4"},
      {u"=SUM($A$1:A$1)", u"=SUM($A$1:A$1)", u"=SUM($A$1:C$1)"},
  };
  for (const TCase& c : cases) {
    for (const bool copy : {false, true}) {
      // Every pass uses the same source and target cells, so the previous result at D5 has to go
      // first; otherwise the drop would land on data.
      Sheet().ClearCells(cxRect(0, 0, 10, 10));
      Sheet().CreateCell(0, 0)->SetAsFloat(3);
      Sheet().CreateCell(1, 1)->SetText(c.Formula, true);
      Select(cxRect(1, 1, 1, 1));
      Press(FramePoint(false));
      const TPoint to = CellCentre(4, 3);
      MoveTo(to);
      Release(to, copy ? TShiftState{TShiftStateItem::ssCtrl} : TShiftState{});
      TdxSpreadSheetCell* cell = Sheet().GetCell(4, 3);
      ASSERT_NE(cell, nullptr) << platform::ToUtf8(c.Formula);
      ASSERT_TRUE(cell->IsFormula()) << platform::ToUtf8(c.Formula);
      EXPECT_EQ(cell->AsFormula()->AsText(), copy ? c.Copied : c.Moved)
          << platform::ToUtf8(c.Formula) << (copy ? " copied" : " moved");
    }
  }
}

TEST_F(TSheetSelectionDragTest, WholeRowsMoveOnlyUpAndDown) {
  Sheet().CreateCell(1, 0)->SetText(u"row");
  Select(cxRect(0, 1, dxSpreadSheetMaxColumnIndex, 1));
  // Built directly with the grab point at row 1, column 2. The drag to row 3, column 5 keeps the
  // +2 rows and drops the +3 columns, because the area already spans all columns.
  TdxSpreadSheetTableViewMoveSelectionDragAndDropObject drag(Control.get(), CellCentre(1, 2));
  ASSERT_TRUE(drag.Active());
  drag.BeginDragAndDrop();
  bool accepted = false;
  drag.DragAndDrop(CellCentre(3, 5), accepted);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(drag.TargetArea(), cxRect(0, 3, dxSpreadSheetMaxColumnIndex, 3));
  drag.EndDragAndDrop(false);  // Esc: the source is selected again, nothing moves
  EXPECT_EQ(Sheet().Selection().Area(), cxRect(0, 1, dxSpreadSheetMaxColumnIndex, 1));
  EXPECT_EQ(Text(1, 0), u"row");
}

TEST(TdxSpreadSheetTableViewAutoFillDragAndDropObject, DirectionFollowsTheFartherAxis) {
  using D = TcxDirection;
  // Rows and columns 2 to 3. A cell inside gives no direction; outside, the distances past the
  // nearest edges are compared: row 7, column 5 is 4 below and 2 to the right, so down wins, while
  // row 6, column 6 is 3 away on both axes.
  const TRect area = cxRect(2, 2, 3, 3);
  const struct {
    int32_t Row, Column;
    D Expected;
  } cases[] = {{2, 2, D::dirNone},
               {3, 3, D::dirNone},
               {9, 3, D::dirDown},
               {0, 2, D::dirUp},
               {2, 0, D::dirLeft},
               {2, 8, D::dirRight},
               {6, 6, D::dirRight} /* a tie goes sideways */,
               {7, 5, D::dirDown}};
  for (const auto& c : cases)
    EXPECT_EQ(TdxSpreadSheetTableViewAutoFillDragAndDropObject::CalculateDirection(area, c.Row, c.Column),
              c.Expected)
        << c.Row << "," << c.Column;
}

}  // namespace
