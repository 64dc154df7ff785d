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
  FGeneralSettings = std::make_unique<TdxTableCellGeneralSettings>(APieceTable, this);
}

TdxTableCellProperties::~TdxTableCellProperties() {
  FGeneralSettings.reset();
  delete FBorders.exchange(nullptr);
  delete FCellMargins.exchange(nullptr);
  delete FPreferredWidth.exchange(nullptr);
}

namespace {

// AFresh becomes the slot's object unless another thread published one first; then that one is
// the answer and AFresh is freed.
template <typename T>
T* PublishCellPart(std::atomic<T*>& ASlot, std::unique_ptr<T> AFresh) {
  T* published = nullptr;
  if (ASlot.compare_exchange_strong(published, AFresh.get(), std::memory_order_acq_rel,
                                    std::memory_order_acquire))
    return AFresh.release();
  return published;
}

}  // namespace

TdxPreferredWidth* TdxTableCellProperties::MakePreferredWidth() const {
  auto* self = const_cast<TdxTableCellProperties*>(this);
  return PublishCellPart(FPreferredWidth, std::make_unique<TdxPreferredWidth>(self->PieceTable(), self));
}

TdxCellMargins* TdxTableCellProperties::MakeCellMargins() const {
  auto* self = const_cast<TdxTableCellProperties*>(this);
  return PublishCellPart(FCellMargins, std::make_unique<TdxCellMargins>(self->PieceTable(), self));
}

TdxTableCellBorders* TdxTableCellProperties::MakeBorders() const {
  auto* self = const_cast<TdxTableCellProperties*>(this);
  return PublishCellPart(FBorders, std::make_unique<TdxTableCellBorders>(self->PieceTable(), self));
}

const TdxWidthUnitInfo& TdxTableCellProperties::PreferredWidthInfo() const {
  if (const TdxPreferredWidth* width = PeekPreferredWidth()) return width->Info();
  return SimpleDocumentCacheOf(DocumentModel()).UnitInfoCache()->DefaultItem();
}

const TdxBorderInfo& TdxTableCellProperties::DefaultBorderInfo() const {
  return SimpleDocumentCacheOf(DocumentModel()).BorderInfoCache()->DefaultItem();
}

void TdxTableCellProperties::RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) {
  FOwner->ObtainCellPropertiesAffectedRange(AArgs);
  TdxPropertiesBase::RaiseObtainAffectedRange(AArgs);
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

// Whether copying ASource (none while its properties have not made it) into an object of
// ATarget that has not been made would assign the value it has: within one document the copy
// goes by index, across documents by value.
template <typename TInfo>
bool CopyKeepsDefault(const TdxTableCellProperties& ATarget, const TdxTableCellProperties& ASourceOwner,
                      const TdxUndoableIndexBasedObject<TInfo>* ASource, const TInfo& ATargetDefault,
                      const TInfo& ASourceDefault) {
  if (ATarget.DocumentModel() == ASourceOwner.DocumentModel())
    return ASource == nullptr || ASource->Index() == 0;
  return (ASource != nullptr ? ASource->Info() : ASourceDefault).Equals(ATargetDefault);
}

const TdxWidthUnitInfo& CellDefaultWidthInfo(const TdxTableCellProperties& AProperties) {
  return SimpleDocumentCacheOf(AProperties.DocumentModel()).UnitInfoCache()->DefaultItem();
}

// The cell borders in the order their copy visits them, with their use masks and names.
struct TdxCellBorderSlot {
  int32_t Mask;
  TdxProperties Property;
  TdxBorderBase* (*Get)(const TdxTableCellBorders& ABorders);
};

constexpr TdxCellBorderSlot kCellBorderCopyOrder[] = {
    {0x4000, TdxProperties::TopBorder,
     [](const TdxTableCellBorders& B) -> TdxBorderBase* { return B.TopBorder(); }},
    {0x1000, TdxProperties::LeftBorder,
     [](const TdxTableCellBorders& B) -> TdxBorderBase* { return B.LeftBorder(); }},
    {0x2000, TdxProperties::RightBorder,
     [](const TdxTableCellBorders& B) -> TdxBorderBase* { return B.RightBorder(); }},
    {0x8000, TdxProperties::BottomBorder,
     [](const TdxTableCellBorders& B) -> TdxBorderBase* { return B.BottomBorder(); }},
    {0x10000, TdxProperties::InsideHorizontalBorder,
     [](const TdxTableCellBorders& B) -> TdxBorderBase* { return B.InsideHorizontalBorder(); }},
    {0x20000, TdxProperties::InsideVerticalBorder,
     [](const TdxTableCellBorders& B) -> TdxBorderBase* { return B.InsideVerticalBorder(); }},
    {0x40000, TdxProperties::TopLeftDiagonalBorder,
     [](const TdxTableCellBorders& B) -> TdxBorderBase* { return B.TopLeftDiagonalBorder(); }},
    {0x80000, TdxProperties::TopRightDiagonalBorder,
     [](const TdxTableCellBorders& B) -> TdxBorderBase* { return B.TopRightDiagonalBorder(); }},
};
// A merge takes the left and right borders first.
constexpr int32_t kCellBorderMergeOrder[] = {1, 2, 0, 3, 4, 5, 6, 7};

bool BorderCopyKeepsDefault(const TdxTableCellProperties& ATarget, const TdxTableCellProperties& ASource,
                            const TdxCellBorderSlot& ASlot) {
  const TdxTableCellBorders* borders = ASource.PeekBorders();
  return CopyKeepsDefault<TdxBorderInfo>(ATarget, ASource, borders ? ASlot.Get(*borders) : nullptr,
                                         ATarget.DefaultBorderInfo(), ASource.DefaultBorderInfo());
}

}  // namespace

