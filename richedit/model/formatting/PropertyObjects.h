#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/BatchUpdateHelper.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxCustomPieceTable;
class TdxCustomDocumentModel;
class TdxIndexChangedHistoryItemCore;

// ---------------------------------------------------------------------------------------------
// Value objects

// A value that can be created in a default state, copied and cloned. Clone builds an object of
// the receiver's own class through the virtual Create and fills it by CopyFrom, so a class that
// overrides those two is cloned correctly without overriding Clone.
class TdxCloneable {
 public:
  TdxCloneable() = default;
  virtual ~TdxCloneable() = default;
  TdxCloneable(const TdxCloneable&) = delete;
  TdxCloneable& operator=(const TdxCloneable&) = delete;

  virtual std::unique_ptr<TdxCloneable> Create() const { return std::make_unique<TdxCloneable>(); }
  virtual void CopyFrom(const TdxCloneable& ASource) { (void)ASource; }
  virtual std::unique_ptr<TdxCloneable> Clone() const {
    std::unique_ptr<TdxCloneable> result = Create();
    result->CopyFrom(*this);
    return result;
  }
  // Value equality and a hash consistent with it; identity unless a value class says otherwise.
  virtual bool Equals(const TdxCloneable& AObj) const { return this == &AObj; }
  virtual int32_t GetHashCode() const { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(this) >> 4); }

  // A typed clone; none for none.
  template <typename T>
  static std::unique_ptr<T> CloneOf(const T* ASource) {
    if (ASource == nullptr) return nullptr;
    std::unique_ptr<TdxCloneable> clone = ASource->Clone();
    T* typed = dynamic_cast<T*>(clone.get());
    if (typed == nullptr) throw platform::InvalidOperationException(u"Clone made an object of another class");
    clone.release();
    return std::unique_ptr<T>(typed);
  }
};

// Interface queries are dynamic casts here and nothing is reference counted, so this level adds
// nothing; it marks the values that implement a property interface.
class TdxCloneableIUnknownObject : public TdxCloneable {
 public:
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxCloneableIUnknownObject>();
  }
};

// `TdxIndexBasedObject<TInfo, TOptions>` is a formatting base (an info with its use bits);
// `TdxIndexBasedObject<>` is the base of the property objects that hold an index into a cache.
template <typename... T>
class TdxIndexBasedObject;

template <typename TInfo, typename TOptions>
class TdxIndexBasedObject<TInfo, TOptions> : public TdxCloneableIUnknownObject {
 public:
  TdxIndexBasedObject(TdxCustomDocumentModel* ADocumentModel, const TOptions& AFormattingOptions,
                      const TInfo* AFormattingInfo)
      : FInfo(TdxCloneable::CloneOf(AFormattingInfo)),
        FOptions(AFormattingOptions),
        FDocumentModel(ADocumentModel) {}

