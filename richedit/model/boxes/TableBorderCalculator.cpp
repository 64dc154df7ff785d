/*
 * Works out how wide a table border is drawn, which of two borders on a shared edge is drawn, and
 * which cells of a row lie at a grid column. What is known of a style's lines comes from one
 * static table that FindInfo looks up, so widths, line counts and drawing arrays agree with each
 * other. The cell lookups start at a row's leading grid gap and add up column spans. The border
 * width methods join both halves: they collect the cells of a vertical merge, pick the winning
 * border on each cell's edge and keep the largest drawn width.
 */
#include "richedit/model/boxes/TableBorderCalculator.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <utility>

#include "platform/core/Math.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"

namespace {

// The table is indexed by style number minus Single, so the styles from Single to Inset must stay
// consecutive in the enum. Both bounds also decide which styles FindInfo accepts.
constexpr int32_t kTableBorderFirstStyle = static_cast<int32_t>(TdxBorderLineStyle::Single);
constexpr int32_t kTableBorderLastStyle = static_cast<int32_t>(TdxBorderLineStyle::Inset);

// One record per style from Single to Inset, built once.
const std::array<TdxTableBorderInfo, kTableBorderLastStyle - kTableBorderFirstStyle + 1>& TableBorderInfos() {
  // The lambda runs on the first call only and the array then lives until the program ends, so
  // FindInfo can hand out pointers into it.
  static const auto infos = [] {
    std::array<TdxTableBorderInfo, kTableBorderLastStyle - kTableBorderFirstStyle + 1> result;
    // The index is not checked here: a style outside Single to Inset would write past the array. A
    // style within the range that is not set keeps the default record, with no lines and a drawn
    // width of 0.
    auto set = [&](TdxBorderLineStyle AStyle, std::vector<int32_t> AArray, int32_t ADivider) {
      result[static_cast<size_t>(static_cast<int32_t>(AStyle) - kTableBorderFirstStyle)] =
          TdxTableBorderInfo::Create(std::move(AArray), ADivider);
    };
    using S = TdxBorderLineStyle;
    // Each of these counts as one band with divider 1, so its drawn width equals its nominal
    // width.
    for (S style : {S::Single, S::Thick, S::Dotted, S::Dashed, S::DotDash, S::DotDotDash, S::Wave,
                    S::DashSmallGap, S::DashDotStroked, S::Outset, S::Inset})
      set(style, {0, 1}, 1);
    set(S::Double, {0, 1, 2, 3}, 1);
    set(S::Triple, {0, 1, 2, 3, 4, 5}, 1);
    set(S::ThinThickSmallGap, {0, 1, 2, 10}, 8);
    set(S::ThickThinSmallGap, {0, 8, 9, 10}, 8);
    set(S::ThinThickThinSmallGap, {0, 1, 2, 10, 11, 12}, 8);
    set(S::ThinThickMediumGap, {0, 1, 2, 4}, 2);
    set(S::ThickThinMediumGap, {0, 2, 3, 4}, 2);
    set(S::ThinThickThinMediumGap, {0, 1, 2, 4, 5, 6}, 2);
    set(S::ThinThickLargeGap, {0, 1, 9, 11}, 8);
    set(S::ThickThinLargeGap, {0, 2, 10, 11}, 8);
    set(S::ThinThickThinLargeGap, {0, 1, 9, 11, 19, 20}, 8);
    set(S::DoubleWave, {0, 1, 1, 2}, 1);
    set(S::ThreeDEmboss, {0, 1, 1, 5, 6}, 4);
    set(S::ThreeDEngrave, {0, 1, 1, 5, 6}, 4);
    return result;
  }();
  return infos;
}

// R + B + 2G, B + 2G and G of a colour: the smaller is the darker, in that order.
std::array<int32_t, 3> TableBorderDarkness(TdxAlphaColor AColor) {
  // The bits above the red byte are ignored, so alpha has no say. Red 0xFF0000 gives {255, 0, 0}
  // and blue 0x0000FF gives {255, 255, 0}: the first sums tie and red is the darker by the second.
  const int32_t r = static_cast<int32_t>((AColor >> 16) & 0xFF),
                g = static_cast<int32_t>((AColor >> 8) & 0xFF), b = static_cast<int32_t>(AColor & 0xFF);
  return {r + b + 2 * g, b + 2 * g, g};
}

// Only a positive spacing in model units counts. With any other unit type the row is treated as
// unspaced, so neighbouring cells compete for their common edge.
bool RowHasCellSpacing(const TdxTableRow& ARow) {
  const TdxWidthUnit& spacing = ARow.CellSpacing();
  return spacing.Type() == TdxWidthUnitType::ModelUnits && spacing.Value() > 0;
}

}  // namespace

