/*
 * Builds, compares and hashes text box settings, seeds the two caches with their defaults, and
 * carries out edits on a text box's properties. Single setters go through SetValue, while Reset,
 * ResetUse and CopyFrom go through ChangeWholeValue; both paths end in the base class, which gets
 * the new value together with the layout actions it calls for. The container, where there is one,
 * supplies the history item and is told after the index is set.
 */
#include "richedit/model/formatting/TextBoxProperties.h"

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

std::unique_ptr<TdxTextBoxInfo> TdxTextBoxInfo::CreateDefault(
    const TdxDocumentModelUnitConverter* AUnitConverter) {
  // The fields not set below keep the record's initial state: no resizing to the text, not
  // upright, aligned to the top. At 1440 twips to the inch, 0.1 inch gives 144 and 0.05 inch gives
  // 72.
  auto info = std::make_unique<TdxTextBoxInfo>();
  // Without a converter the model unit is the twip.
  const int32_t horizontal = AUnitConverter != nullptr ? AUnitConverter->DocumentsToModelUnits(30) : 144;
  const int32_t vertical = AUnitConverter != nullptr ? AUnitConverter->DocumentsToModelUnits(15) : 72;
  info->SetLeftMargin(horizontal);
  info->SetRightMargin(horizontal);
  info->SetTopMargin(vertical);
  info->SetBottomMargin(vertical);
  info->SetWrapText(true);
  return info;
}

void TdxTextBoxInfo::CopyFrom(const TdxCloneable& ASource) {
  // The cast is to a reference, so a source of another type throws std::bad_cast instead of
  // leaving the record half copied.
  FValues = dynamic_cast<const TdxTextBoxInfo&>(ASource).FValues;
}

bool TdxTextBoxInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxTextBoxInfo*>(&AObj);
  return other != nullptr && FValues == other->FValues;
}

int32_t TdxTextBoxInfo::GetHashCode() const {
  // The three flags take bits 0 to 2 and the alignment starts at bit 3, so they cannot overlap.
  // The sums are unsigned because overflow then wraps. With only WrapText set, alignment bits of
  // zero and margins 144, 144, 72, 72, the hash runs 2, 206, 6530, 202502, 6277634.
  const uint32_t flags = (FValues.ResizeShapeToFitText ? 1u : 0u) | (FValues.WrapText ? 2u : 0u) |
                         (FValues.Upright ? 4u : 0u) |
                         (static_cast<uint32_t>(FValues.VerticalAlignment) << 3);
  uint32_t hash = flags;
  for (int32_t value : {FValues.LeftMargin, FValues.RightMargin, FValues.TopMargin, FValues.BottomMargin})
    hash = hash * 31u + static_cast<uint32_t>(value);
  return static_cast<int32_t>(hash);
}

TdxDocumentModelChangeActions CalculateTextBoxFormattingChangeActions(TdxTextBoxChangeType AKind) {
  using A = TdxDocumentModelChangeAction;
  if (AKind == TdxTextBoxChangeType::None) return {};
  // BatchUpdate is the highest kind accepted; a larger number cast to the enum raises an internal
  // error.
  if (static_cast<uint8_t>(AKind) > static_cast<uint8_t>(TdxTextBoxChangeType::BatchUpdate))
    TdxRichEditExceptions::RaiseInternalError();
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout, A::ResetRuler};
}

TdxTextBoxInfoCache::TdxTextBoxInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  // Called from this constructor's body, where the virtual CreateDefaultItem already resolves to
  // this class's override.
  AddDefaultItem(AUnitConverter);
}

TdxTextBoxFormattingCache::TdxTextBoxFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                                                     TdxDocumentModelUnitConverter* AUnitConverter,
                                                     TdxCustomPieceTable* AMainPieceTable)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel),
      FDefaultTextBoxInfo(TdxTextBoxInfo::CreateDefault(AUnitConverter)) {
  // The default needs the main piece table, which CreateDefaultItem does not receive, so it is
  // appended here. Reset relies on finding it as item 0.
  AppendItem(std::make_unique<TdxTextBoxFormatting>(AMainPieceTable, TdxTextBoxOptions::Empty(),
                                                    FDefaultTextBoxInfo.get(), ADocumentModel));
}

