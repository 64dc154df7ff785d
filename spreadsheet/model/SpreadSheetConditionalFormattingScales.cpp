/*
 * Implements conditional formatting rules that place a cell's number on a scale of stops and turn
 * the result into a blended background colour or a data bar. A stop holds a typed value (limit,
 * number, percentage, percentile or formula), and the owning rule resolves it to a plain number in
 * the data's own units. Edits to stops and rules end in the rule's Changed, which marks those
 * numbers stale, and EnsureActualValues recomputes them on the next use. Painting code must
 * therefore call EnsureActualValues before it reads StopActualValue. Streams carry no stop count
 * or field names, so each load method has to read exactly what its save counterpart wrote, in the
 * same order.
 */
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"

using VT = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;

namespace {

[[noreturn]] void RaiseScaleCorrupted() {
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

// Turns a failed conversion into 0 so that a text or error result gives a usable threshold instead
// of aborting the whole calculation. Only platform exceptions are absorbed; others pass through.
double ToDoubleOrZero(const platform::Variant& AValue) {
  try {
    return AValue.ToDouble();
  } catch (const platform::Exception&) {
    return 0;
  }
}

// The clamp runs on the 64-bit value before the narrowing cast, so large numbers cannot wrap into
// the valid range: 150 gives 100, -5 gives 0, and 4294967346 gives 100 rather than 50.
int32_t ToPercentOrZero(const platform::Variant& AValue) {
  try {
    return static_cast<int32_t>(std::clamp<int64_t>(AValue.ToInt64(), 0, 100));
  } catch (const platform::Exception&) {
    return 0;
  }
}

// Runs a change to a stop inside the owning rule's update bracket. Setters called from the body
// open brackets of their own, so these nest.
template <typename TBody>
void InBracket(TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop, TBody&& ABody) {
  // Kept outside the TryFinally so that a BeginUpdate that throws is not answered by an EndUpdate.
  AStop.BeginUpdate();
  platform::TryFinally(std::forward<TBody>(ABody), [&] { AStop.EndUpdate(); });
}

}  // namespace

// A zero divisor yields -1 instead of a division error. The callers here pass 100 or a stop count
// less one that they have checked to be at least 1, so they do not meet that case. Example: 1 *
// 100 / 8 is 12.5 and gives 13.
int32_t dxSpreadSheetScaleMulDiv(int64_t AValue, int64_t AMultiplier, int64_t ADivisor) {
  return ADivisor == 0 ? -1 : platform::MulDivHalfAway(AValue, AMultiplier, ADivisor);
}

// --- stop --------------------------------------------------------------------------------------

TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::
    ~TdxSpreadSheetConditionalFormattingRuleCustomScaleStop() = default;

// Searches the owner's list by address, so the index is not stored and stays right as stops come
// and go. The result is -1 while the stop is not in the list, as between CreateStop and the
// push_back in AddStop.
int32_t TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::Index() const {
  for (int32_t i = 0; i < FOwner->StopCount(); ++i)
    if (FOwner->FStops[static_cast<size_t>(i)].get() == this) return i;
  return -1;
}

void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::BeginUpdate() { FOwner->BeginUpdate(); }
void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::EndUpdate() { FOwner->EndUpdate(); }
void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::Changed() { FOwner->Changed(); }

// Example: with three stops the middle one gets 1 * 100 / 2 = 50; with four the inner ones get 33
// and 67. A lone stop gets 0, which also keeps the divisor from being zero, and a stop that is not
// in the list counts as the first.
int32_t TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::DefaultPercent() const {
  const int32_t count = FOwner->StopCount();
  return count > 1 ? dxSpreadSheetScaleMulDiv(std::max(Index(), 0), 100, count - 1) : 0;
}

// Writes the fields directly and notifies nobody, so callers must call Changed themselves.
// FValueType has to be set beforehand because it selects the default. A percentage is worked out
// from the stop count at this moment and is not revised when stops are added later.
void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::InitializeValue() {
  FValueAsExpression.reset();
  switch (FValueType) {
    case VT::cssvtLimitValue:
      FValue = platform::Variant(platform::VariantNull{});
      break;
    case VT::cssvtValue:
      FValue = platform::Variant(0.0);
      break;
    case VT::cssvtFormula:
      FValue = platform::Variant(String());
      break;
    case VT::cssvtPercent:
    case VT::cssvtPercentile:
      FValue = platform::Variant(DefaultPercent());
      break;
  }
}

// Brings a value into the form that its stop type stores, before SetValue compares it with the
// current one. Limit stops accept whatever they are given, since CalculateStopActualValue does not
// read their value.
void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::ValidateValue(platform::Variant& AValue) const {
  switch (FValueType) {
    case VT::cssvtValue:
      AValue = platform::Variant(ToDoubleOrZero(AValue));
      break;
    case VT::cssvtPercent:
    case VT::cssvtPercentile:
      AValue = platform::Variant(ToPercentOrZero(AValue));
      break;
    case VT::cssvtFormula: {
      // Null and empty variants are treated as empty text rather than converted. The text then
      // gets its leading sign: SUM(A1) becomes =SUM(A1), and empty text becomes a lone =.
      String text = AValue.IsNull() || AValue.IsEmpty() ? String() : AValue.ToString();
      if (text.empty() || text.front() != u'=') text.insert(text.begin(), u'=');
      AValue = platform::Variant(std::move(text));
      break;
    }
    case VT::cssvtLimitValue:
      break;
  }
}

void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::SetValueType(TValueType AValue) {
  // Runs before the comparison so that a derived stop can replace a requested type; if the
  // replacement equals the current type, nothing changes and the value is kept.
  AdjustValueType(AValue);
  if (AValue == FValueType) return;
  InBracket(*this, [&] {
    FValueAsExpression.reset();
    FValueType = AValue;
    // Must follow the assignment of FValueType, which decides the default. The earlier value is
    // lost even where both types could hold it, for example from percent to percentile.
    InitializeValue();
    Changed();
  });
}

// Once a formula has been parsed, its text comes from the expression and not from FValue. FValue
// is the fallback when there is no expression, such as right after a switch to the formula type or
// after a parse that failed.
platform::Variant TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::Value() const {
  if (FValueType == VT::cssvtFormula && FValueAsExpression)
    return platform::Variant(FValueAsExpression->AsText());
  return FValue;
}

void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::SetValue(const platform::Variant& AValue) {
  platform::Variant value = AValue;
  ValidateValue(value);
  // The comparison uses the normalised value, so giving 150 to a percent stop that already holds
  // 100 does nothing and sends no notification. The variant types are compared as well, so an
  // equal value of another type still counts as a change.
  if (value.Type() == Value().Type() && value == Value()) return;
  InBracket(*this, [&] {
    // The old expression goes first. If Parse below throws, the stop then holds the new text
    // without a formula, instead of new text beside an outdated expression, and it evaluates to 0.
    FValueAsExpression.reset();
    FValue = value;
    Changed();
    // Stop formulas keep the sheet's first cell as their anchor.
    if (FValueType == VT::cssvtFormula)
      FValueAsExpression =
          TdxSpreadSheetConditionalFormattingExpression::Parse(FOwner->Owner(), value.AsString(), 0, 0);
  });
}

// May recompute every stop of the rule, not just this one, because the stops share a single dirty
// flag.
double TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::ActualValue() {
  FOwner->EnsureActualValues();
  return FActualValue;
}

// The outer bracket spans the separate ones that SetValueType, SetValue and any derived DoAssign
// open.
void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::Assign(
    const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& ASource) {
  if (&ASource == this) return;
  InBracket(*this, [&] { DoAssign(ASource); });
}

void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::DoAssign(
    const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& ASource) {
  // The type must be set before the value: SetValueType resets the value, and SetValue normalises
  // according to the type. The formula travels as text and is parsed again for this stop's own
  // rule, so the two stops share no expression.
  SetValueType(ASource.FValueType);
  SetValue(ASource.Value());
}

// Reads the type, then the value. An unknown type number is rejected before the cast, and both
// items are read before the stop is changed.
void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::DoLoadFromStream(TcxReader& AReader) {
  const int32_t type = AReader.ReadInteger();
  if (type < 0 || type > static_cast<int32_t>(VT::cssvtPercentile)) RaiseScaleCorrupted();
  // Read even for limit stops, because DoSaveToStream writes a value for every type and skipping
  // it would shift all later reads.
  const platform::Variant value = AReader.ReadVariant();
  SetValueType(static_cast<TValueType>(type));
  if (FValueType != VT::cssvtLimitValue) SetValue(value);
}

// Formula stops are stored as text through Value(), which DoLoadFromStream parses again.
void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::DoSaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteInteger(static_cast<int32_t>(FValueType));
  AWriter.WriteVariant(Value());
}

String TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::GetObjectName() const {
  return FOwner->GetStopName(*this);
}

void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::GetProperties(
    std::vector<String>& AProperties) const {
  // ValueType is listed before Value on purpose of order: setting the type resets the value, so
  // restoring the two the other way round would lose the value.
  AProperties.emplace_back(u"ValueType");
  AProperties.emplace_back(u"Value");
}

platform::Variant TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::GetPropertyValue(
    const String& AName) const {
  if (AName == u"ValueType") return platform::Variant(static_cast<int32_t>(FValueType));
  if (AName == u"Value") return Value();
  return platform::Variant(platform::VariantNull{});
}

// Type numbers outside the enumeration are moved to the nearest valid one, whereas the stream
// loader raises an error for them. Names that are not recognised are ignored.
void TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::SetPropertyValue(
    const String& AName, const platform::Variant& AValue) {
  if (AName == u"ValueType")
    SetValueType(static_cast<TValueType>(
        std::clamp<int64_t>(AValue.ToInt64(), 0, static_cast<int64_t>(VT::cssvtPercentile))));
  else if (AName == u"Value")
    SetValue(AValue);
}

void TdxSpreadSheetConditionalFormattingRuleColorScaleStop::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  InBracket(*this, [&] {
    FColor = AValue;
    Changed();
  });
}

void TdxSpreadSheetConditionalFormattingRuleColorScaleStop::DoAssign(
    const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& ASource) {
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::DoAssign(ASource);
  // The source may be a plain stop without a colour; in that case the type and value are copied
  // and this stop keeps its own colour.
  if (const auto* source =
          dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleColorScaleStop*>(&ASource))
    SetColor(source->FColor);
}

// The colour follows the base fields in the stream, so the inherited load has to run first.
void TdxSpreadSheetConditionalFormattingRuleColorScaleStop::DoLoadFromStream(TcxReader& AReader) {
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::DoLoadFromStream(AReader);
  SetColor(AReader.ReadInteger());
}

