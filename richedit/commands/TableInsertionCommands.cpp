/*
 * Inserts tables, rows, columns and cells into a rich edit document, and decides when the matching
 * commands are enabled. User-facing commands work out from the selection which table, row or cell
 * is meant, then hand it to a core command that changes the piece table. The core must have its
 * row, pattern cell or sizes set before it runs. Row and column cores then select what they
 * inserted through a history item, while table and row cores also remember a position for the
 * caret. The static rule helpers are shared by the commands for enabling and for reading the
 * selected cells. The cells dispatcher picks one of four commands by the requested operation and
 * checks the table rules again before running it.
 */
#include "richedit/commands/TableInsertionCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/DeleteCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableHistoryItems.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

namespace {

// Gives null both when there is no model and when the model's selection is of another type, so
// callers test one result for either case.
TdxSelection* SelectionOf(const TdxRichEditCommand& ACommand) {
  TdxDocumentModel* model = ACommand.GetDocumentModel();
  return model ? dynamic_cast<TdxSelection*>(model->Selection()) : nullptr;
}

int32_t ParagraphStart(const TdxPieceTable& APieceTable, int32_t AParagraphIndex) {
  return APieceTable.Paragraphs()->GetItem(AParagraphIndex)->LogPosition();
}

// A cell is addressed by paragraph indices, so its first log position is that of its start
// paragraph.
int32_t CellStartPosition(const TdxTableCell& ACell) {
  return ParagraphStart(*ACell.PieceTable(), ACell.StartParagraphIndex());
}

}  // namespace

// The shared rules

bool TdxTableCommandRules::IsWholeSelectionInOneTable(const TdxRichEditCommand& ACommand) {
  // Only reads the selection. The cells are not built here, so the check can run on each state
  // update without side effects on the selection; EnsureSelectedCells is the one that changes it.
  const TdxSelection* selection = SelectionOf(ACommand);
  if (selection == nullptr) return false;
  if (selection->IsWholeSelectionInOneTable()) return true;
  // A caret or range placed without its cells worked out yet (the cells follow when its end is
  // extended) counts when both its ends lie in cells of one table.
  if (selection->IsMultiSelection()) return false;
  const auto* pieceTable = dynamic_cast<const TdxPieceTable*>(selection->PieceTable());
  if (pieceTable == nullptr) return false;
  // The clamp keeps the paragraph lookup inside the story even when a selection end lies past the
  // document end. The result is null for a paragraph outside tables.
  auto cellAt = [pieceTable](int32_t APosition) {
    const int32_t clamped = std::clamp(APosition, 0, pieceTable->DocumentEndLogPosition());
    return pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(clamped))->GetCell();
  };
  const TdxTableCell* start = cellAt(selection->NormalizedStart());
  const TdxTableCell* end = cellAt(selection->NormalizedEnd());
  if (start == nullptr || end == nullptr) return false;
  // Compares each table around the start with each table around the end. With the start in a table
  // nested in a cell of table A and the end in another cell of A, the first step up from the start
  // finds A on both sides. Cells of two separate top-level tables run out of parents and give
  // false.
  for (const TdxTableCell* outer = start; outer != nullptr; outer = outer->Table()->ParentCell())
    for (const TdxTableCell* inner = end; inner != nullptr; inner = inner->Table()->ParentCell())
      if (inner->Table() == outer->Table()) return true;
  return false;
}

// Read-only counterpart of EnsureSelectedCells: it shows the selected cells without touching the
// selection. A null, multiple or non-table selection returns before any cells are set.
TdxTableCommandRules::TdxSelectedCellsView::TdxSelectedCellsView(const TdxSelection* ASelection) {
  if (ASelection == nullptr) return;
  // Here the cells are borrowed from the selection and FOwned stays unused, so the view must not
  // be used after the selection rebuilds its structure.
  if (ASelection->IsWholeSelectionInOneTable()) {
    FCells = SelectedCellsIn(ASelection);
    return;
  }
  if (ASelection->IsMultiSelection()) return;
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(ASelection->PieceTable());
  if (pieceTable == nullptr) return;
  auto cellAt = [pieceTable](int32_t APosition) {
    const int32_t clamped = std::clamp(APosition, 0, pieceTable->DocumentEndLogPosition());
    return pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(clamped))->GetCell();
  };
  // The end of a forward range is exclusive, so its last character decides: a range from 10 to 20
  // looks up the cell at 19. Otherwise a range that stops exactly where the next cell begins would
  // take in that cell too. A caret has no last character and uses its own position.
  TdxTableCell* start = cellAt(ASelection->Start());
  TdxTableCell* end =
      cellAt(ASelection->End() > ASelection->Start() ? ASelection->End() - 1 : ASelection->End());
  // Both ends lifted to the innermost table they share.
  for (TdxTableCell* outer = start; outer != nullptr; outer = outer->Table()->ParentCell())
    for (TdxTableCell* inner = end; inner != nullptr; inner = inner->Table()->ParentCell())
      if (inner->Table() == outer->Table()) {
        // The loops climb from the inside out and stop at the first match. At this point outer and
        // inner are cells of the same table, as the calculation of the structure between them
        // needs. FOwned keeps the result alive while FCells points into it; an empty result leaves
        // FCells null.
        FOwned = TdxTableStructureBySelectionCalculator(pieceTable).Calculate(outer, inner, false);
        FCells = FOwned && FOwned->IsNotEmpty() ? FOwned.get() : nullptr;
        return;
      }
}

