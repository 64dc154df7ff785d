/*
 * Backs a dialog that creates or edits one conditional formatting rule. The edit helper opens an
 * editing bracket on the collection and keeps up to one working rule per rule type in that same
 * collection, made when first needed. Choosing a type may carry the cell format over, the scale
 * and icon-set helpers change the stops of a rule in place, and the list helpers turn enum values
 * into item keys and back. Saving copies the chosen working rule into the target rule. Destroying
 * the helper takes the working rules out first and then closes the bracket, keeping or cancelling
 * the changes.
 */
#include "spreadsheet/ui/SpreadSheetConditionalFormattingRuleEditHelpers.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"

namespace {

using TRuleType = TdxSpreadSheetConditionalFormattingRuleType;
using TScaleValueType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;

// Class serves as an identity and is compared for equality with a rule's ClassType(). Name is
// dereferenced without a check, so each entry needs one; Description may be null.
struct TRuleTypeEntry {
  TdxSpreadSheetConditionalFormattingRuleClass Class;
  const platform::ResourceString* Name;
  const platform::ResourceString* Description;  // none: no description
};

// A rule class is represented by the address of its factory function. Each T instantiates a
// function of its own, so equal addresses mean the same rule class.
template <typename T>
constexpr TdxSpreadSheetConditionalFormattingRuleClass RuleFactory() {
  return &dxSpreadSheetConditionalFormattingRuleFactory<T>;
}

// An entry's position is the numeric value of its rule type: lookups index by the enum and the
// search casts the index back. Reordering or inserting entries without the same change in the enum
// would give types the wrong class and texts.
const std::array<TRuleTypeEntry, 10>& RuleTypeTable() {
  static const std::array<TRuleTypeEntry, 10> table{{
      {RuleFactory<TdxSpreadSheetConditionalFormattingRuleCellIs>(),
       &sdxConditionalFormattingRuleEditDialogRuleNameCellIs,
       &sdxConditionalFormattingRuleEditDialogRuleDescriptionCellIs},
      {RuleFactory<TdxSpreadSheetConditionalFormattingRuleExpression>(),
       &sdxConditionalFormattingRuleEditDialogRuleNameExpression,
       &sdxConditionalFormattingRuleEditDialogRuleDescriptionExpression},
      {RuleFactory<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(),
       &sdxConditionalFormattingRuleEditDialogRuleNameDuplicateValues, nullptr},
      {RuleFactory<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(),
       &sdxConditionalFormattingRuleEditDialogRuleNameUniqueValues, nullptr},
      {RuleFactory<TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage>(),
       &sdxConditionalFormattingRuleEditDialogRuleNameAboveOrBelowAverage,
       &sdxConditionalFormattingRuleEditDialogRuleDescriptionAboveOrBelowAverage},
      {RuleFactory<TdxSpreadSheetConditionalFormattingRuleTopBottomValues>(),
       &sdxConditionalFormattingRuleEditDialogRuleNameTopBottomValues,
       &sdxConditionalFormattingRuleEditDialogRuleDescriptionTopBottomValues},
      {RuleFactory<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(),
       &sdxConditionalFormattingRuleEditDialogRuleNameTwoColorScale, nullptr},
      {RuleFactory<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(),
       &sdxConditionalFormattingRuleEditDialogRuleNameThreeColorScale, nullptr},
      {RuleFactory<TdxSpreadSheetConditionalFormattingRuleIconSet>(),
       &sdxConditionalFormattingRuleEditDialogRuleNameIconSet,
       &sdxConditionalFormattingRuleEditDialogRuleDescriptionIconSet},
      {RuleFactory<TdxSpreadSheetConditionalFormattingRuleDataBar>(),
       &sdxConditionalFormattingRuleEditDialogRuleNameDataBar, nullptr},
  }};
  return table;
}

const TRuleTypeEntry& RuleTypeEntry(TRuleType AType) {
  // A negative enum value wraps to a huge index here, so the single upper-bound check refuses both
  // ends. The cast back to int32_t restores the readable number for the message.
  const auto index = static_cast<size_t>(AType);
  if (index >= RuleTypeTable().size())
    throw platform::ArgumentOutOfRangeException(u"Invalid rule type " +
                                                platform::IntToStr(static_cast<int32_t>(index)));
  return RuleTypeTable()[index];
}

// A stop takes part in an order check when its value is a fixed kind of number.
bool IsComparableStop(const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* AStop) {
  // Null counts as not comparable, which lets callers pass the missing middle stop of a two-stop
  // scale. Limit values and formulas are left out of the order check as well.
  return AStop != nullptr && AStop->ValueType() != TScaleValueType::cssvtLimitValue &&
         AStop->ValueType() != TScaleValueType::cssvtFormula;
}

// Checks for ascending order with equal neighbours allowed. Skipped stops do not reset the
// comparison: with 10, a formula and 5, the 5 is still measured against 10 and the check fails. An
// empty list, or one with nothing comparable, is in order.
bool StopsInOrder(const std::vector<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop*>& AStops) {
  bool havePrevious = false;
  double previous = 0;
  for (TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* stop : AStops) {
    if (!IsComparableStop(stop)) continue;
    const double value = stop->ActualValue();
    // The comparison below needs a previous value, so a NaN in the first comparable stop would
    // slip through without this test.
    if (std::isnan(value)) return false;
    if (havePrevious && !(value >= previous)) return false;
    previous = value;
    havePrevious = true;
  }
  return true;
}

}  // namespace