// The edges must ascend from 0, as the last one is taken as the total width and the others are
// divided by it. {0, 1, 2, 4} with divider 2 gives the fractions 0, 0.25, 0.5 and 1, two lines,
// and a drawn width of 4 / 2 times the nominal one. An empty list gives a total of 0 and no lines.
TdxTableBorderInfo TdxTableBorderInfo::Create(std::vector<int32_t> ACompoundArray, int32_t AWidthDivider) {
  TdxTableBorderInfo info;
  info.FWidthDivider = AWidthDivider;
  info.FWidthMultiplier = ACompoundArray.empty() ? 0 : ACompoundArray.back();
  for (int32_t edge : ACompoundArray)
    info.DrawingCompoundArray.push_back(
        info.FWidthMultiplier == 0 ? 0.0f
                                   : static_cast<float>(edge) / static_cast<float>(info.FWidthMultiplier));
  // Integer division leaves out an unpaired last edge, so five edges make two lines. The size has
  // to be read before the array is moved away.
  info.LineCount = static_cast<int32_t>(ACompoundArray.size() / 2);
  info.CompoundArray = std::move(ACompoundArray);
  return info;
}

int32_t TdxTableBorderInfo::GetActualWidth(int32_t ABorderWidth) const {
  if (FWidthDivider == 0) return -1;
  // Multiplying first, in 64 bits, keeps the precision without overflow: width 15 with a total of
  // 10 and divider 8 gives 150 / 8 = 18, while dividing first would give 10.
  const int64_t width = static_cast<int64_t>(ABorderWidth) * FWidthMultiplier / FWidthDivider;
  return platform::SaturateToInt32(width);
}

TdxBorderLineStyle TdxTableBorderCalculator::EffectiveStyle(TdxBorderLineStyle AStyle) {
  const int32_t value = static_cast<int32_t>(AStyle);
  // The three special styles are tested by name, so their result does not depend on where their
  // numbers lie. Other numbers above Inset fall through to Single.
  if (AStyle == TdxBorderLineStyle::Nil || AStyle == TdxBorderLineStyle::None ||
      AStyle == TdxBorderLineStyle::Disabled || value <= kTableBorderLastStyle)
    return AStyle;
  return TdxBorderLineStyle::Single;
}

const TdxTableBorderInfo* TdxTableBorderCalculator::FindInfo(TdxBorderLineStyle AStyle) {
  const int32_t value = static_cast<int32_t>(EffectiveStyle(AStyle));
  // Numbers outside the table have no line structure, and the test keeps the index below within
  // the array.
  if (value < kTableBorderFirstStyle || value > kTableBorderLastStyle) return nullptr;
  return &TableBorderInfos()[static_cast<size_t>(value - kTableBorderFirstStyle)];
}

// A style without line structure is 0 wide whatever its nominal width, and the overloads below
// treat a null border alike, so callers can take a maximum without testing first.
int32_t TdxTableBorderCalculator::GetActualWidth(TdxBorderLineStyle AStyle, int32_t AWidth) const {
  const TdxTableBorderInfo* info = FindInfo(AStyle);
  return info ? info->GetActualWidth(AWidth) : 0;
}

int32_t TdxTableBorderCalculator::GetActualWidth(const TdxBorderInfo* ABorder) const {
  return ABorder ? GetActualWidth(ABorder->Style(), ABorder->Width()) : 0;
}

int32_t TdxTableBorderCalculator::GetActualWidth(const TdxBorderBase* ABorder) const {
  return ABorder ? GetActualWidth(&ABorder->Info()) : 0;
}

int32_t TdxTableBorderCalculator::GetLineCount(const TdxBorderInfo* ABorder) const {
  const TdxTableBorderInfo* info = ABorder ? FindInfo(ABorder->Style()) : nullptr;
  return info ? info->LineCount : 0;
}

// Returns a copy of the complete edge list, unpaired last edge included. The two overloads below
// end up here, and null gives the same empty array as a style without lines.
std::vector<float> TdxTableBorderCalculator::GetDrawingCompoundArray(
    TdxBorderLineStyle ABorderLineStyle) const {
  const TdxTableBorderInfo* info = FindInfo(ABorderLineStyle);
  return info ? info->DrawingCompoundArray : std::vector<float>{};
}

