// The piece table's table structure operations and the row, column and cell commands.

#include "richedit/model/tables/TableCommands.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DeleteContentOperation.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/StyleBase.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableColumnWidthCalculator.h"
#include "richedit/model/tables/TableGridNormalization.h"
#include "richedit/model/tables/TableHistoryItems.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace TableCommandsDetail {

// The body runs in a history transaction that itself lies inside an update of the model. Calls
// nest: DeleteEmptyTableRowCore opens one, and the cell deletions within it open their own.
// decltype(auto) on both lambda levels passes the body's result through unchanged, so the creators
// can return the new object while the deleting operations return nothing.
template <typename TBody>
decltype(auto) InTableTransaction(TdxPieceTable& APieceTable, TBody&& ABody) {
  TdxDocumentModel* model = APieceTable.DocumentModel();
  return model->RunInUpdate([&]() -> decltype(auto) {
    return TdxHistoryTransaction::Run(model->History(), std::forward<TBody>(ABody));
  });
}

// The pointer is looked up in this piece table's own collection, so a table that was taken out, or
// that belongs to another piece table, is refused before a history item is made for it.
void CheckTable(const TdxPieceTable& APieceTable, const TdxTable* ATable, const char16_t* AName) {
  if (ATable == nullptr || !APieceTable.Tables()->Contains(ATable))
    TdxRichEditExceptions::RaiseInvalidObjectValue(AName, ATable);
}

// The tests run from the outside in. A negative index catches a row that still points to a live
// table but is no longer one of its rows.
void CheckRow(const TdxPieceTable& APieceTable, const TdxTableRow* ARow, const char16_t* AName) {
  if (ARow == nullptr || !APieceTable.Tables()->Contains(ARow->Table()) || ARow->IndexInTable() < 0)
    TdxRichEditExceptions::RaiseInvalidObjectValue(AName, ARow);
}

// The cell must stand in a row; CheckRow then follows the row up to the table and the collection.
// Raising must not return here, because the last line dereferences ACell.
void CheckCell(const TdxPieceTable& APieceTable, const TdxTableCell* ACell, const char16_t* AName) {
  if (ACell == nullptr || ACell->Row() == nullptr || ACell->IndexInRow() < 0)
    TdxRichEditExceptions::RaiseInvalidObjectValue(AName, ACell);
  CheckRow(APieceTable, ACell->Row(), AName);
}

// Whether ATable lies inside ACell at any depth.
bool IsInsideCell(const TdxTable* ATable, const TdxTableCell* ACell) {
  // The walk goes up from the table's parent cell to the parent cell of the table around it, and
  // ends at a top-level table, which has no parent cell. A table two levels down inside ACell is
  // found on the second step; the table that holds ACell itself does not count.
  for (const TdxTableCell* parent = ATable->ParentCell(); parent != nullptr;
       parent = parent->Table()->ParentCell())
    if (parent == ACell) return true;
  return false;
}

// Takes out, deepest first, every table for which APredicate holds; their paragraphs stay.
template <typename TPredicate>
void DeleteTablesWhere(TdxPieceTable& APieceTable, TPredicate&& APredicate) {
  // The matches are gathered first and deleted afterwards, because DeleteTableCore changes the
  // collection that ForEach walks.
  std::vector<TdxTable*> tables;
  APieceTable.Tables()->ForEach([&](TdxTable* ATable) {
    if (APredicate(ATable)) tables.push_back(ATable);
  });
  // With nesting levels 1, 3, 2 the order becomes 3, 2, 1, so an inner table is gone before the
  // table whose cell holds it. Tables of equal level keep their order in the collection.
  std::stable_sort(tables.begin(), tables.end(),
                   [](const TdxTable* A, const TdxTable* B) { return A->NestedLevel() > B->NestedLevel(); });
  for (TdxTable* table : tables) APieceTable.DeleteTableCore(table);
}

// Paragraphs whose cells and rows are gone are ordinary paragraphs of the enclosing range now;
// the deletion takes them whole. The delete operation works on the range as it is, without the
// cell-edge protection of the user-level deletion, which would keep the last mark of the range.
void DeleteFreedParagraphs(TdxPieceTable& APieceTable, int32_t AStart, int32_t AEnd) {
  // AEnd is the last position inside the range, not the one after it: positions 10 to 14 give a
  // length of 5.
  int32_t length = AEnd - AStart + 1;
  if (length <= 0) return;
  // A nested table that was all of its parent cell leaves that cell its last paragraph, emptied:
  // a cell always holds one.
  const int32_t first = APieceTable.FindParagraphIndex(AStart);
  // The callers have already removed the cells and rows of the range, so a cell found for the last
  // paragraph belongs to an enclosing table. If that cell also starts inside the range, the
  // deletion would take all its paragraphs, and the length drops by one to leave the final mark:
  // 10 to 14 then deletes 10 to 13. A cell that starts earlier keeps its earlier paragraphs and
  // needs no such exception.
  const int32_t last = APieceTable.FindParagraphIndex(AEnd);
  if (const TdxTableCell* cell = APieceTable.TableCellsManager()->GetCell(last))
    if (cell->EndParagraphIndex() == last && cell->StartParagraphIndex() >= first) --length;
  // The range may have been just the one mark that has to stay, and then there is nothing to
  // delete.
  if (length <= 0) return;
  std::unique_ptr<TdxDeleteContentOperationBase> operation = APieceTable.CreateDeleteContentOperation();
  // Whole, also where the paragraphs lie in the part of a field that is not shown (a result under
  // its code): runs kept there would stand outside every cell.
  operation->SetAllowPartiallyDeletingField(true);
  // AEnd + 1 is the first position after the range; the last argument tells the operation whether
  // the range reaches the end of the document.
  operation->Execute(AStart, length, AEnd + 1 >= APieceTable.DocumentEndLogPosition());
}

int32_t StartLogPosition(const TdxPieceTable& APieceTable, int32_t AParagraphIndex) {
  return APieceTable.Paragraphs()->GetItem(AParagraphIndex)->LogPosition();
}

// This is the last position within the paragraph, not the start of the next one.
// DeleteFreedParagraphs counts it in, and the insertions after a cell or row use it so that the
// new paragraph first falls into the cell that ends there.
int32_t EndLogPosition(const TdxPieceTable& APieceTable, int32_t AParagraphIndex) {
  return APieceTable.Paragraphs()->GetItem(AParagraphIndex)->EndLogPosition();
}

// Whatever the lookup returns counts only if it starts exactly at AColumn: a cell over columns 2
// and 3 is no answer for column 3. Members of a vertical merge group are matched by their start
// column, so a cell that merely overlaps must not be taken for one. A null row gives null, which
// lets callers pass the neighbour of a first or last row unchecked.
TdxTableCell* CellStartingAt(const TdxTableRow* ARow, int32_t AColumn) {
  if (ARow == nullptr) return nullptr;
  TdxTableCell* cell = TdxTableCellVerticalBorderCalculator::GetCellByStartColumnIndex(ARow, AColumn, false);
  return cell != nullptr && cell->GetStartColumnIndexConsiderRowGrid() == AColumn ? cell : nullptr;
}

// The columns describe the table as it stands at the call, so they have to be measured before
// cells are inserted.
std::vector<TdxTableGridColumn> MeasureGridColumns(TdxTable* ATable, TdxBoxMeasurer* AMeasurer) {
  TdxTableColumnWidthCalculator calculator(ATable, AMeasurer);
  return calculator.GetTableGridColumns();
}

}  // namespace TableCommandsDetail

