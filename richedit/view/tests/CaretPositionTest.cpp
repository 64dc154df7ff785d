/*
 * Checks where the caret is drawn against a real layout: a small RTF document is laid out by the
 * printer and shown in a view, and the expected edges are read back from that layout. A test sets
 * the selection or an explicit log position, makes a caret position, calls Update at character
 * level and only then asks for bounds. The caret's left edge and its height can come from two
 * different characters, which the first two tests tell apart. Positions outside the text and the
 * drop caret come last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/Caret.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/PrintLayoutView.h"

namespace {

using CaretControlDouble = TdxRichEditControlDouble;

// "Hello" in 24 points, then "World" in 10 points, then a paragraph long enough to wrap; laid out
// by the document printer in 1/300 inch and shown by a print layout view.
class CaretPositionTest : public TdxRtfDocumentTest {
 protected:
  void SetUp() override {
    // Log positions follow from this text: Hello is 0 to 4, World 5 to 9 and the paragraph mark
    // 10, so the second paragraph starts at 11. The tests use these numbers directly.
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0"
        "\\pard\\fs48 Hello\\fs20 World\\par\\pard\\fs24 ";
    for (int i = 0; i < 40; ++i) rtf += "wrapping words ";
    rtf += "\\par}";
    Model = LoadRtf(rtf);
    // A fatal failure in SetUp keeps the test body from running, so the tests use Model, Printed
    // and View without checking them.
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    Control.Model = Model.get();
    View = std::make_unique<TdxPrintLayoutView>(&Control);
    View->SetDocumentLayout(Printed->Layout.get());
    View->SetZoomFactor(0.32f);
    View->PerformResize({0, 0, 800, 1000});
  }

  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model->Selection()); }
  TdxCustomPieceTable* Main() { return Model->MainPieceTable(); }
  // The tight bounds of the character at ALogPosition.
  TRect CharacterAt(int32_t ALogPosition) {
    // Asks the layout directly and not through TdxCaretPosition, which gives the tests a second
    // source to compare with. EXPECT is used because ASSERT cannot leave a function that returns a
    // value; a missing character gives an empty rectangle.
    TdxDocumentLayoutPosition position(Printed->Layout.get(), ALogPosition, Main());
    EXPECT_TRUE(position.Update(Printed->Layout->Pages(), TdxLayoutDetailsLevel::Character));
    return position.Character() ? position.Character()->TightBounds() : TRect{};
  }
  const TdxRowCollection& Rows() { return Printed->Layout->Pages()[0]->Areas()[0]->Columns()[0]->Rows(); }

  // Members are destroyed from last to first: the view goes before the printed layout it was given
  // by raw pointer, and the layout before the model it was made from.
  CaretControlDouble Control;
  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxPrintLayoutView> View;
};

TEST_F(CaretPositionTest, AtARunBoundaryTheHeightComesFromTheCharacterBefore) {
  Selection().SetInterval(5, 5);  // between "Hello" and "World"
  TdxCaretPosition caret(View.get(), Model.get());
  ASSERT_TRUE(caret.Update(TdxLayoutDetailsLevel::Character));
  ASSERT_NE(caret.PageViewInfo(), nullptr);
  EXPECT_TRUE(caret.HasSeparateCaretBoundsPosition());
  // Position 5 is the W, but the height is taken from the o at 4.
  EXPECT_EQ(caret.CaretBoundsPosition().LogPosition(), 4);
  const TRect before = CharacterAt(4);
  const TRect after = CharacterAt(5);
  ASSERT_GT(before.Height(), after.Height());  // 24 points before, 10 after
  const TRect bounds = caret.CalculateCaretBounds();
  EXPECT_EQ(bounds.Left, after.Left);
  // The larger character may reach past its row, so its top and bottom are cut to the row's.
  EXPECT_EQ(bounds.Top, std::max(before.Top, Rows()[0]->Bounds().Top));
  EXPECT_EQ(bounds.Bottom, std::min(before.Bottom, Rows()[0]->Bounds().Bottom));
  EXPECT_EQ(bounds.Width(), 3);  // one pixel at 96 dpi in 1/300 inch
}

TEST_F(CaretPositionTest, InsideARunOrAtAParagraphStartTheCaretIsItsOwnCharacter) {
  // At 2 and 7 the character before has the same format; 0 has nothing before it, and at 11 the
  // character before belongs to the other paragraph.
  for (int32_t at : {0, 2, 7, 11}) {  // paragraph start, inside runs, the second paragraph's start
    SCOPED_TRACE(at);
    Selection().SetInterval(at, at);
    TdxCaretPosition caret(View.get(), Model.get());
    ASSERT_TRUE(caret.Update(TdxLayoutDetailsLevel::Character));
    EXPECT_FALSE(caret.HasSeparateCaretBoundsPosition());
    const TRect character = CharacterAt(at);
    const TRect bounds = caret.CalculateCaretBounds();
    EXPECT_EQ(bounds.Left, character.Left);
    EXPECT_EQ(bounds.Right, character.Left + 3);
  }
}

TEST_F(CaretPositionTest, WidthIsOnePixelWhateverTheZoom) {
  Selection().SetInterval(2, 2);
  for (float zoom : {0.1f, 0.32f, 2.0f, 5.0f}) {
    View->SetZoomFactor(zoom);
    // A new caret for each zoom, so no bounds worked out at an earlier zoom can be reused.
    TdxCaretPosition caret(View.get(), Model.get());
    ASSERT_TRUE(caret.Update(TdxLayoutDetailsLevel::Character)) << zoom;
    EXPECT_EQ(caret.CalculateCaretBounds().Width(), 3) << zoom;
  }
}

TEST_F(CaretPositionTest, ForwardSelectionEndingAtARowStartShowsTheCaretAfterThePreviousRow) {
  ASSERT_GE(Rows().Count(), 3);
  const TdxRow& second = *Rows()[2];  // the wrapping paragraph's second row
  const int32_t rowStart = second.GetFirstPosition(Main()).LogPosition();
  Selection().SetInterval(11, rowStart);
  TdxCaretPosition caret(View.get(), Model.get());
  ASSERT_TRUE(caret.Update(TdxLayoutDetailsLevel::Character));
  // Update alone leaves the caret on the row that begins at the position. The call below moves it
  // back one row and records that in the selection.
  EXPECT_EQ(caret.Position().Row(), &second);
  ASSERT_TRUE(caret.TryUsePreviousBoxBounds(TdxLayoutDetailsLevel::Character));
  EXPECT_TRUE(Selection().UsePreviousBoxBounds());
  EXPECT_EQ(caret.Position().Row(), Rows()[1]);
  const TRect last = CharacterAt(rowStart - 1);
  const TRect bounds = caret.CalculateCaretBounds();
  // Right of the last character, limited to its row (a trailing blank may pass the row's edge).
  EXPECT_EQ(bounds.Left, std::min(last.Right, Rows()[1]->Bounds().Right));
  EXPECT_GT(bounds.Left, last.Left);
  EXPECT_LE(bounds.Bottom, Rows()[1]->Bounds().Bottom);
  // Asked again, nothing more changes.
  EXPECT_FALSE(caret.TryUsePreviousBoxBounds(TdxLayoutDetailsLevel::Character));
  // A selection ending inside a row is left alone.
  Selection().SetInterval(11, rowStart + 2);
  TdxCaretPosition inside(View.get(), Model.get());
  ASSERT_TRUE(inside.Update(TdxLayoutDetailsLevel::Character));
  EXPECT_FALSE(inside.TryUsePreviousBoxBounds(TdxLayoutDetailsLevel::Character));
}

TEST_F(CaretPositionTest, ExplicitPositionsStayInsideTheMainText) {
  TdxCaretPosition caret(View.get(), Model.get());
  const int32_t end = Main()->DocumentEndLogPosition();
  struct Case {
    int32_t Asked, Expected;
  };
  for (const Case& c : {Case{-5, 0}, Case{3, 3}, Case{end + 10, end}}) {
    // The position is already clamped before Update: -5 gives 0, and end + 10 gives end, which is
    // itself still a valid place for the caret.
    std::unique_ptr<TdxCaretPosition> fixed = caret.CreateExplicitCaretPosition(c.Asked);
    EXPECT_EQ(fixed->LogPosition(), c.Expected) << c.Asked;
    EXPECT_TRUE(fixed->Update(TdxLayoutDetailsLevel::Character)) << c.Asked;
    EXPECT_EQ(fixed->Position().LogPosition(), c.Expected);
  }
}

TEST_F(CaretPositionTest, TheDragCaretStandsWhereTheDropWouldLandWhateverIsSelected) {
  ASSERT_NE(View->CaretPosition(), nullptr);
  TdxDragCaret drag(View.get());
  Selection().SetInterval(0, 3);  // a selection that the drop caret does not follow
  EXPECT_TRUE(drag.ShouldDrawCaret(*Model));
  const int32_t end = Main()->DocumentEndLogPosition();
  struct Case {
    int32_t Asked;
    int32_t Expected;
  };
  // The last case lies inside the selection and follows one clamped to the end, so the same drag
  // caret also has to come back from there.
  for (const Case& c : {Case{7, 7}, Case{-5, 0}, Case{end + 10, end}, Case{2, 2}}) {
    SCOPED_TRACE(c.Asked);
    drag.SetLogPosition(c.Asked);
    EXPECT_EQ(drag.Position().LogPosition(), c.Expected);
    ASSERT_TRUE(drag.Position().Update(TdxLayoutDetailsLevel::Character));
    EXPECT_EQ(drag.Position().Position().LogPosition(), c.Expected);
    if (c.Expected < end) {
      EXPECT_EQ(drag.Position().CalculateCaretBounds().Left, CharacterAt(c.Expected).Left);
    }
  }
  // The view's own caret stays at the selection's end.
  ASSERT_TRUE(View->CaretPosition()->Update(TdxLayoutDetailsLevel::Character));
  EXPECT_EQ(View->CaretPosition()->Position().LogPosition(), 3);
}

}  // namespace
