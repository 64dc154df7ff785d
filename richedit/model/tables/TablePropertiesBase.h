#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Exceptions.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/tables/TablePropertiesOptions.h"

// What a sub-object of a table, row or cell property object names itself by when it tells its
// owner of a change; the owner maps the values it owns to its use bits.
enum class TdxProperties : int32_t {
  TopMargin,
  LeftMargin,
  RightMargin,
  BottomMargin,
  CellSpacing,
  PreferredWidth,
  TableIndent,
  TableLayout,
  TableLook,
  TableStyleColumnBandSize,
  TableStyleRowBandSize,
  IsTableOverlap,
  AvoidDoubleBorders,
  LeftBorder,
  RightBorder,
  TopBorder,
  BottomBorder,
  InsideHorizontalBorder,
  InsideVerticalBorder,
  TopLeftDiagonalBorder,
  TopRightDiagonalBorder,
  HideCellMark,
  NoWrap,
  FitText,
  TextDirection,
  VerticalAlignment,
  ColumnSpan,
  VerticalMerging,
  CellConditionalFormatting,
  RowHeight,
  WidthBefore,
  WidthAfter,
  Header,
  TableRowAlignment,
  TableRowConditionalFormatting,
  GridAfter,
  GridBefore,
  CantSplit,
  TableFloatingPosition,
  BackgroundColor,
  ForegroundColor,
  Shading,
  CellGeneralSettings,
  Borders,
  TableAlignment,
};

// The general-settings setter of tables, rows and cells: the owner's use bit and the value change
// are one undo step inside one document update; an equal value only marks the bit.
template <typename TInfo, typename TValue, typename TSettings>
void AssignGeneralSetting(TSettings& ASettings, IdxPropertiesContainer& AOwner, TdxProperties AProperty,
                          const TdxDocumentModelChangeActions& AChangeActions, const TValue& AValue,
                          TValue (TInfo::*AGet)() const, void (TInfo::*ASet)(TValue)) {
  ASettings.DocumentModel()->RunInUpdate([&] {
    AOwner.BeginPropertyChange(static_cast<int32_t>(AProperty));
    platform::TryFinally(
        [&] {
          if ((ASettings.Info().*AGet)() == AValue) return;
          ASettings.SetPropertyValue(
              [&](TInfo& AInfo, const TValue& ANew) {
                (AInfo.*ASet)(ANew);
                return AChangeActions;
              },
              AValue);
        },
        [&] { AOwner.EndPropertyChange(); });
  });
}

// Reads and writes the use bit of one property in an options mask.
template <typename T>
struct TdxBoolPropertyAccessor {
  using TdxGetOptionValueDelegate = bool (T::*)() const;
  using TdxSetOptionValueDelegate = void (T::*)(bool);
  TdxGetOptionValueDelegate FGet = nullptr;
  TdxSetOptionValueDelegate FSet = nullptr;

  static TdxBoolPropertyAccessor Create(TdxGetOptionValueDelegate AGet, TdxSetOptionValueDelegate ASet) {
    return TdxBoolPropertyAccessor{AGet, ASet};
  }
  bool Get(const T& AOptions) const { return (AOptions.*FGet)(); }
  void Set(T& AOptions, bool AValue) const { (AOptions.*FSet)(AValue); }
};

// The base of the table, row and cell property objects. Their interned value is a use mask; the
// values live in sub-objects, which call back here so that the use bit follows every change and
// the value change and the mask change are one undo step. Inside a properties update the change
// reports are collected and applied once at its end.
// TContainer is the container interface the composite offers its sub-objects (the margins of
// tables and cells need the wider one).
template <typename T, typename TContainer = IdxPropertiesContainer>
class TdxPropertiesBase : public TdxRichEditIndexBasedObject<T>, public TContainer {
 public:
  explicit TdxPropertiesBase(TdxCustomPieceTable* APieceTable)
      : TdxRichEditIndexBasedObject<T>(APieceTable) {}

  TdxCustomPieceTable* PieceTable() const { return this->DocumentModelPart(); }
  bool IsPropertiesUpdateOpen() const { return FSuspendCount > 0; }

  // IdxPropertiesContainer
  void BeginPropertyChange(int32_t AProperty) override {
    BeginChanging(static_cast<TdxProperties>(AProperty));
  }
  void EndPropertyChange() override { EndChanging(); }

