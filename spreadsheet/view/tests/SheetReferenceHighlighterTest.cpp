/*
 * Drives a formula edit through the control's mouse handlers and the editing controller's keys,
 * and checks which areas the highlighter frames and what text a drag or click writes. An in-memory
 * editor holds the text and the caret. Type fills it and notifies the controller, after which the
 * highlighter's references match the text. Mouse points are computed from the current layout, so a
 * test that changes the shown sheet lays it out again before asking for them. Dragging rewrites
 * the editor's text, and that text is what most checks read.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"
#include "spreadsheet/view/SpreadSheetReferenceHighlighter.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

// Keeps text and caret without any window. A negative Caret stands for the end of the text, so
// after "=1+" CaretPosition gives 3. ShowEditor and HideEditor do nothing, which is why the
// editor's placement is checked through the controller's EditorBounds.
class TFormulaEditorDouble : public IdxSpreadSheetInplaceEditor {
 public:
  String EditorText() const override { return Text; }
  void SetEditorText(const String& AText) override {
    Text = AText;
    Caret = static_cast<int32_t>(AText.size());
  }
  int32_t CaretPosition() const override { return Caret < 0 ? static_cast<int32_t>(Text.size()) : Caret; }
  void SetCaretPosition(int32_t APosition) override { Caret = APosition; }
  void ShowEditor(const TRect& /*ABounds*/) override {}
  void HideEditor() override {}
  String Text;
  int32_t Caret = -1;  // at the end
};

class TSheetReferenceHighlighterTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    // The references are read by the formula parser, whose tokens the engine owns.
    dxSpreadSheetFormulaEngineInitialize();
    TSheetViewTest::SetUp();
    Editing().SetEditor(&Editor);
  }
  void TearDown() override {
    // The controller is given a pointer to Editor, a member of this fixture. Members of a derived
    // class are destroyed before those of its base, so the pointer has to be taken back while
    // Editor still exists.
    Editing().SetEditor(nullptr);
    TSheetViewTest::TearDown();
  }
  TdxSpreadSheetTableViewEditingController& Editing() {
    return Control->TableViewController().EditingController();
  }
  TdxSpreadSheetTableViewEditingCellReferenceHighlighter& Highlighter() {
    return Editing().ReferencesHighlighter();
  }
  // Edits A1 with AText, as typed.
  void Type(const String& AText) {
    Sheet().Selection().SetFocused(0, 0, {});
    Relayout();
    // A second call within a test keeps the running edit and replaces its text. The text is
    // written straight into the editor, which notifies nobody, so EditorTextChanged has to follow.
    if (!Editing().IsEditing()) Editing().ShowEdit(u"=");
    Editor.Text = AText;
    Editor.Caret = -1;
    Editing().EditorTextChanged();
  }
  TRect Bounds(const TRect& AArea) { return Layout().GetAreaBounds(AArea); }
  TPoint CellCentre(int32_t ARow, int32_t AColumn) {
    // Rectangles take the column first while this function takes the row first: CellCentre(7, 1)
    // asks for cxRect(1, 7, 1, 7), which is B8.
    const TRect b = Bounds(cxRect(AColumn, ARow, AColumn, ARow));
    return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  }
  // A point near AStart where the hit test finds the highlighter's APart.
  TPoint PartPoint(const TPoint& AStart, int32_t APart) {
    // Tries the 9 by 9 pixels around AStart, row by row, and returns the first match. This spares
    // the tests from knowing how wide a frame or corner is. Without a match the test is marked as
    // failed but goes on from AStart.
    TdxSpreadSheetTableViewHitTest& hit = Control->TableViewController().HitTest();
    for (int32_t dy = -4; dy <= 4; ++dy)
      for (int32_t dx = -4; dx <= 4; ++dx) {
        const TPoint p{AStart.X + dx, AStart.Y + dy};
        hit.Calculate(p);
        // The part is in the upper 16 bits of the hit data: 0x00030000 gives 3. The cast to
        // uint32_t makes the shift fill with zeros.
        if (hit.HitObject() == &Highlighter() &&
            static_cast<int32_t>(static_cast<uint32_t>(hit.HitObjectData()) >> 16) == APart)
          return p;
      }
    ADD_FAILURE() << "no point on the reference";
    return AStart;
  }
  void Press(const TPoint& AAt) { Control->MouseDown(0, {TShiftStateItem::ssLeft}, AAt.X, AAt.Y); }
  void MoveTo(const TPoint& AAt) { Control->MouseMove({TShiftStateItem::ssLeft}, AAt.X, AAt.Y); }
  void Release(const TPoint& AAt) { Control->MouseUp(0, {}, AAt.X, AAt.Y); }

  TFormulaEditorDouble Editor;
};

