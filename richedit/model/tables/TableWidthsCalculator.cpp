/*
 * Works out how narrow a table cell can become and how wide it wants to be, in layout units.
 * CalculateCellWidths adds margins, borders and spacing to the content widths and leaves the
 * results on the cell's layout properties as well as returning them. Content is paragraphs and
 * nested tables; a nested table is measured by running CalculateCellWidths on its own cells, so
 * the work recurses down the nesting. The column dictionary then turns those cells into one pair
 * for the whole nested table. Derived calculators replace single steps through the virtual
 * methods, such as where paragraph widths come from.
 */
#include "richedit/model/tables/TableWidthsCalculator.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Caps the minimum and maximum computed from content. A preferred width is applied after the cap,
// and fixed layout tables do not pass through it.
constexpr int32_t kTableWidthsMaxCellWidth = 32767;

using platform::SaturateToInt32;

// The table one level below AOuterCell's table that holds ACell, or nullptr.
TdxTable* NestedTableUnder(const TdxTableCell* AOuterCell, const TdxTableCell* ACell) {
  // Climbs from the innermost table outwards until the parent cell is AOuterCell. With table C
  // inside table B inside the outer cell, a paragraph of C yields B. A cell that is not below
  // AOuterCell runs the climb off the top and yields nullptr.
  TdxTable* table = ACell ? ACell->Table() : nullptr;
  while (table != nullptr && table->ParentCell() != AOuterCell)
    table = table->ParentCell() ? table->ParentCell()->Table() : nullptr;
  return table;
}

}  // namespace

// Column width dictionary

void TdxColumnWidthInfoDictionary::Register(int32_t AFirstColumnIndex, int32_t AColumnSpan,
                                            const TdxWidthsInfo& ACellWidths) {
  // Cells of different rows often share a position, so a repeated key is merged instead of
  // replaced: (10, 40) followed by (25, 30) leaves (25, 40).
  const TdxCellPosition key = TdxCellPosition::Create(AFirstColumnIndex, AColumnSpan);
  const TdxWidthsContentInfo value =
      TdxWidthsContentInfo::Create(ACellWidths.FMinWidth, ACellWidths.FMaxWidth);
  auto [it, added] = FInnerDictionary.emplace(key, value);
  if (!added) it->second = TdxWidthsContentInfo::Max(it->second, value);
  // Remembered for CalculateTotalContentWidth, which must then carry widths across column edges.
  if (AColumnSpan > 1) FContainsCellWithSpan = true;
}

// Ordering by end column means that each cell ending left of a column comes before the cells that
// start there, so the sums those cells build on are already final.
int32_t TdxColumnWidthInfoDictionary::CellPositionComparer(const TdxCellPosition& APosition1,
                                                           const TdxCellPosition& APosition2) {
  if (APosition1.EndColumnIndex() != APosition2.EndColumnIndex())
    return APosition1.EndColumnIndex() < APosition2.EndColumnIndex() ? -1 : 1;
  if (APosition1.FColumnSpan != APosition2.FColumnSpan)
    return APosition1.FColumnSpan < APosition2.FColumnSpan ? -1 : 1;
  return 0;
}