std::vector<float> TdxTableBorderCalculator::GetDrawingCompoundArray(const TdxBorderInfo* ABorder) const {
  return ABorder ? GetDrawingCompoundArray(ABorder->Style()) : std::vector<float>{};
}

std::vector<float> TdxTableBorderCalculator::GetDrawingCompoundArray(const TdxBorderBase* ABorder) const {
  return ABorder ? GetDrawingCompoundArray(&ABorder->Info()) : std::vector<float>{};
}

std::vector<float> TdxTableBorderCalculator::GetDrawingLineEdges(const TdxBorderInfo* ABorder) const {
  const TdxTableBorderInfo* info = ABorder ? FindInfo(ABorder->Style()) : nullptr;
  if (info == nullptr) return {};
  // ThreeDEmboss has the five edges 0, 1, 1, 5, 6 but two lines, so the first four fractions 0,
  // 1/6, 1/6 and 5/6 are kept and the closing 1 is dropped.
  const size_t edges = std::min(info->DrawingCompoundArray.size(), static_cast<size_t>(info->LineCount) * 2);
  return std::vector<float>(info->DrawingCompoundArray.begin(),
                            info->DrawingCompoundArray.begin() + static_cast<std::ptrdiff_t>(edges));
}

// The border's own style number is used, not the effective one: an art style borrows the line
// count 1 from Single but weighs its full number. Nil and None weigh 0.
int64_t TdxTableBorderCalculator::Weight(const TdxBorderInfo& ABorder) {
  const TdxTableBorderInfo* info = FindInfo(ABorder.Style());
  if (info == nullptr) return ABorder.Style() == TdxBorderLineStyle::Disabled ? INT32_MAX : 0;
  return static_cast<int64_t>(ABorder.Style()) * info->LineCount;
}

// The rules are tried in order: weight, style number, darkness of the colour. Width plays no part
// in the choice.
const TdxBorderInfo* TdxTableBorderCalculator::GetVerticalBorderSource(
    const TdxTable* /*ATable*/, const TdxBorderInfo* AFirstCellBorder,
    const TdxBorderInfo* ASecondCellBorder) const {
  if (AFirstCellBorder == nullptr) return ASecondCellBorder;
  if (ASecondCellBorder == nullptr) return AFirstCellBorder;
  const int64_t firstWeight = Weight(*AFirstCellBorder), secondWeight = Weight(*ASecondCellBorder);
  if (firstWeight != secondWeight) return firstWeight > secondWeight ? AFirstCellBorder : ASecondCellBorder;
  // Different styles can weigh the same, for example number 6 with one line and number 3 with two
  // lines; the higher number then wins.
  if (AFirstCellBorder->Style() != ASecondCellBorder->Style())
    return AFirstCellBorder->Style() > ASecondCellBorder->Style() ? AFirstCellBorder : ASecondCellBorder;
  const auto first = TableBorderDarkness(AFirstCellBorder->Color());
  const auto second = TableBorderDarkness(ASecondCellBorder->Color());
  for (size_t i = 0; i < first.size(); ++i)
    if (first[i] != second[i]) return first[i] < second[i] ? AFirstCellBorder : ASecondCellBorder;
  // On a full tie the first argument stays. The two may still differ in width, so the order in
  // which callers pass them can change the result.
  return AFirstCellBorder;
}

bool TdxTableBorderCalculator::IsVisuallyAdjacentBorder(const TdxBorderInfo* ABorder1,
                                                        const TdxBorderInfo* ABorder2,
                                                        bool ASameDirection) const {
  if (ABorder1 == nullptr || ABorder2 == nullptr) return false;
  // This test comes before the style lookup, so a border matches itself even when its style has no
  // lines. CreateCorner relies on that to keep its winning side.
  if (ABorder1 == ABorder2) return true;
  const TdxTableBorderInfo* info1 = FindInfo(ABorder1->Style());
  const TdxTableBorderInfo* info2 = FindInfo(ABorder2->Style());
  if (info1 == nullptr || info2 == nullptr) return false;
  // Drawn widths are compared, not nominal ones: Double at 10 and DoubleWave at 15 are both drawn
  // 30 wide with two lines. They match across directions, but not along the same direction, where
  // the styles must be equal too.
  if (GetActualWidth(ABorder1) != GetActualWidth(ABorder2) || info1->LineCount != info2->LineCount)
    return false;
  return !ASameDirection || ABorder1->Style() == ABorder2->Style();
}

