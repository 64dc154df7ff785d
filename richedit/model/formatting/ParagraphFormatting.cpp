/*
 * Keeps the formatting values of a paragraph together with flags that tell which of them are set,
 * and guards how both change. The info object holds the values, refuses invalid ones and supplies
 * the equality and hash that must agree with each other. The formatting base pairs an info with
 * the option flags; its setters first ask whether the document allows the change, then skip it if
 * value and flag already stand, then write the value and last the flag. The caches supply the
 * defaults, and the formatting cache takes its default info from the info cache, which must
 * therefore be built first.
 */
#include "richedit/model/formatting/ParagraphFormatting.h"

#include <bit>
#include <cmath>

#include "platform/core/FastCast.h"
#include "platform/core/FormatSettings.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using TAction = TdxDocumentModelChangeAction;

// Equal up to the rounding of a single-precision factor.
bool SameFactor(float AValue, double ATarget) {
  // The tolerance is relative: 0.0000015 around 1.5 and 0.000002 around 2. NaN matches nothing.
  return std::fabs(static_cast<double>(AValue) - ATarget) <= 1e-6 * std::fabs(ATarget);
}

// Zero is accepted; AName only labels the error.
void CheckNonNegative(const Char* AName, int32_t AValue) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(AName, AValue);
}

// NaN fails the test too, so it is refused with the negative values.
void CheckLineSpacing(float AValue) {
  // Negative zero passes, as it compares equal to 0, which is why GetHashCode has to treat both
  // zeros alike.
  if (!(AValue >= 0.0f))
    TdxRichEditExceptions::RaiseInvalidValue(u"LineSpacing", platform::FloatToStr(AValue));
}

}  // namespace

TdxDocumentModelChangeActions CalculateParagraphFormattingChangeActions(int32_t AKind) {
  // Kinds outside 1 to 27 ask for no action at all.
  if (AKind <= 0 || AKind > 27) return {};
  switch (AKind) {
    case 2:
    case 3:
    case 8:
    case 9:
    case 23:
      // These kinds force a reset of the horizontal ruler where the default case has the plain
      // ruler reset.
      return {TAction::Redraw, TAction::ResetPrimaryLayout, TAction::ResetSecondaryLayout,
              TAction::ResetSelectionLayout, TAction::ForceResetHorizontalRuler};
    case 13:
      // The only kind that resets all of the primary layout instead of the ordinary primary reset.
      return {TAction::Redraw, TAction::ResetAllPrimaryLayout, TAction::ResetSecondaryLayout,
              TAction::ResetSelectionLayout, TAction::ResetRuler};
    default:
      return {TAction::Redraw, TAction::ResetPrimaryLayout, TAction::ResetSecondaryLayout,
              TAction::ResetSelectionLayout, TAction::ResetRuler};
  }
}

// --- TdxParagraphFormattingInfo ------------------------------------------------------------

std::unique_ptr<TdxParagraphFormattingInfo> TdxParagraphFormattingInfo::CreateDefault() {
  // Apart from widow and orphan control this keeps the values of a new info. It is not the
  // document default, which TdxParagraphFormattingInfoCache::CreateDefaultInfo builds with
  // spacing.
  auto result = std::make_unique<TdxParagraphFormattingInfo>();
  result->SetWidowOrphanControl(true);
  return result;
}

void TdxParagraphFormattingInfo::SetSpacingBefore(int32_t AValue) {
  // The check comes before the store, so a refused value leaves the old one in place. The other
  // checked setters keep the same order.
  CheckNonNegative(u"SpacingBefore", AValue);
  FSpacingBefore = AValue;
}

void TdxParagraphFormattingInfo::SetSpacingAfter(int32_t AValue) {
  CheckNonNegative(u"SpacingAfter", AValue);
  FSpacingAfter = AValue;
}

void TdxParagraphFormattingInfo::SetFirstLineIndent(int32_t AValue) {
  // The indent is a width and never negative; whether it hangs is told by the first line indent
  // type.
  CheckNonNegative(u"FirstLineIndent", AValue);
  FFirstLineIndent = AValue;
}