// Finds the widest chain of adjoining cells from the left edge to the right one. boundary[k] holds
// the widths needed left of column k, and a cell adds its own to the boundary where it starts.
// Take column 0 (10, 50), column 1 (20, 30) and a cell over both (40, 60): boundary[1] becomes
// (10, 50), boundary[2] first (30, 80), then (40, 80), which is the result.
TdxWidthsContentInfo TdxColumnWidthInfoDictionary::CalculateTotalContentWidth() const {
  if (FInnerDictionary.empty()) throw platform::ArgumentOutOfRangeException(u"Argument out of range");
  std::vector<std::pair<TdxCellPosition, TdxWidthsContentInfo>> entries(FInnerDictionary.begin(),
                                                                        FInnerDictionary.end());
  // The map is ordered by first column, which is not the order the sums need.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& A, const auto& B) { return CellPositionComparer(A.first, B.first) < 0; });
  // Positions come from the cells of a table, so the end column is bounded by the table's own
  // column count; a negative one (a broken span) counts as column 0.
  const int64_t last = std::max<int64_t>(0, entries.back().first.EndColumnIndex());
  // One boundary per column edge, 0 to last + 1; the final one is the right edge of the table.
  std::vector<TdxWidthsContentInfo> boundary(static_cast<size_t>(last) + 2);
  for (const auto& [position, widths] : entries) {
    // The clamps keep both indexes inside boundary even when a position has a negative column or
    // span.
    const int64_t first = std::clamp<int64_t>(position.FFirstColumnIndex, 0, last + 1);
    const int64_t end = std::clamp<int64_t>(first + position.FColumnSpan, 0, last + 1);
    const TdxWidthsContentInfo& from = boundary[static_cast<size_t>(first)];
    const TdxWidthsContentInfo candidate = TdxWidthsContentInfo::Create(
        SaturateToInt32(static_cast<int64_t>(from.MinWidth()) + widths.MinWidth()),
        SaturateToInt32(static_cast<int64_t>(from.MaxWidth()) + widths.MaxWidth()));
    // With spans present, a column edge may have no cell ending on it, so the candidate is also
    // offered to the edges further right. Otherwise a cell starting there would build on too small
    // a sum.
    const int64_t stop = FContainsCellWithSpan ? last + 1 : end;
    for (int64_t k = end; k <= stop; ++k) {
      TdxWidthsContentInfo& item = boundary[static_cast<size_t>(k)];
      // Carried sums never shrink towards the right, so once an edge covers the candidate in both
      // widths the later ones do too.
      if (item.MinWidth() >= candidate.MinWidth() && item.MaxWidth() >= candidate.MaxWidth()) break;
      item = TdxWidthsContentInfo::Max(item, candidate);
    }
  }
  return boundary.back();
}

// Base calculator

int32_t TdxTableWidthsCalculatorBase::ToLayoutUnits(int64_t AModelValue) const {
  // Saturating before the conversion lets callers add up margins, borders and spacing in 64 bits
  // without a wrapped result.
  return FConverter->ToLayoutUnits(SaturateToInt32(AModelValue));
}

// Percentages are stored in fiftieths, so 5000 is the whole base: a value of 2500 on a base of 600
// gives 300. The product is taken in 64 bits and the division drops the fraction.
int32_t TdxTableWidthsCalculatorBase::PreferredWidthInLayoutUnits(const TdxTableCell& ACell,
                                                                  int32_t APercentBaseWidth) const {
  const TdxWidthUnit& width = ACell.PreferredWidth();
  switch (width.Type()) {
    case TdxWidthUnitType::ModelUnits:
      return FConverter->ToLayoutUnits(width.Value());
    case TdxWidthUnitType::FiftiethsOfPercent:
      return SaturateToInt32(static_cast<int64_t>(APercentBaseWidth) * width.Value() / 5000);
    default:
      return 0;
  }
}

// Looks up the merge's first cell for a single call. MeasureNestedTable finds the first cells of a
// whole table beforehand and uses the other overload, avoiding this lookup for each cell.
TdxWidthsInfo TdxTableWidthsCalculatorBase::CalculateCellWidths(TdxTableCell* ACell,
                                                                int32_t APercentBaseWidth, bool ASimpleView) {
  TdxTableCell* first = ACell->VerticalMerging() == TdxMergingState::Continue
                            ? ACell->Table()->GetFirstCellInVerticalMergingGroup(ACell)
                            : ACell;
  return CalculateCellWidths(ACell, first, APercentBaseWidth, ASimpleView);
}

