#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

// The three page controllers of the print layout over one document, wired as the formatting
// controller wires them; rows are fed by hand.
class PrintLayoutControllersTest : public ::testing::Test {
 protected:
  PrintLayoutControllersTest() { Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip); }

  void SetUpPage(TdxSection& ASection) {
    ASection.Page()->SetWidth(12000);
    ASection.Page()->SetHeight(16000);
    ASection.Margins()->SetLeft(1000);
    ASection.Margins()->SetRight(1000);
    ASection.Margins()->SetTop(1000);
    ASection.Margins()->SetBottom(1000);
  }

  void Reset() {
    Pages.Reset(false);
    TdxSection* section = Pages.CurrentSection();
    Areas.Reset(section);
    Columns.Reset(section);
  }

  void BeginNextSection(int32_t AIndex) {
    Pages.BeginNextSectionFormatting(AIndex);
    const int32_t count = Columns.TopLevelColumnsCount();
    Areas.BeginSectionFormatting(Pages.CurrentSection(), count);
    Columns.BeginSectionFormatting(Pages.CurrentSection());
  }

  // A row with one box from the start of run AFirstRun to the start of run ALastRun.
  static void AddRow(TdxColumn* AColumn, int32_t AFirstRun, int32_t ALastRun) {
    auto* box = new TdxTextBox();
    box->SetStartPos(TdxFormatterPosition(AFirstRun, 0, 0));
    box->SetEndPos(TdxFormatterPosition(ALastRun, 0, 0));
    auto* row = new TdxRow();
    row->Boxes().Add(box);
    AColumn->Rows().Add(row);
  }

  TdxDocumentModel Model;
  TdxDocumentLayout Layout{&Model, nullptr};
  TdxPrintLayoutViewPageController Pages{&Layout};
  TdxPrintLayoutViewPageAreaController Areas{&Pages};
  TdxPrintLayoutViewColumnController Columns{&Areas};
};

}  // namespace

TEST_F(PrintLayoutControllersTest, PagesGetTheirBoundsFromSizeAndMargins) {
  TdxSection& section = *Model.GetSection(0);
  SetUpPage(section);
  section.Margins()->SetTop(-1440);
  Reset();
  TdxColumn* column = Columns.GetNextColumn(nullptr, false);
  ASSERT_EQ(Pages.PageCount(), 1);
  TdxPage* page = Pages.LastPage();
  EXPECT_EQ(page->Bounds(), (TRect{0, 0, 12000, 16000}));
  // A negative top margin counts by its size.
  EXPECT_EQ(page->ClientBounds(), (TRect{1000, 1440, 11000, 15000}));
  EXPECT_EQ(column->Bounds(), page->ClientBounds());
  EXPECT_EQ(page->PageIndex(), 0);
  // A negative left margin (the model refuses one, a subclass may pass one) keeps its sign.
  EXPECT_EQ(Pages.PageBoundsCalculator()->CalculatePageClientBoundsCore(12000, 16000, -200, 1000, 1000, 1000),
            (TRect{-200, 1000, 11000, 15000}));
}

TEST_F(PrintLayoutControllersTest, FirstPageOrdinalFollowsNumberingAndStartType) {
  struct Case {
    int32_t FirstPageNumber;
    bool Continue;
    TdxRichEditSectionStartType StartType;
    int32_t Ordinal;
    int32_t Skipped;
  };
  using T = TdxRichEditSectionStartType;
  const std::vector<Case> cases = {
      {5, false, T::EvenPage, 6, 1}, {5, false, T::OddPage, 5, 0},   {5, false, T::NextPage, 5, 0},
      {5, false, T::Column, 5, 0},   {-3, false, T::OddPage, -3, 0}, {-3, false, T::EvenPage, -2, 1},
      {5, true, T::EvenPage, 2, 1},  {5, true, T::OddPage, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.FirstPageNumber << " " << c.Continue << " "
                                    << static_cast<int>(c.StartType));
    TdxSection& section = *Model.GetSection(0);
    SetUpPage(section);
    section.PageNumbering()->SetFirstPageNumber(c.FirstPageNumber);
    section.PageNumbering()->SetContinueNumbering(c.Continue);
    section.GeneralSettings()->SetStartType(c.StartType);
    Reset();
    Columns.GetNextColumn(nullptr, false);
    Columns.GetNextColumn(nullptr, false);
    ASSERT_EQ(Pages.PageCount(), 2);
    EXPECT_EQ(Pages.Pages()[0]->PageOrdinal(), c.Ordinal);
    EXPECT_EQ(Pages.Pages()[0]->NumSkippedPages(), c.Skipped);
    // The following page counts on and carries the skipped count.
    EXPECT_EQ(Pages.Pages()[1]->PageOrdinal(), c.Ordinal + 1);
    EXPECT_EQ(Pages.Pages()[1]->NumSkippedPages(), c.Skipped);
  }
}

