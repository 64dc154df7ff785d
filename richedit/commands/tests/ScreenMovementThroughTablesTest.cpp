// Page Up and Page Down through a report whose tables split across pages: each press turns the
// view by a screen and the caret follows to the character at its place on the screen, into,
// through and out of tables and nested tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "richedit/commands/PageMovementCommands.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/ScrollBarDouble.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/ScrollControllers.h"

namespace {

constexpr uint16_t ScreenVkPrior = 33;
constexpr uint16_t ScreenVkNext = 34;
constexpr uint16_t ScreenVkRight = 39;

class TdxScreenMovementView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

class TdxScreenMovementThroughTablesTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 1000);
    Control = StartFixedWidthControl(Owner, Model, Window, Fonts->Fixed().CharWidth);
    View.SetBounds(TRect{0, 0, 1100, 300});
  }
  void TearDown() override {
    View.SetScrollControllers(nullptr, nullptr);
    StopFixedWidthControl(Control, Window);
  }

  void Show() {
    PlainParagraphs();
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    View.SetScrollControllers(std::make_unique<TdxScreenRichEditViewVerticalScrollController>(
                                  &View, &Bar, std::make_shared<TdxScreenScrollBarAdapter>()),
                              nullptr);
    View.ActivateScrollControllers();
    Control->BeginDocumentRendering();
    View.VerticalScrollController()->UpdateScrollBar();
    Control->EndDocumentRendering();
  }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  void Press(uint16_t AKey, TShiftState AShift = {}) { PressNavigationKey(*Control, AKey, AShift); }
  // The index of the layout page whose rows hold the caret; -1 when none does.
  int32_t CaretPage() {
    Control->BeginDocumentRendering();
    TdxDocumentLayout* layout = View.DocumentLayout();
    TdxDocumentLayoutPosition position(layout, Selection().End(), &Main());
    int32_t page = -1;
    if (position.Update(layout->Pages(), TdxLayoutDetailsLevel::Row))
      for (int32_t i = 0; i < layout->Pages().Count(); ++i)
        if (layout->Pages()[i] == position.Page()) page = i;
    Control->EndDocumentRendering();
    return page;
  }
  int32_t PageCount() {
    Control->BeginDocumentRendering();
    const int32_t count = View.DocumentLayout()->Pages().Count();
    Control->EndDocumentRendering();
    return count;
  }

  TdxRichEditControlDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  TdxScreenMovementView View{&Window};
  ScrollBarDouble Bar;
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

// Blocks of forty one-row paragraphs, each followed by a table of one row and three cells 300 twips
// wide: the first cell holds one paragraph, the other two thirty each. A page holds fifty rows, so
// every table row splits across two pages, and the page after shows only the rest of the second
// and third cells. Every other table has a 2 x 2 table nested at the start of its second cell.
void BuildReport(TdxPieceTable& AMain, int32_t ABlocks) {
  String text;
  for (int32_t b = 0; b < ABlocks; ++b) text += RepeatedWordParagraphs(40, 10) + u"\ra\rb\rc\r";
  text += RepeatedWordParagraphs(40, 10);
  AMain.InsertPlainText(0, text);
  const auto setWidth = [](TdxTableCell* ACell, int32_t AWidth) {
    ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
    ACell->Properties()->PreferredWidth()->SetValue(AWidth);
  };
  for (int32_t b = ABlocks - 1; b >= 0; --b) {
    TdxTable* table = AMain.ConvertParagraphsToTable(b * 43 + 40, 1, 3);
    ASSERT_NE(table, nullptr);
    table->ForEachCell([&](TdxTableCell* ACell) { setWidth(ACell, 300); });
    TdxTableCellCollection& cells = *table->Rows()->First()->Cells();
    String more;
    for (int32_t i = 0; i < 29; ++i) more += u"x\r";
    for (int32_t c : {2, 1})
      AMain.InsertPlainText(AMain.Paragraphs()->GetItem(cells.Items(c)->StartParagraphIndex())->LogPosition(),
                            more);
    if (b % 2 == 1) {
      TdxTable* nested = AMain.InsertTable(
          AMain.Paragraphs()->GetItem(cells.Items(1)->StartParagraphIndex())->LogPosition(), 2, 2);
      ASSERT_NE(nested, nullptr);
      nested->ForEachCell([&](TdxTableCell* ACell) { setWidth(ACell, 120); });
    }
  }
}

