/*
 * Works out the widths of a table's grid columns and cells in two ways. One lays the table out:
 * the width of the text column around it is the base for the grid calculation, and each cell gets
 * the sum of the grid columns it spans. The other goes back from widths already recorded per row
 * and cell: added up along each row they give edge positions, and the gaps between the sorted
 * edges are the grid columns. Sums run in 64 bits and saturate to 32 bits at the end.
 */
#include "richedit/model/tables/TableColumnWidthCalculator.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableGridCalculator.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using platform::SaturateToInt32;

// A null map and a missing key both throw, so a row or cell without a recorded width stops the
// calculation instead of counting as zero.
template <typename TMap, typename TKey>
int32_t RecordedWidth(const TMap* AMap, TKey AKey) {
  if (AMap == nullptr) throw platform::InvalidOperationException(u"Item not found");
  const auto it = AMap->find(AKey);
  if (it == AMap->end()) throw platform::InvalidOperationException(u"Item not found");
  return it->second;
}

}  // namespace

TdxTableColumnWidthCalculator::TdxTableColumnWidthCalculator(TdxTable* ATable, TdxBoxMeasurer* AMeasurer,
                                                             TdxParagraphBoxesSource AParagraphBoxes)
    : FTable(ATable), FMeasurer(AMeasurer), FParagraphBoxes(std::move(AParagraphBoxes)) {}

int32_t TdxTableColumnWidthCalculator::CalculateColumnWidth() const {
  TdxDocumentModel& model = *FTable->DocumentModel();
  const TdxPieceTable& pieceTable = *FTable->PieceTable();
  // A negative start index reads as paragraph 0, just as a negative section index below reads as
  // section 0.
  const int32_t start = std::max(0, FTable->StartParagraphIndex());
  const int32_t position = pieceTable.Paragraphs()->GetItem(start)->LogPosition();
  // (A table of a header or a text box takes the section its story belongs to.)
  const TdxSection& section =
      *model.GetSection(std::max(0, model.FindSectionIndexInStory(pieceTable, position)));
  // The page's client width, then the first of the section's text columns within it.
  const int64_t client =
      static_cast<int64_t>(section.Page()->Width()) - section.Margins()->Left() - section.Margins()->Right();
  int64_t width = client;
  const int32_t count = std::max(1, section.Columns()->ColumnCount());
  if (!section.Columns()->EqualWidthColumns()) {
    // With unequal columns the first one's width is taken, whichever column the table stands in.
    const std::unique_ptr<TdxColumnInfoCollection> columns = section.Columns()->GetColumns();
    if (columns->Count() == 0) throw platform::OutOfRangeException(u"List index out of bounds (0)");
    width = columns->GetItem(0)->Width();
  } else if (count > 1) {
    // The gaps between columns come off first: a client width of 9000 with 3 columns and a space
    // of 720 gives (9000 - 1440) / 3 = 2520.
    width = (client - static_cast<int64_t>(count - 1) * section.Columns()->Space()) / count;
  }
  TdxDocumentModelTwipsToLayoutDocumentsConverter converter;
  // Margins wider than the page make the width negative; it becomes 0 before the conversion.
  return converter.ToLayoutUnits(SaturateToInt32(std::max<int64_t>(0, width)));
}

std::vector<TdxTableGridColumn> TdxTableColumnWidthCalculator::GetTableGridColumns() {
  const int32_t percentBase = CalculateColumnWidth();
  TdxTableWidthsCalculator widths(FTable->PieceTable(), FMeasurer, percentBase, FParagraphBoxes);
  TdxTableGridCalculator calculator(&widths, percentBase, /*AAllowTablesToExtendIntoMargins=*/false,
                                    /*ASimpleView=*/false);
  std::unique_ptr<TdxTableGrid> owned;
  const TdxTableGrid* grid = calculator.CalculateTableGrid(FTable, percentBase, owned);
  std::vector<TdxTableGridColumn> result;
  // Copied by value, so the result doesn't depend on the grid, which may go with the local owner.
  for (const TdxTableGridColumn* column : grid->Columns()) result.push_back(*column);
  return result;
}

// Both ends are inclusive and clipped to the grid, and an empty range gives 0. For widths 100,
// 200, 300, the range 1 to 5 gives 500.
int32_t TdxTableColumnWidthCalculator::GetColumnsWidth(const std::vector<TdxTableGridColumn>& AGridColumns,
                                                       int32_t AFirstIndex, int32_t ALastIndex) {
  int64_t width = 0;
  for (int32_t i = std::max(0, AFirstIndex); i <= ALastIndex && i < static_cast<int32_t>(AGridColumns.size());
       ++i)
    width += AGridColumns[static_cast<size_t>(i)].Width();
  return SaturateToInt32(width);
}

TdxTableWidthsContainer TdxTableColumnWidthCalculator::CalculateWidths() {
  TdxTableWidthsContainer result{std::make_unique<TdxCellWidths>(), std::make_unique<TdxGridBeforeWidths>()};
  const std::vector<TdxTableGridColumn> columns = GetTableGridColumns();
  for (const TdxTableRow* row : *FTable->Rows()) {
    (*result.FGridBeforeWidths)[row] = GetColumnsWidth(columns, 0, row->GridBefore() - 1);
    int64_t first = row->GridBefore();
    for (const TdxTableCell* cell : *row->Cells()) {
      // A row with 1 grid column before it and a first cell spanning 2 gives that cell columns 1
      // to 2; the next cell starts at 3.
      const int64_t last = first + cell->ColumnSpan() - 1;
      (*result.FCellWidths)[cell] = GetColumnsWidth(columns, SaturateToInt32(first), SaturateToInt32(last));
      first = last + 1;
    }
  }
  return result;
}

// Collects the distinct cell edges of all rows in ascending order. Rows with cells 100, 200 and
// 150, 150, nothing before them, give 0, 100, 150, 300, hence columns of 100, 50 and 150.
std::vector<int32_t> TdxTableColumnKnownWidthCalculator::CalculateWidths() const {
  std::vector<int32_t> positions;
  auto add = [&](int64_t APosition) {
    const int32_t position = SaturateToInt32(APosition);
    // An edge shared by several rows is kept once; a repeat would become a grid column of zero
    // width.
    if (std::find(positions.begin(), positions.end(), position) == positions.end())
      positions.push_back(position);
  };
  for (const TdxTableRow* row : *FTable->Rows()) {
    int64_t position = RecordedWidth(FGridBeforeWidths, row);
    add(position);
    for (const TdxTableCell* cell : *row->Cells()) {
      position += RecordedWidth(FCellWidths, cell);
      add(position);
    }
  }
  std::sort(positions.begin(), positions.end());
  return positions;
}

std::vector<TdxTableGridColumn> TdxTableColumnKnownWidthCalculator::CreateColumnCollection(
    const std::vector<int32_t>& AListWidths) {
  std::vector<TdxTableGridColumn> result;
  // Each column lies between two neighbouring edges, so fewer than two edges give no columns.
  for (size_t i = 1; i < AListWidths.size(); ++i)
    result.emplace_back(SaturateToInt32(static_cast<int64_t>(AListWidths[i]) - AListWidths[i - 1]), false);
  return result;
}

std::vector<TdxTableGridColumn> TdxTableColumnKnownWidthCalculator::GetTableGridColumns() {
  return CreateColumnCollection(CalculateWidths());
}
