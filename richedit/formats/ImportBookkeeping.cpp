#include "richedit/formats/ImportBookkeeping.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxImportInputPosition::TdxImportInputPosition(TdxSimplePieceTable* APieceTable)
    : TdxInputPosition(APieceTable),
      FParagraphMarkCharacterFormatting(APieceTable->SimpleDocumentModel()->CreateEmptyCharacterFormatting()),
      FParagraphFormatting(APieceTable->SimpleDocumentModel()->CreateEmptyParagraphFormatting()),
      FParagraphFrameFormatting(std::make_unique<TdxParagraphFrameFormattingBase>(
          APieceTable, TdxParagraphFrameFormattingOptions::EmptyOptions(),
          // Item 0 of the frame infos is the empty one.
          &TdxDocumentCache::Of(APieceTable->DocumentModel()).ParagraphFrameFormattingInfoCache()->GetItem(0),
          APieceTable->DocumentModel())) {}

bool TdxImportBookmarkInfoCore::Validate(const TdxSimplePieceTable& APieceTable) {
  return ValidateInterval(APieceTable.DocumentEndLogPosition());
}

bool TdxImportBookmarkInfoCore::ValidateInterval(int32_t ADocumentEndLogPosition) {
  if (FStart < 0 || FEnd < 0) return false;
  if (FEnd < FStart) std::swap(FStart, FEnd);
  const int32_t limit = ADocumentEndLogPosition + 1;
  FStart = std::min(FStart, limit);
  FEnd = std::min(FEnd, limit);
  return true;
}

bool TdxImportBookmarkInfo::Validate(const TdxSimplePieceTable& APieceTable,
                                     const std::set<String>& AExistingNames) {
  if (FName.empty() || AExistingNames.count(FName) > 0) return false;
  return TdxImportBookmarkInfoCore::Validate(APieceTable);
}

bool TdxImportRangePermissionInfo::Validate(const TdxSimplePieceTable& APieceTable) {
  if (UserName().empty() && Group().empty()) return false;
  if (static_cast<int64_t>(End()) - Start() <= 0) return false;
  return TdxImportBookmarkInfoCore::Validate(APieceTable);
}

TdxImportFieldInfo::TdxImportFieldInfo(TdxSimplePieceTable* APieceTable)
    : FOwnedField(std::make_unique<TdxField>(APieceTable)), FField(FOwnedField.get()) {}

void TdxImportFieldInfo::SetField(TdxField* AValue) {
  if (AValue == FField) return;
  FOwnedField.reset();
  FField = AValue;
  FIsFieldUsed = true;
}

std::unique_ptr<TdxField> TdxImportFieldInfo::ReleaseField() {
  FIsFieldUsed = true;
  return std::move(FOwnedField);
}

void TdxImportFieldHelper::ProcessFieldBegin(TdxImportFieldInfo& AFieldInfo, TdxInputPosition& APosition) {
  AFieldInfo.CodeStartIndex = FPieceTable->InsertFieldCodeStartRunCore(APosition);
}

void TdxImportFieldHelper::ProcessFieldSeparator(TdxImportFieldInfo& AFieldInfo,
                                                 TdxInputPosition& APosition) {
  AFieldInfo.CodeEndIndex = FPieceTable->InsertFieldCodeEndRunCore(APosition);
}

