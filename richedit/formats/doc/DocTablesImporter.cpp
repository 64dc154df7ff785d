#include "richedit/formats/doc/DocTablesImporter.h"

#include <algorithm>
#include <tuple>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/formats/doc/DocTexts.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

void ImportedBorder(TdxBorderBase& ATarget, const TdxBorderInfo& ASource) {
  ATarget.SetStyle(ASource.Style());
  ATarget.SetWidth(ASource.Width());
  ATarget.SetColor(ASource.Color());
  ATarget.SetOffset(ASource.Offset());
  ATarget.SetFrame(ASource.Frame());
  ATarget.SetShadow(ASource.Shadow());
}

void ImportedWidth(TdxWidthUnit& ATarget, const TdxDocWidthValue& ASource) {
  ATarget.SetType(ASource.Type);
  ATarget.SetValue(ASource.Value);
}

// Where a position stands in the sorted boundaries, or where it would be inserted.
int32_t BoundaryIndex(const std::vector<int32_t>& APositions, int64_t AValue) {
  return static_cast<int32_t>(std::lower_bound(APositions.begin(), APositions.end(), AValue) -
                              APositions.begin());
}

int32_t BoundarySpan(const std::vector<int32_t>& APositions, int64_t AStart, int64_t AWidth) {
  return BoundaryIndex(APositions, AStart + AWidth) - BoundaryIndex(APositions, AStart);
}

// The last cell a range may touch in a row of ACount cells; -1 when the row has none.
int32_t LastCellOfRange(int32_t AEndIndex, int32_t ACount) { return std::min(AEndIndex, ACount - 1); }

const TdxDocTableRowInfo& EmptyRowInfo() {
  static const TdxDocTableRowInfo empty;
  return empty;
}

}  // namespace

// --- layout -----------------------------------------------------------------------------------

void TdxDocTableLayoutUpdater::AddPosition(TdxTable& ATable, int32_t APosition) {
  std::vector<int32_t>& positions = FTableCellPositions[&ATable];
  auto at = std::lower_bound(positions.begin(), positions.end(), APosition);
  if (at == positions.end() || *at != APosition) positions.insert(at, APosition);
}

