#include "richedit/formats/rtf/RtfTableConversion.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Math.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/formats/rtf/RtfTableReader.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using TSides = TdxRtfSides;

bool IsVisibleBorder(const TdxRtfBorderValue& ABorder) {
  return ABorder.FUse && ABorder.FStyle != TdxBorderLineStyle::None &&
         ABorder.FStyle != TdxBorderLineStyle::Nil;
}

// A percent is held to what the format allows the element (a cell's unless told).
void ApplyWidth(TdxWidthUnit& AUnit, const TdxRtfWidthUnit& AValue,
                int32_t AMaxPercent = TdxTablesImportHelper::MaxCellPercentWidth) {
  if (!AValue.FUse) return;
  AUnit.SetType(AValue.FType);
  AUnit.SetValue(AValue.FType == TdxWidthUnitType::FiftiethsOfPercent
                     ? TdxTablesImportHelper::ClampPercentWidth(AValue.FValue, AMaxPercent)
                     : AValue.FValue);
}

void ApplyBorder(TdxBorderBase& ABorder, const TdxRtfBorderValue& AValue) {
  if (!AValue.FUse) return;
  ABorder.SetStyle(AValue.FStyle);
  ABorder.SetWidth(AValue.FWidth);
  ABorder.SetColor(AValue.FColor);
  ABorder.SetOffset(AValue.FOffset);
  ABorder.SetFrame(AValue.FFrame);
  ABorder.SetShadow(AValue.FShadow);
}

void ApplyMargins(TdxCellMargins& AMargins, const std::array<TdxRtfWidthUnit, 4>& AValues) {
  ApplyWidth(*AMargins.Top(), AValues[TSides::Top]);
  ApplyWidth(*AMargins.Left(), AValues[TSides::Left]);
  ApplyWidth(*AMargins.Right(), AValues[TSides::Right]);
  ApplyWidth(*AMargins.Bottom(), AValues[TSides::Bottom]);
}

void ApplyTableProperties(TdxTableProperties& ATarget, const TdxRtfTableProperties& ASource,
                          bool ALayoutAlways) {
  ApplyMargins(*ATarget.CellMargins(), ASource.FCellMargins);
  ApplyWidth(*ATarget.CellSpacing(), ASource.FCellSpacing);
  ApplyWidth(*ATarget.TableIndent(), ASource.FTableIndent);
  ApplyWidth(*ATarget.PreferredWidth(), ASource.FPreferredWidth, TdxTablesImportHelper::MaxTablePercentWidth);
  TdxTableBorders& borders = *ATarget.Borders();
  ApplyBorder(*borders.TopBorder(), ASource.FBorders[TSides::BorderTop]);
  ApplyBorder(*borders.LeftBorder(), ASource.FBorders[TSides::BorderLeft]);
  ApplyBorder(*borders.BottomBorder(), ASource.FBorders[TSides::BorderBottom]);
  ApplyBorder(*borders.RightBorder(), ASource.FBorders[TSides::BorderRight]);
  ApplyBorder(*borders.InsideHorizontalBorder(), ASource.FBorders[TSides::InsideHorizontal]);
  ApplyBorder(*borders.InsideVerticalBorder(), ASource.FBorders[TSides::InsideVertical]);
  // RTF tables have a fixed layout unless the file asks for another.
  if (ALayoutAlways || ASource.FUseTableLayout) ATarget.SetTableLayout(ASource.FTableLayout);
  if (ASource.FTableLook) ATarget.SetTableLook(*ASource.FTableLook);
  if (ASource.FTableStyleRowBandSize) ATarget.SetTableStyleRowBandSize(*ASource.FTableStyleRowBandSize);
  if (ASource.FTableStyleColBandSize) ATarget.SetTableStyleColBandSize(*ASource.FTableStyleColBandSize);
  if (ASource.FIsTableOverlap) ATarget.SetIsTableOverlap(*ASource.FIsTableOverlap);
  // A position means something only for a table that text flows around.
  if (ASource.FFloatingPosition && ASource.FFloatingPosition->FTextWrapping == TdxTextWrapping::Around) {
    const TdxRtfFloatingPosition& source = *ASource.FFloatingPosition;
    TdxTableFloatingPosition& target = *ATarget.FloatingPosition();
    target.SetLeftFromText(source.FLeftFromText);
    target.SetRightFromText(source.FRightFromText);
    target.SetTopFromText(source.FTopFromText);
    target.SetBottomFromText(source.FBottomFromText);
    target.SetTableHorizontalPosition(source.FTableHorizontalPosition);
    target.SetTableVerticalPosition(source.FTableVerticalPosition);
    target.SetHorizontalAlign(source.FHorizontalAlign);
    target.SetVerticalAlign(source.FVerticalAlign);
    target.SetHorizontalAnchor(source.FHorizontalAnchor);
    target.SetVerticalAnchor(source.FVerticalAnchor);
    target.SetTextWrapping(source.FTextWrapping);
  }
}