TdxField* TdxImportFieldHelper::ProcessFieldEnd(TdxImportFieldInfo& AFieldInfo, TdxInputPosition& APosition) {
  if (AFieldInfo.IsFieldUsed())
    throw platform::InvalidOperationException(u"The field has been ended already");
  if (AFieldInfo.CodeStartIndex >= AFieldInfo.CodeEndIndex)
    AFieldInfo.CodeEndIndex = FPieceTable->InsertFieldCodeEndRunCore(APosition);
  AFieldInfo.ResultEndIndex = FPieceTable->InsertFieldResultEndRunCore(APosition);
  TdxField* field = AFieldInfo.Field();
  field->SetDisableUpdate(AFieldInfo.DisableUpdate);
  field->SetHideByParent(AFieldInfo.HideByParent);
  field->SetLocked(AFieldInfo.Locked);
  field->Code().SetInterval(AFieldInfo.CodeStartIndex, AFieldInfo.CodeEndIndex);
  field->Result().SetInterval(AFieldInfo.CodeEndIndex + 1, AFieldInfo.ResultEndIndex);
  TdxFieldCollectionBase& fields = FPieceTable->Fields();
  // Fields arrive in the order of their ends, so those it contains are the last ones that end
  // after its start; the outermost of them become its children. Each child's own descendants
  // end just before it and are skipped in one search, so deep nesting stays cheap.
  int32_t i = fields.Count() - 1;
  while (i >= 0 && fields[i]->LastRunIndex() > field->FirstRunIndex()) {
    TdxField* child = fields[i];
    if (!child->Parent()) child->SetParent(field);
    const int32_t found = fields.BinarySearch(child->FirstRunIndex() + 1);
    i = std::min(i, found >= 0 ? found : ~found) - 1;
  }
  field->SetIndex(fields.Count());
  fields.Add(AFieldInfo.ReleaseField());
  return field;
}

void TdxImportFieldHelper::InsertHyperlinkInstruction(const TdxHyperlinkInfo& AHyperlinkInfo,
                                                      TdxInputPosition& APosition) {
  FPieceTable->InsertTextCore(APosition, TdxHyperlinkInstructionBuilder(AHyperlinkInfo).GetFieldInstruction(),
                              false);
}

std::vector<const TdxImportBookmarkInfo*> TdxImportPieceTableInfoBase::ValidBookmarks(
    std::set<String> AExistingNames) {
  std::vector<const TdxImportBookmarkInfo*> result;
  for (int32_t i = 0; i < FBookmarks.Count(); ++i) {
    TdxImportBookmarkInfo& bookmark = FBookmarks.Items(i);
    if (!bookmark.Validate(*FPieceTable, AExistingNames)) continue;
    AExistingNames.insert(bookmark.Name());
    result.push_back(&bookmark);
  }
  return result;
}

std::vector<const TdxImportRangePermissionInfo*> TdxImportPieceTableInfoBase::ValidRangePermissions() {
  std::vector<const TdxImportRangePermissionInfo*> result;
  for (int32_t i = 0; i < FRangePermissions.Count(); ++i) {
    TdxImportRangePermissionInfo& permission = FRangePermissions.Items(i);
    if (permission.Validate(*FPieceTable)) result.push_back(&permission);
  }
  return result;
}

int32_t TdxImportedTableInfo::AddCellToSpanCollectionCore(int32_t AColumnIndex, int32_t ARowSpan,
                                                          int32_t AColumnSpan) {
  FCellsRowSpanCollection.push_back(ARowSpan);
  for (int32_t i = 1;
       i < AColumnSpan && static_cast<int64_t>(FCellsRowSpanCollection.size()) < MaxGridColumns; ++i)
    FCellsRowSpanCollection.push_back(0);
  return platform::SaturateToInt32(int64_t{AColumnIndex} + std::max(AColumnSpan, 1) - 1);
}

void TdxImportedTableInfo::AddCellToSpanCollection(int32_t ARowSpan, int32_t AColumnSpan) {
  AddCellToSpanCollectionCore(FColumnIndex, ARowSpan, AColumnSpan);
}

void TdxImportedTableInfo::ExpandSpanCollection(int32_t ARowSpan, int32_t AColumnSpan) {
  if (FColumnIndex >= static_cast<int32_t>(FCellsRowSpanCollection.size()))
    FCellsRowSpanCollection.push_back(ARowSpan);
  const int64_t wanted = std::min<int64_t>(int64_t{FColumnIndex} + std::max(AColumnSpan, 1), MaxGridColumns);
  while (static_cast<int64_t>(FCellsRowSpanCollection.size()) < wanted) FCellsRowSpanCollection.push_back(0);
}

