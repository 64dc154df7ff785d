#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class TdxTableInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { FillParagraphs(Model, 8); }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // Paragraph 0 of the outer table's first cell holds a table of one cell, whose own cell holds a
  // third table: three levels of nesting.
  std::vector<TdxTable*> NestThreeDeep() {
    TdxTable* outer = Main().ConvertParagraphsToTable(0, 1, 2);
    TdxTable* middle = Main().ConvertParagraphsToTable(0, 1, 1);
    TdxTable* inner = Main().ConvertParagraphsToTable(0, 1, 1);
    return {outer, middle, inner};
  }

  TdxDocumentModel Model;
};

}  // namespace

TEST_F(TdxTableInfoTest, NestingIsCountedThroughTheParentCellsAndClimbedBackToTheRoot) {
  const std::vector<TdxTable*> tables = NestThreeDeep();
  ASSERT_EQ(tables[2]->ParentCell()->Table(), tables[1]);
  ASSERT_EQ(tables[1]->ParentCell()->Table(), tables[0]);
  for (int32_t level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    const TdxTableInfo info(tables[static_cast<size_t>(level)]);
    EXPECT_EQ(info.NestedLevel(), level);
    EXPECT_EQ(info.DocumentModel(), &Model);
    EXPECT_EQ(info.GetRootTable(), tables[0]);
  }
  const TdxTableInfo inner(tables[2]);
  EXPECT_EQ(inner.GetParentTable(0), tables[2]);
  EXPECT_EQ(inner.GetParentTable(1), tables[1]);
  EXPECT_EQ(inner.GetParentTable(2), tables[0]);
  EXPECT_EQ(inner.GetParentTable(7), tables[0]);  // never past the outermost table
  EXPECT_EQ(inner.GetParentTable(-1), tables[2]);
}

TEST_F(TdxTableInfoTest, ANilTableIsRefused) {
  EXPECT_THROW_MESSAGE(TdxTableInfo(nullptr), EdxRichEditException,
                       u"'nil' is not a valid value for 'ATable'");
}

TEST_F(TdxTableInfoTest, VerticalMergesAreTakenWhenTheInfoIsMade) {
  TdxTable* table = Main().ConvertParagraphsToTable(0, 3, 2);
  TdxTableCell* top = table->Rows()->Items(0)->FirstCell();
  TdxTableCell* middle = table->Rows()->Items(1)->FirstCell();
  TdxTableCell* last = table->Rows()->Items(2)->FirstCell();
  top->SetVerticalMerging(TdxMergingState::Restart);
  middle->SetVerticalMerging(TdxMergingState::Continue);
  last->SetVerticalMerging(TdxMergingState::Continue);
  last->Properties()->Borders()->BottomBorder()->SetWidth(41);
  last->Properties()->Borders()->BottomBorder()->SetStyle(TdxBorderLineStyle::Double);
  const TdxTableInfo info(table);
  EXPECT_EQ(info.VerticalMergedCells().GetRowSpan(top), 3);
  EXPECT_EQ(info.VerticalMergedCells().GetRowSpan(middle), 0);
  EXPECT_EQ(info.VerticalMergedCells().GetRowSpan(top->Row()->LastCell()), 1);
  const TdxVerticalMergeCellProperties closing = info.GetMergedCellProperties(top);
  EXPECT_EQ(closing.RowSpan, 3);
  ASSERT_NE(closing.ActualBottomBorder, nullptr);
  EXPECT_EQ(closing.ActualBottomBorder->Width(), 41);
  EXPECT_EQ(closing.ActualBottomBorder->Style(), TdxBorderLineStyle::Double);
  EXPECT_EQ(info.GetMergedCellProperties(last).ActualBottomBorder, nullptr);
  // The cells a merge covers, top down, for the writers that write what they hold in its cell.
  EXPECT_EQ(info.VerticalMergedCells().CoveredCells(top), (std::vector<TdxTableCell*>{middle, last}));
  EXPECT_TRUE(info.VerticalMergedCells().CoveredCells(middle).empty());
  EXPECT_TRUE(info.VerticalMergedCells().CoveredCells(top->Row()->LastCell()).empty());
}