  // Never none for bases made with an info.
  const TInfo* Info() const { return FSharedInfo != nullptr ? FSharedInfo : FInfo.get(); }
  const TOptions& Options() const { return FOptions; }
  void SetOptions(const TOptions& AValue) { FOptions = AValue; }
  TOptions& MutableOptions() { return FOptions; }
  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }

  void CopyFrom(const TdxCloneable& ASource) override {
    const auto& source = dynamic_cast<const TdxIndexBasedObject&>(ASource);
    ReplaceInfo(source.Info(), source.Options());
  }
  virtual bool IsChangeAllowed() const { return true; }
  // Equality with a formatting base of another document.
  virtual bool EqualsCore(const TdxIndexBasedObject& AObj) const = 0;

  void ReplaceInfo(const TInfo* ANewInfo) {
    if (ANewInfo == nullptr || ANewInfo == Info()) return;
    MutableInfo()->CopyFrom(*ANewInfo);
  }
  void ReplaceInfo(const TInfo* ANewInfo, const TOptions& ANewOptions) {
    ReplaceInfo(ANewInfo);
    FOptions = ANewOptions;
  }
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual void CancelUpdate() {}

  bool Equals(const TdxCloneable& AObj) const override {
    const auto* other = dynamic_cast<const TdxIndexBasedObject*>(&AObj);
    if (other == nullptr) return false;
    if (FDocumentModel == other->FDocumentModel) return SameValue(*other);
    return EqualsCore(*other);
  }
  int32_t GetHashCode() const override {
    const int32_t infoHash = Info() != nullptr ? Info()->GetHashCode() : 0;
    return infoHash ^ static_cast<int32_t>(static_cast<uint32_t>(FOptions.GetHashCode()) * 0x9E3779B1u);
  }

  // Shares AInfo without copying it: the fixed items of a formatting cache point at the info
  // cache's default item. A shared info is never written; the first write copies it.
  void SetInfoReference(const TInfo* AInfo) {
    FInfo.reset();
    FSharedInfo = AInfo;
  }

 protected:
  // The own info for writing; a shared info is copied first so the cached default never changes.
  TInfo* MutableInfo() {
    if (FSharedInfo != nullptr) {
      FInfo = TdxCloneable::CloneOf(FSharedInfo);
      FSharedInfo = nullptr;
    }
    if (!FInfo) FInfo = std::make_unique<TInfo>();
    return FInfo.get();
  }
  bool SameValue(const TdxIndexBasedObject& AOther) const {
    if (!(FOptions == AOther.FOptions)) return false;
    if (Info() == nullptr || AOther.Info() == nullptr) return Info() == AOther.Info();
    return Info()->Equals(*AOther.Info());
  }

 private:
  std::unique_ptr<TInfo> FInfo;        // owned
  const TInfo* FSharedInfo = nullptr;  // not owned; see SetInfoReference
  TOptions FOptions;
  TdxCustomDocumentModel* FDocumentModel;  // not owned
};

// A formatting base bound to a piece table as well.
template <typename TInfo, typename TOptions>
class TdxIndexBasedObjectB : public TdxIndexBasedObject<TInfo, TOptions> {
 public:
  TdxIndexBasedObjectB(TdxCustomPieceTable* APieceTable, const TOptions& AFormattingOptions,
                       const TInfo* AFormattingInfo, TdxCustomDocumentModel* ADocumentModel)
      : TdxIndexBasedObject<TInfo, TOptions>(ADocumentModel, AFormattingOptions, AFormattingInfo),
        FPieceTable(APieceTable) {}
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
};

// ---------------------------------------------------------------------------------------------
// Property objects

// What history items that move an index hold.
template <>
class TdxIndexBasedObject<> {
 public:
  virtual ~TdxIndexBasedObject() = default;
  virtual TdxCustomPieceTable* DocumentModelPart() const = 0;
  virtual int32_t GetIndex() const = 0;
  virtual void SetIndex(int32_t AIndex, const TdxDocumentModelChangeActions& AChangeActions) = 0;
};

// The run range a change affects; -1 in Start means no range.
class TdxObtainAffectedRangeEventArgs {
 public:
  int32_t Start() const { return FStart; }
  void SetStart(int32_t AValue) { FStart = AValue; }
  int32_t End() const { return FEnd; }
  void SetEnd(int32_t AValue) { FEnd = AValue; }

 private:
  int32_t FEnd = -1;
  int32_t FStart = -1;
};

using TdxObtainAffectedRangeEvent =
    platform::MulticastEvent<TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs&>;

// Implemented by owners that know their run range: a run reports its own index as both ends, a
// paragraph its first and last run.
class IdxObtainAffectedRangeListener {
 public:
  virtual ~IdxObtainAffectedRangeListener() = default;
  virtual void NotifyObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) = 0;
};

// The part of an undoable property object that does not depend on the cached type: the index,
// recording a move in the history, and the document's update bracket around the hooks.
class TdxUndoableIndexBasedObjectCore : public TdxIndexBasedObject<> {
 public:
  explicit TdxUndoableIndexBasedObjectCore(TdxCustomPieceTable* ADocumentModelPart);