void TdxDocTableLayoutUpdater::PerformRowActions(TdxTableRow& ARow, const TdxDocPropertyContainer& AContainer,
                                                 std::vector<TdxDocTableCellHorizontalMerging>& AMerges) {
  const TdxDocumentModelUnitConverter& units = *FDocumentModel.UnitConverter();
  const TdxDocTableRowInfo& rowInfo = AContainer.TableRowInfo ? *AContainer.TableRowInfo : EmptyRowInfo();
  const TdxDocTableInfo* tableInfo = AContainer.TableInfo.get();
  const int32_t cellCount = ARow.Cells()->Count();
  if (!rowInfo.PreferredCellWidths.empty()) FPreferredCellWidths[&ARow] = rowInfo.PreferredCellWidths;

  // Boundaries: the definition's widths, the inserted cells and the changed widths, each held
  // to the cells the row has.
  TdxRowLeftAndCellWidths record;
  TdxTable& table = *ARow.Table();
  FTableCellPositions.try_emplace(&table);
  if (tableInfo != nullptr && tableInfo->TableDefinition) {
    const TdxTableDefinitionOperand& definition = *tableInfo->TableDefinition;
    for (int32_t i = 0; i < definition.ColumnsCount; ++i) {
      const int32_t width =
          definition.Positions[static_cast<size_t>(i) + 1] - definition.Positions[static_cast<size_t>(i)];
      if (width >= 0) record.CellWidths.push_back(units.TwipsToModelUnits(width));
    }
    int32_t groupStart = 0;
    const int32_t descriptors = static_cast<int32_t>(definition.Cells.size());
    for (int32_t i = 1; i <= descriptors; ++i) {
      if (i < descriptors &&
          definition.Cells[static_cast<size_t>(i)].HorizontalMerging == TdxMergingState::Continue)
        continue;
      if (i - groupStart > 1) AMerges.push_back({groupStart, i - groupStart});
      groupStart = i;
    }
  }
  for (const TdxInsertOperand& insert : rowInfo.InsertActions)
    for (int32_t k = 0; k < insert.Count; ++k) {
      if (static_cast<int32_t>(record.CellWidths.size()) >= cellCount) break;
      const size_t at =
          std::min<size_t>(static_cast<size_t>(insert.StartIndex) + k, record.CellWidths.size());
      record.CellWidths.insert(record.CellWidths.begin() + static_cast<std::ptrdiff_t>(at),
                               units.TwipsToModelUnits(insert.WidthInTwips));
    }
  for (const TdxColumnWidthOperand& width : rowInfo.ColumnWidthActions)
    for (int32_t i = width.StartIndex;
         i <= LastCellOfRange(width.EndIndex, static_cast<int32_t>(record.CellWidths.size())); ++i)
      record.CellWidths[static_cast<size_t>(i)] = units.TwipsToModelUnits(width.WidthInTwips);

  if (rowInfo.RowLeftAssigned || rowInfo.RowLeftOffsetAssigned) {
    record.RowLeft = (rowInfo.RowLeftAssigned ? rowInfo.RowLeft : 0) -
                     (rowInfo.RowLeftOffsetAssigned ? rowInfo.RowLeftOffset : 0);
  } else {
    record.RowLeft = ARow.Properties()->WidthBefore()->Value();
    const TdxWidthUnit& indent = *table.TableProperties()->TableIndent();
    if (indent.Type() == TdxWidthUnitType::ModelUnits) record.RowLeft += indent.Value();
  }
  int64_t position = record.RowLeft;
  AddPosition(table, record.RowLeft);
  for (const int32_t width : record.CellWidths) {
    position += width;
    AddPosition(table, platform::SaturateToInt32(position));
  }
  const TdxWidthUnit& after = *ARow.Properties()->WidthAfter();
  if (after.Value() > 0)
    AddPosition(table, platform::SaturateToInt32(FTableCellPositions[&table].back() +
                                                 static_cast<int64_t>(after.Value())));
  FRowCellWidths[&ARow] = std::move(record);

  ApplyCellActions(ARow, rowInfo, tableInfo, AContainer.TableCellInfo.get());

  std::vector<TdxVerticalMergeInfo> merges = rowInfo.VerticalMerging;
  // Files that state vertical merges only in their cell descriptors keep them too.
  if (merges.empty() && tableInfo != nullptr && tableInfo->TableDefinition) {
    const std::vector<TdxTableCellDescriptor>& cells = tableInfo->TableDefinition->Cells;
    for (size_t i = 0; i < cells.size() && i < 255; ++i)
      if (cells[i].VerticalMerging != TdxMergingState::None)
        merges.push_back({static_cast<uint8_t>(i), cells[i].VerticalMerging});
  }
  FVerticalMergedCells[&ARow] = std::move(merges);
  for (const TdxCellRangeVerticalAlignmentOperand& alignment : rowInfo.CellRangeVerticalAlignmentActions)
    for (int32_t i = alignment.StartIndex; i <= LastCellOfRange(alignment.EndIndex, cellCount); ++i)
      ARow.Cells()->Items(i)->SetVerticalAlignment(alignment.VerticalAlignment);
  if (rowInfo.TableAutoformatLookSpecifier)
    rowInfo.TableAutoformatLookSpecifier->ApplyProperties(*ARow.TablePropertiesException(), FDocumentModel);
}

