#include "richedit/model/editing/HistoryItem.h"

#include <iterator>

#include "richedit/model/document/CustomPieceTable.h"

TdxHistoryItem::TdxHistoryItem(TdxCustomPieceTable* APieceTable) : FPieceTable(APieceTable) {}

TdxCustomDocumentModel* TdxHistoryItem::DocumentModel() const {
  return FPieceTable ? FPieceTable->DocumentModel() : nullptr;
}

std::unique_ptr<TdxHistoryItem> TdxCompositeHistoryItem::ExtractItem(TdxHistoryItem* AItem) {
  // Searched from the back: the items taken out are the latest ones (a walk undoes its run
  // splits last first), which are then found and removed at once, not after the whole list.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if (it->get() == AItem) {
      std::unique_ptr<TdxHistoryItem> result = std::move(*it);
      FItems.erase(std::next(it).base());
      return result;
    }
  return nullptr;
}

bool TdxCompositeHistoryItem::ChangeModified() const {
  for (const auto& item : FItems)
    if (item->ChangeModified()) return true;
  return false;
}

void TdxCompositeHistoryItem::UndoCore() {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) (*it)->Undo();
}

void TdxCompositeHistoryItem::RedoCore() {
  for (auto& item : FItems) item->Redo();
}
