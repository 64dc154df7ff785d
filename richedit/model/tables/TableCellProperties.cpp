#include "richedit/model/tables/TableCellProperties.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/utils/RichEditExceptions.h"

using A = TdxDocumentModelChangeAction;

// --- General settings ---------------------------------------------------------------------------

TdxTableCellGeneralSettings::TdxTableCellGeneralSettings(TdxCustomPieceTable* APieceTable,
                                                         IdxPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(APieceTable), FOwner(AOwner) {
  if (AOwner == nullptr) throw platform::ArgumentException(u"owner");
}

TdxDocumentModelChangeActions TdxTableCellGeneralSettings::GetChangeActions(TdxTableCellChangeType AChange) {
  using T = TdxTableCellChangeType;
  const TdxDocumentModelChangeActions ruler = {A::Redraw,
                                               A::ResetPrimaryLayout,
                                               A::ResetSecondaryLayout,
                                               A::ResetSelectionLayout,
                                               A::ForceResetHorizontalRuler,
                                               A::ForceResetVerticalRuler};
  switch (AChange) {
    case T::None:
      return {};
    case T::HideCellMark:
    case T::TextDirection:
      return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout};
    case T::VerticalAlignment:
      return {A::Redraw, A::ResetSecondaryLayout, A::ResetSelectionLayout, A::ResetRuler};
    case T::BackgroundColor:
    case T::ForegroundColor:
    case T::Shading:
      return {A::Redraw};
    case T::NoWrap:
    case T::FitText:
    case T::ColumnSpan:
    case T::Unused:
    case T::VerticalMerging:
    case T::CellConditionalFormatting:
    case T::BatchUpdate:
      return ruler;
  }
  return {};
}

TdxUniqueItemsCache<TdxTableCellGeneralSettingsInfo>& TdxTableCellGeneralSettings::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).TableCellGeneralSettingsInfoCache();
}

template <typename TValue>
void TdxTableCellGeneralSettings::Assign(TdxProperties AProperty, TdxTableCellChangeType AChange,
                                         const TValue& AValue,
                                         TValue (TdxTableCellGeneralSettingsInfo::*AGet)() const,
                                         void (TdxTableCellGeneralSettingsInfo::*ASet)(TValue)) {
  AssignGeneralSetting<TdxTableCellGeneralSettingsInfo>(*this, *FOwner, AProperty, GetChangeActions(AChange),
                                                        AValue, AGet, ASet);
}

#define DX_CELL_SETTER(Type, Name)                                                                     \
  void TdxTableCellGeneralSettings::Set##Name(Type AValue) {                                           \
    Assign<Type>(TdxProperties::Name, TdxTableCellChangeType::Name, AValue,                            \
                 &TdxTableCellGeneralSettingsInfo::Name, &TdxTableCellGeneralSettingsInfo::Set##Name); \
  }
DX_CELL_SETTER(bool, HideCellMark)
DX_CELL_SETTER(bool, NoWrap)
DX_CELL_SETTER(bool, FitText)
DX_CELL_SETTER(TdxTextDirection, TextDirection)
DX_CELL_SETTER(TdxVerticalAlignment, VerticalAlignment)
DX_CELL_SETTER(TdxMergingState, VerticalMerging)
DX_CELL_SETTER(TdxRichEditConditionalTableStyleFormattingTypes, CellConditionalFormatting)
DX_CELL_SETTER(TdxAlphaColor, BackgroundColor)
DX_CELL_SETTER(TdxAlphaColor, ForegroundColor)
DX_CELL_SETTER(TdxShadingPattern, Shading)
#undef DX_CELL_SETTER

void TdxTableCellGeneralSettings::SetColumnSpan(int32_t AValue) {
  if (AValue < 1) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ColumnSpan", AValue);
  Assign<int32_t>(TdxProperties::ColumnSpan, TdxTableCellChangeType::ColumnSpan, AValue,
                  &TdxTableCellGeneralSettingsInfo::ColumnSpan,
                  &TdxTableCellGeneralSettingsInfo::SetColumnSpan);
}

void TdxTableCellGeneralSettings::CopyFrom(const TdxTableCellGeneralSettings& ASource) {
  FOwner->BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        BeginUpdate();
        platform::TryFinally(
            [&] {
              SetHideCellMark(ASource.HideCellMark());
              SetNoWrap(ASource.NoWrap());
              SetFitText(ASource.FitText());
              SetTextDirection(ASource.TextDirection());
              SetVerticalAlignment(ASource.VerticalAlignment());
              SetColumnSpan(ASource.ColumnSpan());
              SetVerticalMerging(ASource.VerticalMerging());
              SetCellConditionalFormatting(ASource.CellConditionalFormatting());
              SetBackgroundColor(ASource.BackgroundColor());
              SetForegroundColor(ASource.ForegroundColor());
              SetShading(ASource.Shading());
            },
            [this] { EndUpdate(); });
      },
      [this] { FOwner->EndPropertiesUpdate(); });
}

// --- Cell properties ----------------------------------------------------------------------------

TdxTableCellProperties::TdxTableCellProperties(TdxCustomPieceTable* APieceTable,
                                               IdxCellPropertiesOwner* AOwner)
    : TdxPropertiesBase(APieceTable), FOwner(AOwner) {
  if (AOwner == nullptr) throw platform::ArgumentException(u"owner");
  FPreferredWidth = std::make_unique<TdxPreferredWidth>(APieceTable, this);
  FCellMargins = std::make_unique<TdxCellMargins>(APieceTable, this);
  FBorders = std::make_unique<TdxTableCellBorders>(APieceTable, this);
  FGeneralSettings = std::make_unique<TdxTableCellGeneralSettings>(APieceTable, this);
}