TEST_F(PrintLayoutControllersTest, ColumnsFillAnAreaBeforeANewPageBegins) {
  TdxSection& section = *Model.GetSection(0);
  SetUpPage(section);
  section.Columns()->SetEqualWidthColumns(true);
  section.Columns()->SetColumnCount(2);
  section.Columns()->SetSpace(1000);
  Reset();
  int32_t generated = 0;
  Columns.GenerateNewColumn.Subscribe([&] { ++generated; });
  std::vector<TdxColumn*> made;
  for (int32_t i = 0; i < 3; ++i) made.push_back(Columns.GetNextColumn(nullptr, false));
  EXPECT_EQ(generated, 3);
  ASSERT_EQ(Pages.PageCount(), 2);
  const TdxPageArea* first = Pages.Pages()[0]->Areas()[0];
  ASSERT_EQ(first->Columns().Count(), 2);
  EXPECT_EQ(made[0]->Bounds(), (TRect{1000, 1000, 5500, 15000}));
  EXPECT_EQ(made[1]->Bounds(), (TRect{6500, 1000, 11000, 15000}));
  EXPECT_EQ(made[2]->Bounds(), made[0]->Bounds());
  EXPECT_EQ(Columns.GetPreviousColumn(made[2]), nullptr);
  EXPECT_EQ(Columns.CompleteCurrentColumnFormatting(made[2]), TdxCompleteFormattingResult::Success);
  // Dropping the only column of a page drops its area and the page.
  Columns.RemoveGeneratedColumn(made[2]);
  EXPECT_EQ(Pages.PageCount(), 1);
}

TEST_F(PrintLayoutControllersTest, SectionStartsChooseBetweenColumnAreaAndPage) {
  Model.InsertSection(0);
  ASSERT_EQ(Model.Sections()->Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    SetUpPage(*Model.GetSection(i));
    Model.GetSection(i)->Columns()->SetEqualWidthColumns(true);
    Model.GetSection(i)->Columns()->SetColumnCount(2);
  }
  struct Case {
    TdxRichEditSectionStartType StartType;
    int32_t SecondColumns;
    int32_t Pages;
    int32_t AreasOnLastPage;
    int32_t ColumnsInLastArea;
  };
  using T = TdxRichEditSectionStartType;
  const std::vector<Case> cases = {
      {T::Column, 2, 1, 1, 2},      // same column count: the next column of the same area
      {T::Column, 3, 2, 1, 1},      // another count: a new area, which the default state puts on a new page
      {T::Continuous, 2, 1, 2, 1},  // a new area, below the last one on the same page
      {T::NextPage, 2, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.StartType));
    Model.GetSection(1)->GeneralSettings()->SetStartType(c.StartType);
    Model.GetSection(1)->Columns()->SetColumnCount(c.SecondColumns);
    Reset();
    Columns.GetNextColumn(nullptr, false);
    BeginNextSection(1);
    Columns.GetNextColumn(nullptr, false);
    EXPECT_EQ(Pages.PageCount(), c.Pages);
    ASSERT_EQ(Pages.LastPage()->Areas().Count(), c.AreasOnLastPage);
    EXPECT_EQ(Pages.LastPage()->Areas().Last()->Columns().Count(), c.ColumnsInLastArea);
  }
}