void TdxDocTableLayoutUpdater::ApplyCellActions(TdxTableRow& ARow, const TdxDocTableRowInfo& ARowInfo,
                                                const TdxDocTableInfo* ATableInfo,
                                                const TdxDocTableCellInfo* ACellInfo) {
  const TdxDocumentModelUnitConverter& units = *FDocumentModel.UnitConverter();
  const int32_t count = ARow.Cells()->Count();
  auto cell = [&](int32_t AIndex) { return ARow.Cells()->Items(AIndex); };
  for (const TdxCellSpacingOperand& margin : ARowInfo.CellMarginsActions) {
    const TdxDocWidthValue width = margin.WidthUnit.ToModel(units);
    for (int32_t i = margin.StartIndex; i <= LastCellOfRange(margin.EndIndex, count); ++i) {
      TdxCellMargins& margins = *cell(i)->Properties()->CellMargins();
      if (margin.CellBorders & DocSideBottom) ImportedWidth(*margins.Bottom(), width);
      if (margin.CellBorders & DocSideLeft) ImportedWidth(*margins.Left(), width);
      if (margin.CellBorders & DocSideRight) ImportedWidth(*margins.Right(), width);
      if (margin.CellBorders & DocSideTop) ImportedWidth(*margins.Top(), width);
    }
  }
  auto shade = [&](const std::vector<TdxAlphaColor>& AColors, int32_t AFirst) {
    for (size_t i = 0; i < AColors.size() && AFirst + static_cast<int64_t>(i) < count; ++i)
      if (AColors[i] != 0) cell(AFirst + static_cast<int32_t>(i))->SetBackgroundColor(AColors[i]);
  };
  shade(ARowInfo.DefaultCellsShading, 0);
  shade(ARowInfo.CellShading1, 0);
  shade(ARowInfo.CellShading2, 22);
  shade(ARowInfo.CellShading3, 44);
  if (ACellInfo != nullptr) shade(ACellInfo->CellColors, 0);

  if (!ARowInfo.OverrideCellBordersActions.empty()) {
    for (const TdxTableBordersOverrideOperand& borders : ARowInfo.OverrideCellBordersActions) {
      TdxBorderInfo border;
      borders.Border.ApplyProperties(border, units);
      for (int32_t i = borders.StartIndex; i <= LastCellOfRange(borders.EndIndex, count); ++i) {
        TdxTableCellBorders& target = *cell(i)->Properties()->Borders();
        if (borders.CellBorders & DocSideBottom) ImportedBorder(*target.BottomBorder(), border);
        if (borders.CellBorders & DocSideLeft) ImportedBorder(*target.LeftBorder(), border);
        if (borders.CellBorders & DocSideRight) ImportedBorder(*target.RightBorder(), border);
        if (borders.CellBorders & DocSideTop) ImportedBorder(*target.TopBorder(), border);
      }
    }
    return;
  }
  auto colour = [&](const std::vector<TdxAlphaColor>& AColors, auto ASide) {
    for (size_t i = 0; i < AColors.size() && static_cast<int32_t>(i) < count; ++i)
      if (AColors[i] != 0)
        (cell(static_cast<int32_t>(i))->Properties()->Borders()->*ASide)()->SetColor(AColors[i]);
  };
  colour(ARowInfo.TopBorders, &TdxTableCellBorders::TopBorder);
  colour(ARowInfo.LeftBorders, &TdxTableCellBorders::LeftBorder);
  colour(ARowInfo.RightBorders, &TdxTableCellBorders::RightBorder);
  colour(ARowInfo.BottomBorders, &TdxTableCellBorders::BottomBorder);
  if (ATableInfo == nullptr || !ATableInfo->TableDefinition) return;
  const std::vector<TdxTableCellDescriptor>& descriptors = ATableInfo->TableDefinition->Cells;
  for (size_t i = 0; i < descriptors.size() && static_cast<int32_t>(i) < count; ++i) {
    TdxTableCellBorders& target = *cell(static_cast<int32_t>(i))->Properties()->Borders();
    const TdxTableCellDescriptor& descriptor = descriptors[i];
    const std::pair<const TdxBorderDescriptor97*, TdxBorderBase*> sides[] = {
        {&descriptor.TopBorder, target.TopBorder()},
        {&descriptor.LeftBorder, target.LeftBorder()},
        {&descriptor.RightBorder, target.RightBorder()},
        {&descriptor.BottomBorder, target.BottomBorder()}};
    for (const auto& [source, border] : sides) {
      if (source->NotUseBorder()) continue;
      TdxBorderInfo info;
      source->ApplyProperties(info, units);
      border->SetStyle(info.Style());
      border->SetWidth(info.Width());
      border->SetColor(info.Color());
    }
  }
}