void TdxSpreadSheetConditionalFormattingRuleColorScaleStop::DoSaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::DoSaveToStream(AWriter);
  AWriter.WriteInteger(FColor);
}

void TdxSpreadSheetConditionalFormattingRuleColorScaleStop::GetProperties(
    std::vector<String>& AProperties) const {
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::GetProperties(AProperties);
  AProperties.emplace_back(u"Color");
}

platform::Variant TdxSpreadSheetConditionalFormattingRuleColorScaleStop::GetPropertyValue(
    const String& AName) const {
  if (AName == u"Color") return platform::Variant(FColor);
  return TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::GetPropertyValue(AName);
}

void TdxSpreadSheetConditionalFormattingRuleColorScaleStop::SetPropertyValue(
    const String& AName, const platform::Variant& AValue) {
  if (AName == u"Color")
    SetColor(static_cast<TColor>(AValue.ToInt64()));
  else
    TdxSpreadSheetConditionalFormattingRuleCustomScaleStop::SetPropertyValue(AName, AValue);
}

// --- scale -------------------------------------------------------------------------------------

TdxSpreadSheetConditionalFormattingRuleCustomScale::~TdxSpreadSheetConditionalFormattingRuleCustomScale() =
    default;

// The returned pointer stays owned by the rule. It becomes invalid when the stop is removed or
// when the rule is assigned from another of the same class, which rebuilds the list.
TdxSpreadSheetConditionalFormattingRuleCustomScaleStop*
TdxSpreadSheetConditionalFormattingRuleCustomScale::GetStop(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= StopCount())
    throw platform::ArgumentOutOfRangeException(u"List index out of bounds (" + platform::IntToStr(AIndex) +
                                                u")");
  return FStops[static_cast<size_t>(AIndex)].get();
}

// Relies on the virtual CreateStop, so the concrete constructors call it rather than the
// constructor of this class, where CreateStop is still pure virtual.
TdxSpreadSheetConditionalFormattingRuleCustomScaleStop*
TdxSpreadSheetConditionalFormattingRuleCustomScale::AddStop() {
  TdxSpreadSheetConditionalFormattingRuleCustomScaleStop* result = nullptr;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop> stop = CreateStop();
        stop->FValueType = stop->GetDefaultValueType();
        result = stop.get();
        // The stop joins the list before InitializeValue runs, because a default percentage
        // depends on its index and on the new stop count. The raw pointer stays valid when the
        // vector grows, since only the owning pointers move.
        FStops.push_back(std::move(stop));
        result->InitializeValue();
        Changed();
      },
      [&] { EndUpdate(); });
  return result;
}

