#include "richedit/model/formatting/WidthUnit.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/utils/RichEditExceptions.h"

void TdxWidthUnitInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxWidthUnitInfo&>(ASource);
  FType = source.FType;
  FValue = source.FValue;
}

bool TdxWidthUnitInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxWidthUnitInfo*>(&AObj);
  return other != nullptr && FType == other->FType && FValue == other->FValue;
}

void TdxHeightUnitInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxHeightUnitInfo&>(ASource);
  FType = source.FType;
  FVal = source.FVal;
}

bool TdxHeightUnitInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxHeightUnitInfo*>(&AObj);
  return other != nullptr && FType == other->FType && FVal == other->FVal;
}

TdxWidthUnitInfoCache::TdxWidthUnitInfoCache(TdxDocumentModelUnitConverter* AUnitConverter,
                                             TdxCustomDocumentModel* ADocumentModel)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel) {
  AddDefaultItem(AUnitConverter);
}

TdxHeightUnitInfoCache::TdxHeightUnitInfoCache(TdxDocumentModelUnitConverter* AUnitConverter,
                                               TdxCustomDocumentModel* ADocumentModel)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel) {
  AddDefaultItem(AUnitConverter);
}

TdxDocumentModelChangeActions MarginChangeActions() {
  using A = TdxDocumentModelChangeAction;
  return {A::Redraw,
          A::ResetPrimaryLayout,
          A::ResetSecondaryLayout,
          A::ResetSelectionLayout,
          A::RaiseContentChanged,
          A::ResetRuler};
}

// --- TdxWidthUnit ----------------------------------------------------------------------------