// Cells by grid column

int32_t TdxTableCellVerticalBorderCalculator::GetStartColumnIndex(const TdxTableCell* ACell,
                                                                  bool ALayoutIndex) {
  const TdxTableRow* row = ACell->Row();
  // With a leading gap of 1 and spans of 2 and 3, the second cell starts at column 1 + 2 = 3. The
  // sum is kept in 64 bits and narrowed once at the end.
  int64_t column = ALayoutIndex ? row->LayoutProperties()->GridBefore() : row->GridBefore();
  for (int32_t i = 0; i < row->Cells()->Count(); ++i) {
    const TdxTableCell* cell = row->Cells()->Items(i);
    if (cell == ACell) break;
    column += ALayoutIndex ? cell->LayoutProperties()->ColumnSpan() : cell->ColumnSpan();
  }
  return platform::SaturateToInt32(column);
}

// A cell covers the columns from its start up to, but not including, start plus span. A column
// inside the leading gap or past the last cell gives nullptr. Model grid values are used here, not
// layout ones.
TdxTableCell* TdxTableCellVerticalBorderCalculator::GetCellByColumnIndex(const TdxTableRow* ARow,
                                                                         int32_t AStartColumnIndex) {
  int64_t column = ARow->GridBefore();
  for (int32_t i = 0; i < ARow->Cells()->Count(); ++i) {
    TdxTableCell* cell = ARow->Cells()->Items(i);
    const int64_t end = column + cell->ColumnSpan();
    if (AStartColumnIndex >= column && AStartColumnIndex < end) return cell;
    column = end;
  }
  return nullptr;
}

TdxTableCell* TdxTableCellVerticalBorderCalculator::GetCellByEndColumnIndex(const TdxTableRow* ARow,
                                                                            int32_t AEndColumnIndex) {
  TdxTableCell* cell = GetCellByColumnIndex(ARow, AEndColumnIndex);
  if (cell == nullptr) return nullptr;
  // With spans 2 and 3 and no gap, column 4 ends the second cell and returns it. Column 3 lies
  // inside that cell, so the first cell, the last one to end before it, is returned; inside a
  // first cell there is none and the result is nullptr.
  if (GetStartColumnIndex(cell, false) + cell->ColumnSpan() - 1 == AEndColumnIndex) return cell;
  return cell->IsFirstCellInRow() ? nullptr : ARow->Cells()->Items(cell->IndexInRow() - 1);
}

TdxTableCell* TdxTableCellVerticalBorderCalculator::GetCellByStartColumnIndex(const TdxTableRow* ARow,
                                                                              int32_t AStartColumnIndex,
                                                                              bool ALayoutIndex) {
  int64_t column = ALayoutIndex ? ARow->LayoutProperties()->GridBefore() : ARow->GridBefore();
  for (int32_t i = 0; i < ARow->Cells()->Count(); ++i) {
    TdxTableCell* cell = ARow->Cells()->Items(i);
    // The start need not match exactly: the first cell at or to the right of the column is taken.
    // With spans 2 and 3, column 1 finds the second cell, and column 3 finds nothing.
    if (column >= AStartColumnIndex) return cell;
    column += ALayoutIndex ? cell->LayoutProperties()->ColumnSpan() : cell->ColumnSpan();
  }
  return nullptr;
}

// Both ends of the interval are included. With spans 2 and 3, the interval 1 to 2 returns both
// cells. The walk stops at the first column without a cell, so a start inside the leading gap
// gives an empty list.
std::unique_ptr<TdxTableCellList> TdxTableCellVerticalBorderCalculator::GetCellsByIntervalColumnIndex(
    const TdxTableRow* ARow, int32_t AStartColumnIndex, int32_t AEndColumnIndex) {
  auto result = std::make_unique<TdxTableCellList>();
  int64_t column = AStartColumnIndex;
  while (column <= AEndColumnIndex) {
    TdxTableCell* cell = GetCellByColumnIndex(ARow, static_cast<int32_t>(column));
    if (cell == nullptr) break;
    result->push_back(cell);
    // A span below 1 would not move on: the next column is always further right.
    column = std::max<int64_t>(column + 1,
                               static_cast<int64_t>(GetStartColumnIndex(cell, false)) + cell->ColumnSpan());
  }
  return result;
}