int32_t TdxImportedTableInfo::ProcessLastCellInRow(int32_t ARowSpan, int32_t AColumnSpan) {
  const auto column = static_cast<size_t>(std::clamp(FColumnIndex, 0, MaxGridColumns - 1));
  if (column >= FCellsRowSpanCollection.size()) FCellsRowSpanCollection.resize(column + 1, 1);
  FCellsRowSpanCollection[column] = std::max(ARowSpan, 1);
  FCellsRowSpanCollection.resize(column + 1);
  for (int32_t i = 1;
       i < AColumnSpan && static_cast<int64_t>(FCellsRowSpanCollection.size()) < MaxGridColumns; ++i)
    FCellsRowSpanCollection.push_back(0);
  return static_cast<int32_t>(FCellsRowSpanCollection.size());
}

int32_t TdxImportedTableInfo::ConsumeCoveredColumn(int32_t AColumn) {
  const auto size = static_cast<int32_t>(FCellsRowSpanCollection.size());
  if (AColumn < 0 || AColumn >= size) return AColumn;
  --FCellsRowSpanCollection[static_cast<size_t>(AColumn)];
  int32_t next = AColumn + 1;
  while (next < size && FCellsRowSpanCollection[static_cast<size_t>(next)] == 0) ++next;
  return next;
}

std::vector<int32_t> TdxImportedTableInfo::CoverNextRow() {
  std::vector<int32_t> covered;
  const auto size = static_cast<int32_t>(FCellsRowSpanCollection.size());
  int32_t column = FColumnIndex;
  while (column >= 0 && column < size && FCellsRowSpanCollection[static_cast<size_t>(column)] > 1) {
    covered.push_back(column);
    column = ConsumeCoveredColumn(column);
  }
  FColumnIndex = std::min(std::max(column, 0), size);
  return covered;
}

TdxImportedTableInfo::TCoveredColumnClimb* TdxImportedTableInfo::CoveredColumnClimb(int32_t AColumn) {
  if (AColumn < 0 || AColumn >= MaxGridColumns) return nullptr;
  if (static_cast<size_t>(AColumn) >= FCoveredColumnClimbs.size())
    FCoveredColumnClimbs.resize(static_cast<size_t>(AColumn) + 1);
  return &FCoveredColumnClimbs[static_cast<size_t>(AColumn)];
}

int32_t TdxImportedTableInfo::CellIndexInRow(const TdxTableRow& ARow, int32_t AColumn) {
  const TdxTableCellCollection& cells = *ARow.Cells();
  TRowCursor& cursor = FRowCursor;
  if (cursor.Row != &ARow || cursor.CellCount != cells.Count() || cursor.GridBefore != ARow.GridBefore() ||
      AColumn < cursor.Column)
    cursor = {&ARow, cells.Count(), ARow.GridBefore(), AColumn, 0, ARow.GridBefore()};
  cursor.Column = AColumn;
  // The walk of GetAbsoluteCellIndexInRow, taken up where it stopped for a column further left:
  // every step it made then it makes again for this column.
  while (cursor.Index < cells.Count() && AColumn - cursor.Start > 0) {
    const int64_t end = cursor.Start + cells.Items(cursor.Index)->ColumnSpan();
    if (AColumn - end < 0) break;
    cursor.Start = end;
    ++cursor.Index;
  }
  return cursor.Index;
}

int32_t TdxImportedRowGrid::GridColumnCount() const {
  int64_t count = GridBefore;
  for (int32_t span : CellColumnSpans) count += span;
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, INT32_MAX));
}

void FixBrokenCells(std::vector<TdxImportedRowGrid>& ARows,
                    const std::vector<int32_t>& AValidColumnPositions) {
  if (AValidColumnPositions.empty()) return;
  const int32_t fullWidth = AValidColumnPositions.back();
  for (TdxImportedRowGrid& row : ARows) {
    const int32_t count = row.GridColumnCount();
    if (count >= fullWidth || row.CellColumnSpans.empty()) continue;
    const auto found = std::lower_bound(AValidColumnPositions.begin(), AValidColumnPositions.end(), count);
    const int32_t next = found == AValidColumnPositions.end() ? fullWidth : *found;
    if (next != count) row.CellColumnSpans.back() += next - count;
    if (next != fullWidth) row.GridAfter += fullWidth - next;
  }
}