void TdxDocTableLayoutUpdater::CorrectRowSpans(TdxTableRow& ARow, const TdxRowLeftAndCellWidths& ARecord,
                                               const std::vector<int32_t>& APositions, int32_t AMinRowLeft) {
  const int32_t gridBefore =
      BoundarySpan(APositions, AMinRowLeft, static_cast<int64_t>(ARecord.RowLeft) - AMinRowLeft);
  if (ARow.GridBefore() != gridBefore) ARow.SetGridBefore(gridBefore);
  const int32_t count = ARow.Cells()->Count();
  int64_t current = ARecord.RowLeft;
  if (count == static_cast<int32_t>(ARecord.CellWidths.size())) {
    for (int32_t i = 0; i < count; ++i) {
      TdxTableCell& cell = *ARow.Cells()->Items(i);
      const int32_t width = ARecord.CellWidths[static_cast<size_t>(i)];
      cell.SetColumnSpan(std::max(1, BoundarySpan(APositions, current, width)));
      TdxWidthUnit& preferred = *cell.Properties()->PreferredWidth();
      preferred.SetType(TdxWidthUnitType::ModelUnits);
      preferred.SetValue(width);
      current += width;
    }
  } else {
    for (int32_t i = 0; i < count; ++i) {
      TdxTableCell& cell = *ARow.Cells()->Items(i);
      cell.SetColumnSpan(1);
      TdxWidthUnit& preferred = *cell.Properties()->PreferredWidth();
      preferred.SetType(TdxWidthUnitType::Auto);
      preferred.SetValue(0);
    }
    for (const int32_t width : ARecord.CellWidths) current += width;
  }
  const int64_t last = APositions.empty() ? current : APositions.back();
  const int32_t gridAfter = std::max(0, BoundarySpan(APositions, current, last - current));
  if (ARow.GridAfter() != gridAfter) ARow.SetGridAfter(gridAfter);
}

void TdxDocTableLayoutUpdater::ForgetRow(const TdxTableRow& ARow) {
  FRowCellWidths.erase(&ARow);
  FPreferredCellWidths.erase(&ARow);
  FVerticalMergedCells.erase(&ARow);
}

void TdxDocTableLayoutUpdater::ForgetTable(const TdxTable& ATable) { FTableCellPositions.erase(&ATable); }

void TdxDocTableLayoutUpdater::UpdateLayout(TdxTable& ATable) {
  // Each row's changes reset what the rows from it on cached: once, after all of them, so that a
  // table of many rows is not reset once per row.
  ATable.BeginDeferredRowResets();
  const platform::ScopeExit resetRows([&ATable] { ATable.EndDeferredRowResets(); });
  const TdxDocumentModelUnitConverter& units = *FDocumentModel.UnitConverter();
  std::vector<int32_t> positions;
  if (auto found = FTableCellPositions.find(&ATable); found != FTableCellPositions.end()) {
    positions = std::move(found->second);
    FTableCellPositions.erase(found);
  }
  std::vector<TdxRowLeftAndCellWidths> records;
  int32_t minRowLeft = INT32_MAX;
  for (TdxTableRow* row : *ATable.Rows()) {
    auto found = FRowCellWidths.find(row);
    records.push_back(found == FRowCellWidths.end() ? TdxRowLeftAndCellWidths{} : std::move(found->second));
    if (found != FRowCellWidths.end()) FRowCellWidths.erase(found);
    minRowLeft = std::min(minRowLeft, records.back().RowLeft);
  }
  for (int32_t r = 0; r < ATable.Rows()->Count(); ++r) {
    TdxTableRow& row = *ATable.Rows()->Items(r);
    const TdxRowLeftAndCellWidths& record = records[static_cast<size_t>(r)];
    const int32_t count = row.Cells()->Count();
    // The row's and its cells' changes are gathered and announced once each, not once per
    // setting: a table of many rows would otherwise notify for every span and width it gets.
    int32_t suspendedCells = 0;
    row.Properties()->BeginPropertiesUpdate();
    platform::TryFinally(
        [&] {
          for (; suspendedCells < count; ++suspendedCells)
            row.Cells()->Items(suspendedCells)->Properties()->BeginPropertiesUpdate();
          CorrectRowSpans(row, record, positions, minRowLeft);
        },
        [&] {
          for (int32_t i = suspendedCells - 1; i >= 0; --i)
            row.Cells()->Items(i)->Properties()->EndPropertiesUpdate();
          row.Properties()->EndPropertiesUpdate();
        });
    if (auto found = FPreferredCellWidths.find(&row); found != FPreferredCellWidths.end()) {
      for (const TdxTableCellWidthOperand& width : found->second) {
        const TdxDocWidthValue info = width.WidthUnit.ToModel(units);
        for (int32_t i = width.StartIndex; i <= LastCellOfRange(width.EndIndex, count); ++i)
          ImportedWidth(*row.Cells()->Items(i)->Properties()->PreferredWidth(), info);
      }
      FPreferredCellWidths.erase(found);
    }
  }
  for (TdxTableRow* row : *ATable.Rows()) {
    auto found = FVerticalMergedCells.find(row);
    if (found == FVerticalMergedCells.end()) continue;
    for (const TdxVerticalMergeInfo& merge : found->second)
      if (merge.CellIndex < row->Cells()->Count())
        row->Cells()->Items(merge.CellIndex)->SetVerticalMerging(merge.VerticalMerging);
    FVerticalMergedCells.erase(found);
  }
}