using namespace TableCommandsDetail;

// Model operations

TdxTable* TdxPieceTable::CreateTableCore(TdxTableCell* ASourceCell) {
  return InTableTransaction(*this, [&] {
    // The history takes over the item and hands it back after executing it. The cast relies on
    // getting that same item, which by then knows the table it made.
    auto* item = static_cast<TdxCreateEmptyTableHistoryItem*>(DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxCreateEmptyTableHistoryItem>(this, ASourceCell)));
    return item->Table();
  });
}

TdxTableRow* TdxPieceTable::CreateTableRowCore(TdxTable* ATable, int32_t ARowIndex) {
  CheckTable(*this, ATable, u"ATable");
  // An index equal to the row count is allowed and appends: with three rows, 0 to 3 are valid.
  if (ARowIndex < 0 || ARowIndex > ATable->Rows()->Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ARowIndex", ARowIndex);
  return InTableTransaction(*this, [&] {
    auto* item = static_cast<TdxInsertEmptyTableRowHistoryItem*>(DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxInsertEmptyTableRowHistoryItem>(this, ATable, ARowIndex)));
    return item->Row();
  });
}

// The paragraphs must exist already, and by this point the callers here have moved the
// neighbouring cells' ranges off them, so that a paragraph does not end up in two cells of the
// same table. The paragraph range itself is not checked.
TdxTableCell* TdxPieceTable::CreateTableCellCore(TdxTableRow* ARow, int32_t AStartParagraphIndex,
                                                 int32_t AEndParagraphIndex, int32_t AInsertedIndex) {
  CheckRow(*this, ARow, u"ARow");
  // As with rows, an index equal to the count puts the cell at the end of the row.
  if (AInsertedIndex < 0 || AInsertedIndex > ARow->Cells()->Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AInsertedIndex", AInsertedIndex);
  return InTableTransaction(*this, [&] {
    auto* item = static_cast<TdxInsertEmptyTableCellHistoryItem*>(
        DocumentModel()->AddAndExecuteHistoryItem(std::make_unique<TdxInsertEmptyTableCellHistoryItem>(
            this, ARow, AInsertedIndex, AStartParagraphIndex, AEndParagraphIndex)));
    return item->InsertedCell();
  });
}

// The cell is found by its indices at the moment of the call, so they must be current. Its
// paragraphs stay in the text; callers that want them gone run DeleteFreedParagraphs afterwards.
void TdxPieceTable::DeleteEmptyTableCellCore(int32_t ATableIndex, int32_t ARowIndex, int32_t ACellIndex) {
  InTableTransaction(*this, [&] {
    DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxDeleteEmptyTableCellHistoryItem>(this, ATableIndex, ARowIndex, ACellIndex));
  });
}

void TdxPieceTable::DeleteTableCellWithNestedTables(int32_t ATableIndex, int32_t ARowIndex,
                                                    int32_t ACellIndex) {
  // Table and cell are resolved to pointers before anything is deleted, because ATableIndex may no
  // longer fit once nested tables are out of the collection.
  TdxTable* table = Tables()->GetTable(ATableIndex);
  TdxTableCell* cell = table->Rows()->Items(ARowIndex)->Cells()->Items(ACellIndex);
  InTableTransaction(*this, [&] {
    // Tables at any depth inside the cell go first, since their parent cell is about to disappear.
    // Their paragraphs remain in the text until the caller deletes them.
    DeleteTablesWhere(*this, [&](const TdxTable* ATable) { return IsInsideCell(ATable, cell); });
    // Taking out tables renumbers the later ones.
    DeleteEmptyTableCellCore(table->Index(), ARowIndex, ACellIndex);
  });
}

void TdxPieceTable::DeleteEmptyTableRowCore(int32_t ATableIndex, int32_t ARowIndex) {
  TdxTable* table = Tables()->GetTable(ATableIndex);
  TdxTableRowCollection& rows = *table->Rows();
  TdxTableRow* row = rows.Items(ARowIndex);
  InTableTransaction(*this, [&] {
    // The first run of the row is noted while there is still a cell to ask. The history item for
    // the row needs it, and by then the cells are gone. A row without cells gives 0.
    const int32_t firstRun =
        row->Cells()->Count() > 0
            ? Paragraphs()->GetItem(row->FirstCell()->StartParagraphIndex())->FirstRunIndex()
            : 0;
    // Two rows below are needed as well as the direct neighbours: when the start of a merge group
    // goes, the row after next decides whether the rest is still a group.
    TdxTableRow* below = ARowIndex + 1 < rows.Count() ? rows.Items(ARowIndex + 1) : nullptr;
    TdxTableRow* above = ARowIndex > 0 ? rows.Items(ARowIndex - 1) : nullptr;
    TdxTableRow* twoBelow = ARowIndex + 2 < rows.Count() ? rows.Items(ARowIndex + 2) : nullptr;
    // Right to left, so that the indices and start columns of the cells still to be handled do not
    // shift.
    for (int32_t i = row->Cells()->Count() - 1; i >= 0; --i) {
      TdxTableCell* cell = row->Cells()->Items(i);
      const TdxMergingState merging = cell->VerticalMerging();
      if (merging != TdxMergingState::None) {
        // The merge groups through this row lose one member.
        const int32_t column = cell->GetStartColumnIndexConsiderRowGrid();
        TdxTableCell* cellBelow = CellStartingAt(below, column);
        // If the row above starts the group and the row below does not continue it, only one
        // member would be left, and it becomes an ordinary cell. Restart, Continue turns into
        // None; with a third Continue row the group still has two members and the cell above keeps
        // its state.
        if (merging == TdxMergingState::Continue) {
          TdxTableCell* cellAbove = CellStartingAt(above, column);
          if (cellAbove != nullptr && cellAbove->VerticalMerging() == TdxMergingState::Restart &&
              (cellBelow == nullptr || cellBelow->VerticalMerging() != TdxMergingState::Continue))
            cellAbove->SetVerticalMerging(TdxMergingState::None);
        } else if (cellBelow != nullptr) {
          // The deleted cell started the group, so the cell below takes over. Restart, Continue,
          // Continue becomes Restart, Continue; Restart, Continue leaves a single cell and becomes
          // None.
          TdxTableCell* cellTwoBelow = CellStartingAt(twoBelow, column);
          cellBelow->SetVerticalMerging(cellTwoBelow != nullptr &&
                                                cellTwoBelow->VerticalMerging() == TdxMergingState::Continue
                                            ? TdxMergingState::Restart
                                            : TdxMergingState::None);
        }
      }
      // The table's index is read anew for each cell, because nested tables removed with the
      // previous cell may have renumbered this table.
      DeleteTableCellWithNestedTables(table->Index(), ARowIndex, i);
    }
    // The row goes last, when it has no cells left.
    auto item = std::make_unique<TdxDeleteTableRowHistoryItem>(this, table->Index(), ARowIndex);
    item->SetRunIndex(firstRun);
    DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  });
}