// Completes the selection's own cell structure when it has not been worked out yet, and so may
// change the selection. Callers get null when the selection still does not lie in one table
// afterwards.
TdxSelectedCellsCollection* TdxTableCommandRules::EnsureSelectedCells(TdxSelection* ASelection) {
  if (ASelection == nullptr) return nullptr;
  if (!ASelection->IsWholeSelectionInOneTable()) {
    const TdxSelectedTableStructureBase* structure = ASelection->SelectedCells();
    // The start cell is set only when none is known, so an anchor that an earlier selection step
    // has placed is kept.
    if (structure == nullptr || structure->FirstSelectedCell() == nullptr)
      ASelection->SetStartCell(ASelection->Start());
    // Read again, because setting the start cell may have replaced the structure. Still no first
    // cell means the selection does not start in a table.
    structure = ASelection->SelectedCells();
    if (structure == nullptr || structure->FirstSelectedCell() == nullptr) return nullptr;
    ASelection->UpdateTableSelectionEnd(ASelection->End());
  }
  // Asked once more after the extension, since having a start cell does not prove that the end
  // lies in the same table.
  return ASelection->IsWholeSelectionInOneTable() ? SelectedCellsIn(ASelection) : nullptr;
}

TdxDocumentCapability TdxTableCommandRules::TablesCapability(const TdxRichEditCommand& ACommand) {
  TdxDocumentModel* model = ACommand.GetDocumentModel();
  // Without a model or its capabilities the answer is Default, so the callers need no null check
  // of their own.
  return model && model->DocumentCapabilities() ? model->DocumentCapabilities()->Tables()
                                                : TdxDocumentCapability::Default;
}

void TdxTableCommandRules::ApplyTablesEditingRule(const TdxRichEditCommand& ACommand,
                                                  IdxCommandUIState& AState, bool AValue) {
  // AValue is what the command itself would allow; a control whose content cannot be edited turns
  // it to false before the capability is applied.
  TdxRichEditCommand::ApplyDocumentCapabilityToUIState(AState, TablesCapability(ACommand),
                                                       AValue && ACommand.IsContentEditable());
}

void TdxTableCommandRules::ApplyTablesCapabilityRule(const TdxRichEditCommand& ACommand,
                                                     IdxCommandUIState& AState, bool AValue) {
  // Differs from the editing rule in leaving out the IsContentEditable test, so callers must have
  // put that into AValue if they need it.
  TdxRichEditCommand::ApplyDocumentCapabilityToUIState(AState, TablesCapability(ACommand), AValue);
}

void TdxTableCommandRules::ApplyProtectionRule(const TdxRichEditCommand& ACommand,
                                               IdxCommandUIState& AState) {
  // A state that an earlier rule has disabled is left alone. The protection rule must therefore
  // come after the rule that sets the enabled flag.
  if (AState.Enabled()) ACommand.ApplyDocumentProtectionToSelectedParagraphs(AState);
}

void TdxTableCommandRules::ApplySelectionEditRule(const TdxRichEditCommand& ACommand,
                                                  IdxCommandUIState& AState) {
  // Can only turn an enabled state off, never a disabled one on, so it may follow the other rules
  // without undoing them.
  if (AState.Enabled()) AState.SetEnabled(ACommand.CanEditSelection());
}

void TdxTableCommandRules::ApplyTableElementRules(const TdxRichEditCommand& ACommand,
                                                  IdxCommandUIState& AState) {
  // The order matters: the first rule sets the enabled flag from the selection, the capability and
  // editability, and the protection rule then reads that flag.
  ApplyTablesEditingRule(ACommand, AState, IsWholeSelectionInOneTable(ACommand));
  ApplyProtectionRule(ACommand, AState);
}

// TdxInsertTableInnerCommand

void TdxInsertTableInnerCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // Depends on editability alone. The start position and the sizes are not checked here; the
  // calling command has to supply usable ones.
  AState.SetEnabled(IsEditable());
  AState.SetVisible(true);
}

void TdxInsertTableInnerCommand::ExecuteCore() {
  // Cleared first, so that a run that stops early does not report the table of a previous run to
  // the caller.
  FInsertedTable = nullptr;
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return;
  // The start position, row count, column count and column width all come from the setters, which
  // must be called before the command executes.
  pieceTable->InsertTable(FStartPosition, FRowCount, FColumnCount,
                          TdxTable::TdxTableAutoFitBehaviorType::FixedColumnWidth,
                          TdxPieceTable::UnsetColumnWidth, FColumnWidth, ShouldForceVisible(), false);
  // The new table is taken to be the last one in the piece table's collection, so this has to be
  // read directly after the insertion, before any other table can be added.
  TdxTable* table = pieceTable->Tables()->Last();
  if (table == nullptr) return;
  const int32_t styleIndex = GetDocumentModel()->TableStyles()->GetTableSimpleStyle();
  // A negative index means there is no simple table style; the table then keeps the style it was
  // inserted with.
  if (styleIndex >= 0) table->SetStyleIndex(styleIndex);
  // Joining comes last and its result is what is reported: after a join the rows belong to the
  // table before, and the pointer in table should no longer be used.
  FInsertedTable = pieceTable->JoinTableWithPrevious(table);
}

// TdxInsertTableCoreCommand

void TdxInsertTableCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // The base class goes first because its enabled flag is the value handed on to the capability
  // rule.
  TdxInsertObjectCommandBase::UpdateUIStateCore(AState);
  TdxTableCommandRules::ApplyTablesCapabilityRule(*this, AState, AState.Enabled());
}

