#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "richedit/commands/CaretVisibilityCommands.h"
#include "richedit/commands/LineMovementCommands.h"
#include "richedit/commands/PageMovementCommands.h"
#include "richedit/commands/PlaceCaretCommands.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/ScrollBarDouble.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/ScrollControllers.h"

namespace {

const TShiftState LineShift{TShiftStateItem::ssShift};
const TShiftState LineCtrl{TShiftStateItem::ssCtrl};
const TShiftState LineCtrlShift{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift};
constexpr uint16_t VkPrior = 33;
constexpr uint16_t VkNext = 34;
constexpr uint16_t VkEnd = 35;
constexpr uint16_t VkHome = 36;
constexpr uint16_t VkUp = 38;
constexpr uint16_t VkRight = 39;
constexpr uint16_t VkDown = 40;

class TdxLineMovementView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
  // A view that has run out of pages to show: regenerating shows nothing new.
  void GeneratePages() override {
    if (!PagesRunOut) TdxPageBasedRichEditView::GeneratePages();
  }
  bool PagesRunOut = false;
};

// A real inner control over a document of fixed-width characters (10 twips each, pages 1000 twips
// wide: a row holds 100 characters), laid out for a view of its own.
class TdxLineMovementCommandsTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 1000);
    Control = StartFixedWidthControl(Owner, Model, Window, Fonts->Fixed().CharWidth);
    View.SetBounds(TRect{0, 0, 400, 300});
  }
  void TearDown() override { StopFixedWidthControl(Control, Window); }

  void Show(const String& AText) {
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
    Control->SetActiveView(&View);
    // A paint of the first screen, as the window would do it.
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    // Every page laid out, so that page counts and rows do not depend on the formatter thread.
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  // Through a caret move, as the user would get there, so that the caret remembers its X.
  void PlaceCaret(int32_t APosition) {
    Selection().SetStart(std::max(APosition - 1, 0));
    Selection().SetEnd(std::max(APosition - 1, 0));
    Press(APosition > 0 ? VkRight : VkHome);
    ASSERT_EQ(Selection().End(), APosition);
  }
  void Press(uint16_t AKey, TShiftState AShift = {}) { PressNavigationKey(*Control, AKey, AShift); }
  // The first log position of the rows of a page's first column, in order.
  std::vector<int32_t> RowStarts(int32_t APageIndex) {
    TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
    formatter.BeginDocumentRendering();
    std::vector<int32_t> starts;
    TdxPage* page = Control->DocumentLayout()->Pages()[APageIndex];
    const TdxColumn* column = page->Areas()[0]->Columns()[0];
    for (int32_t i = 0; i < column->Rows().Count(); ++i)
      starts.push_back(column->Rows()[i]->GetFirstPosition(&Main()).LogPosition());
    formatter.EndDocumentRendering();
    return starts;
  }
  int32_t PageCount() {
    TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
    formatter.BeginDocumentRendering();
    formatter.EndDocumentRendering();
    formatter.BeginDocumentUpdate();
    const int32_t count = Control->DocumentLayout()->Pages().Count();
    formatter.EndDocumentUpdate();
    return count;
  }

  // The caret row's rectangle on the screen (the caret brought up to date first).
  TRect CaretRowOnScreen() {
    Control->BeginDocumentRendering();
    TdxCaretPosition& caret = *View.CaretPosition();
    TRect result;
    if (caret.Update(TdxLayoutDetailsLevel::Row) && caret.PageViewInfo())
      result = View.CreatePhysicalRectangle(*caret.PageViewInfo(), caret.Position().Row()->Bounds());
    Control->EndDocumentRendering();
    return result;
  }
  void ExpectCaretRowInView(const char* AWhat) {
    const TRect row = CaretRowOnScreen();
    EXPECT_GT(row.Height(), 0) << AWhat;
    EXPECT_GE(row.Top, View.Bounds().Top) << AWhat;
    EXPECT_LE(row.Bottom, View.Bounds().Bottom) << AWhat;
  }
  void SetSelectionDirectly(int32_t APosition) {
    Selection().SetStart(APosition);
    Selection().SetEnd(APosition);
  }

  // A click at AX (layout units of the first page) halfway down row ARow of its first column.
  void Click(int32_t AX, int32_t ARow, bool AExtend) {
    Control->BeginDocumentRendering();
    TdxPageViewInfo* pageViewInfo = View.PageViewInfos().First();
    const TdxColumn* column = pageViewInfo->Page()->Areas()[0]->Columns()[0];
    const TRect row = column->Rows()[ARow]->Bounds();
    const TPoint point = View.CreatePhysicalPoint(*pageViewInfo, TPoint{AX, row.Top + row.Height() / 2});
    Control->EndDocumentRendering();
    std::unique_ptr<TdxPlaceCaretToPhysicalPointCommand> command =
        AExtend ? std::make_unique<TdxExtendSelectionToPhysicalPointCommand>(&Window)
                : std::make_unique<TdxPlaceCaretToPhysicalPointCommand>(&Window);
    command->SetPhysicalPoint(point);
    command->Execute();
  }

  TdxRichEditControlDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  TdxLineMovementView View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

// 30 words of five characters: a row of 100 characters, then one of 50 and the mark.
String WrappedParagraph() { return RepeatedWordParagraphs(1, 30); }

TEST_F(TdxLineMovementCommandsTest, HomeAndEndGoToTheCaretRowsEnds) {
  Show(WrappedParagraph() + u"\rab" + String(1, u'\v') + u"cd");
  struct Case {
    int32_t Caret;
    uint16_t Key;
    int32_t Expected;
  };
  // 0..99 first row, 100..149 second (151 is "ab", 153 the line break, 154 "cd").
  for (const Case& c : {Case{105, VkHome, 100}, Case{5, VkHome, 0}, Case{0, VkHome, 0},
                        // a wrapped row's end puts the caret after its last character
                        Case{5, VkEnd, 100},
                        // a row ending in the paragraph mark or a line break stops before it
                        Case{105, VkEnd, 150}, Case{151, VkEnd, 153}, Case{155, VkEnd, 156}}) {
    PlaceCaret(c.Caret);
    Press(c.Key);
    EXPECT_EQ(Selection().Start(), c.Expected) << c.Caret << " key " << c.Key;
    EXPECT_EQ(Selection().End(), c.Expected) << c.Caret << " key " << c.Key;
  }
  PlaceCaret(5);
  Press(VkEnd, LineShift);
  EXPECT_EQ(Selection().Start(), 5);
  EXPECT_EQ(Selection().End(), 100);
  Press(VkHome, LineShift);
  EXPECT_EQ(Selection().End(), 0) << "the caret is drawn at the first row's end, so it stays on that row";
  PlaceCaret(5);
  Press(VkHome, LineShift);
  EXPECT_EQ(Selection().Start(), 5);
  EXPECT_EQ(Selection().End(), 0);
}

TEST_F(TdxLineMovementCommandsTest, UpAndDownKeepTheColumnAndStopAtTheDocumentEnds) {
  Show(WrappedParagraph() + u"\r" + WrappedParagraph());
  PlaceCaret(7);
  Press(VkDown);
  EXPECT_EQ(Selection().End(), 107);
  Press(VkDown);
  EXPECT_EQ(Selection().End(), 151 + 7) << "the next paragraph's first row";
  Press(VkUp);
  EXPECT_EQ(Selection().End(), 107);
  Press(VkUp);
  Press(VkUp);
  EXPECT_EQ(Selection().End(), 7) << "up from the first row keeps the caret";
  EXPECT_EQ(Selection().Length(), 0);

  // Right of the second paragraph's short last row the caret stops before the mark.
  PlaceCaret(151 + 80);
  Press(VkDown);
  EXPECT_EQ(Selection().End(), 301);
  Press(VkDown);
  EXPECT_EQ(Selection().End(), 301) << "down from the last row keeps the caret";
  PlaceCaret(290);
  Press(VkDown, LineShift);
  EXPECT_EQ(Selection().Start(), 290);
  EXPECT_EQ(Selection().End(), 301) << "extending from the last row takes the rest of the paragraph";

  PlaceCaret(3);
  Press(VkDown, LineShift);
  Press(VkDown, LineShift);
  EXPECT_EQ(Selection().Start(), 3);
  EXPECT_EQ(Selection().End(), 151 + 3);
  Press(VkUp, LineShift);
  EXPECT_EQ(Selection().Start(), 3);
  EXPECT_EQ(Selection().End(), 103);
  PlaceCaret(104);
  Press(VkUp, LineShift);
  EXPECT_EQ(Selection().End(), 4);
  EXPECT_EQ(Selection().Start(), 104);
}

TEST_F(TdxLineMovementCommandsTest, DownFromAPagesLastRowEntersTheNextPageAtTheSameColumn) {
  Show(RepeatedWordParagraphs(200, 10));
  ASSERT_GT(PageCount(), 2);
  const std::vector<int32_t> first = RowStarts(0);
  const std::vector<int32_t> second = RowStarts(1);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  PlaceCaret(first.back() + 3);
  Press(VkDown);
  EXPECT_EQ(Selection().End(), second.front() + 3);
  Press(VkUp);
  EXPECT_EQ(Selection().End(), first.back() + 3);

  // Far off screen: the last page's first row and back.
  const int32_t last = PageCount() - 1;
  const std::vector<int32_t> lastRows = RowStarts(last);
  const std::vector<int32_t> beforeRows = RowStarts(last - 1);
  PlaceCaret(lastRows.front() + 6);
  Press(VkUp);
  EXPECT_EQ(Selection().End(), beforeRows.back() + 6);
}

TEST_F(TdxLineMovementCommandsTest, CaretMovesKeepTheCaretRowInsideTheView) {
  Show(RepeatedWordParagraphs(200, 10));
  const std::vector<int32_t> first = RowStarts(0);
  ASSERT_GT(PageCount(), 3);
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 0);

  // Down row by row past the bottom of the view: each new row is scrolled in at the bottom.
  PlaceCaret(2);
  int64_t previousTop = 0;
  bool scrolled = false;
  for (int32_t i = 0; i < 40; ++i) {
    Press(VkDown);
    ExpectCaretRowInView("after Down");
    const int64_t top = View.PageViewInfoGenerator().TopInvisibleHeight();
    EXPECT_GE(top, previousTop);
    if (top > previousTop) {
      scrolled = true;
      EXPECT_EQ(CaretRowOnScreen().Bottom, View.Bounds().Bottom)
          << "the row's bottom meets the view's bottom";
    }
    previousTop = top;
  }
  EXPECT_TRUE(scrolled);

  // Up to the document start: the first row's top meets the view's top.
  Press(VkHome, TShiftState{TShiftStateItem::ssCtrl});
  ExpectCaretRowInView("after Ctrl+Home");
  EXPECT_EQ(CaretRowOnScreen().Top, View.Bounds().Top) << "the row's top meets the view's top";

  // A caret on a page far off screen: its page is brought on screen.
  const int32_t last = PageCount() - 1;
  SetSelectionDirectly(RowStarts(last).back() - 1);
  Press(VkRight);
  ExpectCaretRowInView("on the last page");
  EXPECT_GT(View.PageViewInfoGenerator().TopInvisibleHeight(), 0);
}