TdxWidthUnit::TdxWidthUnit(TdxCustomPieceTable* APieceTable, IdxPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(APieceTable), FOwner(AOwner) {
  if (AOwner == nullptr) throw platform::ArgumentException(u"owner");
}

void TdxWidthUnit::SetType(TdxWidthUnitType AValue) {
  if (Info().Type() == AValue) return NotifyFakeAssign();
  SetPropertyValue(
      [this](TdxWidthUnitInfo& AInfo, TdxWidthUnitType ANew) { return SetTypeCore(AInfo, ANew); }, AValue);
}

void TdxWidthUnit::SetValue(int32_t AValue) {
  if (Info().Value() == AValue) return NotifyFakeAssign();
  SetPropertyValue([this](TdxWidthUnitInfo& AInfo, int32_t ANew) { return SetValueCore(AInfo, ANew); },
                   AValue);
}

TdxDocumentModelChangeActions TdxWidthUnit::SetTypeCore(TdxWidthUnitInfo& AInfo, TdxWidthUnitType AType) {
  AInfo.SetType(AType);
  return {};
}

TdxDocumentModelChangeActions TdxWidthUnit::SetValueCore(TdxWidthUnitInfo& AInfo, int32_t AValue) {
  AInfo.SetValue(AValue);
  return {};
}

TdxUniqueItemsCache<TdxWidthUnitInfo>& TdxWidthUnit::GetCache(TdxCustomDocumentModel* ADocumentModel) const {
  return *SimpleDocumentCacheOf(ADocumentModel).UnitInfoCache();
}

void TdxWidthUnit::OnIndexChanged() {
  FOwner->EndPropertyChange();
  TdxRichEditIndexBasedObject::OnIndexChanged();
}

namespace {

TdxDocumentModelChangeActions WithMarginActions(TdxDocumentModelChangeActions AActions) {
  return AActions + MarginChangeActions();
}

}  // namespace

void TdxMarginUnitBase::OnIndexChanging() {
  TdxWidthUnit::OnIndexChanging();
  Owner()->BeginPropertyChange(GetProperty());
}

TdxDocumentModelChangeActions TdxMarginUnitBase::SetTypeCore(TdxWidthUnitInfo& AInfo,
                                                             TdxWidthUnitType AType) {
  return WithMarginActions(TdxWidthUnit::SetTypeCore(AInfo, AType));
}

TdxDocumentModelChangeActions TdxMarginUnitBase::SetValueCore(TdxWidthUnitInfo& AInfo, int32_t AValue) {
  return WithMarginActions(TdxWidthUnit::SetValueCore(AInfo, AValue));
}

void TdxPreferredWidth::OnIndexChanging() {
  TdxWidthUnit::OnIndexChanging();
  Owner()->BeginPropertyChange(5);
}

TdxDocumentModelChangeActions TdxPreferredWidth::SetTypeCore(TdxWidthUnitInfo& AInfo,
                                                             TdxWidthUnitType AType) {
  return WithMarginActions(TdxWidthUnit::SetTypeCore(AInfo, AType));
}

TdxDocumentModelChangeActions TdxPreferredWidth::SetValueCore(TdxWidthUnitInfo& AInfo, int32_t AValue) {
  return WithMarginActions(TdxWidthUnit::SetValueCore(AInfo, AValue));
}

// --- Margin accessors ------------------------------------------------------------------------

namespace {

template <int32_t CellMask, int32_t TableMask, TdxMarginUnitBase* (TdxCellMargins::*Side)() const>
class TdxMarginPropertyAccessor : public TdxMarginUnitBase::TdxMarginPropertyAccessorBase {
 public:
  int32_t CellPropertiesMask() const override { return CellMask; }
  int32_t TablePropertiesMask() const override { return TableMask; }
  TdxMarginUnitBase* GetValue(const TdxCellMargins& ACellMargins) const override {
    return (ACellMargins.*Side)();
  }
};

}  // namespace

const TdxMarginUnitBase::TdxMarginPropertyAccessorBase& TdxLeftMarginUnit::PropertyAccessor() {
  static const TdxMarginPropertyAccessor<16, 1, &TdxCellMargins::Left> accessor;
  return accessor;
}
const TdxMarginUnitBase::TdxMarginPropertyAccessorBase& TdxRightMarginUnit::PropertyAccessor() {
  static const TdxMarginPropertyAccessor<32, 2, &TdxCellMargins::Right> accessor;
  return accessor;
}
const TdxMarginUnitBase::TdxMarginPropertyAccessorBase& TdxTopMarginUnit::PropertyAccessor() {
  static const TdxMarginPropertyAccessor<64, 4, &TdxCellMargins::Top> accessor;
  return accessor;
}
const TdxMarginUnitBase::TdxMarginPropertyAccessorBase& TdxBottomMarginUnit::PropertyAccessor() {
  static const TdxMarginPropertyAccessor<128, 8, &TdxCellMargins::Bottom> accessor;
  return accessor;
}

// --- TdxHeightUnit ---------------------------------------------------------------------------

TdxHeightUnit::TdxHeightUnit(TdxCustomPieceTable* APieceTable, IdxPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(APieceTable), FOwner(AOwner) {
  if (AOwner == nullptr) throw platform::ArgumentException(u"owner");
}

void TdxHeightUnit::SetType(TdxHeightUnitType AValue) {
  if (Info().Type() == AValue) return NotifyFakeAssign();
  SetPropertyValue(
      [this](TdxHeightUnitInfo& AInfo, TdxHeightUnitType ANew) {
        AInfo.SetType(ANew);
        return GetBatchUpdateChangeActions();
      },
      AValue);
}

void TdxHeightUnit::SetValue(int32_t AValue) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"Value", AValue);
  if (Info().Value() == AValue) return NotifyFakeAssign();
  SetPropertyValue(
      [this](TdxHeightUnitInfo& AInfo, int32_t ANew) {
        AInfo.SetValue(ANew);
        return GetBatchUpdateChangeActions();
      },
      AValue);
}

TdxUniqueItemsCache<TdxHeightUnitInfo>& TdxHeightUnit::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *SimpleDocumentCacheOf(ADocumentModel).HeightUnitInfoCache();
}

void TdxHeightUnit::OnIndexChanged() {
  FOwner->EndPropertyChange();
  TdxRichEditIndexBasedObject::OnIndexChanged();
}

// --- Cell margins ----------------------------------------------------------------------------