void ApplyRowProperties(TdxTableRowProperties& ATarget, const TdxRtfTableRowProperties& ASource) {
  if (ASource.FHeight.FUse) {
    ATarget.Height()->SetType(ASource.FHeight.FType);
    ATarget.Height()->SetValue(ASource.FHeight.FValue);
  }
  ApplyWidth(*ATarget.WidthBefore(), ASource.FWidthBefore);
  ApplyWidth(*ATarget.WidthAfter(), ASource.FWidthAfter);
  if (ASource.FHeader) ATarget.SetHeader(*ASource.FHeader);
  if (ASource.FCantSplit) ATarget.SetCantSplit(*ASource.FCantSplit);
  if (ASource.FTableRowAlignment) ATarget.SetTableRowAlignment(*ASource.FTableRowAlignment);
  if (ASource.FGridBefore > 0) ATarget.SetGridBefore(ASource.FGridBefore);
  if (ASource.FGridAfter > 0) ATarget.SetGridAfter(ASource.FGridAfter);
}

void ApplyCellProperties(TdxTableCellProperties& ATarget, const TdxRtfTableCellProperties& ASource) {
  ApplyWidth(*ATarget.PreferredWidth(), ASource.FPreferredWidth);
  ApplyMargins(*ATarget.CellMargins(), ASource.FCellMargins);
  TdxTableCellBorders& borders = *ATarget.Borders();
  ApplyBorder(*borders.TopBorder(), ASource.FBorders[TSides::BorderTop]);
  ApplyBorder(*borders.LeftBorder(), ASource.FBorders[TSides::BorderLeft]);
  ApplyBorder(*borders.BottomBorder(), ASource.FBorders[TSides::BorderBottom]);
  ApplyBorder(*borders.RightBorder(), ASource.FBorders[TSides::BorderRight]);
  ApplyBorder(*borders.TopLeftDiagonalBorder(), ASource.FBorders[TSides::TopLeftDiagonal]);
  ApplyBorder(*borders.TopRightDiagonalBorder(), ASource.FBorders[TSides::TopRightDiagonal]);
  if (ASource.FFitText) ATarget.SetFitText(*ASource.FFitText);
  if (ASource.FNoWrap) ATarget.SetNoWrap(*ASource.FNoWrap);
  if (ASource.FHideCellMark) ATarget.SetHideCellMark(*ASource.FHideCellMark);
  if (ASource.FVerticalAlignment) ATarget.SetVerticalAlignment(*ASource.FVerticalAlignment);
  if (ASource.FTextDirection) ATarget.SetTextDirection(*ASource.FTextDirection);
  if (ASource.FVerticalMerging) ATarget.SetVerticalMerging(*ASource.FVerticalMerging);
  if (ASource.FBackgroundColor) ATarget.SetBackgroundColor(*ASource.FBackgroundColor);
  if (ASource.FForegroundColor) ATarget.SetForegroundColor(*ASource.FForegroundColor);
  if (ASource.FShading) ATarget.SetShading(*ASource.FShading);
  if (ASource.FColumnSpan != ATarget.ColumnSpan()) ATarget.SetColumnSpan(ASource.FColumnSpan);
}

}  // namespace

