/*
 * Border setters pass their change kind and a pair of value accessors to one shared template,
 * which filters out equal values and hands real changes to the index-based base with the layout
 * actions they call for. The hooks around an index change, and the reports that follow it, go to
 * the owner when there is one. Separately, a repository holds preset borders with a current item
 * that can be edited, and maps border styles to line objects shared by the whole program.
 */
#include "richedit/model/formatting/BorderBase.h"

#include <array>

#include "platform/core/Format.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/formatting/PatternLine.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

// Colour does not affect measurements, so it leaves the primary layout alone. Style, width,
// offset, frame, shadow and batch changes share the default branch and reset both layouts, as
// would a kind added later without a case of its own.
TdxDocumentModelChangeActions CalculateBorderChangeActions(TdxBorderChangeType AChange) {
  using A = TdxDocumentModelChangeAction;
  switch (AChange) {
    case TdxBorderChangeType::None:
      return {};
    case TdxBorderChangeType::Color:
      return {A::Redraw, A::ResetSecondaryLayout};
    default:
      return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
  }
}

// --- TdxBorderBase ---------------------------------------------------------------------------

TdxBorderBase::TdxBorderBase(TdxCustomPieceTable* APieceTable, IdxPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(APieceTable), FOwner(AOwner) {}

// The getter and setter are passed as member pointers so that the setters share one comparison and
// one way of changing. The comparison is made on the current info, before the base is asked to
// change anything.
template <typename TValue>
void TdxBorderBase::SetBorderValue(TdxBorderChangeType AChange, const TValue& AValue,
                                   TValue (TdxBorderInfo::*AGet)() const,
                                   void (TdxBorderInfo::*ASet)(TValue)) {
  // An equal value ends here, so the owner's hooks are not run through a property change; only the
  // fake assignment is notified.
  if ((Info().*AGet)() == AValue) {
    NotifyFakeAssign();
    return;
  }
  // The lambda edits the info it is given and returns the actions for this kind of change, so a
  // width change asks for more than a colour change.
  SetPropertyValue(
      [AChange, ASet](TdxBorderInfo& AInfo, const TValue& ANewValue) {
        (AInfo.*ASet)(ANewValue);
        return CalculateBorderChangeActions(AChange);
      },
      AValue);
}

void TdxBorderBase::SetStyle(TdxBorderLineStyle AValue) {
  SetBorderValue(TdxBorderChangeType::Style, AValue, &TdxBorderInfo::Style, &TdxBorderInfo::SetStyle);
}

void TdxBorderBase::SetColor(TdxAlphaColor AValue) {
  SetBorderValue(TdxBorderChangeType::Color, AValue, &TdxBorderInfo::Color, &TdxBorderInfo::SetColor);
}

void TdxBorderBase::SetWidth(int32_t AValue) {
  // Checked before the shared setter runs, so a refused value reaches neither the info nor the
  // owner. Zero is accepted.
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"Width", AValue);
  SetBorderValue(TdxBorderChangeType::Width, AValue, &TdxBorderInfo::Width, &TdxBorderInfo::SetWidth);
}

void TdxBorderBase::SetOffset(int32_t AValue) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"Offset", AValue);
  SetBorderValue(TdxBorderChangeType::Offset, AValue, &TdxBorderInfo::Offset, &TdxBorderInfo::SetOffset);
}

void TdxBorderBase::SetFrame(bool AValue) {
  SetBorderValue(TdxBorderChangeType::Frame, AValue, &TdxBorderInfo::Frame, &TdxBorderInfo::SetFrame);
}

void TdxBorderBase::SetShadow(bool AValue) {
  SetBorderValue(TdxBorderChangeType::Shadow, AValue, &TdxBorderInfo::Shadow, &TdxBorderInfo::SetShadow);
}

// Leaves the border's own info as it is; only the owner's use of the property is reset. Without an
// owner this does nothing.
void TdxBorderBase::ResetBorder() {
  if (FOwner) FOwner->ResetPropertyUse(Property());
}

