#include "richedit/commands/TableEditingCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/TableSelectionCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableColumnWidthCalculator.h"
#include "richedit/model/tables/TableCommands.h"

namespace {

using TdxTableCommandRules::TdxSelectedCellsView;

int32_t FirstParagraphPosition(const TdxTableCell& ACell) {
  return ACell.PieceTable()->Paragraphs()->GetItem(ACell.StartParagraphIndex())->LogPosition();
}

int32_t LastParagraphEnd(const TdxTableCell& ACell) {
  const TdxParagraph* last = ACell.PieceTable()->Paragraphs()->GetItem(ACell.EndParagraphIndex());
  return last->LogPosition() + last->Length() - 1;
}

TdxBoxMeasurer* MeasurerOf(const TdxRichEditCommand& ACommand) {
  IdxInnerControl* inner = ACommand.GetInnerControl();
  return inner ? inner->Measurer() : nullptr;
}

}  // namespace

bool AreAllItemsInSelectedCells(const TdxSelection& ASelection, const TdxSelectedCellsCollection& ACells) {
  const auto* pieceTable = dynamic_cast<const TdxPieceTable*>(ASelection.PieceTable());
  if (pieceTable == nullptr) return false;
  auto covered = [&](int32_t APosition) {
    const int32_t clamped = std::clamp(APosition, 0, pieceTable->DocumentEndLogPosition());
    const TdxTableCell* cell =
        pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(clamped))->GetCell();
    for (; cell != nullptr; cell = cell->Table()->ParentCell())
      for (int32_t i = 0; i < ACells.RowsCount(); ++i)
        if (ACells.GetItem(i)->ContainsCell(cell)) return true;
    return false;
  };
  for (int32_t i = 0; i < ASelection.ItemCount(); ++i) {
    const TdxSelectionItem& item = *ASelection.Items(i);
    const int32_t last = item.Length() > 0 ? item.NormalizedEnd() - 1 : item.NormalizedEnd();
    if (!covered(item.NormalizedStart()) || !covered(last)) return false;
  }
  return true;
}

// Dispatcher

std::unique_ptr<TdxCommand> TdxDeleteTableCellsDispatcherCommand::CreateShiftToTheHorizontallyCommand() {
  return std::make_unique<TdxDeleteTableCellsWithShiftToTheHorizontallyCommand>(RichEditControl());
}
std::unique_ptr<TdxCommand> TdxDeleteTableCellsDispatcherCommand::CreateShiftToTheVerticallyCommand() {
  return std::make_unique<TdxDeleteTableCellsWithShiftToTheVerticallyCommand>(RichEditControl());
}
std::unique_ptr<TdxCommand> TdxDeleteTableCellsDispatcherCommand::CreateRowOperationCommand() {
  return std::make_unique<TdxDeleteTableRowsCommand>(RichEditControl());
}
std::unique_ptr<TdxCommand> TdxDeleteTableCellsDispatcherCommand::CreateColumnOperationCommand() {
  return std::make_unique<TdxDeleteTableColumnsCommand>(RichEditControl());
}

// Rows

void TdxDeleteTableRowsCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTableSelectionCommandBase::UpdateUIStateCore(AState);
  const TdxSelectedCellsView view(DocumentSelection());
  if (!AState.Enabled() || view.Cells() == nullptr) {
    AState.SetEnabled(false);
    return;
  }
  const int32_t selected = static_cast<int32_t>(view.Cells()->GetSelectedTableRows().size());
  const int32_t rows = view.Cells()->First()->Table()->Rows()->Count();
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, selected > 0 && selected < rows);
  TdxTableCommandRules::ApplyProtectionRule(*this, AState);
}

void TdxDeleteTableRowsCommand::PerformModifyModel() {
  TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  if (cells == nullptr) return;
  std::vector<TdxTableRow*> rows = cells->GetSelectedTableRows();
  if (rows.empty()) return;
  TdxTable* table = rows.front()->Table();
  TdxPieceTable* pieceTable = PieceTable();
  if (static_cast<int32_t>(rows.size()) >= table->Rows()->Count()) {
    pieceTable->DeleteTableWithContent(table);
    return;
  }
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) pieceTable->DeleteTableRowWithContent(*it);
  table->NormalizeCellColumnSpans();
}

void TdxDeleteTableRowsMenuCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDeleteTableRowsCommand rows(RichEditControl());
  const IdxCommandUIStatePtr state = rows.CreateDefaultCommandUIState();
  rows.UpdateUIState(*state);
  AState.SetEnabled(state->Enabled());
  AState.SetChecked(false);
  if (!state->Enabled()) {
    AState.SetVisible(false);
    return;
  }
  const TdxSelectedCellsView view(DocumentSelection());
  AState.SetEnabled(view.Cells() != nullptr && view.Cells()->IsSelectedEntireTableRows());
  AState.SetVisible(AState.Enabled());
}

void TdxDeleteTableRowsMenuCommand::ExecuteCore() {
  TdxDeleteTableRowsCommand rows(RichEditControl());
  rows.SetCommandSourceType(CommandSourceType());
  rows.Execute();
}

// Columns

void TdxDeleteTableColumnsCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTableSelectionCommandBase::UpdateUIStateCore(AState);
  const TdxSelectedCellsView view(DocumentSelection());
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, AState.Enabled() && view.Cells() != nullptr);
  TdxTableCommandRules::ApplyProtectionRule(*this, AState);
}

void TdxDeleteTableColumnsMenuCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDeleteTableColumnsCommand::UpdateUIStateCore(AState);
  if (!AState.Enabled()) {
    AState.SetVisible(false);
    return;
  }
  const TdxSelectedCellsView view(DocumentSelection());
  AState.SetEnabled(view.Cells() != nullptr && view.Cells()->IsSelectedEntireTableColumns());
  AState.SetVisible(AState.Enabled());
}

int32_t TdxDeleteTableColumnsCommand::CalculateNewLogPosition(
    const TdxSelectedCellsCollection& ACells) const {
  TdxTable* table = ACells.First()->Table();
  int32_t column = INT32_MAX;
  for (int32_t i = 0; i < ACells.RowsCount(); ++i)
    if (TdxTableCell* start = ACells.GetItem(i)->StartCell())
      column = std::min(column, table->GetCellColumnIndexConsiderRowGrid(start));
  TdxTableCell* cell = column == INT32_MAX ? nullptr : table->GetCell(table->FirstRow(), column);
  if (cell == nullptr) cell = table->FirstRow()->FirstCell();
  return FirstParagraphPosition(*cell);
}

void TdxDeleteTableColumnsCommand::PerformModifyModel() {
  TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  FIsNotEmptySelectedCells = cells != nullptr;
  if (!FIsNotEmptySelectedCells) return;
  FNewLogPosition = CalculateNewLogPosition(*cells);
  PieceTable()->DeleteTableColumns(cells, MeasurerOf(*this));
}

int32_t TdxDeleteTableColumnsCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  return FIsNotEmptySelectedCells ? FNewLogPosition : APosition.LogPosition();
}

// Cells

void TdxDeleteTableCellsWithShiftToTheHorizontallyCommand::PerformModifyModel() {
  TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  if (cells == nullptr) return;
  TdxPieceTable* pieceTable = PieceTable();
  TdxTable* table = cells->First()->Table();
  if (cells->IsSelectedEntireTable()) {
    pieceTable->DeleteTableWithContent(table);
    return;
  }
  // The widths are measured once, before anything goes: the rows left keep their columns.
  const TdxTableWidthsContainer widths =
      TdxTableColumnWidthCalculator(table, MeasurerOf(*this)).CalculateWidths();
  struct TRowCells {
    TdxTableRow* Row;
    std::vector<TdxTableCell*> Cells;
    bool Whole;
  };
  std::vector<TRowCells> rows;
  for (TdxSelectedCellsIntervalInRow* interval : TdxTableCommandRules::SelectedRowsTopDown(*cells)) {
    TRowCells row{interval->Row(), {}, false};
    row.Whole = interval->NormalizedStartCell() == row.Row->FirstCell() &&
                interval->NormalizedEndCell() == row.Row->LastCell();
    for (int32_t c = interval->NormalizedStartCellIndex(); c <= interval->NormalizedEndCellIndex(); ++c)
      if (c < row.Row->Cells()->Count()) row.Cells.push_back(row.Row->Cells()->Items(c));
    rows.push_back(std::move(row));
  }
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (it->Whole) {
      pieceTable->DeleteTableRowWithContent(it->Row);
      table->NormalizeCellColumnSpans();
      continue;
    }
    // A continued cell goes with the top of its merge, deleted in its own row.
    for (auto cell = it->Cells.rbegin(); cell != it->Cells.rend(); ++cell) {
      if ((*cell)->VerticalMerging() == TdxMergingState::Continue) continue;
      TdxPieceTableDeleteTableCellWithContentKnownWidthsCommand command(pieceTable, *cell, widths);
      command.SetCanNormalizeCellVerticalMerging(false);
      command.SetUseDeltaBetweenColumnsUpdate(true);
      command.Execute();
    }
  }
  if (table->Rows()->Count() > 0) {
    table->Normalize(true);
    table->NormalizeRows();
  }
}