TEST_F(TSheetReferenceHighlighterTest, EachDistinctAreaTakesTheNextColourAndTheEighthStartsAgain) {
  Type(u"=A1+B2+A1");
  const auto& refs = Highlighter().References();
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(refs[0].Area, cxRect(0, 0, 0, 0));
  EXPECT_EQ(refs[1].Area, cxRect(1, 1, 1, 1));
  EXPECT_EQ(Highlighter().ReferenceColor(refs[0].Area), Highlighter().GetColor(0));
  EXPECT_EQ(Highlighter().ReferenceColor(refs[1].Area), Highlighter().GetColor(1));
  EXPECT_EQ(Highlighter().ReferenceColor(refs[2].Area), Highlighter().GetColor(0));

  Type(u"=C1+C2+C3+C4+C5+C6+C7+C8");
  std::set<TColor> colours;
  for (int32_t row = 0; row < 7; ++row) colours.insert(Highlighter().ReferenceColor(cxRect(2, row, 2, row)));
  EXPECT_EQ(colours.size(), 7u);
  // Seven colours are used up by C1 to C7, so C8, the eighth area, gets the colour of C1.
  EXPECT_EQ(Highlighter().ReferenceColor(cxRect(2, 7, 2, 7)),
            Highlighter().ReferenceColor(cxRect(2, 0, 2, 0)));

  // Reading the references makes no cell where the edit has none yet.
  EXPECT_EQ(Sheet().GetCell(0, 0), nullptr);

  // Plain text has no frames, and neither has the sheet once the edit ends.
  Type(u"=C1");
  EXPECT_FALSE(Highlighter().References().empty());
  Editing().HideEdit(false);
  EXPECT_TRUE(Highlighter().References().empty());
}

TEST_F(TSheetReferenceHighlighterTest, TheFramesArePaintedInTheirReferencesColours) {
  Type(u"=B2+D4");
  const TRect b2 = Bounds(cxRect(1, 1, 1, 1));
  const TRect d4 = Bounds(cxRect(3, 3, 3, 3));
  const uint32_t b2Colour = dxSpreadSheetColorToArgb(Highlighter().ReferenceColor(cxRect(1, 1, 1, 1)));
  const uint32_t d4Colour = dxSpreadSheetColorToArgb(Highlighter().ReferenceColor(cxRect(3, 3, 3, 3)));
  // With equal colours, the check that B2's frame lacks D4's colour would mean nothing.
  ASSERT_NE(b2Colour, d4Colour);
  auto image = Paint();
  // Looks at seven pixels across the left side at half height, which leaves room for the frame's
  // exact place and width. It captures image by reference, so after the second Paint it reads the
  // new picture.
  const auto bandHas = [&](const TRect& ABounds, uint32_t AColour) {
    const int32_t y = (ABounds.Top + ABounds.Bottom) / 2;
    for (int32_t x = ABounds.Left - 3; x <= ABounds.Left + 3; ++x)
      if (image->Pixel(x, y) == AColour) return true;
    return false;
  };
  EXPECT_TRUE(bandHas(b2, b2Colour));
  EXPECT_FALSE(bandHas(b2, d4Colour));
  EXPECT_TRUE(bandHas(d4, d4Colour));
  Editing().HideEdit(false);
  image = Paint();
  EXPECT_FALSE(bandHas(b2, b2Colour));
}

TEST_F(TSheetReferenceHighlighterTest, DraggingAFrameMovesTheReferenceAndEscPutsItBack) {
  Type(u"=SUM(B8:C9)+D1");
  // Where the later reference stands in the text, as the highlighter has it.
  const auto later = [&] {
    // PositionInText counts from 1, hence the - 1. Moving the first reference makes the text two
    // characters longer, so D1 has to go from position 13 to 15. The list is read again on each
    // call because a drag changes it.
    const TdxSpreadSheetHighlightedReference& r = Highlighter().References()[1];
    return Editor.Text.substr(static_cast<size_t>(r.PositionInText - 1), static_cast<size_t>(r.Length));
  };
  const TRect frame = Bounds(cxRect(1, 7, 2, 8));
  const TPoint grab =
      PartPoint({frame.Left, CellCentre(7, 1).Y}, TdxSpreadSheetTableViewReferenceHighlighter::FrameHit);
  Press(grab);
  // The grab is in B8's row at the frame's left side and the pointer goes to E10, three columns
  // right and two rows down, so B8:C9 becomes E10:F11.
  MoveTo(CellCentre(9, 4));
  EXPECT_EQ(Editor.Text, u"=SUM(E10:F11)+D1");
  EXPECT_EQ(Highlighter().References()[0].Area, cxRect(4, 9, 5, 10));
  EXPECT_EQ(later(), u"D1");
  // Esc during the drag undoes the drag and leaves the edit open. The frame is back at B8:C9, so
  // the same grab point serves for the second drag.
  EXPECT_TRUE(Editing().EditorKeyDown(dxSpreadSheetKey::Escape, {}));
  EXPECT_EQ(Editor.Text, u"=SUM(B8:C9)+D1");
  EXPECT_EQ(later(), u"D1");
  ASSERT_TRUE(Editing().IsEditing());

  Press(grab);
  MoveTo(CellCentre(9, 2));
  Release(CellCentre(9, 2));
  EXPECT_EQ(Editor.Text, u"=SUM(C10:D11)+D1");
  EXPECT_TRUE(Editing().IsEditing());
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 0);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 0);
}