void RtfApplyTableProperties(TdxTableProperties& ATarget, const TdxRtfTableProperties& ASource,
                             bool ALayoutAlways) {
  ApplyTableProperties(ATarget, ASource, ALayoutAlways);
}
void RtfApplyTableRowProperties(TdxTableRowProperties& ATarget, const TdxRtfTableRowProperties& ASource) {
  ApplyRowProperties(ATarget, ASource);
}
void RtfApplyTableCellProperties(TdxTableCellProperties& ATarget, const TdxRtfTableCellProperties& ASource) {
  ApplyCellProperties(ATarget, ASource);
}

// --- grid -----------------------------------------------------------------------------------

int32_t TdxRtfTableGrid::BinarySearchLeft(int32_t AValue) const {
  auto found = std::lower_bound(FItems.begin(), FItems.end(), AValue);
  if (found == FItems.end() || *found != AValue) return -1;
  return static_cast<int32_t>(found - FItems.begin());
}

int32_t TdxRtfTableGrid::BinarySearchRight(int32_t AValue) const {
  auto found = std::upper_bound(FItems.begin(), FItems.end(), AValue);
  if (found == FItems.begin() || *(found - 1) != AValue) return -1;
  return static_cast<int32_t>(found - FItems.begin()) - 1;
}

TdxRtfTableGrid TdxRtfTableColumnsCalculator::CreateRowGrid(const TdxRtfTableRow& ARow) const {
  if (ARow.Cells().empty()) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"row.Cells.Count", 0);
  TdxRtfTableGrid result;
  std::vector<int32_t>& items = result.Items();
  items.reserve(ARow.Cells().size() + 1);
  items.push_back(ARow.ActualLeft());
  for (const TdxRtfTableCell* cell : ARow.Cells()) {
    const int32_t right = cell->ActualRight();
    // A cell that does not advance leaves a duplicate boundary: it still gets a column.
    items.push_back(right > items.back() ? right : items.back());
  }
  return result;
}

TdxRtfTableGrid TdxRtfTableColumnsCalculator::MergeGrids(const TdxRtfTableGrid& ARowGrid,
                                                         const TdxRtfTableGrid& ATableGrid) const {
  TdxRtfTableGrid result;
  const std::vector<int32_t>& a = ARowGrid.Items();
  const std::vector<int32_t>& b = ATableGrid.Items();
  std::vector<int32_t>& items = result.Items();
  items.reserve(a.size() + b.size());
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] < b[j]) {
      items.push_back(a[i++]);
    } else if (b[j] < a[i]) {
      items.push_back(b[j++]);
    } else {
      items.push_back(a[i]);
      ++i;
      ++j;
    }
  }
  items.insert(items.end(), a.begin() + static_cast<std::ptrdiff_t>(i), a.end());
  items.insert(items.end(), b.begin() + static_cast<std::ptrdiff_t>(j), b.end());
  return result;
}

TdxRtfTableGrid TdxRtfTableColumnsCalculator::Calculate(const TdxRtfTable& ATable,
                                                        int32_t ATableIndent) const {
  if (ATable.Rows().empty()) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"table.Rows.Count", 0);
  // Merging the rows' grids one after another keeps each boundary as often as the row that
  // repeats it most: counting per boundary gives the same grid without a pass over the whole
  // grid for every row.
  std::unordered_map<int32_t, int32_t> counts;
  counts[ATableIndent] = 1;
  std::unordered_map<int32_t, int32_t> rowCounts;
  for (const TdxRtfTableRow* row : ATable.Rows()) {
    const TdxRtfTableGrid rowGrid = CreateRowGrid(*row);
    rowCounts.clear();
    for (int32_t value : rowGrid.Items()) ++rowCounts[value];
    for (const auto& [value, count] : rowCounts) {
      int32_t& kept = counts[value];
      kept = std::max(kept, count);
    }
  }
  TdxRtfTableGrid result;
  std::vector<int32_t>& items = result.Items();
  for (const auto& [value, count] : counts) items.insert(items.end(), static_cast<size_t>(count), value);
  std::sort(items.begin(), items.end());
  return result;
}

// --- preparation ----------------------------------------------------------------------------

