/*
 * Implements character formatting: what a change must refresh, how formatting values are compared
 * and hashed, and how their caches are filled at the start. An info carries the bare values; a
 * formatting base pairs an info with use bits that tell which values are set explicitly. The
 * base's property setters follow one order: permission, a test for no change, then the value and
 * its use bit. The info cache must exist before the formatting cache, whose two fixed items point
 * at its default item.
 */
#include "richedit/model/formatting/CharacterFormatting.h"

#include <cstring>

#include "platform/core/FastCast.h"
#include "platform/core/Math.h"
#include "platform/text/Case.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/utils/DpiSupport.h"

namespace {

using TAction = TdxDocumentModelChangeAction;

// The common set for changes that can alter the size or position of text, so both layouts and what
// is derived from them are reset.
TdxDocumentModelChangeActions LayoutActions() {
  return {TAction::Redraw, TAction::ResetPrimaryLayout, TAction::ResetSecondaryLayout,
          TAction::ResetSelectionLayout, TAction::ResetCaretInputPositionFormatting};
}

TdxDocumentModelChangeActions With(TdxDocumentModelChangeActions ABase,
                                   std::initializer_list<TdxDocumentModelChangeAction> AExtra) {
  return ABase + TdxDocumentModelChangeActions(AExtra);
}

}  // namespace

TdxDocumentModelChangeActions CalculateCharacterFormattingChangeActions(
    TdxCharacterFormattingChangeType AKind) {
  using K = TdxCharacterFormattingChangeType;
  // There is no default label, so a compiler can warn about a kind that is not handled; a number
  // outside the enumeration ends at the empty set below.
  switch (AKind) {
    case K::None:
      return {};
    case K::FontName:
    case K::CharacterStyle:
      // Another font may cover other charsets, and a style can bring another font with it, so the
      // runs may have to be split anew.
      return With(LayoutActions(), {TAction::SplitRunByCharset});
    case K::FontSize:
    case K::FontBold:
    case K::FontItalic:
    case K::FontUnderlineType:
    case K::FontStrikeoutType:
    case K::AllCaps:
    case K::Script:
      return LayoutActions();
    case K::ForeColor:
    case K::UnderlineColor:
    case K::StrikeoutColor:
      // A colour moves no text, so both layouts are kept and a repaint is enough.
      return {TAction::Redraw, TAction::ResetCaretInputPositionFormatting};
    case K::BackColor:
    case K::UnderlineWordsOnly:
    case K::StrikeoutWordsOnly:
      return {TAction::Redraw, TAction::ResetSecondaryLayout, TAction::ResetCaretInputPositionFormatting};
    case K::Hidden:
    case K::BatchUpdate:
      return With(LayoutActions(), {TAction::ValidateSelectionInterval});
    case K::NoProof:
      return With(LayoutActions(), {TAction::ResetUncheckedIntervals, TAction::ValidateSelectionInterval});
  }
  return {};
}

int32_t TdxRichEditControlCompatibility::DefaultDoubleFontSize() {
  // Sizes are kept doubled so that half sizes stay whole: 11 gives 22 and 10.5 gives 21, while
  // 10.25 gives 20.5 and is cut to 20.
  return dxUnits::TruncToInt32(static_cast<double>(FDefaultFontSize) * 2);  // saturated, never wrapped
}

// --- TdxCharacterFormattingInfo -------------------------------------------------------------

std::unique_ptr<TdxCharacterFormattingInfo> TdxCharacterFormattingInfo::CreateDefaultItem() {
  auto result = std::make_unique<TdxCharacterFormattingInfo>();
  // The defaults are read at this moment, so changing them later does not affect items already
  // made. Properties not set here keep their member initializers.
  result->SetFontName(TdxRichEditControlCompatibility::DefaultFontName());
  result->SetDoubleFontSize(TdxRichEditControlCompatibility::DefaultDoubleFontSize());
  return result;
}

void TdxCharacterFormattingInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = platform::FastCastRef<const TdxCharacterFormattingInfo>(ASource);
  // One word carries the size, the enumerations and all flags, so a property packed into it needs
  // no line of its own here or in Equals.
  FPackedValues = source.FPackedValues;
  FBackColor = source.FBackColor;
  FForeColor = source.FForeColor;
  FStrikeoutColor = source.FStrikeoutColor;
  FUnderlineColor = source.FUnderlineColor;
  // Only the shared name is taken over, not its text, so SharesFontNameWith is true for the two
  // objects afterwards.
  FFontName = source.FFontName;
}

// Font names that differ only in letter case are the same font; names written alike (nearly all
// comparisons, as a load compares every run's formatting with the one before) need no case folding.
bool TdxCharacterFormattingInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = platform::FastCast<const TdxCharacterFormattingInfo>(&AObj);
  if (other == nullptr) return false;
  // The integer comparisons come first, so the font names are looked at only when everything else
  // matches.
  return FPackedValues == other->FPackedValues && FForeColor == other->FForeColor &&
         FBackColor == other->FBackColor && FUnderlineColor == other->FUnderlineColor &&
         FStrikeoutColor == other->FStrikeoutColor &&
         TdxFontName::SameFont(FFontName.get(), other->FFontName.get());
}

