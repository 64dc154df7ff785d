// A table row split across two pages: the page after it shows only the rest of the cells that go
// on, so the positions of those cells lie inside the spans of both pages. A position is found on
// the page that shows it, and a point above a cell that has no text left on the page takes the
// text of the nearest cell that has.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/ViewHitTest.h"

namespace {

using SplitLevel = TdxLayoutDetailsLevel;

// Pages 1000 wide and 400 high in twips, margins of 100: ten rows of 20 a page. Eight paragraphs,
// then a row of three cells 200 wide from y 260: "a" (one row), 100 "b" (five rows of 20) and 80
// "c" (four rows). Page 0 shows "a", two rows of "b" and two of "c"; page 1 the other three rows of
// "b" and two of "c", then "end".
class TdxSplitTableRowTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 400, {100, 100, 100, 100});
    String text;
    for (int32_t i = 0; i < 8; ++i) text += u"p\r";
    text += u"a\r" + String(SecondCellLength(), u'b') + u"\r" + String(80, u'c') + u"\rend";
    Main().InsertPlainText(0, text);
    Table = Main().ConvertParagraphsToTable(8, 1, 3);
    ASSERT_NE(Table, nullptr);
    MakeCellsPlain(Table, 200);
    PlainParagraphs();
    Run = FormatFresh();
    TdxParagraphFinalFormatter(&Run->Layout).FormatPages(Run->Layout.Pages());
    ASSERT_GE(Run->Layout.Pages().Count(), 2);
  }
  virtual int32_t SecondCellLength() const { return 100; }
  // The log position of the n-th character of a cell's paragraph.
  int32_t InCell(int32_t ACell, int32_t AOffset) {
    const TdxTableCell* cell = Table->Rows()->First()->Cells()->Items(ACell);
    return Main().Paragraphs()->GetItem(cell->StartParagraphIndex())->LogPosition() + AOffset;
  }
  int32_t PageIndex(const TdxPage* APage) {
    for (int32_t i = 0; i < Run->Layout.Pages().Count(); ++i)
      if (Run->Layout.Pages()[i] == APage) return i;
    return -1;
  }
  std::unique_ptr<TdxRichEditHitTestResult> HitTest(int32_t APage, const TPoint& APoint,
                                                    TdxHitTestAccuracy AAccuracy = 0) {
    TdxRichEditHitTestRequest request(&Main());
    request.LogicalPoint = APoint;
    request.DetailsLevel = SplitLevel::Character;
    request.Accuracy = AAccuracy;
    auto result = std::make_unique<TdxRichEditHitTestResult>(&Run->Layout, &Main());
    PerformHitTest(*Run->Controller.PageController(), Run->Layout.Pages()[APage], request, *result);
    return result;
  }

  TdxTable* Table = nullptr;
  std::unique_ptr<TdxFormattingRun> Run;
};

TEST_F(TdxSplitTableRowTest, APositionIsFoundOnThePageThatShowsItsRow) {
  struct TCase {
    const char* Name;
    int32_t Position;
    int32_t Page;
  };
  // "b" rows hold characters 0-19, 20-39 on page 0 and 40-99 on page 1; "c" 0-39 and 40-79.
  const std::vector<TCase> cases = {
      {"the first cell", InCell(0, 0), 0},
      {"the second cell on the first page", InCell(1, 25), 0},
      {"the second cell on the next page", InCell(1, 45), 1},
      {"the second cell's mark", InCell(1, 100), 1},
      {"the third cell on the first page", InCell(2, 30), 0},
      {"the third cell on the next page", InCell(2, 50), 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentLayoutPosition position(&Run->Layout, c.Position, &Main());
    ASSERT_TRUE(position.Update(Run->Layout.Pages(), SplitLevel::Character));
    EXPECT_EQ(PageIndex(position.Page()), c.Page);
    ASSERT_NE(position.Row(), nullptr);
    EXPECT_LE(position.Row()->GetFirstPosition(&Main()).LogPosition(), c.Position);
    EXPECT_GE(position.Row()->GetLastPosition(&Main()).LogPosition(), c.Position);
    EXPECT_EQ(position.Character()->GetFirstPosition(&Main()).LogPosition(), c.Position);
  }
}

TEST_F(TdxSplitTableRowTest, APointOverACellWithNoTextLeftOnThePageTakesTheNearestCellsText) {
  // Page 1, the first row (y 100-120): over "a"'s cell, whose text ended on page 0, and to the
  // right of the table, beside the third cell.
  struct TCase {
    const char* Name;
    TPoint Point;
    int32_t Cell;
  };
  for (const TCase& c : {TCase{"over the first cell", {150, 110}, 1}, TCase{"in the margin", {50, 110}, 1},
                         TCase{"right of the table", {800, 110}, 2}}) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TdxRichEditHitTestResult> result = HitTest(1, c.Point);
    ASSERT_TRUE(result->IsValid(SplitLevel::Character));
    ASSERT_NE(result->TableCell(), nullptr);
    EXPECT_EQ(result->TableCell()->Cell(), Table->Rows()->First()->Cells()->Items(c.Cell));
    EXPECT_EQ(result->Row()->GetCellViewInfo(), result->TableCell());
    EXPECT_EQ(result->Row()->Bounds().Top, 100);
  }
  // A request that wants the cell under the point exactly still gets none.
  std::unique_ptr<TdxRichEditHitTestResult> strict =
      HitTest(1, {150, 110}, TdxHitTestAccuracyFlags::ExactTableCell);
  EXPECT_FALSE(strict->IsValid(SplitLevel::Row));
}

// The second cell 500 "b" long (25 rows): two rows on page 0, ten filling pages 1 and 2, three on
// page 3. A position is found on the page whose rows show it, however many pages the row spans.
class TdxSplitTableRowOverPagesTest : public TdxSplitTableRowTest {
 protected:
  int32_t SecondCellLength() const override { return 500; }
};

TEST_F(TdxSplitTableRowOverPagesTest, APositionIsFoundOnThePageThatShowsItsRow) {
  ASSERT_GE(Run->Layout.Pages().Count(), 4);
  for (const auto& [offset, page] : std::vector<std::pair<int32_t, int32_t>>{
           {10, 0}, {45, 1}, {230, 1}, {245, 2}, {430, 2}, {445, 3}, {499, 3}}) {
    SCOPED_TRACE(offset);
    TdxDocumentLayoutPosition position(&Run->Layout, InCell(1, offset), &Main());
    ASSERT_TRUE(position.Update(Run->Layout.Pages(), SplitLevel::Character));
    EXPECT_EQ(PageIndex(position.Page()), page);
    EXPECT_EQ(position.Character()->GetFirstPosition(&Main()).LogPosition(), InCell(1, offset));
  }
}

}  // namespace