void TdxDeleteTableCellsWithShiftToTheVerticallyCommand::PerformModifyModel() {
  TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  if (cells == nullptr) return;
  PieceTable()->DeleteTableCellsWithShiftToTheUp(cells);
}

// The whole table

void TdxDeleteTableCoreCommand::PerformModifyModel() {
  FDeletedTable = nullptr;
  TdxSelection* selection = DocumentSelection();
  const TdxSelectedTableStructureBase* structure = selection ? selection->SelectedCells() : nullptr;
  TdxTableCell* first = structure ? structure->FirstSelectedCell() : nullptr;
  if (first == nullptr) {
    const TdxSelectedCellsView view(selection);
    first = view.Cells() ? view.Cells()->FirstSelectedCell() : nullptr;
  }
  if (first == nullptr) return;
  FDeletedTable = first->Table();
  PieceTable()->DeleteTableWithContent(FDeletedTable);
  FDeletedTable = nullptr;
}

void TdxDeleteTableCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDeleteTableCoreCommand::UpdateUIStateCore(AState);
  if (AState.Enabled()) TdxTableCommandRules::ApplyTableElementRules(*this, AState);
}

// Split table

bool TdxSplitTableCommand::IsSplitPossible() const {
  const TdxSelectedCellsView view(DocumentSelection());
  const TdxSelectedCellsCollection* cells = view.Cells();
  if (cells == nullptr) return false;
  const TdxTableCell* start = cells->NormalizedFirst()->NormalizedStartCell();
  const TdxTableCell* end = cells->NormalizedLast()->NormalizedEndCell();
  return start != nullptr && end != nullptr && start->Table() == end->Table();
}

void TdxSplitTableCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, IsSplitPossible());
  TdxTableCommandRules::ApplyProtectionRule(*this, AState);
}

void TdxSplitTableCommand::PerformTableSplitBySelectionStart() {
  FFirstCellLogPosition = -1;
  TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  if (cells == nullptr) return;
  TdxTableCell* cell = cells->NormalizedFirst()->NormalizedStartCell();
  if (cell == nullptr) return;
  FFirstCellLogPosition = FirstParagraphPosition(*cell->Row()->FirstCell());
  PieceTable()->SplitTable(cell->Table()->Index(), cell->RowIndex(), ShouldForceVisible());
}

int32_t TdxSplitTableCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  return FFirstCellLogPosition >= 0 ? FFirstCellLogPosition : APosition.LogPosition();
}

// Merge

void TdxMergeTableElementCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxSelection* selection = DocumentSelection();
  const TdxSelectedCellsView view(selection);
  const TdxSelectedCellsCollection* cells = view.Cells();
  bool enabled = false;
  if (cells != nullptr) {
    const TdxSelectedCellsIntervalInRow* top = cells->NormalizedFirst();
    enabled = cells->IsSquare() && (top->NormalizedLength() > 0 || cells->RowsCount() > 1) &&
              AreAllItemsInSelectedCells(*selection, *cells);
  }
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, enabled);
  TdxTableCommandRules::ApplyProtectionRule(*this, AState);
}

void TdxMergeTableElementMenuCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxMergeTableElementCommandBase::UpdateUIStateCore(AState);
  AState.SetVisible(AState.Enabled());
}

void TdxMergeTableCellsCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxMergeTableElementCommandBase::UpdateUIStateCore(AState);
  TdxTableCommandRules::ApplyTablesCapabilityRule(*this, AState, AState.Enabled());
}

void TdxMergeTableElementCommandBase::PerformModifyModel() {
  FMergedCell = nullptr;
  TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  if (cells == nullptr) return;
  PieceTable()->MergeCells(cells);
  const TdxSelectedCellsCollection* after = TdxTableCommandRules::SelectedCellsIn(DocumentSelection());
  if (after != nullptr && after->NormalizedFirst() != nullptr)
    FMergedCell = after->NormalizedFirst()->NormalizedStartCell();
}