// --- tables -----------------------------------------------------------------------------------

TdxDocTablesImporter::TdxDocTablesImporter(TdxDocumentModel& ADocumentModel, TdxPieceTable& APieceTable)
    : FDocumentModel(ADocumentModel), FPieceTable(APieceTable), FTableLayoutUpdater(ADocumentModel) {}

int32_t TdxDocTablesImporter::CurrentTableDepth() const {
  return FTableCells.empty() ? 0 : FTableCells.back()->Table()->NestedLevel() + 1;
}

TdxTableRow* TdxDocTablesImporter::NewRow(TdxTable* ATable) {
  ATable->Rows()->AddInternal(std::make_unique<TdxTableRow>(ATable, 0));
  return ATable->LastRow();
}

void TdxDocTablesImporter::PushCell(TdxTableRow* ARow, int32_t AStartParagraphIndex) {
  ARow->Cells()->AddInternal(std::make_unique<TdxTableCell>(ARow));
  TdxTableCell* cell = ARow->LastCell();
  cell->SetStartParagraphIndex(AStartParagraphIndex);
  FTableCells.push_back(cell);
}

TdxTableCell* TdxDocTablesImporter::PopCell() {
  TdxTableCell* result = FTableCells.back();
  FTableCells.pop_back();
  return result;
}

void TdxDocTablesImporter::CloseOrDropOpenCell(TdxTableCell* ACell, int32_t ALastParagraphIndex) {
  // A table nested in the cell began at one of its paragraphs, so a cell that is some table's
  // parent always holds one and stays.
  const int32_t start = ACell->StartParagraphIndex();
  if (start <= ALastParagraphIndex) {
    FPieceTable.TableCellsManager()->InitializeTableCell(ACell, start, ALastParagraphIndex);
    return;
  }
  ACell->Row()->Cells()->DeleteInternal(ACell);
}

void TdxDocTablesImporter::DropRow(TdxTableRow* ARow) {
  // The piece table's cells let go of the row's cells first; a table nested in one of them moves
  // up into the cell that held the row's table (the cells tree lifts it), and its text stays.
  for (TdxTableCell* cell : *ARow->Cells()) FPieceTable.TableCellsManager()->RemoveTableCell(cell);
  FHorizontalMerging.erase(ARow);
  FTableLayoutUpdater.ForgetRow(*ARow);
  ARow->Table()->Rows()->RemoveInternal(ARow);
}

void TdxDocTablesImporter::StartTable() {
  TdxTableCell* parent = FTableCells.empty() ? nullptr : FTableCells.back();
  auto owned = std::make_unique<TdxTable>(&FPieceTable, parent, 0, 0);
  TdxTable* table = owned.get();
  FPieceTable.Tables()->Add(owned.release());
  PushCell(NewRow(table), FLastAddedParagraphIndex);
}

void TdxDocTablesImporter::CreateNestedTables(int32_t ACount) {
  for (int32_t i = 0; i < ACount; ++i) StartTable();
}

void TdxDocTablesImporter::ParagraphAdded(int32_t AParagraphIndex,
                                          const TdxDocPropertyContainer* AContainer) {
  FLastAddedParagraphIndex = AParagraphIndex;
  if (AContainer == nullptr || AContainer->ParagraphInfo == nullptr) return;
  const int32_t depth = AContainer->ParagraphInfo->TableDepth();
  const int32_t current = CurrentTableDepth();
  if (depth == current) return;
  if (depth > current) {
    CreateNestedTables(depth - current);
    return;
  }
  // The paragraph lies outside the innermost table: its open cell ends before it.
  TdxTableCell* cell = PopCell();
  TdxTable* table = cell->Table();
  CloseOrDropOpenCell(cell, AParagraphIndex - 1);
  FinishTable(table);
}

