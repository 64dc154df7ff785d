#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "platform/testing/FormattingRun.h"
#include "platform/testing/LayoutMeasurerDouble.h"
#include "richedit/commands/MouseSelectionCommands.h"
#include "richedit/commands/tests/CommandTestSupport.h"
#include "richedit/control/AutoScroller.h"
#include "richedit/control/RichEditMouseController.h"
#include "richedit/control/RichEditMouseDefaultState.h"
#include "richedit/control/SelectionMouseHandlerStates.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/KeyboardController.h"

namespace {

const TShiftState LeftButton{TShiftStateItem::ssLeft};

// A window of 1440 dpi over a document in twips: a pixel of the mouse is a layout unit.
class TdxMouseWindowDouble : public TdxRichEditControlDouble {
 public:
  float DpiX() const override { return 1440; }
  float DpiY() const override { return 1440; }
  TRect GetViewBounds() const override { return TRect(0, 0, 3000, 3000); }
  void SetCursor(TdxRichEditCursor AValue) override { Cursor = AValue; }
  TdxRichEditCursor GetCursor() const override { return Cursor; }
  TdxRichEditCursor Cursor = TdxRichEditCursor::Default;
};

class TdxMouseView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// The real mouse controller of a real inner control over characters 10 twips wide on pages
// 1000 twips wide (a row holds 100 characters), driven by presses, moves and releases.
class TdxMouseGesturesTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    // A left margin of 200 twips holds the selection bar.
    TdxTestPageMargins margins;
    margins.Left = 200;
    SetPage(1200, 1000, margins);
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner, &Model);
    Control->SetMeasurerProviderFactory([this](TdxDocumentModel& AModel) {
      return std::make_shared<TdxExplicitBoxMeasurerProvider>(
          std::make_unique<TdxFixedWidthBoxMeasurer>(&AModel, Fonts->Fixed().CharWidth));
    });
    Control->BeginInitialize();
    Control->EndInitialize();
    Window.Inner = Control.get();
    Window.Model = &Model;
    View.SetBounds(TRect(0, 0, 3000, 3000));
  }
  void TearDown() override {
    SetKeyStateProvider(nullptr);
    Window.Inner = nullptr;
    Control.reset();
    TdxControlCommandRegistry::Clear();
  }

  void Show(const String& AText) {
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
  }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  TdxRichEditMouseController& Mouse() { return *Control->MouseController(); }

  // The pixel of character AColumn (of a row's 100) in row ARow of the first page; a negative
  // column lies in the selection bar, left of the row.
  TPoint At(int32_t ARow, int32_t AColumn) {
    Control->BeginDocumentRendering();
    TdxPageViewInfo* pageViewInfo = View.PageViewInfos().First();
    const TdxColumn* column = pageViewInfo->Page()->Areas()[0]->Columns()[0];
    const TRect row = column->Rows()[ARow]->Bounds();
    const TPoint point = View.CreatePhysicalPoint(
        *pageViewInfo, TPoint{row.Left + AColumn * 10 + 3, row.Top + row.Height() / 2});
    Control->EndDocumentRendering();
    return point;
  }
  void Press(const TPoint& APoint, TShiftState AShift = LeftButton) {
    Mouse().MouseDown(TMouseButton::mbLeft, AShift, APoint.X, APoint.Y);
  }
  void Release(const TPoint& APoint) {
    Mouse().MouseUp(TMouseButton::mbLeft, TShiftState{}, APoint.X, APoint.Y);
  }
  void Click(const TPoint& APoint) {
    Press(APoint);
    Release(APoint);
  }
  void DragTo(const TPoint& APoint) { Mouse().MouseMove(LeftButton, APoint.X, APoint.Y); }
  void ExpectSelection(int32_t AStart, int32_t AEnd, const char* AWhat) {
    EXPECT_EQ(Selection().Start(), AStart) << AWhat;
    EXPECT_EQ(Selection().End(), AEnd) << AWhat;
  }

  TdxMouseWindowDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  TdxMouseView View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