bool TdxMergeTableElementCommandBase::PerformChangeSelection() {
  TdxSelection* selection = DocumentSelection();
  if (selection == nullptr) return false;
  if (FMergedCell != nullptr) {
    TdxSelectTableCellCommand select(RichEditControl());
    select.SetCell(FMergedCell);
    selection->BeginUpdate();
    platform::TryFinally([&] { select.ChangeSelection(*selection); },
                         [selection] { selection->EndUpdate(); });
  } else {
    selection->ClearSelectionInTable();
  }
  return true;
}

// Split cells

IdxCommandUIStatePtr TdxSplitTableCellsCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultValueBasedCommandUIState<TdxSplitTableCellsParameters>>();
}

void TdxSplitTableCellsCommand::ForceExecute(IdxCommandUIState& AState) {
  auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<TdxSplitTableCellsParameters>*>(&AState);
  if (valueState == nullptr) return;
  FCellsParameters = valueState->Value();
  TdxTableSelectionCommandBase::ForceExecute(AState);
}

void TdxSplitTableCellsCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxSelection* selection = DocumentSelection();
  const TdxSelectedCellsView view(selection);
  const bool enabled = view.Cells() != nullptr && AreAllItemsInSelectedCells(*selection, *view.Cells());
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, enabled);
  TdxTableCommandRules::ApplyProtectionRule(*this, AState);
}

void TdxSplitTableCellsCommand::PerformModifyModel() {
  FNewPosition = -1;
  // A dialog's counts below 1 would split nothing sensible: they are refused here.
  if (FCellsParameters.ColumnsCount() < 1 || FCellsParameters.RowsCount() < 1) return;
  TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  if (cells == nullptr) return;
  TdxTableCell* start = cells->NormalizedFirst()->NormalizedStartCell();
  if (start == nullptr) return;
  TdxPieceTable* pieceTable = PieceTable();
  const bool merge = FCellsParameters.MergeCellsBeforeSplit();
  const int32_t topCount = cells->NormalizedFirst()->NormalizedLength() + 1;
  if (merge) {
    pieceTable->MergeCells(cells);
    cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  }
  TdxBoxMeasurer* measurer = MeasurerOf(*this);
  if (merge) {
    if (FCellsParameters.ColumnsCount() > 1)
      pieceTable->SplitTableCellsHorizontally(start, FCellsParameters.ColumnsCount(), measurer,
                                              ShouldForceVisible());
  } else if (FCellsParameters.ColumnsCount() > 1 && cells != nullptr) {
    std::vector<TdxTableCell*> targets;
    const std::vector<TdxSelectedCellsIntervalInRow*> rows =
        TdxTableCommandRules::SelectedRowsTopDown(*cells);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
      for (int32_t c = (*it)->NormalizedEndCellIndex(); c >= (*it)->NormalizedStartCellIndex(); --c)
        if (c < (*it)->Row()->Cells()->Count()) {
          TdxTableCell* cell = (*it)->Row()->Cells()->Items(c);
          if (cell->VerticalMerging() != TdxMergingState::Continue) targets.push_back(cell);
        }
    for (TdxTableCell* cell : targets)
      pieceTable->SplitTableCellsHorizontally(cell, FCellsParameters.ColumnsCount(), measurer,
                                              ShouldForceVisible());
  }
  if (FCellsParameters.RowsCount() > 1) {
    const int32_t columns =
        merge ? FCellsParameters.ColumnsCount() : topCount * FCellsParameters.ColumnsCount();
    pieceTable->SplitTableCellsVertically(start, FCellsParameters.RowsCount(), columns, ShouldForceVisible());
  }
  FNewPosition = LastParagraphEnd(*start);
}

int32_t TdxSplitTableCellsCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  return FNewPosition >= 0 ? FNewPosition : APosition.LogPosition();
}

// Classes

#define OFFICE_TABLE_EDIT_CLASS(AClass, AId, ACaption, ADescription, AImage)                           \
  const TdxCommandClass& AClass::ClassInfo() {                                                         \
    static const TdxCommandClass info = MakeCommandClass<AClass>(AId, ACaption, ADescription, AImage); \
    return info;                                                                                       \
  }

OFFICE_TABLE_EDIT_CLASS(TdxDeleteTableCellsDispatcherCommand, TdxRichEditCommandIdNone,
                        &sdxRichEditCommandDeleteTableCellsMenuCaption,
                        &sdxRichEditCommandDeleteTableCellsDescription, u"")