TEST_F(TdxLineMovementCommandsTest, ARelativeCaretPositionPutsTheRowInTheMiddleOfTheFreeHeight) {
  Show(RepeatedWordParagraphs(200, 10));
  PlaceCaret(RowStarts(1).front() + 4);
  ExpectCaretRowInView("on the second page");
  TdxEnsureCaretVisibleVerticallyCommand command(&Window);
  command.SetRelativeCaretPosition(0.5F);
  command.Execute();
  const TRect row = CaretRowOnScreen();
  const int32_t freeHeight = View.Bounds().Height() - row.Height();
  EXPECT_NEAR(row.Top - View.Bounds().Top, freeHeight / 2, 1);
  command.SetRelativeCaretPosition(7);
  EXPECT_EQ(command.RelativeCaretPosition(), 1.0F);
}

TEST_F(TdxLineMovementCommandsTest, ACaretRightOfANarrowViewScrollsItTwoThirdsIn) {
  View.SetBounds(TRect{0, 0, 300, 300});
  Show(WrappedParagraph());
  struct Seen {
    TRect Visible;
    TRect Caret;
    TRect Page;
    TRect Column;
  };
  auto look = [this] {
    Control->BeginDocumentRendering();
    TdxCaretPosition& caret = *View.CaretPosition();
    Seen seen;
    if (caret.Update(TdxLayoutDetailsLevel::Character)) {
      seen.Visible = View.CreateLogicalRectangle(*caret.PageViewInfo(), View.Bounds());
      seen.Caret = caret.CalculateCaretBounds();
      seen.Page = caret.Position().Page()->Bounds();
      seen.Column = caret.Position().Column()->Bounds();
    }
    Control->EndDocumentRendering();
    return seen;
  };
  PlaceCaret(5);
  EXPECT_EQ(View.PageViewInfoGenerator().LeftInvisibleWidth(), 0) << "inside the view nothing scrolls";

  SetSelectionDirectly(60);
  TdxEnsureCaretVisibleHorizontallyCommand(&Window).Execute();
  Seen seen = look();
  ASSERT_GT(seen.Visible.Width(), 0);
  EXPECT_EQ(seen.Visible.Left, seen.Caret.Left - seen.Visible.Width() * 2 / 3);

  // At the row's end the view stops at the page's right edge.
  Press(VkEnd);
  seen = look();
  EXPECT_EQ(seen.Visible.Right, seen.Page.Right);
  EXPECT_GE(seen.Caret.Left, seen.Visible.Left);

  // Back at the start: never left of the caret's column.
  Press(VkHome);
  seen = look();
  EXPECT_EQ(seen.Visible.Left, seen.Column.Left);
}

