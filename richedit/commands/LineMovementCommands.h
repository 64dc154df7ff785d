#pragma once

#include "richedit/commands/CaretMovementCommands.h"

class TdxCaretPosition;
class TdxColumn;
class TdxRowCollection;
class TdxTableCellViewInfo;
class TdxTableViewInfo;
class TdxPage;
class TdxRichEditView;
class TdxRow;

// The position one row above or below the caret at a horizontal coordinate: the neighbouring row
// of the caret's column, else the boundary row of the adjacent page's first (down) or last (up)
// column. Rows are taken from the layout, so a page that is not on screen is found too. In a
// table it keeps to the cell's rows, then goes to the cell under X in the table row above or below
// (past vertical merges) or out of the table; a table it enters is entered at the cell under X.
class TdxNextCaretPositionVerticalDirectionCalculator {
 public:
  TdxNextCaretPositionVerticalDirectionCalculator(TdxRichEditView* AView, TdxCustomPieceTable* APieceTable,
                                                  bool ADown, bool AExtending)
      : FView(AView), FPieceTable(APieceTable), FDown(ADown), FExtending(AExtending) {}
  // An invalid position when there is no such row (or it belongs to another piece table); the
  // extending variant then goes to the start of the first or the end of the last paragraph.
  TdxDocumentModelPosition CalculateNextPosition(TdxCaretPosition& ACaret) const;
  // The first position of the character of ARow under AX, one further when AX lies right of the
  // character's middle and the character is not the row's last.
  int32_t GetTargetCharacterPosition(const TdxPage& APage, const TdxRow& ARow, int32_t AX) const;

 private:
  // The row and the page that holds it; none when the caret's row is the document's first (up)
  // or last (down).
  // AX is held inside the caret cell's text, or set near its right edge for a selection growing
  // down.
  const TdxRow* TargetRow(const TdxCaretPosition& ACaret, const TdxPage*& APage, int32_t& AX) const;
  // The row above or below ARow in its column: within a table cell its rows, at the cell's edge
  // the cell under AX in the table row above or below (past vertical merges), past the table's
  // edge the text or cell around it; a table entered is entered at the cell under AX. None past
  // the column's edge. AOverCells: selected cells grow by cells, so ARow's cell is left at once.
  const TdxRow* NextRowInColumn(const TdxRowCollection& ARows, const TdxRow& ARow, int32_t AX,
                                bool AOverCells) const;
  // The first (down) or last (up) row of a cell in the column, inside a table nested there at AX.
  const TdxRow* EntryRowOfCell(const TdxRowCollection& ARows, const TdxTableCellViewInfo& ACell,
                               int32_t AX) const;
  // The entry row of the cell under AX in a table's first (down) or last (up) row.
  const TdxRow* EnterTable(const TdxRowCollection& ARows, const TdxTableViewInfo& ATable, int32_t AX) const;
  // The first (down) or last (up) row of a column, inside a table there at AX.
  const TdxRow* EntryRowOfColumn(const TdxColumn& AColumn, int32_t AX) const;
  TdxDocumentModelPosition NoTarget() const;

  TdxRichEditView* FView;            // not owned
  TdxCustomPieceTable* FPieceTable;  // not owned
  bool FDown;
  bool FExtending;
};

class TdxStartOfLineCommand : public TdxMovementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return true; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateRow; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
};

class TdxExtendStartOfLineCommand : public TdxStartOfLineCommand {
  OFFICE_COMMAND_CLASS
  using TdxStartOfLineCommand::TdxStartOfLineCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
  void UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) override;
};

// End stops before a paragraph mark or line break, else after the row's last character (drawn at
// that row's end).
class TdxEndOfLineCommand : public TdxMovementCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return false; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateRow; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
  // The row's last position is its end as given; the paragraph-mark rule does not apply.
  int32_t ExtendSelectionEndToParagraphMark(const TdxSelection&, int32_t ALogPosition) const override {
    return ALogPosition;
  }
  bool ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition) override;
};

class TdxExtendEndOfLineCommand : public TdxEndOfLineCommand {
  OFFICE_COMMAND_CLASS
  using TdxEndOfLineCommand::TdxEndOfLineCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
  void UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) override;
};

// Vertical moves keep the caret's remembered X for the next one.
class TdxLineUpDownCommandBase : public TdxMovementCommandBase {
 public:
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  bool PreservesCaretX() const override { return true; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateRow; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
  // The row below may be the next paragraph's: it is laid out before the move looks for it.
  void BeforeUpdate() override;
  virtual bool MovesDown() const = 0;
};

class TdxPreviousLineCommand : public TdxLineUpDownCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxLineUpDownCommandBase::TdxLineUpDownCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return true; }
  bool MovesDown() const override { return false; }
};

class TdxExtendPreviousLineCommand : public TdxPreviousLineCommand {
  OFFICE_COMMAND_CLASS
  using TdxPreviousLineCommand::TdxPreviousLineCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
  void UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) override;
};

class TdxNextLineCommand : public TdxLineUpDownCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxLineUpDownCommandBase::TdxLineUpDownCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return false; }
  bool MovesDown() const override { return true; }
};

class TdxExtendNextLineCommand : public TdxNextLineCommand {
  OFFICE_COMMAND_CLASS
  using TdxNextLineCommand::TdxNextLineCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
  void UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) override;
};
