#include "richedit/model/SelectTableCommands.h"

#include "richedit/model/DocumentModel.h"
#include "richedit/model/Selection.h"
#include "richedit/model/Table.h"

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
  TdxTableCell* start = table->GetCell(FRows->First(), FStartColumnIndex);
  TdxTableCell* end = table->GetCell(FRows->Last(), FEndColumnIndex);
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