TEST_F(TSheetReferenceHighlighterTest, ACornerResizesTheReferenceOnceThePointerPassesACellsMiddle) {
  Type(u"=B2:C3+A9");
  const TRect frame = Bounds(cxRect(1, 1, 2, 2));
  Press(PartPoint({frame.Right, frame.Bottom}, 3));
  const TRect e5 = Bounds(cxRect(4, 4, 4, 4));
  // Column and row are decided separately. Three pixels left of E5's middle still gives column D,
  // while three pixels below it already gives row 5, hence B2:D5. The next move passes the middle
  // in both directions and reaches E5.
  MoveTo({(e5.Left + e5.Right) / 2 - 3, (e5.Top + e5.Bottom) / 2 + 3});
  EXPECT_EQ(Editor.Text, u"=B2:D5+A9");
  MoveTo({(e5.Left + e5.Right) / 2 + 3, (e5.Top + e5.Bottom) / 2 + 3});
  EXPECT_EQ(Editor.Text, u"=B2:E5+A9");
  // Past the opposite corner the area turns over.
  MoveTo(CellCentre(0, 0));
  Release(CellCentre(0, 0));
  EXPECT_EQ(Editor.Text, u"=A1:B2+A9");
}

TEST_F(TSheetReferenceHighlighterTest, ADraggedReferenceIsWrittenInTheWorkbooksReferenceStyle) {
  Book.OptionsView().SetR1C1Reference(true);
  // The edit has to start in B2, so Type, which focuses A1, is not used here: RC means the edited
  // cell itself, and all three formulas must refer to B2.
  Sheet().Selection().SetFocused(1, 1, {});
  Relayout();
  Editing().ShowEdit(u"=");
  // A relative reference stays relative to the edited cell B2, an absolute one absolute.
  for (const auto& [typed, moved] : {std::pair<const char16_t*, const char16_t*>{u"=RC+1", u"=R[2]C[1]+1"},
                                     {u"=R2C2+1", u"=R4C3+1"},
                                     {u"=R2C[0]+1", u"=R4C[1]+1"}}) {
    Editor.Text = typed;
    Editing().EditorTextChanged();
    ASSERT_EQ(Highlighter().References().size(), 1u);
    EXPECT_EQ(Highlighter().References()[0].Area, cxRect(1, 1, 1, 1));
    const TRect frame = Bounds(cxRect(1, 1, 1, 1));
    Press(PartPoint({frame.Left, CellCentre(1, 1).Y}, TdxSpreadSheetTableViewReferenceHighlighter::FrameHit));
    // From B2 to C4 is two rows down and one column right. The relative RC becomes R[2]C[1], the
    // absolute R2C2 becomes R4C3, and the mixed R2C[0] becomes R4C[1].
    MoveTo(CellCentre(3, 2));
    Release(CellCentre(3, 2));
    EXPECT_EQ(Editor.Text, moved) << platform::ToUtf8(typed);
  }
}

