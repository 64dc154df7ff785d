/*
 * Keeps a section's column settings as values that can be copied, compared and hashed, and changes
 * them through setters that also name the layout and ruler updates needed. The values are kept in
 * a cache reached through the document, and the section object reads its current one through
 * Info(). Setters of single properties give SetValue a function that edits a value, while
 * SetColumns edits one itself and passes it to ReplaceInfo.
 */
#include "richedit/model/formatting/SectionColumns.h"

#include "platform/core/Format.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/utils/UnitConverter.h"

using A = TdxDocumentModelChangeAction;

namespace {

TdxDocumentModelChangeActions RulerActions() {
  return TdxPropertyChangeActions::Layout() + TdxDocumentModelChangeActions{A::ForceResetHorizontalRuler};
}

}  // namespace

void TdxColumnInfo::CopyFrom(const TdxCloneable& ASource) {
  // The cast to a reference throws std::bad_cast for another type, whereas Equals casts a pointer
  // and answers false.
  const auto& source = dynamic_cast<const TdxColumnInfo&>(ASource);
  FWidth = source.FWidth;
  FSpace = source.FSpace;
}

bool TdxColumnInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxColumnInfo*>(&AObj);
  return other != nullptr && FWidth == other->FWidth && FSpace == other->FSpace;
}

TdxColumnInfo* TdxColumnInfoCollection::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return FItems[static_cast<size_t>(AIndex)];
}

void TdxColumnInfoCollection::Clear() {
  // A list made without ownership, such as the one from GetColumns, just forgets its items.
  if (FOwnsObjects)
    for (TdxColumnInfo* item : FItems) delete item;
  FItems.clear();
}

void TdxColumnsInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxColumnsInfo&>(ASource);
  FColumnCount = source.FColumnCount;
  FDrawVerticalSeparator = source.FDrawVerticalSeparator;
  FEqualWidthColumns = source.FEqualWidthColumns;
  FSpace = source.FSpace;
  FColumns.Clear();
  for (int32_t i = 0; i < source.FColumns.Count(); ++i)
    FColumns.Add(TdxCloneable::CloneOf(source.FColumns.GetItem(i)));
}

bool TdxColumnsInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxColumnsInfo*>(&AObj);
  // The stored count and the length of the list are separate fields, so both are compared. The
  // length check also keeps the loop below from asking for an item the other list lacks, which
  // would throw.
  if (other == nullptr || FEqualWidthColumns != other->FEqualWidthColumns ||
      FDrawVerticalSeparator != other->FDrawVerticalSeparator || FSpace != other->FSpace ||
      FColumnCount != other->FColumnCount || FColumns.Count() != other->FColumns.Count())
    return false;
  for (int32_t i = 0; i < FColumns.Count(); ++i)
    if (!FColumns.GetItem(i)->Equals(*other->FColumns.GetItem(i))) return false;
  return true;
}

int32_t TdxColumnsInfo::GetHashCode() const {
  // Uses the fields that Equals compares, in unsigned arithmetic so that overflow wraps. Count 2
  // and space 10 give 72; equal widths without a separator then give 72 * 31 + 2 = 2234, before
  // the columns are mixed in.
  uint32_t hash = static_cast<uint32_t>(FColumnCount) * 31u + static_cast<uint32_t>(FSpace);
  hash = hash * 31u + (FEqualWidthColumns ? 1u : 0u) * 2u + (FDrawVerticalSeparator ? 1u : 0u);
  for (int32_t i = 0; i < FColumns.Count(); ++i)
    hash = hash * 31u + static_cast<uint32_t>(FColumns.GetItem(i)->GetHashCode());
  return static_cast<int32_t>(hash);
}

TdxColumnsInfoCache::TdxColumnsInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxColumnsInfo> TdxColumnsInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  auto result = std::make_unique<TdxColumnsInfo>();
  result->SetColumnCount(1);
  result->SetEqualWidthColumns(true);
  // 1250 hundredths of a millimetre are 12.5 mm, converted because the value is held in model
  // units.
  result->SetSpace(AUnitConverter->HundredthsOfMillimeterToModelUnits(1250));
  result->SetDrawVerticalSeparator(false);
  return result;
}

TdxSectionColumns::TdxSectionColumns(TdxCustomDocumentModel* ADocumentModel)
    : TdxSectionPropertyObject(ADocumentModel) {}

void TdxSectionColumns::SetEqualWidthColumns(bool AValue) {
  SetValue(EqualWidthColumns(), AValue, [](TdxColumnsInfo& AInfo, bool ANewValue) {
    AInfo.SetEqualWidthColumns(ANewValue);
    return RulerActions();
  });
}

void TdxSectionColumns::SetDrawVerticalSeparator(bool AValue) {
  SetValue(DrawVerticalSeparator(), AValue, [](TdxColumnsInfo& AInfo, bool ANewValue) {
    AInfo.SetDrawVerticalSeparator(ANewValue);
    // Asks for ResetRuler, where the other setters ask for ForceResetHorizontalRuler.
    return TdxPropertyChangeActions::Layout() + TdxDocumentModelChangeActions{A::ResetRuler};
  });
}

void TdxSectionColumns::SetSpace(int32_t AValue) {
  // Checked ahead of SetValue, so a rejected value changes nothing.
  CheckNotNegative(AValue, u"Space");
  SetValue(Space(), AValue, [](TdxColumnsInfo& AInfo, int32_t ANewValue) {
    AInfo.SetSpace(ANewValue);
    return RulerActions();
  });
}

void TdxSectionColumns::SetColumnCount(int32_t AValue) {
  SetValue(ColumnCount(), AValue, [](TdxColumnsInfo& AInfo, int32_t ANewValue) {
    AInfo.SetColumnCount(ANewValue);
    return RulerActions();
  });
}

std::unique_ptr<TdxColumnInfoCollection> TdxSectionColumns::GetColumns() const {
  // The list is the caller's, but its columns still belong to the current value and must not be
  // used once that value is gone.
  auto result = std::make_unique<TdxColumnInfoCollection>(false);
  const TdxColumnInfoCollection& columns = Info().Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) result->Add(columns.GetItem(i));
  return result;
}

void TdxSectionColumns::SetColumns(const TdxColumnInfoCollection& AColumns) {
  // Clones first: AColumns may refer to the columns of the very value being changed.
  std::vector<std::unique_ptr<TdxColumnInfo>> fresh;
  for (int32_t i = 0; i < AColumns.Count(); ++i) fresh.push_back(TdxCloneable::CloneOf(AColumns.GetItem(i)));
  // Declared out here because info may point to the object it holds, which has to last until
  // ReplaceInfo returns.
  std::unique_ptr<TdxColumnsInfo> owned;
  TdxColumnsInfo* info = GetInfoForModification(owned);
  info->Columns().Clear();
  for (auto& column : fresh) info->Columns().Add(std::move(column));
  ReplaceInfo(*info, RulerActions());
}

TdxUniqueItemsCache<TdxColumnsInfo>& TdxSectionColumns::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).ColumnsInfoCache();
}

// A batch reports the ruler actions whichever property was changed in it.
TdxDocumentModelChangeActions TdxSectionColumns::GetBatchUpdateChangeActions() const {
  return RulerActions();
}