void TdxPieceTable::DeleteTableRowWithContent(TdxTableRow* ARow) {
  CheckRow(*this, ARow, u"ARow");
  TdxTable* table = ARow->Table();
  // A table without rows cannot stand: the last row goes with its table.
  if (table->Rows()->Count() == 1) {
    // The whole table is handled there in its own transaction, including the text, so nothing may
    // follow for this row.
    DeleteTableWithContent(table);
    return;
  }
  InTableTransaction(*this, [&] {
    // The log positions are read while the row still has cells to ask. Removing cells and rows
    // leaves the text where it is, so the positions still hold when the paragraphs are deleted.
    const int32_t start = StartLogPosition(*this, ARow->FirstCell()->StartParagraphIndex());
    const int32_t end = EndLogPosition(*this, ARow->LastCell()->EndParagraphIndex());
    // Structure first, text second: DeleteFreedParagraphs expects the paragraphs to be out of the
    // row's cells already.
    DeleteEmptyTableRowCore(table->Index(), ARow->IndexInTable());
    DeleteFreedParagraphs(*this, start, end);
  });
}

void TdxPieceTable::DeleteTableWithContent(TdxTable* ATable) {
  CheckTable(*this, ATable, u"ATable");
  InTableTransaction(*this, [&] {
    // Once the table is out of the collection it can no longer be asked for its paragraphs, so the
    // range is taken first.
    const int32_t start = StartLogPosition(*this, ATable->StartParagraphIndex());
    const int32_t end = EndLogPosition(*this, ATable->EndParagraphIndex());
    // The predicate takes in the table itself together with the tables nested in it; sorting by
    // depth puts ATable last.
    DeleteTablesWhere(
        *this, [&](const TdxTable* AOther) { return AOther == ATable || ATable->ContainsTable(AOther); });
    DeleteFreedParagraphs(*this, start, end);
  });
}

// The move is one history item. Neither table's grid is normalized at this point, which is left to
// the caller.
void TdxPieceTable::MoveTableRowToOtherTable(TdxTable* ATargetTable, TdxTableRow* ARow) {
  CheckTable(*this, ATargetTable, u"ATargetTable");
  CheckRow(*this, ARow, u"ARow");
  InTableTransaction(*this, [&] {
    DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxMoveTableRowToOtherTableHistoryItem>(this, ATargetTable, ARow));
  });
}

// Unlike DeleteTableWithContent, this neither looks for nested tables nor deletes paragraphs here;
// it just runs the history item for the one table.
void TdxPieceTable::DeleteTableFromTableCollection(TdxTable* ADeletedTable) {
  CheckTable(*this, ADeletedTable, u"ADeletedTable");
  InTableTransaction(*this, [&] {
    DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxDeleteTableFromTableCollectionHistoryItem>(this, ADeletedTable));
  });
}

// The command's ComputeTarget fills in the insert position, the first new paragraph and the row
// index, and EditCore relies on all three.
void TdxPieceTable::InsertTableRowAbove(TdxTableRow* APatternRow, bool AForceVisible) {
  CheckRow(*this, APatternRow, u"APatternRow");
  TdxPieceTableInsertTableRowAboveCommand(this, APatternRow, AForceVisible).Execute();
}

void TdxPieceTable::InsertTableRowBelow(TdxTableRow* APatternRow, bool AForceVisible) {
  CheckRow(*this, APatternRow, u"APatternRow");
  TdxPieceTableInsertTableRowBelowCommand(this, APatternRow, AForceVisible).Execute();
}

// A column insertion puts a cell into each row of the table, whereas the single-cell insertion
// below touches just the rows of the pattern cell's vertical merge group and needs a measurer for
// the widths.
void TdxPieceTable::InsertColumnToTheLeft(TdxTableCell* APatternCell, bool AForceVisible) {
  CheckCell(*this, APatternCell, u"APatternCell");
  TdxPieceTableInsertColumnToTheLeft(this, APatternCell, AForceVisible).Execute();
}

void TdxPieceTable::InsertColumnToTheRight(TdxTableCell* APatternCell, bool AForceVisible) {
  CheckCell(*this, APatternCell, u"APatternCell");
  TdxPieceTableInsertColumnToTheRight(this, APatternCell, AForceVisible).Execute();
}

void TdxPieceTable::InsertTableCellToTheLeft(TdxTableCell* APatternCell, bool AForceVisible,
                                             TdxBoxMeasurer* AMeasurer) {
  CheckCell(*this, APatternCell, u"APatternCell");
  TdxPieceTableInsertTableCellToTheLeft(this, APatternCell, AForceVisible, AMeasurer).Execute();
}

void TdxPieceTable::InsertTableCellToTheRight(TdxTableCell* APatternCell, bool AForceVisible,
                                              TdxBoxMeasurer* AMeasurer) {
  CheckCell(*this, APatternCell, u"APatternCell");
  TdxPieceTableInsertTableCellToTheRight(this, APatternCell, AForceVisible, AMeasurer).Execute();
}

void TdxPieceTable::DeleteTableCellWithContent(TdxTableCell* ADeletedCell, TdxBoxMeasurer* AMeasurer,
                                               bool ACanNormalizeCellVerticalMerging) {
  CheckCell(*this, ADeletedCell, u"ADeletedCell");
  TdxPieceTableDeleteTableCellWithContentCommand command(this, ADeletedCell, AMeasurer);
  // The flag has to be set before Execute, since EditCore reads it while deleting.
  command.SetCanNormalizeCellVerticalMerging(ACanNormalizeCellVerticalMerging);
  command.Execute();
}

// Table command base classes

TdxPieceTableInsertTableRowCommand::TdxPieceTableInsertTableRowCommand(TdxPieceTable* APieceTable,
                                                                       TdxTableRow* APatternRow,
                                                                       bool AForceVisible)
    : TdxPieceTableTableBaseCommand(APieceTable), FPatternRow(APatternRow), FForceVisible(AForceVisible) {}

// Text comes before structure: one paragraph per pattern cell is inserted, the existing cells are
// moved off those paragraphs, and then the row is created and the paragraphs are made into its
// cells. The new row therefore gets as many cells as the pattern row, each with one paragraph.
void TdxPieceTableInsertTableRowCommand::EditCore() {
  TdxPieceTable& pieceTable = *FullPieceTable();
  const int32_t count = FPatternRow->Cells()->Count();
  for (int32_t i = 0; i < count; ++i) pieceTable.InsertParagraph(FPositionToParagraphsInsert, FForceVisible);
  for (int32_t i = 0; i < count; ++i) {
    TdxParagraph* paragraph = pieceTable.Paragraphs()->GetItem(FNewRowStartParagraphIndex + i);
    paragraph->InheritStyleAndFormattingFrom(
        pieceTable.Paragraphs()->GetItem(FPatternRow->Cells()->Items(i)->StartParagraphIndex()));
  }
  // Until this call the new paragraphs lie in cells that existed before. They must leave them
  // before ConvertParagraphsIntoTableRow, or they would belong to two cells at once.
  FixCellParagraphRange(count);
  TdxTable* table = FPatternRow->Table();
  FNewRow = pieceTable.CreateTableRowCore(table, FNewRowIndex);
  FNewRow->CopyRowProperties(*FPatternRow);
  pieceTable.ConvertParagraphsIntoTableRow(FNewRow, FNewRowStartParagraphIndex, count);
  for (int32_t i = 0; i < count; ++i) {
    TdxTableCell* pattern = FPatternRow->Cells()->Items(i);
    TdxTableCell* cell = FNewRow->Cells()->Items(i);
    if (cell->StyleIndex() != pattern->StyleIndex()) cell->SetStyleIndex(pattern->StyleIndex());
    CopyCellProperties(pattern, cell);
    CopyCellParagraphFormatting(pattern, cell);
    // This has to follow CopyCellProperties, which may have brought along a merging state that is
    // wrong for the new row's place.
    UpdateVerticalMerging(pattern, cell);
  }
}

