#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/editing/HistoryItem.h"

class TdxCustomDocumentModel;

// Identifiers of structure notifications: run from just above the minimal integer and never 0,
// so that position anchors can treat 0 as "no identifier".
class TdxNotificationIdGenerator {
 public:
  TdxNotificationIdGenerator() = default;
  virtual ~TdxNotificationIdGenerator() = default;
  virtual int32_t GenerateId();

 protected:
  // Starts after another identifier, as a generator restored from a saved state would.
  explicit TdxNotificationIdGenerator(int32_t ALastId) : FLastId(ALastId) {}

 private:
  int32_t FLastId = INT32_MIN;
};

class TdxEmptyNotificationIdGenerator : public TdxNotificationIdGenerator {
 public:
  int32_t GenerateId() override { return 0; }
};

// The undo list of a document with its current and unmodified indices, transactions and the
// modified state.
class TdxDocumentHistory {
 public:
  explicit TdxDocumentHistory(TdxCustomDocumentModel* ADocumentModel);
  virtual ~TdxDocumentHistory();
  TdxDocumentHistory(const TdxDocumentHistory&) = delete;
  TdxDocumentHistory& operator=(const TdxDocumentHistory&) = delete;

  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  int32_t CurrentIndex() const { return FCurrentIndex; }
  void SetCurrentIndex(int32_t AValue) { FCurrentIndex = AValue; }
  int32_t UnmodifiedIndex() const { return FUnmodifiedIndex; }
  int32_t TransactionLevel() const { return FTransactionLevel; }
  bool IsHistoryDisabled() const { return FDisableCount > 0; }
  bool SuppressRaiseOperationComplete() const { return FSuppressRaiseOperationComplete; }
  void SetSuppressRaiseOperationComplete(bool AValue) { FSuppressRaiseOperationComplete = AValue; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxHistoryItem* GetItem(int32_t AIndex) const { return FItems[static_cast<size_t>(AIndex)].get(); }
  TdxCompositeHistoryItem* Transaction() const { return FTransaction.get(); }

  bool CanUndo() const { return FCurrentIndex >= 0; }
  bool CanRedo() const { return Count() > 0 && FCurrentIndex < Count() - 1; }
  bool Modified() const { return IsModified(FUnmodifiedIndex); }
  void SetModified(bool AValue);
  bool IsModified(int32_t AUnmodifiedIndex) const;

  // Takes ownership; returns the item (still alive, owned by the history or its transaction).
  virtual TdxHistoryItem* Add(std::unique_ptr<TdxHistoryItem> AItem);
  virtual TdxCompositeHistoryItem* BeginTransaction();
  // The committed item at the outermost level, else the still open transaction (or none).
  virtual TdxHistoryItem* EndTransaction();
  virtual bool HasChangesInCurrentTransaction() const;
  virtual TdxCompositeHistoryItem* BeginSyntaxHighlight() { return FTransaction.get(); }
  virtual void EndSyntaxHighlight() {}
  virtual void MarkModified(bool AValue = true);

  // Both refuse, with an invalid-operation error, while an open transaction holds items.
  void Undo();
  void Redo();
  // Takes back an item that was just added and whose first run failed, so that no undo step
  // holds a change that was never applied. False when the item is not where Add put it.
  virtual bool Withdraw(TdxHistoryItem* AItem);
  // Undoes the applied steps after AIndex and drops them together with the redo steps, so that
  // neither Undo nor Redo reaches them again: what a failed command committed before its error
  // is taken back. Refused, as Undo is, while an open transaction holds items.
  void RollBack(int32_t AIndex);
  // Typed text has lengthened an applied item (ATarget) instead of adding one: the redo items
  // go, and the saved state becomes unreachable when it lies at or after the step holding ATarget.
  void FoldIntoAppliedStep(const TdxHistoryItem* ATarget);
  void Clear();
  void SmartClear();
  void DisableHistory() { ++FDisableCount; }
  void EnableHistory();
  // Frees the items a history that undoes nothing keeps only so that the operations running them
  // can still reach them; the caller vouches that no operation is under way and that nothing
  // points at them any more. Undo steps are never dropped: a history that undoes keeps all.
  virtual void ReleaseKeptItems() {}
  int32_t GetNotificationId() { return FIdGenerator->GenerateId(); }

  void RaiseOperationCompleted() { OperationCompleted.Invoke(); }
  void RaiseModifiedChanged() { ModifiedChanged.Invoke(); }

  platform::MulticastEvent<> OperationCompleted;
  platform::MulticastEvent<> ModifiedChanged;
  platform::MulticastEvent<TdxDocumentHistory*> Destroying;

 protected:
  virtual std::unique_ptr<TdxNotificationIdGenerator> CreateIdGenerator();
  virtual std::unique_ptr<TdxCompositeHistoryItem> CreateTransactionItem();
  virtual void BeginTrackModifiedChanged() { FPreviousModifiedValue = Modified(); }
  virtual void EndTrackModifiedChanged() {
    if (Modified() != FPreviousModifiedValue) RaiseModifiedChanged();
  }
  virtual void AfterUndo() {}
  virtual void UndoCore();
  virtual void BeforeUndoItem() {}
  virtual void AfterUndoItem() {}
  virtual void RedoCore();
  // The step was undone (AUndone) or redone inside the document's bracket, which is still open:
  // what the step changed is to be reported to the document's listeners from here, so that an
  // undo through the history alone refreshes what shows the document as the Undo command's does.
  virtual void AfterHistoryStep(const TdxHistoryItem& /*AStep*/, bool /*AUndone*/) {}
  // Adds the one item of a finished transaction; returns it when it was added on its own.
  virtual TdxHistoryItem* CommitSingleItemTransaction(TdxCompositeHistoryItem* ATransaction);
  virtual void BeforeDiscardRedoItems() {}
  // Adds an item to the undo list outside any transaction.
  TdxHistoryItem* AddToList(std::unique_ptr<TdxHistoryItem> AItem);
  void DiscardRedoItems();
  void CheckNoPendingChanges() const;
  // The index of the applied step (from AFrom to CurrentIndex) that is or holds AItem; -1 when none.
  int32_t FindStepIndex(const TdxHistoryItem* AItem, int32_t AFrom) const;
  static bool ContainsItem(const TdxHistoryItem& AStep, const TdxHistoryItem* AItem);
  void InitializeIdGenerator() { FIdGenerator = CreateIdGenerator(); }
  std::unique_ptr<TdxCompositeHistoryItem>& TransactionField() { return FTransaction; }
  void SetTransactionLevel(int32_t AValue) { FTransactionLevel = AValue; }

 private:
  TdxHistoryItem* CommitTransaction();

  TdxCustomDocumentModel* FDocumentModel;  // not owned
  int32_t FUnmodifiedIndex = -1;
  int32_t FCurrentIndex = -1;
  std::unique_ptr<TdxNotificationIdGenerator> FIdGenerator;
  int32_t FTransactionLevel = 0;
  int32_t FDisableCount = 0;
  bool FSuppressRaiseOperationComplete = false;
  std::vector<std::unique_ptr<TdxHistoryItem>> FItems;
  bool FPreviousModifiedValue = false;
  std::unique_ptr<TdxCompositeHistoryItem> FTransaction;
  std::unique_ptr<TdxHistoryItem> FLastDisabledHistoryItem;
};

// The history while a document is loaded: items are kept alive but never undoable.
class TdxEmptyHistory : public TdxDocumentHistory {
 public:
  explicit TdxEmptyHistory(TdxCustomDocumentModel* ADocumentModel);