// "word " 30 times: a row of 100 characters, then one of 50 and the mark; then "second line".
String Document() { return RepeatedWordParagraphs(1, 30) + u"\rsecond paragraph"; }

TEST_F(TdxMouseGesturesTest, AClickPlacesTheCaretAndDoubleAndTripleClicksSelectWordAndParagraph) {
  Show(Document());
  Click(At(0, 12));
  ExpectSelection(12, 12, "a click");
  Click(At(0, 12));
  ExpectSelection(10, 15, "a double click selects the word and its space");
  Click(At(0, 12));
  ExpectSelection(0, 151, "a triple click selects the paragraph with its mark");
  Click(At(0, 12));
  ExpectSelection(12, 12, "a fourth press starts a new series");
}

TEST_F(TdxMouseGesturesTest, PressMoveAndReleaseSelectsTheRangeBetween) {
  Show(Document());
  Press(At(0, 3));
  DragTo(TPoint{At(0, 3).X + 1, At(0, 3).Y + 1});  // within the drag rectangle: still a click
  ExpectSelection(3, 3, "a move inside the drag rectangle");
  DragTo(At(0, 41));
  ExpectSelection(3, 41, "dragging right");
  DragTo(At(1, 7));
  ExpectSelection(3, 107, "dragging onto the next row");
  Release(At(1, 7));
  ExpectSelection(3, 107, "the release keeps the selection");
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr)
      << "back to the default state";
  DragTo(At(0, 60));
  ExpectSelection(3, 107, "a move without the button changes nothing");
}

TEST_F(TdxMouseGesturesTest, ADoubleClickDragExtendsByWholeWordsBothWays) {
  Show(Document());
  Click(At(0, 22));
  Press(At(0, 22));  // the double click
  DragTo(At(0, 37));
  ExpectSelection(20, 40, "forward: from the first word's start to the end of the word under the mouse");
  DragTo(At(0, 6));
  ExpectSelection(25, 5, "backward: anchored at the first word's end");
  Release(At(0, 6));
}

TEST_F(TdxMouseGesturesTest, ThePressInsideTheSelectionPlacesTheCaretWhenReleasedWithoutMoving) {
  Show(Document());
  Selection().SetStart(10);
  Selection().SetEnd(30);
  Press(At(0, 15));
  ExpectSelection(10, 30, "the press keeps the selection: it may become a drag");
  Release(At(0, 15));
  ExpectSelection(15, 15, "released without moving it places the caret");
}

TEST_F(TdxMouseGesturesTest, SelectionBarSelectsLinesAndTripleClickThereSelectsAll) {
  Show(Document());
  Click(At(1, -5));
  ExpectSelection(100, 151, "a click left of the second row selects that row");
  // A line drag from the first row's bar down to the second row.
  Press(At(0, -5));
  Mouse().ClickTimer().Fire();  // not part of the earlier series
  ExpectSelection(0, 100, "the first row");
  DragTo(At(2, -5));
  EXPECT_EQ(Selection().NormalizedStart(), 0);
  EXPECT_GT(Selection().NormalizedEnd(), 151) << "the drag selects down to the paragraph below";
  Release(At(2, -5));
  Mouse().ClickTimer().Fire();
  const TPoint bar = At(0, -5);
  for (int i = 0; i < 3; ++i) Click(bar);
  ExpectSelection(0, Main().DocumentEndLogPosition() + 1, "a triple click in the selection bar selects all");
  Mouse().MouseMove(TShiftState{}, bar.X, bar.Y);
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::ReverseArrow) << "the bar shows the reversed arrow";
  Mouse().ClickTimer().Fire();
  Click(At(0, 3));
  const TPoint text = At(0, 30);
  Mouse().MouseMove(TShiftState{}, text.X, text.Y);
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::IBeam);
}

