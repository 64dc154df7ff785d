// A keystroke in the in-place editor repaints only what it changed: the rectangles the editor
// left and took. The window's picture after a series of keys, each followed by a paint of what the
// control invalidated only, must be the picture a full repaint gives.

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

constexpr uint32_t kEditorColor = 0xFF2050C0u;

// The editor window as the toolkit keeps it: opaque over its rectangle, moved to the bounds the
// controller gives after every change of its text, as the widget's editor does.
class TWindowEditor : public IdxSpreadSheetInplaceEditor {
 public:
  String EditorText() const override { return Text; }
  void SetEditorText(const String& AText) override { Text = AText; }
  void ShowEditor(const TRect& ABounds) override {
    Bounds = ABounds;
    Visible = true;
  }
  void HideEditor() override { Visible = false; }
  String Text;
  TRect Bounds{0, 0, 0, 0};
  bool Visible = false;
};

class TSheetInplaceEditRepaintTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    dxSpreadSheetFormulaEngineInitialize();  // formulas typed into the editor are parsed
    TSheetViewTest::SetUp();
    Controller().EditingController().SetEditor(&Editor);
    // As the window does: the control's invalidations gather into the region to repaint, and a
    // change of the workbook lays the sheet out again.
    Control->OnInvalidate = [this](const TRect& ARect) {
      const TRect r = dxIntersectRect(ARect, Control->Bounds());
      if (!r.IsEmpty()) Pending = Pending.IsEmpty() ? r : dxUnionRect(Pending, r);
    };
    FDataToken = Book.OnDataChanged.Subscribe([this](TdxCustomSpreadSheet&) {
      ++DataChanges;
      Control->LayoutChanged();
    });
  }
  void TearDown() override {
    Book.OnDataChanged.Unsubscribe(FDataToken);
    Controller().EditingController().SetEditor(nullptr);
    TSheetViewTest::TearDown();
  }
  TdxSpreadSheetTableViewController& Controller() { return Control->TableViewController(); }
  TdxSpreadSheetTableViewEditingController& Editing() { return Controller().EditingController(); }

  // The editor's text changed as a keystroke changes it: the window moves to the new bounds and
  // tells the controller.
  void EditorTyped(const String& AText) {
    Editor.Text = AText;
    Editor.Bounds = Editing().EditorBounds();
    Editing().EditorTextChanged();
  }
  void DrawEditorWindow(platform::Canvas& ACanvas) {
    if (Editor.Visible) ACanvas.FillRectangle(kEditorColor, Editor.Bounds);
  }
  // The screen as the window keeps it: only the pending region painted again, the editor's
  // window over it.
  void RepaintPending() {
    const TRect pending = Pending;
    Pending = {0, 0, 0, 0};
    Control->Paint(*Screen, pending);
    Pending = {0, 0, 0, 0};
    DrawEditorWindow(*Screen);
  }
  // The count of pixels where the kept screen differs from a full repaint.
  int32_t DifferencesFromFullRepaint() {
    std::unique_ptr<platform::ImageCanvas> full = Paint();
    DrawEditorWindow(*full);
    const TRect client = Control->ClientBounds();
    int32_t count = 0;
    for (int32_t y = 0; y < client.Bottom; ++y)
      for (int32_t x = 0; x < client.Right; ++x)
        if (full->Pixel(x, y) != Screen->Pixel(x, y)) ++count;
    return count;
  }

  TWindowEditor Editor;
  TRect Pending{0, 0, 0, 0};
  int32_t DataChanges = 0;  // the workbook's change notices
  std::unique_ptr<platform::ImageCanvas> Screen;

 private:
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FDataToken{};
};

}  // namespace

// Typing into C3 grows the editor over D3 and E3 (empty) up to the number in G3; deleting text
// shrinks it back, uncovering the text that overflows from B3; Backspace, a line break that grows
// it over the row below and Enter follow. After every key the screen, repainted only where the
// control asked, is the full repaint's; the committed value is the cell's right after Enter.
TEST_F(TSheetInplaceEditRepaintTest, KeystrokesRepaintWhatChangedAsAFullRepaintWould) {
  Sheet().CreateCell(2, 1)->SetText(u"overflowing text from the left neighbour", false);
  Sheet().CreateCell(2, 6)->SetAsFloat(42);
  Sheet().CreateCell(3, 2)->SetText(u"below", false);
  Sheet().CreateCell(1, 3)->SetText(u"above it all, overflowing far", false);
  Screen = Paint();
  Pending = {0, 0, 0, 0};
  Sheet().Selection().SetFocused(2, 2);
  Controller().KeyPress(u'a');
  ASSERT_TRUE(Editing().IsEditing());
  RepaintPending();
  EXPECT_EQ(DifferencesFromFullRepaint(), 0);
  const TRect cellBounds = Editor.Bounds;
  const String wide = u"a much longer text that needs three columns";
  const struct {
    const char* Step;
    String Text;  // the editor's text after the key
  } steps[] = {
      {"grows over the next cells", wide},
      {"grows character by character", wide + u" and more"},
      {"shrinks back to its cell", u"ab"},
      {"backspace", u"a"},
      {"grows again", wide},
      {"backspace after growing", wide.substr(0, wide.size() - 1)},
      {"a line break grows it downwards", u"two\nlines"},
      {"the line break deleted", u"two lines"},
  };
  TRect widest = cellBounds;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Step);
    EditorTyped(step.Text);
    RepaintPending();
    EXPECT_EQ(DifferencesFromFullRepaint(), 0);
    if (Editor.Bounds.Right > widest.Right) widest = Editor.Bounds;
  }
  // The steps did grow the editor (else nothing was tried), and a key that keeps its size asks
  // for no repaint of the sheet at all.
  EXPECT_GT(widest.Right, cellBounds.Right);
  EditorTyped(u"two lines!");
  EXPECT_TRUE(Pending.IsEmpty());
  RepaintPending();
  EXPECT_TRUE(Editing().EditorKeyDown(dxSpreadSheetKey::Return, {}));
  EXPECT_FALSE(Editing().IsEditing());
  ASSERT_NE(Sheet().GetCell(2, 2), nullptr);
  EXPECT_EQ(Sheet().GetCell(2, 2)->AsString(), u"two lines!");
  RepaintPending();
  EXPECT_EQ(DifferencesFromFullRepaint(), 0);
}