TdxWidthsInfo TdxTableWidthsCalculatorBase::CalculateCellWidths(TdxTableCell* ACell,
                                                                TdxTableCell* AFirstInMerge,
                                                                int32_t APercentBaseWidth, bool ASimpleView) {
  // From here on everything is read from and written to the merge's first cell, including its
  // row's spacing and its layout properties. The continuing cell's own layout properties are left
  // untouched.
  if (AFirstInMerge != nullptr) ACell = AFirstInMerge;
  const int32_t preferred = PreferredWidthInLayoutUnits(*ACell, APercentBaseWidth);
  const int64_t margins =
      static_cast<int64_t>(ACell->GetActualLeftMargin().Value()) + ACell->GetActualRightMargin().Value();
  TdxTableBorderCalculator borderCalculator;
  const int64_t borders =
      static_cast<int64_t>(borderCalculator.GetActualWidth(
          TdxTableCellVerticalBorderCalculator::LeftBorderSource(borderCalculator, ACell))) +
      borderCalculator.GetActualWidth(
          TdxTableCellVerticalBorderCalculator::RightBorderSource(borderCalculator, ACell));
  const TdxTableRow& row = *ACell->Row();
  int64_t spacing = row.CellSpacing().Value();
  // A cell at a row edge with no grid columns skipped beside it counts three spacings, others two.
  // With a spacing of 10, the first cell of a plain row counts 30, a middle one 20 and the last
  // 30; a lone cell also counts 30.
  if (spacing > 0) {
    const bool first = ACell->IsFirstCellInRow(), last = ACell->IsLastCellInRow();
    if (first && row.GridBefore() == 0)
      spacing *= 3;
    else if (row.GridAfter() > 0)
      spacing *= 2;
    else if (last)
      spacing *= 3;
    else
      spacing *= 2;
  } else {
    // A negative spacing counts as none, so it cannot narrow the cell.
    spacing = 0;
  }
  const int32_t marginsLayout = ToLayoutUnits(margins);
  TdxTableCellLayoutProperties& layout = *ACell->LayoutProperties();
  // A table without autofit ignores its content: minimum and maximum are both the preferred width,
  // or the margins, borders and spacing if these need more. Simple view skips this branch and
  // measures content for such tables too.
  if (ACell->Table()->TableLayout() != TdxRichEditTableLayoutType::Autofit && !ASimpleView) {
    const int32_t width = std::max(ToLayoutUnits(borders + spacing + margins), preferred);
    layout.SetContainerWidthsInfo(TdxWidthsContentInfo::Empty());
    return TdxWidthsInfo::Create(width, width, marginsLayout);
  }
  TdxWidthsContentInfo content;
  CalculateCellContentWidths(ACell, APercentBaseWidth, content, ASimpleView);
  // Text that may not wrap cannot be narrower than its longest line, so the minimum is raised to
  // the maximum.
  if (ACell->NoWrap()) {
    const int32_t widest = std::max(content.MinWidth(), content.MaxWidth());
    content = TdxWidthsContentInfo::Create(widest, widest);
  }
  const int32_t margins32 = SaturateToInt32(margins), spacing32 = SaturateToInt32(spacing),
                borders32 = SaturateToInt32(borders);
  const int32_t minWidth =
      std::min(CalculateCellMinWidth(content, margins32, spacing32, borders32), kTableWidthsMaxCellWidth);
  int32_t maxWidth =
      std::min(CalculateCellMaxWidth(content, margins32, spacing32, borders32), kTableWidthsMaxCellWidth);
  // Stored before the preferred width is applied, so this pair reflects content alone, while the
  // container pair below includes the preference. For content widths (50, 300) and a preferred 120
  // the container pair is (50, 120); a preferred 30 gives (50, 50).
  layout.SetContentWidthsInfo(TdxWidthsContentInfo::Create(minWidth, maxWidth));
  const TdxWidthUnitType preferredType = ACell->PreferredWidth().Type();
  if (preferredType == TdxWidthUnitType::ModelUnits || preferredType == TdxWidthUnitType::FiftiethsOfPercent)
    maxWidth = std::max(minWidth, preferred);
  layout.SetContainerWidthsInfo(TdxWidthsContentInfo::Create(minWidth, maxWidth));
  return TdxWidthsInfo::Create(minWidth, maxWidth, marginsLayout);
}