// Destroys the stop, so pointers to it obtained earlier become invalid. An empty list is left
// alone and causes no notification.
void TdxSpreadSheetConditionalFormattingRuleCustomScale::DeleteLastStop() {
  if (FStops.empty()) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FStops.pop_back();
        Changed();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetConditionalFormattingRuleCustomScale::Changed() {
  // Set before the inherited notification, so that anything reading ActualValue in response gets
  // recomputed numbers and not the old ones.
  FCacheIsDirty = true;
  TdxSpreadSheetConditionalFormattingCustomRule::Changed();
}

// Percentile and formula stops make this false. A rule without stops gives true here and false in
// DependsOnAnyCell.
bool TdxSpreadSheetConditionalFormattingRuleCustomScale::DependsOnMinMaxOnly() const {
  return std::all_of(FStops.begin(), FStops.end(), [](const auto& AStop) {
    return AStop->FValueType == VT::cssvtLimitValue || AStop->FValueType == VT::cssvtValue ||
           AStop->FValueType == VT::cssvtPercent;
  });
}

bool TdxSpreadSheetConditionalFormattingRuleCustomScale::DependsOnAnyCell() const {
  return std::any_of(FStops.begin(), FStops.end(),
                     [](const auto& AStop) { return AStop->FValueType == VT::cssvtFormula; });
}

// Lazy recalculation for all stops at once. The flag is cleared only after CalculateActualValues
// returns, so an exception leaves the cache dirty and the next call tries again.
void TdxSpreadSheetConditionalFormattingRuleCustomScale::EnsureActualValues() {
  if (!FCacheIsDirty) return;
  CalculateActualValues();
  FCacheIsDirty = false;
}

// ALimitValue matters only to limit stops; the caller passes the minimum or maximum that suits the
// stop's position. Percentages and percentiles are resolved by the area info. With values running
// from 0 to 200, a stop of the number type set to 50 stays 50 whatever the data holds.
double TdxSpreadSheetConditionalFormattingRuleCustomScale::CalculateStopActualValue(
    TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop, double ALimitValue) {
  switch (AStop.FValueType) {
    case VT::cssvtLimitValue:
      return ALimitValue;
    case VT::cssvtValue:
      return ToDoubleOrZero(AStop.FValue);
    case VT::cssvtPercent:
      return GetAreaInfo()->GetLimitValueForPercent(ToPercentOrZero(AStop.FValue));
    case VT::cssvtPercentile:
      return GetAreaInfo()->GetLimitValueForPercentile(ToPercentOrZero(AStop.FValue));
    case VT::cssvtFormula:
      // A formula without an expression, or with a result that is not a number, counts as 0.
      return AStop.FValueAsExpression ? ToDoubleOrZero(AStop.FValueAsExpression->Value()) : 0;
  }
  return 0;
}

String TdxSpreadSheetConditionalFormattingRuleCustomScale::GetStopName(
    const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop) const {
  return platform::Format(u"Stop%d", {AStop.Index()});
}

// Depends on the position alone, so it is the same for all scale classes, while GetStopName may be
// overridden with names such as MinValue.
String TdxSpreadSheetConditionalFormattingRuleCustomScale::GetStoredChildName(int32_t AIndex) const {
  return platform::Format(u"Stop%d", {AIndex});
}

// Accepts either name of a stop, so on a two-colour scale both Stop0 and MinValue find the first
// one. The comparison is exact, and an unknown name gives null.
TdxSpreadSheetConditionalFormattingRuleCustomScaleStop*
TdxSpreadSheetConditionalFormattingRuleCustomScale::FindStoredChild(const String& AName) const {
  for (int32_t i = 0; i < StopCount(); ++i)
    if (GetStoredChildName(i) == AName || GetStopName(*FStops[static_cast<size_t>(i)]) == AName)
      return FStops[static_cast<size_t>(i)].get();
  return nullptr;
}

void TdxSpreadSheetConditionalFormattingRuleCustomScale::DoAssign(
    const TdxSpreadSheetCustomConditionalFormattingRule& ASource) {
  TdxSpreadSheetConditionalFormattingCustomRule::DoAssign(ASource);
  // Stops are copied only between rules of exactly the same class, which also makes the downcast
  // valid. From a three-colour to a two-colour scale only the inherited settings are taken over,
  // and the stops stay as they are.
  if (typeid(ASource) != typeid(*this)) return;
  const auto& source = static_cast<const TdxSpreadSheetConditionalFormattingRuleCustomScale&>(ASource);
  FStops.clear();
  // New stops are created and filled rather than moved, so each one belongs to this rule and has
  // its formula parsed for this rule's owner.
  for (const auto& stop : source.FStops) AddStop()->Assign(*stop);
  // Needed when the source has no stops: the list was emptied above and no AddStop call has
  // reported it.
  Changed();
}

// ACount must not exceed StopCount(), as the vector is indexed without a check. Existing stops are
// overwritten and none are created.
void TdxSpreadSheetConditionalFormattingRuleCustomScale::LoadStopsFromStream(TcxReader& AReader,
                                                                             int32_t ACount) {
  for (int32_t i = 0; i < ACount; ++i) FStops[static_cast<size_t>(i)]->DoLoadFromStream(AReader);
}

void TdxSpreadSheetConditionalFormattingRuleCustomScale::SaveStopsToStream(TcxWriter& AWriter) const {
  for (const auto& stop : FStops) stop->DoSaveToStream(AWriter);
}

void TdxSpreadSheetConditionalFormattingRuleCustomScale::DoLoadFromStream(TcxReader& AReader,
                                                                          int64_t ARecordEnd) {
  TdxSpreadSheetConditionalFormattingCustomRule::DoLoadFromStream(AReader, ARecordEnd);
  // The number of stops comes from the rule's constructor, not from the stream, so changing how
  // many stops a class creates also changes its stored layout.
  LoadStopsFromStream(AReader, StopCount());
}

void TdxSpreadSheetConditionalFormattingRuleCustomScale::DoSaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetConditionalFormattingCustomRule::DoSaveToStream(AWriter);
  SaveStopsToStream(AWriter);
}

// --- colour scales -----------------------------------------------------------------------------

std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop>
TdxSpreadSheetConditionalFormattingRuleCustomColorScale::CreateStop() {
  return std::make_unique<TdxSpreadSheetConditionalFormattingRuleColorScaleStop>(this);
}

// Values at or beyond the first and last stops take those stops' colours, and values between are
// blended channel by channel. The pairs are tried in order, so the first one enclosing the value
// wins.
TColor TdxSpreadSheetConditionalFormattingRuleCustomColorScale::CalculateColor(double AValue) {
  EnsureActualValues();
  const int32_t count = StopCount();
  if (count == 0) return clNone;
  if (AValue <= StopActualValue(0)) return ColorStop(0)->Color();
  if (AValue >= StopActualValue(count - 1)) return ColorStop(count - 1)->Color();
  for (int32_t i = 0; i + 1 < count; ++i) {
    const double a = StopActualValue(i), b = StopActualValue(i + 1);
    if (!(a <= AValue && AValue <= b)) continue;
    // Two stops at practically the same value would make the division below blow up, so the lower
    // stop's colour is used.
    if (std::fabs(b - a) <= 1e-12) return ColorStop(i)->Color();
    // The weight is the lower stop's share in whole percent. With stops at 0 and 200, a value of
    // 50 gives 100 - 25 = 75, so the colour is 75% lower stop and 25% upper stop.
    const int64_t weight = platform::RoundHalfEven(100 - (AValue - a) * 100 / (b - a));
    const uint32_t from = static_cast<uint32_t>(ColorStop(i)->Color());
    const uint32_t to = static_cast<uint32_t>(ColorStop(i + 1)->Color());
    TColor result = 0;
    for (int shift : {0, 8, 16}) {
      // The two parts are rounded separately and can add up to more than a byte: 255 at 50% gives
      // 128 twice, 256 in total. Without the limit of 255 the extra bit would spill into the next
      // channel.
      const int64_t channel = dxSpreadSheetScaleMulDiv((to >> shift) & 0xFF, 100 - weight, 100) +
                              dxSpreadSheetScaleMulDiv((from >> shift) & 0xFF, weight, 100);
      result |= static_cast<TColor>(std::min<int64_t>(channel, 255) << shift);
    }
    return result;
  }
  return clNone;
}