// Escape closes the editor: what it covered shows the sheet again, the cell unchanged.
TEST_F(TSheetInplaceEditRepaintTest, ClosingTheEditorRepaintsWhatItCovered) {
  Sheet().CreateCell(4, 1)->SetText(u"kept", false);
  Screen = Paint();
  Pending = {0, 0, 0, 0};
  Sheet().Selection().SetFocused(4, 1);
  Controller().KeyPress(u'x');
  EditorTyped(u"x and a text that grows the editor wide");
  RepaintPending();
  EXPECT_TRUE(Editing().EditorKeyDown(dxSpreadSheetKey::Escape, {}));
  EXPECT_FALSE(Editor.Visible);
  RepaintPending();
  EXPECT_EQ(DifferencesFromFullRepaint(), 0);
  EXPECT_EQ(Sheet().GetCell(4, 1)->AsString(), u"kept");
}

// A formula typed over a cell's value, and one typed into an empty cell: its references' frames
// are drawn over the sheet. A key that changes the references repaints the sheet; one that keeps
// them (most keys of a formula) repaints no more than what the editor's rectangle changed. The
// screen is the full repaint's after each. The empty cell stays empty until Enter: the workbook
// does not change while the formula is typed.
TEST_F(TSheetInplaceEditRepaintTest, KeysThatKeepAFormulasReferencesLeaveItsFramesAlone) {
  Sheet().CreateCell(7, 4)->SetAsFloat(1);
  Sheet().CreateCell(1, 1)->SetAsFloat(2);
  for (const auto& [where, row, column] :
       {std::tuple<const char*, int32_t, int32_t>{"over a value", 7, 4}, {"in an empty cell", 9, 2}}) {
    SCOPED_TRACE(where);
    const bool empty = Sheet().GetCell(row, column) == nullptr;
    Screen = Paint();
    Pending = {0, 0, 0, 0};
    Sheet().Selection().SetFocused(row, column);
    Controller().KeyPress(u'=');
    RepaintPending();
    const int32_t changesBefore = DataChanges;
    const struct {
      const char* Step;
      String Text;
      bool References;  // the references change with this key
    } steps[] = {
        {"the first reference", u"=B2", true},
        {"an operator", u"=B2*", false},
        {"a number", u"=B2*3", false},
        {"a longer number", u"=B2*37", false},
        {"another reference", u"=B2*37+D5", true},
        {"the formula grows the editor", u"=B2*37+D5+100000000000000000000000000", false},
        {"and shrinks it again", u"=B2*37+D5", false},
        {"backspace into a reference", u"=B2*37+D", true},
        {"no reference left", u"=12", true},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.Step);
      const TRect was = Editor.Bounds;
      EditorTyped(step.Text);
      const TRect editor = dxUnionRect(was, Editor.Bounds);
      if (step.References)
        EXPECT_EQ(Pending, Control->Bounds());
      else
        EXPECT_EQ(dxUnionRect(editor, Pending), editor);  // the editor's rectangles at most
      RepaintPending();
      EXPECT_EQ(DifferencesFromFullRepaint(), 0);
      if (empty) {
        EXPECT_EQ(Sheet().GetCell(row, column), nullptr);
      }
    }
    EXPECT_EQ(DataChanges, changesBefore);
    EXPECT_TRUE(Editing().EditorKeyDown(dxSpreadSheetKey::Return, {}));
    RepaintPending();
    EXPECT_EQ(DifferencesFromFullRepaint(), 0);
    const TdxSpreadSheetCell* cell = Sheet().GetCell(row, column);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->AsFormula(), nullptr);
    EXPECT_EQ(cell->AsFloat(), 12.0);
  }
}
