#include "richedit/model/editing/DocumentHistory.h"

#include "platform/core/Exceptions.h"
#include "richedit/model/document/CustomDocumentModel.h"

int32_t TdxNotificationIdGenerator::GenerateId() {
  // Computed in 64 bits: the step past the maximal value must not overflow.
  int64_t next = static_cast<int64_t>(FLastId) + 1;
  if (next > INT32_MAX) next = INT32_MIN + 1;
  if (next == 0) next = 1;
  FLastId = static_cast<int32_t>(next);
  return FLastId;
}

TdxDocumentHistory::TdxDocumentHistory(TdxCustomDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel) {
  FIdGenerator = std::make_unique<TdxNotificationIdGenerator>();
}

TdxDocumentHistory::~TdxDocumentHistory() {
  Destroying.Invoke(this);
  FLastDisabledHistoryItem.reset();
  FTransaction.reset();
  FItems.clear();
  FIdGenerator.reset();
}

std::unique_ptr<TdxNotificationIdGenerator> TdxDocumentHistory::CreateIdGenerator() {
  return std::make_unique<TdxNotificationIdGenerator>();
}

std::unique_ptr<TdxCompositeHistoryItem> TdxDocumentHistory::CreateTransactionItem() {
  return std::make_unique<TdxCompositeHistoryItem>(FDocumentModel ? FDocumentModel->MainPart() : nullptr);
}

void TdxDocumentHistory::SetModified(bool AValue) {
  // A save ends the typing fold: text typed after it starts an undo step of its own, so that
  // undoing it never takes away saved text while the document reports itself unmodified.
  if (!AValue && FDocumentModel) FDocumentModel->ResetMerging();
  if (AValue == Modified()) return;
  FUnmodifiedIndex = AValue ? -2 : FCurrentIndex;
  RaiseModifiedChanged();
}

bool TdxDocumentHistory::IsModified(int32_t AUnmodifiedIndex) const {
  if (AUnmodifiedIndex == FCurrentIndex) return false;
  if (AUnmodifiedIndex < -1) return true;
  const int32_t from = AUnmodifiedIndex < FCurrentIndex ? AUnmodifiedIndex + 1 : FCurrentIndex + 1;
  const int32_t to = AUnmodifiedIndex < FCurrentIndex ? FCurrentIndex : AUnmodifiedIndex;
  for (int32_t i = from; i <= to && i < Count(); ++i)
    if (GetItem(i)->ChangeModified()) return true;
  return false;
}

void TdxDocumentHistory::MarkModified(bool) {
  if (Modified()) return;
  --FUnmodifiedIndex;
  RaiseModifiedChanged();
}

void TdxDocumentHistory::DiscardRedoItems() {
  if (FCurrentIndex + 1 < Count()) {
    BeforeDiscardRedoItems();
    FItems.erase(FItems.begin() + (FCurrentIndex + 1), FItems.end());
  }
  if (FCurrentIndex < FUnmodifiedIndex) FUnmodifiedIndex = -2;
}

TdxHistoryItem* TdxDocumentHistory::AddToList(std::unique_ptr<TdxHistoryItem> AItem) {
  TdxHistoryItem* result = AItem.get();
  if (IsHistoryDisabled()) {
    FLastDisabledHistoryItem = std::move(AItem);
  } else {
    DiscardRedoItems();
    FItems.push_back(std::move(AItem));
    BeginTrackModifiedChanged();
    ++FCurrentIndex;
    EndTrackModifiedChanged();
  }
  if (!FSuppressRaiseOperationComplete) RaiseOperationCompleted();
  return result;
}

TdxHistoryItem* TdxDocumentHistory::Add(std::unique_ptr<TdxHistoryItem> AItem) {
  if (!AItem) return nullptr;
  if (FTransactionLevel > 0 && FTransaction) {
    TdxHistoryItem* result = AItem.get();
    FTransaction->AddItem(std::move(AItem));
    return result;
  }
  return AddToList(std::move(AItem));
}