// The owner replaces the base here and is not called in addition to it, so the actions are applied
// once, by whichever of the two is responsible.
void TdxBorderBase::ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) {
  if (FOwner)
    FOwner->ApplyChanges(AChangeActions);
  else
    TdxRichEditIndexBasedObject::ApplyChanges(AChangeActions);
}

TdxUniqueItemsCache<TdxBorderInfo>& TdxBorderBase::GetCache(TdxCustomDocumentModel* ADocumentModel) const {
  return *SimpleDocumentCacheOf(ADocumentModel).BorderInfoCache();
}

// The base goes first here and last in OnIndexChanged, so the owner's begin and end calls nest
// inside the base's. Keep the two methods mirrored, or the pairs would overlap.
void TdxBorderBase::OnIndexChanging() {
  TdxRichEditIndexBasedObject::OnIndexChanging();
  if (FOwner) FOwner->BeginPropertyChange(Property());
}

void TdxBorderBase::OnIndexChanged() {
  if (FOwner) FOwner->EndPropertyChange();
  TdxRichEditIndexBasedObject::OnIndexChanged();
}

// A batch may mix several kinds of change, so it takes the full set of actions, even if only the
// colour changed.
TdxDocumentModelChangeActions TdxBorderBase::GetBatchUpdateChangeActions() const {
  return CalculateBorderChangeActions(TdxBorderChangeType::BatchUpdate);
}

// Without an owner the arguments are left as they came.
void TdxBorderBase::RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) {
  if (FOwner) FOwner->RaiseObtainAffectedRange(AArgs);
}

// --- TdxBorderInfoRepository -----------------------------------------------------------------

TdxBorderInfoRepository::TdxBorderInfoRepository(const TdxDocumentModelUnitConverter& AUnitConverter) {
  using B = TdxBorderLineStyle;
  struct Entry {
    B Style;
    int32_t Width;  // twips
  };
  // The order fixes the item indexes: the initial current index 1 is Single. Widths are in twips,
  // twenty to a point, so 10 is half a point and 60 is three points. Nil has no entry.
  static const Entry kEntries[] = {
      {B::None, 0},
      {B::Single, 10},
      {B::Dotted, 10},
      {B::DashSmallGap, 10},
      {B::Dashed, 10},
      {B::DotDash, 10},
      {B::DotDotDash, 10},
      {B::Double, 10},
      {B::Triple, 10},
      {B::ThickThinSmallGap, 60},
      {B::ThinThickSmallGap, 60},
      {B::ThinThickThinSmallGap, 60},
      {B::ThickThinMediumGap, 60},
      {B::ThinThickMediumGap, 60},
      {B::ThinThickThinMediumGap, 60},
      {B::ThickThinLargeGap, 60},
      {B::ThinThickLargeGap, 60},
      {B::ThinThickThinLargeGap, 60},
      {B::Wave, 15},
      {B::DoubleWave, 15},
      {B::DashDotStroked, 60},
      {B::ThreeDEmboss, 60},
      {B::ThreeDEngrave, 60},
      {B::Inset, 15},
      {B::Outset, 15},
      {B::Disabled, 0},
  };
  for (const Entry& entry : kEntries) {
    auto info = std::make_unique<TdxBorderInfo>();
    info->SetStyle(entry.Style);
    info->SetColor(0xFF000000);
    // Items store model units, so widths set later through SetCurrentItemWidth are compared with
    // and stored as model units too.
    info->SetWidth(AUnitConverter.TwipsToModelUnits(entry.Width));
    FItems.push_back(std::move(info));
  }
}

void TdxBorderInfoRepository::SetCurrentItemIndex(int32_t AValue) {
  if (AValue == FCurrentItemIndex) return;
  FCurrentItemIndex = AValue;
  // Called after the index is stored, so a handler that asks for the index already sees the new
  // one.
  if (OnUpdateUI) OnUpdateUI(this);
}

