/*
 * Models the scale and further settings of inline objects as values kept in caches and changed
 * undoably. A properties object reads through Info(); a scale setter replaces the info with a
 * changed clone, or writes to the deferred info while updates are locked. After the index is set
 * the owning container is notified, and it also supplies the piece table and the history item. The
 * owner must outlive its properties object, which keeps a plain pointer to it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"
#include "richedit/model/utils/OfficeImage.h"

class TdxCustomPieceTable;
class TdxDocumentModelUnitConverter;
class TdxIndexChangedHistoryItemCore;

// The scale of an inline object in percent of its original size.
class TdxInlineObjectInfo : public TdxCloneable {
 public:
  float ScaleX() const { return FScaleX; }
  void SetScaleX(float AValue) { FScaleX = AValue; }
  float ScaleY() const { return FScaleY; }
  void SetScaleY(float AValue) { FScaleY = AValue; }
  // Equal scales (a NaN equals nothing).
  bool Equals(const TdxCloneable& AObj) const override;

 protected:
  // Derived CopyFrom overrides call this because the scales are private here.
  void CopyScalesFrom(const TdxInlineObjectInfo& ASource) {
    FScaleX = ASource.FScaleX;
    FScaleY = ASource.FScaleY;
  }

 private:
  // Zero is just the state of a fresh info; the caches' default items carry 100.
  float FScaleX = 0;
  float FScaleY = 0;
};

// Adds the picture settings to the scales. A field added here also belongs in CopyFrom and Equals,
// or copies lose it and infos that differ in it count as equal.
class TdxInlinePictureInfo : public TdxInlineObjectInfo {
 public:
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxInlinePictureInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;
  // Narrows the result to this class. SetScale calls it as T::CloneOf, so an info class used with
  // TdxInlineObjectProperties needs one.
  static std::unique_ptr<TdxInlinePictureInfo> CloneOf(const TdxInlinePictureInfo* ASource) {
    return TdxCloneable::CloneOf(ASource);
  }

  TdxAlphaColor FillColor() const { return FFillColor; }
  void SetFillColor(TdxAlphaColor AValue) { FFillColor = AValue; }
  bool LockAspectRatio() const { return FLockAspectRatio; }
  void SetLockAspectRatio(bool AValue) { FLockAspectRatio = AValue; }
  bool PseudoInline() const { return FPseudoInline; }
  void SetPseudoInline(bool AValue) { FPseudoInline = AValue; }
  TdxResizingShadowDisplayMode ResizingShadowDisplayMode() const { return FResizingShadowDisplayMode; }
  void SetResizingShadowDisplayMode(TdxResizingShadowDisplayMode AValue) {
    FResizingShadowDisplayMode = AValue;
  }
  TdxImageSizeMode Sizing() const { return FSizing; }
  void SetSizing(TdxImageSizeMode AValue) { FSizing = AValue; }

 private:
  // The initial values here are also those of the cache's default item, which replaces just the
  // scales.
  TdxAlphaColor FFillColor = 0;
  bool FLockAspectRatio = true;
  bool FPseudoInline = false;
  TdxResizingShadowDisplayMode FResizingShadowDisplayMode = TdxResizingShadowDisplayMode::Content;
  TdxImageSizeMode FSizing = TdxImageSizeMode::StretchImage;
};

// Adds a block of state bytes to the scales. The bytes are const, so infos sharing one vector
// cannot alter each other's state through it; SetState swaps the pointer instead.
class TdxInlineCustomObjectInfo : public TdxInlineObjectInfo {
 public:
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxInlineCustomObjectInfo>();
  }
  // The state bytes are shared, not copied.
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;
  static std::unique_ptr<TdxInlineCustomObjectInfo> CloneOf(const TdxInlineCustomObjectInfo* ASource) {
    return TdxCloneable::CloneOf(ASource);
  }

  const std::shared_ptr<const std::vector<uint8_t>>& State() const { return FState; }
  void SetState(std::shared_ptr<const std::vector<uint8_t>> AValue) { FState = std::move(AValue); }

 private:
  // Null until SetState or CopyFrom gives it a value.
  std::shared_ptr<const std::vector<uint8_t>> FState;
};

class TdxInlinePictureInfoCache : public TdxUniqueItemsCache<TdxInlinePictureInfo> {
 public:
  explicit TdxInlinePictureInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  // The converter goes unused, as the scales are percentages and need no unit conversion.
  std::unique_ptr<TdxInlinePictureInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override;
};

class TdxInlineCustomObjectInfoCache : public TdxUniqueItemsCache<TdxInlineCustomObjectInfo> {
 public:
  explicit TdxInlineCustomObjectInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxInlineCustomObjectInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override;
};

// Redraw and the resets of layout, selection, caret formatting and ruler.
TdxDocumentModelChangeActions InlineObjectLayoutChangeActions();

// What an inline object run offers its properties: its piece table, the undo record of an index
// change (which finds the run by its index), and a notification after a change.
class IdxInlinePicturePropertiesContainer {
 public:
  // Being virtual, it also makes the interface polymorphic, which the dynamic_cast in
  // GetObtainAffectedRangeListener needs.
  virtual ~IdxInlinePicturePropertiesContainer() = default;
  virtual TdxCustomPieceTable* PieceTable() const = 0;
  // Ownership of the returned item passes to the caller.
  virtual std::unique_ptr<TdxIndexChangedHistoryItemCore>
  CreateInlinePicturePropertiesChangedHistoryItem() = 0;
  virtual void OnInlineCharacterPropertiesChanged() = 0;
};

// The scale of an inline object as an undoable property.
template <typename T>
class TdxInlineObjectProperties : public TdxRichEditIndexBasedObject<T> {
 public:
  // The owner is asked for its piece table during construction, so it must be non-null and able to
  // answer PieceTable() by then; a run that holds this object as a member has to have that part
  // set up first.
  explicit TdxInlineObjectProperties(IdxInlinePicturePropertiesContainer* AOwner)
      : TdxRichEditIndexBasedObject<T>(AOwner->PieceTable()), FOwner(AOwner) {}
  IdxInlinePicturePropertiesContainer* Owner() const { return FOwner; }

  float ScaleX() const { return this->Info().ScaleX(); }
  float ScaleY() const { return this->Info().ScaleY(); }
  void SetScaleX(float AValue) { SetScale(AValue, true); }
  void SetScaleY(float AValue) { SetScale(AValue, false); }

 protected:
  // Returns the full set whichever properties a batch touched, including those whose own Core
  // function returns no actions.
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return InlineObjectLayoutChangeActions();
  }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateIndexChangedHistoryItem() override {
    return FOwner->CreateInlinePicturePropertiesChangedHistoryItem();
  }
  void OnAfterSetIndex() override {
    // The base handling runs before the owner is notified, so the owner's reaction comes last.
    TdxRichEditIndexBasedObject<T>::OnAfterSetIndex();
    FOwner->OnInlineCharacterPropertiesChanged();
  }
  IdxObtainAffectedRangeListener* GetObtainAffectedRangeListener() const override {
    // This casts across to a separate interface: the result is null when the owner does not
    // implement it, and callers have to expect that.
    return dynamic_cast<IdxObtainAffectedRangeListener*>(FOwner);
  }

 private:
  // Scales are written without asking CanChangeProperty.
  void SetScale(float AValue, bool AHorizontal) {
    // While an update is locked the write goes into the deferred info, so setting both scales to
    // 50 makes two edits and no ReplaceInfo call from here.
    if (this->IsUpdateLocked()) {
      T* deferred = this->GetDeferredInfo();
      AHorizontal ? deferred->SetScaleX(AValue) : deferred->SetScaleY(AValue);
      return;
    }
    // Outside a lock the current info may be shared with other objects through the cache, so a
    // copy is changed and handed over. Each setter call is then a replacement of its own: going
    // from 100 x 100 to 50 x 50 passes through 50 x 100.
    std::unique_ptr<T> clone = T::CloneOf(&this->InfoCore());
    AHorizontal ? clone->SetScaleX(AValue) : clone->SetScaleY(AValue);
    this->ReplaceInfo(*clone, InlineObjectLayoutChangeActions());
  }

  IdxInlinePicturePropertiesContainer* FOwner;  // not owned: the run
};

// Adds the picture settings; their setters go through SetPropertyValue, unlike the scale setters,
// which call ReplaceInfo directly.
class TdxInlinePictureProperties : public TdxInlineObjectProperties<TdxInlinePictureInfo> {
 public:
  using TdxInlineObjectProperties::TdxInlineObjectProperties;

  TdxAlphaColor FillColor() const { return Info().FillColor(); }
  bool LockAspectRatio() const { return Info().LockAspectRatio(); }
  bool PseudoInline() const { return Info().PseudoInline(); }
  TdxResizingShadowDisplayMode ResizingShadowDisplayMode() const {
    return Info().ResizingShadowDisplayMode();
  }
  TdxImageSizeMode Sizing() const { return Info().Sizing(); }
  void SetFillColor(TdxAlphaColor AValue);
  void SetLockAspectRatio(bool AValue);
  void SetPseudoInline(bool AValue);
  void SetResizingShadowDisplayMode(TdxResizingShadowDisplayMode AValue);
  void SetSizing(TdxImageSizeMode AValue);

 protected:
  TdxUniqueItemsCache<TdxInlinePictureInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;

  // The Core functions change the info they are given and return the resulting actions. An
  // override must do both, since the public setters do nothing else with the value.
  virtual TdxDocumentModelChangeActions SetFillColorCore(TdxInlinePictureInfo& AInfo, TdxAlphaColor AValue);
  virtual TdxDocumentModelChangeActions SetSizingCore(TdxInlinePictureInfo& AInfo, TdxImageSizeMode AValue);
  virtual TdxDocumentModelChangeActions SetResizingShadowDisplayModeCore(TdxInlinePictureInfo& AInfo,
                                                                         TdxResizingShadowDisplayMode AValue);
  virtual TdxDocumentModelChangeActions SetLockAspectRatioCore(TdxInlinePictureInfo& AInfo, bool AValue);
  virtual TdxDocumentModelChangeActions SetPseudoInlineCore(TdxInlinePictureInfo& AInfo, bool AValue);
};

// The scales of a custom object, stored like a picture's; an index change is an ordinary change.
class TdxInlineCustomObjectProperties : public TdxInlineObjectProperties<TdxInlineCustomObjectInfo> {
 public:
  using TdxInlineObjectProperties::TdxInlineObjectProperties;

 protected:
  // Picks the document's cache for custom object infos, so that indexes of this class refer to it
  // and not to the picture cache.
  TdxUniqueItemsCache<TdxInlineCustomObjectInfo>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
};