// Margins, borders and spacing are in model units and are converted as one sum; the content is
// already in layout units.
int32_t TdxTableWidthsCalculatorBase::CalculateCellMaxWidth(const TdxWidthsContentInfo& AContent,
                                                            int32_t AMargins, int32_t ASpacing,
                                                            int32_t ABorders) const {
  return SaturateToInt32(
      static_cast<int64_t>(ToLayoutUnits(static_cast<int64_t>(AMargins) + ABorders + ASpacing)) +
      AContent.MaxWidth());
}

int32_t TdxTableWidthsCalculatorBase::CalculateCellMinWidth(const TdxWidthsContentInfo& AContent,
                                                            int32_t AMargins, int32_t ASpacing,
                                                            int32_t ABorders) const {
  return SaturateToInt32(
      static_cast<int64_t>(ToLayoutUnits(static_cast<int64_t>(AMargins) + ABorders + ASpacing)) +
      AContent.MinWidth());
}

// Takes the widest of the cell's own paragraphs and its directly nested tables. A negative start
// index skips the loop and leaves the content empty.
void TdxTableWidthsCalculatorBase::CalculateCellContentWidths(TdxTableCell* ACell,
                                                              int32_t /*APercentBaseWidth*/,
                                                              TdxWidthsContentInfo& AContent,
                                                              bool ASimpleView) {
  AContent = TdxWidthsContentInfo::Empty();
  const TdxPieceTable& pieceTable = *ACell->PieceTable();
  int32_t index = ACell->StartParagraphIndex();
  const int32_t end = ACell->EndParagraphIndex();
  while (index >= 0 && index <= end) {
    const TdxTableCell* cell = pieceTable.GetParagraphTableCell(index);
    if (cell == ACell) {
      AContent = TdxWidthsContentInfo::Max(AContent, CalculateParagraphWidths(index, pieceTable));
      ++index;
      continue;
    }
    TdxTable* nested = NestedTableUnder(ACell, cell);
    // A nested table ending before this paragraph must not be used: the jump past its end would
    // move the index backwards and the loop might not finish.
    if (nested == nullptr || nested->EndParagraphIndex() < index) {
      ++index;  // a paragraph the cell does not hold: nothing to measure
      continue;
    }
    AContent = TdxWidthsContentInfo::Max(AContent, CalculateNestedTableWidths(nested, ASimpleView));
    // Skips all paragraphs of the nested table, deeper tables included, since its measurement
    // already covers them.
    index = nested->EndParagraphIndex() + 1;
  }
}

// The simple view flag is part of the cache key because it decides whether tables without autofit
// are measured by content.
TdxWidthsContentInfo TdxTableWidthsCalculatorBase::CalculateNestedTableWidths(TdxTable* ATable,
                                                                              bool ASimpleView) {
  if (FNestedTableWidthsCache != nullptr)
    if (const TdxWidthsContentInfo* known = FNestedTableWidthsCache->Find(ATable, ASimpleView)) return *known;
  const TdxWidthsContentInfo result = MeasureNestedTable(ATable, ASimpleView);
  if (FNestedTableWidthsCache != nullptr) FNestedTableWidthsCache->Add(ATable, ASimpleView, result);
  return result;
}