// Gives the width the new table may take, in model units. With a caret the formatted layout
// answers; without one the width is computed from the section settings. A result of 0 means no
// width could be found.
int32_t TdxInsertTableCoreCommand::CalculateOuterColumnWidth() {
  TdxDocumentModel* model = GetDocumentModel();
  if (TdxCaretPosition* caret = CaretPosition()) {
    // The caret's cell and column exist only once the visible area is formatted, and the position
    // has to be resolved down to table cell level before it is read.
    EnforceFormattingCompleteForVisibleArea();
    if (!UpdateCaretPosition(static_cast<int32_t>(TdxLayoutDetailsLevel::TableCell))) return 0;
    // The cell is asked before the column, so a table inserted inside a cell takes the cell's text
    // width and not that of the whole text column.
    int32_t width = 0;
    if (const TdxTableCellViewInfo* cell = caret->Position().TableCell())
      width = cell->TextWidth();
    else if (const TdxColumn* column = caret->Position().Column())
      width = column->Bounds().Width();
    // The view info measures in layout units, while the inserted table needs model units.
    return model->ToDocumentLayoutUnitConverter()->ToModelUnits(width);
  }
  // Without a view the section of the selection's end tells the width of its text columns: the
  // first column of a section with columns of their own, else the space between the margins
  // shared by the equal columns. A header's or a text box's section is the one its story
  // belongs to.
  TdxPieceTable* story = GetActivePieceTable();
  if (story == nullptr) return 0;
  // The selection end is clamped, so a stale position past the end still finds a section. An index
  // out of range gives 0 just below.
  const int32_t index =
      model->FindSectionIndexInStory(*story, std::clamp(DocumentSelection()->End(), 0, DocumentEnd()));
  if (index < 0 || index >= model->Sections()->Count()) return 0;
  const TdxSection* section = model->GetSection(index);
  const int32_t text = section->Page()->Width() - section->Margins()->Left() - section->Margins()->Right();
  const TdxSectionColumns& columns = *section->Columns();
  // A column count of 0 is treated as one column; the division at the end depends on this being at
  // least 1.
  const int32_t count = std::max(1, columns.ColumnCount());
  // Columns with widths of their own cannot be derived by division. If the section lists none in
  // spite of the setting, the equal-width formula below is used.
  if (!columns.EqualWidthColumns() && columns.ColumnCount() > 1) {
    const std::unique_ptr<TdxColumnInfoCollection> infos = columns.GetColumns();
    if (infos && infos->Count() > 0) return std::max(1, infos->GetItem(0)->Width());
  }
  // The gaps between columns are taken off before dividing. A text width of 9360 with two columns
  // and a space of 720 gives (9360 - 720) / 2 = 4320. Margins wider than the page would give a
  // negative width, so the result is held at 1 or more.
  return std::max(1, (text - (count - 1) * columns.Space()) / count);
}

// Runs the inner command at the end of the selection and then notes where the caret belongs. Row
// and column counts must be set before.
void TdxInsertTableCoreCommand::ModifyModel() {
  // The value -1 stands for no new position, and ChangePosition then leaves the caret where it
  // was. It is reset first so that an old position cannot survive a run that inserts nothing.
  FFirstCellPosition = -1;
  if (FRowCount <= 0 || FColumnCount <= 0) return;
  TdxInsertTableInnerCommand inner(RichEditControl());
  inner.SetCommandSourceType(CommandSourceType());
  inner.SetStartPosition(std::clamp(DocumentSelection()->End(), 0, DocumentEnd()));
  inner.SetRowCount(FRowCount);
  inner.SetColumnCount(FColumnCount);
  // Measured before the inner command executes, while the caret still stands in the layout that
  // the table is going into.
  inner.SetColumnWidth(CalculateOuterColumnWidth());
  inner.Execute();
  if (inner.InsertedTable() == nullptr) return;
  // The caret goes into the first of the new cells: the row that came in last when the table
  // was joined to the one before it.
  TdxTable* table = inner.InsertedTable();
  // Counted from the end of the table: 2 new rows joined to a table of 3 give 5 rows, and the
  // first new one has index 5 - 2 = 3. A table that was not joined gives 0.
  const int32_t firstNewRow = table->Rows()->Count() - FRowCount;
  FFirstCellPosition = CellStartPosition(*table->Rows()->Items(std::max(0, firstNewRow))->FirstCell());
}

int32_t TdxInsertTableCoreCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  // Zero is a valid position, at the very start of the story, which is why the test is for a
  // non-negative value.
  return FFirstCellPosition >= 0 ? FFirstCellPosition : APosition.LogPosition();
}

// TdxInsertTableCommand

TdxInsertTableCommand::TdxInsertTableCommand(IdxRichEditControl* AControl)
    : TdxTransactedInsertCommand(AControl) {
  Initialize();
}

IdxCommandUIStatePtr TdxInsertTableCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultValueBasedCommandUIState<TdxCreateTableParameters>>();
}

void TdxInsertTableCommand::UpdateUIState(IdxCommandUIState& AState) {
  // Each step reads the enabled flag the previous one left, so the base class has to answer first
  // and the selection rule can only restrict further.
  TdxTransactedInsertCommand::UpdateUIState(AState);
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, AState.Enabled());
  TdxTableCommandRules::ApplySelectionEditRule(*this, AState);
}

// Only opens the dialog and inserts nothing itself. The insertion follows from the dialog's
// answer, through InsertTableWithSize.
void TdxInsertTableCommand::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  NotifyBeginCommandExecution(AState);
  // The end notification must follow the begin notification even when showing the dialog throws.
  platform::TryFinally(
      [this, &AState] {
        auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<TdxCreateTableParameters>*>(&AState);
        // Two rows and five columns. These are used directly when the state carries no table
        // parameters.
        TdxCreateTableParameters parameters(2, 5);
        if (valueState) {
          // The dialog opens on 2 x 5 every time, whatever the state held before.
          valueState->SetValue(parameters);
          // Read back from the state, so the dialog gets exactly what the state now holds.
          parameters = valueState->Value();
        }
        ShowInsertTableForm(parameters);
      },
      [this, &AState] { NotifyEndCommandExecution(AState); });
}

void TdxInsertTableCommand::ShowInsertTableForm(const TdxCreateTableParameters& AParameters) {
  IdxRichEditControl* control = RichEditControl();
  if (control == nullptr) return;
  // Copied into a local so that the callback holds the value and not this command.
  const TdxCommandSourceType source = CommandSourceType();
  // The dialog may answer after this command is gone: the answer makes its own command.
  control->ShowInsertTableForm(AParameters, [control, source](const TdxCreateTableParameters& AChosen) {
    TdxInsertTableCommand command(control);
    command.SetCommandSourceType(source);
    command.InsertTableWithSize(AChosen.RowCount, AChosen.ColumnCount);
  });
}

