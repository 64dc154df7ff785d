#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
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

  void LayOutByHand() { LayOutByHand(Controller, Layout); }

  // Lays out the paragraphs from AFrom on, two to a page, continuing in the last column.
  void LayOutByHand(TdxDocumentFormattingController& AController, TdxDocumentLayout& ALayout,
                    int32_t AFrom = 0, int32_t ATo = -1) {
    if (AFrom == 0) {
      AController.Reset(false);
      ASSERT_EQ(AController.PageCount(), 1);
    }
    const int32_t to = ATo < 0 ? Table().Paragraphs()->Count() - 1 : ATo;
    TdxColumn* column = ALayout.Pages().Last()->GetLastColumn();
    for (int32_t p = AFrom; p <= to; ++p) {
      if (p > 0 && p % 2 == 0 && !column->IsEmpty())
        column = AController.ColumnController()->GetNextColumn(column, false);
      TdxParagraph* paragraph = Table().Paragraphs()->GetItem(p);
      // The word box is the one the paragraph keeps between passes, as the box formatter reuses
      // it; a valid one follows the paragraph's runs.
      TdxSimpleParagraphBoxCollection& kept = paragraph->BoxCollection();
      if (!kept.IsValid() || kept.Count() == 0) {
        kept.Clear();
        auto* made = new TdxTextBox();
        made->SetStartPos(TdxFormatterPosition(paragraph->FirstRunIndex(), 0, 0));
        made->SetEndPos(TdxFormatterPosition(paragraph->FirstRunIndex(), 0, 0));
        kept.Add(made);
      }
      kept.SetParagraphStartRunIndex(paragraph->FirstRunIndex());
      TdxBox* text = kept.GetItem(0);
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
    for (int32_t i = 0; i < ALayout.Pages().Count(); ++i) {
      TdxPage* page = ALayout.Pages()[i];
      page->SetPrimaryFormattingComplete(true);
      page->SetSecondaryFormattingComplete(true);
    }
  }

  // The hand formatter run after a reset: from AFrom to the end, offering the kept pages each
  // time a page begins. True when kept pages completed the layout.
  bool FormatFrom(int32_t AFrom) {
    const int32_t count = Table().Paragraphs()->Count();
    for (int32_t p = AFrom; p < count; ++p) {
      TdxColumn* column = Layout.Pages().Last()->GetLastColumn();
      if (p > 0 && p % 2 == 0 && !column->IsEmpty()) {
        Controller.ColumnController()->GetNextColumn(column, false);
        if (Controller.TryRestoreDroppedPages()) return true;
      }
      LayOutByHand(Controller, Layout, p, p);
    }
    return false;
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

// The count reaches its final value while the last page is laid out (each finished page counts
// the one begun after it), held back from the pages as a short document's changes are; the end of
// the layout still gives it to every page whose headers and footers showed a smaller one.
TEST_F(PrintLayoutFormattingControllerTest, PagesLearnTheFinalCountAtTheEndThoughItWasReachedBefore) {
  LayOutByHand();
  std::vector<int32_t> resets;
  Controller.ResetSecondaryFormattingForPage.Subscribe(
      [&](const TdxResetSecondaryFormattingForPageArgs& AArgs) { resets.push_back(AArgs.PageIndex()); });
  Controller.SetPageCount(3, false);
  EXPECT_TRUE(resets.empty());  // throttled while formatting runs
  Controller.NotifyDocumentFormattingComplete();
  EXPECT_EQ(Controller.DocumentPageCount(), 3);
  EXPECT_EQ(resets, (std::vector<int32_t>{0, 1, 2}));
  for (int32_t i = 0; i < Layout.Pages().Count(); ++i) EXPECT_EQ(Layout.Pages()[i]->NumPages(), 3) << i;
}

// While formatting runs, laid-out pages learn the growing count on every 101st change, and in a
// long document once the count has grown by an eighth, so that refreshing stays linear in the
// pages.
TEST_F(PrintLayoutFormattingControllerTest, PagesLearnTheGrowingCountLessOftenAsTheDocumentGrows) {
  LayOutByHand();
  TdxPage* first = Layout.Pages()[0];
  std::vector<int32_t> refreshedAt;
  int32_t count = 0;
  Controller.ResetSecondaryFormattingForPage.Subscribe(
      [&](const TdxResetSecondaryFormattingForPageArgs& AArgs) {
        if (AArgs.PageIndex() != 0) return;
        refreshedAt.push_back(count);
        first->SetSecondaryFormattingComplete(true);  // painted again before the next change
      });
  for (count = 4; count <= 50000; ++count) Controller.SetPageCount(count, false);
  ASSERT_GE(refreshedAt.size(), 3u);
  EXPECT_LE(refreshedAt[0], 104);  // by the 101st change (laying out the pages made changes too)
  EXPECT_EQ(refreshedAt[1] - refreshedAt[0], 101);
  for (size_t i = 1; i < refreshedAt.size(); ++i) {
    SCOPED_TRACE(refreshedAt[i]);
    const int32_t gap = refreshedAt[i] - refreshedAt[i - 1];
    EXPECT_GE(gap, std::max(101, refreshedAt[i - 1] / 8));
    EXPECT_LE(gap, std::max(101, refreshedAt[i] / 8 + 1));
  }
  EXPECT_EQ(first->NumPages(), refreshedAt.back());
  EXPECT_LT(refreshedAt.size(), 60u);  // an eighth at a time: not the 500 refreshes of every 101st
  Controller.NotifyDocumentFormattingComplete();
  EXPECT_EQ(first->NumPages(), 3);
}

TEST_F(PrintLayoutFormattingControllerTest, KeptPagesComeBackShiftedWhenTheLayoutMeetsThem) {
  LayOutByHand();
  // Typing a paragraph into the first page: the runs after it shift.
  const int32_t at = Table().Paragraphs()->GetItem(1)->LogPosition() + 1;
  Table().InsertParagraph(at);
  TdxDocumentModelPosition from = At(1, 0);
  Controller.ResetFrom(from, false, At(2, 0));
  EXPECT_EQ(Controller.DroppedPageCount(), 2);
  ASSERT_EQ(Controller.PageCount(), 1);

  // The new paragraphs 1 and 2 overflow the first page; the old second page began with what is
  // now paragraph 3, so the layout meets it only after one more page.
  LayOutByHand(Controller, Layout, 1, 1);
  Controller.ColumnController()->GetNextColumn(Layout.Pages().Last()->GetLastColumn(), false);
  EXPECT_FALSE(Controller.TryRestoreDroppedPages());
  EXPECT_EQ(Controller.DroppedPageCount(), 2);
}

TEST_F(PrintLayoutFormattingControllerTest, IncrementalLayoutEqualsAFreshOne) {
  struct Case {
    const char* Name;
    int32_t Paragraph;  // where a character is typed
    bool Separator;     // a separator mark, which is a run of its own and shifts the runs after it
    bool Restores;
  };
  const std::vector<Case> cases = {
      {"text on the first page", 1, false, true},           {"text on a middle page", 2, false, true},
      {"separator in the first paragraph", 0, true, false},  // a full reset keeps nothing
      {"separator on the first page", 1, true, true},       {"separator on a middle page", 3, true, true},
      {"text on the last page", 5, false, false},  // nothing is kept after the last page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LayOutByHand();
    const int32_t at = Table().Paragraphs()->GetItem(c.Paragraph)->LogPosition() + 1;
    const int32_t runs = Table().Runs()->Count();
    if (c.Separator) {
      Table().InsertSeparator(at);
      ASSERT_GT(Table().Runs()->Count(), runs);
    } else {
      Table().InsertText(at, u"x");
    }
    Table().Paragraphs()->GetItem(c.Paragraph)->BoxCollection().InvalidateBoxes();
    TdxDocumentModelPosition from = At(c.Paragraph, 0);
    Controller.ResetFrom(from, false, At(c.Paragraph, 2));
    // The formatting run lays out from the reset paragraph to the end of its page, then begins
    // the next page, where the kept pages can take over.
    const int32_t pageEnd = c.Paragraph | 1;
    LayOutByHand(Controller, Layout, from.ParagraphIndex(), pageEnd);
    bool restored = false;
    if (pageEnd + 1 < Table().Paragraphs()->Count()) {
      Controller.ColumnController()->GetNextColumn(Layout.Pages().Last()->GetLastColumn(), false);
      restored = Controller.TryRestoreDroppedPages();
      if (!restored) {
        Layout.Pages().Delete(Layout.Pages().Count() - 1);
        LayOutByHand(Controller, Layout, pageEnd + 1);
      }
    }
    EXPECT_EQ(restored, c.Restores);
    EXPECT_EQ(Controller.DroppedPageCount(), 0);

    TdxDocumentLayout freshLayout(&Model, nullptr);
    TdxPrintLayoutViewDocumentFormattingController fresh(&freshLayout, &Table());
    LayOutByHand(fresh, freshLayout);
    EXPECT_EQ(DumpLayout(Layout), DumpLayout(freshLayout));
    for (int32_t i = 0; i < Layout.Pages().Count(); ++i) EXPECT_EQ(Layout.Pages()[i]->PageIndex(), i);
    Table().DeleteContent(at, 1, false);
  }
}

TEST_F(PrintLayoutFormattingControllerTest, NothingIsKeptOfAnUnfinishedLayoutOrOfChangedPages) {
  LayOutByHand();
  Layout.Pages().Last()->SetPrimaryFormattingComplete(false);
  TdxDocumentModelPosition from = At(1, 0);
  Controller.ResetFrom(from, false, At(1, 1));
  EXPECT_EQ(Controller.DroppedPageCount(), 0);

  // A change that reaches into the second page leaves only the third one aside.
  LayOutByHand();
  from = At(1, 0);
  Controller.ResetFrom(from, false, At(3, 1));
  EXPECT_EQ(Controller.DroppedPageCount(), 1);
  // A plain reset drops what was kept.
  from = At(1, 0);
  Controller.ResetFrom(from, false);
  EXPECT_EQ(Controller.DroppedPageCount(), 0);
}

TEST_F(PrintLayoutFormattingControllerTest, RandomEditsLayOutAsAFreshLayout) {
  ForEachRandomSeed({7u, 11u, 23u}, [&](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    for (int32_t i = 0; i < 6; ++i) Table().InsertParagraph(Table().DocumentEndLogPosition());
    LayOutByHand();
    int32_t restores = 0;
    RunRandomSteps(40, [&] {
      const int32_t end = Table().DocumentEndLogPosition();
      const int32_t at = pick(0, end);
      int32_t changeEnd = at;
      switch (pick(0, 3)) {
        case 0:
          Table().InsertText(at, u"ab");
          changeEnd = at + 2;
          break;
        case 1:
          Table().InsertSeparator(at);
          changeEnd = at + 1;
          break;
        case 2:
          Table().InsertParagraph(at);
          changeEnd = at + 1;
          break;
        default:
          if (at >= end) return;
          Table().DeleteContent(at, std::min(pick(1, 3), end - at), false);
          break;
      }
      TdxDocumentModelPosition from = TdxDocumentModelPosition::LogPositionToModelPosition(&Table(), at);
      Controller.ResetFrom(from, false,
                           TdxDocumentModelPosition::LogPositionToModelPosition(&Table(), changeEnd));
      if (FormatFrom(from.ParagraphIndex())) ++restores;
      TdxDocumentLayout freshLayout(&Model, nullptr);
      TdxPrintLayoutViewDocumentFormattingController fresh(&freshLayout, &Table());
      LayOutByHand(fresh, freshLayout);
      ASSERT_EQ(DumpLayout(Layout), DumpLayout(freshLayout));
      for (int32_t i = 0; i < Layout.Pages().Count(); ++i) ASSERT_EQ(Layout.Pages()[i]->PageIndex(), i);
    });
    if (::testing::Test::HasFatalFailure()) return;
    // The fixed seeds include edits whose later pages come back.
    if (RandomRunSeedsAreFixed()) {
      EXPECT_GT(restores, 0);
    }
  });
}