// Registers each cell under its grid column and combines them into one pair for the table. Cells
// are measured with a percent base of 0, so their percentage widths add nothing and content
// decides.
TdxWidthsContentInfo TdxTableWidthsCalculatorBase::MeasureNestedTable(TdxTable* ATable, bool ASimpleView) {
  TdxColumnWidthInfoDictionary dictionary;
  bool any = false;
  // Each cell continuing a merge has the widths of the merge's first cell: the first cells are
  // found in one pass over the rows, and a merge is measured once however many rows it spans (a
  // climb from each continuation to its first cell cost a merge down a long table the square of
  // its rows).
  const std::vector<std::vector<TdxTableCell*>> firsts = ATable->GetFirstCellsInVerticalMergingGroups();
  std::unordered_map<const TdxTableCell*, TdxWidthsInfo> merges;
  for (int32_t r = 0; r < ATable->Rows()->Count(); ++r) {
    TdxTableRow* row = ATable->Rows()->Items(r);
    // Starting after the skipped grid columns keeps cells of rows with different indents in
    // matching columns.
    int64_t column = row->GridBefore();
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      TdxTableCell* cell = row->Cells()->Items(c);
      TdxTableCell* first = firsts[static_cast<size_t>(r)][static_cast<size_t>(c)];
      TdxWidthsInfo widths;
      // An unmerged cell is measured directly and stays out of the map, since no other cell can
      // reuse its widths. Merged cells are keyed by their first cell, or by themselves when the
      // merge starts nowhere.
      if (first == cell && cell->VerticalMerging() != TdxMergingState::Restart) {
        widths = CalculateCellWidths(cell, first, 0, ASimpleView);
      } else if (const auto known = merges.find(first != nullptr ? first : cell); known != merges.end()) {
        widths = known->second;
      } else {
        widths = CalculateCellWidths(cell, first, 0, ASimpleView);
        merges.emplace(first != nullptr ? first : cell, widths);
      }
      dictionary.Register(SaturateToInt32(column), cell->ColumnSpan(), widths);
      column += cell->ColumnSpan();
      any = true;
    }
  }
  // The dictionary raises an exception when empty, so a table without cells has to return here.
  if (!any) return TdxWidthsContentInfo::Empty();
  TdxWidthsContentInfo total = dictionary.CalculateTotalContentWidth();
  const std::unique_ptr<TdxWidthUnitInfo> preferred = ATable->GetActualPreferredWidth();
  if (preferred->Type() == TdxWidthUnitType::ModelUnits ||
      preferred->Type() == TdxWidthUnitType::FiftiethsOfPercent) {
    // A percent of the nested table's base (0) is 0.
    const int32_t width =
        preferred->Type() == TdxWidthUnitType::ModelUnits ? ToLayoutUnits(preferred->Value()) : 0;
    // A preferred table width fixes both values but never goes below what the cells need. From a
    // total of (80, 200), a preferred 150 gives (150, 150) and 60 gives (80, 80); a percentage
    // counts as 0 and also gives (80, 80).
    const int32_t value = std::max(width, total.MinWidth());
    total = TdxWidthsContentInfo::Create(value, value);
  }
  return total;
}

TdxWidthsContentInfo TdxTableWidthsCalculatorBase::CalculateParagraphWidths(
    int32_t /*AParagraphIndex*/, const TdxPieceTable& /*APieceTable*/) {
  // Paragraphs keep no measured boxes outside the layout; the layout's calculator is given them.
  return TdxWidthsContentInfo::Empty();
}

// Adjacent boxes without white space between them add up to one word. Boxes of 30, a space of 5,
// 50, a line break and 20 give a longest word of 50 and a longest line of 85, so the result is
// (50, 85).
TdxWidthsContentInfo TdxTableWidthsCalculatorBase::CalculateBoxesWidths(
    const TdxSimpleParagraphBoxCollection& ABoxes) {
  int64_t line = 0, word = 0, longestLine = 0, longestWord = 0;
  for (int32_t i = 0; i < ABoxes.Count(); ++i) {
    const TdxBox* box = ABoxes.GetItem(i);
    const int64_t width = box->Bounds().Width();
    if (box->IsLineBreak()) {
      longestLine = std::max(longestLine, line);
      line = 0;
    } else {
      line += width;
    }
    // White space ends only the word, while a line break ends both word and line; the width of a
    // space still counts towards the line.
    if (box->IsLineBreak() || !box->IsNotWhiteSpaceBox()) {
      longestWord = std::max(longestWord, word);
      word = 0;
    } else {
      word += width;
    }
  }
  // A paragraph ends with its mark, a line break; boxes cut off before it still count.
  longestLine = std::max(longestLine, line);
  longestWord = std::max(longestWord, word);
  return TdxWidthsContentInfo::Create(SaturateToInt32(longestWord), SaturateToInt32(longestLine));
}