void TdxRtfTableConverter::Prepare(const std::vector<TdxRtfTable*>& ATables, int32_t AParagraphCount,
                                   bool ACopySingleCellAsText) {
  FTables = ATables;
  FDeletedRanges.clear();
  // A cell must cover paragraphs of the text, in order, and never the final paragraph.
  for (TdxRtfTable* table : FTables)
    for (TdxRtfTableRow* row : table->Rows()) {
      int32_t previousEnd = -1;
      for (TdxRtfTableCell* cell : row->Cells()) {
        if (cell->FStartParagraphIndex < 0 || cell->FEndParagraphIndex < cell->FStartParagraphIndex ||
            cell->FEndParagraphIndex > AParagraphCount - 2 || cell->FStartParagraphIndex <= previousEnd)
          TdxRtfImporter::ThrowInvalidRtfFile();
        previousEnd = cell->FEndParagraphIndex;
      }
    }
  if (ACopySingleCellAsText && FTables.size() == 1 && FTables[0]->Rows().size() == 1 &&
      FTables[0]->Rows()[0]->Cells().size() == 1) {
    const TdxRtfTableCell& cell = *FTables[0]->Rows()[0]->Cells()[0];
    if (cell.FStartParagraphIndex == 0 && cell.FEndParagraphIndex == AParagraphCount - 2) {
      FTables.clear();
      return;
    }
  }
  std::unordered_set<TdxRtfTable*> removed;
  FRemoved = &removed;
  for (TdxRtfTable* table : FTables) {
    if (removed.count(table) != 0) continue;
    std::vector<TdxRtfTableRow*>& rows = table->Rows();
    while (!rows.empty() && rows.back()->Cells().empty()) rows.pop_back();
    if (rows.empty()) {
      removed.insert(table);
      continue;
    }
    PrepareTable(*table);
  }
  FRemoved = nullptr;
  std::erase_if(FTables, [&](TdxRtfTable* ATable) { return removed.count(ATable) != 0; });
  ShiftParagraphIndices();
}

void TdxRtfTableConverter::PrepareTableProperties(TdxRtfTable& ATable) {
  TdxRtfTableProperties& properties = ATable.Properties();
  const std::vector<TdxRtfTableRow*>& rows = ATable.Rows();
  bool equal = true;
  for (size_t i = 1; i < rows.size() && equal; ++i)
    equal = rows[i]->Properties().FFloatingPosition == rows[i - 1]->Properties().FFloatingPosition;
  if (equal) properties.FFloatingPosition = rows.front()->Properties().FFloatingPosition;
  if (properties.FPreferredWidth.FType == TdxWidthUnitType::Nil) {
    properties.FPreferredWidth.SetType(TdxWidthUnitType::Auto);
    properties.FPreferredWidth.SetValue(0);
  }
  TdxRtfWidthUnit& left = properties.FCellMargins[TdxRtfSides::Left];
  TdxRtfWidthUnit& right = properties.FCellMargins[TdxRtfSides::Right];
  if (!left.FUse && !right.FUse && properties.FUseHalfSpace) {
    left.SetType(TdxWidthUnitType::ModelUnits);
    left.SetValue(properties.FHalfSpace);
    right.SetType(TdxWidthUnitType::ModelUnits);
    right.SetValue(properties.FHalfSpace);
  }
  int32_t indent = rows.front()->FLeft;
  for (const TdxRtfTableRow* row : rows) indent = std::min(indent, row->FLeft);
  ATable.FIndent = indent;
  // The table's indent is where its first cell's text starts. Rows that name their left edge
  // ("trleft") put the first cell's border there, its text a cell margin (or half the border)
  // further in. Rows that name none start the text at the column's edge with the margin left of
  // it, as LibreOffice sets them and as the rows writers give by default ("trleft" the negative
  // of "trgaph") stand; their cells keep their widths.
  if (properties.FTableIndent.FType != TdxWidthUnitType::ModelUnits) {
    int64_t value = 0;
    if (std::any_of(rows.begin(), rows.end(),
                    [](const TdxRtfTableRow* ARow) { return ARow->Properties().FUseLeft; })) {
      const TdxRtfTableCell& first = *rows.front()->Cells().front();
      const TdxRtfWidthUnit& cellLeft = first.Properties().FCellMargins[TdxRtfSides::Left];
      // A margin the cell names without a unit lays out as none, as the layout reads it.
      const TdxRtfWidthUnit& margin = cellLeft.FUse ? cellLeft : left;
      const int32_t marginValue = margin.FType == TdxWidthUnitType::ModelUnits ? margin.FValue : 0;
      const TdxRtfBorderValue& border = first.Properties().FBorders[TdxRtfSides::BorderLeft];
      const int32_t halfBorder = IsVisibleBorder(border) ? border.FWidth / 2 : 0;
      value = static_cast<int64_t>(std::max(marginValue, halfBorder)) + indent;
    }
    properties.FTableIndent.SetType(TdxWidthUnitType::ModelUnits);
    properties.FTableIndent.SetValue(platform::SaturateToInt32(value));
  }
}

