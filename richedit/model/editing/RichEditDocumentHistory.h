#pragma once

#include <memory>

#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/editing/Selection.h"

class TdxTextRunAppendTextHistoryItem;

// Captures the selection on its first redo and restores it afterwards; a selection change alone
// does not make the document modified.
class TdxRichEditSelectionHistoryItem : public TdxRichEditHistoryItem {
 public:
  using TdxRichEditHistoryItem::TdxRichEditHistoryItem;
  bool ChangeModified() const override { return false; }
  bool HasInfo() const { return FHasInfo; }

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  void Restore();
  TdxSelectionPersistentInfo FInfo;
  bool FHasInfo = false;
};

// The transaction item of the engine history: keeps the selection from before and after the edit
// and restores them around undo and redo when any of its items needs the selection stored.
class TdxRichEditCompositeHistoryItem : public TdxCompositeHistoryItem {
 public:
  explicit TdxRichEditCompositeHistoryItem(TdxCustomPieceTable* APieceTable);
  bool NeedStoreSelection() const override;

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  TdxRichEditSelectionHistoryItem& LastSelection();
  std::unique_ptr<TdxRichEditSelectionHistoryItem> FFirstSelection;
  std::unique_ptr<TdxRichEditSelectionHistoryItem> FLastSelection;
};

// The recording history of the word processor: folds typed text into the item that inserted the
// run, and keeps a one-item transaction whole when its item needs the selection stored.
class TdxRichEditDocumentHistory : public TdxDocumentHistory {
 public:
  explicit TdxRichEditDocumentHistory(TdxCustomDocumentModel* ADocumentModel)
      : TdxDocumentHistory(ADocumentModel) {}

  // Inside a transaction the item joins it; outside one the text folds into the applied item
  // that inserted the run (FoldIntoAppliedStep). The caller executes the returned item either way.
  TdxTextRunAppendTextHistoryItem* AddRangeTextAppendedHistoryItem(
      std::unique_ptr<TdxTextRunAppendTextHistoryItem> AItem);
  bool Withdraw(TdxHistoryItem* AItem) override;

 protected:
  std::unique_ptr<TdxCompositeHistoryItem> CreateTransactionItem() override;
  TdxHistoryItem* CommitSingleItemTransaction(TdxCompositeHistoryItem* ATransaction) override;
  void UndoCore() override;
  void RedoCore() override;
  void AfterUndo() override;
  // The main text is laid out again from the first paragraph the step changed without saying
  // so, or wholly when the step may have changed more than paragraphs show (a section, a
  // floating object, another piece table, an item of a kind not known here).
  void AfterHistoryStep(const TdxHistoryItem& AStep, bool AUndone) override;

 private:
  void SuppressSyntaxHighlight();
  std::unique_ptr<TdxHistoryItem> FDroppedAppendItem;  // see AddRangeTextAppendedHistoryItem
};
