#include "richedit/commands/SelectionBasedPropertyChangeCommand.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"

TdxDocumentModelPosition TdxSelectionBasedCommandBase::CalculateStartPosition(TdxSelectionItem& AItem,
                                                                              bool AAllowExpand) const {
  return AItem.CalculateStartPosition(AAllowExpand);
}

TdxDocumentModelPosition TdxSelectionBasedCommandBase::CalculateEndPosition(TdxSelectionItem& AItem,
                                                                            bool AAllowExpand) const {
  return AItem.CalculateEndPosition(AAllowExpand);
}

void TdxSelectionBasedPropertyChangeCommandBase::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  if (!CanModify(AState)) return;
  NotifyBeginCommandExecution(AState);
  platform::TryFinally(
      [this, &AState] {
        BeginControlUpdate();
        platform::TryFinally(
            [this, &AState] {
              ModifyDocumentModelInUpdate(AState);
              EnsureCaretVisible();
            },
            [this] { EndControlUpdate(); });
      },
      [this, &AState] { NotifyEndCommandExecution(AState); });
}

void TdxSelectionBasedPropertyChangeCommandBase::ModifyDocumentModelInUpdate(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return;
  model->BeginUpdate();
  platform::TryFinally([this, &AState] { ModifyDocumentModel(AState); }, [model] { model->EndUpdate(); });
}

std::vector<TdxSelectionItem*> TdxSelectionBasedPropertyChangeCommandBase::GetSelectionItems() const {
  std::vector<TdxSelectionItem*> result;
  if (TdxSelection* selection = DocumentSelection())
    for (int32_t i = 0; i < selection->ItemCount(); ++i) result.push_back(selection->Items(i));
  return result;
}

void TdxSelectionBasedPropertyChangeCommandBase::ModifyDocumentModel(IdxCommandUIState& AState) {
  TdxDocumentModelChangeActions actions;
  for (TdxSelectionItem* item : GetSelectionItems()) {
    if (!ValidateSelectionItem(*item)) continue;
    const TdxDocumentModelPosition start = CalculateStartPosition(*item, true);
    const TdxDocumentModelPosition end = CalculateEndPosition(*item, true);
    actions = actions + ModifyDocumentModelCore(start, end, AState);
  }
  if (TdxPieceTable* pieceTable = GetActivePieceTable()) pieceTable->ApplyChangesCore(actions, -1, -1);
}

bool TdxSelectionBasedPropertyChangeCommandBase::CanEditSelection() const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return false;
  for (TdxSelectionItem* item : GetSelectionItems()) {
    const TdxDocumentModelPosition start = CalculateStartPosition(*item, true);
    const TdxDocumentModelPosition end = CalculateEndPosition(*item, true);
    if (!pieceTable->CanEditRange(start.LogPosition(), end.LogPosition())) return false;
  }
  return true;
}