void TdxRtfTableConverter::PrepareTable(TdxRtfTable& ATable) {
  PrepareTableProperties(ATable);
  // The rows' boundaries are rounded to the grid's step; the table's indent is one of them, so it
  // is rounded alike. Unrounded, a table whose rows start at their indent (as every writer's do,
  // "trleft" with "trgaph") would gain a sliver of a column before its first cells, and each row
  // a cell too many in other programs.
  const TdxRtfTableGrid grid =
      TdxRtfTableColumnsCalculator().Calculate(ATable, RoundRtfTableBoundary(ATable.FIndent));
  for (TdxRtfTableRow* row : ATable.Rows()) ConvertRowGrid(ATable, *row, grid);
  AssignWidthsAfter(ATable, grid);
  // A continued vertical merge stays as the file gives it, whatever the widths of its cell and
  // the one above: the model finds a merge's first cell by the column it starts in, and other
  // writers leave such merges where a merged column changes width from one row to the next.
  for (TdxRtfTableRow* row : ATable.Rows()) MergeHorizontalCells(*row);
}

void TdxRtfTableConverter::ConvertRowGrid(TdxRtfTable& ATable, TdxRtfTableRow& ARow,
                                          const TdxRtfTableGrid& AGrid) {
  TdxRtfTableRowProperties& properties = ARow.Properties();
  const int32_t gridBefore = std::max(0, AGrid.BinarySearchLeft(ARow.ActualLeft()));
  properties.FGridBefore = gridBefore;
  // A row that starts right of the table's leftmost row and names no width before its cells
  // ("trwWidthB") keeps the distance between their left edges empty, where its "trleft" puts its
  // first cell: a width of 0 there narrowed the grid's first columns, and the other rows' cells
  // across them. A width before of 0 that the row names stays (our DOCX rows of "w:wBefore" 0).
  if (properties.FWidthBefore.FValue == 0 && gridBefore > 0) {
    const int64_t distance = properties.FWidthBefore.FUse
                                 ? 0
                                 : std::max<int64_t>(0, static_cast<int64_t>(ARow.FLeft) - ATable.FIndent);
    properties.FWidthBefore.SetType(TdxWidthUnitType::ModelUnits);
    properties.FWidthBefore.SetValue(platform::SaturateToInt32(distance));
  }
  const std::vector<int32_t>& items = AGrid.Items();
  int32_t c = items[static_cast<size_t>(gridBefore)];
  int32_t b = gridBefore;
  int64_t spans = 0;
  const std::vector<TdxRtfTableCell*>& cells = ARow.Cells();
  const bool autofit = ATable.Properties().FTableLayout == TdxRichEditTableLayoutType::Autofit;
  int32_t largestRight = ARow.FLeft;
  // The boundaries only grow along the row, so the end of each run of cells that stay within
  // one only moves right: one pass finds them all.
  size_t runEnd = 1;
  for (size_t i = 0; i < cells.size(); ++i) {
    TdxRtfTableCell& cell = *cells[i];
    const int32_t right = std::max(c, cell.ActualRight());
    runEnd = std::max(runEnd, i + 1);
    while (runEnd < cells.size() && cells[runEnd]->ActualRight() <= right) ++runEnd;
    const auto k = static_cast<int32_t>(runEnd - i - 1);
    const int32_t d = AGrid.BinarySearchRight(right) - k;
    TdxRtfTableCellProperties& cellProperties = cell.Properties();
    cellProperties.FColumnSpan = std::max(d - b, 1);
    spans += cellProperties.FColumnSpan;
    TdxRtfWidthUnit& width = cellProperties.FPreferredWidth;
    if (width.FType == TdxWidthUnitType::Nil || (width.FType == TdxWidthUnitType::Auto && !autofit)) {
      const int64_t value = static_cast<int64_t>(cell.FRight) - (i == 0 ? ARow.FLeft : largestRight);
      width.SetType(TdxWidthUnitType::ModelUnits);
      width.SetValue(static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)));
    }
    largestRight = i == 0 ? cell.FRight : std::max(largestRight, cell.FRight);
    c = right;
    b = std::max(b, d);
  }
  properties.FGridAfter = static_cast<int32_t>(std::max<int64_t>(0, AGrid.Count() - spans - gridBefore - 1));
}

