#include "richedit/model/tables/TableInfo.h"

#include <algorithm>
#include <climits>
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
  for (TdxTableRow* row : *ATable.Rows())
    for (TdxTableCell* cell : *row->Cells()) {
      if (cell->VerticalMerging() == TdxMergingState::Continue) {
        FCells[cell] = TdxVerticalMergeCellProperties{0, nullptr};
      } else if (cell->VerticalMerging() == TdxMergingState::Restart) {
        const std::unique_ptr<TdxTableCellList> span =
            TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(cell, false);
        TdxVerticalMergeCellProperties properties;
        properties.RowSpan = span && !span->empty() ? static_cast<int32_t>(span->size()) : 1;
        auto border = std::make_shared<TdxBorderInfo>();
        border->CopyFrom((span && !span->empty() ? span->back() : cell)->GetActualBottomCellBorder());
        properties.ActualBottomBorder = std::move(border);
        FCells[cell] = std::move(properties);
      }
    }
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