TdxTextBoxProperties::TdxTextBoxProperties(IdxTextBoxPropertiesContainer* AContainer)
    : TdxRichEditIndexBasedObject(AContainer != nullptr ? AContainer->GetPieceTable() : nullptr),
      FContainer(AContainer) {}

template <typename TValue>
void TdxTextBoxProperties::SetValue(TdxTextBoxChangeType AKind, TOption AOption, const TValue& ACurrent,
                                    const TValue& AValue, void (TdxTextBoxFormatting::*ASet)(TValue)) {
  // An equal value is skipped only if its use option is already set. Setting a margin of 144 over
  // an unused 144 still goes through, since the option has to change.
  if (ACurrent == AValue && UseVal(AOption)) return;
  SetPropertyValue(
      [AKind, ASet](TdxTextBoxFormatting& AFormatting, const TValue& ANewValue) {
        (AFormatting.*ASet)(ANewValue);
        return CalculateTextBoxFormattingChangeActions(AKind);
      },
      AValue);
}

// Name is pasted into the change kind, the use option, the getter and the setter, so a new
// property needs the same spelling in all of them.
#define DX_TEXT_BOX_SETTER(Type, Name)                                             \
  void TdxTextBoxProperties::Set##Name(Type AValue) {                              \
    SetValue<Type>(TdxTextBoxChangeType::Name, TOption::Use##Name, Name(), AValue, \
                   &TdxTextBoxFormatting::Set##Name);                              \
  }
DX_TEXT_BOX_SETTER(int32_t, LeftMargin)
DX_TEXT_BOX_SETTER(int32_t, RightMargin)
DX_TEXT_BOX_SETTER(int32_t, TopMargin)
DX_TEXT_BOX_SETTER(int32_t, BottomMargin)
DX_TEXT_BOX_SETTER(bool, ResizeShapeToFitText)
DX_TEXT_BOX_SETTER(bool, WrapText)
DX_TEXT_BOX_SETTER(bool, Upright)
DX_TEXT_BOX_SETTER(TdxVerticalAlignment, VerticalAlignment)
#undef DX_TEXT_BOX_SETTER

template <typename TChange>
void TdxTextBoxProperties::ChangeWholeValue(TChange AChange) {
  // Declared in this scope so that an object handed back through it lives until ReplaceInfo has
  // finished with value.
  std::unique_ptr<TdxTextBoxFormatting> owned;
  TdxTextBoxFormatting* value = GetInfoForModification(owned);
  AChange(*value);
  ReplaceInfo(*value, BatchUpdateChangeActions());
}

// Takes over both the values and the use options of the cache's default item.
void TdxTextBoxProperties::Reset() { CopyFrom(GetCache(DocumentModel()).GetItem(0)); }

void TdxTextBoxProperties::ResetUse(uint8_t AOptions) {
  ChangeWholeValue(
      [AOptions](TdxTextBoxFormatting& AValue) { AValue.SetOptions(TdxTextBoxOptions(AOptions)); });
}

void TdxTextBoxProperties::CopyFrom(const TdxTextBoxFormatting& AFormatting) {
  ChangeWholeValue([&AFormatting](TdxTextBoxFormatting& AValue) {
    AValue.CopyFrom(*AFormatting.Info(), AFormatting.Options());
  });
}

bool TdxTextBoxProperties::Equals(const TdxTextBoxProperties& AOther) const {
  // An index has meaning only within one document's cache, so across documents the contents are
  // compared.
  if (DocumentModel() == AOther.DocumentModel()) return Index() == AOther.Index();
  return Info().Equals(AOther.Info());
}

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxTextBoxProperties::CreateIndexChangedHistoryItem() {
  // Without a container the base class's history item serves.
  if (FContainer == nullptr) return TdxRichEditIndexBasedObject::CreateIndexChangedHistoryItem();
  return FContainer->CreateTextBoxChangedHistoryItem();
}

TdxUniqueItemsCache<TdxTextBoxFormatting>& TdxTextBoxProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).TextBoxFormattingCache();
}

void TdxTextBoxProperties::OnAfterSetIndex() {
  if (FContainer != nullptr) FContainer->OnTextBoxChanged();
}

TdxDocumentModelChangeActions TdxTextBoxProperties::GetBatchUpdateChangeActions() const {
  return CalculateTextBoxFormattingChangeActions(TdxTextBoxChangeType::BatchUpdate);
}