// Layout calculator

TdxTableWidthsCalculator::TdxTableWidthsCalculator(TdxPieceTable* APieceTable, TdxBoxMeasurer* AMeasurer,
                                                   int32_t APercentBaseWidth,
                                                   TdxParagraphBoxesSource AParagraphBoxes)
    : TdxTableWidthsCalculatorBase(APieceTable->DocumentModel()->ToDocumentLayoutUnitConverter(),
                                   APercentBaseWidth),
      FPieceTable(APieceTable),
      FMeasurer(AMeasurer),
      FParagraphBoxes(std::move(AParagraphBoxes)) {}

// Without a box source, or when it returns null or invalid boxes, the paragraph adds no width.
TdxWidthsContentInfo TdxTableWidthsCalculator::CalculateParagraphWidths(
    int32_t AParagraphIndex, const TdxPieceTable& /*APieceTable*/) {
  const TdxSimpleParagraphBoxCollection* boxes =
      FParagraphBoxes ? FParagraphBoxes(AParagraphIndex, FMeasurer) : nullptr;
  return boxes && boxes->IsValid() ? CalculateBoxesWidths(*boxes) : TdxWidthsContentInfo::Empty();
}

// Hands the grid over to the layout info, so the caller must not go on using ATableGrid
// afterwards.
std::unique_ptr<TdxTableLayoutInfo> TdxTableWidthsCalculator::CreateTableLayoutInfo(
    std::unique_ptr<TdxTableGrid>& ATableGrid, int32_t AMaxTableWidth, bool AAllowTablesToExtendIntoMargins,
    bool ASimpleView, int32_t APercentBaseWidth) {
  return std::make_unique<TdxTableLayoutInfo>(
      std::move(ATableGrid), AMaxTableWidth, AAllowTablesToExtendIntoMargins, ASimpleView, APercentBaseWidth);
}

// Reader calculator

TdxRtfTableWidthsCalculator::TdxRtfTableWidthsCalculator(
    const TdxDocumentModelUnitToLayoutUnitConverter* AConverter)
    : TdxTableWidthsCalculatorBase(AConverter, AConverter->ToLayoutUnits(7200)) {}

// The inherited paragraph measurement is always empty here, so only nested tables can give the
// base method a width. Otherwise the cell gets one fixed width as both minimum and maximum.
void TdxRtfTableWidthsCalculator::CalculateCellContentWidths(TdxTableCell* ACell, int32_t APercentBaseWidth,
                                                             TdxWidthsContentInfo& AContent,
                                                             bool ASimpleView) {
  TdxTableWidthsCalculatorBase::CalculateCellContentWidths(ACell, APercentBaseWidth, AContent, ASimpleView);
  if (AContent != TdxWidthsContentInfo::Empty()) return;
  const TdxWidthUnit& preferred = ACell->PreferredWidth();
  int32_t width =
      preferred.Type() == TdxWidthUnitType::ModelUnits ? Converter()->ToLayoutUnits(preferred.Value()) : 0;
  // Reached for percentage widths, missing ones and a width of 0. The default grows with the span,
  // so a cell over three columns gets three times the width of a single one; a span below 1 counts
  // as 1.
  if (width == 0)
    width = SaturateToInt32(static_cast<int64_t>(Converter()->ToLayoutUnits(120)) *
                            std::max(1, ACell->ColumnSpan()));
  AContent = TdxWidthsContentInfo::Create(width, width);
}
