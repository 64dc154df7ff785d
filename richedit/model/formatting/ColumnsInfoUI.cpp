/*
 * Keeps the column widths and gaps of a section adding up to PageWidth while the column count, one
 * width or one gap changes. ChangeColumnCount resizes the list first and then either lays the
 * columns out evenly or scales the old ones. Both ways end in the distribution calculators, which
 * write straight into the Columns list they were given. An amount passed to Distribute is space to
 * give up, so free space goes in as a negative number. The presets set the equal-width flag and
 * then go through ChangeColumnCount too.
 */
#include "richedit/model/formatting/ColumnsInfoUI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace {

using platform::SaturateToInt32;

}  // namespace

// Calculators

int32_t TdxColumnsDistributionCalculator::ClampLast(int32_t ALast) const {
  // An empty list gives -1, so a loop that starts at 0 does not run at all.
  return std::min(ALast, static_cast<int32_t>(Columns().size()) - 1);
}

// Added up in 64 bits, with an unset width or spacing counted as 0 through GetValue.
int64_t TdxColumnsDistributionCalculator::GetSum(int32_t AFirst, int32_t ALast) const {
  int64_t result = 0;
  for (int32_t i = std::max(AFirst, 0); i <= ClampLast(ALast); ++i) result += GetValue(Columns()[i]);
  return result;
}

// Compares what the range holds above its minimum with the amount. Widths 1000 and 2000 have 3000
// - 2 * 720 = 1560 to spare, so 1559 can be shared out. An amount of exactly 1560 goes to
// SetRangeToMinValue instead, which leaves 0 over.
bool TdxColumnsDistributionCalculator::CanDistributeEvenly(int32_t AFirst, int32_t ALast,
                                                           int64_t AAmount) const {
  return GetSum(AFirst, ALast) - static_cast<int64_t>(ALast - AFirst + 1) * GetMinValue() > AAmount;
}

// Returns what is still owed. Widths 1000 and 2000 asked for 2000 give 280 and 1280, so 440 comes
// back for the caller to take elsewhere. A column that was below the minimum is raised, and its
// growth is added to the amount.
int64_t TdxColumnsDistributionCalculator::SetRangeToMinValue(int32_t AFirst, int32_t ALast, int64_t AAmount) {
  const int32_t minValue = GetMinValue();
  for (int32_t i = std::max(AFirst, 0); i <= ClampLast(ALast); ++i) {
    AAmount += minValue - GetValue(Columns()[i]);
    SetValue(Columns()[i], minValue);
  }
  return AAmount;
}

// Callers run this before they measure the free width, so that the raise is part of what the other
// columns must make up. An index outside the list is ignored.
void TdxColumnsDistributionCalculator::EnsureMinValue(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(Columns().size())) return;
  if (GetValue(Columns()[AIndex]) < GetMinValue()) SetValue(Columns()[AIndex], GetMinValue());
}

// Moves one unit per column and pass, from the left: 5 units over three columns with room to spare
// take 2, 2 and 1. A negative amount makes the step -1, so the same loop enlarges the columns.
void TdxColumnsDistributionCalculator::DistributeRemainder(int32_t AFirst, int32_t ALast, int64_t AAmount) {
  const int32_t step = AAmount > 0 ? 1 : -1;
  const int32_t first = std::max(AFirst, 0);
  const int32_t last = ClampLast(ALast);
  while (AAmount != 0) {
    bool moved = false;
    for (int32_t i = first; i <= last && AAmount != 0; ++i) {
      const int32_t value = GetValue(Columns()[i]);
      // A column that cannot go lower is passed over, and later passes take its part from the
      // others.
      if (value - step < GetMinValue()) continue;
      SetValue(Columns()[i], value - step);
      AAmount -= step;
      moved = true;
    }
    // Every column at its minimum: what is left cannot be given, and looping would never end.
    if (!moved) break;
  }
}