// The reference points into the name this info shares, so do not keep it across a call that gives
// the info another name.
const String& TdxCharacterFormattingInfo::FontNameRef() const { return TdxFontName::TextOf(FFontName.get()); }

void TdxCharacterFormattingInfo::SetFontName(const String& AValue) {
  // The same name again keeps the one the formatting shares.
  if (!TdxFontName::HasText(FFontName.get(), AValue)) FFontName = TdxFontName::Create(AValue);
}

// The font name is hashed case-folded, the form the equality test compares, so names equal under
// Equals always hash alike (upper-casing alone would split "ß" from "ss"); the name folded itself
// once, when it was made.
int32_t TdxCharacterFormattingInfo::GetHashCode() const {
  // Underline and strikeout colours are left out: infos that differ only there collide, and Equals
  // tells them apart. The shift drops the top 8 bits of a colour. With text colour 0, background
  // 0x00FFFFFF and only size 22 packed, the value is 0xFFFFFF00 ^ 0x00160000 = 0xFFE9FF00 before
  // the name is mixed in.
  const uint32_t hash =
      (FForeColor << 8) ^ FPackedValues ^ (FBackColor << 8) ^ (FFontName ? FFontName->FoldedHash() : 0u);
  return static_cast<int32_t>(hash);
}

// --- TdxCharacterFormattingBase ------------------------------------------------------------

std::unique_ptr<TdxCloneable> TdxCharacterFormattingBase::Create() const {
  // A blank info, with no font name and size 0, unlike CreateDefaultItem. It lives on the stack,
  // so the new object must not keep a pointer to it.
  TdxCharacterFormattingInfo info;
  return std::make_unique<TdxCharacterFormattingBase>(PieceTable(), TdxCharacterFormattingOptions(), &info,
                                                      DocumentModel());
}

std::unique_ptr<TdxCharacterFormattingBase> TdxCharacterFormattingBase::CreateClone() const {
  // TdxDefaultCharacterFormattingBase does not override this, so cloning a fixed item gives an
  // ordinary formatting base.
  return std::make_unique<TdxCharacterFormattingBase>(PieceTable(), Options(), Info(), DocumentModel());
}

bool TdxCharacterFormattingBase::IsChangeAllowed() const {
  const TdxCustomDocumentModel* documentModel = DocumentModel();
  // Without a document or its capabilities nothing can forbid the change, so it is allowed.
  if (documentModel == nullptr || documentModel->DocumentCapabilities() == nullptr) return true;
  return documentModel->DocumentCapabilities()->CharacterFormattingAllowed();
}

void TdxCharacterFormattingBase::CopyFrom(const TdxCharacterFormattingInfo& AInfo,
                                          const TdxCharacterFormattingOptions& AOptions) {
  // Unlike the property setters, this overload makes no IsChangeAllowed test of its own and
  // replaces all use bits, including those that were set.
  SetOptions(AOptions);
  ReplaceInfo(&AInfo);
}

template <typename TValue, typename TGet, typename TSet>
void TdxCharacterFormattingBase::SetValueCore(TOption AOption, const TValue& AValue, TGet AGet, TSet ASet) {
  if (!IsChangeAllowed()) return;
  // An equal value is not enough to stop: with options 0 and bold already false,
  // SetFontBold(false) must still set bit 2, giving options 4, because false is now explicit and
  // no longer inherited.
  if ((Info()->*AGet)() == AValue && Options().GetValue(AOption)) return;
  (MutableInfo()->*ASet)(AValue);
  MutableOptions().SetValue(AOption, true);
}

// Name is pasted into the use option, the getter and the setter, so all three must be spelled
// alike for a property to be listed below.
#define DX_CHARACTER_BASE_SETTER(Name, Type)                                    \
  void TdxCharacterFormattingBase::Set##Name(Type AValue) {                     \
    SetValueCore(TOption::Use##Name, AValue, &TdxCharacterFormattingInfo::Name, \
                 &TdxCharacterFormattingInfo::Set##Name);                       \
  }

DX_CHARACTER_BASE_SETTER(AllCaps, bool)
DX_CHARACTER_BASE_SETTER(BackColor, TdxAlphaColor)
DX_CHARACTER_BASE_SETTER(DoubleFontSize, int32_t)
DX_CHARACTER_BASE_SETTER(FontBold, bool)
DX_CHARACTER_BASE_SETTER(ForeColor, TdxAlphaColor)
DX_CHARACTER_BASE_SETTER(FontItalic, bool)
DX_CHARACTER_BASE_SETTER(FontUnderlineType, TdxRichEditUnderlineType)
DX_CHARACTER_BASE_SETTER(FontStrikeoutType, TdxRichEditStrikeoutType)
DX_CHARACTER_BASE_SETTER(Hidden, bool)
DX_CHARACTER_BASE_SETTER(NoProof, bool)
DX_CHARACTER_BASE_SETTER(Script, TdxCharacterFormattingScript)
DX_CHARACTER_BASE_SETTER(StrikeoutColor, TdxAlphaColor)
DX_CHARACTER_BASE_SETTER(StrikeoutWordsOnly, bool)
DX_CHARACTER_BASE_SETTER(UnderlineColor, TdxAlphaColor)
DX_CHARACTER_BASE_SETTER(UnderlineWordsOnly, bool)