bool TdxSpreadSheetConditionalFormattingRuleCustomColorScale::IsMatch(int32_t, int32_t,
                                                                      TdxSpreadSheetCell* ACell) {
  return IsNumericCell(ACell) && StopCount() > 0;
}

// Reads the cell without a null check, so it must be called only for cells that IsMatch accepted.
// A result of clNone leaves the background set so far untouched.
void TdxSpreadSheetConditionalFormattingRuleCustomColorScale::ApplyToCellStyle(
    TdxSpreadSheetCellDisplayStyle& AStyle, int32_t, int32_t, TdxSpreadSheetCell* ACell) {
  const TColor color = CalculateColor(ACell->AsFloat());
  if (color != clNone) AStyle.Brush().SetBackgroundColor(color);
}

void TdxSpreadSheetConditionalFormattingRuleCustomColorScale::DrawPreview(platform::Canvas& ACanvas,
                                                                          const TRect& ARect) {
  const int32_t count = StopCount();
  if (count < 2 || ARect.IsEmpty()) return;
  // The stops at even steps across the rectangle, each pair blended between them.
  const int32_t width = ARect.Width();
  // Each edge is computed from the full width instead of adding up a rounded step, so neighbouring
  // segments meet exactly and the last one ends at the right edge. With a width of 101 and three
  // stops, the segments are 0 to 51 and 51 to 101.
  for (int32_t i = 0; i + 1 < count; ++i) {
    const int32_t left = ARect.Left + dxSpreadSheetScaleMulDiv(width, i, count - 1);
    const int32_t right = ARect.Left + dxSpreadSheetScaleMulDiv(width, i + 1, count - 1);
    dxSpreadSheetFillHorizontalGradient(ACanvas, TRect{left, ARect.Top, right, ARect.Bottom},
                                        dxSpreadSheetColorToArgb(ColorStop(i)->Color()),
                                        dxSpreadSheetColorToArgb(ColorStop(i + 1)->Color()));
  }
}

String TdxSpreadSheetConditionalFormattingRuleCustomColorScale::GetDetails() const {
  return platform::GetResourceString(sdxConditionalFormattingColorScale);
}

TdxSpreadSheetConditionalFormattingRuleTwoColorScale::TdxSpreadSheetConditionalFormattingRuleTwoColorScale(
    TdxSpreadSheetCustomConditionalFormatting* AOwner)
    : TdxSpreadSheetConditionalFormattingRuleCustomColorScale(AOwner) {
  AddStop();
  AddStop();
}

// Resolves both stops against the area's extremes. It is reached through EnsureActualValues, which
// manages the dirty flag.
void TdxSpreadSheetConditionalFormattingRuleTwoColorScale::CalculateActualValues() {
  TdxSpreadSheetConditionalFormattingAreaInfo& info = *GetAreaInfo();
  SetStopActualValue(0, info.MinValue());
  SetStopActualValue(1, info.MaxValue());
}

String TdxSpreadSheetConditionalFormattingRuleTwoColorScale::GetStopName(
    const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop) const {
  switch (AStop.Index()) {
    case 0:
      return u"MinValue";
    case 1:
      return u"MaxValue";
    default:
      return TdxSpreadSheetConditionalFormattingRuleCustomColorScale::GetStopName(AStop);
  }
}

TdxSpreadSheetConditionalFormattingRuleThreeColorScale::
    TdxSpreadSheetConditionalFormattingRuleThreeColorScale(TdxSpreadSheetCustomConditionalFormatting* AOwner)
    : TdxSpreadSheetConditionalFormattingRuleCustomColorScale(AOwner) {
  AddStop();
  AddStop();
  AddStop();
}

void TdxSpreadSheetConditionalFormattingRuleThreeColorScale::CalculateActualValues() {
  TdxSpreadSheetConditionalFormattingAreaInfo& info = *GetAreaInfo();
  SetStopActualValue(0, info.MinValue());
  SetStopActualValue(1, info.MinValue());
  SetStopActualValue(2, info.MaxValue());
}

String TdxSpreadSheetConditionalFormattingRuleThreeColorScale::GetStopName(
    const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop) const {
  switch (AStop.Index()) {
    case 0:
      return u"MinValue";
    case 1:
      return u"MiddleValue";
    case 2:
      return u"MaxValue";
    default:
      return TdxSpreadSheetConditionalFormattingRuleCustomColorScale::GetStopName(AStop);
  }
}

// --- data bar ----------------------------------------------------------------------------------

void TdxSpreadSheetConditionalFormattingRuleDataBarStyle::Assign(
    const TdxSpreadSheetConditionalFormattingRuleDataBarStyle& ASource) {
  if (&ASource == this) return;
  // Only the look is copied; each style keeps its own callbacks. There is no comparison, so even
  // an equal style triggers one OnChanging and one OnChanged for the whole set of fields.
  if (OnChanging) OnChanging();
  FAxisColor = ASource.FAxisColor;
  FAxisPosition = ASource.FAxisPosition;
  FDirection = ASource.FDirection;
  FNegativeBarBorderColor = ASource.FNegativeBarBorderColor;
  FNegativeBarColor = ASource.FNegativeBarColor;
  FPositiveBarBorderColor = ASource.FPositiveBarBorderColor;
  FPositiveBarColor = ASource.FPositiveBarColor;
  FFillMode = ASource.FFillMode;
  if (OnChanged) OnChanged();
}