  TdxCustomPieceTable* DocumentModelPart() const override { return FDocumentModelPart; }
  TdxCustomDocumentModel* DocumentModel() const;
  int32_t GetIndex() const override { return FIndex; }
  int32_t Index() const { return FIndex; }
  // Applies an index without history; undo, redo and CopyFromCore use it.
  void SetIndex(int32_t AIndex, const TdxDocumentModelChangeActions& AChangeActions) override;
  void SetIndexInitial(int32_t AValue) { FIndex = AValue; }
  TdxDocumentModelChangeActions BatchUpdateChangeActions() const { return GetBatchUpdateChangeActions(); }
  // Moves to an index of the same cache as one undoable change; a copy reuses a formatting it
  // interned before. True when the index changed.
  bool ChangeIndex(int32_t ANewIndex) { return SetIndexIfChanged(ANewIndex, GetBatchUpdateChangeActions()); }

 protected:
  virtual void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) = 0;
  virtual std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateIndexChangedHistoryItem();
  virtual void OnBeforeSetIndex() {}
  virtual void OnAfterSetIndex() {}
  virtual void OnIndexChanging() {}
  virtual void OnIndexChanged() {}
  virtual TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const = 0;
  // Records the move as one history item and executes it inside the document's update.
  virtual void ChangeIndexCore(int32_t ANewIndex, const TdxDocumentModelChangeActions& AChangeActions);

  bool SetIndexIfChanged(int32_t ANewIndex, const TdxDocumentModelChangeActions& AChangeActions) {
    if (ANewIndex == FIndex) return false;
    ChangeIndexCore(ANewIndex, AChangeActions);
    return true;
  }
  // The two hooks inside the document's update bracket, with no history and no change actions.
  void RunFakeAssignHooks();
  // Reports change actions for a run range of the own piece table.
  void ApplyChangesToRange(const TdxDocumentModelChangeActions& AChangeActions, int32_t AStart, int32_t AEnd);
  void SetIndexDirect(int32_t AIndex) { FIndex = AIndex; }

 private:
  TdxCustomPieceTable* FDocumentModelPart;  // not owned
  int32_t FIndex = 0;
};

// A property object over cached values of type T: reads go to the cache item at the index,
// writes intern a changed clone and move the index through the history. Its update and init
// brackets are its own methods rather than the bracket interfaces: nothing reaches a property
// object through them, and every paragraph holds such objects, each a pointer larger for every
// interface. For the same reason the object is not its bracket helper's handler: the helper,
// made only while a bracket is open, carries a small handler that calls the object back.
template <typename T>
class TdxUndoableIndexBasedObject : public TdxUndoableIndexBasedObjectCore {
 public:
  explicit TdxUndoableIndexBasedObject(TdxCustomPieceTable* ADocumentModelPart)
      : TdxUndoableIndexBasedObjectCore(ADocumentModelPart) {}
  ~TdxUndoableIndexBasedObject() override = default;
  TdxUndoableIndexBasedObject(const TdxUndoableIndexBasedObject&) = delete;
  TdxUndoableIndexBasedObject& operator=(const TdxUndoableIndexBasedObject&) = delete;

  // Inside an open bracket the batch copy, otherwise the cached value.
  const T& Info() const {
    if (IsUpdateLocked() && FBatchUpdateHelper->DeferredNotifications() != nullptr)
      return *FBatchUpdateHelper->DeferredNotifications();
    return InfoCore();
  }
  const T& InfoCore() const { return GetCache(DocumentModel()).GetItem(Index()); }

  virtual bool IsUpdateLocked() const { return FBatchUpdateHelper && FBatchUpdateHelper->IsUpdateLocked(); }
  virtual TdxBatchUpdateHelper<>* BatchUpdateHelper() const { return FBatchUpdateHelper.get(); }

  // True when the index changed; inside a bracket the caller has written the batch copy itself.
  bool ReplaceInfo(const T& ANewValue, const TdxDocumentModelChangeActions& AChangeActions) {
    if (IsUpdateLocked()) return false;
    return ReplaceInfoCore(ANewValue, AChangeActions);
  }

