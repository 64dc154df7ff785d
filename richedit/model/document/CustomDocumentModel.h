#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/BatchUpdateHelper.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/document/FieldResultGrowth.h"
#include "richedit/model/document/ServiceManager.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/UnitConverter.h"

class TdxContentTypeBase;
class TdxCustomDocumentCache;
class TdxCustomDocumentModelDeferredChanges;
class TdxCustomPieceTable;
class TdxCustomSection;
class TdxCustomSectionCollection;
class TdxDocumentCapabilitiesOptions;
class TdxFontCache;

enum class TdxResetFormattingCacheType : uint8_t { Character = 0, Paragraph = 1, All = 2 };

// The root of one rich-text document at its most abstract: the update bracket and its hooks,
// the history and its switching, the content parts, the sections and the formatting cache.
// Construction is two-phase: the most derived constructor calls InitializeDocument, because the
// factories it calls are virtual.
class TdxCustomDocumentModel : public TdxDpiSupport, public IdxBatchUpdateHandler, public IdxBatchUpdatable {
 public:
  // A document for the screen DPI, or for an explicit horizontal and vertical DPI.
  TdxCustomDocumentModel();
  TdxCustomDocumentModel(float ADpiX, float ADpiY);
  ~TdxCustomDocumentModel() override;
  TdxCustomDocumentModel(const TdxCustomDocumentModel&) = delete;
  TdxCustomDocumentModel& operator=(const TdxCustomDocumentModel&) = delete;

  // Update bracket.
  void BeginUpdate() override { FBatchUpdateHelper->BeginUpdate(); }
  void EndUpdate() override { FBatchUpdateHelper->EndUpdate(); }
  void CancelUpdate() override { FBatchUpdateHelper->CancelUpdate(); }
  bool IsUpdateLocked() const override { return FBatchUpdateHelper->IsUpdateLocked(); }
  TdxBatchUpdateHelper<>* BatchUpdateHelper() const override { return FBatchUpdateHelper.get(); }
  // Runs ABody inside an update bracket that is closed on every way out; an error of ABody wins
  // over one raised while the bracket closes.
  template <typename TBody>
  decltype(auto) RunInUpdate(TBody&& ABody) {
    BeginUpdate();
    return platform::TryFinally(std::forward<TBody>(ABody), [this] { EndUpdate(); });
  }
  bool IsUpdateLockedOrOverlapped() const {
    return FBatchUpdateHelper->IsUpdateLocked() || FBatchUpdateHelper->OverlappedTransaction();
  }
  void BeginSuppressPerformLayout() { ++FSuppressPerformLayoutCount; }
  void EndSuppressPerformLayout() {
    if (FSuppressPerformLayoutCount > 0) --FSuppressPerformLayoutCount;
  }
  bool SuppressPerformLayout() const { return FSuppressPerformLayoutCount != 0; }

  // History.
  TdxDocumentHistory* History() const { return FHistory.get(); }
  // The history takes ownership; the returned item stays valid while the history keeps it.
  virtual TdxHistoryItem* AddHistoryItem(std::unique_ptr<TdxHistoryItem> AItem) = 0;
  // Adds the item and runs it. When the first run fails the item is taken out of the history
  // again before the error passes on: an undo step holds only what was applied.
  TdxHistoryItem* AddAndExecuteHistoryItem(std::unique_ptr<TdxHistoryItem> AItem);
  virtual void Undo();
  virtual void Redo();
  void SwitchToEmptyHistory(bool ADisposeHistory);
  void SwitchToNormalHistory(bool ADisposeHistory);

  // Content.
  TdxCustomDocumentCache* Cache() const { return FCache.get(); }
  TdxCustomDocumentModelDeferredChanges* DeferredChanges() const { return FDeferredChanges.get(); }
  TdxCustomSectionCollection* Sections() const { return FSections.get(); }
  std::vector<TdxContentTypeBase*>& ContentTypes() { return FContentTypes; }
  virtual TdxCustomPieceTable* MainPart() const = 0;
  bool IsDestroying() const { return FIsDestroying; }
  TdxDocumentCapabilitiesOptions* DocumentCapabilities() const { return FDocumentCapabilities.get(); }
  TdxDocumentModelUnitConverter* UnitConverter() const { return FUnitConverter.get(); }
  // Model units to the current layout unit, and the conversions of the layout unit itself; both
  // are replaced when the layout unit changes, so callers must not keep them across that.
  TdxDocumentModelUnitToLayoutUnitConverter* ToDocumentLayoutUnitConverter() const {
    return FToDocumentLayoutUnitConverter.get();
  }
  TdxDocumentLayoutUnitConverter* LayoutUnitConverter() const { return FLayoutUnitConverter.get(); }
  virtual std::unique_ptr<TdxCustomPieceTable> CreatePieceTable(TdxContentTypeBase* AContentType) = 0;
  virtual std::vector<TdxCustomPieceTable*> GetPieceTables(bool AIncludeUnreferenced) const;
  virtual TdxCustomPieceTable* GetActivePieceTableCore() const { return MainPart(); }
  virtual void ResetMerging() {}
  virtual void ResetDocumentFormattingCaches(TdxResetFormattingCacheType AResetFormattingCacheType) = 0;
  virtual int32_t LookupSectionIndexByParagraphIndex(int32_t AParagraphIndex) const = 0;
  virtual std::unique_ptr<TdxCustomSection> CreateSection() = 0;