TdxTableCellProperties::~TdxTableCellProperties() {
  FGeneralSettings.reset();
  FBorders.reset();
  FCellMargins.reset();
  FPreferredWidth.reset();
}

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxTableCellProperties::CreateIndexChangedHistoryItem() {
  std::unique_ptr<TdxIndexChangedHistoryItemCore> item = FOwner->CreateCellPropertiesChangedHistoryItem(this);
  return item ? std::move(item) : TdxPropertiesBase::CreateIndexChangedHistoryItem();
}

TdxUniqueItemsCache<TdxTableCellPropertiesOptions>& TdxTableCellProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).TableCellPropertiesOptionsCache();
}

void TdxTableCellProperties::GetAccessor(
    TdxProperties AProperty, TdxBoolPropertyAccessor<TdxTableCellPropertiesOptions>& AAccessor) const {
  using O = TdxTableCellPropertiesOptions;
  using P = TdxProperties;
#define DX_ACCESSOR(Value)                                           \
  case P::Value:                                                     \
    AAccessor = AAccessor.Create(&O::Use##Value, &O::SetUse##Value); \
    return;
  switch (AProperty) {
    DX_ACCESSOR(TopMargin)
    DX_ACCESSOR(LeftMargin)
    DX_ACCESSOR(RightMargin)
    DX_ACCESSOR(BottomMargin)
    DX_ACCESSOR(PreferredWidth)
    DX_ACCESSOR(LeftBorder)
    DX_ACCESSOR(RightBorder)
    DX_ACCESSOR(TopBorder)
    DX_ACCESSOR(BottomBorder)
    DX_ACCESSOR(InsideHorizontalBorder)
    DX_ACCESSOR(InsideVerticalBorder)
    DX_ACCESSOR(TopLeftDiagonalBorder)
    DX_ACCESSOR(TopRightDiagonalBorder)
    DX_ACCESSOR(HideCellMark)
    DX_ACCESSOR(NoWrap)
    DX_ACCESSOR(FitText)
    DX_ACCESSOR(TextDirection)
    DX_ACCESSOR(VerticalAlignment)
    DX_ACCESSOR(CellConditionalFormatting)
    DX_ACCESSOR(BackgroundColor)
    DX_ACCESSOR(ForegroundColor)
    DX_ACCESSOR(Shading)
    case P::ColumnSpan:
    case P::VerticalMerging:
      AAccessor = AAccessor.Create(&O::AlwaysUsed, &O::IgnoreUse);
      return;
    default:
      TdxPropertiesBase::GetAccessor(AProperty, AAccessor);
  }
#undef DX_ACCESSOR
}

void TdxTableCellProperties::SetUseValue(int32_t AValue) {
  if (IsUpdateLocked()) {
    GetDeferredInfo()->SetValue(AValue);
    return;
  }
  ReplaceInfo(TdxTableCellPropertiesOptions(AValue), BatchUpdateChangeActions());
}

namespace {

template <typename T>
void CopyCellMember(TdxUndoableIndexBasedObject<T>& ATarget, const TdxUndoableIndexBasedObject<T>& ASource) {
  if (ATarget.DocumentModel() == ASource.DocumentModel())
    ATarget.CopyFrom(ASource);
  else
    ATarget.CopyFrom(ASource.Info());
}

}  // namespace

void TdxTableCellProperties::CopyFrom(const TdxTableCellProperties& AProperties) {
  DocumentModel()->RunInUpdate([&] {
    BeginPropertiesUpdate();
    platform::TryFinally(
        [&] {
          if (DocumentModel() == AProperties.DocumentModel())
            FGeneralSettings->CopyFrom(*AProperties.GeneralSettings());
          else  // the whole info, horizontal merging included
            FGeneralSettings->CopyFrom(AProperties.GeneralSettings()->Info());
          FBorders->CopyFrom(*AProperties.Borders());
          FCellMargins->CopyFrom(*AProperties.CellMargins());
          CopyCellMember<TdxWidthUnitInfo>(*FPreferredWidth, *AProperties.PreferredWidth());
          GetDeferredInfo()->SetValue(AProperties.UseValue());
        },
        [this] { EndPropertiesUpdate(); });
  });
}

void TdxTableCellProperties::Merge(const TdxTableCellProperties& AProperties) {
  BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        FBorders->Merge(*AProperties.Borders());
        if (!UseCellConditionalFormatting() && AProperties.UseCellConditionalFormatting())
          SetCellConditionalFormatting(AProperties.CellConditionalFormatting());
        FCellMargins->Merge(*AProperties.CellMargins());
        if (!UseBackgroundColor() && AProperties.UseBackgroundColor())
          SetBackgroundColor(AProperties.BackgroundColor());
        if (!UseForegroundColor() && AProperties.UseForegroundColor())
          SetForegroundColor(AProperties.ForegroundColor());
        if (!UseFitText() && AProperties.UseFitText()) SetFitText(AProperties.FitText());
        if (!UseHideCellMark() && AProperties.UseHideCellMark()) SetHideCellMark(AProperties.HideCellMark());
        if (!UseNoWrap() && AProperties.UseNoWrap()) SetNoWrap(AProperties.NoWrap());
        if (!UsePreferredWidth() && AProperties.UsePreferredWidth())
          CopyCellMember<TdxWidthUnitInfo>(*FPreferredWidth, *AProperties.PreferredWidth());
        if (!UseTextDirection() && AProperties.UseTextDirection())
          SetTextDirection(AProperties.TextDirection());
        if (!UseVerticalAlignment() && AProperties.UseVerticalAlignment())
          SetVerticalAlignment(AProperties.VerticalAlignment());
      },
      [this] { EndPropertiesUpdate(); });
}