// Two merges that reach one cell (a row below them that starts further right) both go on in it;
// the cell is covered by the first only, so that what it holds is written once.
TEST_F(TdxTableInfoTest, ACellTwoMergesReachIsCoveredByTheFirst) {
  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 3);
  TdxTableRow& top = *table->Rows()->Items(0);
  TdxTableRow& below = *table->Rows()->Items(1);
  top.Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
  top.Cells()->Items(1)->SetVerticalMerging(TdxMergingState::Restart);
  below.SetGridBefore(2);
  below.Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
  const TdxTableInfo info(table);
  EXPECT_EQ(info.VerticalMergedCells().CoveredCells(top.Cells()->Items(0)),
            (std::vector<TdxTableCell*>{below.Cells()->Items(0)}));
  EXPECT_TRUE(info.VerticalMergedCells().CoveredCells(top.Cells()->Items(1)).empty());
}

// A cell that continues a merge nothing above it starts covers no cell: it starts a merge of its
// own, so that writers that leave the covered cells out (HTML) write it and its text.
TEST_F(TdxTableInfoTest, AContinuationThatNothingStartsStartsAMergeOfItsOwn) {
  using M = TdxMergingState;
  struct TCase {
    const char* Name;
    std::vector<M> Column;  // the first column's cells, top to bottom
    std::vector<int32_t> RowSpans;
  };
  const TCase cases[] = {
      {"in the first row", {M::Continue, M::None, M::None}, {1, 1, 1}},
      {"in the first row, continued", {M::Continue, M::Continue, M::None}, {2, 0, 1}},
      {"below an unmerged cell", {M::None, M::Continue, M::Continue}, {1, 2, 0}},
      {"below a merge that ended", {M::Restart, M::None, M::Continue}, {1, 1, 1}},
      {"a merge", {M::Restart, M::Continue, M::None}, {2, 0, 1}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TdxDocumentModel model;
    FillParagraphs(model, 8);
    TdxTable* table = static_cast<TdxPieceTable*>(model.MainPieceTable())->ConvertParagraphsToTable(0, 3, 2);
    for (int32_t r = 0; r < 3; ++r)
      table->Rows()->Items(r)->FirstCell()->SetVerticalMerging(test.Column[static_cast<size_t>(r)]);
    const TdxTableInfo info(table);
    std::vector<int32_t> spans;
    for (int32_t r = 0; r < 3; ++r)
      spans.push_back(info.GetMergedCellProperties(table->Rows()->Items(r)->FirstCell()).RowSpan);
    EXPECT_EQ(spans, test.RowSpans);
  }
}

TEST_F(TdxTableInfoTest, GridHelpersUseTheCellWidthsAndTheSectionOfTheFirstCell) {
  TdxTable* table = Main().ConvertParagraphsToTable(2, 1, 2);
  for (int32_t i = 0; i < 2; ++i) {
    TdxWidthUnit* width = table->Rows()->Items(0)->Cells()->Items(i)->Properties()->PreferredWidth();
    width->SetType(TdxWidthUnitType::ModelUnits);
    width->SetValue(1000 * (i + 1));
  }
  const TdxTableInfo info(table);
  const TdxDocumentModelUnitToLayoutUnitConverter& converter = *Model.ToDocumentLayoutUnitConverter();
  using T = TdxTableGridIntervalType;
  EXPECT_EQ(info.GetTableGridIntervals(),
            (TdxTableGridIntervalList{
                TdxTableGridInterval::Create(converter.ToLayoutUnits(1000), 1, T::ModelUnit),
                TdxTableGridInterval::Create(converter.ToLayoutUnits(2000), 1, T::ModelUnit)}));

  const std::unique_ptr<TdxTableGrid> grid = info.GetTableGrid(converter.ToLayoutUnits(9000));
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->Columns().Count(), 2);
  // Each column holds its cell's preferred width and the same cell margins.
  EXPECT_GT(grid->Columns()[0]->Width(), converter.ToLayoutUnits(1000));
  EXPECT_EQ(grid->Columns()[1]->Width() - grid->Columns()[0]->Width(), converter.ToLayoutUnits(1000));

  TdxSection& section = *Model.GetSection(0);
  section.Page()->SetWidth(12240);
  section.Margins()->SetLeft(1800);
  section.Margins()->SetRight(1440);
  EXPECT_EQ(info.GetSectionWidth(), 12240 - 1800 - 1440);
}