TdxTablesImportHelper::TdxTablesImportHelper(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}

// A reader that stops inside a table leaves it to the piece table; only the bookkeeping goes.
TdxTablesImportHelper::~TdxTablesImportHelper() = default;

std::unique_ptr<TdxImportedTableInfo> TdxTablesImportHelper::CreateTableInfo(TdxTable* ATable) {
  return std::make_unique<TdxImportedTableInfo>(ATable);
}

TdxTableCell* TdxTablesImportHelper::CreateCellInRow(TdxTableRow* ARow) {
  ARow->Cells()->AddInternal(std::make_unique<TdxTableCell>(ARow));
  return ARow->LastCell();
}

TdxTable* TdxTablesImportHelper::CreateTable(TdxTableCell* AParentCell) {
  auto owned = std::make_unique<TdxTable>(FPieceTable, AParentCell, 0, 0);
  TdxTable* table = owned.get();
  FStack.push_back({table, CreateTableInfo(table)});
  FPieceTable->Tables()->Add(owned.release());
  return table;
}

TdxTableRow* TdxTablesImportHelper::CreateNewRow() {
  TdxTable* table = Table();
  if (table == nullptr) TdxRichEditExceptions::RaiseInternalError();
  table->Rows()->AddInternal(std::make_unique<TdxTableRow>(table, 0));
  TableInfo()->SetColumnIndex(0);
  InsertCoveredByVerticalMergingCellsInRow();
  return table->LastRow();
}

TdxTableRow* TdxTablesImportHelper::CreateNewRowOrGetLastEmpty() {
  TdxTable* table = Table();
  if (table != nullptr && table->LastRow() != nullptr && table->LastRow()->Cells()->Count() == 0)
    return table->LastRow();
  return CreateNewRow();
}

void TdxTablesImportHelper::RemoveEmptyRow() {
  TdxTable* table = Table();
  if (table == nullptr) return;
  if (table->LastRow() != nullptr && table->LastRow()->Cells()->Count() == 0)
    table->Rows()->DeleteRowCore(table->Rows()->Count() - 1);
  TableInfo()->SetColumnIndex(0);
}

void TdxTablesImportHelper::AddCellToSpanCollection(int32_t ARowSpan, int32_t AColumnSpan) {
  if (IsInTable()) TableInfo()->AddCellToSpanCollection(ARowSpan, AColumnSpan);
}

void TdxTablesImportHelper::ExpandSpanCollection(int32_t ARowSpan, int32_t AColumnSpan) {
  if (IsInTable()) TableInfo()->ExpandSpanCollection(ARowSpan, AColumnSpan);
}

void TdxTablesImportHelper::InitializeTableCell(TdxTableCell* ACell, int32_t AStartParagraphIndex,
                                                int32_t AEndParagraphIndex) {
  if (ACell == nullptr || AStartParagraphIndex == -1 || AEndParagraphIndex == -1) return;
  FPieceTable->TableCellsManager()->InitializeTableCell(ACell, AStartParagraphIndex, AEndParagraphIndex);
}

int32_t TdxTablesImportHelper::FindStartParagraphIndexForCell(int32_t AInputParagraphIndex) const {
  TdxTable* table = Table();
  TdxTableRow* row = table ? table->LastRow() : nullptr;
  if (row == nullptr) return AInputParagraphIndex;
  const TdxTableCell* previous = nullptr;
  if (row->Cells()->Count() > 1) {
    previous = row->Cells()->Items(row->Cells()->Count() - 2);
  } else if (TdxTableRow* above = row->Previous()) {
    previous = above->LastCell();
  }
  if (previous == nullptr || previous->EndParagraphIndex() < 0) return AInputParagraphIndex;
  return std::min(previous->EndParagraphIndex() + 1, AInputParagraphIndex);
}

