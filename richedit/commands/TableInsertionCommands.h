#pragma once

#include <memory>
#include <vector>

#include "richedit/commands/InsertCommands.h"
#include "richedit/model/editing/DialogParameters.h"

class TdxSelectedCellsCollection;
class TdxSelectedCellsIntervalInRow;
class TdxSelection;
class TdxTable;
class TdxTableCell;
class TdxTableRow;

// The rules every table command builds its state from. In-table: the selection lies wholly in
// one table. Tables editing: the control is editable and the Tables capability allows (Visible
// unless it is Hidden). Tables capability: the same without the editability. Protection: the
// selected paragraphs may be edited. Selection edit: the selection may be edited.
namespace TdxTableCommandRules {
bool IsWholeSelectionInOneTable(const TdxRichEditCommand& ACommand);
TdxDocumentCapability TablesCapability(const TdxRichEditCommand& ACommand);
void ApplyTablesEditingRule(const TdxRichEditCommand& ACommand, IdxCommandUIState& AState, bool AValue);
void ApplyTablesCapabilityRule(const TdxRichEditCommand& ACommand, IdxCommandUIState& AState, bool AValue);
void ApplyProtectionRule(const TdxRichEditCommand& ACommand, IdxCommandUIState& AState);
void ApplySelectionEditRule(const TdxRichEditCommand& ACommand, IdxCommandUIState& AState);
// In-table, Tables editing with its result, then protection: the state of most table commands.
void ApplyTableElementRules(const TdxRichEditCommand& ACommand, IdxCommandUIState& AState);
// The selection's cells row by row, made from the cell it started in when that is all it holds;
// none outside a table.
TdxSelectedCellsCollection* EnsureSelectedCells(TdxSelection* ASelection);
// The selection's cells row by row, or none when it holds no rows of cells.
TdxSelectedCellsCollection* SelectedCellsIn(const TdxSelection* ASelection);
// The cells the selection covers, for a state to read without changing the selection: its own
// rows of cells, or (a caret or range placed without them) the cells between its ends.
class TdxSelectedCellsView {
 public:
  explicit TdxSelectedCellsView(const TdxSelection* ASelection);
  // None outside a table.
  const TdxSelectedCellsCollection* Cells() const { return FCells; }

 private:
  std::unique_ptr<TdxSelectedCellsCollection> FOwned;
  const TdxSelectedCellsCollection* FCells = nullptr;  // FOwned's or the selection's
};
// The selected rows from the table's top down, whichever way they were selected.
std::vector<TdxSelectedCellsIntervalInRow*> SelectedRowsTopDown(const TdxSelectedCellsCollection& ACells);
}  // namespace TdxTableCommandRules

// Puts RowCount x ColumnCount empty cells at StartPosition, each column ColumnWidth / ColumnCount
// wide (the remainder on the rightmost columns), styled "Table Simple 1" when the document has
// that style alive, joined to a table of its level that ends right before it.
class TdxInsertTableInnerCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

  int32_t StartPosition() const { return FStartPosition; }
  void SetStartPosition(int32_t AValue) { FStartPosition = AValue; }
  int32_t RowCount() const { return FRowCount; }
  void SetRowCount(int32_t AValue) { FRowCount = AValue; }
  int32_t ColumnCount() const { return FColumnCount; }
  void SetColumnCount(int32_t AValue) { FColumnCount = AValue; }
  int32_t ColumnWidth() const { return FColumnWidth; }
  void SetColumnWidth(int32_t AValue) { FColumnWidth = AValue; }
  // The table that holds the inserted cells after the last run (the earlier one when joined).
  TdxTable* InsertedTable() const { return FInsertedTable; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  int32_t FStartPosition = 0;
  int32_t FRowCount = 0;
  int32_t FColumnCount = 0;
  int32_t FColumnWidth = 0;
  TdxTable* FInsertedTable = nullptr;  // not owned
};

// One table at the selection's end as wide as the caret's column (or cell); the caret goes into
// its first cell. Zero counts insert nothing.
class TdxInsertTableCoreCommand : public TdxInsertObjectCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxInsertObjectCommandBase::TdxInsertObjectCommandBase;

  int32_t RowCount() const { return FRowCount; }
  void SetRowCount(int32_t AValue) { FRowCount = AValue; }
  int32_t ColumnCount() const { return FColumnCount; }
  void SetColumnCount(int32_t AValue) { FColumnCount = AValue; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ModifyModel() override;
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
  // Model units: the text width of the caret's cell or column, else of the section's columns.
  int32_t CalculateOuterColumnWidth();

 private:
  int32_t FRowCount = 0;
  int32_t FColumnCount = 0;
  int32_t FFirstCellPosition = -1;
};