// Performs the insertion once the sizes are known. The control update surrounds the history
// transaction, so the changes are grouped as one undo step and the control is released even after
// an exception.
void TdxInsertTableCommand::InsertTableWithSize(int32_t ARowCount, int32_t AColumnCount) {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return;
  BeginControlUpdate();
  platform::TryFinally(
      [this, model, ARowCount, AColumnCount] {
        TdxHistoryTransaction::Run(model->History(), [this, ARowCount, AColumnCount] {
          // The sizes travel in a fresh state, which is where ForceExecuteCore looks for them.
          TdxDefaultValueBasedCommandUIState<TdxCreateTableParameters> state;
          state.SetValue(TdxCreateTableParameters(ARowCount, AColumnCount));
          // Calls the base version by name: a plain ForceExecute would reach this class's override
          // and open the dialog again.
          TdxTransactedInsertCommand::ForceExecute(state);
        });
      },
      [this] { EndControlUpdate(); });
}

void TdxInsertTableCommand::ForceExecuteCore(IdxCommandUIState& AState) {
  // The sizes must reach the core command before the base class runs it. A state without table
  // parameters, or an insert command of another type, ends here with nothing inserted.
  auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<TdxCreateTableParameters>*>(&AState);
  auto* core = dynamic_cast<TdxInsertTableCoreCommand*>(InsertObjectCommand());
  if (valueState == nullptr || core == nullptr) return;
  core->SetRowCount(valueState->Value().RowCount);
  core->SetColumnCount(valueState->Value().ColumnCount);
  TdxTransactedInsertCommand::ForceExecuteCore(AState);
}

// TdxInsertTableElementMenuCommand

void TdxInsertTableElementMenuCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTableCommandRules::ApplyTableElementRules(*this, AState);
  // Visibility follows the enabled flag, so outside a table the menu entry disappears instead of
  // being shown greyed out.
  AState.SetVisible(AState.Enabled());
}

// Row core commands

void TdxInsertTableRowCoreCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertObjectCommandBase::UpdateUIStateCore(AState);
  // With no row set the command is disabled, so SetRow has to come before the state is updated as
  // well as before execution.
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, AState.Enabled() && FRow != nullptr);
  TdxTableCommandRules::ApplyProtectionRule(*this, AState);
}

// Fixed sequence for both directions: insert beside the pattern row, find the new row as its
// neighbour, note the caret position, select the row. The subclasses supply the first three steps.
void TdxInsertTableRowCoreCommandBase::ModifyModel() {
  FCaretPosition = -1;
  if (FRow == nullptr) return;
  TdxTableRow& pattern = *FRow;
  InsertRow(pattern);
  // Can be asked only after the insertion, because the new row is found through the pattern's
  // neighbour. Before it, the same call would give an old row or null.
  TdxTableRow* row = NewRow(pattern);
  if (row == nullptr) return;
  // Computed after the insertion, since the new paragraphs have shifted the log positions behind
  // them.
  FCaretPosition = CaretPositionAfterInsertion(pattern);
  const int32_t rowIndex = row->IndexInTable();
  // The selection is changed through a history item, so it belongs to the same undoable record as
  // the insertion. First and last row index are equal because exactly one row is selected.
  GetDocumentModel()->AddAndExecuteHistoryItem(std::make_unique<TdxSelectTableRowHistoryItem>(
      PieceTable(), row->Table()->Index(), rowIndex, rowIndex));
}

int32_t TdxInsertTableRowCoreCommandBase::ChangePosition(const TdxDocumentModelPosition& APosition) {
  return FCaretPosition >= 0 ? FCaretPosition : APosition.LogPosition();
}

void TdxInsertTableRowBelowCoreCommand::InsertRow(TdxTableRow& APatternRow) {
  PieceTable()->InsertTableRowBelow(&APatternRow, ShouldForceVisible());
}

TdxTableRow* TdxInsertTableRowBelowCoreCommand::NewRow(TdxTableRow& APatternRow) const {
  // The pattern keeps its place and the inserted row follows it directly.
  return APatternRow.Next();
}

int32_t TdxInsertTableRowBelowCoreCommand::CaretPositionAfterInsertion(TdxTableRow& APatternRow) const {
  const TdxTableRow* next = APatternRow.Next();
  // The caret goes to the start of the new row's first cell; -1 leaves it unmoved if there is no
  // next row.
  return next ? CellStartPosition(*next->FirstCell()) : -1;
}

void TdxInsertTableRowAboveCoreCommand::InsertRow(TdxTableRow& APatternRow) {
  PieceTable()->InsertTableRowAbove(&APatternRow, ShouldForceVisible());
}

TdxTableRow* TdxInsertTableRowAboveCoreCommand::NewRow(TdxTableRow& APatternRow) const {
  // The pattern has moved down by one, so the inserted row is now the one before it.
  return APatternRow.Previous();
}

int32_t TdxInsertTableRowAboveCoreCommand::CaretPositionAfterInsertion(TdxTableRow& APatternRow) const {
  const TdxTableCell* last = APatternRow.LastCell();
  return ParagraphStart(*PieceTable(), last->EndParagraphIndex()) + 1;
}

// Column core commands

void TdxInsertTableColumnCoreCommandBase::ModifyModel() {
  if (FPatternCell == nullptr) return;
  TdxTableRow& row = *FPatternCell->Row();
  // Row and index are taken before the insertion because the pattern's index may change. For a
  // pattern at index 2, an insertion to the left puts the new cell at 2 and one to the right puts
  // it at 3.
  const int32_t patternIndex = FPatternCell->IndexInRow();
  InsertColumn(*FPatternCell);
  TdxTableCell* cell = NewCell(row, patternIndex);
  if (cell == nullptr) return;
  TdxTable* table = row.Table();
  // The selection works in grid columns, not cell indices, so the columns a row leaves empty
  // before its first cell are counted in.
  const int32_t start = table->GetCellColumnIndexConsiderRowGrid(cell);
  // The end is inclusive: a cell starting at column 3 with a span of 2 covers columns 3 to 4, and
  // with a span of 1 start and end are both 3.
  const int32_t end = start + cell->ColumnSpan() - 1;
  GetDocumentModel()->AddAndExecuteHistoryItem(
      std::make_unique<TdxSelectTableColumnsHistoryItem>(PieceTable(), table->Index(), start, end));
}