TdxSpreadSheetConditionalFormattingRuleDataBar::TdxSpreadSheetConditionalFormattingRuleDataBar(
    TdxSpreadSheetCustomConditionalFormatting* AOwner)
    : TdxSpreadSheetConditionalFormattingRuleCustomScale(AOwner) {
  AddStop();
  AddStop();
  // The style's callbacks open and close the rule's update bracket, so OnChanging and OnChanged
  // must always come as a pair. They are bound to this object's address. EndUpdate sits in the
  // finally part so that the bracket is closed even if Changed throws.
  FStyle.OnChanging = [this] { BeginUpdate(); };
  FStyle.OnChanged = [this] { platform::TryFinally([&] { Changed(); }, [&] { EndUpdate(); }); };
}

std::unique_ptr<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop>
TdxSpreadSheetConditionalFormattingRuleDataBar::CreateStop() {
  return std::make_unique<TdxSpreadSheetConditionalFormattingRuleCustomScaleStop>(this);
}

void TdxSpreadSheetConditionalFormattingRuleDataBar::SetShowValue(bool AValue) {
  if (AValue == FShowValue) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FShowValue = AValue;
        Changed();
      },
      [&] { EndUpdate(); });
}

bool TdxSpreadSheetConditionalFormattingRuleDataBar::IsRightToLeft() const {
  switch (FStyle.Direction()) {
    case TdxSpreadSheetConditionalFormattingRuleDataBarDirection::dbdRightToLeft:
      return true;
    case TdxSpreadSheetConditionalFormattingRuleDataBarDirection::dbdLeftToRight:
      return false;
    case TdxSpreadSheetConditionalFormattingRuleDataBarDirection::dbdAuto:
      break;
  }
  // An automatic direction follows the sheet, and a rule without a sheet reads left to right.
  return FOwner->Owner() != nullptr && FOwner->Owner()->IsRightToLeft();
}

bool TdxSpreadSheetConditionalFormattingRuleDataBar::IsRightToLeftForCanvas(platform::Canvas&) const {
  return FStyle.Direction() == TdxSpreadSheetConditionalFormattingRuleDataBarDirection::dbdRightToLeft;
}

void TdxSpreadSheetConditionalFormattingRuleDataBar::CalculateActualValues() {
  TdxSpreadSheetConditionalFormattingAreaInfo& info = *GetAreaInfo();
  SetStopActualValue(0, info.MinValue());
  SetStopActualValue(1, info.MaxValue());
}

bool TdxSpreadSheetConditionalFormattingRuleDataBar::IsMatch(int32_t, int32_t, TdxSpreadSheetCell* ACell) {
  return IsNumericCell(ACell);
}

// Computes the axis and bar end as fractions of the cell width from 0 to 1, first as if reading
// left to right, then mirrors them if needed. As with the colour scales, the cell must have passed
// IsMatch.
void TdxSpreadSheetConditionalFormattingRuleDataBar::ApplyToCellStyle(TdxSpreadSheetCellDisplayStyle& AStyle,
                                                                      int32_t, int32_t,
                                                                      TdxSpreadSheetCell* ACell) {
  using AP = TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition;
  EnsureActualValues();
  double value = ACell->AsFloat();
  const double minimum = StopActualValue(0), maximum = StopActualValue(1);
  // Values outside the two stops get no bar. Nothing in the style has been touched yet, so such a
  // cell also keeps its number visible when FShowValue is off.
  if (value < minimum || value > maximum) return;
  double axis = 0, position = 0;
  if (FStyle.AxisPosition() == AP::dbapMidpoint) {
    // Both halves use the larger magnitude as their unit, so equal distances from zero give equal
    // lengths. With stops at -20 and 80 the unit is 80: a value of 40 ends at 0.75 and -20 ends at
    // 0.375.
    const double d = std::max(std::fabs(minimum), std::fabs(maximum));
    if (d < 0 || std::fabs(d) <= 1e-12) return;
    if ((value < 0 && minimum >= 0) || (value > 0 && maximum <= 0)) value = 0;
    axis = 0.5;
    const double sign = value > 0 ? 1 : value < 0 ? -1 : 0;
    position = 0.5 + sign * 0.5 * std::min(std::fabs(value) / d, 1.0);
  } else {
    // The scale is stretched down to zero when the minimum is positive, so a bar's length is in
    // proportion to the value: with stops at 10 and 110, a value of 55 ends at 0.5. Stops that
    // both equal 5 still leave a range of 5 and give a full bar.
    const double m = std::min(minimum, 0.0);
    const double range = maximum - m;
    // A range of zero, as when both stops are 0, would divide by zero below, so no bar is drawn.
    if (range < 0 || std::fabs(range) <= 1e-12) return;
    // The axis marks where zero falls. Stops at -50 and 100 put it at 50 / 150 = 0.33; an
    // all-positive scale clamps to 0 and an all-negative one to 1. Without an axis, bars start at
    // the edge.
    axis = FStyle.AxisPosition() == AP::dbapNone ? 0 : std::clamp(-minimum / range, 0.0, 1.0);
    position = std::clamp((value - m) / range, 0.0, 1.0);
  }
  TdxSpreadSheetCellDataBar& bar = AStyle.DataBar();
  bar.AxisPosition = static_cast<float>(axis);
  bar.Position = static_cast<float>(position);
  if (FStyle.AxisPosition() != AP::dbapNone) bar.AxisColor = FStyle.AxisColor();
  if (value >= 0) {
    bar.Border = FStyle.PositiveBarBorderColor();
    bar.Color1 = FStyle.PositiveBarColor();
  } else {
    bar.Border = FStyle.ActualNegativeBarBorderColor();
    bar.Color1 = FStyle.ActualNegativeBarColor();
  }
  // Equal colours make a solid bar; the gradient branch below replaces one of them with white.
  bar.Color2 = bar.Color1;
  if (FStyle.FillMode() == TdxSpreadSheetConditionalFormattingRuleDataBarFillMode::dbfmGradient) {
    // Color1 is the left end at this point. Positive bars grow to the right and fade there, and
    // without an axis negative bars do the same because they also start at the left edge.
    if (value >= 0 || FStyle.AxisPosition() == AP::dbapNone)
      bar.Color2 = 0xFFFFFF;
    else
      bar.Color1 = 0xFFFFFF;  // a negative bar fades towards its far end on the left
  }
  if (!FShowValue) AStyle.ShowCellValue = false;
  // Mirroring comes last, so everything above can assume left to right. An axis at 0.25 moves to
  // 0.75, and the colours swap so that the fade still points away from the axis.
  if (IsRightToLeft()) {
    std::swap(bar.Color1, bar.Color2);
    bar.AxisPosition = 1 - bar.AxisPosition;
    bar.Position = 1 - bar.Position;
  }
}