// Needs ALast >= AFirst, which Distribute checks, because the count is a divisor. Widths 800, 2000
// and 2000 asked for 600 have a share of 200 each. The first stops at 720 and leaves 120 unpaid,
// the others drop to 1800, and DistributeRemainder takes the 120 from them, ending at 720, 1740
// and 1740.
int64_t TdxColumnsDistributionCalculator::DistributeEvenly(int32_t AFirst, int32_t ALast, int64_t AAmount) {
  const int32_t count = ALast - AFirst + 1;
  const int64_t share = AAmount / count;
  // Division truncates toward zero, so this remainder has the sign of AAmount and share * count +
  // rest is exactly AAmount.
  int64_t rest = AAmount % count;
  const int32_t minValue = GetMinValue();
  for (int32_t i = std::max(AFirst, 0); i <= ClampLast(ALast); ++i) {
    const int64_t value = GetValue(Columns()[i]);
    if (value - share < minValue) {
      // The part of the share that this column could not give: 720 + 200 - 800 = 120 in the
      // example above.
      rest += minValue + share - value;
      SetValue(Columns()[i], minValue);
    } else {
      SetValue(Columns()[i], SaturateToInt32(value - share));
    }
  }
  DistributeRemainder(AFirst, ALast, rest);
  return 0;
}

int64_t TdxColumnsDistributionCalculator::Distribute(int32_t AFirst, int32_t ALast, int64_t AAmount) {
  // An empty range hands the amount on untouched. The callers rely on this when they chain ranges
  // such as "after the last column" or "before the first".
  if (ALast < AFirst) return AAmount;
  if (CanDistributeEvenly(AFirst, ALast, AAmount)) return DistributeEvenly(AFirst, ALast, AAmount);
  return SetRangeToMinValue(AFirst, ALast, AAmount);
}

// AAmount here is space to add, hence the minus sign. With AValue 3333 and AAmount 1 over three
// columns, the first becomes 3334. Earlier values are overwritten, and unset ones become set.
int64_t TdxColumnsDistributionCalculator::SetAllAndDistribute(int32_t AValue, int64_t AAmount) {
  for (TdxColumnInfoUI& column : Columns()) SetValue(column, AValue);
  return Distribute(0, static_cast<int32_t>(Columns().size()) - 1, -AAmount);
}

// Columns info

TdxColumnsInfoUI::TdxColumnsInfoUI()
    : AvailableApplyType({TdxSectionPropertiesApplyType::WholeDocument,
                          TdxSectionPropertiesApplyType::CurrentSection,
                          TdxSectionPropertiesApplyType::SelectedSections}) {}

bool TdxColumnsInfoUI::HasColumnsNull() const {
  // A count above the list means that some columns have no values at all. With no count set, no
  // column is looked at and the answer is false.
  if (ColumnCount && *ColumnCount > static_cast<int32_t>(Columns.size())) return true;
  const int32_t count = std::min(ColumnCount.value_or(0), static_cast<int32_t>(Columns.size()));
  for (int32_t i = 0; i < count; ++i)
    if (!Columns[i].Width || !Columns[i].Spacing) return true;
  return false;
}

// While this is true the two Recalculate methods do nothing, and ChangeColumnCount lays the
// columns out evenly instead of scaling values it does not have.
bool TdxColumnsInfoUI::HasColumnsInfoUINull() const {
  if (!ColumnCount || !EqualColumnWidth) return true;
  return HasColumnsNull();
}

// A count of 0 or less changes nothing. New columns start with unset values, which the layout step
// at the end fills in.
void TdxColumnsInfoUI::ChangeColumnCount(int32_t ACount) {
  if (ACount <= 0) return;
  // A page 2000 wide holds at most 2000 / 720 = 2 columns. A page narrower than 720 gives 0, which
  // empties the list, and both layout steps then return at once.
  const int32_t count = std::min(ACount, MaxColumnCount());
  const int32_t oldCount = static_cast<int32_t>(Columns.size());
  // Must be read before the list grows, since the columns added below are unset and would make the
  // answer true.
  const bool wasNull = HasColumnsInfoUINull();
  for (int32_t i = oldCount; i < count; ++i)
    Columns.push_back(TdxColumnInfoUI{i + 1, std::nullopt, std::nullopt});
  if (count < oldCount) Columns.resize(static_cast<size_t>(count));
  ColumnCount = count;
  // Scaling needs complete, unequal columns to start from; in the other cases the columns are made
  // equal.
  if (!wasNull && !EqualColumnWidth.value_or(false) && oldCount > 0)
    ScaleColumns(oldCount);
  else
    CalculateUniformColumns();
}