TEST_F(PrintLayoutControllersTest, RestartInTheMiddleOfAPagePlacesTheNextAreaBelowTheLast) {
  // Three sections on one page, the second and the third continuous: the first area ends with its
  // text at 5000, the second one with its text at 9000, where the third one begins.
  Model.InsertSection(0);
  Model.InsertSection(0);
  ASSERT_EQ(Model.Sections()->Count(), 3);
  for (int32_t i = 0; i < 3; ++i) SetUpPage(*Model.GetSection(i));
  TdxSection* middle = Model.GetSection(1);
  middle->GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous);
  Model.GetSection(2)->GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous);
  const auto addRowEndingAt = [](TdxColumn* AColumn, int32_t ABottom) {
    AddRow(AColumn, 0, 0);
    AColumn->Rows().Last()->SetBounds(TRect{1000, ABottom - 200, 11000, ABottom});
  };
  Reset();
  addRowEndingAt(Columns.GetNextColumn(nullptr, false), 5000);
  BeginNextSection(1);
  TdxColumn* column = Columns.GetNextColumn(nullptr, false);
  addRowEndingAt(column, 9000);
  BeginNextSection(2);
  Columns.GetNextColumn(nullptr, false);
  TdxPage* page = Pages.LastPage();
  ASSERT_EQ(page->Areas().Count(), 3);
  TdxPageArea* second = page->Areas()[1];
  ASSERT_EQ(second->Bounds(), (TRect{1000, 5000, 11000, 9000}));

  // An edit in the second section clears the third one; the second goes on where it is, below the
  // first, and may run to the foot of the page again.
  const auto restartInTheMiddleSection = [&] {
    page->Areas().Delete(2);
    Pages.RestartFormattingFromTheMiddleOfSection(middle);
    Areas.RestartFormattingFromTheMiddleOfSection(middle, 1);
    Columns.RestartFormattingFromTheMiddleOfSection(middle, 0);
  };
  restartInTheMiddleSection();
  EXPECT_EQ(second->Bounds(), (TRect{1000, 5000, 11000, 15000}));
  EXPECT_EQ(Columns.ColumnsBounds()[0], second->Bounds());
  // Its text ends at 9000 again: the third section starts below it on the same page.
  BeginNextSection(2);
  column = Columns.GetNextColumn(nullptr, false);
  EXPECT_EQ(Pages.PageCount(), 1);
  ASSERT_EQ(page->Areas().Count(), 3);
  EXPECT_EQ(second->Bounds(), (TRect{1000, 5000, 11000, 9000}));
  EXPECT_EQ(column->Bounds(), (TRect{1000, 9000, 11000, 15000}));

  // Its text now reaches the foot of the page: with nothing left below it, the section's next
  // column opens a new page.
  second->Columns()[0]->Rows().Last()->SetBounds(TRect{1000, 14800, 11000, 15000});
  restartInTheMiddleSection();
  column = Columns.GetNextColumn(nullptr, false);
  EXPECT_EQ(Pages.PageCount(), 2);
  EXPECT_EQ(column->Bounds(), (TRect{1000, 1000, 11000, 15000}));
}

