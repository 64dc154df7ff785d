#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class TdxTableCellsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { FillParagraphs(Model, 12); }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxTableCellsManager& Manager() { return *Table().TableCellsManager(); }
  // Splits paragraph AIndex at its start: the new paragraph joins the cell that holds it.
  void InsertParagraphAt(int32_t AIndex) {
    Table().InsertParagraph(Table().Paragraphs()->GetItem(AIndex)->LogPosition());
  }
  // A 1×1 table over paragraph 0 whose cell holds paragraphs 0 to 3, with a table of two rows
  // over paragraphs 1 and 2 nested in it.
  void MakeNested() {
    FOuter = Table().ConvertParagraphsToTable(0, 1, 1);
    for (int32_t i = 0; i < 3; ++i) InsertParagraphAt(0);
    FInner = Table().ConvertParagraphsToTable(1, 2, 1);
  }

  TdxDocumentModel Model;
  TdxTable* FOuter = nullptr;
  TdxTable* FInner = nullptr;
};

std::vector<TdxTableCell*> Cells(const TdxTableCellNode& ANode) {
  std::vector<TdxTableCell*> result;
  if (const TdxTableCellNodeSortedList* children = ANode.ChildNodes())
    for (int32_t i = 0; i < children->Count(); ++i) result.push_back(children->Items(i)->Cell());
  return result;
}

}  // namespace

TEST_F(TdxTableCellsManagerTest, LookupsByParagraphAndNestingLevel) {
  MakeNested();
  ASSERT_EQ(TablesText(Table()), "T0@0[0-3]T1@1[1-1|2-2]");
  TdxTableCell* outer = FOuter->FirstRow()->FirstCell();
  TdxTableCell* inner = FInner->FirstRow()->FirstCell();
  EXPECT_EQ(Manager().GetCell(8), nullptr);
  EXPECT_FALSE(Manager().IsInCell(8));
  EXPECT_TRUE(Manager().GetCellsByParagraphIndex(8, 0).empty());
  EXPECT_EQ(Manager().GetCell(1), inner);
  EXPECT_EQ(Manager().GetCell(3), outer);
  EXPECT_EQ(Manager().GetCell(*Table().Paragraphs()->GetItem(2)), FInner->LastRow()->FirstCell());
  struct Case {
    int32_t Level;
    TdxTableCell* Expected;
  };
  for (const Case& c : {Case{0, outer}, Case{1, inner}, Case{5, inner}})
    EXPECT_EQ(Manager().GetCellByNestingLevel(1, c.Level), c.Expected) << c.Level;
  EXPECT_EQ(Manager().GetCellByNestingLevel(9, 0), nullptr);
  EXPECT_EQ(Manager().GetCellsByParagraphIndex(1, 0), (TdxTableCellList{outer, inner}));
  EXPECT_EQ(Manager().GetCellsByParagraphIndex(1, 1), (TdxTableCellList{inner}));
}

TEST_F(TdxTableCellsManagerTest, ParagraphEditsInOneTableShiftTheTablesAfterIt) {
  Table().ConvertParagraphsToTable(0, 1, 2);
  Table().ConvertParagraphsToTable(4, 1, 2);
  const std::string before = TablesText(Table());
  EXPECT_EQ(before, "T0@0[0-0 1-1]T1@0[4-4 5-5]");
  InsertParagraphAt(0);
  EXPECT_EQ(TablesText(Table()), "T0@0[0-1 2-2]T1@0[5-5 6-6]");
  ExpectTablesConsistent(Table());
  // Deleting the mark joins the two paragraphs of the cell again.
  const TdxParagraph* first = Table().Paragraphs()->GetItem(0);
  Table().DeleteContent(first->LogPosition() + first->Length() - 1, 1);
  EXPECT_EQ(TablesText(Table()), before);
  ExpectTablesConsistent(Table());
  Model.Undo();
  EXPECT_EQ(TablesText(Table()), "T0@0[0-1 2-2]T1@0[5-5 6-6]");
  Model.Undo();
  EXPECT_EQ(TablesText(Table()), before);
  ExpectTablesConsistent(Table());
}