OFFICE_TABLE_EDIT_CLASS(TdxDeleteTableRowsCommand, TdxRichEditCommandId::DeleteTableRows,
                        &sdxRichEditCommandDeleteTableRowsMenuCaption,
                        &sdxRichEditCommandDeleteTableRowsDescription, u"Rich Edit\\DeleteTableRows.png")
OFFICE_TABLE_EDIT_CLASS(TdxDeleteTableRowsMenuCommand, TdxRichEditCommandId::DeleteTableRowsMenuItem,
                        &sdxRichEditCommandDeleteTableRowsMenuCaption,
                        &sdxRichEditCommandDeleteTableRowsDescription, u"")
OFFICE_TABLE_EDIT_CLASS(TdxDeleteTableColumnsCommand, TdxRichEditCommandId::DeleteTableColumns,
                        &sdxRichEditCommandDeleteTableColumnsMenuCaption,
                        &sdxRichEditCommandDeleteTableColumnsDescription,
                        u"Rich Edit\\DeleteTableColumns.png")
OFFICE_TABLE_EDIT_CLASS(TdxDeleteTableColumnsMenuCommand, TdxRichEditCommandId::DeleteTableColumnsMenuItem,
                        &sdxRichEditCommandDeleteTableColumnsMenuCaption,
                        &sdxRichEditCommandDeleteTableColumnsDescription,
                        u"Rich Edit\\DeleteTableColumns.png")
OFFICE_TABLE_EDIT_CLASS(TdxDeleteTableCellsWithShiftToTheHorizontallyCommand, TdxRichEditCommandIdNone,
                        &sdxRichEditCommandDeleteTableCellsMenuCaption,
                        &sdxRichEditCommandDeleteTableCellsDescription, u"")
OFFICE_TABLE_EDIT_CLASS(TdxDeleteTableCellsWithShiftToTheVerticallyCommand, TdxRichEditCommandIdNone,
                        &sdxRichEditCommandDeleteTableCellsMenuCaption,
                        &sdxRichEditCommandDeleteTableCellsDescription, u"")
OFFICE_TABLE_EDIT_CLASS(TdxDeleteTableCoreCommand, TdxRichEditCommandIdNone,
                        &sdxRichEditCommandDeleteTableMenuCaption, &sdxRichEditCommandDeleteTableDescription,
                        u"")
OFFICE_TABLE_EDIT_CLASS(TdxDeleteTableCommand, TdxRichEditCommandId::DeleteTable,
                        &sdxRichEditCommandDeleteTableMenuCaption, &sdxRichEditCommandDeleteTableDescription,
                        u"Rich Edit\\DeleteTable.png")
OFFICE_TABLE_EDIT_CLASS(TdxSplitTableCommand, TdxRichEditCommandId::SplitTable,
                        &sdxRichEditCommandSplitTableMenuCaption, &sdxRichEditCommandSplitTableDescription,
                        u"Rich Edit\\SplitTable.png")
OFFICE_TABLE_EDIT_CLASS(TdxMergeTableElementMenuCommand, TdxRichEditCommandId::MergeTableElement,
                        &sdxRichEditCommandMergeTableCellsMenuCaption,
                        &sdxRichEditCommandMergeTableCellsDescription, u"Alignment\\MergeCells.png")
OFFICE_TABLE_EDIT_CLASS(TdxMergeTableCellsCommand, TdxRichEditCommandId::MergeTableCells,
                        &sdxRichEditCommandMergeTableCellsMenuCaption,
                        &sdxRichEditCommandMergeTableCellsDescription, u"Alignment\\MergeCells.png")
OFFICE_TABLE_EDIT_CLASS(TdxSplitTableCellsCommand, TdxRichEditCommandIdNone,
                        &sdxRichEditCommandInsertTableCellsMenuCaption,
                        &sdxRichEditCommandInsertTableCellsDescription, u"")

#undef OFFICE_TABLE_EDIT_CLASS

void RegisterTableEditingCommands() {
  for (const TdxCommandClass* commandClass : {
           &TdxDeleteTableRowsCommand::ClassInfo(),
           &TdxDeleteTableRowsMenuCommand::ClassInfo(),
           &TdxDeleteTableColumnsCommand::ClassInfo(),
           &TdxDeleteTableColumnsMenuCommand::ClassInfo(),
           &TdxDeleteTableCommand::ClassInfo(),
           &TdxSplitTableCommand::ClassInfo(),
           &TdxMergeTableElementMenuCommand::ClassInfo(),
           &TdxMergeTableCellsCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
