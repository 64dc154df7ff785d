/*
 * Carries out changes to the character formatting of one owner and merges formatting from several
 * levels. Single-property setters go through SetCharacterValue, which pairs the write with the
 * change actions for that kind of property. Operations on the whole formatting go through
 * ChangeWholeValue, which edits a modifiable value and hands it back with the batch actions. Once
 * the index has moved, OnAfterSetIndex tells the owner, which also supplies the history item.
 * MergeCore works on use bits: a property already set in the result stays, so levels must be
 * merged from the nearest to the farthest.
 */
#include "richedit/model/formatting/CharacterProperties.h"

#include "platform/core/FastCast.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// Turns the option's position into a one-bit mask, so position 3 gives 0x0008 and position 15
// gives 0x8000. Anything above 15 gives 0, an empty mask; the test also keeps the shift below the
// width of the type, where its result is defined.
uint16_t OptionBit(TdxRichEditUsedCharacterFormattingOption AOption) {
  const uint32_t bit = static_cast<uint32_t>(AOption);
  return bit > 15 ? 0 : static_cast<uint16_t>(1u << bit);
}

}  // namespace

// A null owner is accepted here and gives the base a null piece table. Changes need a real owner,
// because the history item and the change notification are both requested through FOwner without a
// null test.
TdxCharacterProperties::TdxCharacterProperties(IdxCharacterPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(AOwner != nullptr ? AOwner->PieceTable() : nullptr), FOwner(AOwner) {}

// AWrite is a pointer to a setter of TdxCharacterFormattingBase. The base class receives the write
// and the new value separately and runs the lambda on the formatting it chooses to modify.
template <typename TValue, typename TWrite>
void TdxCharacterProperties::SetCharacterValue(TdxCharacterFormattingChangeType AKind, const TValue& AValue,
                                               TWrite AWrite) {
  SetPropertyValue(
      [AKind, AWrite](TdxCharacterFormattingBase& AInfo, const TValue& ANewValue) {
        (AInfo.*AWrite)(ANewValue);
        // The result tells the base what the document must refresh for this kind of property, so a
        // setter with the wrong kind would store the right value but report the wrong actions.
        return CalculateCharacterFormattingChangeActions(AKind);
      },
      AValue);
}

// Each use defines one public setter, and Name must match a setter of TdxCharacterFormattingBase
// because it is pasted into the member pointer. Font size and fore colour are written out by hand
// below, as they test the value first.
#define DX_CHARACTER_SETTER(Name, Type, Kind)                         \
  void TdxCharacterProperties::Set##Name(Type AValue) {               \
    SetCharacterValue(TdxCharacterFormattingChangeType::Kind, AValue, \
                      &TdxCharacterFormattingBase::Set##Name);        \
  }

DX_CHARACTER_SETTER(AllCaps, bool, AllCaps)
DX_CHARACTER_SETTER(BackColor, TdxAlphaColor, BackColor)
DX_CHARACTER_SETTER(FontBold, bool, FontBold)
DX_CHARACTER_SETTER(FontItalic, bool, FontItalic)
DX_CHARACTER_SETTER(FontName, const String&, FontName)
DX_CHARACTER_SETTER(FontUnderlineType, TdxRichEditUnderlineType, FontUnderlineType)
DX_CHARACTER_SETTER(FontStrikeoutType, TdxRichEditStrikeoutType, FontStrikeoutType)
DX_CHARACTER_SETTER(Hidden, bool, Hidden)
DX_CHARACTER_SETTER(NoProof, bool, NoProof)
DX_CHARACTER_SETTER(Script, TdxCharacterFormattingScript, Script)
DX_CHARACTER_SETTER(StrikeoutColor, TdxAlphaColor, StrikeoutColor)
DX_CHARACTER_SETTER(StrikeoutWordsOnly, bool, StrikeoutWordsOnly)
DX_CHARACTER_SETTER(UnderlineColor, TdxAlphaColor, UnderlineColor)
DX_CHARACTER_SETTER(UnderlineWordsOnly, bool, UnderlineWordsOnly)

#undef DX_CHARACTER_SETTER

void TdxCharacterProperties::SetDoubleFontSize(int32_t AValue) {
  // Both tests run before anything is written, so a rejected size leaves the formatting and the
  // history as they were. 65535 still passes and 65536 raises the error.
  if (AValue < 0) TdxRichEditExceptions::RaiseInternalError();
  // The size is stored in 16 bits; a larger value would silently wrap to a tiny font.
  if (AValue > 0xFFFF) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"DoubleFontSize", AValue);
  SetCharacterValue(TdxCharacterFormattingChangeType::FontSize, AValue,
                    &TdxCharacterFormattingBase::SetDoubleFontSize);
}

