#pragma once

#include <cstdint>
#include <memory>

#include "richedit/control/RichEditMouseController.h"

// Which part of the press's hit is where the gesture starts.
enum class TdxBoxAccessorKind : uint8_t { Box, Row, Character };

// The unit a text selection gesture extends by; a gesture that visits a table's rows or cells
// goes back to it outside them.
enum class TdxSelectionUnit : uint8_t { Characters, Words, Paragraphs, Lines };

// While the left button is held after a press in text, the selection follows the pointer by
// the unit the gesture began with. The state keeps the press's point and the first log
// position of its start box (not the layout boxes themselves, which the formatting thread may
// replace during the drag); each move runs the unit's extend command from there.
class TdxContinueSelectionByRangesMouseHandlerState : public TdxRichEditMouseCustomState {
 public:
  // AInitialResult must be read with the layout held; nothing of it is kept.
  TdxContinueSelectionByRangesMouseHandlerState(TdxRichEditMouseController* AController,
                                                TdxBoxAccessorKind AInitialBoxAccessor,
                                                const TdxRichEditHitTestResult& AInitialResult);
  // Going on from a gesture that began at AInitialLogPosition, pressed at AInitialPoint.
  TdxContinueSelectionByRangesMouseHandlerState(TdxRichEditMouseController* AController,
                                                TdxBoxAccessorKind AInitialBoxAccessor,
                                                int32_t AInitialLogPosition, const TPoint& AInitialPoint);

  int32_t InitialLogPosition() const { return FInitialLogPosition; }
  const TPoint& InitialPoint() const { return FInitialPoint; }
  TdxBoxAccessorKind InitialBoxAccessor() const { return FInitialBoxAccessor; }