void TdxInsertTableColumnToTheLeftCoreCommand::InsertColumn(TdxTableCell& APatternCell) {
  PieceTable()->InsertColumnToTheLeft(&APatternCell, ShouldForceVisible());
}

// An index beyond the row's cells gives null, and ModifyModel then leaves the selection as it is.
TdxTableCell* TdxInsertTableColumnToTheLeftCoreCommand::NewCell(TdxTableRow& APatternRow,
                                                                int32_t APatternIndex) const {
  // The new cell took the pattern's place; the pattern moved one to the right.
  return APatternIndex < APatternRow.Cells()->Count() ? APatternRow.Cells()->Items(APatternIndex) : nullptr;
}

void TdxInsertTableColumnToTheRightCoreCommand::InsertColumn(TdxTableCell& APatternCell) {
  PieceTable()->InsertColumnToTheRight(&APatternCell, ShouldForceVisible());
}

TdxTableCell* TdxInsertTableColumnToTheRightCoreCommand::NewCell(TdxTableRow& APatternRow,
                                                                 int32_t APatternIndex) const {
  // The pattern stays at its index, so its right neighbour is the new cell.
  return APatternIndex + 1 < APatternRow.Cells()->Count() ? APatternRow.Cells()->Items(APatternIndex + 1)
                                                          : nullptr;
}

// The user-facing row commands

TdxInsertTableRowCommandBase::TdxInsertTableRowCommandBase(
    IdxRichEditControl* AControl, std::unique_ptr<TdxInsertTableRowCoreCommandBase> ACore)
    : TdxRichEditCaretBasedCommand(AControl), FInsertRowCommand(std::move(ACore)) {}

void TdxInsertTableRowCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTableCommandRules::ApplyTableElementRules(*this, AState);
}

void TdxInsertTableRowCommandBase::ExecuteCore() {
  // Turns the selection into a row in three steps: paragraph, cell of that paragraph, row of that
  // cell. The subclasses choose the paragraph; each step that finds nothing ends the command
  // without a change.
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr || DocumentSelection() == nullptr) return;
  const int32_t index = TargetParagraphIndex();
  // Also catches the -1 that stands for a selection without ranges.
  if (index < 0 || index >= pieceTable->Paragraphs()->Count()) return;
  TdxTableCell* cell = pieceTable->Paragraphs()->GetItem(index)->GetCell();
  if (cell == nullptr) return;
  FInsertRowCommand->SetCommandSourceType(CommandSourceType());
  // The core command keeps no row between uses that can be relied on; it must be given one before
  // each run.
  FInsertRowCommand->SetRow(cell->Row());
  FInsertRowCommand->PerformModifyModel();
}

TdxInsertTableRowBelowCommand::TdxInsertTableRowBelowCommand(IdxRichEditControl* AControl)
    : TdxInsertTableRowCommandBase(AControl, std::make_unique<TdxInsertTableRowBelowCoreCommand>(AControl)) {}

// The row below is added under the last selected row, so the end of the last range in document
// order decides.
int32_t TdxInsertTableRowBelowCommand::TargetParagraphIndex() const {
  const TdxSelectionRangeCollection ranges = DocumentSelection()->GetSortedSelectionCollection();
  if (ranges.empty()) return -1;
  const TdxSelectionRange& last = ranges.back();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const int32_t end = std::clamp(last.Start + last.Length, 0, pieceTable->DocumentEndLogPosition());
  int32_t index = pieceTable->FindParagraphIndex(end);
  // A range that ends exactly where a paragraph starts covers nothing of it. With a start of 10, a
  // length of 5 and a paragraph starting at 15, the paragraph before is meant. A caret has length
  // 0 and stays with the paragraph it stands in.
  if (last.Length > 0 && index > 0 && ParagraphStart(*pieceTable, index) == end) --index;
  return index;
}

TdxInsertTableRowAboveCommand::TdxInsertTableRowAboveCommand(IdxRichEditControl* AControl)
    : TdxInsertTableRowCommandBase(AControl, std::make_unique<TdxInsertTableRowAboveCoreCommand>(AControl)) {}

int32_t TdxInsertTableRowAboveCommand::TargetParagraphIndex() const {
  // Sorted, so the front range is the topmost one regardless of the order in which the ranges were
  // selected. Its start already lies in the wanted paragraph, so no step back is needed.
  const TdxSelectionRangeCollection ranges = DocumentSelection()->GetSortedSelectionCollection();
  if (ranges.empty()) return -1;
  TdxPieceTable* pieceTable = GetActivePieceTable();
  return pieceTable->FindParagraphIndex(
      std::clamp(ranges.front().Start, 0, pieceTable->DocumentEndLogPosition()));
}

// The user-facing column commands

TdxInsertTableColumnCommandBase::TdxInsertTableColumnCommandBase(
    IdxRichEditControl* AControl, std::unique_ptr<TdxInsertTableColumnCoreCommandBase> ACore)
    : TdxRichEditCaretBasedCommand(AControl), FInsertColumnCommand(std::move(ACore)) {}

void TdxInsertTableColumnCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTableCommandRules::ApplyTableElementRules(*this, AState);
}

void TdxInsertTableColumnCommandBase::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr || DocumentSelection() == nullptr) return;
  // The insertion and the selection of the new column share one history transaction. Without a
  // pattern cell the transaction is left with nothing done.
  TdxHistoryTransaction::Run(model->History(), [this] {
    TdxTableCell* cell = PatternCell();
    if (cell == nullptr) return;
    FInsertColumnCommand->SetCommandSourceType(CommandSourceType());
    FInsertColumnCommand->SetPatternCell(cell);
    FInsertColumnCommand->PerformModifyModel();
  });
}