  // From a property object of the same class and document; the move is recorded at once, also
  // inside a bracket. There the batch copy then takes the copied value too: it replaces the whole
  // value, and a stale batch copy would move the index back at the bracket's end.
  void CopyFrom(const TdxUndoableIndexBasedObject& ASource) {
    if (ASource.Index() == Index()) {
      NotifyFakeAssign();
      return;
    }
    SetIndexIfChanged(ASource.Index(), BatchUpdateChangeActions());
    if (IsUpdateLocked()) FBatchUpdateHelper->SetDeferredNotifications(T::CloneOf(&InfoCore()));
  }
  void CopyFrom(const T& AValue) {
    std::unique_ptr<T> owned;
    T* value = GetInfoForModification(owned);
    value->CopyFrom(AValue);
    if (!ReplaceInfo(*value, BatchUpdateChangeActions())) NotifyFakeAssign();
  }
  void CopyFromCore(const TdxUndoableIndexBasedObject& ASource) {
    if (ASource.Index() != Index()) SetIndex(ASource.Index(), BatchUpdateChangeActions());
  }

  virtual void BeginUpdate() {
    if (!FBatchUpdateHelper) FBatchUpdateHelper = std::make_unique<TUpdateHelper>(this);
    OpenBracket();
  }
  virtual void EndUpdate() { CloseBracket(false); }
  virtual void CancelUpdate() { CloseBracket(true); }
  virtual void BeginInit() {
    if (!FBatchUpdateHelper) FBatchUpdateHelper = std::make_unique<TInitHelper>(this);
    OpenBracket();
  }
  virtual void EndInit() { CloseBracket(false); }
  virtual void CancelInit() { CloseBracket(true); }

  void SuppressDirectNotifications() {
    if (FBatchUpdateHelper) FBatchUpdateHelper->SuppressDirectNotifications();
  }
  void ResumeDirectNotifications() {
    if (FBatchUpdateHelper) FBatchUpdateHelper->ResumeDirectNotifications();
  }
  void SuppressIndexRecalculationOnEndInit() {
    if (FBatchUpdateHelper) FBatchUpdateHelper->SuppressIndexRecalculationOnEndInit();
  }
  void ResumeIndexRecalculationOnEndInit() {
    if (FBatchUpdateHelper) FBatchUpdateHelper->ResumeIndexRecalculationOnEndInit();
  }

  // The hooks of the update and the init bracket, called through the helper's handler; the inner
  // levels of a bracket have none.
  void OnFirstBeginUpdate() { OnFirstBeginUpdateCore(); }
  void OnLastEndUpdate() { OnLastEndUpdateCore(); }
  void OnLastCancelUpdate() { OnLastCancelUpdateCore(); }
  void OnFirstBeginInit() { StoreBatchCopy(); }
  void OnLastEndInit() { FinishInit(); }
  void OnLastCancelInit() { FinishInit(); }

 protected:
  virtual TdxUniqueItemsCache<T>& GetCache(TdxCustomDocumentModel* ADocumentModel) const = 0;

  // An assignment of the current value: marked inside a bracket, otherwise the change hooks run
  // without a history item so that owners can note that the property is now set.
  virtual void NotifyFakeAssign() {
    if (IsUpdateLocked())
      FBatchUpdateHelper->SetFakeAssignDetected(true);
    else
      RunFakeAssignHooks();
  }
  virtual void OnFirstBeginUpdateCore() { StoreBatchCopy(); }
  // The helper is detached first, so the bracket counts as closed while the batch copy is
  // interned, and freed when this hook returns; its own call touches nothing of it afterwards.
  virtual void OnLastEndUpdateCore() {
    std::unique_ptr<TdxBatchUpdateHelper<T>> helper = std::move(FBatchUpdateHelper);
    const TdxDocumentModelChangeActions actions = BatchUpdateChangeActions();
    const bool changed = ReplaceInfo(*helper->DeferredNotifications(), actions);
    if (!changed && helper->FakeAssignDetected()) NotifyFakeAssign();
  }
  virtual void OnLastCancelUpdateCore() { FBatchUpdateHelper.reset(); }