TEST_F(TdxMouseGesturesTest, RightClickMovesTheCaretOutsideTheSelectionAndKeepsItInside) {
  Show(Document());
  Selection().SetStart(10);
  Selection().SetEnd(30);
  TdxMouseEventArgs inside(TdxMouseButtons{TMouseButton::mbRight}, TShiftState{}, At(0, 20));
  EXPECT_TRUE(Mouse().DoContextPopupCore(inside));
  ExpectSelection(10, 30, "inside the selection");
  TdxMouseEventArgs outside(TdxMouseButtons{TMouseButton::mbRight}, TShiftState{}, At(0, 50));
  EXPECT_TRUE(Mouse().DoContextPopupCore(outside));
  ExpectSelection(50, 50, "outside it the caret moves");
}

TEST_F(TdxMouseGesturesTest, ShiftPressExtendsAndCtrlDragAddsARange) {
  Show(Document());
  Click(At(0, 5));
  Mouse().ClickTimer().Fire();
  SetKeyStateProvider([](uint16_t AKey) { return AKey == TdxVkShift; });
  Click(At(0, 47));
  ExpectSelection(5, 47, "Shift extends to the press");
  Mouse().ClickTimer().Fire();
  SetKeyStateProvider([](uint16_t AKey) { return AKey == TdxVkControl; });
  Press(At(0, 72));
  DragTo(At(0, 80));
  Release(At(0, 80));
  EXPECT_EQ(Selection().ItemCount(), 2) << "Ctrl adds a range";
  ExpectSelection(72, 80, "the added range");
  EXPECT_EQ(Selection().Items(0)->NormalizedStart(), 5);
}

TEST_F(TdxMouseGesturesTest, TheWheelScrollsTheViewAndADragPastTheBottomAutoScrolls) {
  Show(RepeatedWordParagraphs(600, 10));
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  const int64_t before = View.PageViewInfoGenerator().TopInvisibleHeight();
  Mouse().MouseWheel(TShiftState{}, -120, TPoint{100, 100});
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), before + 720) << "150 documents a notch";
  Mouse().MouseWheel(TShiftState{}, 120, TPoint{100, 100});
  Mouse().MouseWheel(TShiftState{}, 120, TPoint{100, 100});
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 0) << "never above the document";

  Press(At(0, 3));
  DragTo(TPoint{300, 2990});
  TdxAutoScroller& scroller = *Mouse().AutoScroller();
  ASSERT_TRUE(scroller.IsActive());
  ASSERT_NE(scroller.ActiveHotZone(), nullptr);
  Mouse().SetCursorClientPosition(TPoint{300, 2990});
  const int32_t selectedBefore = Selection().NormalizedEnd();
  scroller.Timer().Fire();
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 240)
      << "near the band's inner edge: 50 documents";
  EXPECT_GT(Selection().NormalizedEnd(), selectedBefore) << "the selection follows the scrolled text";
  Release(TPoint{300, 2990});
  EXPECT_FALSE(scroller.IsActive());
}

// Random presses, moves and releases against what the selection must be: never outside the
// document, and a release always ends the gesture.
TEST_F(TdxMouseGesturesTest, RandomGesturesKeepTheSelectionInsideTheDocument) {
  Show(Document() + u"\r" + RepeatedWordParagraphs(3, 25));
  std::mt19937 random(75);
  const int32_t end = Main().DocumentEndLogPosition() + 1;
  for (int step = 0; step < 200; ++step) {
    const TPoint point{static_cast<int32_t>(random() % 1400) - 100, static_cast<int32_t>(random() % 2000)};
    switch (random() % 4) {
      case 0:
        Press(point);
        break;
      case 1:
        DragTo(point);
        break;
      case 2:
        Release(point);
        EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
        break;
      default:
        Mouse().ClickTimer().Fire();
        break;
    }
    for (int32_t i = 0; i < Selection().ItemCount(); ++i) {
      ASSERT_GE(Selection().Items(i)->NormalizedStart(), 0) << step;
      ASSERT_LE(Selection().Items(i)->NormalizedEnd(), end) << step;
    }
  }
}

}  // namespace