TdxCompositeHistoryItem* TdxDocumentHistory::BeginTransaction() {
  if (FTransactionLevel == 0) FTransaction = CreateTransactionItem();
  ++FTransactionLevel;
  return FTransaction.get();
}

TdxHistoryItem* TdxDocumentHistory::EndTransaction() {
  if (FTransactionLevel <= 0) return nullptr;
  if (--FTransactionLevel == 0) return CommitTransaction();
  return FTransaction.get();
}

TdxHistoryItem* TdxDocumentHistory::CommitSingleItemTransaction(TdxCompositeHistoryItem* ATransaction) {
  TdxHistoryItem* item = ATransaction->GetItem(0);
  std::unique_ptr<TdxHistoryItem> owned = ATransaction->ExtractItem(item);
  return AddToList(std::move(owned));
}

TdxHistoryItem* TdxDocumentHistory::CommitTransaction() {
  if (!FTransaction) return nullptr;
  std::unique_ptr<TdxCompositeHistoryItem> transaction = std::move(FTransaction);
  TdxHistoryItem* result = nullptr;
  if (transaction->Count() >= 2) {
    result = AddToList(std::move(transaction));
  } else if (transaction->Count() == 1) {
    // The transaction may be needed whole (a descendant keeps it for its selection), so it is
    // given back to the field while the single item is decided on.
    FTransaction = std::move(transaction);
    result = CommitSingleItemTransaction(FTransaction.get());
    FTransaction.reset();  // whatever is left of it was not added
  }
  return result;
}

bool TdxDocumentHistory::HasChangesInCurrentTransaction() const {
  return FTransactionLevel > 0 && FTransaction && FTransaction->Count() > 0;
}

void TdxDocumentHistory::UndoCore() {
  BeforeUndoItem();
  GetItem(FCurrentIndex)->Undo();
  --FCurrentIndex;
  AfterUndoItem();
  AfterUndo();
  RaiseOperationCompleted();
}

void TdxDocumentHistory::RedoCore() {
  // The index moves only after the item was redone, so that a failed redo does not leave the
  // next undo pointing at a change that was never applied.
  GetItem(FCurrentIndex + 1)->Redo();
  ++FCurrentIndex;
  RaiseOperationCompleted();
}

namespace {
// Runs an undo or redo step inside the document's bracket with the history disabled, closing
// everything again also when the step fails.
template <typename F>
void RunHistoryStep(TdxDocumentHistory& AHistory, TdxCustomDocumentModel* ADocumentModel, F AStep,
                    void (TdxDocumentHistory::*ABegin)(), void (TdxDocumentHistory::*AEnd)()) {
  AHistory.DisableHistory();
  platform::TryFinally(
      [&] {
        if (ADocumentModel) ADocumentModel->BeginUpdate();
        platform::TryFinally(
            [&] {
              (AHistory.*ABegin)();
              platform::TryFinally(AStep, [&] { (AHistory.*AEnd)(); });
            },
            [&] {
              if (ADocumentModel) ADocumentModel->EndUpdate();
            });
      },
      [&] { AHistory.EnableHistory(); });
}
}  // namespace

void TdxDocumentHistory::CheckNoPendingChanges() const {
  // The items of an open transaction were recorded against the document as it is now; undoing
  // or redoing an older step under them would apply both to a document neither expects.
  if (HasChangesInCurrentTransaction())
    throw platform::InvalidOperationException(
        u"Undo and redo are not possible while an open transaction holds changes");
}

void TdxDocumentHistory::Undo() {
  if (!CanUndo()) return;
  CheckNoPendingChanges();
  // The step stays in the list after it was undone (it is the next redo).
  const TdxHistoryItem& step = *GetItem(FCurrentIndex);
  RunHistoryStep(
      *this, FDocumentModel,
      [this, &step] {
        UndoCore();
        AfterHistoryStep(step, true);
      },
      &TdxDocumentHistory::BeginTrackModifiedChanged, &TdxDocumentHistory::EndTrackModifiedChanged);
}