TEST_F(TSheetReferenceHighlighterTest, AMovedOrResizedReferenceKeepsItsAbsoluteMarkers) {
  struct TCase {
    const char16_t* Typed;  // the first reference framed at B8:C9 (or B8)
    bool Resize;            // the bottom-right corner dragged to E10, else the frame moved by 3, 2
    const char16_t* Written;
  };
  // A dollar sign does not hold a reference in place during a drag: $B$8 moved by 3 columns and 2
  // rows is $E$10. It stays with its own column or row part. In the resized case the corner $B$8
  // is untouched and C9 becomes E10, still without markers.
  const TCase cases[] = {
      {u"=$B$8+1", false, u"=$E$10+1"},
      {u"=B$8+1", false, u"=E$10+1"},
      {u"=SUM($B8:C$9)", false, u"=SUM($E10:F$11)"},
      {u"=SUM($B$8:$C$9)", false, u"=SUM($E$10:$F$11)"},
      {u"=SUM($B$8:C9)", true, u"=SUM($B$8:E10)"},
  };
  for (const TCase& c : cases) {
    Type(c.Typed);
    ASSERT_FALSE(Highlighter().References().empty()) << platform::ToUtf8(c.Typed);
    // Copied before the drag, because the drag changes the highlighter's references while the
    // target is still computed from the old area.
    const TRect area = Highlighter().References()[0].Area;
    const TRect frame = Bounds(area);
    if (c.Resize) {
      Press(PartPoint({frame.Right, frame.Bottom}, 3));
      // Past the middle of E10.
      const TPoint e10{CellCentre(9, 4).X + 3, CellCentre(9, 4).Y + 3};
      MoveTo(e10);
      Release(e10);
    } else {
      Press(PartPoint({frame.Left, CellCentre(area.Top, area.Left).Y},
                      TdxSpreadSheetTableViewReferenceHighlighter::FrameHit));
      MoveTo(CellCentre(area.Top + 2, area.Left + 3));
      Release(CellCentre(area.Top + 2, area.Left + 3));
    }
    EXPECT_EQ(Editor.Text, c.Written) << platform::ToUtf8(c.Typed);
  }
}

TEST_F(TSheetReferenceHighlighterTest, AClickAfterAnOperatorWritesTheCellsReferenceAndADragSpreadsIt) {
  Type(u"=1+");
  EXPECT_TRUE(Editing().CanInsertReference());
  EXPECT_TRUE(Control->TableViewController().MouseDownKeepsEdit(CellCentre(2, 1)));
  Press(CellCentre(2, 1));
  EXPECT_EQ(Editor.Text, u"=1+B3");
  MoveTo(CellCentre(4, 3));
  Release(CellCentre(4, 3));
  EXPECT_EQ(Editor.Text, u"=1+B3:D5");
  EXPECT_TRUE(Editing().IsEditing());
  EXPECT_EQ(Highlighter().References().back().Area, cxRect(1, 2, 3, 4));

  // With the caret in the middle the reference goes there and the later one moves along.
  Type(u"=SUM(,A1)");
  // Type leaves the caret at the end, so it is moved afterwards. Inserting three characters at 5
  // puts the caret at 8 and shifts A1 from position 7 to 10, counted from 1.
  Editor.Caret = 5;  // right after "("
  ASSERT_TRUE(Editing().CanInsertReference());
  Press(CellCentre(9, 2));
  Release(CellCentre(9, 2));
  EXPECT_EQ(Editor.Text, u"=SUM(C10,A1)");
  EXPECT_EQ(Editor.CaretPosition(), 8);  // right after "C10"
  const TdxSpreadSheetHighlightedReference& later = Highlighter().References()[1];
  EXPECT_EQ(
      Editor.Text.substr(static_cast<size_t>(later.PositionInText - 1), static_cast<size_t>(later.Length)),
      u"A1");

  // After an operand there is nothing to insert: the click ends the edit in the widget.
  Type(u"=A1");
  EXPECT_FALSE(Editing().CanInsertReference());
  EXPECT_FALSE(Control->TableViewController().MouseDownKeepsEdit(CellCentre(6, 6)));
}