// The first column's gap serves for all of them. A single column has had its gap reset to 0, so a
// caller that wants a gap when going from one column to more has to set it first.
void TdxColumnsInfoUI::CalculateUniformColumns() {
  if (Columns.empty()) return;
  CalculateUniformColumnsByColumnSpacing(Columns.front().Spacing.value_or(720));
}

void TdxColumnsInfoUI::CalculateUniformColumnsByColumnSpacing() {
  if (HasColumnsInfoUINull()) return;
  CalculateUniformColumnsByColumnSpacing(Columns.empty() ? 0 : Columns.front().Spacing.value_or(0));
}

// Keeps the gap and derives the width. On a page of 10000 with three columns and a gap of 720,
// 8560 is left for the columns: 2853 each, and the odd unit makes the first 2854. If the columns
// would fall below 720, the gap shrinks, though not below 0.
void TdxColumnsInfoUI::CalculateUniformColumnsByColumnSpacing(int32_t AColumnSpacing) {
  if (!ColumnCount || *ColumnCount < 1) return;
  const int64_t count = *ColumnCount;
  int64_t spacing = std::max(AColumnSpacing, 0);
  // One column has no gap to shrink; dividing by its zero gaps would fault.
  if (count > 1 && PageWidth - count * 720 < spacing * (count - 1))
    spacing = std::max<int64_t>((PageWidth - count * 720) / (count - 1), 0);
  if (count <= 1) spacing = 0;
  const int64_t rest = PageWidth - spacing * (count - 1);
  ApplyUniformValues(SaturateToInt32(rest / count), SaturateToInt32(spacing), SaturateToInt32(rest % count),
                     0);
}

void TdxColumnsInfoUI::CalculateUniformColumnsByColumnWidth() {
  CalculateUniformColumnsByColumnWidth(Columns.empty() ? 720 : Columns.front().Width.value_or(720));
}

// Keeps the width and derives the gaps. On a page of 10000, three columns of 3000 leave 1000, so
// each of the two gaps is 500. A width of 4000 does not fit and is cut to 3333, and the unit left
// over goes into the first gap.
void TdxColumnsInfoUI::CalculateUniformColumnsByColumnWidth(int32_t AColumnWidth) {
  if (!ColumnCount || *ColumnCount < 1) return;
  const int64_t count = *ColumnCount;
  int64_t width = AColumnWidth;
  if (count <= 1) width = PageWidth;
  if (PageWidth < width * count) width = PageWidth / count;
  if (width <= 720) width = 720;
  const int64_t rest = PageWidth - width * count;
  // One column has no gap, and the 1 avoids a division by zero.
  const int64_t gaps = std::max<int64_t>(count - 1, 1);
  ApplyUniformValues(SaturateToInt32(width), SaturateToInt32(rest / gaps), 0, SaturateToInt32(rest % gaps));
}

// A spacing remainder is smaller than the number of gaps, so its units go to the first columns,
// one each, and none is lost when the last column's spacing is reset.
void TdxColumnsInfoUI::ApplyUniformValues(int32_t AWidth, int32_t ASpacing, int32_t AWidthRest,
                                          int32_t ASpacingRest) {
  TdxColumnsDistributionWidthPriorityCalculator(Columns).SetAllAndDistribute(AWidth, AWidthRest);
  TdxColumnsDistributionSpacingPriorityCalculator(Columns).SetAllAndDistribute(ASpacing, ASpacingRest);
  ResetLastColumnSpacing();
}

// GetRestWidth subtracts the spacing of the last column as well, so a value left there would take
// width from the page for a gap that separates nothing.
void TdxColumnsInfoUI::ResetLastColumnSpacing() {
  if (!Columns.empty()) Columns.back().Spacing = 0;
}