const TdxBorderInfo& TdxBorderInfoRepository::CurrentItem() const {
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  if (FCurrentItemIndex < 0 || FCurrentItemIndex >= static_cast<int32_t>(FItems.size()))
    throw platform::OutOfRangeException(
        platform::Format(u"List index out of bounds (%d)", {FCurrentItemIndex}));
  return *FItems[static_cast<size_t>(FCurrentItemIndex)];
}

void TdxBorderInfoRepository::SetCurrentItemWidth(int32_t AValue) {
  CurrentItem();  // raises for an index outside the list
  // Fetched again from the list because CurrentItem gives only const access. The edit changes the
  // preset itself, so later lookups by style see the new width.
  TdxBorderInfo& item = *FItems[static_cast<size_t>(FCurrentItemIndex)];
  if (item.Width() == AValue) return;
  item.SetWidth(AValue);
  if (OnUpdateUI) OnUpdateUI(this);
}

void TdxBorderInfoRepository::SetCurrentItemColor(TdxAlphaColor AValue) {
  // Called only for its range check, which must come before the unchecked access below.
  CurrentItem();
  TdxBorderInfo& item = *FItems[static_cast<size_t>(FCurrentItemIndex)];
  if (item.Color() == AValue) return;
  item.SetColor(AValue);
  if (OnUpdateUI) OnUpdateUI(this);
}

// Returns the first match, or -1 for a style without a preset, such as Nil.
int32_t TdxBorderInfoRepository::GetItemIndexByLineStyle(TdxBorderLineStyle AStyle) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Style() == AStyle) return static_cast<int32_t>(i);
  return -1;
}

// The result points into the repository's own item: it must not be deleted and is valid only while
// the repository lives.
const TdxBorderInfo* TdxBorderInfoRepository::GetItemByLineStyle(TdxBorderLineStyle AStyle) const {
  const int32_t index = GetItemIndexByLineStyle(AStyle);
  return index < 0 ? nullptr : FItems[static_cast<size_t>(index)].get();
}

namespace {

// One line object per border style that has a line of its own; made once for the program.
using TdxBorderLineTable = std::array<std::unique_ptr<TdxUnderline>, 192>;

// Slots not filled here stay null, which the lookup relies on to detect a style without its own
// line. The array is indexed by the style's numeric value without a check, so a style added here
// must be below the array size.
TdxBorderLineTable CreateBorderLineTable() {
  using B = TdxBorderLineStyle;
  TdxBorderLineTable table;
  auto at = [&table](B AStyle) -> std::unique_ptr<TdxUnderline>& {
    return table[static_cast<size_t>(AStyle)];
  };
  at(B::Nil) = std::make_unique<TdxNoneUnderline>();
  at(B::None) = std::make_unique<TdxNoneUnderline>();
  at(B::Single) = std::make_unique<TdxUnderlineSingle>();
  at(B::Double) = std::make_unique<TdxUnderlineDouble>();
  at(B::Dotted) = std::make_unique<TdxUnderlineDotted>();
  at(B::Dashed) = std::make_unique<TdxUnderlineDashed>();
  at(B::DotDash) = std::make_unique<TdxUnderlineDashDotted>();
  at(B::DotDotDash) = std::make_unique<TdxUnderlineDashDotDotted>();
  at(B::Wave) = std::make_unique<TdxUnderlineWave>();
  at(B::DoubleWave) = std::make_unique<TdxUnderlineDoubleWave>();
  at(B::DashSmallGap) = std::make_unique<TdxUnderlineDashSmallGap>();
  return table;
}

}  // namespace

TdxUnderline* TdxBorderInfoRepository::GetUnderlineByBorderLineStyle(TdxBorderLineStyle AStyle) {
  // Built on the first call and kept until the program ends. Callers get pointers to these shared
  // objects and must not delete them.
  static const TdxBorderLineTable table = CreateBorderLineTable();
  const size_t index = static_cast<size_t>(AStyle);
  // The size test comes first so that a large style value never indexes past the table. Triple,
  // for example, has no line here and falls through to Single.
  if (index < table.size() && table[index]) return table[index].get();
  return table[static_cast<size_t>(TdxBorderLineStyle::Single)].get();
}