std::unique_ptr<TdxTableCellList> TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(
    TdxTableCell* ACell, bool ALayoutIndex) {
  return GetVerticalSpanCells(ACell, GetStartColumnIndex(ACell, ALayoutIndex), ALayoutIndex);
}

// The list holds at least the given cell, followed from top to bottom by the cells merged into it.
// The pointers are not owned by the list.
std::unique_ptr<TdxTableCellList> TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(
    TdxTableCell* ACell, int32_t AStartColumnIndex, bool ALayoutIndex) {
  auto result = std::make_unique<TdxTableCellList>();
  result->push_back(ACell);
  // Only the cell that starts a merge gathers others; called on a Continue cell, the method
  // returns just that cell.
  if (ACell->VerticalMerging() != TdxMergingState::Restart) return result;
  for (TdxTableRow* row = ACell->Row()->Next(); row != nullptr; row = row->Next()) {
    TdxTableCell* cell = GetCellByStartColumnIndex(row, AStartColumnIndex, ALayoutIndex);
    // The first row without a continuing cell at this column ends the merge, even if later rows
    // have one.
    if (cell == nullptr || cell->VerticalMerging() != TdxMergingState::Continue) break;
    result->push_back(cell);
  }
  return result;
}

const TdxBorderInfo* TdxTableCellVerticalBorderCalculator::LeftBorderSource(
    const TdxTableBorderCalculator& ABorderCalculator, const TdxTableCell* ACell) {
  const TdxBorderInfo* own = &ACell->GetActualLeftCellBorder();
  if (RowHasCellSpacing(*ACell->Row()) || ACell->IsFirstCellInRow()) return own;
  const TdxTableCell* previous = ACell->Row()->Cells()->Items(ACell->IndexInRow() - 1);
  // The neighbour goes first, so on a full tie its border, and with it its width, is used.
  // RightBorderSource does the same with the next cell.
  return ABorderCalculator.GetVerticalBorderSource(ACell->Table(), &previous->GetActualRightCellBorder(),
                                                   own);
}

const TdxBorderInfo* TdxTableCellVerticalBorderCalculator::RightBorderSource(
    const TdxTableBorderCalculator& ABorderCalculator, const TdxTableCell* ACell) {
  const TdxBorderInfo* own = &ACell->GetActualRightCellBorder();
  // With cell spacing, or at the end of the row, no neighbour shares this edge, so the cell's own
  // border stands unopposed.
  if (RowHasCellSpacing(*ACell->Row()) || ACell->IsLastCellInRow()) return own;
  const TdxTableCell* next = ACell->Row()->Cells()->Items(ACell->IndexInRow() + 1);
  return ABorderCalculator.GetVerticalBorderSource(ACell->Table(), &next->GetActualLeftCellBorder(), own);
}

// Takes the widest winning left border over all rows of a vertical merge, as the neighbours can
// differ from row to row. The result is never below 0.
int32_t TdxTableCellVerticalBorderCalculator::GetLeftBorderWidth(
    const TdxTableBorderCalculator& ABorderCalculator, TdxTableCell* ACell, bool ALayoutIndex) const {
  int32_t width = 0;
  // The list must outlive the loop: a range over a temporary's contents would dangle.
  const std::unique_ptr<TdxTableCellList> cells =
      GetVerticalSpanCells(ACell, GetStartColumnIndex(ACell, ALayoutIndex), ALayoutIndex);
  for (TdxTableCell* cell : *cells)
    width = std::max(width, ABorderCalculator.GetActualWidth(LeftBorderSource(ABorderCalculator, cell)));
  return width;
}

// Mirrors GetLeftBorderWidth for the right edge, but has no choice of grid: the merged cells are
// looked up by layout columns.
int32_t TdxTableCellVerticalBorderCalculator::GetRightBorderWidth(
    const TdxTableBorderCalculator& ABorderCalculator, TdxTableCell* ACell) const {
  int32_t width = 0;
  const std::unique_ptr<TdxTableCellList> cells =
      GetVerticalSpanCells(ACell, GetStartColumnIndex(ACell, /*ALayoutIndex=*/true), /*ALayoutIndex=*/true);
  for (TdxTableCell* cell : *cells)
    width = std::max(width, ABorderCalculator.GetActualWidth(RightBorderSource(ABorderCalculator, cell)));
  return width;
}