// An unchanged colour that is already set needs no clone.
void TdxCharacterProperties::SetForeColor(TdxAlphaColor AValue) {
  // Equal colours alone are not enough to skip the write: with the use bit off, the stored colour
  // may match while the property still counts as not set at this level. While updates are locked
  // the write goes ahead without this comparison.
  if (!IsUpdateLocked() && UseForeColor() && ForeColor() == AValue) return;
  SetCharacterValue(TdxCharacterFormattingChangeType::ForeColor, AValue,
                    &TdxCharacterFormattingBase::SetForeColor);
}

// Shared path for edits that touch more than one property: fetch a modifiable value, let AChange
// edit it, then put it in place as a single replacement.
template <typename TChange>
void TdxCharacterProperties::ChangeWholeValue(TChange AChange) {
  // Keeps a value allocated for this edit alive until ReplaceInfo has finished with it, so it must
  // be declared outside the calls that use the raw pointer.
  std::unique_ptr<TdxCharacterFormattingBase> owned;
  TdxCharacterFormattingBase* value = GetInfoForModification(owned);
  AChange(*value);
  ReplaceInfo(*value, BatchUpdateChangeActions());
}

// Replaces the values together with the use bits, so a property that AProperties does not set ends
// up not set here either.
void TdxCharacterProperties::CopyFrom(const TdxMergedCharacterProperties& AProperties) {
  ChangeWholeValue([&AProperties](TdxCharacterFormattingBase& AValue) {
    AValue.CopyFrom(AProperties.Info(), AProperties.Options());
  });
}

// Starts from this object's own formatting, so what it already sets wins and AProperties only
// fills the gaps. If this sets bold and AProperties sets bold and hidden, the own bold stays and
// hidden is added. The result is written back as one change.
void TdxCharacterProperties::Merge(const TdxCharacterProperties& AProperties) {
  TdxMergedCharacterProperties merged(*this);
  merged.Merge(AProperties);
  CopyFrom(merged);
}

void TdxCharacterProperties::Reset() {
  // The empty formatting comes from the cache of the document these properties belong to. It is
  // read inside the callback, before ReplaceInfo puts the edited value in place.
  const TdxCharacterFormattingBase& empty =
      GetCache(DocumentModel()).GetItem(TdxCharacterFormattingCache::EmptyCharacterFormattingIndex);
  ChangeWholeValue(
      [&empty](TdxCharacterFormattingBase& AValue) { AValue.CopyFrom(*empty.Info(), empty.Options()); });
}

// Only the use bits are replaced; this call does not write the stored values, but they no longer
// count as set at this level.
void TdxCharacterProperties::ResetAllUse() {
  ChangeWholeValue([](TdxCharacterFormattingBase& AValue) {
    AValue.SetOptions(TdxCharacterFormattingOptions::EmptyOptions());
  });
}

void TdxCharacterProperties::ResetUse(TOption AResetOption) { ResetUse(OptionBit(AResetOption)); }

void TdxCharacterProperties::ResetUse(TdxUsedCharacterFormattingOptions AResetOptions) {
  ChangeWholeValue([AResetOptions](TdxCharacterFormattingBase& AValue) { AValue.ResetUse(AResetOptions); });
}

// Compares effective values, not use bits, and writes the differences through the ordinary
// setters. If the target's merged size is 22 and the source's is 24, ATarget gets 24 as its own
// setting; where the two agree nothing is written, so the property stays inherited if it was.
void TdxCharacterProperties::ApplyPropertiesDiff(TdxCharacterProperties& ATarget,
                                                 const TdxCharacterFormattingInfo& ATargetMergedInfo,
                                                 const TdxCharacterFormattingInfo& ASourceMergedInfo) {
  const auto& t = ATargetMergedInfo;
  const auto& s = ASourceMergedInfo;
  if (t.AllCaps() != s.AllCaps()) ATarget.SetAllCaps(s.AllCaps());
  if (t.BackColor() != s.BackColor()) ATarget.SetBackColor(s.BackColor());
  if (t.FontBold() != s.FontBold()) ATarget.SetFontBold(s.FontBold());
  if (t.FontItalic() != s.FontItalic()) ATarget.SetFontItalic(s.FontItalic());
  if (t.FontName() != s.FontName()) ATarget.SetFontName(s.FontName());
  if (t.DoubleFontSize() != s.DoubleFontSize()) ATarget.SetDoubleFontSize(s.DoubleFontSize());
  if (t.FontStrikeoutType() != s.FontStrikeoutType()) ATarget.SetFontStrikeoutType(s.FontStrikeoutType());
  if (t.FontUnderlineType() != s.FontUnderlineType()) ATarget.SetFontUnderlineType(s.FontUnderlineType());
  if (t.ForeColor() != s.ForeColor()) ATarget.SetForeColor(s.ForeColor());
  if (t.Hidden() != s.Hidden()) ATarget.SetHidden(s.Hidden());
  if (t.Script() != s.Script()) ATarget.SetScript(s.Script());
  if (t.StrikeoutColor() != s.StrikeoutColor()) ATarget.SetStrikeoutColor(s.StrikeoutColor());
  if (t.StrikeoutWordsOnly() != s.StrikeoutWordsOnly()) ATarget.SetStrikeoutWordsOnly(s.StrikeoutWordsOnly());
  if (t.UnderlineColor() != s.UnderlineColor()) ATarget.SetUnderlineColor(s.UnderlineColor());
  if (t.UnderlineWordsOnly() != s.UnderlineWordsOnly()) ATarget.SetUnderlineWordsOnly(s.UnderlineWordsOnly());
  if (t.NoProof() != s.NoProof()) ATarget.SetNoProof(s.NoProof());
}