void TdxPieceTableInsertTableRowCommand::CopyCellParagraphFormatting(TdxTableCell* APatternCell,
                                                                     TdxTableCell* ANewCell) {
  TdxPieceTable& pieceTable = *FullPieceTable();
  TdxDocumentModel* model = pieceTable.DocumentModel();
  const TdxParagraph& source = *pieceTable.Paragraphs()->GetItem(APatternCell->StartParagraphIndex());
  TdxParagraph& target = *pieceTable.Paragraphs()->GetItem(ANewCell->StartParagraphIndex());
  // The const object is the one copied from: the paragraph formatting goes out of source and into
  // target.
  source.CopyFrom(model, target);
  int32_t runIndex = source.FirstRunIndex();
  auto* run = static_cast<TdxTextRunBase*>(pieceTable.Runs()->GetItem(runIndex));
  // A separator run at the start is passed over if the paragraph has another run, so that the
  // character formatting comes from the run behind it.
  if (dynamic_cast<TdxSeparatorTextRun*>(run) != nullptr && runIndex < source.LastRunIndex())
    run = static_cast<TdxTextRunBase*>(pieceTable.Runs()->GetItem(++runIndex));
  // The new cell's paragraph is expected to begin with its mark, as a freshly inserted empty
  // paragraph does. If another run stands there, its character formatting is left alone.
  auto* mark = dynamic_cast<TdxParagraphRun*>(pieceTable.Runs()->GetItem(target.FirstRunIndex()));
  if (mark == nullptr) return;
  // The document's capabilities govern just the direct character properties; the character style
  // is carried over either way.
  if (model->DocumentCapabilities()->CharacterFormattingAllowed())
    mark->CharacterProperties()->CopyFrom(run->CharacterProperties()->Info());
  if (mark->CharacterStyleIndex() != run->CharacterStyleIndex())
    mark->SetCharacterStyleIndex(run->CharacterStyleIndex());
}

// Row above

void TdxPieceTableInsertTableRowAboveCommand::ComputeTarget() {
  // The new row takes over the pattern row's place in both the text and the table. If the pattern
  // row is row 2 and starts at paragraph 5, the new one becomes row 2 from paragraph 5 on, and the
  // pattern row moves to row 3.
  const int32_t start = FPatternRow->FirstCell()->StartParagraphIndex();
  FPositionToParagraphsInsert = StartLogPosition(*FullPieceTable(), start);
  FNewRowStartParagraphIndex = start;
  FNewRowIndex = FPatternRow->IndexInTable();
}

void TdxPieceTableInsertTableRowAboveCommand::FixCellParagraphRange(int32_t ACount) {
  TdxPieceTable& pieceTable = *FullPieceTable();
  const int32_t start = FNewRowStartParagraphIndex;
  TdxTableCell* first = FPatternRow->FirstCell();
  // The new paragraphs went into the cells that held the start paragraph: the pattern row's first
  // cell and the cells of tables nested at its start. They leave all of those.
  TdxTableCellList cells =
      pieceTable.TableCellsManager()->GetCellsByParagraphIndex(start, FPatternRow->Table()->NestedLevel());
  // With a start of 5 and three new paragraphs, the cells that began at 5 now begin at 8. Going
  // through the list backwards handles inner cells before the cells around them.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it)
    if ((*it)->StartParagraphIndex() == start) pieceTable.ChangeCellStartParagraphIndex(*it, start + ACount);
  // The pattern cell must move in any case. The test keeps it from being set again if the loop has
  // already done so.
  if (first->StartParagraphIndex() != start + ACount)
    pieceTable.ChangeCellStartParagraphIndex(first, start + ACount);
}

void TdxPieceTableInsertTableRowAboveCommand::CopyCellProperties(TdxTableCell* APatternCell,
                                                                 TdxTableCell* ANewCell) {
  // The pattern cell's own properties are copied here, even when it continues a merge group. The
  // row below goes to the first cell of the group instead.
  ANewCell->Properties()->CopyFrom(*APatternCell->Properties());
}

void TdxPieceTableInsertTableRowAboveCommand::UpdateVerticalMerging(TdxTableCell*, TdxTableCell* ANewCell) {
  // The pattern row still starts its group; a new row inside a group continues it.
  if (ANewCell->VerticalMerging() == TdxMergingState::Restart)
    ANewCell->SetVerticalMerging(TdxMergingState::None);
}

// Row below

void TdxPieceTableInsertTableRowBelowCommand::ComputeTarget() {
  // If the pattern row is row 2 and its last paragraph is 7, a new row with three cells takes
  // paragraphs 8 to 10 and becomes row 3.
  const int32_t end = FPatternRow->LastCell()->EndParagraphIndex();
  FPositionToParagraphsInsert = EndLogPosition(*FullPieceTable(), end);
  FNewRowStartParagraphIndex = end + 1;
  FNewRowIndex = FPatternRow->IndexInTable() + 1;
}

void TdxPieceTableInsertTableRowBelowCommand::FixCellParagraphRange(int32_t ACount) {
  // The new paragraphs went into the pattern row's last cell and into the cells of a table nested
  // at its end; they leave them all, innermost first, so that no nested table reaches past its cell.
  TdxPieceTable& pieceTable = *FullPieceTable();
  TdxTableCell* last = FPatternRow->LastCell();
  // The paragraphs are already inserted, so this end includes them. A cell that ended at 7 now
  // ends at 10 after three insertions, and 10 - 3 puts it back to 7.
  const int32_t end = last->EndParagraphIndex();
  const TdxTableCellList cells =
      pieceTable.TableCellsManager()->GetCellsByParagraphIndex(end, FPatternRow->Table()->NestedLevel());
  for (auto it = cells.rbegin(); it != cells.rend(); ++it)
    if ((*it)->EndParagraphIndex() == end) pieceTable.ChangeCellEndParagraphIndex(*it, end - ACount);
}

void TdxPieceTableInsertTableRowBelowCommand::CopyCellProperties(TdxTableCell* APatternCell,
                                                                 TdxTableCell* ANewCell) {
  // A continued cell passes on the properties of the cell that starts its group. If no such cell
  // is found, its own are used.
  TdxTableCell* source = APatternCell;
  if (APatternCell->VerticalMerging() == TdxMergingState::Continue)
    if (TdxTableCell* first = APatternCell->Table()->GetFirstCellInVerticalMergingGroup(APatternCell))
      source = first;
  ANewCell->Properties()->CopyFrom(*source->Properties());
}