namespace {
// Null when the paragraph lies outside tables; ExecuteCore tests for that.
TdxTableCell* CellOfParagraphAt(const TdxPieceTable& APieceTable, int32_t ALogPosition) {
  const int32_t position = std::clamp(ALogPosition, 0, APieceTable.DocumentEndLogPosition());
  return APieceTable.Paragraphs()->GetItem(APieceTable.FindParagraphIndex(position))->GetCell();
}
}  // namespace

TdxInsertTableColumnToTheLeftCommand::TdxInsertTableColumnToTheLeftCommand(IdxRichEditControl* AControl)
    : TdxInsertTableColumnCommandBase(AControl,
                                      std::make_unique<TdxInsertTableColumnToTheLeftCoreCommand>(AControl)) {}

TdxTableCell* TdxInsertTableColumnToTheLeftCommand::PatternCell() const {
  // The start of the first range picks the cell whose left side receives the new column.
  return CellOfParagraphAt(*GetActivePieceTable(), DocumentSelection()->First()->NormalizedStart());
}

TdxInsertTableColumnToTheRightCommand::TdxInsertTableColumnToTheRightCommand(IdxRichEditControl* AControl)
    : TdxInsertTableColumnCommandBase(
          AControl, std::make_unique<TdxInsertTableColumnToTheRightCoreCommand>(AControl)) {}

TdxTableCell* TdxInsertTableColumnToTheRightCommand::PatternCell() const {
  // The end of the selection picks the cell, so a selection across several columns gets the new
  // one to the right of its last cell.
  return CellOfParagraphAt(*GetActivePieceTable(), DocumentSelection()->NormalizedVirtualEnd());
}

// Cells

TdxDocumentModelPosition TdxTableSelectionCommandBase::GetCurrentPosition() const {
  const TdxSelection* selection = DocumentSelection();
  if (!selection) return TdxDocumentModelPosition::Null();
  // Takes the larger of the two ends because a selection made backwards has its start behind its
  // end.
  return ModelPosition(std::clamp(std::max(selection->Start(), selection->End()), 0, DocumentEnd()));
}

TdxSelectedCellsCollection* TdxTableCommandRules::SelectedCellsIn(const TdxSelection* ASelection) {
  // Null for a missing selection and also for a structure that is not a collection of selected
  // cells.
  return ASelection ? dynamic_cast<TdxSelectedCellsCollection*>(ASelection->SelectedCells()) : nullptr;
}

std::vector<TdxSelectedCellsIntervalInRow*> TdxTableCommandRules::SelectedRowsTopDown(
    const TdxSelectedCellsCollection& ACells) {
  // The pointers belong to ACells and are not copies. They may be used only until the selection
  // rebuilds its structure.
  std::vector<TdxSelectedCellsIntervalInRow*> rows;
  for (int32_t i = 0; i < ACells.RowsCount(); ++i) rows.push_back(ACells.GetItem(i));
  std::stable_sort(rows.begin(), rows.end(), [](const auto* A, const auto* B) {
    return A->Row()->IndexInTable() < B->Row()->IndexInTable();
  });
  return rows;
}

// Inserts as many new cells into each selected row as are selected there, which pushes the
// selected ones to the right.
void TdxInsertTableCellsWithShiftToTheHorizontallyCommand::PerformModifyModel() {
  TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  if (cells == nullptr) return;
  // The rows and their cells are read before anything changes: the insertions rebuild the
  // selection's structure.
  std::vector<std::pair<TdxTableCell*, int32_t>> rows;
  const std::vector<TdxSelectedCellsIntervalInRow*> topDown =
      TdxTableCommandRules::SelectedRowsTopDown(*cells);
  // Walks from the bottom row up. The length is the distance between the first and last cell, so
  // the count is one more: cells 1 to 3 have length 2 and get 3 new cells. Rows without a start
  // cell are left out.
  for (auto it = topDown.rbegin(); it != topDown.rend(); ++it)
    if ((*it)->NormalizedStartCell() != nullptr)
      rows.emplace_back((*it)->NormalizedStartCell(), (*it)->NormalizedLength() + 1);
  IdxInnerControl* inner = GetInnerControl();
  // Without an inner control the measurer is null and is passed on as such.
  TdxBoxMeasurer* measurer = inner ? inner->Measurer() : nullptr;
  // The same pattern cell serves for the whole row: each insertion goes directly to its left, so
  // the new cells line up before it.
  for (const auto& [pattern, count] : rows)
    for (int32_t n = 0; n < count; ++n)
      PieceTable()->InsertTableCellToTheLeft(pattern, ShouldForceVisible(), measurer);
}

namespace {

// The number of cells of the cell's vertical merge counted from it downwards.
int32_t VerticalSpanDownwards(const TdxTableCell& ACell) {
  // The cell itself always counts. In a merge over rows 2 to 4 the answer is 3 from row 2 and 2
  // from row 3; an unmerged cell gives 1.
  if (ACell.VerticalMerging() == TdxMergingState::None) return 1;
  const TdxTable* table = ACell.Table();
  // The cells below are found by grid column, because rows can differ in their cells and an equal
  // index need not mean an equal place.
  const int32_t column = ACell.GetStartColumnIndexConsiderRowGrid();
  int32_t span = 1;
  for (TdxTableRow* row = ACell.Row()->Next(); row != nullptr; row = row->Next()) {
    TdxTableCell* below = table->GetCell(row, column);
    // Only continued cells belong to this merge. A cell that starts a merge of its own, or an
    // unmerged one, ends the count.
    if (below == nullptr || below->VerticalMerging() != TdxMergingState::Continue) break;
    ++span;
  }
  return span;
}

}  // namespace

