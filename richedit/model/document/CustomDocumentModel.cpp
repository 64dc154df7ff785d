/*
 * Builds and frees the parts of a document root and ties its update bracket to the history.
 * Construction makes only the update helper, the services and the converters; InitializeDocument
 * adds the options and the sections, and a SwitchTo method installs the history. The history must
 * be there before the first update bracket, because the update hooks use it without a check: they
 * open and close its transactions, while the deferred changes live from the first begin to the
 * last end.
 */
#include "richedit/model/document/CustomDocumentModel.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"

TdxCustomDocumentModel::TdxCustomDocumentModel() : TdxCustomDocumentModel(GetScreenDpiX(), GetScreenDpiY()) {}

TdxCustomDocumentModel::TdxCustomDocumentModel(float ADpiX, float ADpiY) : TdxDpiSupport(ADpiX, ADpiY) {
  FBatchUpdateHelper =
      std::make_unique<TdxBatchUpdateHelper<>>(this, TdxBatchUpdateHelper<>::TLifetimeStrategy::Persistent);
  FServiceManager = std::make_unique<TdxServiceManager>();
  FUnitConverter = std::make_unique<TdxDocumentModelUnitTwipsConverter>(ScreenDpiX(), ScreenDpiY());
  // Has to follow the unit converter, which makes the first of the two layout converters.
  CreateLayoutConverters();
}

void TdxCustomDocumentModel::CreateLayoutConverters() {
  FToDocumentLayoutUnitConverter = FUnitConverter->CreateConverterToLayoutUnits(FLayoutUnit, ScreenDpi());
  FLayoutUnitConverter = TdxDocumentLayoutUnitConverter::CreateConverter(FLayoutUnit, ScreenDpi());
}

void TdxCustomDocumentModel::OnLayoutUnitChanged() {
  CreateLayoutConverters();
  LayoutUnitChanged.Invoke();
}

TdxCustomDocumentModel::~TdxCustomDocumentModel() { DestroyCustomState(); }

// May run twice, from the most derived destructor and again from this class's own; the second time
// each pointer is already empty and nothing more happens.
void TdxCustomDocumentModel::DestroyCustomState() {
  FIsDestroying = true;
  FDeferredChanges.reset();
  if (FHistory) DisposeHistory();
  FCache.reset();
  FDocumentCapabilities.reset();
  FSections.reset();
  // The registry goes last, so the parts freed above can still look up services while they go.
  FServiceManager.reset();
}

void TdxCustomDocumentModel::FreeDeferredChanges() { FDeferredChanges.reset(); }

void TdxCustomDocumentModel::InitializeDocument() {
  CreateOptions();
  CreateContent();
}

void TdxCustomDocumentModel::CreateOptions() { FDocumentCapabilities = CreateDocumentCapabilitiesOptions(); }

void TdxCustomDocumentModel::SubscribeOptionsEvents() {}

std::unique_ptr<TdxDocumentCapabilitiesOptions> TdxCustomDocumentModel::CreateDocumentCapabilitiesOptions() {
  return std::make_unique<TdxDocumentCapabilitiesOptions>();
}

void TdxCustomDocumentModel::CreateContent() { FSections = CreateSectionCollection(); }

void TdxCustomDocumentModel::ClearDocument() {
  BeforeClearDocument();
  ClearDocumentCore();
  AfterClearDocument();
}

// Replaces the cache but only empties the section list, so CreateContent must have made that list
// before. Cache() gives null while the factory for the new cache runs.
void TdxCustomDocumentModel::ClearDocumentContent() {
  FCache.reset();
  FCache = CreateDocumentCache();
  FCache->Initialize(this, FUnitConverter.get(), MainPart());
  FSections->Clear();
}

std::vector<TdxCustomPieceTable*> TdxCustomDocumentModel::GetPieceTables(bool) const { return {}; }

std::unique_ptr<TdxDocumentHistory> TdxCustomDocumentModel::CreateDocumentHistory() {
  return std::make_unique<TdxDocumentHistory>(this);
}

void TdxCustomDocumentModel::SubscribeHistoryEvents() {
  FHistoryOperationCompletedToken =
      FHistory->OperationCompleted.Subscribe([this] { OnHistoryOperationCompleted(); });
  FHistoryModifiedChangedToken = FHistory->ModifiedChanged.Subscribe([this] { OnHistoryModifiedChanged(); });
}

void TdxCustomDocumentModel::UnsubscribeHistoryEvents() {
  // The SwitchTo methods get here without a history when DisposeHistory has just freed it or none
  // was made yet.
  if (!FHistory) return;
  FHistory->OperationCompleted.Unsubscribe(FHistoryOperationCompletedToken);
  FHistory->ModifiedChanged.Unsubscribe(FHistoryModifiedChangedToken);
}

void TdxCustomDocumentModel::DisposeHistory() {
  UnsubscribeHistoryEvents();
  FHistory.reset();
}

// The old history is freed with either value of the flag, so pointers to it or its items end here.
// Subscriptions belong to the history object and are made again on the new one.
void TdxCustomDocumentModel::SwitchToEmptyHistory(bool ADisposeHistory) {
  if (ADisposeHistory) DisposeHistory();
  UnsubscribeHistoryEvents();
  FHistory.reset();
  FHistory = std::make_unique<TdxEmptyHistory>(this);
  SubscribeHistoryEvents();
}

void TdxCustomDocumentModel::SwitchToNormalHistory(bool ADisposeHistory) {
  if (ADisposeHistory) DisposeHistory();
  UnsubscribeHistoryEvents();
  FHistory.reset();
  FHistory = CreateDocumentHistory();
  ResetMerging();
  SubscribeHistoryEvents();
}

TdxHistoryItem* TdxCustomDocumentModel::AddAndExecuteHistoryItem(std::unique_ptr<TdxHistoryItem> AItem) {
  TdxHistoryItem* item = AddHistoryItem(std::move(AItem));
  if (!item) return nullptr;
  TdxDocumentHistory* history = FHistory.get();
  // Armed before the run and dismissed after it, so Withdraw happens only when Execute throws.
  platform::ScopeExit withdraw([history, item] { history->Withdraw(item); });
  item->Execute();
  withdraw.Dismiss();
  return item;
}

void TdxCustomDocumentModel::Undo() { FHistory->Undo(); }
void TdxCustomDocumentModel::Redo() { FHistory->Redo(); }

void TdxCustomDocumentModel::SetLayoutUnit(TdxDocumentLayoutUnit AValue) {
  if (AValue == FLayoutUnit) return;
  // Stored before the call below, because CreateLayoutConverters reads the unit from the field.
  FLayoutUnit = AValue;
  OnLayoutUnitChanged();
}

void TdxCustomDocumentModel::OnFirstBeginUpdate() {
  FDeferredChanges = CreateDeferredChanges();
  FHistory->BeginTransaction();
}

void TdxCustomDocumentModel::OnBeginUpdate() { FHistory->BeginTransaction(); }
void TdxCustomDocumentModel::OnEndUpdate() { FHistory->EndTransaction(); }
// Cancelling closes the transaction just as ending does; nothing is rolled back here.
void TdxCustomDocumentModel::OnCancelUpdate() { FHistory->EndTransaction(); }

void TdxCustomDocumentModel::OnLastEndUpdateCore() {
  // The deferred changes stay alive while the transaction closes, so handlers of the history's
  // events can still read them, and they are freed even when closing throws.
  platform::TryFinally([this] { FHistory->EndTransaction(); }, [this] { FDeferredChanges.reset(); });
}