void TdxPieceTableInsertTableRowBelowCommand::UpdateVerticalMerging(TdxTableCell* APatternCell,
                                                                    TdxTableCell* ANewCell) {
  switch (APatternCell->VerticalMerging()) {
    // The new row comes directly under the start of a group, so its cell belongs to that group.
    case TdxMergingState::Restart:
      ANewCell->SetVerticalMerging(TdxMergingState::Continue);
      break;
    case TdxMergingState::Continue: {
      // The neighbour is asked from the new row, because that row now stands between the pattern
      // row and the one that used to follow it.
      TdxTableRow* next = GetNeighbourRow(ANewCell->Row());
      TdxTableCell* below = nullptr;
      if (next != nullptr && next->Cells()->Count() > 0) {
        // The rows may divide the grid differently, so the cell below is looked up by the pattern
        // cell's start column rather than by its position in the row. The index is checked before
        // use, as the row below may have no cell there.
        const int32_t index = APatternCell->Table()->GetAbsoluteCellIndexInRow(
            next, APatternCell->GetStartColumnIndexConsiderRowGrid(), false);
        if (index >= 0 && index < next->Cells()->Count()) below = next->Cells()->Items(index);
      }
      // The group ended with the pattern row, so the new cell lies beneath it and stands alone.
      if (below == nullptr || below->VerticalMerging() != TdxMergingState::Continue)
        ANewCell->SetVerticalMerging(TdxMergingState::None);
      break;
    }
    default:
      break;
  }
}

// Columns

TdxPieceTablePieceTableInsertColumnBase::TdxPieceTablePieceTableInsertColumnBase(TdxPieceTable* APieceTable,
                                                                                 TdxTableCell* APatternCell,
                                                                                 bool AForceVisible)
    : TdxPieceTableTableBaseCommand(APieceTable), FPatternCell(APatternCell), FForceVisible(AForceVisible) {}

TdxTableCell* TdxPieceTablePieceTableInsertColumnBase::InsertCellBeforeCore(TdxPieceTable& APieceTable,
                                                                            TdxTableCell* ACell,
                                                                            bool AForceVisible,
                                                                            const TdxCreateCell& ACreate) {
  // With a start of 5, the new paragraph becomes 5 and the old content moves to 6. Cells that
  // began at 5, including those of tables nested at the cell's start, are moved to 6, which frees
  // paragraph 5 for the new cell. The cells are collected before the insertion, while they can
  // still be found at that paragraph.
  const int32_t start = ACell->StartParagraphIndex();
  const TdxTableCellList cells =
      APieceTable.TableCellsManager()->GetCellsByParagraphIndex(start, ACell->Table()->NestedLevel());
  APieceTable.InsertParagraph(StartLogPosition(APieceTable, start), AForceVisible);
  for (auto it = cells.rbegin(); it != cells.rend(); ++it)
    if ((*it)->StartParagraphIndex() == start) APieceTable.ChangeCellStartParagraphIndex(*it, start + 1);
  // The new cell takes the index that ACell has now, and ACell moves one place to the right.
  // ACreate decides how the cell is made, so the plain and the column insertion share these steps.
  return ACreate(ACell->Row(), ACell->IndexInRow(), start, start);
}

TdxTableCell* TdxPieceTablePieceTableInsertColumnBase::InsertCellAfterCore(TdxPieceTable& APieceTable,
                                                                           TdxTableCell* ACell,
                                                                           bool AForceVisible,
                                                                           const TdxCreateCell& ACreate) {
  // With an end of 7, inserting at that paragraph's last position stretches the cells that end
  // there to 8. They are set back to 7, and paragraph 8 goes to the new cell, one index after
  // ACell.
  const int32_t end = ACell->EndParagraphIndex();
  const TdxTableCellList cells =
      APieceTable.TableCellsManager()->GetCellsByParagraphIndex(end, ACell->Table()->NestedLevel());
  APieceTable.InsertParagraph(EndLogPosition(APieceTable, end), AForceVisible);
  // The new paragraph went into the cell and into the cells of a table nested at its end; it
  // leaves them all, innermost first, so that no nested table reaches past its cell.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it)
    if ((*it)->EndParagraphIndex() == end + 1) APieceTable.ChangeCellEndParagraphIndex(*it, end);
  return ACreate(ACell->Row(), ACell->IndexInRow() + 1, end + 1, end + 1);
}

TdxPieceTablePieceTableInsertColumnBase::TdxCreateCell
TdxPieceTablePieceTableInsertColumnBase::PlainCellCreator(TdxPieceTable& APieceTable) {
  // The lambda holds the piece table by reference and so must not outlive it; here it is used up
  // within the insertion call. CreateTableCellCore takes the index last, hence the changed order
  // of arguments.
  return [&APieceTable](TdxTableRow* ARow, int32_t AIndex, int32_t AStart, int32_t AEnd) {
    return APieceTable.CreateTableCellCore(ARow, AStart, AEnd, AIndex);
  };
}

TdxPieceTablePieceTableInsertColumnBase::TdxCreateCell
TdxPieceTablePieceTableInsertColumnBase::ColumnCellCreator() {
  // Going through this object makes the column command create its cells in CreateColumnCell.
  return [this](TdxTableRow* ARow, int32_t AIndex, int32_t AStart, int32_t AEnd) {
    return CreateColumnCell(ARow, AIndex, AStart, AEnd);
  };
}

// The overloads that take a piece table just create the cell. Copying properties and style is left
// to the caller, as TdxPieceTableInsertTableCellsBase::EditCore does.
TdxTableCell* TdxPieceTablePieceTableInsertColumnBase::InsertCellBefore(TdxPieceTable& APieceTable,
                                                                        TdxTableCell* ACell,
                                                                        bool AForceVisible) {
  return InsertCellBeforeCore(APieceTable, ACell, AForceVisible, PlainCellCreator(APieceTable));
}

TdxTableCell* TdxPieceTablePieceTableInsertColumnBase::InsertCellAfter(TdxPieceTable& APieceTable,
                                                                       TdxTableCell* ACell,
                                                                       bool AForceVisible) {
  return InsertCellAfterCore(APieceTable, ACell, AForceVisible, PlainCellCreator(APieceTable));
}

TdxTableCell* TdxPieceTablePieceTableInsertColumnBase::CreateColumnCell(TdxTableRow* ARow, int32_t AIndex,
                                                                        int32_t AStartParagraphIndex,
                                                                        int32_t AEndParagraphIndex) {
  return FullPieceTable()->CreateTableCellCore(ARow, AStartParagraphIndex, AEndParagraphIndex, AIndex);
}

TdxTableCell* TdxPieceTablePieceTableInsertColumnBase::InsertCellBefore(TdxTableRow*, TdxTableCell* ACell) {
  const int32_t styleIndex = ACell->StyleIndex();
  TdxTableCell* inserted = InsertCellBeforeCore(*FullPieceTable(), ACell, FForceVisible, ColumnCellCreator());
  FinishNewCell(inserted, ACell, styleIndex);
  return inserted;
}

TdxTableCell* TdxPieceTablePieceTableInsertColumnBase::InsertCellAfter(TdxTableRow*, TdxTableCell* ACell) {
  // The new cell takes the properties of the cell that followed, or of the cell itself at the
  // row's end.
  TdxTableCell* following = ACell->NextCellInRow();
  // The following cell is looked up before the insertion; afterwards the next cell in the row
  // would be the new one.
  TdxTableCell* source = following != nullptr ? following : ACell;
  TdxTableCell* inserted = InsertCellAfterCore(*FullPieceTable(), ACell, FForceVisible, ColumnCellCreator());
  // The style comes from ACell itself, even where the properties come from the cell after it.
  FinishNewCell(inserted, source, ACell->StyleIndex());
  return inserted;
}