// The view one page and its gap tall: a screen down shows the next page where this one was, so
// the caret goes to the character at its place on the next page (in a cell, the cell's text
// nearest to it).
class TdxScreenMovementByPagesTest : public TdxScreenMovementThroughTablesTest {
 protected:
  void ShowReport() {
    BuildReport(Main(), 12);
    View.SetBounds(TRect{0, 0, 1100, 2500});
    Show();
    Control->BeginDocumentRendering();
    const TdxPageViewInfoCollection& pages = View.PageViewInfos();
    ASSERT_GE(pages.Count(), 2);
    const int32_t pitch = pages.Items(1)->ClientBounds().Top - pages.Items(0)->ClientBounds().Top;
    Control->EndDocumentRendering();
    View.SetBounds(TRect{0, 0, 1100, pitch});
    Control->BeginDocumentRendering();
    View.VerticalScrollController()->UpdateScrollBar();
    Control->EndDocumentRendering();
  }
  // Every fifth row of a page: text, the split table's cells, and the nested tables.
  std::vector<int32_t> SampleRowStarts(int32_t APage) {
    Control->BeginDocumentRendering();
    std::vector<int32_t> starts;
    const TdxColumn* column = View.DocumentLayout()->Pages()[APage]->Areas()[0]->Columns()[0];
    for (int32_t r = 0; r < column->Rows().Count(); r += 5)
      starts.push_back(column->Rows()[r]->GetFirstPosition(&Main()).LogPosition());
    Control->EndDocumentRendering();
    return starts;
  }
  // Through a caret move, as a user gets there, so that the caret remembers its X.
  void PlaceCaret(int32_t APosition) {
    Selection().SetStart(std::max(APosition - 1, 0));
    Selection().SetEnd(std::max(APosition - 1, 0));
    if (APosition > 0) Press(ScreenVkRight);
    ASSERT_EQ(Selection().End(), APosition);
  }
};

TEST_F(TdxScreenMovementByPagesTest, FromEveryRowOfEveryPageAPageKeyGoesToTheNeighbouringPage) {
  ASSERT_NO_FATAL_FAILURE(ShowReport());
  const int32_t pages = PageCount();
  ASSERT_GT(pages, 12);
  const TShiftState shift{TShiftStateItem::ssShift};
  struct TdxKeyCase {
    const char* Name;
    uint16_t Key;
    TShiftState Shift;
    int32_t PageStep;
  };
  for (const TdxKeyCase& key :
       {TdxKeyCase{"Page Down", ScreenVkNext, {}, 1}, TdxKeyCase{"Page Up", ScreenVkPrior, {}, -1},
        TdxKeyCase{"Shift+Page Down", ScreenVkNext, shift, 1},
        TdxKeyCase{"Shift+Page Up", ScreenVkPrior, shift, -1}})
    for (int32_t page = key.PageStep > 0 ? 0 : 1; page < (key.PageStep > 0 ? pages - 1 : pages); ++page)
      for (const int32_t start : SampleRowStarts(page)) {
        SCOPED_TRACE(testing::Message() << key.Name << " from page " << page << ", position " << start);
        ASSERT_NO_FATAL_FAILURE(PlaceCaret(start));
        ASSERT_EQ(CaretPage(), page);
        Press(key.Key, key.Shift);
        EXPECT_EQ(CaretPage(), page + key.PageStep);
        if (key.Shift.Contains(TShiftStateItem::ssShift))
          EXPECT_EQ(Selection().Start(), start) << "Shift extends from where the caret was";
        else
          EXPECT_EQ(Selection().Length(), 0);
      }
}

// From either end of the report, a press at a time: page after page to the other end, whichever
// column of the split tables the caret stands over.
TEST_F(TdxScreenMovementByPagesTest, PageDownWalksToTheEndAndPageUpBackToTheStart) {
  ASSERT_NO_FATAL_FAILURE(ShowReport());
  const int32_t pages = PageCount();
  const int32_t end = Main().DocumentEndLogPosition();
  // The caret over the first cell (the text's left edge), the second and the third.
  for (const int32_t column : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "over column " << column);
    // The first table starts at the forty-first paragraph.
    const TdxTableCell* cell =
        Main().Paragraphs()->GetItem(40)->GetCell()->Table()->Rows()->First()->Cells()->Items(column);
    ASSERT_NO_FATAL_FAILURE(
        PlaceCaret(Main().Paragraphs()->GetItem(cell->StartParagraphIndex())->LogPosition()));
    ASSERT_EQ(CaretPage(), 0);
    for (int32_t page = 1; page < pages; ++page) {
      Press(ScreenVkNext);
      ASSERT_EQ(CaretPage(), page) << "Page Down " << page;
    }
    Press(ScreenVkNext);
    EXPECT_EQ(Selection().End(), end) << "on the last page Page Down goes to the end";
    for (int32_t page = pages - 2; page >= 0; --page) {
      Press(ScreenVkPrior);
      ASSERT_EQ(CaretPage(), page) << "Page Up to page " << page;
    }
    Press(ScreenVkPrior);
    EXPECT_EQ(Selection().End(), 0);
  }
}

}  // namespace