// Expects the list to have its new length already, with AOldCount the length before. From two
// columns to three, widths shrink to 2/3 and gaps to 1/2: 3000 becomes 2000 and 720 becomes 360.
// The result fits the page only roughly until FitColumnsToPageWidth has run.
void TdxColumnsInfoUI::ScaleColumns(int32_t AOldCount) {
  const int32_t count = static_cast<int32_t>(Columns.size());
  if (count == 0) return;
  // The loop below multiplies this by AOldCount again, and FitColumnsToPageWidth then brings it
  // back to PageWidth.
  if (count == 1) Columns[0].Width = PageWidth;
  const int32_t kept = std::min(count, AOldCount);
  for (int32_t i = 0; i < kept; ++i)
    Columns[i].Width = SaturateToInt32(
        std::max<int64_t>(720, static_cast<int64_t>(Columns[i].Width.value_or(0)) * AOldCount / count));
  for (int32_t i = 0; i < kept - 1; ++i) {
    const int64_t scaled =
        count - 1 == 0 ? -1
                       : static_cast<int64_t>(Columns[i].Spacing.value_or(0)) * (AOldCount - 1) / (count - 1);
    Columns[i].Spacing = SaturateToInt32(std::max<int64_t>(0, scaled));
  }
  for (int32_t i = kept; i < count; ++i) Columns[i].Width = Columns[kept - 1].Width;
  // The old last column had no gap, so it and the new columns take the gap before it. With one
  // kept column there is none to copy, and FitColumnsToPageWidth fills the gaps in.
  if (kept > 1)
    for (int32_t i = kept - 1; i <= count - 2; ++i) Columns[i].Spacing = Columns[kept - 2].Spacing;
  ResetLastColumnSpacing();
  FitColumnsToPageWidth();
}

// Positive when space is free, negative when the columns overrun the page.
int64_t TdxColumnsInfoUI::GetRestWidth() const {
  int64_t result = PageWidth;
  // A count above the list reads the missing columns as 0 rather than past the end.
  const int32_t count = std::min(ColumnCount.value_or(0), static_cast<int32_t>(Columns.size()));
  for (int32_t i = 0; i < count; ++i)
    result -= Columns[i].Width.value_or(0) + int64_t{Columns[i].Spacing.value_or(0)};
  return result;
}

// Splits the overrun between widths and gaps by their totals. With widths of 6000 and gaps of 2000
// on a page of 7000, 1000 is too much: 750 comes off the widths and 250 off the gaps. Free space
// is shared out the same way with the signs turned.
void TdxColumnsInfoUI::FitColumnsToPageWidth() {
  if (!ColumnCount || *ColumnCount < 1) return;
  const int32_t count = *ColumnCount;
  TdxColumnsDistributionWidthPriorityCalculator widths(Columns);
  TdxColumnsDistributionSpacingPriorityCalculator spacings(Columns);
  const int64_t rest = GetRestWidth();
  const int32_t last = static_cast<int32_t>(Columns.size()) - 1;
  const double w = static_cast<double>(widths.GetSum(0, last));
  const double s = static_cast<double>(spacings.GetSum(0, last));
  // With both totals 0 the ratio would be 0 / 0, which cannot be converted to an integer. The gaps
  // receive -rest - part, so the truncation here loses nothing.
  const int64_t part =
      w + s == 0 ? 0 : static_cast<int64_t>(std::trunc(static_cast<double>(-rest) * (w / (w + s))));
  widths.Distribute(0, count - 1, part);
  spacings.Distribute(0, count - 2, -rest - part);
}

// Tries to keep the width at AIndex and takes the difference first from the columns after it, then
// from those before, then from the gaps. On a page of 10000 with widths 7000, 2000, 2000 and two
// gaps of 500, the excess of 2000 makes the later columns 1000 each.
void TdxColumnsInfoUI::ChangeColumnsNotEqualByWidthAfterIndex(int32_t AIndex) {
  if (!ColumnCount || *ColumnCount < 1 || *ColumnCount <= AIndex || AIndex < 0 ||
      AIndex >= static_cast<int32_t>(Columns.size()))
    return;
  const int32_t count = *ColumnCount;
  TdxColumnsDistributionWidthPriorityCalculator widths(Columns);
  TdxColumnsDistributionSpacingPriorityCalculator spacings(Columns);
  widths.EnsureMinValue(AIndex);
  const int64_t rest = GetRestWidth();
  int64_t amount = widths.Distribute(AIndex + 1, count - 1, -rest);
  amount = widths.Distribute(0, AIndex - 1, amount);
  amount = spacings.Distribute(0, count - 2, amount);
  // What the others could not absorb falls on the column itself. A single column has no others, so
  // it returns to the full page width.
  Columns[AIndex].Width = SaturateToInt32(Columns[AIndex].Width.value_or(0) - amount);
  ResetLastColumnSpacing();
}

