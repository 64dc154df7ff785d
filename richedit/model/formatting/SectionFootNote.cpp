/*
 * Keeps the note settings of a section as shared cache items and lets the section read and change
 * them. A property setter hands the current value, the new value and a small writer to SetValue;
 * the writer alters the info it is given and returns the layout actions that the change calls for.
 * Equals and GetHashCode look at the same fields, so equal settings can be found as one item. The
 * cache constructor puts in the two preset items, for foot notes and for end notes, before a
 * caller can use the cache.
 */
#include "richedit/model/formatting/SectionFootNote.h"

#include <functional>

#include "richedit/model/document/DocumentCache.h"

using A = TdxDocumentModelChangeAction;

// The reference cast throws std::bad_cast for a source of another type, before any field has been
// written. A new field has to be added here and in Equals, or settings that differ would compare
// as equal.
void TdxFootNoteInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxFootNoteInfo&>(ASource);
  FPosition = source.FPosition;
  FNumberingFormat = source.FNumberingFormat;
  FNumberingRestartType = source.FNumberingRestartType;
  FStartingNumber = source.FStartingNumber;
  FCustomMark = source.FCustomMark;
}

bool TdxFootNoteInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxFootNoteInfo*>(&AObj);
  return other != nullptr && FPosition == other->FPosition && FNumberingFormat == other->FNumberingFormat &&
         FNumberingRestartType == other->FNumberingRestartType && FStartingNumber == other->FStartingNumber &&
         FCustomMark == other->FCustomMark;
}

// Equal infos must hash alike, so nothing that Equals ignores may go in. Different infos may
// collide: position 1 with starting number 0 gives the same result as position 0 with starting
// number 1 when the rest agrees, and Equals then tells them apart.
int32_t TdxFootNoteInfo::GetHashCode() const {
  int32_t result = static_cast<int32_t>(FPosition) ^ static_cast<int32_t>(FNumberingFormat) ^
                   static_cast<int32_t>(FNumberingRestartType) ^ FStartingNumber;
  if (!FCustomMark.empty()) result ^= static_cast<int32_t>(std::hash<String>()(FCustomMark));
  return result;
}

TdxFootNoteInfoCache::TdxFootNoteInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  // The order of the two appends matters: this item must land at 0 and the end note item at 1, the
  // indexes that the header hands out.
  auto footNote = std::make_unique<TdxFootNoteInfo>();
  footNote->SetPosition(TdxFootNotePosition::BottomOfPage);
  footNote->SetNumberingFormat(TdxRichEditNumberingFormat::Decimal);
  footNote->SetNumberingRestartType(TdxRichEditLineNumberingRestart::Continuous);
  footNote->SetStartingNumber(1);
  AppendItem(std::move(footNote));
  auto endNote = std::make_unique<TdxFootNoteInfo>();
  endNote->SetPosition(TdxFootNotePosition::EndOfDocument);
  endNote->SetNumberingFormat(TdxRichEditNumberingFormat::LowerRoman);
  endNote->SetNumberingRestartType(TdxRichEditLineNumberingRestart::Continuous);
  endNote->SetStartingNumber(1);
  AppendItem(std::move(endNote));
}

std::unique_ptr<TdxFootNoteInfo> TdxFootNoteInfoCache::CreateDefaultItem(TdxDocumentModelUnitConverter*) {
  return nullptr;  // the two fixed items are appended by the constructor
}

TdxSectionFootNote::TdxSectionFootNote(TdxCustomDocumentModel* ADocumentModel)
    : TdxSectionPropertyObject(ADocumentModel) {}

// Name has to match a getter here and a Set method of the info. The check comes before SetValue,
// so a refused negative number leaves the setting as it was.
#define DX_NOTE_SETTER(Name, Type, Check)                                 \
  void TdxSectionFootNote::Set##Name(Type AValue) {                       \
    if (Check) CheckNotNegative(static_cast<int32_t>(AValue), u## #Name); \
    SetValue(Name(), AValue, [](TdxFootNoteInfo& AInfo, Type ANewValue) { \
      AInfo.Set##Name(ANewValue);                                         \
      return TdxPropertyChangeActions::Layout();                          \
    });                                                                   \
  }

DX_NOTE_SETTER(Position, TdxFootNotePosition, false)
DX_NOTE_SETTER(NumberingFormat, TdxRichEditNumberingFormat, false)
DX_NOTE_SETTER(NumberingRestartType, TdxRichEditLineNumberingRestart, false)
DX_NOTE_SETTER(StartingNumber, int32_t, true)
#undef DX_NOTE_SETTER

void TdxSectionFootNote::SetCustomMark(const String& AValue) {
  // Written out by hand because the macro's cast to int32_t has to compile even where Check is
  // false, and a String cannot be cast that way.
  SetValue(CustomMark(), AValue, [](TdxFootNoteInfo& AInfo, const String& ANewValue) {
    AInfo.SetCustomMark(ANewValue);
    return TdxPropertyChangeActions::Layout();
  });
}

String TdxSectionFootNote::FormatCounterValue(int32_t AValue) const {
  return TdxOrdinalBasedNumberConverter::CreateConverter(NumberingFormat(), 1033)->ConvertNumber(AValue);
}

TdxUniqueItemsCache<TdxFootNoteInfo>& TdxSectionFootNote::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).FootNoteInfoCache();
}

TdxDocumentModelChangeActions TdxSectionFootNote::GetBatchUpdateChangeActions() const {
  return TdxPropertyChangeActions::Layout();
}