// Draws a sample positive bar without looking at the stops. The bar is inset by 2 and shortened at
// its far end by its own height: a 100 by 20 rectangle at the origin gives a bar from 2 to 82.
void TdxSpreadSheetConditionalFormattingRuleDataBar::DrawPreview(platform::Canvas& ACanvas,
                                                                 const TRect& ARect) {
  TRect r{ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2};
  if (r.IsEmpty()) return;
  uint32_t color1 = dxSpreadSheetColorToArgb(FStyle.PositiveBarColor());
  uint32_t color2 = FStyle.FillMode() == TdxSpreadSheetConditionalFormattingRuleDataBarFillMode::dbfmGradient
                        ? dxSpreadSheetColorToArgb(0xFFFFFF)
                        : color1;
  if (IsRightToLeftForCanvas(ACanvas)) {
    std::swap(color1, color2);
    r.Left += r.Height();
  } else {
    r.Right -= r.Height();
  }
  // Checked a second time because a rectangle that is narrow for its height has no width left
  // after the shortening.
  if (r.IsEmpty()) return;
  dxSpreadSheetFillHorizontalGradient(ACanvas, r, color1, color2);
  if (FStyle.PositiveBarBorderColor() != clNone)
    dxSpreadSheetFrameRect(ACanvas, r, dxSpreadSheetColorToArgb(FStyle.PositiveBarBorderColor()));
}

String TdxSpreadSheetConditionalFormattingRuleDataBar::GetDetails() const {
  return platform::GetResourceString(sdxConditionalFormattingDataBar);
}

String TdxSpreadSheetConditionalFormattingRuleDataBar::GetStopName(
    const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop) const {
  switch (AStop.Index()) {
    case 0:
      return u"MinValue";
    case 1:
      return u"MaxValue";
    default:
      return TdxSpreadSheetConditionalFormattingRuleCustomScale::GetStopName(AStop);
  }
}

void TdxSpreadSheetConditionalFormattingRuleDataBar::DoAssign(
    const TdxSpreadSheetCustomConditionalFormattingRule& ASource) {
  TdxSpreadSheetConditionalFormattingRuleCustomScale::DoAssign(ASource);
  // Any data bar source supplies the visibility flag and the look, while the inherited step copies
  // stops only for an exact class match.
  if (const auto* source = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleDataBar*>(&ASource)) {
    SetShowValue(source->FShowValue);
    FStyle.Assign(source->FStyle);
  }
}

namespace {

// Requires an enumeration numbered without gaps from 0 to ALast. The range is checked before the
// cast, so no value without a name gets into the style.
template <typename E>
E ReadDataBarEnum(TcxReader& AReader, E ALast) {
  const int32_t value = AReader.ReadInteger();
  if (value < 0 || value > static_cast<int32_t>(ALast)) RaiseScaleCorrupted();
  return static_cast<E>(value);
}

}  // namespace

void TdxSpreadSheetConditionalFormattingRuleDataBar::DoLoadFromStream(TcxReader& AReader,
                                                                      int64_t ARecordEnd) {
  TdxSpreadSheetConditionalFormattingRuleCustomScale::DoLoadFromStream(AReader, ARecordEnd);
  const bool showValue = AReader.ReadBoolean();
  // Read into a local style that has no callbacks and applied in one Assign. A corrupt entry
  // raises before the rule's look or visibility flag changes, though the stops have already been
  // loaded, and a successful load notifies once for the style.
  TdxSpreadSheetConditionalFormattingRuleDataBarStyle style;
  style.SetAxisColor(AReader.ReadInteger());
  style.SetAxisPosition(
      ReadDataBarEnum(AReader, TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition::dbapNone));
  style.SetDirection(
      ReadDataBarEnum(AReader, TdxSpreadSheetConditionalFormattingRuleDataBarDirection::dbdRightToLeft));
  style.SetFillMode(
      ReadDataBarEnum(AReader, TdxSpreadSheetConditionalFormattingRuleDataBarFillMode::dbfmGradient));
  style.SetNegativeBarBorderColor(AReader.ReadInteger());
  style.SetNegativeBarColor(AReader.ReadInteger());
  style.SetPositiveBarBorderColor(AReader.ReadInteger());
  style.SetPositiveBarColor(AReader.ReadInteger());
  SetShowValue(showValue);
  FStyle.Assign(style);
}

