/*
 * Drives TdxRowsController by hand and checks the rows, boxes and columns it produces.
 * TdxFixedColumnController supplies the columns, and the fixture prepares the document and
 * imitates the formatter's calls. A test sets paragraph or section properties, calls Start for a
 * fresh controller, then feeds boxes through LayOutParagraph or its own BeginParagraph, AddBox and
 * EndRow calls. Expected coordinates follow from the column rectangle 100, 0, 1100, 10000 and from
 * boxes that are mostly 10 wide and 20 high.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/layout/ColumnController.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

// Hands out columns of one fixed size, each below the last one, and plain rows.
class TdxFixedColumnController : public TdxCustomColumnController {
 public:
  TdxFixedColumnController(TdxBoxMeasurer* AMeasurer, const TRect& ABounds)
      : FMeasurer(AMeasurer), FBounds(ABounds) {}

  TdxColumnCollection Columns;
  int32_t CompletedColumns = 0;

  TRect GetCurrentPageBounds(TdxPage*, TdxColumn*) const override { return FBounds; }
  TRect GetCurrentPageClientBounds(TdxPage*, TdxColumn*) const override { return FBounds; }
  TdxBoxMeasurer* Measurer() const override { return FMeasurer; }
  TdxPageAreaController* PageAreaController() const override { return nullptr; }
  // With the largest index as the page's last run, no run can lie beyond the page.
  int32_t PageLastRunIndex() const override { return INT32_MAX; }
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return true; }
  int32_t TopLevelColumnsCount() const override { return 1; }
  void AddInnerTable(TdxTableViewInfo*) override {}
  TdxCompleteFormattingResult CompleteCurrentColumnFormatting(TdxColumn*) override {
    ++CompletedColumns;
    return TdxCompleteFormattingResult::Success;
  }
  TdxRefPtr<TdxRow> CreateRow() override { return TdxRefPtr<TdxRow>::Make(); }
  TdxColumn* GetNextColumn(TdxColumn*, bool) override {
    auto* column = new TdxColumn();
    column->SetBounds(FBounds);
    // Columns are remembered in the order they were handed out, which is what GetPreviousColumn
    // searches.
    Columns.Add(column);
    return column;
  }
  TdxColumn* GetPreviousColumn(TdxColumn* AColumn) const override {
    // Starts at 1 because the first column has no predecessor. For that column, and for one this
    // controller did not create, the result is null.
    for (int32_t i = 1; i < Columns.Count(); ++i)
      if (Columns[i] == AColumn) return Columns[i - 1];
    return nullptr;
  }
  void ResetToFirstColumn() override {}

 private:
  TdxBoxMeasurer* FMeasurer;
  TRect FBounds;
};

// Feeds the rows controller as the paragraph box formatter does: one text box per row.
class TdxRowsControllerTest : public TdxLayoutFixture {
 protected:
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);  // model lengths are layout lengths here
    // The left edge is 100 rather than 0, so a position that forgets the column's offset shows up
    // as a wrong number.
    ColumnController = TdxRefPtr<TdxFixedColumnController>::Make(Measurer.get(), TRect{100, 0, 1100, 10000});
  }
  void TearDown() override {
    // The rows controller was built on a plain pointer to the column controller, so it has to go
    // first.
    Rows.reset();
    ColumnController.Reset();
  }
  TdxSection* Section() { return Model.GetSection(0); }
  // Builds a new controller each time, so a test can call it again after changing properties and
  // no rows from the earlier layout remain in the result. Properties should be set before this
  // call or at least before BeginParagraph.
  void Start() {
    Rows = std::make_unique<TdxRowsController>(&Main(), ColumnController.Get(), false);
    Rows->Reset(Section(), false);
  }
  // One row per character of the paragraph's text, each box as wide as its character.
  void LayOutParagraph(int32_t AIndex, int32_t ARowCount) {
    TdxParagraph* paragraph = Paragraph(AIndex);
    Rows->BeginParagraph(paragraph, true, false);
    for (int32_t i = 0; i < ARowCount; ++i) {
      TdxBoxInfo info;
      info.StartPos = TdxFormatterPosition(paragraph->FirstRunIndex(), i, 0);
      // The end position is inclusive: equal start and end mean a box of one character.
      info.EndPos = info.StartPos;
      info.Size = TSize{10, 20};
      Rows->StartNewWord();
      // The height is updated before the box is added, the order the other tests use as well.
      Rows->UpdateCurrentRowHeight(info);
      Rows->AddBox(&CreateBoxOfClass<TdxTextBox>, info);
      Rows->EndRow(nullptr);
    }
    Rows->EndParagraph();
  }
  // Holds finished rows only. The row still being filled is reached through Rows->CurrentRow() and
  // joins this collection at EndRow.
  TdxRowCollection& ColumnRows() { return Rows->CurrentColumn()->Rows(); }
  // Paragraphs of single spacing without spacing before or after (the document's defaults
  // have both).
  void AddParagraphs(int32_t ACount) {
    for (int32_t i = 0; i < ACount; ++i) {
      InsertRuns({u"abcdef"});
      Main().InsertParagraph(TextLength());
    }
    // Runs over the whole collection instead of ACount, so paragraphs the document already had
    // lose their default spacing too.
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) {
      TdxParagraphProperties* properties = Paragraph(i)->ParagraphProperties();
      properties->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
      properties->SetSpacingBefore(0);
      properties->SetSpacingAfter(0);
    }
  }

  TdxRefPtr<TdxFixedColumnController> ColumnController;
  std::unique_ptr<TdxRowsController> Rows;
};

// Spacing after belongs to the upper row, and the lower row adds only what is missing. With 12
// after and 18 before, the first row is 20 + 12 = 32 high and the second has 6 before its text, a
// gap of 18. With 18 after and 12 before, the second row adds nothing.
TEST_F(TdxRowsControllerTest, GapBetweenParagraphsIsTheLargerSpacing) {
  struct TCase {
    int32_t After, Before, Gap;
  };
  AddParagraphs(2);
  for (const TCase& c : {TCase{12, 18, 18}, TCase{18, 12, 18}, TCase{0, 0, 0}}) {
    SCOPED_TRACE(c.After);
    Paragraph(0)->ParagraphProperties()->SetSpacingAfter(c.After);
    Paragraph(1)->ParagraphProperties()->SetSpacingBefore(c.Before);
    Start();
    LayOutParagraph(0, 1);
    LayOutParagraph(1, 1);
    ASSERT_EQ(ColumnRows().Count(), 2);
    TdxRow* first = ColumnRows()[0];
    TdxRow* second = ColumnRows()[1];
    EXPECT_EQ(first->Bounds().Top, 0);
    EXPECT_EQ(first->LastParagraphRowOriginalHeight(), 20);
    EXPECT_EQ(first->Height(), 20 + c.After);
    // The original height leaves out the spacing after, so this is where the text ends and not
    // where the row ends.
    const int32_t firstTextBottom = first->Bounds().Top + first->LastParagraphRowOriginalHeight();
    const int32_t secondTextTop = second->Bounds().Top + second->SpacingBefore();
    EXPECT_EQ(secondTextTop - firstTextBottom, c.Gap);
    EXPECT_EQ(second->Bounds().Top, first->Bounds().Bottom);  // rows follow each other without holes
    EXPECT_TRUE(first->IsFirstParagraphRow());
    EXPECT_TRUE(first->IsLastParagraphRow());
  }
}

TEST_F(TdxRowsControllerTest, FirstParagraphAfterASectionStartGetsItsFullSpacingBefore) {
  AddParagraphs(1);
  Paragraph(0)->ParagraphProperties()->SetSpacingBefore(18);
  Start();
  LayOutParagraph(0, 1);
  EXPECT_EQ(ColumnRows()[0]->SpacingBefore(), 18);
  // Spacing before is part of the row's height: 18 + 20.
  EXPECT_EQ(ColumnRows()[0]->Height(), 38);
}

// Exact spacing ignores the text height, while one and a half lines scales it. The exact value is
// a model length and is converted to layout units: 240 twips are a sixth of an inch, which is 50
// units at 300 per inch. The box height of 20 is already a layout length and is not converted.
TEST_F(TdxRowsControllerTest, RowHeightsFollowTheParagraphsLineSpacing) {
  AddParagraphs(2);
  Model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  Paragraph(0)->ParagraphProperties()->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Exactly);
  Paragraph(0)->ParagraphProperties()->SetLineSpacing(240);  // 12 pt
  Paragraph(1)->ParagraphProperties()->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Sesquialteral);
  Start();
  LayOutParagraph(0, 2);
  LayOutParagraph(1, 1);
  ASSERT_EQ(ColumnRows().Count(), 3);
  EXPECT_EQ(ColumnRows()[0]->Height(), 50);
  EXPECT_EQ(ColumnRows()[1]->Bounds().Top, 50);
  EXPECT_EQ(ColumnRows()[1]->Height(), 50);
  EXPECT_EQ(ColumnRows()[2]->Height(), 30);  // text 20 high at one and a half lines
}

// The three rows of the coloured paragraph share one frame, and the uncoloured paragraph before
// them gets none.
TEST_F(TdxRowsControllerTest, ColouredParagraphsGetOneBackgroundFramePerColumn) {
  AddParagraphs(2);
  Paragraph(1)->ParagraphProperties()->SetBackColor(0xFF00FF00);
  Start();
  LayOutParagraph(0, 2);
  LayOutParagraph(1, 3);
  TdxParagraphFrameBoxCollection* frames = Rows->CurrentColumn()->InnerParagraphFrames();
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(frames->Count(), 1);
  EXPECT_EQ(frames->First()->ParagraphIndex(), 1);
}

// A negative line number means the row has a number that is not shown. Rows 1 to 4 and 6 are no
// multiples of the step and stay negative, and row 5 shows. Both suppressed rows carry -7, because
// the first of them does not use up number 7.
TEST_F(TdxRowsControllerTest, LineNumberingWithStepFiveShowsFiveOnRowFive) {
  AddParagraphs(2);
  TdxSectionLineNumbering* numbering = Section()->LineNumbering();
  numbering->SetStartingLineNumber(1);
  numbering->SetStep(5);
  numbering->SetNumberingRestartType(TdxRichEditLineNumberingRestart::NewSection);
  Paragraph(1)->ParagraphProperties()->SetSuppressLineNumbers(true);
  Start();
  LayOutParagraph(0, 6);
  LayOutParagraph(1, 2);
  ASSERT_EQ(ColumnRows().Count(), 8);
  const int32_t expected[] = {-1, -2, -3, -4, 5, -6, -7, -7};  // suppressed rows neither show nor count
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(ColumnRows()[i]->LineNumber(), expected[i]) << i;
}

// The paragraph's edges are the column's edges moved inwards: 100 + 100 = 200 on the left and 1100
// - 50 = 1050 on the right. A hanging indent pulls only the first row back, to 200 - 300 = -100,
// and is not limited to the column's left edge. An ordinary first line indent of 40 gives 240.
TEST_F(TdxRowsControllerTest, IndentsOfFirstAndLaterRows) {
  AddParagraphs(1);
  TdxParagraphProperties* properties = Paragraph(0)->ParagraphProperties();
  properties->SetLeftIndent(100);
  properties->SetRightIndent(50);
  properties->SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  properties->SetFirstLineIndent(300);  // larger than the left indent
  Start();
  Rows->BeginParagraph(Paragraph(0), true, false);
  EXPECT_EQ(Rows->ParagraphLeft(), 200);
  EXPECT_EQ(Rows->ParagraphRight(), 1050);
  EXPECT_EQ(Rows->CurrentRow()->Bounds().Left, -100);  // left of the paragraph's left edge
  EXPECT_EQ(Rows->CurrentRowIndentAfterFloatingObject(), 0);
  EXPECT_EQ(Rows->HorizontalPositionController()->CurrentHorizontalPosition(), -100);
  // Ending the row, even without a box, is enough to move on to the position of the later rows.
  Rows->EndRow(nullptr);
  EXPECT_EQ(Rows->CurrentRow()->Bounds().Left, 200);
  properties->SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Indented);
  properties->SetFirstLineIndent(40);
  Start();
  Rows->BeginParagraph(Paragraph(0), true, false);
  EXPECT_EQ(Rows->CurrentRow()->Bounds().Left, 240);
  EXPECT_EQ(Rows->CurrentRowIndentAfterFloatingObject(), 40);
}

TEST_F(TdxRowsControllerTest, RowsThatDoNotFitTheColumnAreReported) {
  AddParagraphs(1);
  Start();
  Rows->BeginParagraph(Paragraph(0), true, false);
  TdxBoxInfo info;
  info.StartPos = TdxFormatterPosition(0, 0, 0);
  info.EndPos = info.StartPos;
  info.Size = TSize{10, 20};
  // The first row of a column always fits, however tall.
  EXPECT_EQ(Rows->CanFitCurrentRowToColumnCore(20000), TdxCanFitCurrentRowToColumnResult::RowFitted);
  Rows->UpdateCurrentRowHeight(info);
  Rows->AddBox(&CreateBoxOfClass<TdxTextBox>, info);
  Rows->EndRow(nullptr);
  EXPECT_EQ(Rows->CanFitCurrentRowToColumn(info), TdxCanFitCurrentRowToColumnResult::RowFitted);
  // The second row starts at 20, and the offset puts it at 9995. With a height of 20 it would end
  // at 10015, below the column's bottom at 10000.
  Rows->OffsetCurrentRow(9975);
  EXPECT_EQ(Rows->CanFitCurrentRowToColumn(info), TdxCanFitCurrentRowToColumnResult::PlainRowNotFitted);
  // The new column has the same bounds, so the row's top returns to 0 and the same box fits again.
  Rows->MoveRowToNextColumn();
  EXPECT_EQ(Rows->Columns().size(), 2u);
  EXPECT_EQ(Rows->CurrentRow()->Bounds().Top, 0);
  EXPECT_EQ(Rows->CanFitCurrentRowToColumn(info), TdxCanFitCurrentRowToColumnResult::RowFitted);
}

// StartNewWord marks the point that RemoveLastTextBoxes goes back to. The position runs from 100
// to 120 with the first box and to 150 with the second, then returns to 120 while the first box
// stays.
TEST_F(TdxRowsControllerTest, WordRollbackRestoresTheRow) {
  AddParagraphs(1);
  Start();
  Rows->BeginParagraph(Paragraph(0), true, false);
  TdxBoxInfo first;
  first.StartPos = TdxFormatterPosition(0, 0, 0);
  first.EndPos = TdxFormatterPosition(0, 1, 0);
  first.Size = TSize{20, 20};
  Rows->UpdateCurrentRowHeight(first);
  Rows->AddBox(&CreateBoxOfClass<TdxTextBox>, first);
  const int32_t height = Rows->CurrentRow()->Height();
  Rows->StartNewWord();
  TdxBoxInfo second;
  second.StartPos = TdxFormatterPosition(0, 2, 0);
  second.EndPos = TdxFormatterPosition(0, 4, 0);
  second.Size = TSize{30, 20};
  Rows->AddBox(&CreateBoxOfClass<TdxTextBox>, second);
  EXPECT_EQ(Rows->HorizontalPositionController()->CurrentHorizontalPosition(), 150);
  Rows->RemoveLastTextBoxes();
  EXPECT_EQ(Rows->CurrentRow()->Boxes().Count(), 1);
  EXPECT_EQ(Rows->CurrentRow()->Height(), height);
  EXPECT_EQ(Rows->HorizontalPositionController()->CurrentHorizontalPosition(), 120);
}

// A default tab beyond the right edge leaves the width limit in force, while an explicit tab stop
// at the same place lifts it. After that, a box of 5000 fits a paragraph only 100 wide.
TEST_F(TdxRowsControllerTest, TabStopsBeyondTheRightIndentSuppressHorizontalOverfull) {
  AddParagraphs(1);
  Paragraph(0)->ParagraphProperties()->SetRightIndent(900);  // paragraph right at 200
  Start();
  Rows->BeginParagraph(Paragraph(0), true, false);
  TdxBoxInfo tab;
  tab.StartPos = TdxFormatterPosition(0, 0, 0);
  tab.EndPos = tab.StartPos;
  Rows->AddTabBox(TdxTabInfo::CreateDefault(500), tab);
  EXPECT_FALSE(Rows->SuppressHorizontalOverfull());
  // Removing the default tab also takes the position back to 100, so the explicit tab starts from
  // the same place.
  EXPECT_TRUE(Rows->TryToRemoveLastTabBox());
  EXPECT_EQ(Rows->HorizontalPositionController()->CurrentHorizontalPosition(), 100);
  Rows->AddTabBox(TdxTabInfo(500), tab);
  EXPECT_TRUE(Rows->SuppressHorizontalOverfull());
  // The stop at 500 counts from the left edge at 100, so the tab box ends at 600.
  EXPECT_EQ(Rows->CurrentRow()->Boxes()[0]->Bounds(), (TRect{100, 0, 600, tab.Size.cy}));
  EXPECT_TRUE(Rows->CanFitBoxToCurrentRow(TSize{5000, 10}));
  EXPECT_EQ(Rows->HorizontalPositionController()->GetMaxBoxWidth(),
            TdxCurrentHorizontalPositionController::MaxBoxWidth);
  // Fails only if both calls succeed, which would mean two tabs on a row that holds one.
  EXPECT_FALSE(Rows->TryToRemoveLastTabBox() && Rows->TryToRemoveLastTabBox());
}

TEST_F(TdxRowsControllerTest, BreaksTouchThePreviousRowAndTheColumn) {
  AddParagraphs(2);
  Start();
  LayOutParagraph(0, 1);
  TdxBoxInfo mark;
  mark.StartPos = TdxFormatterPosition(1, 0, 0);
  mark.EndPos = mark.StartPos;
  mark.Size = TSize{7, 20};
  // The mark joins the row that is already finished, not the current one. That row's text box
  // spans 100 to 110, so a mark 7 wide ends at 117.
  Rows->AddSectionBreakBoxToPrevRow(&CreateBoxOfClass<TdxSectionMarkBox>, mark);
  TdxRow* previous = ColumnRows().Last();
  ASSERT_EQ(previous->Boxes().Count(), 2);
  EXPECT_EQ(previous->Boxes()[1]->Bounds(), (TRect{110, 0, 117, 20}));  // after the row's last box
  // A page break before the current row cuts the column there.
  Rows->AddPageBreakBeforeRow();
  EXPECT_EQ(Rows->CurrentColumn()->Bounds().Bottom, Rows->CurrentRow()->Bounds().Top);
  // Past the row's right edge the widest box that still "fits" is one unit.
  Rows->BeginParagraph(Paragraph(1), true, false);
  Rows->HorizontalPositionController()->SetCurrentHorizontalPosition(5000);
  // The 1 is a lower limit and not free space: the next check shows that even a box of width 1
  // does not fit.
  EXPECT_EQ(Rows->HorizontalPositionController()->GetMaxBoxWidth(), 1);
  EXPECT_FALSE(Rows->CanFitBoxToCurrentRow(TSize{1, 10}));
  EXPECT_FALSE(Rows->HaveAvailableSpaceInRow());
}

// The left edge is the current position minus none, half or all of the number's width, for left,
// centre and right alignment.
TEST_F(TdxRowsControllerTest, CentredListNumbersStartHalfTheirWidthLeft) {
  AddParagraphs(1);
  Start();
  Rows->BeginParagraph(Paragraph(0), true, false);
  Rows->HorizontalPositionController()->SetCurrentHorizontalPosition(101);
  const int32_t center = static_cast<int32_t>(TdxListNumberAlignment::Center);
  EXPECT_EQ(Rows->CalculateNumberingListBoxLeft(10, center), 96);
  // Half of 9 has to be taken as 4.5. Whole-number division would give 4 and a result of 97.
  EXPECT_EQ(Rows->CalculateNumberingListBoxLeft(9, center), 96);  // 96.5 truncated
  EXPECT_EQ(Rows->CalculateNumberingListBoxLeft(10, static_cast<int32_t>(TdxListNumberAlignment::Right)), 91);
  EXPECT_EQ(Rows->CalculateNumberingListBoxLeft(10, static_cast<int32_t>(TdxListNumberAlignment::Left)), 101);
}

// A section start that needs a new page moves the current row's top to the column's bottom at
// 10000, where no room is left for it. Otherwise the row keeps its place.
TEST_F(TdxRowsControllerTest, SectionStartsThatNeedANewPagePushTheRowOut) {
  AddParagraphs(1);
  Start();
  Rows->BeginParagraph(Paragraph(0), true, false);
  const struct {
    TdxRichEditSectionStartType Start;
    bool NewPage;
  } cases[] = {{TdxRichEditSectionStartType::Continuous, false},
               {TdxRichEditSectionStartType::Column, false},  // same column count
               {TdxRichEditSectionStartType::NextPage, true},
               {TdxRichEditSectionStartType::EvenPage, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Start));
    // Set again for each case, because NextPage leaves the row at 10000 and EvenPage would then
    // pass without moving anything.
    Rows->CurrentRow()->SetBounds(TRect{100, 40, 1100, 60});
    Section()->GeneralSettings()->SetStartType(c.Start);
    Rows->ApplySectionStart(Section(), 1);
    EXPECT_EQ(Rows->CurrentRow()->Bounds().Top, c.NewPage ? 10000 : 40);
  }
  Section()->GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Column);
  Rows->CurrentRow()->SetBounds(TRect{100, 40, 1100, 60});
  Rows->ApplySectionStart(Section(), 2);  // a different column count starts a new page
  EXPECT_EQ(Rows->CurrentRow()->Bounds().Top, 10000);
}

TEST_F(TdxRowsControllerTest, ColumnControllerCannotChangeUnderARowWithBoxes) {
  AddParagraphs(1);
  Start();
  Rows->BeginParagraph(Paragraph(0), true, false);
  auto other = TdxRefPtr<TdxFixedColumnController>::Make(Measurer.get(), TRect{0, 0, 500, 500});
  Rows->SetColumnController(other.Get());  // an empty row: allowed
  EXPECT_EQ(Rows->ColumnController(), other.Get());
  TdxBoxInfo info;
  info.Size = TSize{10, 20};
  Rows->AddBox(&CreateBoxOfClass<TdxTextBox>, info);
  // The refused call must leave the controller set before in place, which the next line checks.
  EXPECT_THROW(Rows->SetColumnController(ColumnController.Get()), EdxRichEditException);
  EXPECT_EQ(Rows->ColumnController(), other.Get());
  // The controller now works with the local column controller, which ends with this test and
  // before TearDown, so the rows controller is released here first.
  Rows.reset();
  other.Reset();
}

// Six rows are laid out, two per paragraph. Clearing from row 2, the first row of paragraph 1,
// also drops the rows of paragraph 2 and leaves two.
TEST_F(TdxRowsControllerTest, ClearingInvalidatedContentDropsTheRowsFromThePosition) {
  AddParagraphs(3);
  Start();
  LayOutParagraph(0, 2);
  LayOutParagraph(1, 2);
  LayOutParagraph(2, 2);
  ASSERT_EQ(ColumnRows().Count(), 6);
  Rows->SaveCurrentInfo();
  const TdxFormatterPosition start = ColumnRows()[2]->GetFirstFormatterPosition();
  Rows->ClearInvalidatedContent(Rows->CurrentColumn(), start, 1);
  EXPECT_EQ(ColumnRows().Count(), 2);
  EXPECT_EQ(Rows->Paragraph(), Paragraph(1));
  // After the restart the current row continues directly below the last row that was kept, so
  // paragraph 1 can be laid out again and brings the count to four.
  Rows->RestartFormattingFromTheMiddleOfSection(Section(), Rows->CurrentColumn());
  EXPECT_EQ(Rows->CurrentRow()->Bounds().Top, ColumnRows()[1]->Bounds().Bottom);
  LayOutParagraph(1, 2);
  EXPECT_EQ(ColumnRows().Count(), 4);
}

}  // namespace