TdxSpreadSheetConditionalFormattingRuleClass dxSpreadSheetConditionalFormattingRuleTypeClass(
    TRuleType AType) {
  return RuleTypeEntry(AType).Class;
}

// Matches the exact class through the table. A rule of a class that has no entry yields false and
// leaves AType untouched, so the caller must test the result before using it.
bool dxSpreadSheetConditionalFormattingFindRuleType(
    const TdxSpreadSheetCustomConditionalFormattingRule& ARule, TRuleType& AType) {
  for (size_t i = 0; i < RuleTypeTable().size(); ++i)
    if (RuleTypeTable()[i].Class == ARule.ClassType()) {
      AType = static_cast<TRuleType>(i);
      return true;
    }
  return false;
}

String dxSpreadSheetConditionalFormattingRuleTypeName(TRuleType AType) {
  dxSpreadSheetRegisterUiTexts();
  return platform::GetResourceString(*RuleTypeEntry(AType).Name);
}

String dxSpreadSheetConditionalFormattingRuleTypeDescription(TRuleType AType) {
  dxSpreadSheetRegisterUiTexts();
  const platform::ResourceString* text = RuleTypeEntry(AType).Description;
  // Several types have no description; they give an empty string, while an invalid type throws in
  // RuleTypeEntry.
  return text != nullptr ? platform::GetResourceString(*text) : String();
}

// Rule info

TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo::
    ~TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo() {
  // Goes through the helper's collection, so the rule infos must be destroyed while the helper and
  // its editing bracket still exist. A type that was never looked at has no working rule to
  // remove.
  if (FRulePreview != nullptr) FHelper.ConditionalFormatting().Remove(FRulePreview);
}

// The working rule is created on the first call and kept, so settings made for one type survive a
// switch to another type and back. It is a real member of the collection, placed on the helper's
// selected area, until the info is destroyed.
TdxSpreadSheetCustomConditionalFormattingRule*
TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo::RulePreview() {
  if (FRulePreview == nullptr) {
    FRulePreview = FHelper.ConditionalFormatting().Add(RuleClass());
    FRulePreview->SetArea(FHelper.SelectedArea());
  }
  return FRulePreview;
}