TEST_F(TdxTableCellsManagerTest, InsertionNotificationsPlaceTheParagraph) {
  MakeNested();
  TdxTableCell* outer = FOuter->FirstRow()->FirstCell();
  // At the first paragraph of a nested cell, with the outer cell receiving it, the paragraph
  // goes in front of the nested table.
  Manager().OnParagraphInserted(&Table(), 0, 1, 0, outer, false, 1, 0);
  EXPECT_EQ(TablesText(Table()), "T0@0[0-4]T1@1[2-2|3-3]");
  // The undo of a merge puts the paragraph one index earlier: inside the nested cell at 3.
  Manager().OnParagraphInserted(&Table(), 0, 4, 0, FInner->LastRow()->FirstCell(), true, 4, 0);
  EXPECT_EQ(TablesText(Table()), "T0@0[0-5]T1@1[2-2|3-4]");
  // An index outside the receiving cell is clamped into it.
  Manager().OnParagraphInserted(&Table(), 0, 9, 0, FInner->FirstRow()->FirstCell(), false, 9, 0);
  EXPECT_EQ(TablesText(Table()), "T0@0[0-6]T1@1[2-3|4-5]");
  Manager().OnParagraphMerged(&Table(), 0, 5, 0, 0);
  Manager().OnParagraphRemoved(&Table(), 0, 2, 0, 0);
  EXPECT_EQ(TablesText(Table()), "T0@0[0-4]T1@1[2-2|3-3]");
}

TEST_F(TdxTableCellsManagerTest, ACoveringCellAdoptsCellsAndGivesThemBackOnRemoval) {
  TdxTable* first = Table().ConvertParagraphsToTable(2, 1, 1);
  TdxTable* second = Table().ConvertParagraphsToTable(3, 1, 2);
  // A reader's outer cell over paragraphs 1 to 5 holds both tables.
  auto* outer = new TdxTable(&Table(), nullptr, 1, 1);
  TdxTableCell* outerCell = outer->FirstRow()->FirstCell();
  Manager().InitializeTableCell(outerCell, 1, 5);
  Table().Tables()->Add(outer);
  EXPECT_EQ(first->ParentCell(), outerCell);
  EXPECT_EQ(second->NestedLevel(), 1);
  EXPECT_EQ(Manager().GetCellByNestingLevel(3, 0), outerCell);
  EXPECT_EQ(Manager().GetCell(4), second->FirstRow()->LastCell());
  ExpectTablesConsistent(Table());
  Manager().RemoveTable(outer);
  delete outer;
  EXPECT_EQ(first->ParentCell(), nullptr);
  EXPECT_EQ(second->NestedLevel(), 0);
  EXPECT_EQ(Manager().GetCell(3), second->FirstRow()->FirstCell());
  EXPECT_EQ(Manager().GetCell(1), nullptr);
  ExpectTablesConsistent(Table());
}

TEST_F(TdxTableCellsManagerTest, AnEmptiedCellAndItsNeighbourBothSurviveAMoveUp) {
  MakeNested();
  TdxTableCell* emptied = FInner->FirstRow()->FirstCell();
  TdxTableCell* neighbour = FInner->LastRow()->FirstCell();
  // The nested first cell loses its only paragraph: it now starts where its neighbour starts.
  Manager().OnParagraphRemoved(&Table(), 0, 1, 0, 0);
  EXPECT_EQ(TablesText(Table()), "T0@0[0-2]T1@1[1-0|1-1]");
  // Taking the outer table away moves both nested cells up into one list; neither is lost.
  Manager().RemoveTable(FOuter);
  EXPECT_EQ(Cells(*Manager().CellTree()->Root()), (std::vector<TdxTableCell*>{emptied, neighbour}));
  EXPECT_EQ(Manager().GetCell(1), neighbour);
  EXPECT_EQ(FInner->NestedLevel(), 0);
  Manager().RemoveTableCell(emptied);
  EXPECT_EQ(Manager().GetCell(1), neighbour);
  delete FOuter;  // out of the collection; the history item that made it does not own it now
}

TEST_F(TdxTableCellsManagerTest, SubTreeOfARangeThatStartsOutsideEveryCell) {
  TdxTable* first = Table().ConvertParagraphsToTable(2, 1, 2);
  TdxTable* second = Table().ConvertParagraphsToTable(6, 1, 1);
  std::unique_ptr<TdxTableCellNode> sub = Manager().GetCellSubTree(1, 5, 0);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Cells(*sub),
            (std::vector<TdxTableCell*>{first->FirstRow()->FirstCell(), first->FirstRow()->LastCell()}));
  sub = Manager().GetCellSubTree(1, 6, 0);
  EXPECT_EQ(Cells(*sub).size(), 3u);
  EXPECT_EQ(Cells(*sub).back(), second->FirstRow()->FirstCell());
  sub.reset();  // references only: the tree stays whole
  EXPECT_EQ(Manager().GetCell(6), second->FirstRow()->FirstCell());
  // A range inside one cell of a nested table gives that cell's sub tree at the asked level.
  TdxDocumentModel other;
  FillParagraphs(other, 8);
  auto& pieceTable = *static_cast<TdxPieceTable*>(other.MainPieceTable());
  TdxTable* outer = pieceTable.ConvertParagraphsToTable(0, 1, 1);
  for (int32_t i = 0; i < 3; ++i) pieceTable.InsertParagraph(0);
  TdxTable* inner = pieceTable.ConvertParagraphsToTable(1, 2, 1);
  sub = pieceTable.TableCellsManager()->GetCellSubTree(1, 2, 1);
  EXPECT_EQ(Cells(*sub),
            (std::vector<TdxTableCell*>{inner->FirstRow()->FirstCell(), inner->LastRow()->FirstCell()}));
  sub = pieceTable.TableCellsManager()->GetCellSubTree(0, 3, 0);
  EXPECT_EQ(Cells(*sub), (std::vector<TdxTableCell*>{outer->FirstRow()->FirstCell()}));
}