TEST_F(TdxLineMovementCommandsTest, WhenTheCaretsPageCannotBeShownNothingScrolls) {
  Show(RepeatedWordParagraphs(200, 10));
  const int32_t last = PageCount() - 1;
  const int32_t target = RowStarts(last).front();
  View.PagesRunOut = true;
  const int64_t top = View.PageViewInfoGenerator().TopInvisibleHeight();
  SetSelectionDirectly(target);
  TdxEnsureCaretVisibleVerticallyCommand(&Window).Execute();
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), top);
  EXPECT_EQ(Selection().End(), target);
  View.PagesRunOut = false;
  TdxEnsureCaretVisibleVerticallyCommand(&Window).Execute();
  ExpectCaretRowInView("once the page can be shown");
}

TEST_F(TdxLineMovementCommandsTest, AClickPutsTheCaretAtTheCharacterUnderThePoint) {
  Show(WrappedParagraph() + u"\rab");
  // Points of the first page in its layout units: rows 0..99 and 100..149 of the first paragraph.
  auto click = [this](int32_t AX, int32_t ARow, bool AExtend = false) { Click(AX, ARow, AExtend); };
  struct Case {
    int32_t X;
    int32_t Row;
    int32_t Expected;
  };
  for (const Case& c : {Case{72, 0, 7}, Case{72, 1, 107},
                        // right of a row that ends in its paragraph mark: before the mark
                        Case{900, 1, 150}, Case{900, 2, 153}}) {
    click(c.X, c.Row);
    EXPECT_EQ(Selection().Start(), c.Expected) << c.X << " in row " << c.Row;
    EXPECT_EQ(Selection().End(), c.Expected) << c.X << " in row " << c.Row;
  }
  click(72, 0);
  click(32, 1, true);
  EXPECT_EQ(Selection().Start(), 7);
  EXPECT_EQ(Selection().End(), 103);
  EXPECT_EQ(View.CaretPosition()->X(), 32) << "the caret remembers the point's X";

  // A point outside every page changes nothing.
  auto outside = std::make_unique<TdxPlaceCaretToPhysicalPointCommand>(&Window);
  outside->SetPhysicalPoint(TPoint{-500, -500});
  outside->Execute();
  EXPECT_EQ(Selection().Start(), 7);
  EXPECT_EQ(Selection().End(), 103);
}