void TdxParagraphFormattingInfo::SetLineSpacing(float AValue) {
  CheckLineSpacing(AValue);
  FLineSpacing = AValue;
}

void TdxParagraphFormattingInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = platform::FastCastRef<const TdxParagraphFormattingInfo>(ASource);
  // The packed word is copied whole, so a value packed into it needs no line of its own here. The
  // left and right indents are assigned directly, as they have no lower bound to check.
  FPackedValues = source.FPackedValues;
  FLeftIndent = source.FLeftIndent;
  FRightIndent = source.FRightIndent;
  SetSpacingAfter(source.FSpacingAfter);
  SetSpacingBefore(source.FSpacingBefore);
  SetLineSpacing(source.FLineSpacing);
  SetFirstLineIndent(source.FFirstLineIndent);
  FBackColor = source.FBackColor;
  // Border contents are copied into this object's own borders, so a later change to the source
  // does not show here.
  FTopBorder->CopyFrom(*source.FTopBorder);
  FBottomBorder->CopyFrom(*source.FBottomBorder);
  FLeftBorder->CopyFrom(*source.FLeftBorder);
  FRightBorder->CopyFrom(*source.FRightBorder);
}

// An object of another class is unequal, not an error. A new field must be added here and in
// CopyFrom, and may enter GetHashCode only if it is compared here; otherwise equal infos could
// hash differently.
bool TdxParagraphFormattingInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = platform::FastCast<const TdxParagraphFormattingInfo>(&AObj);
  if (other == nullptr) return false;
  // The plain fields are compared first and the border objects last, so most differences are found
  // without calling into the borders.
  return FPackedValues == other->FPackedValues && FLeftIndent == other->FLeftIndent &&
         FRightIndent == other->FRightIndent && FSpacingAfter == other->FSpacingAfter &&
         FSpacingBefore == other->FSpacingBefore && FBackColor == other->FBackColor &&
         FFirstLineIndent == other->FFirstLineIndent && FLineSpacing == other->FLineSpacing &&
         FTopBorder->Equals(*other->FTopBorder) && FBottomBorder->Equals(*other->FBottomBorder) &&
         FLeftBorder->Equals(*other->FLeftBorder) && FRightBorder->Equals(*other->FRightBorder);
}

int32_t TdxParagraphFormattingInfo::GetHashCode() const {
  // 0.0 and -0.0 compare equal, so both hash as 0.0.
  const float lineSpacing = FLineSpacing == 0.0f ? 0.0f : FLineSpacing;
  // Exclusive or makes equal fields cancel out: left and right indents of 100 add the same as two
  // of 0. Such collisions are allowed, because Equals makes the final decision. The work is done
  // unsigned to keep sign bits out of the arithmetic.
  const uint32_t hash =
      FPackedValues ^ static_cast<uint32_t>(FLeftIndent) ^ static_cast<uint32_t>(FRightIndent) ^
      static_cast<uint32_t>(FSpacingAfter) ^ static_cast<uint32_t>(FSpacingBefore) ^
      std::bit_cast<uint32_t>(lineSpacing) ^ static_cast<uint32_t>(FFirstLineIndent) ^ FBackColor ^
      static_cast<uint32_t>(FTopBorder->GetHashCode()) ^ static_cast<uint32_t>(FBottomBorder->GetHashCode()) ^
      static_cast<uint32_t>(FLeftBorder->GetHashCode()) ^ static_cast<uint32_t>(FRightBorder->GetHashCode());
  return static_cast<int32_t>(hash);
}

// --- TdxParagraphFormattingBase ------------------------------------------------------------

std::unique_ptr<TdxCloneable> TdxParagraphFormattingBase::Create() const {
  // This info is gone when the method returns, so the new object needs its own copy of the values,
  // not the pointer.
  TdxParagraphFormattingInfo info;
  return std::make_unique<TdxParagraphFormattingBase>(PieceTable(), DocumentModel(), &info,
                                                      TdxParagraphFormattingOptions());
}