// Asking for the style creates the working rule if there is none yet, so code that cares whether
// one existed must test HasRulePreview() first. AStyle points into that rule, or is null when the
// type has no style.
bool TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo::GetStyle(TdxSpreadSheetCellStyle*& AStyle) {
  auto* styled = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleStyleBased*>(RulePreview());
  AStyle = styled != nullptr ? &styled->Style() : nullptr;
  return styled != nullptr;
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo::DrawPreview(platform::Canvas& ACanvas,
                                                                            const TRect& ARect) {
  RulePreview()->DrawPreview(ACanvas, ARect);
}

// Rule edit helper

TdxSpreadSheetConditionalFormattingRuleEditDialogHelper::
    TdxSpreadSheetConditionalFormattingRuleEditDialogHelper(
        TdxSpreadSheetCustomConditionalFormatting& AConditionalFormatting)
    : FConditionalFormatting(AConditionalFormatting) {
  // The working rules use this area, read once at construction. SaveChanges asks the owner for its
  // selection again when it makes a new rule.
  FSelectedArea = OwnerSelectionArea();
  // One info per type, in enum order. No working rule is added in this loop; RulePreview() does
  // that later, inside the bracket.
  for (int32_t i = 0; i < dxSpreadSheetConditionalFormattingRuleTypeCount; ++i)
    FRuleInfos.push_back(std::make_unique<TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo>(
        *this, static_cast<TRuleType>(i)));
  // Opening the bracket comes last: a constructor that throws never gets its destructor run, so an
  // earlier failure must not leave a bracket open.
  FConditionalFormatting.BeginEditing();
}

TdxSpreadSheetConditionalFormattingRuleEditDialogHelper::
    ~TdxSpreadSheetConditionalFormattingRuleEditDialogHelper() {
  // The working rules leave while the bracket is open, so that a cancelled bracket leaves the
  // collection exactly as it found it.
  try {
    // Both pointers refer to objects owned by FRuleInfos, so they are dropped before those objects
    // are.
    FSelectedRuleInfo = nullptr;
    FLastStyledRuleInfo = nullptr;
    FRuleInfos.clear();
  } catch (...) {
  }
  try {
    // SaveChanges clears FCancelChanges once its copy has gone through; the flag decides here
    // whether the whole bracket is kept or cancelled.
    FConditionalFormatting.EndEditing(FCancelChanges);
  } catch (...) {
  }
}

TRect TdxSpreadSheetConditionalFormattingRuleEditDialogHelper::OwnerSelectionArea() const {
  // A collection without an owner has no selection; the zero rectangle still gives the working
  // rules an area to be set on.
  if (FConditionalFormatting.Owner() == nullptr) return TRect{0, 0, 0, 0};
  return FConditionalFormatting.Owner()->GetSelectionArea();
}

// Moves the selection and hands the cell format to a type opened for the first time. For example,
// from styled type A to a scale and then to styled type B: leaving A records it, leaving the scale
// records nothing, and B starts with A's format. A null AValue clears the selection, after which
// SaveChanges does nothing.
void TdxSpreadSheetConditionalFormattingRuleEditDialogHelper::SetSelectedRuleInfo(
    TdxSpreadSheetConditionalFormattingRuleEditDialogRuleInfo* AValue) {
  if (AValue == FSelectedRuleInfo) return;
  TdxSpreadSheetCellStyle* previous = nullptr;
  if (FSelectedRuleInfo != nullptr && FSelectedRuleInfo->GetStyle(previous))
    FLastStyledRuleInfo = FSelectedRuleInfo;
  // The format comes from the last style-based type, not only from the type just left: a
  // detour over a scale (which has no format) must not lose the format the user designed.
  if (AValue != nullptr && !AValue->HasRulePreview() && FLastStyledRuleInfo != nullptr &&
      FLastStyledRuleInfo != AValue) {
    // The HasRulePreview() test above has to run before GetStyle(next), which creates the rule. A
    // type that already had a working rule keeps its own format and is not overwritten.
    TdxSpreadSheetCellStyle* next = nullptr;
    if (FLastStyledRuleInfo->GetStyle(previous) && AValue->GetStyle(next)) next->Assign(*previous);
  }
  FSelectedRuleInfo = AValue;
}

// ARule is both input and output: null asks for a new rule, and on return it points to the rule
// that holds the result. With no type selected nothing is written and the cancel flag stays as it
// was.
void TdxSpreadSheetConditionalFormattingRuleEditDialogHelper::SaveChanges(
    TdxSpreadSheetCustomConditionalFormattingRule*& ARule) {
  if (FSelectedRuleInfo == nullptr) return;
  TdxSpreadSheetCustomConditionalFormattingRule* preview = FSelectedRuleInfo->RulePreview();
  // The target's areas are copied before the rule can be removed or overwritten below. An edited
  // rule therefore keeps its own areas, even when the current selection covers other cells.
  std::vector<TRect> areas;
  if (ARule != nullptr)
    areas = ARule->Areas().AsVector();
  else
    areas.push_back(OwnerSelectionArea());
  // A rule cannot change its class, so choosing another type replaces the object: the old rule is
  // removed and one of the new class added. Pointers the caller still holds to the old rule must
  // not be used afterwards.
  if (ARule == nullptr || ARule->ClassType() != preview->ClassType()) {
    if (ARule != nullptr) FConditionalFormatting.Remove(ARule);
    ARule = FConditionalFormatting.Add(preview->ClassType());
  }
  // Assignment and areas form one update, and EndUpdate runs even if one of them throws.
  ARule->BeginUpdate();
  platform::TryFinally(
      [&] {
        ARule->Assign(*preview);
        // Setting the areas comes after Assign, so the rule ends up on the saved areas whatever
        // was taken from the working rule, which lies on the helper's selected area.
        ARule->SetAreas(areas);
      },
      [&] { ARule->EndUpdate(); });
  // Reached when the copy did not throw; a failed first save leaves the flag as it was.
  FCancelChanges = false;
}

bool TdxSpreadSheetConditionalFormattingRuleEditDialogHelper::IsExpressionValid(
    TdxSpreadSheetConditionalFormattingExpression* AExpression) const {
  // A missing formula is invalid, and so is an array formula, before any attempt to evaluate it.
  if (AExpression == nullptr || AExpression->IsArrayFormula()) return false;
  // Only a sheet's rules can be evaluated here: elsewhere the formula has no cells to read.
  if (dynamic_cast<TdxSpreadSheetConditionalFormatting*>(&FConditionalFormatting) == nullptr) return true;
  // Validity means more than having no error code: the formula is evaluated, and a result that is
  // itself an error value is refused. A platform exception during evaluation also counts as
  // invalid; other exceptions pass through.
  try {
    if (AExpression->GetActualErrorCode() != TdxSpreadSheetFormulaErrorCode::ecNone) return false;
    return AExpression->Value().Type() != platform::VariantType::Error;
  } catch (const platform::Exception&) {
    return false;
  }
}

bool TdxSpreadSheetConditionalFormattingRuleEditDialogHelper::AreExpressionsValid(
    TdxSpreadSheetConditionalFormattingRuleExpression& ARule) const {
  return IsExpressionValid(ARule.GetFormula(0));
}

bool TdxSpreadSheetConditionalFormattingRuleEditDialogHelper::AreExpressionsValid(
    TdxSpreadSheetConditionalFormattingRuleCellIs& ARule) const {
  using TOperator = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
  if (!IsExpressionValid(ARule.GetFormula(0))) return false;
  // The second formula counts for the two range operators alone, so a leftover bad one does not
  // block, say, a greater-than rule.
  const bool two = ARule.ComparisonOperator() == TOperator::cicoBetween ||
                   ARule.ComparisonOperator() == TOperator::cicoNotBetween;
  return !two || IsExpressionValid(ARule.GetFormula(1));
}

// Scale helper

void TdxSpreadSheetConditionalFormattingRuleEditDialogScaleHelper::Initialize(
    TdxSpreadSheetCustomConditionalFormattingRule* ARule) {
  // Resetting first drops the stops of the previous rule, so a null rule or one of a type without
  // such stops does not keep pointers to them.
  Reset();
  if (auto* three = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleThreeColorScale*>(ARule)) {
    Stops = {three->MinValue(), three->MiddleValue(), three->MaxValue()};
  } else if (auto* two = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleTwoColorScale*>(ARule)) {
    // Positions are fixed: 0 is the minimum, 1 the middle and 2 the maximum. A two-stop rule
    // leaves position 1 null instead of moving the maximum down, and the order check skips that
    // gap.
    Stops = {two->MinValue(), nullptr, two->MaxValue()};
  } else if (auto* bar = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(ARule)) {
    Stops = {bar->MinValue(), nullptr, bar->MaxValue()};
  }
}

TColor TdxSpreadSheetConditionalFormattingRuleEditDialogScaleHelper::GetStopColor(
    TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* AStop) {
  auto* color = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleColorScaleStop*>(AStop);
  // A null stop, or one that carries no colour, reports clDefault.
  return color != nullptr ? color->Color() : clDefault;
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogScaleHelper::SetStopColor(int32_t APosition,
                                                                                TColor AColor) {
  // A position outside 0..2 is ignored, unlike a bad icon-set row, which throws.
  if (APosition < 0 || APosition > 2) return;
  SetStopColor(Stops[static_cast<size_t>(APosition)], AColor);
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogScaleHelper::SetStopColor(
    TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* AStop, TColor AColor) {
  if (auto* color = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleColorScaleStop*>(AStop))
    color->SetColor(AColor);
}

bool TdxSpreadSheetConditionalFormattingRuleEditDialogScaleHelper::AreActualValuesInValidOrder() const {
  // With fixed values 10, 50 and 40 the last pair fails the check; if the middle stop is a
  // formula, 10 and 40 are compared and pass.
  return StopsInOrder({Stops[0], Stops[1], Stops[2]});
}

// Icon-set helper

TdxSpreadSheetConditionalFormattingImageList&
TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::Icons() {
  return GetSharedConditionalFormattingIconSet().Icons();
}

TdxSpreadSheetConditionalFormattingIconSetPresets&
TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::Presets() {
  return GetSharedConditionalFormattingIconSet().Presets();
}

std::vector<TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::TIconStyle>
TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::PopulateIconSets() {
  std::vector<TIconStyle> styles;
  for (int32_t i = 0; i < Presets().Count(); ++i) {
    const TdxSpreadSheetConditionalFormattingIconSetPreset& preset = *Presets().Items(i);
    // Presets without icons are not offered, nor are those in which some position has the icon
    // index -1.
    if (preset.IconIndexCount() == 0 || preset.IndexOf(-1) >= 0) continue;
    // The first number is the position in the list and the second the preset's index; they drift
    // apart after a skipped preset. If preset 1 of 0..3 is skipped, the entries are {0,0}, {1,2}
    // and {2,3}.
    styles.push_back({static_cast<int32_t>(styles.size()), i});
  }
  return styles;
}

// Returns a position in AStyles, not a preset index. SetIconSet expects the preset index, so a
// position has to go through AStyles[i].PresetIndex first. An unknown name, or a preset left out
// of the list, gives -1.
int32_t TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::GetIconSetIndex(
    const std::vector<TIconStyle>& AStyles, const String& APresetName) {
  TdxSpreadSheetConditionalFormattingIconSetPreset* preset = nullptr;
  if (!Presets().FindByName(APresetName, preset)) return -1;
  for (size_t i = 0; i < AStyles.size(); ++i)
    if (Presets().Items(AStyles[i].PresetIndex) == preset) return static_cast<int32_t>(i);
  return -1;
}

// Rebuilds the rows from the rule's stops, highest stop first: with three stops, row 0 is stop 2
// and row 2 is stop 0. Rows hold pointers to the rule's stops, so the rule must outlive them or be
// replaced by another Load. A null rule leaves no rows.
void TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::Load(
    TdxSpreadSheetConditionalFormattingRuleIconSet* ARule) {
  FRule = ARule;
  FRows.clear();
  if (FRule == nullptr) return;
  for (int32_t i = FRule->StopCount() - 1; i >= 0; --i) {
    TRow row;
    row.Stop = FRule->Stops(i);
    LoadRow(row);
    FRows.push_back(row);
  }
  // Runs after the loop because a row's text depends on the row above it and on whether it is the
  // last.
  UpdateRowInfo();
}

// Reads everything back from the stop, so a row shows what the stop actually holds and not what a
// caller passed in.
void TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::LoadRow(TRow& ARow) {
  ARow.IconIndex = ARow.Stop->IconIndex();
  ARow.ComparisonOperator = ARow.Stop->ComparisonOperator();
  ARow.Value = ARow.Stop->Value();
  ARow.ValueType = ARow.Stop->ValueType();
}

// A row is reached when the test of the row above failed, so its text states the opposite of that
// test. With >= 67, >= 33 and a last row, row 1 speaks of less than 67 and row 2 of less than 33.
// If row 0 used > instead, row 1 would speak of less or equal.
void TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::UpdateRowInfo() {
  dxSpreadSheetRegisterUiTexts();
  for (size_t i = 0; i < FRows.size(); ++i) {
    if (i == 0) {
      FRows[i].Info = platform::GetResourceString(sdxConditionalFormattingRuleEditDialogWhenValueIs);
      continue;
    }
    const TRow& above = FRows[i - 1];
    // The last row has no further condition to join on, so it takes the pattern without the "and".
    const bool last = i + 1 == FRows.size();
    const platform::ResourceString* pattern = nullptr;
    if (above.ComparisonOperator == TComparisonOperator::isscoGreaterThan)
      pattern = last ? &sdxConditionalFormattingRuleEditDialogWhenValueLessOrEqual
                     : &sdxConditionalFormattingRuleEditDialogWhenValueLessOrEqualAnd;
    else
      pattern = last ? &sdxConditionalFormattingRuleEditDialogWhenValueLess
                     : &sdxConditionalFormattingRuleEditDialogWhenValueLessAnd;
    // A formula threshold is shown as the general word for a formula, not as its text; an empty or
    // null value leaves the place blank.
    const String threshold =
        above.ValueType == TValueType::cssvtFormula
            ? platform::GetResourceString(sdxConditionalFormattingRuleEditDialogScaleValueTypeFormula)
            : (above.Value.IsEmpty() || above.Value.IsNull() ? String() : above.Value.ToString());
    FRows[i].Info = platform::Format(platform::GetResourceString(*pattern), {threshold});
  }
}

// Also throws for every index when no rule is loaded, which is why the row setters need no null
// check on FRule. The reference is valid until Load rebuilds the rows.
TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::TRow&
TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::RowAt(int32_t ARow) {
  if (ARow < 0 || ARow >= static_cast<int32_t>(FRows.size()))
    throw platform::ArgumentOutOfRangeException(u"List index out of bounds (" + platform::IntToStr(ARow) +
                                                u")");
  return FRows[static_cast<size_t>(ARow)];
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::SetIconSet(int32_t APresetIndex) {
  if (FRule == nullptr || APresetIndex < 0 || APresetIndex >= Presets().Count()) return;
  FRule->SetPresetName(Presets().Items(APresetIndex)->Name());
  // The rows cache stop pointers and values, so they are built again after the preset changes.
  Load(FRule);
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::SetReverseIconOrder(bool AValue) {
  if (FRule == nullptr) return;
  FRule->SetOrder(AValue ? TdxSpreadSheetConditionalFormattingRuleIconSetOrder::isioReversed
                         : TdxSpreadSheetConditionalFormattingRuleIconSetOrder::isioNormal);
  Load(FRule);
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::SetShowIconsOnly(bool AValue) {
  // The rule stores the opposite flag, whether the value is shown, hence the negation.
  if (FRule != nullptr) FRule->SetShowValue(!AValue);
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::SetComparisonOperator(
    int32_t ARow, TComparisonOperator AValue) {
  TRow& row = RowAt(ARow);
  row.Stop->SetComparisonOperator(AValue);
  LoadRow(row);
  // All texts are renewed because the operator of this row is worded in the row below it.
  UpdateRowInfo();
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::SetIconIndex(int32_t ARow,
                                                                                  int32_t AIconIndex) {
  TRow& row = RowAt(ARow);
  row.Stop->SetIconIndex(AIconIndex);
  // No row text depends on the icon, so refreshing this one field is enough.
  row.IconIndex = row.Stop->IconIndex();
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::SetStopValue(
    int32_t ARow, const platform::Variant& AValue) {
  TRow& row = RowAt(ARow);
  // If the stop refuses the value with an exception, the row is still reloaded and shows what the
  // stop really holds.
  platform::TryFinally([&] { row.Stop->SetValue(AValue); },
                       [&] {
                         LoadRow(row);
                         UpdateRowInfo();
                       });
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::SetStopValueType(int32_t ARow,
                                                                                      TValueType AValue) {
  TRow& row = RowAt(ARow);
  row.Stop->SetValueType(AValue);
  LoadRow(row);
  // Switching to or from a formula changes how the row below words its threshold.
  UpdateRowInfo();
}

// Stop 0 is left out: it belongs to the last row, whose threshold no row text uses. With stops at
// 0, 33 and 67, the values 33 and 67 are compared. Without a rule there is nothing out of order.
bool TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::AreActualValuesInValidOrder() const {
  if (FRule == nullptr) return true;
  std::vector<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop*> stops;
  for (int32_t i = 1; i < FRule->StopCount(); ++i) stops.push_back(FRule->Stops(i));
  return StopsInOrder(stops);
}

// Lists

std::vector<TdxSpreadSheetConditionalFormattingListItem>
TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper::PopulateCellIsOperators() {
  RegisterSpreadSheetCoreTexts();
  using TOperator = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
  std::vector<TdxSpreadSheetConditionalFormattingListItem> items;
  // Relies on the operators being numbered from 0 without gaps and cicoNotEqual being the last;
  // the number doubles as the item's key.
  for (int32_t i = 0; i <= static_cast<int32_t>(TOperator::cicoNotEqual); ++i)
    items.push_back({GetCellIsComparisonOperatorText(static_cast<TOperator>(i)), i});
  return items;
}

std::vector<TdxSpreadSheetConditionalFormattingListItem>
TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper::PopulateTopBottomDirections() {
  RegisterSpreadSheetCoreTexts();
  // The texts are patterns with a place for the value; filling it with an empty string leaves the
  // bare direction.
  return {
      {platform::Format(platform::GetResourceString(sdxConditionalFormattingTopValues), {String()}), 0},
      {platform::Format(platform::GetResourceString(sdxConditionalFormattingBottomValues), {String()}), 1}};
}

std::vector<TdxSpreadSheetConditionalFormattingListItem>
TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper::PopulateAboveOrBelowAverageOperators() {
  RegisterSpreadSheetCoreTexts();
  // The display order differs from the key order on purpose of the keys' meaning: a key is the
  // operator's number, so selections must go by key and not by list position.
  std::vector<TdxSpreadSheetConditionalFormattingListItem> items{
      {platform::GetResourceString(sdxConditionalFormattingAboveAverage), 0},
      {platform::GetResourceString(sdxConditionalFormattingBelowAverage), 2},
      {platform::GetResourceString(sdxConditionalFormattingAboveOrEqualAverage), 1},
      {platform::GetResourceString(sdxConditionalFormattingBelowOrEqualAverage), 3},
  };
  // Deviation items pack operator and level into one key: the sign gives the side and the tens
  // give the level. Two deviations above is 20, two below is -20, clear of the plain keys 0..3.
  for (int32_t level = 1; level <= 3; ++level) {
    items.push_back(
        {platform::Format(
             platform::GetResourceString(sdxConditionalFormattingAboveAverageOnStandardDeviation), {level}),
         level * 10});
    items.push_back(
        {platform::Format(
             platform::GetResourceString(sdxConditionalFormattingBelowAverageOnStandardDeviation), {level}),
         -level * 10});
  }
  return items;
}

int32_t TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper::LoadAboveOrBelowAverageRuleInfo(
    const TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage& ARule) {
  using TOperator = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator;
  // The inverse of SaveAboveOrBelowAverageRuleInfo: level 3 below average gives -30. A level the
  // list does not offer, such as 4, still gives a key, 40, that matches no item.
  switch (ARule.ComparisonOperator()) {
    case TOperator::abacoAboveAverageOnStandardDeviation:
      return ARule.StandardDeviationLevel() * 10;
    case TOperator::abacoBelowAverageOnStandardDeviation:
      return ARule.StandardDeviationLevel() * -10;
    default:
      return static_cast<int32_t>(ARule.ComparisonOperator());
  }
}

void TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper::SaveAboveOrBelowAverageRuleInfo(
    int32_t AKey, TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage& ARule) {
  using TOperator = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator;
  // Keys 0..3 are the plain operators; 4..9 name nothing the list offers and are refused rather
  // than cast into operators that need a deviation level.
  if (AKey >= 0 && AKey <= static_cast<int32_t>(TOperator::abacoBelowOrEqualAverage)) {
    ARule.SetComparisonOperator(static_cast<TOperator>(AKey));
    return;
  }
  // The same refusal covers -1..-9, which would otherwise give a deviation level of 0.
  if (AKey > -10 && AKey < 10) return;
  // Operator and level belong together, so both are set within one update, closed even on an
  // exception.
  ARule.BeginUpdate();
  platform::TryFinally(
      [&] {
        ARule.SetComparisonOperator(AKey < 0 ? TOperator::abacoBelowAverageOnStandardDeviation
                                             : TOperator::abacoAboveAverageOnStandardDeviation);
        ARule.SetStandardDeviationLevel(std::abs(AKey) / 10);
      },
      [&] { ARule.EndUpdate(); });
}

std::vector<TdxSpreadSheetConditionalFormattingListItem>
TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper::PopulateScaleStopTypes(int32_t APosition) {
  dxSpreadSheetRegisterUiTexts();
  std::vector<TdxSpreadSheetConditionalFormattingListItem> items;
  // Key 0 is worded by the end the stop stands at, lowest or highest; the middle stop gets no such
  // item.
  if (APosition == 0)
    items.push_back(
        {platform::GetResourceString(sdxConditionalFormattingRuleEditDialogScaleValueTypeLowestValue), 0});
  else if (APosition == 2)
    items.push_back(
        {platform::GetResourceString(sdxConditionalFormattingRuleEditDialogScaleValueTypeHighestValue), 0});
  // Expects the other value types to run from 1 to cssvtPercentile without gaps.
  for (int32_t type = 1; type <= static_cast<int32_t>(TScaleValueType::cssvtPercentile); ++type)
    items.push_back({GetScaleStopValueTypeText(static_cast<TScaleValueType>(type)), type});
  return items;
}

String TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper::GetScaleStopValueTypeText(
    TScaleValueType AType) {
  dxSpreadSheetRegisterUiTexts();
  switch (AType) {
    case TScaleValueType::cssvtValue:
      return platform::GetResourceString(sdxConditionalFormattingRuleEditDialogScaleValueTypeValue);
    case TScaleValueType::cssvtPercent:
      return platform::GetResourceString(sdxConditionalFormattingRuleEditDialogScaleValueTypePercent);
    case TScaleValueType::cssvtFormula:
      return platform::GetResourceString(sdxConditionalFormattingRuleEditDialogScaleValueTypeFormula);
    case TScaleValueType::cssvtPercentile:
      return platform::GetResourceString(sdxConditionalFormattingRuleEditDialogScaleValueTypePercentile);
    // The limit type lands here and gets an empty text, since its wording depends on the stop's
    // position, which this method does not know.
    default:
      return String();
  }
}

String TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper::GetCellIsComparisonOperatorText(
    TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator AValue) {
  using TOperator = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
  // Indexed by the operator's number, so the order must follow the enum.
  static const platform::ResourceString* const texts[] = {
      &sdxConditionalFormattingCellIsRuleComparisonOperatorBetween,
      &sdxConditionalFormattingCellIsRuleComparisonOperatorEqual,
      &sdxConditionalFormattingCellIsRuleComparisonOperatorGreaterThan,
      &sdxConditionalFormattingCellIsRuleComparisonOperatorGreaterThanOrEqual,
      &sdxConditionalFormattingCellIsRuleComparisonOperatorLessThan,
      &sdxConditionalFormattingCellIsRuleComparisonOperatorLessThanOrEqual,
      &sdxConditionalFormattingCellIsRuleComparisonOperatorNotBetween,
      &sdxConditionalFormattingCellIsRuleComparisonOperatorNotEqual,
  };
  const auto index = static_cast<size_t>(AValue);
  // Unlike RuleTypeEntry, an invalid value gives an empty text instead of an exception; a negative
  // one wraps to a large index and is caught too.
  if (index > static_cast<size_t>(TOperator::cicoNotEqual)) return String();
  return platform::GetResourceString(*texts[index]);
}
