#include "richedit/model/tables/SelectTableCommands.h"

#include <algorithm>

#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"

namespace {
// The document's own selection; a model that keeps none (the empty selection) selects nothing.
TdxSelection* DocumentSelection(TdxDocumentModel* ADocumentModel) {
  return ADocumentModel ? dynamic_cast<TdxSelection*>(ADocumentModel->Selection()) : nullptr;
}

// The selected cells, when the selection lies wholly in one table.
const TdxSelectedCellsCollection* SelectedCellsInOneTable(TdxSelection* ASelection) {
  if (ASelection == nullptr || !ASelection->IsWholeSelectionInOneTable()) return nullptr;
  const auto* cells = dynamic_cast<const TdxSelectedCellsCollection*>(ASelection->SelectedCells());
  return cells && cells->IsNotEmpty() ? cells : nullptr;
}
}  // namespace

// TdxSelectTableColumnsCommand

TdxSelectTableColumnsCommand::TdxSelectTableColumnsCommand(TdxDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel),
      FRows(nullptr),
      FStartColumnIndex(0),
      FEndColumnIndex(0),
      FCanCalculateExecutionParameters(true) {}

TdxSelectTableColumnsCommand::TdxSelectTableColumnsCommand(TdxDocumentModel* ADocumentModel,
                                                           TdxTableRowCollection* ARows,
                                                           int32_t AStartColumnIndex, int32_t AEndColumnIndex)
    : FDocumentModel(ADocumentModel),
      FRows(ARows),
      FStartColumnIndex(AStartColumnIndex),
      FEndColumnIndex(AEndColumnIndex),
      FCanCalculateExecutionParameters(false) {}

bool TdxSelectTableColumnsCommand::CalculateExecutionParameters() {
  const TdxSelectedCellsCollection* cells = SelectedCellsInOneTable(DocumentSelection(FDocumentModel));
  if (cells == nullptr) return false;
  // The columns run from the leftmost start to the rightmost end of all the selected rows.
  bool found = false;
  for (int32_t i = 0; i < cells->RowsCount(); ++i) {
    const TdxSelectedCellsIntervalInRow& interval = *cells->GetItem(i);
    TdxTableCell* startCell = interval.NormalizedStartCell();
    TdxTableCell* endCell = interval.NormalizedEndCell();
    if (startCell == nullptr || endCell == nullptr) continue;
    TdxTable* table = interval.Row()->Table();
    const int32_t start = table->GetCellColumnIndexConsiderRowGrid(startCell);
    const int32_t end = table->GetCellColumnIndexConsiderRowGrid(endCell) + endCell->ColumnSpan() - 1;
    if (!found) {
      FRows = table->Rows();
      FStartColumnIndex = start;
      FEndColumnIndex = end;
      found = true;
    }
    FStartColumnIndex = std::min(FStartColumnIndex, start);
    FEndColumnIndex = std::max(FEndColumnIndex, end);
  }
  return found;
}

TdxTableCell* TdxSelectTableColumnsCommand::FindStartCell() const {
  for (int32_t r = 0; r < FRows->Count(); ++r)
    if (TdxTableCell* cell =
            TdxTableCellVerticalBorderCalculator::GetCellByColumnIndex(FRows->Items(r), FStartColumnIndex))
      return cell;
  return nullptr;
}

TdxTableCell* TdxSelectTableColumnsCommand::FindEndCell() const {
  // From the last row up: the columns run down to the table's last row, so the end is the lowest
  // row that reaches the end column. Searched from the top, a short upper row whose cells begin
  // right of the column (its grid before covers it) would give a cell of another column above
  // the start cell's row, and the rows from the start down would select nothing or too much.
  TdxTable* table = FRows->Table();
  for (int32_t r = FRows->Count() - 1; r >= 0; --r) {
    TdxTableRow* row = FRows->Items(r);
    if (TdxTableCell* cell = TdxTableCellVerticalBorderCalculator::GetCellByColumnIndex(row, FEndColumnIndex))
      return table->GetFirstCellInVerticalMergingGroup(cell);
    if (row->FirstCell() != nullptr &&
        FEndColumnIndex < table->GetCellColumnIndexConsiderRowGrid(row->FirstCell()))
      return row->FirstCell();
  }
  return nullptr;
}

void TdxSelectTableColumnsCommand::ChangeSelection() {
  TdxSelection* selection = DocumentSelection(FDocumentModel);
  if (selection == nullptr || FRows == nullptr || FRows->Count() == 0) return;
  TdxTableCell* start = FindStartCell();
  TdxTableCell* end = FindEndCell();
  if (start == nullptr || end == nullptr) return;
  selection->ClearSelectionInTable();
  selection->ManuallySetTableSelectionStructureAndChangeSelection(start, end, true);
}

void TdxSelectTableColumnsCommand::Execute() {
  if (FCanCalculateExecutionParameters && !CalculateExecutionParameters()) return;
  ChangeSelection();
}

// TdxSelectTableRowCommand

TdxSelectTableRowCommand::TdxSelectTableRowCommand(TdxDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel),
      FRows(nullptr),
      FStartRowIndex(0),
      FEndRowIndex(0),
      FCanCalculateExecutionParameters(true) {}

TdxSelectTableRowCommand::TdxSelectTableRowCommand(TdxDocumentModel* ADocumentModel,
                                                   TdxTableRowCollection* ARows, int32_t AStartRowIndex,
                                                   int32_t AEndRowIndex)
    : FDocumentModel(ADocumentModel),
      FRows(ARows),
      FStartRowIndex(AStartRowIndex),
      FEndRowIndex(AEndRowIndex),
      FCanCalculateExecutionParameters(false) {}

bool TdxSelectTableRowCommand::CalculateExecutionParameters() {
  const TdxSelectedCellsCollection* cells = SelectedCellsInOneTable(DocumentSelection(FDocumentModel));
  if (cells == nullptr) return false;
  // The rows of cells stand in the order they were selected: a selection made from a lower row
  // up keeps its direction.
  const TdxSelectedCellsIntervalInRow* first = cells->First();
  const TdxSelectedCellsIntervalInRow* last = cells->Last();
  FRows = first->Row()->Table()->Rows();
  FStartRowIndex = first->Row()->IndexInTable();
  FEndRowIndex = last->Row()->IndexInTable();
  return true;
}

void TdxSelectTableRowCommand::ChangeSelection() {
  TdxSelection* selection = DocumentSelection(FDocumentModel);
  if (FRows == nullptr) return;
  // Rows out of the table raise the collection's range error, as any bad row index does.
  TdxTableRow* first = FRows->Items(std::min(FStartRowIndex, FEndRowIndex));
  TdxTableRow* last = FRows->Items(std::max(FStartRowIndex, FEndRowIndex));
  if (selection == nullptr) return;
  selection->ClearSelectionInTable();
  if (FEndRowIndex < FStartRowIndex)
    selection->ManuallySetTableSelectionStructureAndChangeSelection(last->LastCell(), first->FirstCell(),
                                                                    false);
  else
    selection->ManuallySetTableSelectionStructureAndChangeSelection(first->FirstCell(), last->LastCell(),
                                                                    false);
}

void TdxSelectTableRowCommand::Execute() {
  if (FCanCalculateExecutionParameters && !CalculateExecutionParameters()) return;
  ChangeSelection();
}