  bool CanShowToolTip() const override { return true; }
  bool AllowsAutoScroll() const override { return true; }
  bool GetStopClickTimerOnStart() const override { return true; }
  // A pointer over a table the gesture did not start in selects whole rows of it; over another
  // cell of the table it started in, the rectangle of cells.
  void ContinueSelection(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseMove(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseWheel(const TdxMouseEventArgs& AArgs) override;

  virtual TdxRichEditCursor GetMouseCursor(const TdxMouseEventArgs& AArgs);
  virtual TdxSelectionUnit Unit() const = 0;

  // A new state of AUnit going on from a gesture that began at AInitialLogPosition.
  static std::shared_ptr<TdxContinueSelectionByRangesMouseHandlerState> Create(
      TdxRichEditMouseController* AController, TdxSelectionUnit AUnit, int32_t AInitialLogPosition,
      const TPoint& AInitialPoint);
  // AFrom gives way to a new state of AUnit, which goes on with AArgs.
  static void SwitchTo(TdxRichEditMouseCustomState& AFrom, TdxSelectionUnit AUnit,
                       int32_t AInitialLogPosition, const TPoint& AInitialPoint,
                       const TdxMouseEventArgs& AArgs);

 protected:
  // The role of the unit's extend command.
  virtual TdxControlCommandRole ExtendSelectionRole() const = 0;
  void ExtendSelection(const TdxMouseEventArgs& AArgs);

 private:
  TdxBoxAccessorKind FInitialBoxAccessor;
  int32_t FInitialLogPosition = 0;
  TPoint FInitialPoint;
};

class TdxContinueSelectionByCharactersMouseHandlerState
    : public TdxContinueSelectionByRangesMouseHandlerState {
 public:
  using TdxContinueSelectionByRangesMouseHandlerState::TdxContinueSelectionByRangesMouseHandlerState;
  TdxSelectionUnit Unit() const override { return TdxSelectionUnit::Characters; }

 protected:
  TdxControlCommandRole ExtendSelectionRole() const override {
    return TdxControlCommandRole::ExtendSelectionByCharacters;
  }
};

class TdxContinueSelectionByWordsAndParagraphsMouseHandlerStateBase
    : public TdxContinueSelectionByRangesMouseHandlerState {
 public:
  using TdxContinueSelectionByRangesMouseHandlerState::TdxContinueSelectionByRangesMouseHandlerState;
};

class TdxContinueSelectionByWordsMouseHandlerState
    : public TdxContinueSelectionByWordsAndParagraphsMouseHandlerStateBase {
 public:
  using TdxContinueSelectionByWordsAndParagraphsMouseHandlerStateBase::
      TdxContinueSelectionByWordsAndParagraphsMouseHandlerStateBase;
  TdxSelectionUnit Unit() const override { return TdxSelectionUnit::Words; }

 protected:
  TdxControlCommandRole ExtendSelectionRole() const override {
    return TdxControlCommandRole::ExtendSelectionByWords;
  }
};

class TdxContinueSelectionByParagraphsMouseHandlerState
    : public TdxContinueSelectionByWordsAndParagraphsMouseHandlerStateBase {
 public:
  using TdxContinueSelectionByWordsAndParagraphsMouseHandlerStateBase::
      TdxContinueSelectionByWordsAndParagraphsMouseHandlerStateBase;
  TdxSelectionUnit Unit() const override { return TdxSelectionUnit::Paragraphs; }

 protected:
  TdxControlCommandRole ExtendSelectionRole() const override {
    return TdxControlCommandRole::ExtendSelectionByParagraphs;
  }
};

class TdxContinueSelectionByLinesMouseHandlerState : public TdxContinueSelectionByRangesMouseHandlerState {
 public:
  using TdxContinueSelectionByRangesMouseHandlerState::TdxContinueSelectionByRangesMouseHandlerState;
  TdxRichEditCursor GetMouseCursor(const TdxMouseEventArgs&) override {
    return TdxRichEditCursor::ReverseArrow;
  }
  TdxSelectionUnit Unit() const override { return TdxSelectionUnit::Lines; }

 protected:
  TdxControlCommandRole ExtendSelectionRole() const override {
    return TdxControlCommandRole::ExtendSelectionByLines;
  }
};

class TdxTable;

// Whole rows of one table while the pointer is over it: after a character selection entered the
// table, from where the gesture began to the end of the row under the pointer (to its start when
// the row lies before); after a double click in a cell's selection margin, the rows from the
// clicked one to the one under the pointer. The pointer leaving the table goes back to selecting
// by the gesture's unit (characters after a press beside or in the table) from where it began.
class TdxContinueSelectionByTableRowsMouseHandlerState : public TdxRichEditMouseCustomState {
 public:
  // AInitialLogPosition: where the gesture began (pressed at AInitialPoint), outside ATable.
  // With AStartRowIndex (0 or more), the rows from that row of ATable instead.
  TdxContinueSelectionByTableRowsMouseHandlerState(TdxRichEditMouseController* AController, TdxTable* ATable,
                                                   int32_t AStartRowIndex, int32_t AInitialLogPosition,
                                                   const TPoint& AInitialPoint,
                                                   TdxSelectionUnit AUnit = TdxSelectionUnit::Characters);

  TdxTable* Table() const { return FTable; }
  int32_t StartRowIndex() const { return FStartRowIndex; }

  bool AllowsAutoScroll() const override { return true; }
  void ContinueSelection(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseMove(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseWheel(const TdxMouseEventArgs& AArgs) override { ContinueSelection(AArgs); }

  // Selects the rows AFirst to ALast of ATable (in any order) as one selection.
  static void SelectRows(TdxDocumentModel& AModel, TdxTable& ATable, int32_t AFirst, int32_t ALast);

 private:
  // The index in FTable of the row under a physical point; -1 outside the table.
  int32_t RowAt(const TPoint& APhysicalPoint) const;
  void LeaveTable(const TdxMouseEventArgs& AArgs);

  TdxTable* FTable;  // not owned
  int32_t FStartRowIndex;
  int32_t FInitialLogPosition;
  TPoint FInitialPoint;
  TdxSelectionUnit FUnit;
};

class TdxTableCell;

// A rectangle of cells of one table: a character drag that began in a cell and reached another
// cell of its table selects the cells between the two; back in the first cell, or out of the
// table, it selects characters again from where it began. After a press in a cell's selection
// margin (AWholeStartCell) the start cell stays selected whole while the pointer is back in it.
class TdxContinueSelectionByTableCellsMouseHandlerState : public TdxRichEditMouseCustomState {
 public:
  TdxContinueSelectionByTableCellsMouseHandlerState(TdxRichEditMouseController* AController,
                                                    TdxTableCell* AStartCell, int32_t AInitialLogPosition,
                                                    const TPoint& AInitialPoint,
                                                    bool AWholeStartCell = false);

  TdxTableCell* StartCell() const { return FStartCell; }

  // Selects the cells of the rectangle from AStart to AEnd (one table) as one selection.
  static void SelectCells(TdxDocumentModel& AModel, TdxTableCell* AStart, TdxTableCell* AEnd);
  // A selection from AAnchor of APieceTable to the cell AEndCell that reaches from one cell into
  // another of the same table (nested tables: the innermost table holding both) takes the whole
  // cells of the rectangle between them, as a drag across them does; true when it did.
  static bool SelectCellsBetween(TdxDocumentModel& AModel, TdxPieceTable* APieceTable, int32_t AAnchor,
                                 TdxTableCell* AEndCell);

  bool AllowsAutoScroll() const override { return true; }
  void ContinueSelection(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseMove(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseWheel(const TdxMouseEventArgs& AArgs) override { ContinueSelection(AArgs); }

 private:
  TdxTableCell* FStartCell;  // not owned
  int32_t FInitialLogPosition;
  TPoint FInitialPoint;
  bool FWholeStartCell;
};

// Whole columns of one table, after a press in the top band of a column's first cell: the
// columns from the pressed one to the one under the pointer. Out of every cell of the table the
// drag selects characters from where it began.
class TdxContinueSelectionByTableColumnsMouseHandlerState : public TdxRichEditMouseCustomState {
 public:
  // AStartColumnIndex: the first grid column of the pressed cell, ATable's; AInitialLogPosition:
  // the selection's start once the column was selected.
  TdxContinueSelectionByTableColumnsMouseHandlerState(TdxRichEditMouseController* AController,
                                                      TdxTable* ATable, int32_t AStartColumnIndex,
                                                      int32_t AInitialLogPosition,
                                                      const TPoint& AInitialPoint);

  TdxTable* Table() const { return FTable; }
  int32_t StartColumnIndex() const { return FStartColumnIndex; }

  bool AllowsAutoScroll() const override { return true; }
  void ContinueSelection(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseMove(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseWheel(const TdxMouseEventArgs& AArgs) override { ContinueSelection(AArgs); }

  // Selects the grid columns AFirst to ALast of ATable (in any order), from its first row to its
  // last, as one selection.
  static void SelectColumns(TdxDocumentModel& AModel, TdxTable& ATable, int32_t AFirst, int32_t ALast);

 private:
  TdxTable* FTable;  // not owned
  int32_t FStartColumnIndex;
  int32_t FInitialLogPosition;
  TPoint FInitialPoint;
};

// The cell of ATable under a physical point (the cell of a nested table counts as the cell of
// ATable that holds it); none outside ATable. Reads the layout: call it with the layout held.
TdxTableCell* TableCellAt(const TdxRichEditMouseCustomState& AState, const TPoint& APhysicalPoint,
                          const TdxTable* ATable);

// The outermost table under a physical point that does not hold ALogPosition; none elsewhere.
// Reads the layout: call it with the layout held.
TdxTable* TableEnteredAt(const TdxRichEditMouseCustomState& AState, const TPoint& APhysicalPoint,
                         int32_t ALogPosition);