// Tries to keep the gap at AIndex. The widths after it pay first, then the widths up to and
// including AIndex, then the earlier gaps and last the later ones.
void TdxColumnsInfoUI::ChangeColumnsNotEqualBySpacingAfterIndex(int32_t AIndex) {
  if (!ColumnCount || *ColumnCount < 1 || *ColumnCount <= AIndex || AIndex < 0 ||
      AIndex >= static_cast<int32_t>(Columns.size()))
    return;
  const int32_t count = *ColumnCount;
  TdxColumnsDistributionWidthPriorityCalculator widths(Columns);
  TdxColumnsDistributionSpacingPriorityCalculator spacings(Columns);
  spacings.EnsureMinValue(AIndex);
  const int64_t rest = GetRestWidth();
  int64_t amount = widths.Distribute(AIndex + 1, count - 1, -rest);
  amount = widths.Distribute(0, AIndex, amount);
  amount = spacings.Distribute(0, AIndex - 1, amount);
  // Ends at count - 2 because the last column has no gap to change.
  amount = spacings.Distribute(AIndex + 1, count - 2, amount);
  Columns[AIndex].Spacing = SaturateToInt32(Columns[AIndex].Spacing.value_or(0) - amount);
  ResetLastColumnSpacing();
}

// With equal columns AIndex is not used: the first column's width is the one spread over all. The
// null check also guarantees that EqualColumnWidth holds a value when it is read.
void TdxColumnsInfoUI::RecalculateColumnsByWidthAfterIndex(int32_t AIndex) {
  if (HasColumnsInfoUINull()) return;
  if (*EqualColumnWidth)
    CalculateUniformColumnsByColumnWidth();
  else
    ChangeColumnsNotEqualByWidthAfterIndex(AIndex);
}

// As with widths, equal columns take their gap from the first column whatever AIndex is.
void TdxColumnsInfoUI::RecalculateColumnsBySpacingAfterIndex(int32_t AIndex) {
  if (HasColumnsInfoUINull()) return;
  if (*EqualColumnWidth)
    CalculateUniformColumnsByColumnSpacing();
  else
    ChangeColumnsNotEqualBySpacingAfterIndex(AIndex);
}

std::unique_ptr<TdxColumnsInfoUI> TdxColumnsInfoUI::Clone() const {
  auto result = std::make_unique<TdxColumnsInfoUI>();
  result->CopyFrom(*this);
  return result;
}

void TdxColumnsInfoUI::CopyFrom(const TdxColumnsInfoUI& AInfo) {
  ApplyType = AInfo.ApplyType;
  AvailableApplyType = AInfo.AvailableApplyType;
  // Has to be set before ChangeColumnCount below, which limits the count by the page width.
  PageWidth = AInfo.PageWidth;
  EqualColumnWidth = AInfo.EqualColumnWidth;
  // The count is kept also when the info holds no columns (a merged value over sections whose
  // columns differ); the column count change below sets it again when there are columns.
  ColumnCount = AInfo.ColumnCount;
  // With the list emptied, ChangeColumnCount takes the even layout and does not scale old values.
  Columns.clear();
  ChangeColumnCount(static_cast<int32_t>(AInfo.Columns.size()));
  // The page width may have allowed fewer columns than the source has. The copied values replace
  // the computed ones, unset values included.
  const size_t count = std::min(Columns.size(), AInfo.Columns.size());
  for (size_t i = 0; i < count; ++i) {
    Columns[i].Width = AInfo.Columns[i].Width;
    Columns[i].Spacing = AInfo.Columns[i].Spacing;
  }
}

// Presets

bool TdxUniformColumnsInfoPreset::MatchTo(const TdxColumnsInfoUI& AColumnsInfo) const {
  // Widths and gaps are not compared, and an unset flag or count does not match.
  return AColumnsInfo.EqualColumnWidth.value_or(false) && AColumnsInfo.ColumnCount &&
         *AColumnsInfo.ColumnCount == ColumnCount();
}