TEST_F(TdxTableCellsManagerTest, LayoutCacheResetsTheTablesOfTheRange) {
  TdxTable* first = Table().ConvertParagraphsToTable(1, 1, 2);
  TdxTable* second = Table().ConvertParagraphsToTable(5, 2, 1);
  const auto cacheAll = [&] {
    for (TdxTable* table : {first, second})
      table->SetCachedTableLayoutInfo(
          std::make_unique<TdxTableLayoutInfo>(std::make_unique<TdxTableGrid>(), 1, false, false, 1));
  };
  cacheAll();
  Manager().ResetCachedTableLayoutInfo(4, 5);
  EXPECT_NE(first->CachedTableLayoutInfo(), nullptr);
  EXPECT_EQ(second->CachedTableLayoutInfo(), nullptr);
  cacheAll();
  Manager().ResetCachedTableLayoutInfo(0, 3);
  EXPECT_EQ(first->CachedTableLayoutInfo(), nullptr);
  EXPECT_NE(second->CachedTableLayoutInfo(), nullptr);
  cacheAll();
  Manager().ResetCachedTableLayoutInfo(0, Table().Paragraphs()->Count() - 1);
  EXPECT_EQ(first->CachedTableLayoutInfo(), nullptr);
  EXPECT_EQ(second->CachedTableLayoutInfo(), nullptr);
}

// A reader that builds nested cells defers their paragraphs' resets: the cells and tables made
// meanwhile leave the merged formatting alone, and the end resets the span they touched, no more.
TEST_F(TdxTableCellsManagerTest, DeferredParagraphResetsComeAtTheEndOverTheSpanTouched) {
  const auto cached = [&](int32_t AIndex) {
    return Table().Paragraphs()->GetItem(AIndex)->MergedParagraphFormattingCacheIndex() >= 0;
  };
  const auto cacheAll = [&] {
    for (int32_t i = 0; i < Table().Paragraphs()->Count(); ++i)
      Table().Paragraphs()->GetItem(i)->MergedParagraphFormatting();
  };
  cacheAll();
  Manager().BeginParagraphResetDeferral();
  Manager().BeginParagraphResetDeferral();
  Table().ConvertParagraphsToTable(2, 2, 1);
  TdxTableCachedFormattingResetter{Table().Tables()->GetTable(0)}.ResetFromRow(0);
  Manager().ResetParagraphsFormatting(5, 6);
  for (int32_t i = 0; i < Table().Paragraphs()->Count(); ++i) EXPECT_TRUE(cached(i)) << i;
  Manager().EndParagraphResetDeferral();
  EXPECT_TRUE(cached(3)) << "an inner end resets nothing";
  Manager().EndParagraphResetDeferral();
  for (int32_t i = 0; i < Table().Paragraphs()->Count(); ++i) EXPECT_EQ(cached(i), i < 2 || i > 6) << i;
  // Without a deferral a reset comes at once, and a range past the last paragraph is held to it.
  cacheAll();
  Manager().ResetParagraphsFormatting(Table().Paragraphs()->Count() - 1, INT32_MAX);
  EXPECT_FALSE(cached(Table().Paragraphs()->Count() - 1));
  EXPECT_TRUE(cached(0));
}

TEST(TdxTableCellNodeSortedList, EqualFirstParagraphsAreKeptInOrderOfTheirEnds) {
  TdxDocumentModel model;
  FillParagraphs(model, 4);
  TdxTable table(static_cast<TdxPieceTable*>(model.MainPieceTable()), nullptr, 1, 3);
  TdxTableCellCollection& cells = *table.FirstRow()->Cells();
  cells.Items(0)->SetStartParagraphIndex(1);
  cells.Items(0)->SetEndParagraphIndex(1);
  cells.Items(1)->SetStartParagraphIndex(1);
  cells.Items(1)->SetEndParagraphIndex(0);
  cells.Items(2)->SetStartParagraphIndex(0);
  cells.Items(2)->SetEndParagraphIndex(0);
  TdxTableCellNodeSortedList list;
  for (int32_t i = 0; i < 3; ++i) list.Add(std::make_unique<TdxTableCellNode>(cells.Items(i)));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0)->Cell(), cells.Items(2));
  EXPECT_EQ(list.Items(1)->Cell(), cells.Items(1));
  EXPECT_EQ(list.Items(2)->Cell(), cells.Items(0));
}
