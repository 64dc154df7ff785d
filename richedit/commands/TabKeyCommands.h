#pragma once

#include <memory>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

class TdxTableCell;

// Tab: in a table the next cell (a row appended after the last cell); at the start of a row of
// a paragraph with text or of a list item, the indent or list level; otherwise a tab character.
class TdxTabKeyCommand : public TdxRichEditCaretBasedCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

  void SelectCell(TdxTableCell* ACell, bool AShouldUpdateCaretTableAnchorVerticalPositionY);
  void AppendRow(TdxTableCell& ALastCell);
  virtual void ChangeIndent();
  std::unique_ptr<TdxCommand> CreateIncrementIndentCommand();
  std::unique_ptr<TdxCommand> CreateInsertTabCommand();
  virtual TdxTableCell* NeighbourCell(const TdxTableCell& ACell) const;
  virtual bool IsCellAtRowEnd(const TdxTableCell& ACell) const;
  virtual void StepCaretAnchor();
  virtual void MoveToNeighbourCell(TdxTableCell* ACell);
  virtual bool IsLastCellOfTable(const TdxTableCell& ACell) const;

  bool ShouldChangeIndent() const;
  // The cell of ACell's grid column in the row the caret's anchor names.
  TdxTableCell* CellInAnchorRow(TdxTableCell& ACell) const;
  int32_t CaretAnchor() const;
};

// Shift+Tab: the previous cell (nothing before the first), or the indent or list level back.
class TdxShiftTabKeyCommand : public TdxTabKeyCommand {
  OFFICE_COMMAND_CLASS
  using TdxTabKeyCommand::TdxTabKeyCommand;

 protected:
  void ChangeIndent() override;
  TdxTableCell* NeighbourCell(const TdxTableCell& ACell) const override;
  bool IsCellAtRowEnd(const TdxTableCell& ACell) const override;
  void StepCaretAnchor() override;
  void MoveToNeighbourCell(TdxTableCell* ACell) override;
  bool IsLastCellOfTable(const TdxTableCell&) const override { return false; }
  std::unique_ptr<TdxCommand> CreateDecrementIndentCommand();
};

// Adds the two key commands to the command table and binds Tab and Shift+Tab.
void RegisterTabKeyCommands();