std::unique_ptr<TdxParagraphFormattingBase> TdxParagraphFormattingBase::CreateClone() const {
  // Unlike Create, this carries over the current values and flags, for the same piece table and
  // model.
  return std::make_unique<TdxParagraphFormattingBase>(PieceTable(), DocumentModel(), Info(), Options());
}

bool TdxParagraphFormattingBase::CanChangeParagraphFormatting() const {
  const TdxCustomDocumentModel* documentModel = DocumentModel();
  // Without a model or without capability options nothing forbids the change.
  if (documentModel == nullptr || documentModel->DocumentCapabilities() == nullptr) return true;
  return documentModel->DocumentCapabilities()->ParagraphFormattingAllowed();
}

void TdxParagraphFormattingBase::CopyFrom(const TdxParagraphFormattingInfo& AInfo,
                                          const TdxParagraphFormattingOptions& AOptions) {
  // Values and flags are replaced together, with no question to CanChangeParagraphFormatting; that
  // check belongs to the single setters.
  SetOptions(AOptions);
  ReplaceInfo(&AInfo);
}

template <typename TValue, typename TGet, typename TSet>
void TdxParagraphFormattingBase::SetValueCore(TOption AOption, const TValue& AValue, TGet AGet, TSet ASet) {
  if (!CanChangeParagraphFormatting()) return;
  // An equal value is skipped only if its flag is on too. Setting a left indent of 0 over an
  // unflagged 0 is therefore a real change: it turns UseLeftIndent on.
  if ((Info()->*AGet)() == AValue && Options().GetValue(AOption)) return;
  (MutableInfo()->*ASet)(AValue);
  // The flag follows the value, so when the info refuses a value, such as a negative spacing, the
  // flag stays as it was.
  MutableOptions().SetValue(AOption, true);
}

// Name must be both a getter of the info and, with Set in front, its setter; Option is the flag
// that goes with it.
#define DX_PARAGRAPH_BASE_SETTER(Name, Type, Option)                         \
  void TdxParagraphFormattingBase::Set##Name(Type AValue) {                  \
    SetValueCore(TOption::Option, AValue, &TdxParagraphFormattingInfo::Name, \
                 &TdxParagraphFormattingInfo::Set##Name);                    \
  }

// Only properties that stand alone are listed. Line spacing, first line indent type, outline level
// and the borders need their own comparison or also touch another value, so their setters are
// written out.
DX_PARAGRAPH_BASE_SETTER(Alignment, TdxRichEditParagraphAlignment, UseAlignment)
DX_PARAGRAPH_BASE_SETTER(LeftIndent, int32_t, UseLeftIndent)
DX_PARAGRAPH_BASE_SETTER(RightIndent, int32_t, UseRightIndent)
DX_PARAGRAPH_BASE_SETTER(SpacingBefore, int32_t, UseSpacingBefore)
DX_PARAGRAPH_BASE_SETTER(SpacingAfter, int32_t, UseSpacingAfter)
DX_PARAGRAPH_BASE_SETTER(FirstLineIndent, int32_t, UseFirstLineIndent)
DX_PARAGRAPH_BASE_SETTER(SuppressHyphenation, bool, UseSuppressHyphenation)
DX_PARAGRAPH_BASE_SETTER(SuppressLineNumbers, bool, UseSuppressLineNumbers)
DX_PARAGRAPH_BASE_SETTER(ContextualSpacing, bool, UseContextualSpacing)
DX_PARAGRAPH_BASE_SETTER(PageBreakBefore, bool, UsePageBreakBefore)
DX_PARAGRAPH_BASE_SETTER(BeforeAutoSpacing, bool, UseBeforeAutoSpacing)
DX_PARAGRAPH_BASE_SETTER(AfterAutoSpacing, bool, UseAfterAutoSpacing)
DX_PARAGRAPH_BASE_SETTER(KeepWithNext, bool, UseKeepWithNext)
DX_PARAGRAPH_BASE_SETTER(KeepLinesTogether, bool, UseKeepLinesTogether)
DX_PARAGRAPH_BASE_SETTER(WidowOrphanControl, bool, UseWidowOrphanControl)
DX_PARAGRAPH_BASE_SETTER(BackColor, TdxAlphaColor, UseBackColor)