// Insert > Table: the dialog opens on 2 x 5 every time; what the user confirms is inserted as one
// undo step (the selection deleted first). InsertTableWithSize skips the dialog.
class TdxInsertTableCommand : public TdxTransactedInsertCommand<TdxInsertTableCoreCommand> {
  OFFICE_COMMAND_CLASS
  explicit TdxInsertTableCommand(IdxRichEditControl* AControl);

  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  void UpdateUIState(IdxCommandUIState& AState) override;
  void ForceExecute(IdxCommandUIState& AState) override;
  void InsertTableWithSize(int32_t ARowCount, int32_t AColumnCount);
  void ShowInsertTableForm(const TdxCreateTableParameters& AParameters);

 protected:
  void ForceExecuteCore(IdxCommandUIState& AState) override;
};

// The Insert submenu of a table: available inside one table only.
class TdxInsertTableElementMenuCommand : public TdxRichEditCaretBasedCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// A row inserted next to a pattern row; the new row is selected (its redo selects it again).
// Run as a whole selection command (the Tab key), the caret collapses instead: Below at the
// start of the row after the pattern, Above just inside the pattern row's last cell.
class TdxInsertTableRowCoreCommandBase : public TdxInsertObjectCommandBase {
 public:
  using TdxInsertObjectCommandBase::TdxInsertObjectCommandBase;

  TdxTableRow* Row() const { return FRow; }
  void SetRow(TdxTableRow* AValue) { FRow = AValue; }
  using TdxInsertObjectCommandBase::PerformModifyModel;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ModifyModel() override;
  virtual void InsertRow(TdxTableRow& APatternRow) = 0;
  virtual TdxTableRow* NewRow(TdxTableRow& APatternRow) const = 0;
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
  virtual int32_t CaretPositionAfterInsertion(TdxTableRow& APatternRow) const = 0;

 private:
  TdxTableRow* FRow = nullptr;  // not owned
  int32_t FCaretPosition = -1;
};

class TdxInsertTableRowBelowCoreCommand : public TdxInsertTableRowCoreCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxInsertTableRowCoreCommandBase::TdxInsertTableRowCoreCommandBase;

 protected:
  void InsertRow(TdxTableRow& APatternRow) override;
  TdxTableRow* NewRow(TdxTableRow& APatternRow) const override;
  int32_t CaretPositionAfterInsertion(TdxTableRow& APatternRow) const override;
};

class TdxInsertTableRowAboveCoreCommand : public TdxInsertTableRowCoreCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxInsertTableRowCoreCommandBase::TdxInsertTableRowCoreCommandBase;

 protected:
  void InsertRow(TdxTableRow& APatternRow) override;
  TdxTableRow* NewRow(TdxTableRow& APatternRow) const override;
  int32_t CaretPositionAfterInsertion(TdxTableRow& APatternRow) const override;
};

// A column inserted next to a pattern cell; the new column is selected.
class TdxInsertTableColumnCoreCommandBase : public TdxInsertObjectCommandBase {
 public:
  using TdxInsertObjectCommandBase::TdxInsertObjectCommandBase;

  TdxTableCell* PatternCell() const { return FPatternCell; }
  void SetPatternCell(TdxTableCell* AValue) { FPatternCell = AValue; }
  using TdxInsertObjectCommandBase::PerformModifyModel;

 protected:
  void ModifyModel() override;
  virtual void InsertColumn(TdxTableCell& APatternCell) = 0;
  virtual TdxTableCell* NewCell(TdxTableRow& APatternRow, int32_t APatternIndex) const = 0;

 private:
  TdxTableCell* FPatternCell = nullptr;  // not owned
};

class TdxInsertTableColumnToTheLeftCoreCommand : public TdxInsertTableColumnCoreCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxInsertTableColumnCoreCommandBase::TdxInsertTableColumnCoreCommandBase;

 protected:
  void InsertColumn(TdxTableCell& APatternCell) override;
  TdxTableCell* NewCell(TdxTableRow& APatternRow, int32_t APatternIndex) const override;
};

class TdxInsertTableColumnToTheRightCoreCommand : public TdxInsertTableColumnCoreCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxInsertTableColumnCoreCommandBase::TdxInsertTableColumnCoreCommandBase;

 protected:
  void InsertColumn(TdxTableCell& APatternCell) override;
  TdxTableCell* NewCell(TdxTableRow& APatternRow, int32_t APatternIndex) const override;
};

// The user-facing row commands: the row of the selection's last paragraph (Below; a non-empty
// range that ends right at a paragraph's start means the paragraph before) or of its first
// (Above).
class TdxInsertTableRowCommandBase : public TdxRichEditCaretBasedCommand {
 public:
  explicit TdxInsertTableRowCommandBase(IdxRichEditControl* AControl,
                                        std::unique_ptr<TdxInsertTableRowCoreCommandBase> ACore);
  TdxInsertTableRowCoreCommandBase* InsertRowCommand() const { return FInsertRowCommand.get(); }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual int32_t TargetParagraphIndex() const = 0;