// While a formula waits for an operand, a click on another sheet's tab shows that sheet and keeps
// the edit: the editor goes out of sight, a click on a cell writes it with its sheet's name
// (quoted where the name needs it), a drag spreads it to an area, and Return enters the formula
// into the cell the edit began on, its sheet shown again and the other sheet unchanged.
TEST_F(TSheetReferenceHighlighterTest, AFormulaPointsAtCellsOfAnotherSheetAndEndsOnItsOwn) {
  TdxSpreadSheetTableView& first = Sheet();
  first.SetCaption(u"Лист1");
  first.CreateCell(0, 0)->SetAsFloat(10);
  first.CreateCell(0, 1)->SetText(u"=A1*3", true);
  auto& second = static_cast<TdxSpreadSheetTableView&>(*Book.AddSheet(u"Лист2"));
  auto& spaced = static_cast<TdxSpreadSheetTableView&>(*Book.AddSheet(u"Мой лист"));
  spaced.CreateCell(1, 0)->SetAsFloat(5);
  const auto tabCentre = [&](TdxSpreadSheetTableView& AView) {
    // The tabs are calculated anew before the lookup, so that the sheets added and renamed above
    // are taken into account.
    Control->PageControl().Calculate();
    TdxSpreadSheetPageControlTabCellViewInfo* tab = Control->PageControl().ViewInfo().FindTab(&AView);
    EXPECT_NE(tab, nullptr);
    const TRect b = tab != nullptr ? tab->Bounds() : TRect{0, 0, 0, 0};
    return TPoint{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  };
  for (const auto& [sheet, reference, value] :
       {std::tuple{&first, String(u"=Лист1!A1"), String(u"10")},
        std::tuple{&spaced, String(u"='Мой лист'!A2"), String(u"5")}}) {
    SCOPED_TRACE(platform::ToUtf8(reference));
    Book.SetActiveSheet(&second);
    Type(u"=");
    ASSERT_TRUE(Editing().IsEditing());
    const TPoint tab = tabCentre(*sheet);
    EXPECT_TRUE(Control->MouseDownKeepsEdit(tab));
    Press(tab);
    Release(tab);
    ASSERT_EQ(Book.ActiveSheet(), sheet);
    EXPECT_TRUE(Editing().IsEditing());
    EXPECT_TRUE(Editing().IsPointingAtOtherSheet());
    EXPECT_EQ(Editing().EditingSheet(), &second);
    EXPECT_LT(Editing().EditorBounds().Right, 0) << "the editor leaves the other sheet's cells free";
    Relayout();
    // The row matches the reference expected in this pass: A1 on the first sheet, A2 on the one
    // with a space in its name.
    const TPoint cell = CellCentre(sheet == &first ? 0 : 1, 0);
    EXPECT_TRUE(Control->MouseDownKeepsEdit(cell));
    Press(cell);
    Release(cell);
    EXPECT_EQ(Editor.Text, reference);
    ASSERT_FALSE(Highlighter().References().empty()) << "the reference is framed on the sheet shown";
    EXPECT_TRUE(Editing().EditorKeyDown(dxSpreadSheetKey::Return, {}));
    EXPECT_FALSE(Editing().IsEditing());
    EXPECT_EQ(Book.ActiveSheet(), &second);
    TdxSpreadSheetCell* entered = second.GetCell(0, 0);
    ASSERT_NE(entered, nullptr);
    ASSERT_NE(entered->AsFormula(), nullptr);
    EXPECT_EQ(entered->AsFormula()->AsText(), reference);
    EXPECT_EQ(entered->DisplayText(), value);
    EXPECT_EQ(second.Selection().FocusedRow(), 1) << "Return moves down on the edited sheet";
    // Return has moved the focus to row 2, so it goes back to A1, where the next pass enters its
    // formula.
    second.Selection().SetFocused(0, 0, {});
  }
  EXPECT_EQ(first.GetCell(0, 1)->AsFormula()->AsText(), u"=A1*3") << "the sheet pointed at is unchanged";
  EXPECT_EQ(first.GetCell(1, 0), nullptr);

  // A range dragged on the other sheet; Esc there ends the edit on its own sheet, unchanged.
  Book.SetActiveSheet(&second);
  second.Selection().SetFocused(4, 4, {});
  Relayout();
  // The bracket is left open on purpose: the drag adds the area without closing it, and the
  // formula stored after Return has the closing bracket.
  Editing().ShowEdit(u"=SUM(");
  Press(tabCentre(first));
  Release(tabCentre(first));
  Relayout();
  Press(CellCentre(0, 0));
  MoveTo(CellCentre(2, 1));
  Release(CellCentre(2, 1));
  EXPECT_EQ(Editor.Text, u"=SUM(Лист1!A1:B3");
  EXPECT_TRUE(Editing().EditorKeyDown(dxSpreadSheetKey::Return, {}));
  ASSERT_NE(second.GetCell(4, 4), nullptr);
  EXPECT_EQ(second.GetCell(4, 4)->AsFormula()->AsText(), u"=SUM(Лист1!A1:B3)");
  // A1 holds 10, B1 computes 10 * 3 = 30, and the rest of A1:B3 is empty, which makes 40.
  EXPECT_EQ(second.GetCell(4, 4)->DisplayText(), u"40");

  // A formula that waits for no operand: a tab's click is no pointing, and the edit ends first.
  second.Selection().SetFocused(6, 0, {});
  Relayout();
  Editing().ShowEdit(u"=A1");
  EXPECT_FALSE(Control->MouseDownKeepsEdit(tabCentre(first)));
  Editing().HideEdit(false);
}

}  // namespace