void TdxDocTablesImporter::CellEndReached(const TdxDocPropertyContainer*) {
  if (CurrentTableDepth() == 0) return;
  TdxTableCell* cell = PopCell();
  const int32_t start = cell->StartParagraphIndex();
  // A cell mark with no paragraph of its own (a nested table's row mark right before it) ends
  // where the cell began.
  const int32_t end = std::max(start, FLastAddedParagraphIndex);
  FPieceTable.TableCellsManager()->InitializeTableCell(cell, start, end);
  PushCell(cell->Row(), FLastAddedParagraphIndex + 1);
}

bool TdxDocTablesImporter::ShouldFinishTable(const TdxTableRow& ARow,
                                             const TdxDocPropertyContainer* AContainer) const {
  const TdxTable& table = *ARow.Table();
  if (table.FirstRow() == &ARow) return false;
  if (AContainer == nullptr || AContainer->TableInfo == nullptr) return true;
  const TdxDocTableInfo& info = *AContainer->TableInfo;
  if (info.TableStyleIndex != -1 && info.TableStyleIndex != table.StyleIndex()) return true;
  return !table.TableProperties()->FloatingPosition()->Info().Equals(*info.FloatingPosition);
}

void TdxDocTablesImporter::ApplyTableInfo(TdxTable& ATable, TdxTableRow& ARow, const TdxDocTableInfo& AInfo) {
  const TdxDocTablePropertiesValues& values = AInfo.TableProperties;
  if (values.AnyUsed()) {
    if (ATable.FirstRow() == &ARow) {
      values.ApplyTo(*ATable.TableProperties(), *AInfo.FloatingPosition);
      FTableProperties[&ATable] = values;
    } else if (!(FTableProperties[&ATable] == values)) {
      values.ApplyTo(*ARow.TablePropertiesException(), *AInfo.FloatingPosition);
    }
  }
  if (AInfo.TableStyleIndex < 0) {
    // Without a style a margin the file does not give is none, not the model's default.
    TdxTableProperties& properties = *ATable.TableProperties();
    TdxCellMargins& margins = *properties.CellMargins();
    properties.BeginUpdate();
    for (TdxWidthUnit* margin :
         {static_cast<TdxWidthUnit*>(margins.Left()), static_cast<TdxWidthUnit*>(margins.Right()),
          static_cast<TdxWidthUnit*>(margins.Top()), static_cast<TdxWidthUnit*>(margins.Bottom())}) {
      const bool used = margin == margins.Left()    ? properties.UseLeftMargin()
                        : margin == margins.Right() ? properties.UseRightMargin()
                        : margin == margins.Top()   ? properties.UseTopMargin()
                                                    : properties.UseBottomMargin();
      if (used) continue;
      margin->SetType(TdxWidthUnitType::ModelUnits);
      margin->SetValue(0);
    }
    properties.EndUpdate();
  } else if (AInfo.TableStyleIndex != ATable.StyleIndex()) {
    ATable.SetTableStyleIndexCore(AInfo.TableStyleIndex);
  }
}

void TdxDocTablesImporter::RowEndReached(const TdxDocPropertyContainer* AContainer) {
  if (CurrentTableDepth() == 0) return;
  // The cell opened after the row's last cell end: text before the row mark (a table nested
  // there above all) keeps it as the row's last cell.
  TdxTableCell* open = PopCell();
  TdxTableRow* row = open->Row();
  CloseOrDropOpenCell(open, FLastAddedParagraphIndex);
  if (row->Cells()->Count() == 0) {
    // A row mark with no cell mark since the last one ends a row of nothing, which no layout and
    // no writer could hold: the table goes on with a new row.
    TdxTable* table = row->Table();
    DropRow(row);
    PushCell(NewRow(table), FLastAddedParagraphIndex + 1);
    return;
  }
  if (ShouldFinishTable(*row, AContainer)) {
    // The row starts a table of its own beside the finished one, nested in the same cell.
    TdxTable* finished = row->Table();
    std::unique_ptr<TdxTableRow> moved = finished->Rows()->ExtractRowCore(finished->Rows()->Count() - 1);
    CompleteTable(*finished);
    auto owned = std::make_unique<TdxTable>(&FPieceTable, finished->ParentCell(), 0, 0);
    TdxTable* table = owned.get();
    FPieceTable.Tables()->Add(owned.release());
    moved->SetTable(table);
    table->Rows()->AddInternal(std::move(moved));
  }
  TdxTable& table = *row->Table();
  if (AContainer != nullptr && AContainer->TableRowInfo != nullptr) {
    const TdxDocTableRowInfo& info = *AContainer->TableRowInfo;
    TdxTableRowProperties& properties = *row->Properties();
    properties.BeginUpdate();
    if (info.Height) {
      properties.Height()->SetType(info.Height->Type);
      properties.Height()->SetValue(info.Height->Value);
    }
    if (info.WidthBefore) ImportedWidth(*properties.WidthBefore(), *info.WidthBefore);
    if (info.WidthAfter) ImportedWidth(*properties.WidthAfter(), *info.WidthAfter);
    properties.EndUpdate();
  }
  if (AContainer != nullptr && AContainer->TableInfo != nullptr)
    ApplyTableInfo(table, *row, *AContainer->TableInfo);
  if (AContainer != nullptr)
    FTableLayoutUpdater.PerformRowActions(*row, *AContainer, FHorizontalMerging[row]);
  PushCell(NewRow(&table), FLastAddedParagraphIndex + 1);
}