TEST_F(TdxLineMovementCommandsTest, AClickRightOfAWrappedRowPutsTheCaretAfterItsLastCharacter) {
  // Words of seven characters: 14 to a row of 98, the row ending 20 units short of the page edge.
  String text;
  for (int32_t i = 0; i < 20; ++i) text += u"abcdef ";
  Show(text);
  Click(990, 0, false);
  EXPECT_EQ(Selection().Start(), 98);
  EXPECT_EQ(Selection().End(), 98);
  EXPECT_TRUE(Selection().UsePreviousBoxBounds()) << "drawn at the end of the first row";
  Click(990, 1, false);
  EXPECT_EQ(Selection().End(), 140) << "before the paragraph mark";
  Click(20, 1, false);
  Click(990, 0, true);
  EXPECT_EQ(Selection().Start(), 100);
  EXPECT_EQ(Selection().End(), 98) << "extending takes in the row's last character";
}

TEST_F(TdxLineMovementCommandsTest, CtrlPageKeysGoToTheStartOfTheNeighbouringPage) {
  Show(RepeatedWordParagraphs(200, 10));
  const int32_t last = PageCount() - 1;
  ASSERT_GT(last, 2);
  const int32_t end = Main().DocumentEndLogPosition();
  struct Case {
    int32_t Caret;
    uint16_t Key;
    TShiftState Shift;
    int32_t Start;
    int32_t End;
  };
  const int32_t second = RowStarts(1).front();
  const int32_t third = RowStarts(2).front();
  const int32_t lastStart = RowStarts(last).front();
  for (const Case& c :
       {Case{5, VkNext, LineCtrl, second, second}, Case{second + 5, VkNext, LineCtrl, third, third},
        Case{third + 5, VkPrior, LineCtrl, second, second}, Case{5, VkPrior, LineCtrl, 0, 0},
        // the last page has no next one: its own start, extending the document end
        Case{lastStart + 5, VkNext, LineCtrl, lastStart, lastStart},
        Case{lastStart + 5, VkNext, LineCtrlShift, lastStart + 5, end},
        Case{second + 5, VkPrior, LineCtrlShift, second + 5, RowStarts(0).front()}}) {
    PlaceCaret(c.Caret);
    Press(c.Key, c.Shift);
    EXPECT_EQ(Selection().Start(), c.Start) << c.Caret << " key " << c.Key;
    EXPECT_EQ(Selection().End(), c.End) << c.Caret << " key " << c.Key;
  }
}