void TdxDocumentHistory::Redo() {
  if (!CanRedo()) return;
  CheckNoPendingChanges();
  const TdxHistoryItem& step = *GetItem(FCurrentIndex + 1);
  RunHistoryStep(
      *this, FDocumentModel,
      [this, &step] {
        RedoCore();
        AfterHistoryStep(step, false);
      },
      &TdxDocumentHistory::BeginTrackModifiedChanged, &TdxDocumentHistory::EndTrackModifiedChanged);
}

void TdxDocumentHistory::RollBack(int32_t AIndex) {
  if (FCurrentIndex <= AIndex) return;
  CheckNoPendingChanges();
  while (FCurrentIndex > AIndex && CanUndo()) Undo();
  // The undone steps are no one's to redo; nor is what was undone before them, which they
  // had already replaced.
  BeginTrackModifiedChanged();
  DiscardRedoItems();
  EndTrackModifiedChanged();
}

bool TdxDocumentHistory::Withdraw(TdxHistoryItem* AItem) {
  if (!AItem) return false;
  if (FTransactionLevel > 0 && FTransaction) return FTransaction->ExtractItem(AItem) != nullptr;
  if (FLastDisabledHistoryItem.get() == AItem) {
    FLastDisabledHistoryItem.reset();
    return true;
  }
  if (FItems.empty() || FItems.back().get() != AItem || FCurrentIndex != Count() - 1) return false;
  BeginTrackModifiedChanged();
  FItems.pop_back();
  --FCurrentIndex;
  if (FUnmodifiedIndex > FCurrentIndex) FUnmodifiedIndex = -2;
  EndTrackModifiedChanged();
  return true;
}

int32_t TdxDocumentHistory::FindStepIndex(const TdxHistoryItem* AItem, int32_t AFrom) const {
  for (int32_t i = FCurrentIndex; i >= AFrom && i >= 0; --i)
    if (ContainsItem(*GetItem(i), AItem)) return i;
  return -1;
}

bool TdxDocumentHistory::ContainsItem(const TdxHistoryItem& AStep, const TdxHistoryItem* AItem) {
  if (&AStep == AItem) return true;
  const auto* composite = dynamic_cast<const TdxCompositeHistoryItem*>(&AStep);
  if (!composite) return false;
  // From the last item: the run that typing lengthens was usually inserted last.
  const auto& items = composite->Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (ContainsItem(**it, AItem)) return true;
  return false;
}

void TdxDocumentHistory::FoldIntoAppliedStep(const TdxHistoryItem* ATarget) {
  BeginTrackModifiedChanged();
  // A fold is a new edit: the undone steps can no longer be redone over it.
  DiscardRedoItems();
  // The saved state is reachable only when it lies before the step that has just grown.
  if (FUnmodifiedIndex >= 0 && FindStepIndex(ATarget, FUnmodifiedIndex + 1) < 0) FUnmodifiedIndex = -2;
  EndTrackModifiedChanged();
}

void TdxDocumentHistory::EnableHistory() {
  if (FDisableCount > 0) --FDisableCount;
  if (FDisableCount == 0) FLastDisabledHistoryItem.reset();
}

void TdxDocumentHistory::Clear() {
  // An open transaction stays open, emptied, so that the items still to come are collected in it
  // rather than added to the list one by one.
  if (FTransaction) FTransaction = CreateTransactionItem();
  FItems.clear();
  // Typing folds into the undo step of the run typed last; with that step gone the next
  // keystroke starts a run of its own.
  if (FDocumentModel) FDocumentModel->ResetMerging();
  BeginTrackModifiedChanged();
  FCurrentIndex = -1;
  FUnmodifiedIndex = -1;
  EndTrackModifiedChanged();
}

void TdxDocumentHistory::SmartClear() {
  DiscardRedoItems();
  Clear();
}