void TdxTablesImportHelper::UpdateFirstRowSpanCollection(int32_t ARowSpan, int32_t AColumnSpan) {
  TdxTable* table = Table();
  if (table == nullptr || table->Rows()->Count() <= 1) return;
  TdxImportedTableInfo& info = *TableInfo();
  std::vector<int32_t>& spans = info.CellsRowSpanCollection();
  if (spans.empty()) {
    info.SetColumnIndex(0);
    return;
  }
  const int32_t column = std::max(info.ColumnIndex(), 0);
  if (column >= TdxImportedTableInfo::MaxGridColumns) return;  // beyond what is tracked
  if (column >= static_cast<int32_t>(spans.size())) spans.resize(static_cast<size_t>(column) + 1, 1);
  if (spans[static_cast<size_t>(column)] < 2) spans[static_cast<size_t>(column)] = ARowSpan;
  const auto last = static_cast<int32_t>(spans.size()) - 1;
  if (column < last) {
    int32_t next = column + 1;
    if (spans[static_cast<size_t>(column) + 1] < 2) {
      next = ProcessUnCoveredCell(column, AColumnSpan);
    } else if (TdxTableCell* cell = table->LastRow()->LastCell()) {
      // The cell may not run into the merge that covers the next column.
      const TdxTableRow& row = *table->LastRow();
      int64_t start = row.GridBefore();
      for (int32_t c = 0; c + 1 < row.Cells()->Count(); ++c) start += row.Cells()->Items(c)->ColumnSpan();
      if (start + cell->ColumnSpan() >= int64_t{column} + 1) cell->SetColumnSpan(1);
    }
    info.SetColumnIndex(CreateCoveredInVerticalMergeCells(next));
  } else if (AColumnSpan > 1) {
    info.SetColumnIndex(info.ProcessLastCellInRow(ARowSpan, AColumnSpan));
  } else {
    info.SetColumnIndex(column + 1);
  }
}

int32_t TdxTablesImportHelper::ProcessUnCoveredCell(int32_t AColumnIndex, int32_t AColumnSpan) {
  std::vector<int32_t>& spans = TableInfo()->CellsRowSpanCollection();
  int32_t next = AColumnIndex + 1;
  for (int64_t k = 1; k < AColumnSpan && AColumnIndex + k < static_cast<int64_t>(spans.size()); ++k) {
    spans[static_cast<size_t>(AColumnIndex + k)] = 0;
    next = static_cast<int32_t>(AColumnIndex + k + 1);
  }
  return next;
}

void TdxTablesImportHelper::InsertCoveredByVerticalMergingCellsInRow() {
  TdxTable* table = Table();
  TdxImportedTableInfo& info = *TableInfo();
  if (table->Rows()->Count() < 2 || info.CellsRowSpanCollection().empty()) return;
  const auto size = static_cast<int32_t>(info.CellsRowSpanCollection().size());
  int32_t column = info.ColumnIndex();
  while (column >= 0 && column < size && CoversColumn(column)) column = CreateCoveredCell(column);
  info.SetColumnIndex(std::clamp(column, 0, size));
}

bool TdxTablesImportHelper::CoversColumn(int32_t AColumnIndex) {
  TdxImportedTableInfo& info = *TableInfo();
  std::vector<int32_t>& spans = info.CellsRowSpanCollection();
  if (AColumnIndex < 0 || AColumnIndex >= static_cast<int32_t>(spans.size())) return false;
  int32_t& span = spans[static_cast<size_t>(AColumnIndex)];
  if (span <= 1) return false;
  const TdxTableRow* row = Table()->LastRow();
  if (row == nullptr ||
      (row->Cells()->Count() < MaxCellsCoveredInto && info.CoveredCellCount() < MaxCoveredCellsInTable)) {
    ++info.CoveredCellCount();
    return true;
  }
  span = 1;
  return false;
}