void TdxUniformColumnsInfoPreset::ApplyTo(TdxColumnsInfoUI& AColumnsInfo) const {
  AColumnsInfo.EqualColumnWidth = true;
  // Set before the count changes, because the even layout reads its gap from the first column.
  if (!AColumnsInfo.Columns.empty()) AColumnsInfo.Columns.front().Spacing = 1800;
  AColumnsInfo.ChangeColumnCount(ColumnCount());
}

// For a page of 9360 and a factor of 0.292, 7560 * 0.292 = 2207.52 gives 2208. MatchTo and ApplyTo
// both use this method, so the exact comparison in MatchTo recognizes what ApplyTo wrote.
int32_t TdxTwoNonUniformColumnsInfoPreset::FirstColumnWidth(int32_t APageWidth) const {
  return SaturateToInt32(
      platform::RoundHalfEven(static_cast<double>(FirstColumnWidthFactor()) * (APageWidth - 1800.0)));
}

bool TdxTwoNonUniformColumnsInfoPreset::MatchTo(const TdxColumnsInfoUI& AColumnsInfo) const {
  if (!AColumnsInfo.EqualColumnWidth || *AColumnsInfo.EqualColumnWidth) return false;
  if (!AColumnsInfo.ColumnCount || *AColumnsInfo.ColumnCount != 2 || AColumnsInfo.Columns.size() != 2)
    return false;
  const TdxColumnInfoUI& first = AColumnsInfo.Columns[0];
  const TdxColumnInfoUI& second = AColumnsInfo.Columns[1];
  if (!first.Width || !first.Spacing || !second.Width || !second.Spacing) return false;
  const int32_t width = FirstColumnWidth(AColumnsInfo.PageWidth);
  return *first.Width == width && *first.Spacing == 1800 &&
         *second.Width == AColumnsInfo.PageWidth - width - 1800 && *second.Spacing == 0;
}

void TdxTwoNonUniformColumnsInfoPreset::ApplyTo(TdxColumnsInfoUI& AColumnsInfo) const {
  AColumnsInfo.EqualColumnWidth = false;
  // Needed for the length of the list and the count; the widths and gaps it computes are replaced
  // below.
  AColumnsInfo.ChangeColumnCount(2);
  if (AColumnsInfo.Columns.size() < 2) return;  // a page too narrow for two columns keeps one
  const int32_t width = FirstColumnWidth(AColumnsInfo.PageWidth);
  AColumnsInfo.Columns[0].Width = width;
  AColumnsInfo.Columns[0].Spacing = 1800;
  // Taken as the remainder, so rounding of the first width cannot change the total: 9360 - 2208 -
  // 1800 = 5352.
  AColumnsInfo.Columns[1].Width = AColumnsInfo.PageWidth - width - 1800;
  AColumnsInfo.Columns[1].Spacing = 0;
}

// Page setup

TdxPageSetupInfo::TdxPageSetupInfo()
    : FAvailableApplyTypes({TdxSectionPropertiesApplyType::WholeDocument,
                            TdxSectionPropertiesApplyType::CurrentSection,
                            TdxSectionPropertiesApplyType::SelectedSections}) {}

// A source of another type is ignored and leaves this object as it was. Unset values are copied as
// unset.
void TdxPageSetupInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto* source = dynamic_cast<const TdxPageSetupInfo*>(&ASource);
  if (!source) return;
  ApplyType = source->ApplyType;
  FAvailableApplyTypes = source->FAvailableApplyTypes;
  LeftMargin = source->LeftMargin;
  RightMargin = source->RightMargin;
  TopMargin = source->TopMargin;
  BottomMargin = source->BottomMargin;
  PaperWidth = source->PaperWidth;
  PaperHeight = source->PaperHeight;
  PaperKind = source->PaperKind;
  Landscape = source->Landscape;
  SectionStartType = source->SectionStartType;
  DifferentFirstPage = source->DifferentFirstPage;
  DifferentOddAndEvenPages = source->DifferentOddAndEvenPages;
}