// Empty history

TdxEmptyHistory::TdxEmptyHistory(TdxCustomDocumentModel* ADocumentModel)
    : TdxDocumentHistory(ADocumentModel) {
  InitializeIdGenerator();
  FKeptItems.reserve(1024);
}

std::unique_ptr<TdxNotificationIdGenerator> TdxEmptyHistory::CreateIdGenerator() {
  return std::make_unique<TdxEmptyNotificationIdGenerator>();
}

TdxHistoryItem* TdxEmptyHistory::Add(std::unique_ptr<TdxHistoryItem> AItem) {
  ++FTransactionItemCount;
  TdxHistoryItem* result = AItem.get();
  FKeptItems.push_back(std::move(AItem));
  return result;
}

TdxCompositeHistoryItem* TdxEmptyHistory::BeginTransaction() {
  if (TransactionLevel() == 0) FTransactionItemCount = 0;
  return TdxDocumentHistory::BeginTransaction();
}

bool TdxEmptyHistory::HasChangesInCurrentTransaction() const {
  if (TransactionLevel() > 0) return FTransactionItemCount != 0;
  return TdxDocumentHistory::HasChangesInCurrentTransaction();
}

bool TdxEmptyHistory::RemoveKept(TdxHistoryItem* AItem) {
  for (auto it = FKeptItems.rbegin(); it != FKeptItems.rend(); ++it)
    if (it->get() == AItem) {
      FKeptItems.erase(std::next(it).base());
      return true;
    }
  return false;
}

bool TdxEmptyHistory::Withdraw(TdxHistoryItem* AItem) {
  if (!RemoveKept(AItem)) return false;
  if (FTransactionItemCount > 0) --FTransactionItemCount;
  return true;
}

// Disabled history

TdxHistoryItem* TdxDisabledHistory::Add(std::unique_ptr<TdxHistoryItem> AItem) {
  if (TransactionLevel() > 0) ++FTransactionCount;
  TdxHistoryItem* result = AItem.get();
  AppendKept(std::move(AItem));
  return result;
}

TdxCompositeHistoryItem* TdxDisabledHistory::BeginTransaction() {
  if (TransactionLevel() == 0) FTransactionCount = 0;
  return TdxEmptyHistory::BeginTransaction();
}

TdxHistoryItem* TdxDisabledHistory::EndTransaction() {
  if (TransactionLevel() == 1) FTransactionCount = 0;
  return TdxEmptyHistory::EndTransaction();
}

bool TdxDisabledHistory::Withdraw(TdxHistoryItem* AItem) {
  if (!RemoveKept(AItem)) return false;
  if (TransactionLevel() > 0 && FTransactionCount > 0) --FTransactionCount;
  return true;
}

bool TdxDisabledHistory::HasChangesInCurrentTransaction() const {
  return TransactionLevel() > 0 && FTransactionCount > 0;
}

// Transaction scope

TdxHistoryTransaction::TdxHistoryTransaction(TdxDocumentHistory* AHistory) : FHistory(AHistory) {
  if (!FHistory) return;
  FHistory->BeginTransaction();
  FToken = FHistory->Destroying.Subscribe([this](TdxDocumentHistory* ASender) {
    if (ASender == FHistory) FHistory = nullptr;
  });
}

TdxHistoryTransaction::~TdxHistoryTransaction() {
  if (FHistory) FHistory->Destroying.Unsubscribe(FToken);
}

void TdxHistoryTransaction::Close() {
  if (!FHistory) return;
  TdxDocumentHistory* history = FHistory;
  history->Destroying.Unsubscribe(FToken);
  FHistory = nullptr;
  if (history->TransactionLevel() == 1 && FSuppressRaiseOperationComplete) {
    history->SetSuppressRaiseOperationComplete(true);
    const platform::ScopeExit restore([history] { history->SetSuppressRaiseOperationComplete(false); });
    history->EndTransaction();
  } else {
    history->EndTransaction();
  }
}