void TdxPieceTablePieceTableInsertColumnBase::FinishNewCell(TdxTableCell* ANewCell,
                                                            TdxTableCell* APropertiesSource,
                                                            int32_t AStyleIndex) {
  // The copy comes first, and the lines after it overwrite what must not be inherited.
  ANewCell->Properties()->CopyFrom(*APropertiesSource->Properties());
  if (ANewCell->StyleIndex() != AStyleIndex) ANewCell->SetStyleIndex(AStyleIndex);
  // The width comes from the pattern cell rather than from the neighbour in this row, so the new
  // column has the same preferred width in all rows.
  ANewCell->Properties()->PreferredWidth()->SetType(FPatternCell->Properties()->PreferredWidth()->Type());
  ANewCell->Properties()->PreferredWidth()->SetValue(FPatternCell->Properties()->PreferredWidth()->Value());
  // A copied span of 3 would make the new cell cover three grid columns, and a copied Continue
  // would tie it to a merge group it is not part of.
  ANewCell->SetColumnSpan(1);
  ANewCell->SetVerticalMerging(TdxMergingState::None);
}

void TdxPieceTablePieceTableInsertColumnBase::EditCore() {
  TdxTable* table = FPatternCell->Table();
  // The column is fixed before the first insertion, because the pattern cell's own start column
  // changes once its row gets a cell before it.
  const int32_t column = GetInsertColumnIndex();
  for (TdxTableRow* row : *table->Rows()) InsertRowCell(row, GetRowCell(column, row));
  table->NormalizeTableGrid();
  table->NormalizeCellColumnSpans();
  // Percent widths that now add up to more than the whole are scaled back to it.
  for (TdxTableRow* row : *table->Rows()) {
    // The sum and the products below are 64-bit, so large widths do not overflow.
    int64_t sum = 0;
    bool allPercent = true;
    for (const TdxTableCell* cell : *row->Cells()) {
      const TdxWidthUnit& width = *cell->Properties()->PreferredWidth();
      allPercent = allPercent && width.Type() == TdxWidthUnitType::FiftiethsOfPercent;
      sum += width.Value();
    }
    // Widths are in fiftieths of a percent, so 5000 is the whole. Rows with any other width type
    // stay as they are, and the test also keeps a sum of 0 away from the division.
    if (!allPercent || sum <= 5000) continue;
    for (TdxTableCell* cell : *row->Cells()) {
      TdxWidthUnit& width = *cell->Properties()->PreferredWidth();
      // Five cells of 1250 add up to 6250, and each becomes 1250 * 5000 / 6250 = 1000. The
      // division rounds down, so with non-negative widths the new total is at most 5000.
      width.SetValue(static_cast<int32_t>(static_cast<int64_t>(width.Value()) * 5000 / sum));
    }
  }
}

int32_t TdxPieceTableInsertColumnToTheLeft::GetInsertColumnIndex() const {
  return TdxTableCellVerticalBorderCalculator::GetStartColumnIndex(FPatternCell, false);
}

TdxTableCell* TdxPieceTableInsertColumnToTheLeft::GetRowCell(int32_t AColumn, TdxTableRow* ARow) const {
  return TdxTableCellVerticalBorderCalculator::GetCellByColumnIndex(ARow, AColumn);
}

void TdxPieceTableInsertColumnToTheLeft::InsertRowCell(TdxTableRow* ARow, TdxTableCell* ACell) {
  InsertCellBefore(ARow, ACell != nullptr ? ACell : ARow->LastCell());
}

int32_t TdxPieceTableInsertColumnToTheRight::GetInsertColumnIndex() const {
  // The last grid column the pattern cell covers: a start of 2 and a span of 3 give 4. In the
  // other rows the new cell goes after the cell found for that end column.
  return TdxTableCellVerticalBorderCalculator::GetStartColumnIndex(FPatternCell, false) +
         FPatternCell->ColumnSpan() - 1;
}

TdxTableCell* TdxPieceTableInsertColumnToTheRight::GetRowCell(int32_t AColumn, TdxTableRow* ARow) const {
  return TdxTableCellVerticalBorderCalculator::GetCellByEndColumnIndex(ARow, AColumn);
}

void TdxPieceTableInsertColumnToTheRight::InsertRowCell(TdxTableRow* ARow, TdxTableCell* ACell) {
  // If the row has no cell for the new one to follow, the new cell is put first in the row.
  if (ACell == nullptr)
    InsertCellBefore(ARow, ARow->FirstCell());
  else
    InsertCellAfter(ARow, ACell);
}

// Cells

TdxPieceTableInsertTableCellsBase::TdxPieceTableInsertTableCellsBase(TdxPieceTable* APieceTable,
                                                                     TdxTableCell* APatternCell,
                                                                     bool AForceVisible,
                                                                     TdxBoxMeasurer* AMeasurer)
    : TdxPieceTableTableMeasuringCommand(APieceTable, AMeasurer),
      FPatternCell(APatternCell),
      FForceVisible(AForceVisible) {}

void TdxPieceTableInsertTableCellsBase::EditCore() {
  TdxTable* table = FPatternCell->Table();
  // One cell is inserted for each member of the pattern cell's vertical merge group, starting from
  // its first row whichever member was given, so the group's rows shift together.
  TdxTableCell* first = table->GetFirstCellInVerticalMergingGroup(FPatternCell);
  if (first == nullptr) first = FPatternCell;
  const TdxTableCellList group = *TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(
      first, first->GetStartColumnIndexConsiderRowGrid(), false);
  std::vector<TdxTableGridColumn> columns;
  std::unique_ptr<TdxNormalizeTableGridAfterInsertCellHelper> helper;
  // Measuring and building the helper must come before the first insertion, since both work from
  // the old grid. Without normalization there is no helper, and the unmerging below is skipped
  // too, whatever its own flag says.
  if (FCanNormalizeTable) {
    columns = MeasureGridColumns(table, FMeasurer);
    helper = std::make_unique<TdxNormalizeTableGridAfterInsertCellHelper>(table, group, columns, true);
  }
  // From the bottom row up. In each row the cells to the right are unmerged before the insertion
  // moves them.
  for (auto it = group.rbegin(); it != group.rend(); ++it) {
    TdxTableCell* cell = *it;
    if (FCanNormalizeVerticalMerging && helper) helper->UnmergeCellsToTheRight(cell);
    TdxTableCell* inserted = InsertCell(cell);
    if (FCanCopyProperties) {
      // The properties are taken over as a whole, without the reset of span and merging that
      // FinishNewCell does for a new column.
      inserted->Properties()->CopyFrom(*cell->Properties());
      if (inserted->StyleIndex() != cell->StyleIndex()) inserted->SetStyleIndex(cell->StyleIndex());
    }
  }
  if (helper) {
    // The order matters: EqualizeGridAfter reads the end columns that NormalizeGrid settles, the
    // spans are normalized on the equalized grid, and the widths follow last.
    helper->NormalizeGrid();
    EqualizeGridAfter(table);
    table->NormalizeCellColumnSpans();
    helper->NormalizeWidthAfter(table);
  }
}