int32_t TdxTablesImportHelper::CreateCoveredInVerticalMergeCells(int32_t AColumnIndex) {
  int32_t column = AColumnIndex;
  while (CoversColumn(column)) column = CreateCoveredCell(column);
  return column;
}

int32_t TdxTablesImportHelper::CreateCoveredCell(int32_t AColumnIndex) {
  TdxTable* table = Table();
  TdxTableRow* row = table->LastRow();
  TdxTableCell* cell = CreateCellInRow(row);
  // The cell that the merge started from: the one above the column, climbing over the cells that
  // themselves continue a merge. Past the row above, the climb is the one the covered cell of the
  // row above made, when there is one of this column.
  TdxImportedTableInfo& info = *TableInfo();
  TdxImportedTableInfo::TCoveredColumnClimb* climb = info.CoveredColumnClimb(AColumnIndex);
  const int32_t rowIndex = table->Rows()->Count() - 1;
  TdxTableRow* previous = row->Previous();
  const bool climbedFromAbove = climb != nullptr && climb->RowIndex == rowIndex - 1 && climb->Row == previous;
  const TdxTableCell* pattern = nullptr;
  for (TdxTableRow* above = previous; above != nullptr; above = above->Previous()) {
    if (above->Cells()->Count() == 0) break;
    // The row above through the info's cursor: the covered cells of this row ask it for their
    // columns left to right. Rows further up are climbed only for a merge the row above did not
    // continue.
    const int32_t index = above == previous ? info.CellIndexInRow(*above, AColumnIndex)
                                            : table->GetAbsoluteCellIndexInRow(above, AColumnIndex, false);
    if (index < 0 || index >= above->Cells()->Count()) break;
    pattern = above->Cells()->Items(index);
    if (pattern->VerticalMerging() == TdxMergingState::Restart) break;
    if (above == previous && climbedFromAbove) {
      if (climb->Pattern != nullptr) pattern = climb->Pattern;
      break;
    }
  }
  if (climb != nullptr) *climb = {rowIndex, row, pattern};
  if (pattern != nullptr) cell->CopyProperties(*pattern);
  cell->SetVerticalMerging(TdxMergingState::Continue);

  const auto size = static_cast<int32_t>(info.CellsRowSpanCollection().size());
  if (AColumnIndex < 0 || AColumnIndex >= size) return AColumnIndex;
  const int32_t next = info.ConsumeCoveredColumn(AColumnIndex);
  if (next >= size) return size;
  const int64_t gap = int64_t{next} - AColumnIndex - cell->ColumnSpan();
  if (gap > 0) CreateCellInRow(row)->SetColumnSpan(static_cast<int32_t>(gap));
  return next;
}

void TdxTablesImportHelper::CloseLastCell(TdxTable* ATable, int32_t AParagraphIndex) {
  for (int32_t r = ATable->Rows()->Count() - 1; r >= 0; --r) {
    TdxTableCell* cell = ATable->Rows()->Items(r)->LastCell();
    if (cell == nullptr) continue;
    // Paragraph 0 is a paragraph like any other: a table whose only cell holds it keeps it.
    if (cell->EndParagraphIndex() == -1 && AParagraphIndex >= 0 && cell->StartParagraphIndex() >= 0 &&
        cell->StartParagraphIndex() <= AParagraphIndex)
      InitializeTableCell(cell, cell->StartParagraphIndex(), AParagraphIndex);
    return;
  }
}

void TdxTablesImportHelper::PostProcessTableCells(TdxTable* ATable) {
  // A cell left without paragraphs would be a cell of nothing, in the last row as much as in any
  // other, so none is kept.
  for (TdxTableRow* row : *ATable->Rows())
    for (int32_t c = row->Cells()->Count() - 1; c >= 0; --c) {
      TdxTableCell* cell = row->Cells()->Items(c);
      if (cell->StartParagraphIndex() != -1 && cell->EndParagraphIndex() != -1) continue;
      LiftTablesNestedIn(cell);
      row->Cells()->DeleteInternal(cell);
    }
}