// Makes room by shifting the selected cells down. Each round first adds a row at the bottom of the
// table to take what is pushed out, and merged cells need several rounds.
void TdxInsertTableCellsWithShiftToTheVerticallyCommand::PerformModifyModel() {
  TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  if (cells == nullptr) return;
  // Holds plain copies of what is needed from the selection, as the insertions below may rebuild
  // its structure. EndIndex is inclusive.
  struct TRowToShift {
    TdxTableRow* Row;
    int32_t StartIndex;
    int32_t EndIndex;
  };
  std::vector<TRowToShift> rows;
  for (const TdxSelectedCellsIntervalInRow* interval : TdxTableCommandRules::SelectedRowsTopDown(*cells))
    rows.push_back(
        {interval->Row(), interval->NormalizedStartCellIndex(), interval->NormalizedEndCellIndex()});
  IdxInnerControl* inner = GetInnerControl();
  TdxBoxMeasurer* measurer = inner ? inner->Measurer() : nullptr;
  TdxPieceTable* pieceTable = PieceTable();
  for (const TRowToShift& shifted : rows) {
    TdxTable* table = shifted.Row->Table();
    // Starts at the maximum so that the first cell sets the value; if it is still there
    // afterwards, no cell was in range and the row is skipped. Cells with spans 3 and 1 give 1, so
    // the least merged cell sets the number of rounds.
    int32_t span = INT32_MAX;
    for (int32_t c = shifted.StartIndex; c <= shifted.EndIndex && c < shifted.Row->Cells()->Count(); ++c)
      span = std::min(span, VerticalSpanDownwards(*shifted.Row->Cells()->Items(c)));
    if (span == INT32_MAX) continue;
    TdxTableRow* row = shifted.Row;
    // Counts the rounds really made, which can be fewer than span when the rows run out. The
    // clearing below relies on it.
    int32_t done = 0;
    for (; done < span && row != nullptr; ++done) {
      // LastRow is asked anew in each round, so the row is added at the current bottom of the
      // table.
      pieceTable->InsertTableRowBelow(table->LastRow(), ShouldForceVisible());
      // Goes from right to left, and the end index is cut to the cells this row has, since a lower
      // row may have fewer than the selected one.
      for (int32_t c = std::min(shifted.EndIndex, row->Cells()->Count() - 1); c >= shifted.StartIndex; --c)
        pieceTable->InsertTableCellWithShiftToTheDown(row->Cells()->Items(c), ShouldForceVisible(), measurer);
      row = row->Next();
    }
    // The rows that took the shifted content keep no text in the continued parts of a merge.
    TdxTableRow* cleared = shifted.Row->Next();
    for (int32_t r = 0; r < done && cleared != nullptr; ++r, cleared = cleared->Next())
      for (int32_t c = cleared->Cells()->Count() - 1; c >= 0; --c) {
        TdxTableCell* cell = cleared->Cells()->Items(c);
        // Other cells keep their content; only those hidden behind the start of a vertical merge
        // are emptied.
        if (cell->VerticalMerging() != TdxMergingState::Continue) continue;
        const int32_t start = CellStartPosition(*cell);
        const TdxParagraph* last = pieceTable->Paragraphs()->GetItem(cell->EndParagraphIndex());
        // Leaves out the last position of the cell's final paragraph, so that its mark remains. A
        // cell starting at 100 with a last paragraph at 110 of length 5 gives 110 + 5 - 1 - 100 =
        // 14, and an empty cell gives 0 and is skipped.
        const int32_t length = last->LogPosition() + last->Length() - 1 - start;
        if (length > 0) pieceTable->DeleteContent(start, length, false);
      }
  }
}

// Dispatchers

IdxCommandUIStatePtr TdxInsertDeleteTableCellsDispatcherCommandBase::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultValueBasedCommandUIState<TdxTableCellsParameters>>();
}

void TdxInsertDeleteTableCellsDispatcherCommandBase::ForceExecute(IdxCommandUIState& AState) {
  // A state without cell parameters does nothing. The parameters must be stored before the base
  // class is called, because ExecuteCore chooses the command from them.
  auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<TdxTableCellsParameters>*>(&AState);
  if (valueState == nullptr) return;
  FCellsParameters = valueState->Value();
  TdxRichEditMenuItemSimpleCommand::ForceExecute(AState);
}

void TdxInsertDeleteTableCellsDispatcherCommandBase::ExecuteCore() {
  std::unique_ptr<TdxCommand> command;
  // There is no default case: an operation outside the four leaves the command null, and nothing
  // is run.
  switch (FCellsParameters.CellOperation) {
    case TdxTableCellOperation::ShiftToTheHorizontally:
      command = CreateShiftToTheHorizontallyCommand();
      break;
    case TdxTableCellOperation::ShiftToTheVertically:
      command = CreateShiftToTheVerticallyCommand();
      break;
    case TdxTableCellOperation::RowOperation:
      command = CreateRowOperationCommand();
      break;
    case TdxTableCellOperation::ColumnOperation:
      command = CreateColumnOperationCommand();
      break;
  }
  if (command == nullptr) return;
  command->SetCommandSourceType(CommandSourceType());
  // The chosen command answers its own state, and a cells operation is a table edit whatever
  // that state says: a read-only control, a disabled Tables capability or protected paragraphs
  // refuse it.
  const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
  command->UpdateUIState(*state);
  // A state of its own, so the table rules do not overwrite the chosen command's answer. The
  // operation runs only if both agree.
  TdxDefaultCommandUIState rules;
  TdxTableCommandRules::ApplyTableElementRules(*this, rules);
  if (!state->Enabled() || !state->Visible() || !rules.Enabled()) return;
  // Runs with the same state that was just updated, in the type the chosen command created for
  // itself.
  command->ForceExecute(*state);
}