#undef DX_PARAGRAPH_BASE_SETTER

// The outline level is compared as stored, so 17 after 1 is no change.
void TdxParagraphFormattingBase::SetOutlineLevel(int32_t AValue) {
  if (!CanChangeParagraphFormatting()) return;
  if (OutlineLevel() == (AValue & 0xF) && Options().GetValue(TOption::UseOutlineLevel)) return;
  MutableInfo()->SetOutlineLevel(AValue);
  MutableOptions().SetValue(TOption::UseOutlineLevel, true);
}

// Any difference, or an unordered comparison, counts as a change.
void TdxParagraphFormattingBase::SetLineSpacing(float AValue) {
  if (!CanChangeParagraphFormatting()) return;
  if (LineSpacing() == AValue && Options().GetValue(TOption::UseLineSpacing)) return;
  // NaN is never equal to the stored value, so it gets this far and is refused here, before the
  // flag is set.
  MutableInfo()->SetLineSpacing(AValue);
  MutableOptions().SetValue(TOption::UseLineSpacing, true);
}

void TdxParagraphFormattingBase::SetLineSpacingType(TdxRichEditParagraphLineSpacing AValue) {
  if (!CanChangeParagraphFormatting()) return;
  if (LineSpacingType() == AValue && Options().GetValue(TOption::UseLineSpacing)) return;
  TdxParagraphFormattingInfo* info = MutableInfo();
  info->SetLineSpacingType(AValue);
  // The old number has no meaning under the new type and is cleared. Callers must therefore set
  // the type first and the spacing after it. Both share the flag UseLineSpacing; setting the type
  // already in force returns above and keeps the number.
  info->SetLineSpacing(0.0f);
  MutableOptions().SetValue(TOption::UseLineSpacing, true);
}

void TdxParagraphFormattingBase::SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent AValue) {
  if (!CanChangeParagraphFormatting()) return;
  if (FirstLineIndentType() == AValue && Options().GetValue(TOption::UseFirstLineIndent)) return;
  TdxParagraphFormattingInfo* info = MutableInfo();
  info->SetFirstLineIndentType(AValue);
  // The width is cleared with the type, as for line spacing: the type has to be set before the
  // width. Going from an indent of 100 to another type leaves 0 until SetFirstLineIndent is
  // called.
  info->SetFirstLineIndent(0);
  MutableOptions().SetValue(TOption::UseFirstLineIndent, true);
}