void TdxPieceTableInsertTableCellsBase::EqualizeGridAfter(TdxTable* ATable) {
  // The smallest total of end column and grid-after becomes the common end. Rows with end 3 and
  // after 0, end 4 and after 0, and end 2 and after 2 total 3, 4 and 4, so 3 is taken and their
  // grid-after becomes 0, 0 and 1.
  int64_t smallest = INT64_MAX;
  for (TdxTableRow* row : *ATable->Rows())
    smallest = std::min<int64_t>(
        smallest,
        static_cast<int64_t>(row->LastCell()->GetEndColumnIndexConsiderRowGrid()) + row->GridAfter());
  for (TdxTableRow* row : *ATable->Rows()) {
    const int64_t value = smallest - row->LastCell()->GetEndColumnIndexConsiderRowGrid();
    // A row whose cells already reach past the common end would get a negative value, so it is
    // held at 0.
    const int32_t gridAfter = static_cast<int32_t>(std::max<int64_t>(0, value));
    if (row->GridAfter() != gridAfter) row->SetGridAfter(gridAfter);
  }
}

TdxTableCell* TdxPieceTableInsertTableCellToTheLeft::InsertCell(TdxTableCell* ACell) {
  return TdxPieceTablePieceTableInsertColumnBase::InsertCellBefore(*FullPieceTable(), ACell, FForceVisible);
}

TdxTableCell* TdxPieceTableInsertTableCellToTheRight::InsertCell(TdxTableCell* ACell) {
  return TdxPieceTablePieceTableInsertColumnBase::InsertCellAfter(*FullPieceTable(), ACell, FForceVisible);
}

// Deleting a cell

TdxPieceTableDeleteTableCellWithContentCommand::TdxPieceTableDeleteTableCellWithContentCommand(
    TdxPieceTable* APieceTable, TdxTableCell* ADeletedCell, TdxBoxMeasurer* AMeasurer)
    : TdxPieceTableTableMeasuringCommand(APieceTable, AMeasurer), FDeletedCell(ADeletedCell) {}

void TdxPieceTableDeleteTableCellWithContentCommand::EditCore() {
  TdxPieceTable& pieceTable = *FullPieceTable();
  TdxTable* table = FDeletedCell->Table();
  // With the flag off just the given cell goes; column deletion uses that, as it lists the cells
  // of each row itself.
  const TdxTableCellList collected =
      FCollectVerticalSpanCells ? *TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(
                                      FDeletedCell, FDeletedCell->GetStartColumnIndexConsiderRowGrid(), false)
                                : TdxTableCellList{FDeletedCell};
  // A row would be left without cells: such rows go whole, before the grid is measured, and the
  // table goes when no row would be left.
  TdxTableCellList cells;
  std::vector<TdxTableRow*> emptiedRows;
  for (TdxTableCell* cell : collected) {
    if (cell->Row()->Cells()->Count() == 1)
      emptiedRows.push_back(cell->Row());
    else
      cells.push_back(cell);
  }
  // All rows would lose their single cell, so the table goes in one step and there is nothing left
  // to normalize.
  if (static_cast<int32_t>(emptiedRows.size()) == table->Rows()->Count()) {
    pieceTable.DeleteTableWithContent(table);
    return;
  }
  // The whole rows go from the bottom up. At least one row remains here, so
  // DeleteTableRowWithContent does not end up removing the table.
  for (auto it = emptiedRows.rbegin(); it != emptiedRows.rend(); ++it)
    pieceTable.DeleteTableRowWithContent(*it);
  // Whole rows were all there was to delete, so no cell has to hand its width on, and settling the
  // grid and the spans is enough.
  if (cells.empty()) {
    table->NormalizeTableGrid();
    table->NormalizeCellColumnSpans(false);
    return;
  }
  // The columns are measured after the emptied rows have gone but before any cell is removed,
  // because the helper works out from them what the deleted cells covered.
  std::vector<TdxTableGridColumn> columns = CreateWidthCalculator(table)->GetTableGridColumns();
  TdxNormalizeTableGridAfterDeleteCellHelper helper(table, cells, columns, FUseDeltaBetweenColumnsUpdate);
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    TdxTableCell* cell = *it;
    if (FCanNormalizeCellVerticalMerging) helper.UnmergeCellsToTheRight(cell);
    // The text range has to be read before the cell goes. The structure is deleted next, then the
    // paragraphs, the same order as for rows and tables.
    const int32_t start = StartLogPosition(pieceTable, cell->StartParagraphIndex());
    const int32_t end = EndLogPosition(pieceTable, cell->EndParagraphIndex());
    pieceTable.DeleteTableCellWithNestedTables(table->Index(), cell->RowIndex(), cell->IndexInRow());
    DeleteFreedParagraphs(pieceTable, start, end);
  }
  // The helper's widths come last, once grid, rows and spans are settled. NormalizeRows depends on
  // the flag because column deletion switches it off and sorts out the vertical merging itself at
  // the end.
  helper.NormalizeGrid();
  if (FCanNormalizeCellVerticalMerging) table->NormalizeRows();
  table->NormalizeTableGrid();
  table->NormalizeCellColumnSpans(false);
  helper.NormalizeWidthAfter(table);
}

std::unique_ptr<TdxCustomTableColumnWidthCalculator>
TdxPieceTableDeleteTableCellWithContentCommand::CreateWidthCalculator(TdxTable* ATable) {
  return std::make_unique<TdxTableColumnWidthCalculator>(ATable, FMeasurer);
}

std::unique_ptr<TdxCustomTableColumnWidthCalculator>
TdxPieceTableDeleteTableCellWithContentKnownWidthsCommand::CreateWidthCalculator(TdxTable* ATable) {
  // The calculator keeps plain pointers into the container, so the container must outlive it. With
  // recorded widths the text is not measured again after each deleted cell, and one deletion does
  // not alter the widths used for the next.
  return std::make_unique<TdxTableColumnKnownWidthCalculator>(ATable, FContainer);
}

// Deleting columns

void TdxPieceTable::DeleteTableColumns(const TdxSelectedCellsCollection* ASelectedCells,
                                       TdxBoxMeasurer* AMeasurer) {
  if (ASelectedCells == nullptr || ASelectedCells->RowsCount() == 0)
    TdxRichEditExceptions::RaiseInvalidObjectValue(u"ASelectedCells", ASelectedCells);
  const TdxTable* table = ASelectedCells->GetItem(0)->Row()->Table();
  for (int32_t i = 0; i < ASelectedCells->RowsCount(); ++i) {
    const TdxSelectedCellsIntervalInRow* interval = ASelectedCells->GetItem(i);
    CheckRow(*this, interval->Row(), u"ASelectedCells");
    // All intervals must lie in the table of the first one and have both end cells, since the
    // column range is computed from all of them together.
    if (interval->Row()->Table() != table || interval->NormalizedStartCell() == nullptr ||
        interval->NormalizedEndCell() == nullptr)
      TdxRichEditExceptions::RaiseInvalidObjectValue(u"ASelectedCells", ASelectedCells);
  }
  TdxPieceTableDeleteTableColumnsCommand(this, ASelectedCells, AMeasurer).Execute();
}

TdxPieceTableDeleteTableColumnsCommand::TdxPieceTableDeleteTableColumnsCommand(
    TdxPieceTable* APieceTable, const TdxSelectedCellsCollection* ASelectedCells, TdxBoxMeasurer* AMeasurer)
    : TdxPieceTableTableMeasuringCommand(APieceTable, AMeasurer), FSelectedCells(ASelectedCells) {}

