#include <gtest/gtest.h>

#include <vector>

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/FormattingRun.h"

namespace {

// Four paragraphs "aaaa", "bbbb", "cccc", "dddd", one page each: a page holds one area, one
// column and one row of a text box and the paragraph mark's box.
class DocumentLayoutPositionTest : public ::testing::Test {
 protected:
  DocumentLayoutPositionTest() {
    TdxPieceTable& table = Table();
    table.InsertText(0, u"aaaabbbbccccdddd");
    for (int32_t at : {4, 9, 14}) table.InsertParagraph(at);
    for (int32_t p = 0; p < table.Paragraphs()->Count(); ++p) {
      const TdxParagraph* paragraph = table.Paragraphs()->GetItem(p);
      auto* page = new TdxPage();
      Layout.Pages().Add(page);
      auto* area = new TdxPageArea(table.ContentType(), Model.GetSection(0));
      page->Areas().Add(area);
      auto* column = new TdxColumn();
      area->Columns().Add(column);
      auto* row = new TdxRow();
      column->Rows().Add(row);
      auto* text = new TdxTextBox();
      text->SetStartPos(TdxFormatterPosition(paragraph->FirstRunIndex(), 0, 0));
      text->SetEndPos(TdxFormatterPosition(paragraph->FirstRunIndex(), 3, 0));
      row->Boxes().Add(text);
      auto* mark = new TdxParagraphMarkBox();
      mark->SetStartPos(TdxFormatterPosition(paragraph->LastRunIndex(), 0, 0));
      row->Boxes().Add(mark);
    }
  }

  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxPage* PageAt(int32_t AIndex) { return Layout.Pages()[AIndex]; }
  TdxRow* RowOn(int32_t APage) { return PageAt(APage)->Areas()[0]->Columns()[0]->Rows()[0]; }

  TdxDocumentModel Model;
  TdxDocumentLayout Layout{&Model, nullptr};
};

}  // namespace

TEST_F(DocumentLayoutPositionTest, FindsThePageRowAndBoxOfAPosition) {
  ASSERT_EQ(Table().Paragraphs()->Count(), 4);
  ASSERT_EQ(Table().Paragraphs()->GetItem(1)->LogPosition(), 5);
  struct Case {
    int32_t LogPosition;
    int32_t Page;
    int32_t Box;
  };
  // 5, 10 and 15 are the first positions of their pages, right after the previous page's mark.
  const std::vector<Case> cases = {{0, 0, 0}, {3, 0, 0},  {4, 0, 1},  {5, 1, 0},
                                   {9, 1, 1}, {10, 2, 0}, {15, 3, 0}, {19, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.LogPosition);
    TdxDocumentLayoutPosition position(&Layout, c.LogPosition, &Table());
    ASSERT_TRUE(position.Update(Layout.Pages(), TdxLayoutDetailsLevel::Box));
    EXPECT_EQ(position.DetailsLevel(), TdxLayoutDetailsLevel::Box);
    EXPECT_EQ(position.Page(), PageAt(c.Page));
    EXPECT_EQ(position.PageArea(), PageAt(c.Page)->Areas()[0]);
    EXPECT_EQ(position.Column(), PageAt(c.Page)->Areas()[0]->Columns()[0]);
    EXPECT_EQ(position.TableCell(), nullptr);
    EXPECT_EQ(position.Row(), RowOn(c.Page));
    EXPECT_EQ(position.Box(), RowOn(c.Page)->Boxes()[c.Box]);
  }
}

TEST_F(DocumentLayoutPositionTest, APositionAfterTheLayoutIsFoundOnlyWithTheLastAvailable) {
  TdxDocumentLayoutPosition beyond(&Layout, 25, &Table());
  EXPECT_FALSE(beyond.Update(Layout.Pages(), TdxLayoutDetailsLevel::Page));
  EXPECT_EQ(beyond.DetailsLevel(), TdxLayoutDetailsLevel::None);

  // A position past the laid-out text: the search falls back level by level to the last item.
  struct LastPosition : TdxDocumentLayoutPosition {
    using TdxDocumentLayoutPosition::TdxDocumentLayoutPosition;
    bool Last = false;
    bool GetUseLastAvailablePosition() const override { return Last; }
    void SetUseLastAvailablePosition(bool AValue) override { Last = AValue; }
  };
  LastPosition last(&Layout, 25, &Table());
  ASSERT_TRUE(last.Update(Layout.Pages(), TdxLayoutDetailsLevel::Box, true));
  EXPECT_EQ(last.Page(), PageAt(3));
  EXPECT_EQ(last.Row(), RowOn(3));
  EXPECT_EQ(last.Box(), RowOn(3)->Boxes()[1]);

  TdxDocumentLayout empty(&Model, nullptr);
  TdxDocumentLayoutPosition nothing(&empty, 0, &Table());
  EXPECT_FALSE(nothing.Update(empty.Pages(), TdxLayoutDetailsLevel::Row));
}