void TdxTablesImportHelper::LiftTablesNestedIn(const TdxTableCell* ACell) {
  TdxTableCollection& tables = *FPieceTable->Tables();
  TdxTableCell* outer = ACell->Table()->ParentCell();
  bool lifted = false;
  for (int32_t i = 0; i < tables.Count(); ++i)
    if (tables.GetTable(i)->ParentCell() == ACell) {
      tables.GetTable(i)->SetParentCell(outer);
      lifted = true;
    }
  if (!lifted) return;
  // Tables deeper inside the lifted ones move up too; each pass settles one more level.
  for (int32_t pass = 0; pass < tables.Count(); ++pass) {
    bool changed = false;
    for (int32_t i = 0; i < tables.Count(); ++i) {
      const int32_t level = tables.GetTable(i)->NestedLevel();
      tables.GetTable(i)->RecalcNestedLevel();
      changed = changed || level != tables.GetTable(i)->NestedLevel();
    }
    if (!changed) break;
  }
}

void TdxTablesImportHelper::RemoveEmptyRows(TdxTable* ATable) {
  for (int32_t r = ATable->Rows()->Count() - 1; r >= 0; --r)
    if (ATable->Rows()->Items(r)->Cells()->Count() == 0) ATable->Rows()->DeleteRowCore(r);
}

void TdxTablesImportHelper::FixBrokenCells(TdxTable* ATable) {
  // Each row's grid set resets what the rows from it on cached: once, after all of them.
  ATable->BeginDeferredRowResets();
  const platform::ScopeExit resetRows([ATable] { ATable->EndDeferredRowResets(); });
  std::vector<TdxImportedRowGrid> grids;
  for (const TdxTableRow* row : *ATable->Rows()) {
    TdxImportedRowGrid grid{row->GridBefore(), {}, row->GridAfter()};
    for (const TdxTableCell* cell : *row->Cells()) grid.CellColumnSpans.push_back(cell->ColumnSpan());
    grids.push_back(std::move(grid));
  }
  ::FixBrokenCells(grids, ATable->GetExistingValidColumnsPositions());
  for (int32_t r = 0; r < ATable->Rows()->Count(); ++r) {
    TdxTableRow* row = ATable->Rows()->Items(r);
    const TdxImportedRowGrid& grid = grids[static_cast<size_t>(r)];
    if (row->LastCell() != nullptr && row->LastCell()->ColumnSpan() != grid.CellColumnSpans.back())
      row->LastCell()->SetColumnSpan(grid.CellColumnSpans.back());
    if (row->GridAfter() != grid.GridAfter) row->SetGridAfter(grid.GridAfter);
  }
}

void TdxTablesImportHelper::FinalizeTableCreation() {
  TdxTable* table = Table();
  if (table == nullptr) return;
  if (table->FirstRow() != nullptr && table->FirstRow()->Cells()->Count() > 0) {
    CloseLastCell(table, FPieceTable->Paragraphs()->Count() - 2);
    PostProcessTableCells(table);
    RemoveEmptyRows(table);
  }
  if (table->FirstRow() != nullptr && table->FirstRow()->Cells()->Count() > 0) {
    FixBrokenCells(table);
  } else {
    // Nothing of the table reached the document: it goes, and nothing refers to it any more.
    FPieceTable->Tables()->Remove(table->Index());
    delete table;
  }
  PopTable();
}

void TdxTablesImportHelper::PopTable() { FStack.pop_back(); }

TdxContinuedRowsRemoval::TdxContinuedRowsRemoval(const TdxTable& ATable) {
  const TdxPieceTable& pieceTable = *ATable.PieceTable();
  for (int32_t r = 1; r < ATable.Rows()->Count(); ++r) {
    TdxTableRow* row = ATable.Rows()->Items(r);
    if (row->Cells()->Count() == 0 || !ATable.AllCellsHasVerticalMerge(row)) continue;
    const int32_t first = row->FirstCell()->StartParagraphIndex();
    const int32_t last = row->LastCell()->EndParagraphIndex();
    const int32_t start = pieceTable.Paragraphs()->GetItem(first)->LogPosition();
    const int32_t end = pieceTable.Paragraphs()->GetItem(last)->EndLogPosition();
    FRanges.push_back({first, last - first + 1, start, end - start + 1});
  }
}

