#pragma once

#include <vector>

#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/model/editing/DialogParameters.h"

class TdxSelectedCellsCollection;

// The delete-cells dialog's command (see TdxInsertDeleteTableCellsDispatcherCommandBase).
class TdxDeleteTableCellsDispatcherCommand : public TdxInsertDeleteTableCellsDispatcherCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxInsertDeleteTableCellsDispatcherCommandBase::TdxInsertDeleteTableCellsDispatcherCommandBase;

 protected:
  std::unique_ptr<TdxCommand> CreateShiftToTheHorizontallyCommand() override;
  std::unique_ptr<TdxCommand> CreateShiftToTheVerticallyCommand() override;
  std::unique_ptr<TdxCommand> CreateRowOperationCommand() override;
  std::unique_ptr<TdxCommand> CreateColumnOperationCommand() override;
};

// The selected rows with their text. Available while some but not all rows are selected; rows
// that cover the whole table (a caller past the state) take the table with them instead of
// leaving a table without rows.
class TdxDeleteTableRowsCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void PerformModifyModel() override;
};

// The context menu's form: shown only while whole rows are selected.
class TdxDeleteTableRowsMenuCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// The grid columns of the selected cells; the caret goes where the first row's cell began in the
// leftmost column at which a row's selection started.
class TdxDeleteTableColumnsCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void PerformModifyModel() override;
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
  int32_t CalculateNewLogPosition(const TdxSelectedCellsCollection& ACells) const;

 private:
  int32_t FNewLogPosition = 0;
  bool FIsNotEmptySelectedCells = false;
};

class TdxDeleteTableColumnsMenuCommand : public TdxDeleteTableColumnsCommand {
  OFFICE_COMMAND_CLASS
  using TdxDeleteTableColumnsCommand::TdxDeleteTableColumnsCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// The selected cells go and the rest of their rows moves left; rows whose cells are all
// selected go whole, and a selection of the whole table deletes the table.
class TdxDeleteTableCellsWithShiftToTheHorizontallyCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

 protected:
  void PerformModifyModel() override;
};

// The content below the selected cells moves up; the table keeps its size.
class TdxDeleteTableCellsWithShiftToTheVerticallyCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

 protected:
  void PerformModifyModel() override;
};

// The table of the first selected cell, with all its text.
class TdxDeleteTableCoreCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxTableSelectionCommandBase::PerformModifyModel;
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

 protected:
  void PerformModifyModel() override;

 private:
  TdxTable* FDeletedTable = nullptr;  // not owned; gone after the step
};

class TdxDeleteTableCommand : public TdxDeleteTableCoreCommand {
  OFFICE_COMMAND_CLASS
  using TdxDeleteTableCoreCommand::TdxDeleteTableCoreCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// Splits the table before the top selected row; the caret stays where that row's first cell
// began.
class TdxSplitTableCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

  void PerformTableSplitBySelectionStart();

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void PerformModifyModel() override { PerformTableSplitBySelectionStart(); }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
  bool IsSplitPossible() const;

 private:
  int32_t FFirstCellLogPosition = -1;
};

// Merges a rectangle of selected cells into one and selects it.
class TdxMergeTableElementCommandBase : public TdxTableSelectionCommandBase {
 public:
  using TdxTableSelectionCommandBase::PerformModifyModel;
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void PerformModifyModel() override;
  bool PerformChangeSelection() override;

 private:
  TdxTableCell* FMergedCell = nullptr;  // not owned
};

class TdxMergeTableElementMenuCommand : public TdxMergeTableElementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMergeTableElementCommandBase::TdxMergeTableElementCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

class TdxMergeTableCellsCommand : public TdxMergeTableElementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMergeTableElementCommandBase::TdxMergeTableElementCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// The split-cells dialog's command: the parameters come from a TdxSplitTableCellsParameters state
// (another state changes nothing).
class TdxSplitTableCellsCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

  const TdxSplitTableCellsParameters& CellsParameters() const { return FCellsParameters; }
  void SetCellsParameters(const TdxSplitTableCellsParameters& AValue) { FCellsParameters = AValue; }
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void PerformModifyModel() override;
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;

 private:
  TdxSplitTableCellsParameters FCellsParameters;
  int32_t FNewPosition = -1;
};

// Whether every selection item lies inside the selected cells.
bool AreAllItemsInSelectedCells(const TdxSelection& ASelection, const TdxSelectedCellsCollection& ACells);

// Adds the deletion, split and merge commands to the command table.
void RegisterTableEditingCommands();