#undef DX_CHARACTER_BASE_SETTER

// The name is compared where it is kept, not through a copy of its text.
void TdxCharacterFormattingBase::SetFontName(const String& AValue) {
  if (!IsChangeAllowed()) return;
  if (TdxFontName::HasText(Info()->SharedFontName().get(), AValue) &&
      Options().GetValue(TOption::UseFontName))
    return;
  MutableInfo()->SetFontName(AValue);
  MutableOptions().SetValue(TOption::UseFontName, true);
}

void TdxCharacterFormattingBase::SetSharedFontName(const TdxSharedFontName& AValue) {
  if (!IsChangeAllowed()) return;
  const TdxFontName* current = Info()->SharedFontName().get();
  // The pointer test spares comparing text when both already share one name. If only the text
  // matches and the bit is set, the current name object stays.
  if ((current == AValue.get() || TdxFontName::HasText(current, TdxFontName::TextOf(AValue.get()))) &&
      Options().GetValue(TOption::UseFontName))
    return;
  MutableInfo()->SetSharedFontName(AValue);
  MutableOptions().SetValue(TOption::UseFontName, true);
}

// --- TdxDefaultCharacterFormattingBase -----------------------------------------------------

TdxDefaultCharacterFormattingBase::TdxDefaultCharacterFormattingBase(
    TdxCustomPieceTable* APieceTable, const TdxCharacterFormattingOptions& AFormattingOptions,
    const TdxCharacterFormattingInfo* AFormattingInfo, TdxCustomDocumentModel* ADocumentModel)
    : TdxCharacterFormattingBase(APieceTable, AFormattingOptions, nullptr, ADocumentModel),
      FDefaultInfo(AFormattingInfo) {
  // The base constructor was given no info; the pointer is set here as a reference, so this item
  // shares the info cache's object.
  SetInfoReference(AFormattingInfo);
}

// --- caches ---------------------------------------------------------------------------------

TdxCharacterFormattingInfoCache::TdxCharacterFormattingInfoCache(
    TdxDocumentModelUnitConverter* AUnitConverter, TdxCustomDocumentModel* ADocumentModel)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel) {
  // Called from this constructor because a virtual call made while the base class is being
  // constructed would not reach the CreateDefaultItem below.
  AddDefaultItem(AUnitConverter);
  // Reads the item itself, so the flag is right whether or not the default item came in through
  // AddItemCore.
  if (Count() > 0 && DefaultItem().Hidden()) FHasHiddenItems.store(true, std::memory_order_release);
}

std::unique_ptr<TdxCharacterFormattingInfo> TdxCharacterFormattingInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  (void)AUnitConverter;
  return TdxCharacterFormattingInfo::CreateDefaultItem();
}

int32_t TdxCharacterFormattingInfoCache::AddItemCore(const TdxCharacterFormattingInfo* AItem) {
  // The flag is only ever raised. If the item turns out to be present already, it stays true,
  // which costs readers a closer check but never hides a hidden run from them.
  if (AItem != nullptr && AItem->Hidden()) FHasHiddenItems.store(true, std::memory_order_release);
  return TdxUniqueItemsCache::AddItemCore(AItem);
}

TdxCharacterFormattingCache::TdxCharacterFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                                                         TdxDocumentModelUnitConverter* AUnitConverter,
                                                         TdxCustomPieceTable* AMainPieceTable,
                                                         const TdxCharacterFormattingInfoCache& AInfoCache)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel) {
  AddDefaultItem(AUnitConverter);
  const TdxCharacterFormattingInfo* defaultInfo = &AInfoCache.DefaultItem();
  // The order of the two appends gives the fixed indices: this one, with no use bits, is
  // EmptyCharacterFormattingIndex 0, and the next, with all 16 bits, is
  // DefaultCharacterFormattingIndex 1.
  AppendItem(std::make_unique<TdxDefaultCharacterFormattingBase>(
      AMainPieceTable, TdxCharacterFormattingOptions::EmptyOptions(), defaultInfo, ADocumentModel));
  AppendItem(std::make_unique<TdxDefaultCharacterFormattingBase>(
      AMainPieceTable, TdxCharacterFormattingOptions::AllOptions(), defaultInfo, ADocumentModel));
}

std::unique_ptr<TdxCharacterFormattingBase> TdxCharacterFormattingCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  (void)AUnitConverter;
  // No ordinary default item is made, which leaves indices 0 and 1 to the items the constructor
  // appends.
  return nullptr;
}
