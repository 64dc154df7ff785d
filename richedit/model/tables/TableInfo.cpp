#include "richedit/model/tables/TableInfo.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include "platform/core/Math.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableGridCalculator.h"
#include "richedit/model/tables/TableWidthsCalculator.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxVerticalMergeCellsCollection::TdxVerticalMergeCellsCollection(TdxTable& ATable) {
  // A merge runs down from the cell that starts it through the cells that continue it, each the
  // first cell of its row starting at or right of the merge's grid column, as
  // GetVerticalSpanCells finds them. All merges are followed together, row by row, so a table
  // whose merges span thousands of rows is walked once rather than once per merge.
  struct TOpenMerge {
    TdxTableCell* Start;
    int64_t Column;
    const TdxTableCell* Last;
    int32_t RowSpan;
  };
  const auto close = [this](const TOpenMerge& AMerge) {
    auto border = std::make_shared<TdxBorderInfo>();
    border->CopyFrom(AMerge.Last->GetActualBottomCellBorder());
    FCells[AMerge.Start] = TdxVerticalMergeCellProperties{AMerge.RowSpan, std::move(border)};
  };
  std::vector<TOpenMerge> open;  // by column
  std::vector<TOpenMerge> continued;
  std::vector<TOpenMerge> started;
  std::vector<int64_t> starts;
  std::vector<bool> continues;  // by cell: whether a merge from above goes on in it
  for (TdxTableRow* row : *ATable.Rows()) {
    const TdxTableCellCollection& cells = *row->Cells();
    starts.clear();
    int64_t column = row->GridBefore();
    for (const TdxTableCell* cell : cells) {
      starts.push_back(column);
      column += cell->ColumnSpan();
    }
    continued.clear();
    continues.assign(starts.size(), false);
    size_t index = 0;
    for (TOpenMerge& merge : open) {
      while (index < starts.size() && starts[index] < merge.Column) ++index;
      TdxTableCell* cell = index < starts.size() ? cells.Items(static_cast<int32_t>(index)) : nullptr;
      if (cell == nullptr || cell->VerticalMerging() != TdxMergingState::Continue) {
        close(merge);
        continue;
      }
      merge.Last = cell;
      // A wide cell under two merges belongs to the first, so that its text has one place.
      if (!continues[index]) FCovered[merge.Start].push_back(cell);
      ++merge.RowSpan;
      continued.push_back(merge);
      continues[index] = true;
    }
    started.clear();
    for (int32_t i = 0; i < cells.Count(); ++i) {
      TdxTableCell* cell = cells.Items(i);
      // A cell that continues a merge nothing above it starts (a damaged file's first row may
      // say so) covers no cell: it starts a merge of its own here, so that the writers that
      // leave the covered cells out (HTML) keep it and its text.
      if (cell->VerticalMerging() == TdxMergingState::Continue && continues[static_cast<size_t>(i)])
        FCells[cell] = TdxVerticalMergeCellProperties{0, nullptr};
      else if (cell->VerticalMerging() != TdxMergingState::None)
        started.push_back({cell, starts[static_cast<size_t>(i)], cell, 1});
    }
    open.clear();
    std::merge(continued.begin(), continued.end(), started.begin(), started.end(), std::back_inserter(open),
               [](const TOpenMerge& A, const TOpenMerge& B) { return A.Column < B.Column; });
  }
  for (const TOpenMerge& merge : open) close(merge);
}

int32_t TdxVerticalMergeCellsCollection::GetRowSpan(const TdxTableCell* ACell) const {
  const auto found = FCells.find(ACell);
  return found == FCells.end() ? 1 : found->second.RowSpan;
}

TdxVerticalMergeCellProperties TdxVerticalMergeCellsCollection::GetMergedCellProperties(
    const TdxTableCell* ACell) const {
  const auto found = FCells.find(ACell);
  return found == FCells.end() ? TdxVerticalMergeCellProperties{} : found->second;
}

const std::vector<TdxTableCell*>& TdxVerticalMergeCellsCollection::CoveredCells(
    const TdxTableCell* AStart) const {
  static const std::vector<TdxTableCell*> none;
  const auto found = FCovered.find(AStart);
  return found == FCovered.end() ? none : found->second;
}

TdxTableInfo::TdxTableInfo(TdxTable* ATable) : FTable(ATable), FDocumentModel(nullptr) {
  if (ATable == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ATable", nullptr);
  FDocumentModel = ATable->DocumentModel();
  for (TdxTableCell* parent = ATable->ParentCell(); parent != nullptr; parent = parent->Table()->ParentCell())
    ++FNestedLevel;
  FVerticalMergedCells = std::make_unique<TdxVerticalMergeCellsCollection>(*ATable);
}

TdxTableInfo::~TdxTableInfo() = default;

TdxTable* TdxTableInfo::GetParentTable(int32_t ANestingLevel) const {
  TdxTable* result = FTable;
  for (int32_t i = 0; i < ANestingLevel && result->ParentCell() != nullptr; ++i)
    result = result->ParentCell()->Table();
  return result;
}

TdxTableGridIntervalList TdxTableInfo::GetTableGridIntervals() const { return FTable->GetGridIntervals(); }

std::unique_ptr<TdxTableGrid> TdxTableInfo::GetTableGrid(int32_t APercentBaseWidth) const {
  TdxRtfTableWidthsCalculator widths(FDocumentModel->ToDocumentLayoutUnitConverter(), APercentBaseWidth);
  TdxTableGridCalculator calculator(&widths, INT32_MAX, /*AAllowTablesToExtendIntoMargins=*/false,
                                    /*ASimpleView=*/false);
  std::unique_ptr<TdxTableGrid> owned;
  const TdxTableGrid* grid = calculator.CalculateTableGrid(FTable, APercentBaseWidth, owned);
  if (owned != nullptr) return owned;
  // The table kept the grid it had: hand out a copy, so the caller owns what it gets either way.
  auto copy = std::make_unique<TdxTableGrid>();
  for (const TdxTableGridColumn* column : grid->Columns())
    copy->Columns().Add(std::make_unique<TdxTableGridColumn>(*column));
  return copy;
}

int32_t TdxTableInfo::GetSectionWidth() const {
  int32_t paragraphIndex = 0;
  if (const TdxTableRow* row = FTable->FirstRow())
    if (const TdxTableCell* cell = row->FirstCell())
      paragraphIndex = std::max(0, cell->StartParagraphIndex());
  const TdxPieceTable& pieceTable = *FTable->PieceTable();
  paragraphIndex = std::min(paragraphIndex, pieceTable.Paragraphs()->Count() - 1);
  const int32_t position =
      paragraphIndex < 0 ? 0 : pieceTable.Paragraphs()->GetItem(paragraphIndex)->LogPosition();
  const TdxSection& section =
      *FDocumentModel->GetSection(std::max(0, FDocumentModel->FindSectionIndexInStory(pieceTable, position)));
  const int64_t width =
      static_cast<int64_t>(section.Page()->Width()) - section.Margins()->Left() - section.Margins()->Right();
  return platform::SaturateToInt32(width);
}