  // Change reports (valid only inside an update bracket).
  virtual void ApplyChanges(TdxCustomPieceTable* APieceTable, TdxDocumentModelChangeType AChangeType,
                            int32_t AStartRunIndex, int32_t AEndRunIndex) = 0;
  virtual void ApplyChangesCore(TdxCustomPieceTable* APieceTable,
                                const TdxDocumentModelChangeActions& AActions, int32_t AStartRunIndex,
                                int32_t AEndRunIndex) = 0;

  // Services: the registry forwards; once it is gone (during destruction) lookups give none and
  // registrations do nothing.
  TdxServiceManager* ServiceManager() const { return FServiceManager.get(); }
  template <typename I>
  std::shared_ptr<I> GetService() {
    return FServiceManager ? FServiceManager->GetService<I>() : nullptr;
  }
  template <typename I>
  void AddService(std::shared_ptr<I> AInstance, bool APromote = false) {
    if (FServiceManager) FServiceManager->AddService<I>(std::move(AInstance), APromote);
  }
  template <typename I>
  void AddServiceCreator(std::function<std::shared_ptr<I>()> ACreator, bool APromote = false) {
    if (FServiceManager) FServiceManager->AddServiceCreator<I>(std::move(ACreator), APromote);
  }
  template <typename I>
  void RemoveService(bool APromote = false) {
    if (FServiceManager) FServiceManager->RemoveService<I>(APromote);
  }

  // The fonts that the layout measures with; shared, as documents of one layout unit use the
  // same fonts. None until the measuring side provides it.
  TdxFontCache* FontCache() const { return FFontCache.get(); }
  const std::shared_ptr<TdxFontCache>& SharedFontCache() const { return FFontCache; }
  void SetFontCache(std::shared_ptr<TdxFontCache> AValue) { FFontCache = std::move(AValue); }

  // What the field results of the update under way added to the document, against its bound.
  TdxFieldResultGrowth& FieldResultGrowth() { return FFieldResultGrowth; }

  // Layout unit.
  TdxDocumentLayoutUnit LayoutUnit() const { return FLayoutUnit; }
  void SetLayoutUnit(TdxDocumentLayoutUnit AValue);
  platform::MulticastEvent<> LayoutUnitChanged;

  // IdxBatchUpdateHandler.
  void OnFirstBeginUpdate() override;
  void OnBeginUpdate() override;
  void OnEndUpdate() override;
  void OnLastEndUpdate() override { OnLastEndUpdateCore(); }
  void OnCancelUpdate() override;
  void OnLastCancelUpdate() override { OnLastEndUpdateCore(); }

 protected:
  virtual void InitializeDocument();
  virtual void CreateOptions();
  virtual void SubscribeOptionsEvents();
  virtual void CreateContent();
  virtual void ClearDocument();
  virtual void BeforeClearDocument() {}
  virtual void ClearDocumentCore() { ClearDocumentContent(); }
  virtual void ClearDocumentContent();
  virtual void AfterClearDocument() {}
  virtual void OnLastEndUpdateCore();
  // Rebuilds both layout converters, then raises LayoutUnitChanged.
  virtual void OnLayoutUnitChanged();
  virtual std::unique_ptr<TdxCustomDocumentModelDeferredChanges> CreateDeferredChanges() = 0;
  virtual std::unique_ptr<TdxCustomSectionCollection> CreateSectionCollection() = 0;
  virtual std::unique_ptr<TdxCustomDocumentCache> CreateDocumentCache() = 0;
  virtual std::unique_ptr<TdxDocumentCapabilitiesOptions> CreateDocumentCapabilitiesOptions();
  virtual std::unique_ptr<TdxDocumentHistory> CreateDocumentHistory();
  virtual void OnHistoryOperationCompleted() = 0;
  virtual void OnHistoryModifiedChanged() = 0;
  void DisposeHistory();
  void SubscribeHistoryEvents();
  void UnsubscribeHistoryEvents();
  // Frees what the layers own in the order the parts expect; called by the most derived
  // destructor so that the virtual pieces still exist.
  void DestroyCustomState();
  void SetIsDestroying() { FIsDestroying = true; }
  void FreeDeferredChanges();
  std::unique_ptr<TdxCustomDocumentCache>& CacheField() { return FCache; }

 private:
  std::unique_ptr<TdxBatchUpdateHelper<>> FBatchUpdateHelper;
  std::unique_ptr<TdxServiceManager> FServiceManager;
  void CreateLayoutConverters();

  std::unique_ptr<TdxDocumentModelUnitConverter> FUnitConverter;
  std::unique_ptr<TdxDocumentModelUnitToLayoutUnitConverter> FToDocumentLayoutUnitConverter;
  std::unique_ptr<TdxDocumentLayoutUnitConverter> FLayoutUnitConverter;
  std::unique_ptr<TdxCustomDocumentCache> FCache;
  // The parts remove themselves when freed, the last taking the freed one's place.
  std::vector<TdxContentTypeBase*> FContentTypes;
  std::unique_ptr<TdxCustomDocumentModelDeferredChanges> FDeferredChanges;
  std::unique_ptr<TdxDocumentCapabilitiesOptions> FDocumentCapabilities;
  std::unique_ptr<TdxDocumentHistory> FHistory;
  platform::MulticastEvent<>::Token FHistoryOperationCompletedToken = 0;
  platform::MulticastEvent<>::Token FHistoryModifiedChangedToken = 0;
  bool FIsDestroying = false;
  TdxDocumentLayoutUnit FLayoutUnit = TdxDocumentLayoutUnit::Document;
  std::unique_ptr<TdxCustomSectionCollection> FSections;
  int32_t FSuppressPerformLayoutCount = 0;
  std::shared_ptr<TdxFontCache> FFontCache;
  TdxFieldResultGrowth FFieldResultGrowth;
};