void TdxTableCellProperties::MarkPropertyUsed(TdxProperties AProperty) {
  DocumentModel()->RunInUpdate([&] {
    BeginChanging(AProperty);
    EndChanging();
  });
}

// A border copy into borders not made that would only assign the defaults sets nothing but use
// bits, and the copy of the use mask at the end replaces those.
void TdxTableCellProperties::CopyBordersFrom(const TdxTableCellProperties& AProperties) {
  bool needed = PeekBorders() != nullptr;
  for (const TdxCellBorderSlot& slot : kCellBorderCopyOrder)
    if (!needed && AProperties.GetUse(slot.Mask)) needed = !BorderCopyKeepsDefault(*this, AProperties, slot);
  if (needed) Borders()->CopyFrom(*AProperties.Borders());
}

void TdxTableCellProperties::MergeBordersFrom(const TdxTableCellProperties& AProperties) {
  bool needed = PeekBorders() != nullptr;
  for (const TdxCellBorderSlot& slot : kCellBorderCopyOrder)
    if (!needed && !GetUse(slot.Mask) && AProperties.GetUse(slot.Mask))
      needed = !BorderCopyKeepsDefault(*this, AProperties, slot);
  if (needed) {
    Borders()->Merge(*AProperties.Borders());
    return;
  }
  for (int32_t index : kCellBorderMergeOrder) {
    const TdxCellBorderSlot& slot = kCellBorderCopyOrder[index];
    if (!GetUse(slot.Mask) && AProperties.GetUse(slot.Mask)) MarkPropertyUsed(slot.Property);
  }
}

void TdxTableCellProperties::MergeCellMarginsFrom(const TdxTableCellProperties& AProperties) {
  struct TSide {
    int32_t Mask;
    TdxProperties Property;
    TdxMarginUnitBase* (TdxCellMargins::*Get)() const;
  };
  static constexpr TSide kSides[] = {
      {TdxTableCellPropertiesOptions::MaskUseLeftMargin, TdxProperties::LeftMargin, &TdxCellMargins::Left},
      {TdxTableCellPropertiesOptions::MaskUseRightMargin, TdxProperties::RightMargin, &TdxCellMargins::Right},
      {TdxTableCellPropertiesOptions::MaskUseTopMargin, TdxProperties::TopMargin, &TdxCellMargins::Top},
      {TdxTableCellPropertiesOptions::MaskUseBottomMargin, TdxProperties::BottomMargin,
       &TdxCellMargins::Bottom},
  };
  const TdxCellMargins* source = AProperties.PeekCellMargins();
  bool needed = PeekCellMargins() != nullptr;
  for (const TSide& side : kSides)
    if (!needed && !GetUse(side.Mask) && AProperties.GetUse(side.Mask))
      needed =
          !CopyKeepsDefault<TdxWidthUnitInfo>(*this, AProperties, source ? (source->*side.Get)() : nullptr,
                                              CellDefaultWidthInfo(*this), CellDefaultWidthInfo(AProperties));
  if (needed) {
    CellMargins()->Merge(*AProperties.CellMargins());
    return;
  }
  for (const TSide& side : kSides)
    if (!GetUse(side.Mask) && AProperties.GetUse(side.Mask)) MarkPropertyUsed(side.Property);
}