TEST_F(DocumentLayoutPositionTest, UpdateKeepsWhatIsValidAndContinuesFromIt) {
  TdxDocumentLayoutPosition position(&Layout, 12, &Table());
  ASSERT_TRUE(position.Update(Layout.Pages(), TdxLayoutDetailsLevel::Row));
  EXPECT_EQ(position.DetailsLevel(), TdxLayoutDetailsLevel::Row);
  EXPECT_EQ(position.Box(), nullptr);
  // A shallower request does nothing; a deeper one starts from the stored row, not the position.
  position.SetRow(RowOn(0));
  EXPECT_TRUE(position.Update(Layout.Pages(), TdxLayoutDetailsLevel::Column));
  EXPECT_EQ(position.Row(), RowOn(0));
  position.SetLogPosition(1);
  ASSERT_TRUE(position.Update(Layout.Pages(), TdxLayoutDetailsLevel::Box));
  EXPECT_EQ(position.Page(), PageAt(2));
  EXPECT_EQ(position.Box(), RowOn(0)->Boxes()[0]);

  // A copy up to the column keeps the page, area and column only.
  TdxDocumentLayoutPosition copy(&Layout, 12, &Table());
  copy.CopyFrom(position, TdxLayoutDetailsLevel::Column);
  EXPECT_EQ(copy.DetailsLevel(), TdxLayoutDetailsLevel::Column);
  EXPECT_EQ(copy.Page(), PageAt(2));
  EXPECT_EQ(copy.Row(), nullptr);
  ASSERT_TRUE(copy.Update(Layout.Pages(), TdxLayoutDetailsLevel::Box));
  EXPECT_EQ(copy.Box(), RowOn(2)->Boxes()[0]);

  std::unique_ptr<TdxDocumentLayoutPosition> clone = position.Clone();
  EXPECT_EQ(clone->DetailsLevel(), TdxLayoutDetailsLevel::Box);
  EXPECT_EQ(clone->Row(), RowOn(0));
  EXPECT_EQ(clone->LogPosition(), 1);
  position.Invalidate();
  EXPECT_FALSE(position.IsValid(TdxLayoutDetailsLevel::Page));
}

namespace {

// One row "abc def" laid out by the engine: its detail rows come from the measurer double, ten
// units per character from the box's left.
class DocumentLayoutCharacterTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 1000);
    Main().InsertText(0, u"abc def");
    PlainParagraphs();
    Run = FormatFresh();
  }
  TdxRow* FirstRow() { return Run->Layout.Pages()[0]->Areas()[0]->Columns()[0]->Rows()[0]; }

  std::unique_ptr<TdxFormattingRun> Run;
};

}  // namespace

TEST_F(DocumentLayoutCharacterTest, FindsTheCharacterBoxOfAPosition) {
  TdxRow* row = FirstRow();
  struct Case {
    int32_t LogPosition;
    int32_t Left;  // of the character, from the row's left
  };
  // "abc" is one box, the space another, "def" a third; the mark ends the row.
  for (const Case& c : std::vector<Case>{{0, 0}, {2, 20}, {3, 30}, {4, 40}, {6, 60}, {7, 70}}) {
    SCOPED_TRACE(c.LogPosition);
    std::unique_ptr<TdxDocumentLayoutPosition> position =
        Run->Layout.CreateLayoutPosition(&Main(), c.LogPosition, -1);
    ASSERT_TRUE(position->Update(Run->Layout.Pages(), TdxLayoutDetailsLevel::Character));
    EXPECT_EQ(position->DetailsLevel(), TdxLayoutDetailsLevel::Character);
    ASSERT_NE(position->Character(), nullptr);
    EXPECT_EQ(position->Character()->Bounds().Left - row->Bounds().Left, c.Left);
    EXPECT_EQ(position->Character()->Bounds().Width(), 10);
    // A character's bounds take the row's height, its tight bounds the measured one.
    EXPECT_EQ(position->Character()->Bounds().Top, row->Bounds().Top);
    EXPECT_EQ(position->Character()->Bounds().Bottom, row->Bounds().Bottom);
    EXPECT_EQ(position->Row(), row);
    // The character outlives the detail row it was found in, and so does a copy's.
    std::unique_ptr<TdxDocumentLayoutPosition> copy = position->Clone();
    position.reset();
    EXPECT_EQ(copy->Character()->Bounds().Left - row->Bounds().Left, c.Left);
  }
}

