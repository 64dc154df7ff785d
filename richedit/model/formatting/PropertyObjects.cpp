/*
 * Moves a property object between cache indexes. ChangeIndexCore records the move as a history
 * item inside the document's update and the changing/changed hooks, while SetIndex stores the
 * index without history and reports the change actions between its own two hooks.
 */
#include "richedit/model/formatting/PropertyObjects.h"

#include "platform/core/Exceptions.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"

TdxUndoableIndexBasedObjectCore::TdxUndoableIndexBasedObjectCore(TdxCustomPieceTable* ADocumentModelPart)
    : FDocumentModelPart(ADocumentModelPart) {
  if (ADocumentModelPart == nullptr) throw platform::ArgumentException(u"DocumentModelPart");
}

TdxCustomDocumentModel* TdxUndoableIndexBasedObjectCore::DocumentModel() const {
  return FDocumentModelPart->DocumentModel();
}

void TdxUndoableIndexBasedObjectCore::SetIndex(int32_t AIndex,
                                               const TdxDocumentModelChangeActions& AChangeActions) {
  // An equal index, say 5 over 5, returns before any hook or change action runs.
  if (AIndex == FIndex) return;
  OnBeforeSetIndex();
  // Stored before ApplyChanges, so listeners notified from there already read the new value.
  FIndex = AIndex;
  ApplyChanges(AChangeActions);
  OnAfterSetIndex();
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxUndoableIndexBasedObjectCore::CreateIndexChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(FDocumentModelPart, this);
}

void TdxUndoableIndexBasedObjectCore::ChangeIndexCore(int32_t ANewIndex,
                                                      const TdxDocumentModelChangeActions& AChangeActions) {
  TdxCustomDocumentModel* documentModel = DocumentModel();
  documentModel->RunInUpdate([&] {
    OnIndexChanging();
    // OnIndexChanged runs even when building or executing the item throws, which keeps it paired
    // with OnIndexChanging.
    platform::TryFinally(
        [&] {
          std::unique_ptr<TdxIndexChangedHistoryItemCore> item = CreateIndexChangedHistoryItem();
          // Taken before the item executes: a move from 3 to 7 keeps 3 for undo.
          item->SetOldIndex(FIndex);
          item->SetNewIndex(ANewIndex);
          item->SetChangeActions(AChangeActions);
          documentModel->AddAndExecuteHistoryItem(std::move(item));
        },
        [this] { OnIndexChanged(); });
  });
}

void TdxUndoableIndexBasedObjectCore::RunFakeAssignHooks() {
  TdxCustomDocumentModel* documentModel = DocumentModel();
  documentModel->RunInUpdate([this] {
    OnIndexChanging();
    OnIndexChanged();
  });
}

void TdxUndoableIndexBasedObjectCore::ApplyChangesToRange(const TdxDocumentModelChangeActions& AChangeActions,
                                                          int32_t AStart, int32_t AEnd) {
  // The range is not checked here; TdxRichEditIndexBasedObject calls this only when Start is at
  // least 0.
  FDocumentModelPart->ApplyChangesCore(AChangeActions, AStart, AEnd);
}
