#include <gtest/gtest.h>

#include <vector>

#include "richedit/layout/RowsController.h"
#include "richedit/model/DocumentLayout.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/Page.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/Section.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

// Six paragraphs "p0" to "p5", laid out by hand two to a page (one row each), as the formatter
// would have left them.
class PrintLayoutFormattingControllerTest : public ::testing::Test {
 protected:
  PrintLayoutFormattingControllerTest() {
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    Table().InsertText(0, u"p0p1p2p3p4p5");
    for (int32_t at : {2, 5, 8, 11, 14}) Table().InsertParagraph(at);
  }

  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }

  void LayOutByHand() {
    Controller.Reset(false);
    ASSERT_EQ(Controller.PageCount(), 1);
    TdxColumn* column = Layout.Pages()[0]->GetLastColumn();
    for (int32_t p = 0; p < Table().Paragraphs()->Count(); ++p) {
      if (p > 0 && p % 2 == 0) column = Controller.ColumnController()->GetNextColumn(column, false);
      const TdxParagraph* paragraph = Table().Paragraphs()->GetItem(p);
      auto* text = new TdxTextBox();
      text->SetStartPos(TdxFormatterPosition(paragraph->FirstRunIndex(), 0, 0));
      text->SetEndPos(TdxFormatterPosition(paragraph->FirstRunIndex(), 1, 0));
      auto* mark = new TdxParagraphMarkBox();
      mark->SetStartPos(TdxFormatterPosition(paragraph->LastRunIndex(), 0, 0));
      auto* row = new TdxRow();
      row->SetParagraph(Table().Paragraphs()->GetItem(p));
      row->Boxes().Add(text);
      row->Boxes().Add(mark);
      row->SetBounds(TRect{column->Bounds().Left, column->Bounds().Top + 300 * (p % 2),
                           column->Bounds().Right, column->Bounds().Top + 300 * (p % 2 + 1)});
      column->Rows().Add(row);
    }
    for (int32_t i = 0; i < Layout.Pages().Count(); ++i) {
      TdxPage* page = Layout.Pages()[i];
      page->SetPrimaryFormattingComplete(true);
      page->SetSecondaryFormattingComplete(true);
    }
  }

  TdxDocumentModelPosition At(int32_t AParagraph, int32_t AOffset) {
    return TdxDocumentModelPosition::LogPositionToModelPosition(
        &Table(), Table().Paragraphs()->GetItem(AParagraph)->LogPosition() + AOffset);
  }

  TdxDocumentModel Model;
  TdxDocumentLayout Layout{&Model, nullptr};
  TdxPrintLayoutViewDocumentFormattingController Controller{&Layout, &Table()};
};

}  // namespace

TEST_F(PrintLayoutFormattingControllerTest, ResetStartsOneEmptyPage) {
  LayOutByHand();
  ASSERT_EQ(Controller.PageCount(), 3);
  int32_t countChanges = 0;
  Controller.PageCountChanged.Subscribe([&] { ++countChanges; });
  Controller.Reset(false);
  EXPECT_EQ(Controller.PageCount(), 1);
  EXPECT_GE(countChanges, 1);
  EXPECT_EQ(Controller.PageController()->CurrentSectionIndex(), 0);
  EXPECT_TRUE(Layout.Pages()[0]->GetLastColumn()->IsEmpty());
  EXPECT_EQ(Controller.RowsController()->CurrentColumn(), Layout.Pages()[0]->GetLastColumn());
}

TEST_F(PrintLayoutFormattingControllerTest, ResetFromTheFirstParagraphIsAFullReset) {
  LayOutByHand();
  TdxDocumentModelPosition from = At(0, 1);
  const TdxDocumentModelPosition result = Controller.ResetFrom(from, false);
  EXPECT_EQ(Controller.PageCount(), 1);
  // Formatting always resumes at a paragraph start.
  EXPECT_EQ(result.LogPosition(), 0);
  EXPECT_EQ(from.LogPosition(), 0);
  EXPECT_TRUE(Layout.Pages()[0]->GetLastColumn()->IsEmpty());
}

TEST_F(PrintLayoutFormattingControllerTest, ResetFromKeepsThePagesBeforeThePosition) {
  struct Case {
    int32_t Paragraph;
    int32_t Pages;
    int32_t RowsOnLastPage;
    int32_t ResultParagraph;  // the first invalid position: the first of the kept last page
  };
  const std::vector<Case> cases = {
      {5, 3, 1, 4},  // in the last page: that page restarts at its first position
      {4, 2, 2, 2},  // a page left empty goes, and the page before it is formatted again
      {3, 2, 1, 2}, {2, 1, 2, 0}, {1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Paragraph);
    LayOutByHand();
    TdxDocumentModelPosition from = At(c.Paragraph, 1);
    const TdxDocumentModelPosition result = Controller.ResetFrom(from, false);
    ASSERT_EQ(Controller.PageCount(), c.Pages);
    TdxPage* last = Layout.Pages()[c.Pages - 1];
    EXPECT_EQ(last->GetLastColumn()->Rows().Count(), c.RowsOnLastPage);
    EXPECT_EQ(result.LogPosition(), Table().Paragraphs()->GetItem(c.ResultParagraph)->LogPosition());
    EXPECT_EQ(from.LogPosition(), Table().Paragraphs()->GetItem(c.Paragraph)->LogPosition());
    EXPECT_FALSE(last->PrimaryFormattingComplete());
    EXPECT_FALSE(last->SecondaryFormattingComplete());
    for (int32_t i = 0; i + 1 < c.Pages; ++i)
      EXPECT_TRUE(Layout.Pages()[i]->PrimaryFormattingComplete()) << i;
    // The rows controller goes on in the last kept column.
    EXPECT_EQ(Controller.RowsController()->CurrentColumn(), last->GetLastColumn());
  }
}

TEST_F(PrintLayoutFormattingControllerTest, PageCountGrowsDuringFormattingAndSettlesAtTheEnd) {
  LayOutByHand();
  std::vector<int32_t> resets;
  Controller.ResetSecondaryFormattingForPage.Subscribe(
      [&](const TdxResetSecondaryFormattingForPageArgs& AArgs) { resets.push_back(AArgs.PageIndex()); });
  Controller.SetPageCount(7, false);
  EXPECT_EQ(Controller.DocumentPageCount(), 7);
  EXPECT_TRUE(resets.empty());  // throttled while formatting runs
  Controller.NotifyDocumentFormattingComplete();
  EXPECT_EQ(Controller.DocumentPageCount(), 3);
  EXPECT_EQ(resets, (std::vector<int32_t>{0, 1, 2}));
  for (int32_t i = 0; i < Layout.Pages().Count(); ++i) EXPECT_EQ(Layout.Pages()[i]->NumPages(), 3);
  EXPECT_TRUE(Layout.Pages()[2]->PrimaryFormattingComplete());
}