TEST_F(TdxLineMovementCommandsTest, CtrlPageKeysShowTheCaretRowAnInchBelowTheTopOfTheView) {
  Show(RepeatedWordParagraphs(200, 10));
  ASSERT_GT(PageCount(), 3);
  // 72 points in the twips layout this view shows (its converter keeps points as they are).
  const auto inch = static_cast<int32_t>(std::lround(72 * View.ScaleFactor()));
  PlaceCaret(5);
  // The room the view shows above a page scrolled to its top.
  const int32_t gap = CaretRowOnScreen().Top - View.Bounds().Top;
  for (const auto& [key, page] :
       std::vector<std::pair<uint16_t, int32_t>>{{VkNext, 1}, {VkNext, 2}, {VkPrior, 1}}) {
    SCOPED_TRACE(page);
    Press(key, LineCtrl);
    ASSERT_EQ(Selection().End(), RowStarts(page).front());
    ExpectCaretRowInView("on the page moved to");
    // A plain move would bring the row in at an edge of the view; this one shows an inch above
    // it, or the page from its top when the row is nearer to it.
    Control->BackgroundFormatter()->BeginDocumentRendering();
    const int32_t rowTop =
        Control->DocumentLayout()->Pages()[page]->Areas()[0]->Columns()[0]->Rows()[0]->Bounds().Top;
    Control->BackgroundFormatter()->EndDocumentRendering();
    const auto below = static_cast<int32_t>(std::lround(rowTop * View.ScaleFactor()));
    const int32_t expected = below >= inch ? inch : gap + below;
    EXPECT_NEAR(CaretRowOnScreen().Top - View.Bounds().Top, expected, 1);
  }
}