void TdxRtfTableConverter::AssignWidthsAfter(TdxRtfTable& ATable, const TdxRtfTableGrid& AGrid) {
  // The sum of each row's cell widths; -1 unless every one is in model units.
  std::vector<int64_t> sums;
  sums.reserve(ATable.Rows().size());
  for (const TdxRtfTableRow* row : ATable.Rows()) {
    int64_t sum = 0;
    for (const TdxRtfTableCell* cell : row->Cells()) {
      const TdxRtfWidthUnit& width = cell->Properties().FPreferredWidth;
      if (width.FType != TdxWidthUnitType::ModelUnits) {
        sum = -1;
        break;
      }
      sum += width.FValue;
    }
    sums.push_back(sum);
  }
  // The two largest positive sums, so that each row finds the largest among the others.
  int64_t largest = 0, second = 0;
  size_t largestRow = SIZE_MAX;
  for (size_t i = 0; i < sums.size(); ++i) {
    if (sums[i] > largest) {
      second = largest;
      largest = sums[i];
      largestRow = i;
    } else if (sums[i] > second) {
      second = sums[i];
    }
  }
  const std::vector<int32_t>& items = AGrid.Items();
  for (size_t i = 0; i < ATable.Rows().size(); ++i) {
    TdxRtfTableRowProperties& properties = ATable.Rows()[i]->Properties();
    const int32_t gridAfter = properties.FGridAfter;
    if (properties.FWidthAfter.FValue != 0 || gridAfter <= 0) continue;
    int64_t value;
    if (properties.FWidthAfter.FType == TdxWidthUnitType::ModelUnits) {
      const int64_t others = i == largestRow ? second : largest;
      value = sums[i] < 0 ? 1 : std::max<int64_t>(1, sums[i] - others);
    } else {
      value = static_cast<int64_t>(items.back()) - items[static_cast<size_t>(AGrid.Count() - gridAfter - 1)];
    }
    properties.FWidthAfter.SetType(TdxWidthUnitType::ModelUnits);
    properties.FWidthAfter.SetValue(static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)));
  }
}

void TdxRtfTableConverter::RemoveFromQueue(TdxRtfTableCell& ACell) {
  // Tables nested at any depth in a cell that goes go with it.
  for (TdxRtfTable* table : ACell.NestedTables()) {
    FRemoved->insert(table);
    for (TdxRtfTableRow* row : table->Rows())
      for (TdxRtfTableCell* cell : row->Cells()) RemoveFromQueue(*cell);
  }
}

void TdxRtfTableConverter::MergeHorizontalCells(TdxRtfTableRow& ARow) {
  std::vector<TdxRtfTableCell*>& cells = ARow.Cells();
  std::vector<TdxRtfTableCell*> kept;
  kept.reserve(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    TdxRtfTableCell* cell = cells[i];
    kept.push_back(cell);
    if (cell->Properties().FHorizontalMerging != TdxMergingState::Restart) continue;
    while (i + 1 < cells.size() &&
           cells[i + 1]->Properties().FHorizontalMerging == TdxMergingState::Continue) {
      TdxRtfTableCell* follower = cells[++i];
      RemoveFromQueue(*follower);
      const int64_t span =
          static_cast<int64_t>(cell->Properties().FColumnSpan) + follower->Properties().FColumnSpan;
      cell->Properties().FColumnSpan = platform::SaturateToInt32(span);
      FDeletedRanges.emplace_back(follower->FStartParagraphIndex, follower->FEndParagraphIndex);
    }
  }
  if (kept.size() == cells.size()) return;
  cells = std::move(kept);
  for (size_t i = 0; i < cells.size(); ++i) cells[i]->FIndex = static_cast<int32_t>(i);
}