// The order is fixed by DoLoadFromStream; a new field has to be added at the same place in both.
void TdxSpreadSheetConditionalFormattingRuleDataBar::DoSaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetConditionalFormattingRuleCustomScale::DoSaveToStream(AWriter);
  AWriter.WriteBoolean(FShowValue);
  AWriter.WriteInteger(FStyle.AxisColor());
  AWriter.WriteInteger(static_cast<int32_t>(FStyle.AxisPosition()));
  AWriter.WriteInteger(static_cast<int32_t>(FStyle.Direction()));
  AWriter.WriteInteger(static_cast<int32_t>(FStyle.FillMode()));
  AWriter.WriteInteger(FStyle.NegativeBarBorderColor());
  AWriter.WriteInteger(FStyle.NegativeBarColor());
  AWriter.WriteInteger(FStyle.PositiveBarBorderColor());
  AWriter.WriteInteger(FStyle.PositiveBarColor());
}

namespace {
// These names must match the strings compared in GetPropertyValue and SetPropertyValue. A name
// missing there falls through to the inherited lookup.
constexpr const Char* kDataBarProperties[] = {u"ShowValue",
                                              u"StyleAxisColor",
                                              u"StyleAxisPosition",
                                              u"StyleDirection",
                                              u"StyleFillMode",
                                              u"StyleNegativeBarBorderColor",
                                              u"StyleNegativeBarColor",
                                              u"StylePositiveBarBorderColor",
                                              u"StylePositiveBarColor"};
}  // namespace

void TdxSpreadSheetConditionalFormattingRuleDataBar::GetProperties(std::vector<String>& AProperties) const {
  TdxSpreadSheetConditionalFormattingRuleCustomScale::GetProperties(AProperties);
  for (const Char* name : kDataBarProperties) AProperties.emplace_back(name);
}

platform::Variant TdxSpreadSheetConditionalFormattingRuleDataBar::GetPropertyValue(
    const String& AName) const {
  if (AName == u"ShowValue") return platform::Variant(FShowValue);
  if (AName == u"StyleAxisColor") return platform::Variant(FStyle.AxisColor());
  if (AName == u"StyleAxisPosition") return platform::Variant(static_cast<int32_t>(FStyle.AxisPosition()));
  if (AName == u"StyleDirection") return platform::Variant(static_cast<int32_t>(FStyle.Direction()));
  if (AName == u"StyleFillMode") return platform::Variant(static_cast<int32_t>(FStyle.FillMode()));
  if (AName == u"StyleNegativeBarBorderColor") return platform::Variant(FStyle.NegativeBarBorderColor());
  if (AName == u"StyleNegativeBarColor") return platform::Variant(FStyle.NegativeBarColor());
  if (AName == u"StylePositiveBarBorderColor") return platform::Variant(FStyle.PositiveBarBorderColor());
  if (AName == u"StylePositiveBarColor") return platform::Variant(FStyle.PositiveBarColor());
  return TdxSpreadSheetConditionalFormattingRuleCustomScale::GetPropertyValue(AName);
}

// Enumerations are limited to their valid range instead of raising an error: an axis position of 7
// becomes dbapNone and -1 becomes dbapAuto. Style changes notify through the style's callbacks, so
// no explicit Changed is needed here.
void TdxSpreadSheetConditionalFormattingRuleDataBar::SetPropertyValue(const String& AName,
                                                                      const platform::Variant& AValue) {
  using AP = TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition;
  using DD = TdxSpreadSheetConditionalFormattingRuleDataBarDirection;
  using FM = TdxSpreadSheetConditionalFormattingRuleDataBarFillMode;
  // A lambda so that the conversion runs only in the branch that matches; a value for ShowValue or
  // for an inherited name is not forced into an integer.
  auto integer = [&] { return static_cast<int32_t>(AValue.ToInt64()); };
  if (AName == u"ShowValue")
    SetShowValue(AValue.ToBoolean());
  else if (AName == u"StyleAxisColor")
    FStyle.SetAxisColor(integer());
  else if (AName == u"StyleAxisPosition")
    FStyle.SetAxisPosition(static_cast<AP>(std::clamp(integer(), 0, static_cast<int32_t>(AP::dbapNone))));
  else if (AName == u"StyleDirection")
    FStyle.SetDirection(static_cast<DD>(std::clamp(integer(), 0, static_cast<int32_t>(DD::dbdRightToLeft))));
  else if (AName == u"StyleFillMode")
    FStyle.SetFillMode(static_cast<FM>(std::clamp(integer(), 0, static_cast<int32_t>(FM::dbfmGradient))));
  else if (AName == u"StyleNegativeBarBorderColor")
    FStyle.SetNegativeBarBorderColor(integer());
  else if (AName == u"StyleNegativeBarColor")
    FStyle.SetNegativeBarColor(integer());
  else if (AName == u"StylePositiveBarBorderColor")
    FStyle.SetPositiveBarBorderColor(integer());
  else if (AName == u"StylePositiveBarColor")
    FStyle.SetPositiveBarColor(integer());
  else
    TdxSpreadSheetConditionalFormattingRuleCustomScale::SetPropertyValue(AName, AValue);
}