TEST_F(TdxLineMovementCommandsTest, PageKeysScrollAScreenAndKeepTheCaretsPlaceOnIt) {
  Show(RepeatedWordParagraphs(200, 10));
  // Without a scroll bar there is no screen to turn: the document's ends.
  PlaceCaret(RowStarts(1).front() + 3);
  Press(VkNext);
  EXPECT_EQ(Selection().End(), Main().DocumentEndLogPosition());
  Press(VkPrior);
  EXPECT_EQ(Selection().End(), 0);

  ScrollBarDouble bar;
  View.SetScrollControllers(std::make_unique<TdxScreenRichEditViewVerticalScrollController>(
                                &View, &bar, std::make_shared<TdxScreenScrollBarAdapter>()),
                            nullptr);
  TdxRichEditViewVerticalScrollController& scroll = *View.VerticalScrollController();
  View.ActivateScrollControllers();
  Control->BeginDocumentRendering();
  scroll.UpdateScrollBar();
  Control->EndDocumentRendering();
  ASSERT_TRUE(bar.Enabled());

  PlaceCaret(3);
  const TRect before = CaretRowOnScreen();
  Press(VkNext);
  const int32_t down = Selection().End();
  EXPECT_GT(View.PageViewInfoGenerator().TopInvisibleHeight(), 0) << "the view turned a screen";
  EXPECT_GT(down, 3);
  EXPECT_EQ(Selection().Start(), down);
  EXPECT_EQ(CaretRowOnScreen().Top, before.Top) << "the caret keeps its place on the screen";
  EXPECT_EQ((down - 3) % 51, 0) << "and its column: each row is a paragraph of 51 characters";

  Press(VkNext, LineShift);
  EXPECT_EQ(Selection().Start(), down) << "Shift extends";
  EXPECT_GT(Selection().End(), down);

  Press(VkPrior);
  Press(VkPrior);
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 0);
  EXPECT_EQ(Selection().End(), 3) << "back where it started";
  Press(VkPrior);
  EXPECT_EQ(Selection().End(), 0) << "at the top the caret goes to the document's start";
  View.SetScrollControllers(nullptr, nullptr);  // before the bar goes
}

}  // namespace

namespace {

TEST_F(TdxLineMovementCommandsTest, UpAndDownGoToTheCellAboveAndBelow) {
  Main().InsertPlainText(0, u"before\ra\rb\rc\rd\rafter");
  ASSERT_NE(Main().ConvertParagraphsToTable(1, 2, 2), nullptr);
  PlainParagraphs();
  Control->SetActiveView(&View);
  Control->BeginDocumentRendering();
  Control->EndDocumentRendering();
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  const auto start = [&](int32_t AParagraph) {
    return Main().Paragraphs()->GetItem(AParagraph)->LogPosition();
  };
  struct TdxCase {
    const char* Name;
    int32_t From;
    uint16_t Key;
    int32_t ToParagraph;
  };
  for (const TdxCase& c :
       {TdxCase{"down from a", start(1), VkDown, 3}, TdxCase{"down from b", start(2), VkDown, 4},
        TdxCase{"up from c", start(3), VkUp, 1}, TdxCase{"up from d", start(4), VkUp, 2},
        TdxCase{"down out of the table", start(3), VkDown, 5},
        TdxCase{"up out of the table", start(2), VkUp, 0}}) {
    SCOPED_TRACE(c.Name);
    PlaceCaret(c.From);
    Press(c.Key);
    EXPECT_EQ(Main().FindParagraphIndex(Selection().End()), c.ToParagraph);
  }
}

}  // namespace