 private:
  std::unique_ptr<TdxInsertTableRowCoreCommandBase> FInsertRowCommand;
};

class TdxInsertTableRowBelowCommand : public TdxInsertTableRowCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxInsertTableRowBelowCommand(IdxRichEditControl* AControl);

 protected:
  int32_t TargetParagraphIndex() const override;
};

class TdxInsertTableRowAboveCommand : public TdxInsertTableRowCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxInsertTableRowAboveCommand(IdxRichEditControl* AControl);

 protected:
  int32_t TargetParagraphIndex() const override;
};

// The user-facing column commands: the cell at the selection's start (Left) or virtual end
// (Right), in one history transaction.
class TdxInsertTableColumnCommandBase : public TdxRichEditCaretBasedCommand {
 public:
  explicit TdxInsertTableColumnCommandBase(IdxRichEditControl* AControl,
                                           std::unique_ptr<TdxInsertTableColumnCoreCommandBase> ACore);
  TdxInsertTableColumnCoreCommandBase* InsertColumnCommand() const { return FInsertColumnCommand.get(); }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual TdxTableCell* PatternCell() const = 0;

 private:
  std::unique_ptr<TdxInsertTableColumnCoreCommandBase> FInsertColumnCommand;
};

class TdxInsertTableColumnToTheLeftCommand : public TdxInsertTableColumnCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxInsertTableColumnToTheLeftCommand(IdxRichEditControl* AControl);

 protected:
  TdxTableCell* PatternCell() const override;
};

class TdxInsertTableColumnToTheRightCommand : public TdxInsertTableColumnCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxInsertTableColumnToTheRightCommand(IdxRichEditControl* AControl);

 protected:
  TdxTableCell* PatternCell() const override;
};

// The base of the table commands that change the model at the selection and leave the caret
// where it was (clamped to the document).
class TdxTableSelectionCommandBase : public TdxRichEditSelectionCommand {
 public:
  using TdxRichEditSelectionCommand::PerformModifyModel;
  using TdxRichEditSelectionCommand::TdxRichEditSelectionCommand;

 protected:
  bool PreservesCaretX() const override { return false; }
  bool StartIsCurrentPosition() const override { return false; }
  bool ExtendsSelection() const override { return false; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateNone; }
  bool CanChangePosition(const TdxDocumentModelPosition&) const override { return true; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override {
    return APosition.LogPosition();
  }
  TdxDocumentModelPosition GetCurrentPosition() const override;
};

// New cells left of the selected ones in every selected row (the selected cells move right).
class TdxInsertTableCellsWithShiftToTheHorizontallyCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

 protected:
  void PerformModifyModel() override;
};

// The selected cells' columns move down by the smallest vertical span of the selected cells of
// each row; rows are appended to make room.
class TdxInsertTableCellsWithShiftToTheVerticallyCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

 protected:
  void PerformModifyModel() override;
};

// The insert- and delete-cells dialogs' commands: the operation comes from a TdxTableCellsParameters
// state (another state changes nothing); the chosen command runs through its own state, so a
// read-only control, a disabled Tables capability or protection refuse it.
class TdxInsertDeleteTableCellsDispatcherCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  void ForceExecute(IdxCommandUIState& AState) override;
  const TdxTableCellsParameters& CellsParameters() const { return FCellsParameters; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}
  void ExecuteCore() override;
  virtual std::unique_ptr<TdxCommand> CreateShiftToTheHorizontallyCommand() = 0;
  virtual std::unique_ptr<TdxCommand> CreateShiftToTheVerticallyCommand() = 0;
  virtual std::unique_ptr<TdxCommand> CreateRowOperationCommand() = 0;
  virtual std::unique_ptr<TdxCommand> CreateColumnOperationCommand() = 0;

 private:
  TdxTableCellsParameters FCellsParameters;
};

class TdxInsertTableCellsDispatcherCommand : public TdxInsertDeleteTableCellsDispatcherCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxInsertDeleteTableCellsDispatcherCommandBase::TdxInsertDeleteTableCellsDispatcherCommandBase;

 protected:
  std::unique_ptr<TdxCommand> CreateShiftToTheHorizontallyCommand() override;
  std::unique_ptr<TdxCommand> CreateShiftToTheVerticallyCommand() override;
  std::unique_ptr<TdxCommand> CreateRowOperationCommand() override;
  std::unique_ptr<TdxCommand> CreateColumnOperationCommand() override;
};

// Adds the table insertion commands to the command table.
void RegisterTableInsertionCommands();