  int32_t GetInfoIndex(const T& AValue) { return GetCache(DocumentModel()).GetItemIndex(AValue); }
  bool ReplaceInfoCore(const T& ANewValue, const TdxDocumentModelChangeActions& AChangeActions) {
    return SetIndexIfChanged(GetInfoIndex(ANewValue), AChangeActions);
  }
  // The batch copy inside a bracket; otherwise a clone of the current value, kept in AOwnedClone.
  T* GetInfoForModification(std::unique_ptr<T>& AOwnedClone) {
    if (IsUpdateLocked()) return FBatchUpdateHelper->DeferredNotifications();
    AOwnedClone = T::CloneOf(&InfoCore());
    return AOwnedClone.get();
  }
  T* GetDeferredInfo() const {
    return FBatchUpdateHelper ? FBatchUpdateHelper->DeferredNotifications() : nullptr;
  }
  bool CanNotifyDirectly() const {
    return !IsUpdateLocked() || FBatchUpdateHelper->IsDirectNotificationsEnabled();
  }
  TdxBatchUpdateHelper<T>* TypedBatchUpdateHelper() const { return FBatchUpdateHelper.get(); }

 private:
  void StoreBatchCopy() { FBatchUpdateHelper->SetDeferredNotifications(T::CloneOf(&InfoCore())); }
  // At the end of an init bracket the batch copy is interned directly: no history, no hooks.
  void FinishInit() {
    std::unique_ptr<TdxBatchUpdateHelper<T>> helper = std::move(FBatchUpdateHelper);
    if (helper->IsIndexRecalculationOnEndInitEnabled() && helper->DeferredNotifications() != nullptr)
      SetIndexDirect(GetInfoIndex(*helper->DeferredNotifications()));
  }
  void OpenBracket() {
    TdxBatchUpdateHelper<T>* helper = FBatchUpdateHelper.get();
    // A bracket that failed to open leaves no helper behind.
    platform::ScopeExit rollback([this, helper] {
      if (FBatchUpdateHelper.get() == helper && !helper->IsUpdateLocked()) FBatchUpdateHelper.reset();
    });
    helper->BeginUpdate();
    rollback.Dismiss();
  }
  void CloseBracket(bool ACancel) {
    if (!FBatchUpdateHelper) return;
    if (ACancel)
      FBatchUpdateHelper->CancelUpdate();
    else
      FBatchUpdateHelper->EndUpdate();
  }

  class THandler final : public IdxBatchUpdateHandler, public IdxBatchInitHandler {
   public:
    explicit THandler(TdxUndoableIndexBasedObject* AObject) : FObject(AObject) {}
    void OnFirstBeginUpdate() override { FObject->OnFirstBeginUpdate(); }
    void OnBeginUpdate() override {}
    void OnEndUpdate() override {}
    void OnLastEndUpdate() override { FObject->OnLastEndUpdate(); }
    void OnCancelUpdate() override {}
    void OnLastCancelUpdate() override { FObject->OnLastCancelUpdate(); }
    void OnBeginInit() override {}
    void OnEndInit() override {}
    void OnFirstBeginInit() override { FObject->OnFirstBeginInit(); }
    void OnLastEndInit() override { FObject->OnLastEndInit(); }
    void OnCancelInit() override {}
    void OnLastCancelInit() override { FObject->OnLastCancelInit(); }

   private:
    TdxUndoableIndexBasedObject* FObject;  // not owned; outlives the helper that holds this
  };
  // The helpers hold their handler in a base made before the helper's own, so that the helper is
  // given a handler that exists; a last hook that frees the helper touches the handler no more.
  struct THandlerHolder {
    explicit THandlerHolder(TdxUndoableIndexBasedObject* AObject) : FHandler(AObject) {}
    THandler FHandler;
  };
  class TUpdateHelper final : private THandlerHolder, public TdxBatchUpdateHelper<T> {
   public:
    explicit TUpdateHelper(TdxUndoableIndexBasedObject* AObject)
        : THandlerHolder(AObject),
          TdxBatchUpdateHelper<T>(&this->FHandler,
                                  TdxBatchUpdateHelper<>::TLifetimeStrategy::FreeAfterTransaction) {}
  };
  class TInitHelper final : private THandlerHolder, public TdxBatchInitHelper<T> {
   public:
    explicit TInitHelper(TdxUndoableIndexBasedObject* AObject)
        : THandlerHolder(AObject),
          TdxBatchInitHelper<T>(static_cast<IdxBatchInitHandler*>(&this->FHandler)) {}
  };