void TdxTableCellProperties::CopyFrom(const TdxTableCellProperties& AProperties) {
  DocumentModel()->RunInUpdate([&] {
    BeginPropertiesUpdate();
    platform::TryFinally(
        [&] {
          if (DocumentModel() == AProperties.DocumentModel())
            FGeneralSettings->CopyFrom(*AProperties.GeneralSettings());
          else  // the whole info, horizontal merging included
            FGeneralSettings->CopyFrom(AProperties.GeneralSettings()->Info());
          CopyBordersFrom(AProperties);
          // All four margins are copied, used or not.
          const TdxCellMargins* margins = AProperties.PeekCellMargins();
          const TdxWidthUnitInfo& targetDefault = CellDefaultWidthInfo(*this);
          const TdxWidthUnitInfo& sourceDefault = CellDefaultWidthInfo(AProperties);
          auto sideKeepsDefault = [&](TdxMarginUnitBase* (TdxCellMargins::*ASide)() const) {
            return CopyKeepsDefault<TdxWidthUnitInfo>(
                *this, AProperties, margins ? (margins->*ASide)() : nullptr, targetDefault, sourceDefault);
          };
          if (PeekCellMargins() != nullptr || !sideKeepsDefault(&TdxCellMargins::Top) ||
              !sideKeepsDefault(&TdxCellMargins::Left) || !sideKeepsDefault(&TdxCellMargins::Right) ||
              !sideKeepsDefault(&TdxCellMargins::Bottom))
            CellMargins()->CopyFrom(*AProperties.CellMargins());
          if (PeekPreferredWidth() != nullptr ||
              !CopyKeepsDefault<TdxWidthUnitInfo>(*this, AProperties, AProperties.PeekPreferredWidth(),
                                                  targetDefault, sourceDefault))
            CopyCellMember<TdxWidthUnitInfo>(*PreferredWidth(), *AProperties.PreferredWidth());
          GetDeferredInfo()->SetValue(AProperties.UseValue());
        },
        [this] { EndPropertiesUpdate(); });
  });
}

void TdxTableCellProperties::Merge(const TdxTableCellProperties& AProperties) {
  BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        MergeBordersFrom(AProperties);
        if (!UseCellConditionalFormatting() && AProperties.UseCellConditionalFormatting())
          SetCellConditionalFormatting(AProperties.CellConditionalFormatting());
        MergeCellMarginsFrom(AProperties);
        if (!UseBackgroundColor() && AProperties.UseBackgroundColor())
          SetBackgroundColor(AProperties.BackgroundColor());
        if (!UseForegroundColor() && AProperties.UseForegroundColor())
          SetForegroundColor(AProperties.ForegroundColor());
        if (!UseFitText() && AProperties.UseFitText()) SetFitText(AProperties.FitText());
        if (!UseHideCellMark() && AProperties.UseHideCellMark()) SetHideCellMark(AProperties.HideCellMark());
        if (!UseNoWrap() && AProperties.UseNoWrap()) SetNoWrap(AProperties.NoWrap());
        if (!UsePreferredWidth() && AProperties.UsePreferredWidth()) {
          if (PeekPreferredWidth() == nullptr &&
              CopyKeepsDefault<TdxWidthUnitInfo>(*this, AProperties, AProperties.PeekPreferredWidth(),
                                                 CellDefaultWidthInfo(*this),
                                                 CellDefaultWidthInfo(AProperties)))
            MarkPropertyUsed(TdxProperties::PreferredWidth);
          else
            CopyCellMember<TdxWidthUnitInfo>(*PreferredWidth(), *AProperties.PreferredWidth());
        }
        if (!UseTextDirection() && AProperties.UseTextDirection())
          SetTextDirection(AProperties.TextDirection());
        if (!UseVerticalAlignment() && AProperties.UseVerticalAlignment())
          SetVerticalAlignment(AProperties.VerticalAlignment());
      },
      [this] { EndPropertiesUpdate(); });
}