int32_t TdxContinuedRowsRemoval::LogPosition(int32_t APosition) const {
  int64_t delta = 0;
  for (const TRange& range : FRanges) {
    if (APosition >= range.Start + range.Length)
      delta += range.Length;
    else if (APosition > range.Start)
      delta += APosition - range.Start;
  }
  return static_cast<int32_t>(APosition - delta);
}

int32_t TdxContinuedRowsRemoval::ParagraphIndex(int32_t AIndex) const {
  int64_t delta = 0;
  for (const TRange& range : FRanges) {
    if (AIndex >= range.FirstParagraph + range.ParagraphCount)
      delta += range.ParagraphCount;
    else if (AIndex > range.FirstParagraph)
      delta += AIndex - range.FirstParagraph;
  }
  return static_cast<int32_t>(AIndex - delta);
}

namespace {

struct TPatternShare {
  TdxShadingPattern Pattern;
  int32_t PerMille;
};

constexpr std::array<TPatternShare, 25> PatternShares{{
    {TdxShadingPattern::Clear, 0},    {TdxShadingPattern::Pct5, 50},   {TdxShadingPattern::Pct10, 100},
    {TdxShadingPattern::Pct12, 125},  {TdxShadingPattern::Pct15, 150}, {TdxShadingPattern::Pct20, 200},
    {TdxShadingPattern::Pct25, 250},  {TdxShadingPattern::Pct30, 300}, {TdxShadingPattern::Pct35, 350},
    {TdxShadingPattern::Pct37, 375},  {TdxShadingPattern::Pct40, 400}, {TdxShadingPattern::Pct45, 450},
    {TdxShadingPattern::Pct50, 500},  {TdxShadingPattern::Pct55, 550}, {TdxShadingPattern::Pct60, 600},
    {TdxShadingPattern::Pct62, 625},  {TdxShadingPattern::Pct65, 650}, {TdxShadingPattern::Pct70, 700},
    {TdxShadingPattern::Pct75, 750},  {TdxShadingPattern::Pct80, 800}, {TdxShadingPattern::Pct85, 850},
    {TdxShadingPattern::Pct87, 875},  {TdxShadingPattern::Pct90, 900}, {TdxShadingPattern::Pct95, 950},
    {TdxShadingPattern::Solid, 1000},
}};

constexpr TdxAlphaColor WhiteOpaque = 0xFFFFFFFF;
constexpr TdxAlphaColor WhiteTransparent = 0x00FFFFFF;

}  // namespace

std::optional<int32_t> ShadingPatternPerMille(TdxShadingPattern APattern) {
  for (const TPatternShare& share : PatternShares)
    if (share.Pattern == APattern) return share.PerMille;
  return std::nullopt;
}

TdxAlphaColor CalculateShadingColor(TdxAlphaColor AFillColor, TdxAlphaColor APatternColor,
                                    TdxShadingPattern APattern) {
  if (APattern == TdxShadingPattern::Clear || APattern == TdxShadingPattern::Nil) return AFillColor;
  const bool autoFill = AFillColor == 0 || AFillColor == WhiteTransparent || AFillColor == WhiteOpaque;
  const bool autoPattern = APatternColor == 0 || APatternColor == WhiteTransparent;
  const std::optional<int32_t> perMille = ShadingPatternPerMille(APattern);
  if (autoFill && autoPattern && perMille) {
    const auto grey = static_cast<TdxAlphaColor>((1000 - *perMille) * 255 / 1000);
    return 0xFF000000u | (grey << 16) | (grey << 8) | grey;
  }
  return APattern == TdxShadingPattern::Solid ? APatternColor : AFillColor;
}

String RemoveControlCharacters(StringView AText) {
  String result;
  result.reserve(AText.size());
  for (Char c : AText)
    if (c > 31) result += c;
  return result;
}