void TdxDocTablesImporter::CompleteTable(TdxTable& ATable) {
  FTableLayoutUpdater.UpdateLayout(ATable);
  ATable.NormalizeTableGrid();
}

void TdxDocTablesImporter::FinishTable(TdxTable* ATable) {
  // The last row is the one opened after the last row end (or with the table): it never reached
  // a row mark and is no row of the table; its cells' paragraphs stay as paragraphs of the cell
  // around the table.
  DropRow(ATable->LastRow());
  if (ATable->Rows()->Count() > 0) {
    CompleteTable(*ATable);
    return;
  }
  // Without rows the table holds no cell, so no table is nested in it.
  FTableLayoutUpdater.ForgetTable(*ATable);
  FTableProperties.erase(ATable);
  FPieceTable.Tables()->Remove(ATable->Index());
  delete ATable;
}

void TdxDocTablesImporter::BeforeSectionAdded() {
  while (!FTableCells.empty()) {
    TdxTableCell* cell = PopCell();
    if (cell->Row()->Cells()->Count() > 1) ThrowInvalidDocFile();
    TdxTable* table = cell->Table();
    CloseOrDropOpenCell(cell, FLastAddedParagraphIndex);
    FinishTable(table);
  }
}

bool TdxDocTablesImporter::Finish() {
  const bool open = !FTableCells.empty();
  while (!FTableCells.empty()) {
    TdxTableCell* cell = PopCell();
    TdxTable* table = cell->Table();
    CloseOrDropOpenCell(cell, FLastAddedParagraphIndex);
    FinishTable(table);
  }
  return open;
}

void TdxDocTablesImporter::ApplyHorizontalMerging() {
  // Rows are found again by position: a merge may normalise its table's rows.
  std::vector<std::tuple<TdxTable*, int32_t, std::vector<TdxDocTableCellHorizontalMerging>>> work;
  const TdxTableCollection& tables = *FPieceTable.Tables();
  for (int32_t t = 0; t < tables.Count(); ++t) {
    TdxTable* table = tables.GetTable(t);
    for (int32_t r = 0; r < table->Rows()->Count(); ++r) {
      auto found = FHorizontalMerging.find(table->Rows()->Items(r));
      if (found != FHorizontalMerging.end() && !found->second.empty())
        work.emplace_back(table, r, found->second);
    }
  }
  FHorizontalMerging.clear();
  for (auto& [table, rowIndex, merges] : work) {
    std::stable_sort(merges.begin(), merges.end(),
                     [](const auto& A, const auto& B) { return A.FirstCellIndex > B.FirstCellIndex; });
    for (const TdxDocTableCellHorizontalMerging& merge : merges) {
      if (rowIndex >= table->Rows()->Count()) break;
      TdxTableRow& row = *table->Rows()->Items(rowIndex);
      const int32_t count = std::min(merge.Count, row.Cells()->Count() - merge.FirstCellIndex);
      if (count < 2) continue;
      int32_t span = 0;
      for (int32_t i = 0; i < count; ++i) span += row.Cells()->Items(merge.FirstCellIndex + i)->ColumnSpan();
      FPieceTable.MergeTableCellsHorizontally(row.Cells()->Items(merge.FirstCellIndex), span);
    }
  }
}
