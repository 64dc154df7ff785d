#pragma once

#include <utility>
#include <vector>

#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/SelectTableCommands.h"

class TdxDocumentModelUnitToLayoutUnitConverter;
class TdxTableViewInfo;

// The selection-command form of the row and column selections of the model
// (richedit/model/tables/SelectTableCommands.h): the rows or columns come from the selection
// unless the caller set them and cleared CanCalculateExecutionParameters.
class TdxSelectTableRowSelectionCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxSelectTableRowSelectionCommand(IdxRichEditControl* AControl);
  TdxSelectTableRowCommand& Selector() { return FSelector; }

 protected:
  void ChangeSelection(TdxSelection& ASelection) override;

 private:
  TdxSelectTableRowCommand FSelector;
};

class TdxSelectTableColumnsSelectionCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxSelectTableColumnsSelectionCommand(IdxRichEditControl* AControl);
  TdxSelectTableColumnsCommand& Selector() { return FSelector; }

 protected:
  void ChangeSelection(TdxSelection& ASelection) override;
  void EnsureCaretVisible() override {}

 private:
  TdxSelectTableColumnsCommand FSelector;
};

// The whole text of one cell, its end mark included. Without a Cell it takes the one selected
// cell (nothing when a row of several cells is selected).
class TdxSelectTableCellCommand : public TdxTableSelectionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

  TdxTableCell* Cell() const { return FCell; }
  void SetCell(TdxTableCell* AValue) { FCell = AValue; }
  bool ShouldUpdateCaretTableAnchorVerticalPositionY() const {
    return FShouldUpdateCaretTableAnchorVerticalPositionY;
  }
  void SetShouldUpdateCaretTableAnchorVerticalPositionY(bool AValue) {
    FShouldUpdateCaretTableAnchorVerticalPositionY = AValue;
  }
  // Public: the merge and the Tab key select a cell inside their own selection step.
  void ChangeSelection(TdxSelection& ASelection) override;

 protected:
  bool UpdatesCaretTableAnchor() const override { return FShouldUpdateCaretTableAnchorVerticalPositionY; }

 private:
  TdxTableCell* FCell = nullptr;  // not owned
  bool FShouldUpdateCaretTableAnchorVerticalPositionY = false;
};

// Turns the laid-out grid of a table into preferred widths in model units. Positions are the
// layout x of every grid line; a stored width within 2 layout units of the laid-out one stays.
class TdxFromAutoToRealWidthsTableCalculator {
 public:
  static void ApplyRealWidthToTable(TdxTable& ATable, const std::vector<int32_t>& APositions,
                                    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter);
  static void ApplyRealWidthToTable(const TdxTableViewInfo& ATableViewInfo,
                                    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter);
};

// The drop-down holders of the auto-fit commands.
class TdxToggleTableAutoFitPlaceholderCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

class TdxToggleTableAutoFitPlaceholderMenuCommand : public TdxToggleTableAutoFitPlaceholderCommand {
  OFFICE_COMMAND_CLASS
  using TdxToggleTableAutoFitPlaceholderCommand::TdxToggleTableAutoFitPlaceholderCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// Switches the table of the selection between fitting its contents, the window and fixed
// widths, in one undo step. Where the control lays the document out, the laid-out widths are
// made real first; a control without a view keeps the stored widths.
class TdxToggleTableAutoFitCommandBase : public TdxRichEditCaretBasedCommand {
 public:
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  TdxTable* GetTable() const;
  virtual bool ShouldApplyRealWidths() const { return true; }
  void ApplyRealWidths(TdxTable& ATable);
  virtual void SetTableWidthAndLayout(TdxTable& ATable) = 0;
  virtual void SetCellWidths(TdxTable& ATable);
  // The new width of a cell whose row totals ARowWidth.
  virtual std::pair<TdxWidthUnitType, int32_t> NewCellPreferredWidth(const TdxTableCell& ACell,
                                                                     int32_t ARowWidth) const = 0;
  static int32_t RowWidth(const TdxTableRow& ARow);
};

class TdxToggleTableAutoFitContentsCommand : public TdxToggleTableAutoFitCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleTableAutoFitCommandBase::TdxToggleTableAutoFitCommandBase;

 protected:
  bool ShouldApplyRealWidths() const override { return false; }
  void SetTableWidthAndLayout(TdxTable& ATable) override;
  std::pair<TdxWidthUnitType, int32_t> NewCellPreferredWidth(const TdxTableCell& ACell,
                                                             int32_t ARowWidth) const override;
};

class TdxToggleTableAutoFitWindowCommand : public TdxToggleTableAutoFitCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleTableAutoFitCommandBase::TdxToggleTableAutoFitCommandBase;

 protected:
  void SetTableWidthAndLayout(TdxTable& ATable) override;
  std::pair<TdxWidthUnitType, int32_t> NewCellPreferredWidth(const TdxTableCell& ACell,
                                                             int32_t ARowWidth) const override;

 private:
  static constexpr int32_t FHundredPercent = 5000;
};

class TdxToggleTableFixedColumnWidthCommand : public TdxToggleTableAutoFitCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxToggleTableAutoFitCommandBase::TdxToggleTableAutoFitCommandBase;

 protected:
  void SetTableWidthAndLayout(TdxTable& ATable) override;
  void SetCellWidths(TdxTable&) override {}
  std::pair<TdxWidthUnitType, int32_t> NewCellPreferredWidth(const TdxTableCell& ACell,
                                                             int32_t ARowWidth) const override;
};

// Shows or hides the gridlines of borderless tables (Auto counts as hidden).
class TdxToggleShowTableGridLinesCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// The table styles gallery's holder: its items apply styles through other commands.
class TdxTableStylesGalleryCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(IdxCommandUIState&) override {}
};

// Adds the table selection, auto-fit and view commands to the command table.
void RegisterTableSelectionCommands();
