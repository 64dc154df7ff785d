#include "richedit/model/tables/SelectTableCommands.h"

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"

namespace {
// The document's own selection; a model that keeps none (the empty selection) selects nothing.
TdxSelection* DocumentSelection(TdxDocumentModel* ADocumentModel) {
  return dynamic_cast<TdxSelection*>(ADocumentModel->Selection());
}
}  // namespace

TdxSelectTableColumnsCommand::TdxSelectTableColumnsCommand(TdxDocumentModel* ADocumentModel,
                                                           TdxTableRowCollection* ARows,
                                                           int32_t AStartColumnIndex, int32_t AEndColumnIndex)
    : FDocumentModel(ADocumentModel),
      FRows(ARows),
      FStartColumnIndex(AStartColumnIndex),
      FEndColumnIndex(AEndColumnIndex) {}

void TdxSelectTableColumnsCommand::Execute() {
  TdxSelection* selection = DocumentSelection(FDocumentModel);
  if (selection == nullptr || FRows->Count() == 0) return;
  TdxTable* table = FRows->Table();
  // Rows of different lengths: a row too short for the columns has no cell there, so the
  // columns run from the first row that reaches them to the last one that does.
  TdxTableCell* start = nullptr;
  for (int32_t r = 0; r < FRows->Count() && start == nullptr; ++r)
    start = table->GetCell(FRows->Items(r), FStartColumnIndex);
  TdxTableCell* end = nullptr;
  for (int32_t r = FRows->Count() - 1; r >= 0 && end == nullptr; --r)
    end = table->GetCell(FRows->Items(r), FEndColumnIndex);
  selection->ManuallySetTableSelectionStructureAndChangeSelection(start, end, true);
}

TdxSelectTableRowCommand::TdxSelectTableRowCommand(TdxDocumentModel* ADocumentModel,
                                                   TdxTableRowCollection* ARows, int32_t AStartRowIndex,
                                                   int32_t AEndRowIndex)
    : FDocumentModel(ADocumentModel),
      FRows(ARows),
      FStartRowIndex(AStartRowIndex),
      FEndRowIndex(AEndRowIndex) {}

void TdxSelectTableRowCommand::Execute() {
  TdxSelection* selection = DocumentSelection(FDocumentModel);
  // Rows out of the table raise the collection's range error, as any bad row index does.
  TdxTableRow* first = FRows->Items(FStartRowIndex);
  TdxTableRow* last = FRows->Items(FEndRowIndex);
  if (selection == nullptr) return;
  selection->ManuallySetTableSelectionStructureAndChangeSelection(first->FirstCell(), last->LastCell(),
                                                                  false);
}