void TdxPieceTableDeleteTableColumnsCommand::ComputeTarget() {
  // Only the columns selected in every row go.
  const TdxSelectedCellsIntervalInRow* first = FSelectedCells->GetItem(0);
  FTable = first->Row()->Table();
  // The range is the overlap of all rows: the largest start and the smallest end. Selections of
  // columns 1 to 3 and 2 to 4 give 2 to 3. Selections of 0 to 1 and 3 to 4 give 3 to 1, an empty
  // range that EditCore turns away.
  FStartColumnIndex = first->NormalizedStartCell()->GetStartColumnIndexConsiderRowGrid();
  FEndColumnIndex = first->NormalizedEndCell()->GetEndColumnIndexConsiderRowGrid();
  for (int32_t i = 0; i < FSelectedCells->RowsCount(); ++i) {
    const TdxSelectedCellsIntervalInRow* interval = FSelectedCells->GetItem(i);
    FStartColumnIndex =
        std::max(FStartColumnIndex, interval->NormalizedStartCell()->GetStartColumnIndexConsiderRowGrid());
    FEndColumnIndex =
        std::min(FEndColumnIndex, interval->NormalizedEndCell()->GetEndColumnIndexConsiderRowGrid());
  }
}

void TdxPieceTableDeleteTableColumnsCommand::EditCore() {
  TdxPieceTable& pieceTable = *FullPieceTable();
  // The corners alone do not make the whole table: rows may select different columns.
  bool wholeRows = true;
  for (int32_t i = 0; i < FSelectedCells->RowsCount() && wholeRows; ++i) {
    const TdxSelectedCellsIntervalInRow* interval = FSelectedCells->GetItem(i);
    wholeRows = interval->NormalizedStartCell() == interval->Row()->FirstCell() &&
                interval->NormalizedEndCell() == interval->Row()->LastCell();
  }
  if (wholeRows && FSelectedCells->IsSelectedEntireTable()) {
    pieceTable.DeleteTableWithContent(FTable);
    return;
  }
  if (FEndColumnIndex < FStartColumnIndex) return;  // the rows select no column in common
  TdxTableColumnWidthCalculator calculator(FTable, FMeasurer);
  // The widths are recorded once, from the untouched table, and serve all the deletions and the
  // rebuilt grid at the end.
  const TdxTableWidthsContainer container = calculator.CalculateWidths();
  // The cells of all rows are listed before the first deletion, because the column range refers to
  // the grid as it is now and would point to other cells once some are gone. The bottom row comes
  // first.
  std::vector<TdxTableCellList> lists;
  for (int32_t r = FTable->Rows()->Count() - 1; r >= 0; --r)
    lists.push_back(*TdxTableCellVerticalBorderCalculator::GetCellsByIntervalColumnIndex(
        FTable->Rows()->Items(r), FStartColumnIndex, FEndColumnIndex));
  for (const TdxTableCellList& cells : lists) {
    if (cells.empty()) continue;
    TdxTableRow* row = cells.front()->Row();
    // A cell without a row has been taken out already, so nothing is left to do for this list.
    if (row == nullptr) continue;
    // The range covers the row from its first to its last cell, so the row goes as a whole instead
    // of being emptied cell by cell.
    if (cells.front() == row->FirstCell() && cells.back() == row->LastCell()) {
      if (FTable->Rows()->Count() == 1) {
        pieceTable.DeleteTableWithContent(FTable);
        return;
      }
      pieceTable.DeleteTableRowWithContent(row);
      continue;
    }
    // Right to left, so the cells still to be deleted keep their places in the row.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
      TdxTableCell* cell = *it;
      // A continued cell may have gone with its merge group already.
      if (cell->Row() != row || cell->IndexInRow() < 0) continue;
      TdxPieceTableDeleteTableCellWithContentKnownWidthsCommand command(&pieceTable, cell, container);
      // Each command deletes exactly one cell and leaves the merging alone. The cells of the other
      // rows come from their own lists, and the vertical merging is put right once for the whole
      // table after the loop.
      command.SetCanNormalizeCellVerticalMerging(false);
      command.SetUseDeltaBetweenColumnsUpdate(false);
      command.SetCollectVerticalSpanCells(false);
      command.Execute();
    }
  }
  // The grid of the widths that are left, merged into the table.
  TdxTableGrid grid;
  // The cells that are left are placed by their recorded widths, which gives the boundaries of the
  // new grid.
  for (const TdxTableGridColumn& column :
       TdxTableColumnKnownWidthCalculator(FTable, container).GetTableGridColumns())
    grid.Columns().Add(std::make_unique<TdxTableGridColumn>(column));
  TdxTableGridMerger({FTable}).MergeGrids({&grid}, {FTable->Rows()->Count()});
  // This follows the grid merge because it matches cells in neighbouring rows by start column. It
  // may delete rows, so the column spans are normalized after it.
  NormalizeVerticalMerging(FTable);
  FTable->NormalizeCellColumnSpans();
}

// A row made up of continued cells has no cell that starts anything, so it adds nothing to the
// groups above and goes with its text. After true the row must not be used again.
bool TdxPieceTableDeleteTableColumnsCommand::DeleteRowIfAllContinue(TdxTableRow* ARow) {
  for (const TdxTableCell* cell : *ARow->Cells())
    if (cell->VerticalMerging() != TdxMergingState::Continue) return false;
  if (ARow->Table()->Rows()->Count() == 1) return false;  // a table keeps its last row
  FullPieceTable()->DeleteTableRowWithContent(ARow);
  return true;
}

void TdxPieceTableDeleteTableColumnsCommand::NormalizeVerticalMerging(TdxTable* ATable) {
  // From the bottom up, so deleting row r leaves the indices of the rows still to come unchanged,
  // and the cell below has its final state when it is looked at.
  for (int32_t r = ATable->Rows()->Count() - 1; r >= 0; --r) {
    TdxTableRow* row = ATable->Rows()->Items(r);
    if (DeleteRowIfAllContinue(row)) continue;
    // Read after the possible deletion in this pass, so the test for the last row uses the current
    // count.
    const int32_t rowCount = ATable->Rows()->Count();
    for (TdxTableCell* cell : *row->Cells()) {
      const TdxMergingState state = cell->VerticalMerging();
      if (state == TdxMergingState::None) continue;
      const int32_t column = cell->GetStartColumnIndexConsiderRowGrid();
      const TdxTableCell* above = CellStartingAt(row->Previous(), column);
      const TdxTableCell* below = CellStartingAt(row->Next(), column);
      const bool aboveMerged = above != nullptr && above->VerticalMerging() != TdxMergingState::None;
      const bool belowContinues = below != nullptr && below->VerticalMerging() == TdxMergingState::Continue;
      TdxMergingState result = TdxMergingState::None;
      if (state == TdxMergingState::Continue) {
        // A continued cell stays so under a merged cell, starts the group if just the one below
        // continues, and is otherwise freed. None, Continue, Continue becomes None, Restart,
        // Continue: the bottom cell still sees a merged cell above it, while the middle one does
        // not and takes over the start.
        if (aboveMerged || belowContinues)
          result = !aboveMerged && belowContinues ? TdxMergingState::Restart : TdxMergingState::Continue;
      } else if (r < rowCount - 1 && belowContinues) {
        // A starting cell keeps its state only while the cell below continues it; otherwise it
        // falls back to None.
        result = TdxMergingState::Restart;
      }
      if (result != state) cell->SetVerticalMerging(result);
    }
  }
}