  std::unique_ptr<TdxBatchUpdateHelper<T>> FBatchUpdateHelper;  // owned; only while a bracket is open
};

// A property object of the rich-text engine: reports the change actions of a move for the run
// range that its owner gives.
template <typename T>
class TdxRichEditIndexBasedObject : public TdxUndoableIndexBasedObject<T> {
 public:
  using TdxUndoableIndexBasedObject<T>::TdxUndoableIndexBasedObject;
  ~TdxRichEditIndexBasedObject() override {
    if (FOnObtainAffectedRange) FOnObtainAffectedRange->Clear();
  }

  // Made on the first subscription: only the properties of styles and tables listen, and a
  // document holds several property objects for every paragraph and run.
  TdxObtainAffectedRangeEvent& OnObtainAffectedRange() {
    if (!FOnObtainAffectedRange) FOnObtainAffectedRange = std::make_unique<TdxObtainAffectedRangeEvent>();
    return *FOnObtainAffectedRange;
  }
  // Whether the event has been asked for, and so may have subscribers.
  bool HasObtainAffectedRangeEvent() const { return FOnObtainAffectedRange != nullptr; }

  // Every property setter asks first.
  virtual bool CanChangeProperty() const { return true; }

  // ASetter(working value, new property value) writes the property and returns the change
  // actions of that write. Inside a bracket it writes the batch copy and nothing is recorded yet.
  template <typename TSetter, typename TValue>
  void SetPropertyValue(TSetter&& ASetter, const TValue& AValue) {
    if (!CanChangeProperty()) return;
    if (this->IsUpdateLocked()) {
      ASetter(*this->GetDeferredInfo(), AValue);
      return;
    }
    std::unique_ptr<T> clone = T::CloneOf(&this->InfoCore());
    const TdxDocumentModelChangeActions actions = ASetter(*clone, AValue);
    this->ReplaceInfoCore(*clone, actions);
  }

 protected:
  void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) override {
    TdxObtainAffectedRangeEventArgs args;
    IdxObtainAffectedRangeListener* listener = GetObtainAffectedRangeListener();
    if (listener != nullptr && this->CanNotifyDirectly())
      listener->NotifyObtainAffectedRange(args);
    else
      RaiseObtainAffectedRange(args);
    if (args.Start() >= 0) this->ApplyChangesToRange(AChangeActions, args.Start(), args.End());
  }
  virtual void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) {
    if (FOnObtainAffectedRange && !FOnObtainAffectedRange->Empty())
      FOnObtainAffectedRange->Invoke(this, AArgs);
  }
  virtual IdxObtainAffectedRangeListener* GetObtainAffectedRangeListener() const { return nullptr; }

 private:
  std::unique_ptr<TdxObtainAffectedRangeEvent> FOnObtainAffectedRange;  // owned; none until subscribed
};

// ---------------------------------------------------------------------------------------------
// Merged properties: effective formatting combined from several levels by use bits.

template <typename TInfo, typename TOptions>
class TdxMergedProperties {
 public:
  TdxMergedProperties() : FInfo(std::make_unique<TInfo>()) {}
  TdxMergedProperties(const TInfo& AInfo, const TOptions& AOptions)
      : FInfo(TdxCloneable::CloneOf(&AInfo)), FOptions(AOptions) {}
  virtual ~TdxMergedProperties() = default;
  TdxMergedProperties(const TdxMergedProperties&) = delete;
  TdxMergedProperties& operator=(const TdxMergedProperties&) = delete;

  const TInfo& Info() const { return *FInfo; }
  TInfo& MutableInfo() { return *FInfo; }
  const TOptions& Options() const { return FOptions; }
  TOptions& MutableOptions() { return FOptions; }
  void SetOptions(const TOptions& AValue) { FOptions = AValue; }

 private:
  std::unique_ptr<TInfo> FInfo;  // owned
  TOptions FOptions;
};