TEST_F(PrintLayoutControllersTest, ClearingDropsThePagesAfterThePosition) {
  SetUpPage(*Model.GetSection(0));
  TdxPieceTable& table = *static_cast<TdxPieceTable*>(Model.MainPieceTable());
  table.InsertParagraphs(0, 5);
  // Two paragraphs per page: three pages of one column.
  Reset();
  const int32_t paragraphs = table.Paragraphs()->Count();
  ASSERT_EQ(paragraphs, 6);
  TdxColumn* column = nullptr;
  for (int32_t p = 0; p < paragraphs; ++p) {
    if (p % 2 == 0) column = Columns.GetNextColumn(column, false);
    const TdxParagraph* paragraph = table.Paragraphs()->GetItem(p);
    AddRow(column, paragraph->FirstRunIndex(), paragraph->LastRunIndex());
  }
  ASSERT_EQ(Pages.PageCount(), 3);
  int32_t countChanges = 0;
  Pages.PageCountChanged.Subscribe([&] { ++countChanges; });

  // After the laid-out text, with nothing begun: nothing to redo.
  const TdxFormatterPosition after(INT32_MAX - 1, 0, 0);
  EXPECT_EQ(Pages.ClearInvalidatedContent(after, paragraphs - 1, false, true),
            TdxClearInvalidatedContentResult::NoRestart);
  EXPECT_EQ(Pages.PageCount(), 3);
  EXPECT_EQ(countChanges, 0);

  const TdxParagraph* third = table.Paragraphs()->GetItem(3);
  EXPECT_EQ(
      Pages.ClearInvalidatedContent(TdxFormatterPosition(third->FirstRunIndex(), 0, 0), 3, false, false),
      TdxClearInvalidatedContentResult::Restart);
  EXPECT_EQ(Pages.PageCount(), 2);
  EXPECT_EQ(countChanges, 1);
  EXPECT_EQ(Pages.CurrentSectionIndex(), 0);

  // At the very start of the section: formatting restarts with that section.
  EXPECT_EQ(Pages.ClearInvalidatedContent(TdxFormatterPosition(0, 0, 0), 0, false, false),
            TdxClearInvalidatedContentResult::RestartFromTheStartOfSection);
  EXPECT_EQ(Pages.PageCount(), 1);
  EXPECT_EQ(Pages.CurrentSectionIndex(), -1);
}

TEST_F(PrintLayoutControllersTest, ClearingColumnsAndAreasKeepsTheOneHoldingThePosition) {
  SetUpPage(*Model.GetSection(0));
  Model.GetSection(0)->Columns()->SetEqualWidthColumns(true);
  Model.GetSection(0)->Columns()->SetColumnCount(3);
  TdxPieceTable& table = *static_cast<TdxPieceTable*>(Model.MainPieceTable());
  table.InsertParagraphs(0, 2);
  Reset();
  TdxColumn* column = nullptr;
  for (int32_t p = 0; p < 3; ++p) {
    column = Columns.GetNextColumn(column, false);
    const TdxParagraph* paragraph = table.Paragraphs()->GetItem(p);
    AddRow(column, paragraph->FirstRunIndex(), paragraph->LastRunIndex());
  }
  ASSERT_EQ(Pages.LastPage()->Areas()[0]->Columns().Count(), 3);
  const TdxFormatterPosition inSecond(table.Paragraphs()->GetItem(1)->FirstRunIndex(), 0, 0);
  Areas.ClearInvalidatedContent(inSecond);
  Columns.ClearInvalidatedContent(inSecond);
  EXPECT_EQ(Pages.LastPage()->Areas().Count(), 1);
  EXPECT_EQ(Pages.LastPage()->Areas()[0]->Columns().Count(), 2);
}

TEST_F(PrintLayoutControllersTest, PagesOfATableAreCompletedWhenTheTableEnds) {
  SetUpPage(*Model.GetSection(0));
  Reset();
  std::vector<int32_t> completed;
  Pages.PageFormattingComplete.Subscribe([&](const TdxPageFormattingCompleteEventArgs& AArgs) {
    completed.push_back(AArgs.Page()->PageIndex());
  });
  Columns.GetNextColumn(nullptr, false);
  Pages.BeginTableFormatting();
  Columns.GetNextColumn(nullptr, false);
  Columns.GetNextColumn(nullptr, false);
  EXPECT_TRUE(completed.empty());
  Pages.EndTableFormatting();
  EXPECT_EQ(completed, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Pages.PageCount(), 3);
  Columns.GetNextColumn(nullptr, false);
  EXPECT_EQ(completed, (std::vector<int32_t>{0, 1, 2}));
}