std::unique_ptr<TdxCommand> TdxInsertTableCellsDispatcherCommand::CreateShiftToTheHorizontallyCommand() {
  return std::make_unique<TdxInsertTableCellsWithShiftToTheHorizontallyCommand>(RichEditControl());
}
std::unique_ptr<TdxCommand> TdxInsertTableCellsDispatcherCommand::CreateShiftToTheVerticallyCommand() {
  return std::make_unique<TdxInsertTableCellsWithShiftToTheVerticallyCommand>(RichEditControl());
}
// For insertion, a whole-row operation means the row above the selection.
std::unique_ptr<TdxCommand> TdxInsertTableCellsDispatcherCommand::CreateRowOperationCommand() {
  return std::make_unique<TdxInsertTableRowAboveCommand>(RichEditControl());
}
// A whole-column operation likewise means the column to the left.
std::unique_ptr<TdxCommand> TdxInsertTableCellsDispatcherCommand::CreateColumnOperationCommand() {
  return std::make_unique<TdxInsertTableColumnToTheLeftCommand>(RichEditControl());
}

// Classes

#define OFFICE_TABLE_INSERT_CLASS(AClass, AId, ACaption, ADescription, AImage)                         \
  const TdxCommandClass& AClass::ClassInfo() {                                                         \
    static const TdxCommandClass info = MakeCommandClass<AClass>(AId, ACaption, ADescription, AImage); \
    return info;                                                                                       \
  }

// Each expansion defines ClassInfo with a function-local static, built on the first call and kept
// for the rest of the program. Its address can therefore be held by others, as the registration
// below does.
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableCommand, TdxRichEditCommandId::InsertTable,
                          &sdxRichEditCommandInsertTableMenuCaption,
                          &sdxRichEditCommandInsertTableDescription, u"Grid\\Grid.png")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableCoreCommand, TdxRichEditCommandIdNone,
                          &sdxRichEditCommandInsertTableMenuCaption,
                          &sdxRichEditCommandInsertTableDescription, u"")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableInnerCommand, TdxRichEditCommandId::InsertTableInner,
                          &sdxRichEditCommandInsertTableMenuCaption,
                          &sdxRichEditCommandInsertTableDescription, u"")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableElementMenuCommand, TdxRichEditCommandIdNone,
                          &sdxRichEditCommandInsertTableElementMenuCaption,
                          &sdxRichEditCommandInsertTableElementMenuCaption, u"")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableRowBelowCommand, TdxRichEditCommandId::InsertTableRowBelow,
                          &sdxRichEditCommandInsertTableRowBelowMenuCaption,
                          &sdxRichEditCommandInsertTableRowBelowDescription,
                          u"Rich Edit\\InsertTableRowsBelow.png")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableRowAboveCommand, TdxRichEditCommandId::InsertTableRowAbove,
                          &sdxRichEditCommandInsertTableRowAboveMenuCaption,
                          &sdxRichEditCommandInsertTableRowAboveDescription,
                          u"Rich Edit\\InsertTableRowsAbove.png")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableRowBelowCoreCommand, TdxRichEditCommandIdNone,
                          &sdxRichEditCommandInsertTableRowBelowMenuCaption,
                          &sdxRichEditCommandInsertTableRowBelowDescription, u"")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableRowAboveCoreCommand, TdxRichEditCommandIdNone,
                          &sdxRichEditCommandInsertTableRowAboveMenuCaption,
                          &sdxRichEditCommandInsertTableRowAboveDescription, u"")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableColumnToTheLeftCommand,
                          TdxRichEditCommandId::InsertTableColumnToTheLeft,
                          &sdxRichEditCommandInsertTableColumnToTheLeftMenuCaption,
                          &sdxRichEditCommandInsertTableColumnToTheLeftDescription,
                          u"Rich Edit\\InsertTableColumnsToTheLeft.png")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableColumnToTheRightCommand,
                          TdxRichEditCommandId::InsertTableColumnToTheRight,
                          &sdxRichEditCommandInsertTableColumnToTheRightMenuCaption,
                          &sdxRichEditCommandInsertTableColumnToTheRightDescription,
                          u"Rich Edit\\InsertTableColumnsToTheRight.png")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableColumnToTheLeftCoreCommand, TdxRichEditCommandIdNone,
                          &sdxRichEditCommandInsertTableColumnToTheLeftMenuCaption,
                          &sdxRichEditCommandInsertTableColumnToTheLeftDescription, u"")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableColumnToTheRightCoreCommand, TdxRichEditCommandIdNone,
                          &sdxRichEditCommandInsertTableColumnToTheRightMenuCaption,
                          &sdxRichEditCommandInsertTableColumnToTheRightDescription, u"")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableCellsWithShiftToTheHorizontallyCommand, TdxRichEditCommandIdNone,
                          &sdxRichEditCommandInsertTableCellsMenuCaption,
                          &sdxRichEditCommandInsertTableCellsDescription, u"")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableCellsWithShiftToTheVerticallyCommand, TdxRichEditCommandIdNone,
                          &sdxRichEditCommandInsertTableCellsMenuCaption,
                          &sdxRichEditCommandInsertTableCellsMenuCaption, u"")
OFFICE_TABLE_INSERT_CLASS(TdxInsertTableCellsDispatcherCommand, TdxRichEditCommandIdNone,
                          &sdxRichEditCommandInsertTableCellsMenuCaption,
                          &sdxRichEditCommandInsertTableCellsDescription, u"")

#undef OFFICE_TABLE_INSERT_CLASS

void RegisterTableInsertionCommands() {
  // Lists the classes that have a command id of their own. Those declared with the None id cannot
  // be told apart by id and are left out; a new class with its own id has to be added here to be
  // registered.
  for (const TdxCommandClass* commandClass : {
           &TdxInsertTableCommand::ClassInfo(),
           &TdxInsertTableInnerCommand::ClassInfo(),
           &TdxInsertTableRowBelowCommand::ClassInfo(),
           &TdxInsertTableRowAboveCommand::ClassInfo(),
           &TdxInsertTableColumnToTheLeftCommand::ClassInfo(),
           &TdxInsertTableColumnToTheRightCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