  void BeginChanging(TdxProperties AProperty) {
    std::unique_ptr<T> owned;
    T* options = CreateOptionsWithUse(AProperty, owned);
    if (FSuspendCount == 0) OpenTransaction();
    if (options != nullptr && owned) this->ReplaceInfo(*owned, this->BatchUpdateChangeActions());
  }
  void EndChanging() {
    if (FSuspendCount == 0) CloseTransaction();
  }

  void BeginPropertiesUpdate() override {
    if (++FSuspendCount != 1) return;
    OpenTransaction();
    this->BeginUpdate();
    FDeferredChanges.Clear();
  }
  void EndPropertiesUpdate() override {
    if (FSuspendCount == 0) return;
    if (--FSuspendCount > 0) return;
    platform::TryFinally(
        [this] {
          const TdxDocumentModelChangeActions deferred = FDeferredChanges;
          FDeferredChanges.Clear();
          if (!deferred.Empty()) TdxRichEditIndexBasedObject<T>::ApplyChanges(deferred);
          this->EndUpdate();
        },
        [this] { CloseTransaction(); });
  }
  void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    TdxRichEditIndexBasedObject<T>::RaiseObtainAffectedRange(AArgs);
  }
  void ResetPropertyUse(int32_t AProperty) override {
    std::unique_ptr<T> owned;
    T* options = CreateOptionsWithoutUse(static_cast<TdxProperties>(AProperty), owned);
    if (options != nullptr && owned) this->ReplaceInfo(*owned, this->BatchUpdateChangeActions());
  }
  void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) override {
    if (FSuspendCount > 0)
      FDeferredChanges += AChangeActions;
    else
      TdxRichEditIndexBasedObject<T>::ApplyChanges(AChangeActions);
  }

  // The options with the property's bit set or cleared, or none when the bit already has that
  // value. Inside a batch update the batch options are changed in place and AOwned stays empty;
  // otherwise AOwned holds the changed copy.
  T* CreateOptionsWithUse(TdxProperties AProperty, std::unique_ptr<T>& AOwned) {
    TdxBoolPropertyAccessor<T> accessor;
    GetAccessor(AProperty, accessor);
    return SetUseInOptions(accessor, AOwned);
  }
  T* CreateOptionsWithoutUse(TdxProperties AProperty, std::unique_ptr<T>& AOwned) {
    TdxBoolPropertyAccessor<T> accessor;
    GetAccessor(AProperty, accessor);
    return ClearUseInOptions(accessor, AOwned);
  }

 protected:
  // Each composite maps its own properties; anything else is a programming error.
  virtual void GetAccessor(TdxProperties AProperty, TdxBoolPropertyAccessor<T>& AAccessor) const {
    (void)AProperty;
    (void)AAccessor;
    throw platform::Exception(u"ThrowInternalException");
  }
  virtual T* SetUseInOptions(const TdxBoolPropertyAccessor<T>& AAccessor, std::unique_ptr<T>& AOwned) {
    return ChangeUse(AAccessor, true, AOwned);
  }
  virtual T* ClearUseInOptions(const TdxBoolPropertyAccessor<T>& AAccessor, std::unique_ptr<T>& AOwned) {
    return ChangeUse(AAccessor, false, AOwned);
  }

 private:
  T* ChangeUse(const TdxBoolPropertyAccessor<T>& AAccessor, bool AValue, std::unique_ptr<T>& AOwned) {
    T* options = this->GetInfoForModification(AOwned);
    if (AAccessor.Get(*options) == AValue) {
      AOwned.reset();
      return nullptr;
    }
    AAccessor.Set(*options, AValue);
    return options;
  }
  // Only the transactions opened here are closed here, so an unbalanced call never ends a
  // transaction that a caller opened.
  void OpenTransaction() {
    TdxDocumentHistory* history = this->DocumentModel()->History();
    if (history == nullptr) return;
    history->BeginTransaction();
    ++FOpenTransactions;
  }
  void CloseTransaction() {
    TdxDocumentHistory* history = this->DocumentModel()->History();
    if (FOpenTransactions == 0 || history == nullptr || history->TransactionLevel() == 0) return;
    --FOpenTransactions;
    history->EndTransaction();
  }

  int32_t FSuspendCount = 0;
  int32_t FOpenTransactions = 0;
  TdxDocumentModelChangeActions FDeferredChanges;
};