  TdxHistoryItem* Add(std::unique_ptr<TdxHistoryItem> AItem) override;
  TdxCompositeHistoryItem* BeginTransaction() override;
  bool HasChangesInCurrentTransaction() const override;
  bool Withdraw(TdxHistoryItem* AItem) override;
  // The count of the open transaction stays: its changes were made.
  void ReleaseKeptItems() override { FKeptItems.clear(); }
  int32_t KeptItemCount() const { return static_cast<int32_t>(FKeptItems.size()); }

 protected:
  std::unique_ptr<TdxNotificationIdGenerator> CreateIdGenerator() override;
  void AppendKept(std::unique_ptr<TdxHistoryItem> AItem) { FKeptItems.push_back(std::move(AItem)); }
  bool RemoveKept(TdxHistoryItem* AItem);

 private:
  int32_t FTransactionItemCount = 0;
  std::vector<std::unique_ptr<TdxHistoryItem>> FKeptItems;
};

// The history when the document's capabilities forbid undo.
class TdxDisabledHistory : public TdxEmptyHistory {
 public:
  explicit TdxDisabledHistory(TdxCustomDocumentModel* ADocumentModel) : TdxEmptyHistory(ADocumentModel) {}

  TdxHistoryItem* Add(std::unique_ptr<TdxHistoryItem> AItem) override;
  TdxCompositeHistoryItem* BeginTransaction() override;
  TdxHistoryItem* EndTransaction() override;
  bool HasChangesInCurrentTransaction() const override;
  bool Withdraw(TdxHistoryItem* AItem) override;

 private:
  int32_t FTransactionCount = 0;
};

// One transaction of a history, used only through Run: the work runs inside the transaction and
// the transaction is closed on every way out of it. Closing the outermost level commits the
// collected items; an error of that commit reaches the caller (after an error of the work itself,
// which wins). A history destroyed while the work runs is forgotten and not touched again.
class TdxHistoryTransaction {
 public:
  template <typename TBody>
  static decltype(auto) Run(TdxDocumentHistory* AHistory, TBody&& ABody,
                            bool ASuppressRaiseOperationComplete = false) {
    TdxHistoryTransaction transaction(AHistory);
    transaction.FSuppressRaiseOperationComplete = ASuppressRaiseOperationComplete;
    return platform::TryFinally(std::forward<TBody>(ABody), [&transaction] { transaction.Close(); });
  }

  ~TdxHistoryTransaction();
  TdxHistoryTransaction(const TdxHistoryTransaction&) = delete;
  TdxHistoryTransaction& operator=(const TdxHistoryTransaction&) = delete;

 private:
  explicit TdxHistoryTransaction(TdxDocumentHistory* AHistory);
  void Close();

  TdxDocumentHistory* FHistory;  // not owned; none after the history was destroyed or once closed
  platform::MulticastEvent<TdxDocumentHistory*>::Token FToken = 0;
  bool FSuppressRaiseOperationComplete = false;
};