TEST_F(DocumentLayoutCharacterTest, DetailRowsSuspendTheFormattingUnlessSuppressed) {
  int32_t before = 0;
  int32_t after = 0;
  Run->Layout.OnBeforeCreateDetailRow.Subscribe([&](TdxDocumentLayout*) { ++before; });
  Run->Layout.OnAfterCreateDetailRow.Subscribe([&](TdxDocumentLayout*) { ++after; });
  TdxRow* row = FirstRow();
  // The whole row: its three boxes' seven characters and the mark.
  EXPECT_EQ(Run->Layout.CreateDetailRow(row)->Characters().Count(), 8);
  EXPECT_EQ(Run->Layout.CreateDetailRowForBox(row, row->Boxes()[2], false)->Characters().Count(), 3);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);
  EXPECT_EQ(Run->Layout.CreateDetailRowForBox(row, row->Boxes()[0], true)->Characters().Count(), 3);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);

  // A position that asks for characters while the box is already found continues from it; one
  // whose box is found but holds no character stops at the box.
  TdxDocumentLayoutPosition position(&Run->Layout, 5, &Main());
  position.SetSuppressSuspendFormatting(true);
  ASSERT_TRUE(position.Update(Run->Layout.Pages(), TdxLayoutDetailsLevel::Box));
  EXPECT_EQ(position.Character(), nullptr);
  ASSERT_TRUE(position.Update(Run->Layout.Pages(), TdxLayoutDetailsLevel::Character));
  EXPECT_EQ(position.Character()->StartPos().Offset, 5);
  EXPECT_EQ(before, 2);
  TdxDocumentLayout bare(&Model, nullptr);
  EXPECT_TRUE(bare.CreateDetailRow(row)->Characters().Empty());
  position.Invalidate();
  position.SetLogPosition(2);
  ASSERT_TRUE(position.Update(Run->Layout.Pages(), TdxLayoutDetailsLevel::Box));
  TdxDocumentLayoutPosition onBare(&bare, 2, &Main());
  onBare.CopyFrom(position);
  EXPECT_FALSE(onBare.Update(Run->Layout.Pages(), TdxLayoutDetailsLevel::Character));
  EXPECT_EQ(onBare.DetailsLevel(), TdxLayoutDetailsLevel::Box);
}

TEST_F(TdxTwipLayoutFixture, APositionKeepsItsTableRowAndTheRowsTableAlive) {
  SetPage(1000, 1000);
  Main().InsertPlainText(0, u"a\rb\rc\rd");
  PlainParagraphs();
  Main().ConvertParagraphsToTable(1, 1, 2);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  TdxColumn* column = run->Layout.Pages()[0]->Areas()[0]->Columns()[0];
  ASSERT_NE(column->InnerTables(), nullptr);
  TdxTableViewInfo* table = column->InnerTables()->GetItem(0);
  TdxTableRowViewInfoBase* row = table->Rows().First();
  TdxDocumentLayoutPosition position(&run->Layout, 0, &Main());
  position.SetTableRow(row);
  std::unique_ptr<TdxDocumentLayoutPosition> copy = position.Clone();
  position.SetTableRow(nullptr);
  // The layout goes; the copy's row and its table stay readable until the copy lets go.
  run.reset();
  EXPECT_EQ(copy->TableRow(), row);
  EXPECT_EQ(copy->TableRow()->TableViewInfo(), table);
  EXPECT_EQ(copy->TableRow()->TableViewInfo()->Rows().First(), row);
  EXPECT_EQ(copy->TableRow()->Cells().Count(), 2);
}
