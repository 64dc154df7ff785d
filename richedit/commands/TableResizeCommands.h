#pragma once

#include <cstdint>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/RulerCommands.h"

class TdxTable;
class TdxTableRow;
class TdxTableViewInfo;

// The base of the drag results that change one table: enabled on an editable control whose
// tables capability allows it and whose protection lets the table be edited; the selection
// stays where it is.
class TdxChangeTableByDragCommandBase : public TdxTableSelectionCommandBase {
 public:
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ChangeSelection(TdxSelection&) override {}
  // The table the drag changes; none disables the command.
  virtual TdxTable* TargetTable() const = 0;
  // The innermost table holding the selection's end, none outside tables.
  TdxTable* CaretTable() const;
};

// A row's height after a drag of its bottom border (the mouse names the row, the vertical ruler
// its index in the caret's table): a minimum height of the value in model units.
class TdxChangeTableRowHeightCommand : public TdxChangeTableByDragCommandBase,
                                       public IdxChangeTableRowHeightCommand,
                                       public IdxRulerTableCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxChangeTableByDragCommandBase::TdxChangeTableByDragCommandBase;
  void SetTableRow(TdxTableRow* AValue) override { FRow = AValue; }
  void SetRowHeight(int32_t AValue) override { FHeight = AValue; }
  void SetTableArguments(int32_t AIndex, int32_t AValue) override;

 protected:
  TdxTable* TargetTable() const override;
  void PerformModifyModel() override;
  TdxTableRow* Row() const;

 private:
  TdxTableRow* FRow = nullptr;  // not owned
  int32_t FRowIndex = -1;       // in the caret's table, when no row was given
  int32_t FHeight = 0;
};

// The caret's table moved by a drag of its left border on the ruler: its indent in model units.
class TdxChangeTableIndentCommand : public TdxChangeTableByDragCommandBase, public IdxRulerTableCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxChangeTableByDragCommandBase::TdxChangeTableByDragCommandBase;
  void SetTableArguments(int32_t, int32_t AValue) override { FIndent = AValue; }

 protected:
  TdxTable* TargetTable() const override { return CaretTable(); }
  void PerformModifyModel() override;

 private:
  int32_t FIndent = 0;
};

// A vertical border of a table moved by a drag, from the mouse (the border of a table view info
// and the row it was pressed in, moved to a layout position of the page) or from the ruler (the
// border of the caret's row, moved to a model offset from the caret's column). Every row whose
// element ends on the same grid line moves with it; a border between grid lines makes a new grid
// column. A move that would split a vertical merge right of the border, or rows of another
// alignment, changes nothing. One undo step.
class TdxChangeTableVirtualColumnRightCommand : public TdxChangeTableByDragCommandBase,
                                                public IdxChangeTableVirtualColumnRightCommand,
                                                public IdxRulerTableCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxChangeTableByDragCommandBase::TdxChangeTableByDragCommandBase;
  void SetVirtualColumn(const TdxVirtualTableColumn& AValue) override;
  void SetColumnRight(int32_t AValue) override { FColumnRight = AValue; }
  void SetTableArguments(int32_t AIndex, int32_t AValue) override;

 protected:
  TdxTable* TargetTable() const override;
  int32_t CaretUpdateDetailsLevel() const override;
  void PerformModifyModel() override;

 private:
  // The border to move, as the layout has it.
  struct TdxBorder {
    TdxTableViewInfo* TableViewInfo = nullptr;  // not owned
    TdxTableRow* Row = nullptr;                 // not owned: where the drag began
    int32_t LayoutBorderIndex = 0;
    int32_t ColumnRight = 0;  // layout units of the page
  };
  bool ResolveBorder(TdxBorder& ABorder) const;
  void MoveBorder(const TdxBorder& ABorder);

  TdxTableViewInfo* FTableViewInfo = nullptr;  // not owned: the mouse's
  TdxTableRow* FRow = nullptr;                 // not owned: the mouse's
  int32_t FLayoutBorderIndex = -1;
  int32_t FColumnRight = 0;
  bool FFromRuler = false;
  int32_t FRulerOffset = 0;  // model units from the caret's column
};

// The column and margin drags of the rulers: GetNewSection changes the working copy the ruler
// holds; Execute changes it and writes it to the section holding the selection's end, one undo
// step. A change that would leave a column no wider than the default tab width, or a margin or
// space not positive, is ignored.
class TdxChangeColumnSizeCommand : public TdxRichEditMenuItemSimpleCommand, public IdxRulerSectionCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  void SetArguments(int32_t AOffset, int32_t AColumnIndex,
                    TdxRulerSectionProperties* ASectionProperties) override;
  int32_t Offset() const { return FOffset; }
  int32_t ColumnIndex() const { return FColumnIndex; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
  int32_t DefaultTabWidth() const;
  // The column index names a column of AProperties.
  bool IsColumnOf(const TdxRulerSectionProperties& AProperties) const;
  // The width and space of a column of the working copy (0 outside its columns).
  static int32_t ColumnWidth(const TdxRulerSectionProperties& AProperties, int32_t AIndex);
  static int32_t ColumnSpace(const TdxRulerSectionProperties& AProperties, int32_t AIndex);
  static void SetColumn(TdxRulerSectionProperties& AProperties, int32_t AIndex, int32_t AWidth,
                        int32_t ASpace);
  // The width each of ACount equal columns gets.
  static int32_t EqualColumnWidth(int32_t AAvailable, int32_t ASpace, int32_t ACount);

 private:
  int32_t FOffset = 0;
  int32_t FColumnIndex = 0;
  TdxRulerSectionProperties* FSectionProperties = nullptr;  // not owned
};

#define OFFICE_COLUMN_SIZE_COMMAND(AClass)                                      \
  class AClass : public TdxChangeColumnSizeCommand {                            \
    OFFICE_COMMAND_CLASS                                                        \
   public:                                                                      \
    using TdxChangeColumnSizeCommand::TdxChangeColumnSizeCommand;               \
    bool GetNewSection(TdxRulerSectionProperties& ASectionProperties) override; \
  };

// The right edge of a column (the last one's: the right margin).
OFFICE_COLUMN_SIZE_COMMAND(TdxChangeColumnWidthCommand)
// The gap between a column and the next: one grows as much as the other shrinks.
OFFICE_COLUMN_SIZE_COMMAND(TdxMoveColumnCommand)
// The left edge of a column (the first one's: the left margin).
OFFICE_COLUMN_SIZE_COMMAND(TdxChangeColumnSizeByLeftCommand)
OFFICE_COLUMN_SIZE_COMMAND(TdxChangeSectionHeightByTopCommand)
OFFICE_COLUMN_SIZE_COMMAND(TdxChangeSectionHeightByBottomCommand)
// Equal-width columns: the left margin (first column) or the common space.
OFFICE_COLUMN_SIZE_COMMAND(TdxChangeWidthEqualWidthColumnsByLeftCommand)
// Equal-width columns: the right margin (last column) or the common space.
OFFICE_COLUMN_SIZE_COMMAND(TdxChangeWidthEqualWidthColumnsByRightCommand)
#undef OFFICE_COLUMN_SIZE_COMMAND

// Registers the commands for the roles the rulers and the mouse's border drags make.
void RegisterTableResizeCommands();