void TdxRtfTableConverter::ShiftParagraphIndices() {
  if (FDeletedRanges.empty()) return;
  std::sort(FDeletedRanges.begin(), FDeletedRanges.end());
  // ends[i]: the last paragraph of range i; removed[i]: the paragraphs of ranges 0 to i.
  std::vector<int32_t> ends;
  std::vector<int64_t> removedCounts;
  int64_t total = 0;
  for (const auto& [start, end] : FDeletedRanges) {
    total += end - start + 1;
    ends.push_back(end);
    removedCounts.push_back(total);
  }
  auto shifted = [&](int32_t AIndex) {
    const auto position = std::lower_bound(ends.begin(), ends.end(), AIndex) - ends.begin();
    return position == 0 ? AIndex
                         : static_cast<int32_t>(AIndex - removedCounts[static_cast<size_t>(position - 1)]);
  };
  for (TdxRtfTable* table : FTables)
    for (TdxRtfTableRow* row : table->Rows())
      for (TdxRtfTableCell* cell : row->Cells()) {
        cell->FStartParagraphIndex = shifted(cell->FStartParagraphIndex);
        cell->FEndParagraphIndex = shifted(cell->FEndParagraphIndex);
      }
}

// --- building -------------------------------------------------------------------------------

void TdxRtfTableConverter::Apply(TdxPieceTable& APieceTable, const std::map<int32_t, int32_t>* ATableStyles) {
  // The text of merged-away cells goes first, from the end, so that the paragraph numbers of
  // the ranges still to delete stay valid; the prepared cells already count without it.
  for (auto range = FDeletedRanges.rbegin(); range != FDeletedRanges.rend(); ++range) {
    const TdxSimpleParagraphCollection& paragraphs = *APieceTable.Paragraphs();
    const int32_t start = paragraphs.GetItem(range->first)->LogPosition();
    const int32_t end = paragraphs.GetItem(range->second)->EndLogPosition();
    APieceTable.DeleteContent(start, end - start + 1, false);
  }
  FDeletedRanges.clear();
  std::unordered_map<const TdxRtfTableCell*, TdxTableCell*> cells;
  for (const TdxRtfTable* source : FTables) {
    TdxTableCell* parent = nullptr;
    if (source->ParentCell() != nullptr) {
      auto found = cells.find(source->ParentCell());
      if (found == cells.end()) TdxRichEditExceptions::RaiseInternalError();
      parent = found->second;
    }
    auto owned = std::make_unique<TdxTable>(&APieceTable, parent, 0, 0);
    TdxTable* table = owned.get();
    APieceTable.Tables()->Add(owned.release());
    ApplyTableProperties(*table->TableProperties(), source->Properties(), true);
    if (ATableStyles != nullptr && source->Properties().FTableStyleIndex >= 0) {
      auto style = ATableStyles->find(source->Properties().FTableStyleIndex);
      if (style != ATableStyles->end()) table->SetTableStyleIndexCore(style->second);
    }
    for (const TdxRtfTableRow* sourceRow : source->Rows()) {
      table->Rows()->AddInternal(std::make_unique<TdxTableRow>(table, 0));
      TdxTableRow* row = table->Rows()->Last();
      ApplyRowProperties(*row->Properties(), sourceRow->Properties());
      for (const TdxRtfTableCell* sourceCell : sourceRow->Cells()) {
        row->Cells()->AddInternal(std::make_unique<TdxTableCell>(row));
        TdxTableCell* cell = row->Cells()->Last();
        ApplyCellProperties(*cell->Properties(), sourceCell->Properties());
        APieceTable.TableCellsManager()->InitializeTableCell(cell, sourceCell->FStartParagraphIndex,
                                                             sourceCell->FEndParagraphIndex);
        cells.emplace(sourceCell, cell);
      }
    }
  }
  FTables.clear();
}