TdxCombinedCellMarginsInfo::TdxCombinedCellMarginsInfo(const TdxCellMargins* ACellMargins) {
  if (ACellMargins == nullptr) return;
  FTop.CopyFrom(ACellMargins->Top()->Info());
  FLeft.CopyFrom(ACellMargins->Left()->Info());
  FRight.CopyFrom(ACellMargins->Right()->Info());
  FBottom.CopyFrom(ACellMargins->Bottom()->Info());
}

void TdxCombinedCellMarginsInfo::CopyFrom(const TdxCombinedCellMarginsInfo& ASource) {
  FTop.CopyFrom(ASource.FTop);
  FLeft.CopyFrom(ASource.FLeft);
  FRight.CopyFrom(ASource.FRight);
  FBottom.CopyFrom(ASource.FBottom);
}

TdxCellMargins::TdxCellMargins(TdxCustomPieceTable* APieceTable, IdxCellMarginsContainer* AOwner)
    : FOwner(AOwner),
      FTop(std::make_unique<TdxTopMarginUnit>(APieceTable, AOwner)),
      FLeft(std::make_unique<TdxLeftMarginUnit>(APieceTable, AOwner)),
      FRight(std::make_unique<TdxRightMarginUnit>(APieceTable, AOwner)),
      FBottom(std::make_unique<TdxBottomMarginUnit>(APieceTable, AOwner)) {}

TdxCellMargins::~TdxCellMargins() {
  FBottom.reset();
  FRight.reset();
  FLeft.reset();
  FTop.reset();
}

bool TdxCellMargins::AreSame(const TdxCellMargins& AOther) const {
  return FTop->Index() == AOther.FTop->Index() && FLeft->Index() == AOther.FLeft->Index() &&
         FRight->Index() == AOther.FRight->Index() && FBottom->Index() == AOther.FBottom->Index();
}

void TdxCellMargins::CopyFrom(const TdxCellMargins& ANewMargins) {
  FOwner->BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        if (FLeft->DocumentModel() == ANewMargins.FLeft->DocumentModel()) {
          FTop->CopyFrom(*ANewMargins.FTop);
          FLeft->CopyFrom(*ANewMargins.FLeft);
          FRight->CopyFrom(*ANewMargins.FRight);
          FBottom->CopyFrom(*ANewMargins.FBottom);
        } else {
          FTop->CopyFrom(ANewMargins.FTop->Info());
          FLeft->CopyFrom(ANewMargins.FLeft->Info());
          FRight->CopyFrom(ANewMargins.FRight->Info());
          FBottom->CopyFrom(ANewMargins.FBottom->Info());
        }
      },
      [this] { FOwner->EndPropertiesUpdate(); });
}

void TdxCellMargins::CopyFrom(const TdxCombinedCellMarginsInfo& ANewMargins) {
  FOwner->BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        FTop->CopyFrom(ANewMargins.Top());
        FLeft->CopyFrom(ANewMargins.Left());
        FRight->CopyFrom(ANewMargins.Right());
        FBottom->CopyFrom(ANewMargins.Bottom());
      },
      [this] { FOwner->EndPropertiesUpdate(); });
}

void TdxCellMargins::Merge(const TdxCellMargins& AMargins) {
  // An index means something only in the cache of its own document.
  const bool sameDocument = FLeft->DocumentModel() == AMargins.FLeft->DocumentModel();
  auto take = [sameDocument](TdxMarginUnitBase& ATarget, const TdxMarginUnitBase& ASource) {
    if (sameDocument)
      ATarget.CopyFrom(ASource);
    else
      ATarget.CopyFrom(ASource.Info());
  };
  if (!UseLeftMargin() && AMargins.UseLeftMargin()) take(*FLeft, *AMargins.FLeft);
  if (!UseRightMargin() && AMargins.UseRightMargin()) take(*FRight, *AMargins.FRight);
  if (!UseTopMargin() && AMargins.UseTopMargin()) take(*FTop, *AMargins.FTop);
  if (!UseBottomMargin() && AMargins.UseBottomMargin()) take(*FBottom, *AMargins.FBottom);
}