// The owner builds the item because it knows which piece table the change belongs to; a character
// style, for example, uses the main piece table.
std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxCharacterProperties::CreateIndexChangedHistoryItem() {
  return FOwner->CreateCharacterPropertiesChangedHistoryItem();
}

TdxUniqueItemsCache<TdxCharacterFormattingBase>& TdxCharacterProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *SimpleDocumentCacheOf(ADocumentModel).CharacterFormattingCache();
}

void TdxCharacterProperties::OnAfterSetIndex() {
  // The base finishes first, so the owner is notified with the new index in place. A character
  // style relies on this when it passes its formatting on to a linked paragraph style.
  TdxRichEditIndexBasedObject::OnAfterSetIndex();
  FOwner->OnCharacterPropertiesChanged();
}

TdxDocumentModelChangeActions TdxCharacterProperties::GetBatchUpdateChangeActions() const {
  // A batch may mix several kinds of change, so one general kind stands for all of them.
  return CalculateCharacterFormattingChangeActions(TdxCharacterFormattingChangeType::BatchUpdate);
}

IdxObtainAffectedRangeListener* TdxCharacterProperties::GetObtainAffectedRangeListener() const {
  // The container interface does not include the listener, so the owner object itself is asked for
  // it.
  return platform::FastCast<IdxObtainAffectedRangeListener>(FOwner);
}

// --- TdxMergedCharacterProperties ----------------------------------------------------------

void TdxMergedCharacterProperties::MergeCore(const TdxCharacterFormattingInfo& AInfo,
                                             const TdxCharacterFormattingOptions& AOptions) {
  using O = TdxRichEditUsedCharacterFormattingOption;
  TdxCharacterFormattingInfo& info = MutableInfo();
  TdxCharacterFormattingOptions& options = MutableOptions();
  // Copies a property only if the source sets it and the result does not yet. With size 22 already
  // set, a source that sets 24 is ignored; with the size not set, 24 is taken.
  auto take = [&](O AOption, auto ACopy) {
    if (!options.GetValue(AOption) && AOptions.GetValue(AOption)) {
      ACopy();
      // Marks the property as settled, so a farther level merged later cannot overwrite it.
      options.SetValue(AOption, true);
    }
  };
  // The order of these lines does not matter, as each one tests and sets its own bit. A new
  // property needs a line here, a setter and a comparison in ApplyPropertiesDiff, or it would be
  // lost in merging or copying.
  take(O::UseAllCaps, [&] { info.SetAllCaps(AInfo.AllCaps()); });
  take(O::UseBackColor, [&] { info.SetBackColor(AInfo.BackColor()); });
  take(O::UseFontBold, [&] { info.SetFontBold(AInfo.FontBold()); });
  take(O::UseFontItalic, [&] { info.SetFontItalic(AInfo.FontItalic()); });
  take(O::UseFontName, [&] { info.SetFontName(AInfo.FontName()); });
  take(O::UseDoubleFontSize, [&] { info.SetDoubleFontSize(AInfo.DoubleFontSize()); });
  take(O::UseFontStrikeoutType, [&] { info.SetFontStrikeoutType(AInfo.FontStrikeoutType()); });
  take(O::UseFontUnderlineType, [&] { info.SetFontUnderlineType(AInfo.FontUnderlineType()); });
  take(O::UseForeColor, [&] { info.SetForeColor(AInfo.ForeColor()); });
  take(O::UseHidden, [&] { info.SetHidden(AInfo.Hidden()); });
  take(O::UseScript, [&] { info.SetScript(AInfo.Script()); });
  take(O::UseStrikeoutColor, [&] { info.SetStrikeoutColor(AInfo.StrikeoutColor()); });
  take(O::UseStrikeoutWordsOnly, [&] { info.SetStrikeoutWordsOnly(AInfo.StrikeoutWordsOnly()); });
  take(O::UseUnderlineColor, [&] { info.SetUnderlineColor(AInfo.UnderlineColor()); });
  take(O::UseUnderlineWordsOnly, [&] { info.SetUnderlineWordsOnly(AInfo.UnderlineWordsOnly()); });
  take(O::UseNoProof, [&] { info.SetNoProof(AInfo.NoProof()); });
}