// Borders are compared by content through AreBordersEqual. One name serves as getter, setter and
// flag, so TdxParagraphFormattingInfo and the options must use the same border names.
#define DX_PARAGRAPH_BORDER_SETTER(Name)                                                                    \
  void TdxParagraphFormattingBase::Set##Name(const TdxBorderInfo& AValue) {                                 \
    if (!CanChangeParagraphFormatting()) return;                                                            \
    if (TdxBorderInfo::AreBordersEqual(&Name(), &AValue) && Options().GetValue(TOption::Use##Name)) return; \
    MutableInfo()->Set##Name(AValue);                                                                       \
    MutableOptions().SetValue(TOption::Use##Name, true);                                                    \
  }

DX_PARAGRAPH_BORDER_SETTER(LeftBorder)
DX_PARAGRAPH_BORDER_SETTER(RightBorder)
DX_PARAGRAPH_BORDER_SETTER(TopBorder)
DX_PARAGRAPH_BORDER_SETTER(BottomBorder)

#undef DX_PARAGRAPH_BORDER_SETTER

void TdxParagraphFormattingBase::SetMultipleLineSpacing(float ANewLineSpacing) {
  // Zero, negative values and NaN all mean single spacing here and raise nothing, unlike in
  // SetLineSpacing.
  if (!(ANewLineSpacing > 0.0f)) {
    SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
    return;
  }
  // Multiple is the starting point and is replaced below when the factor has a type of its own.
  // 1.5 passes through Multiple to Sesquialteral; 1.15 stays Multiple.
  SetLineSpacingType(TdxRichEditParagraphLineSpacing::Multiple);
  if (SameFactor(ANewLineSpacing, 2.0))
    SetLineSpacingType(TdxRichEditParagraphLineSpacing::Double);
  else if (SameFactor(ANewLineSpacing, 1.5))
    SetLineSpacingType(TdxRichEditParagraphLineSpacing::Sesquialteral);
  else if (ANewLineSpacing == 1.0f)
    SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
  // The factor must be written last, since each change of type above has reset it to 0. It is
  // stored for the named types as well, so Double keeps its factor.
  SetLineSpacing(ANewLineSpacing);
}

// --- TdxDefaultParagraphFormattingBase -----------------------------------------------------

TdxDefaultParagraphFormattingBase::TdxDefaultParagraphFormattingBase(
    TdxCustomPieceTable* APieceTable, TdxCustomDocumentModel* ADocumentModel,
    const TdxParagraphFormattingInfo* AFormattingInfo,
    const TdxParagraphFormattingOptions& AFormattingOptions)
    : TdxParagraphFormattingBase(APieceTable, ADocumentModel, nullptr, AFormattingOptions),
      FDefaultInfo(AFormattingInfo) {
  // The base was given null instead of an info, and the shared default is attached by reference
  // here. That info must outlive this object.
  SetInfoReference(AFormattingInfo);
}

// --- caches ---------------------------------------------------------------------------------

TdxParagraphFormattingInfoCache::TdxParagraphFormattingInfoCache(
    TdxDocumentModelUnitConverter* AUnitConverter, TdxCustomDocumentModel* ADocumentModel)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel) {
  // Called from this constructor because a virtual call made while the base is being constructed
  // would not reach the CreateDefaultItem of this class.
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxParagraphFormattingInfo> TdxParagraphFormattingInfoCache::CreateDefaultInfo(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  auto result = std::make_unique<TdxParagraphFormattingInfo>();
  // The spacing is given in points and depends on the converter, so the default differs between
  // documents with different model units.
  result->SetSpacingAfter(AUnitConverter->PointsToModelUnits(10));
  result->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Multiple);
  result->SetLineSpacing(1.15f);
  result->SetWidowOrphanControl(true);
  return result;
}

std::unique_ptr<TdxParagraphFormattingInfo> TdxParagraphFormattingInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  return CreateDefaultInfo(AUnitConverter);
}

TdxParagraphFormattingCache::TdxParagraphFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                                                         TdxDocumentModelUnitConverter* AUnitConverter,
                                                         TdxCustomPieceTable* AMainPieceTable,
                                                         const TdxParagraphFormattingInfoCache& AInfoCache)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel) {
  // CreateDefaultItem gives null in this cache, so the usable defaults are the two items appended
  // below. Their order is fixed: empty options first, all options second.
  AddDefaultItem(AUnitConverter);
  // Both items refer to this one info inside AInfoCache, so that cache must already hold its
  // default and must not go away before this one.
  const TdxParagraphFormattingInfo* defaultInfo = &AInfoCache.DefaultItem();
  AppendItem(std::make_unique<TdxDefaultParagraphFormattingBase>(
      AMainPieceTable, ADocumentModel, defaultInfo, TdxParagraphFormattingOptions::EmptyOptions()));
  // The values are the same as in the item above; only the flags differ, here marking every value
  // as set.
  AppendItem(std::make_unique<TdxDefaultParagraphFormattingBase>(
      AMainPieceTable, ADocumentModel, defaultInfo, TdxParagraphFormattingOptions::AllOptions()));
}

std::unique_ptr<TdxParagraphFormattingInfo> TdxParagraphFormattingCache::CreateDefaultInfo() const {
  // Builds a new info for the caller to own, not the item held by the info cache.
  return TdxParagraphFormattingInfoCache::CreateDefaultInfo(UnitConverter());
}

std::unique_ptr<TdxParagraphFormattingBase> TdxParagraphFormattingCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  (void)AUnitConverter;
  // A default formatting needs a piece table and the default info, and this call receives neither,
  // so the constructor appends the real items itself.
  return nullptr;
}