namespace {

// A 2 x 2 table between two long paragraphs, the caret's X over the second column when it stands
// past the paragraph's fiftieth character (the table's columns share the 1000 twips).
class TdxLineMovementInTablesTest : public TdxLineMovementCommandsTest {
 protected:
  void ShowTable(bool AMergeFirstColumn) {
    const String wide(60, u'x');
    Main().InsertPlainText(0, wide + u"\ra\rb\rc\rd\r" + wide);
    TdxTable* table = Main().ConvertParagraphsToTable(1, 2, 2);
    ASSERT_NE(table, nullptr);
    if (AMergeFirstColumn) {
      table->Rows()->Items(0)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
      table->Rows()->Items(1)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
    }
    PlainParagraphs();
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  }
  int32_t Start(int32_t AParagraph) { return Main().Paragraphs()->GetItem(AParagraph)->LogPosition(); }
  int32_t ParagraphAfter(int32_t AFrom, uint16_t AKey) {
    // Straight there: a Right key from the position before would skip the merged cell's text.
    SetSelectionDirectly(AFrom);
    Press(AKey);
    return Main().FindParagraphIndex(Selection().End());
  }
};

TEST_F(TdxLineMovementInTablesTest, ATableIsEnteredAtTheCellUnderTheCaret) {
  ShowTable(false);
  EXPECT_EQ(ParagraphAfter(55, VkDown), 2) << "down into the second column's cell";
  EXPECT_EQ(ParagraphAfter(5, VkDown), 1) << "down into the first column's cell";
  EXPECT_EQ(ParagraphAfter(Start(5) + 55, VkUp), 4) << "up into the second column's last cell";
  EXPECT_EQ(ParagraphAfter(Start(5) + 5, VkUp), 3);
}

TEST_F(TdxLineMovementInTablesTest, AVerticalMergeIsSteppedOverWhole) {
  ShowTable(true);
  EXPECT_EQ(ParagraphAfter(Start(2), VkDown), 4) << "beside the merge, the row below";
  EXPECT_EQ(ParagraphAfter(Start(1), VkDown), 5) << "down from the merged cell leaves the table";
  EXPECT_EQ(ParagraphAfter(Start(4), VkUp), 2);
}

// A 3 x 2 table of cells 300 twips wide ("aaaa" "bbbb" / "cccc" "dddd" / "eeee" "ffff"):
// Shift+Down grows the selection by the cells below in the caret's column.
TEST_F(TdxLineMovementInTablesTest, ShiftDownSelectsTheCellsBelowInTheSameColumn) {
  const String wide(60, u'x');
  Main().InsertPlainText(0, wide + u"\raaaa\rbbbb\rcccc\rdddd\reeee\rffff\r" + wide);
  TdxTable* table = Main().ConvertParagraphsToTable(1, 3, 2);
  ASSERT_NE(table, nullptr);
  table->ForEachCell([](TdxTableCell* ACell) {
    ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
    ACell->Properties()->PreferredWidth()->SetValue(300);
  });
  PlainParagraphs();
  Control->SetActiveView(&View);
  Control->BeginDocumentRendering();
  Control->EndDocumentRendering();
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  // The selected cells as "row:first-last" per table row.
  const auto selectedCells = [&] {
    std::vector<std::string> result;
    if (const auto* cells = dynamic_cast<const TdxSelectedCellsCollection*>(Selection().SelectedCells()))
      for (int32_t i = 0; i < cells->RowsCount(); ++i) {
        const TdxSelectedCellsIntervalInRow& row = *cells->GetItem(i);
        result.push_back(std::to_string(row.Row()->IndexInTable()) + ":" +
                         std::to_string(row.NormalizedStartCellIndex()) + "-" +
                         std::to_string(row.NormalizedEndCellIndex()));
      }
    return result;
  };
  using Cells = std::vector<std::string>;
  for (const int32_t column : {0, 1}) {
    SCOPED_TRACE(column);
    const std::string cell = std::to_string(column);
    PlaceCaret(Start(1 + column) + 1);
    Press(VkDown, LineShift);
    EXPECT_EQ(selectedCells(), (Cells{"0:" + cell + "-" + cell, "1:" + cell + "-" + cell}));
    // The caret now stands at the start of the cell after the last selected one (the next
    // column's, or the next row's first): the next move goes on from the selected cell.
    Press(VkDown, LineShift);
    EXPECT_EQ(selectedCells(),
              (Cells{"0:" + cell + "-" + cell, "1:" + cell + "-" + cell, "2:" + cell + "-" + cell}));
  }
  // A whole cell selected up to the next cell's start: Shift+Down takes the cell below it.
  PlaceCaret(Start(1));
  for (int i = 0; i < 5; ++i) Press(VkRight, LineShift);
  ASSERT_EQ(Selection().End(), Start(2));
  Press(VkDown, LineShift);
  EXPECT_EQ(selectedCells(), (Cells{"0:0-0", "1:0-0"}));
  // Up and Down without Shift still land at the caret's X in the cell above or below.
  PlaceCaret(Start(4) + 2);
  Press(VkUp);
  EXPECT_EQ(Selection().End(), Start(2) + 2);
}

TEST_F(TdxLineMovementCommandsTest, ASelectionEndingAtARowStartKeepsItsLastRowInView) {
  Show(RepeatedWordParagraphs(200, 10));
  const std::vector<int32_t> rows = RowStarts(0);
  ASSERT_GT(rows.size(), 10u);
  // The view scrolled so that the given row is its top row.
  const auto scrollToRow = [&](int32_t ARow) {
    PlaceCaret(rows[ARow]);
    const int32_t top = CaretRowOnScreen().Top - View.Bounds().Top;
    View.ScrollVertically(View.PageViewInfoGenerator().TopInvisibleHeight() +
                          static_cast<int64_t>(std::lround(top / View.ScaleFactor())));
    ASSERT_EQ(CaretRowOnScreen().Top, View.Bounds().Top);
  };
  // Where the last selected character's row (the fifth) stands on the screen.
  const auto lastSelectedRowTop = [&] {
    Control->BeginDocumentRendering();
    const std::unique_ptr<TdxCaretPosition> last =
        View.CaretPosition()->CreateExplicitCaretPosition(rows[5] - 1);
    TRect shown{0, -1000, 0, -1000};
    if (last->Update(TdxLayoutDetailsLevel::Row) && last->PageViewInfo())
      shown = View.CreatePhysicalRectangle(*last->PageViewInfo(), last->Position().Row()->Bounds());
    Control->EndDocumentRendering();
    return shown.Top;
  };
  // A caret at the sixth row's start on the view's top keeps the view.
  scrollToRow(5);
  const int64_t scrolled = View.PageViewInfoGenerator().TopInvisibleHeight();
  TdxEnsureCaretVisibleVerticallyCommand(&Window).Execute();
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), scrolled);
  // A selection of the rows above it ending there brings its last selected row into view, both
  // with the caret's row on the view's top and with the caret's row above the view.
  for (const int32_t topRow : {5, 9}) {
    scrollToRow(topRow);
    Selection().SetStart(rows[0]);
    Selection().SetEnd(rows[5]);
    TdxEnsureCaretVisibleVerticallyCommand(&Window).Execute();
    EXPECT_EQ(lastSelectedRowTop(), View.Bounds().Top) << "view from row " << topRow;
    EXPECT_GE(CaretRowOnScreen().Top, View.Bounds().Top) << "view from row " << topRow;
  }
  // With the last selected row already in view nothing scrolls.
  const int64_t shown = View.PageViewInfoGenerator().TopInvisibleHeight();
  TdxEnsureCaretVisibleVerticallyCommand(&Window).Execute();
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), shown);
}

}  // namespace
