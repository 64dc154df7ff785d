#pragma once

#include <cstdint>
#include <memory>

#include "richedit/commands/PlaceCaretCommands.h"
#include "richedit/control/ControlCommandRegistry.h"

class TdxPieceTable;
class TdxPieceTableIterator;
class TdxSection;
class TdxTableCell;

// The click of the mouse states: as the plain click, but a press in the selection bar (left of
// a row, on no character) selects to the end of that row. The mouse state clears the other
// ranges of a multi-selection itself unless Ctrl adds a range, which stays while it is empty.
class TdxPlaceCaretToPhysicalPointCommand2 : public TdxPlaceCaretToPhysicalPointCommand {
  OFFICE_COMMAND_CLASS

 public:
  explicit TdxPlaceCaretToPhysicalPointCommand2(IdxRichEditControl* AControl)
      : TdxPlaceCaretToPhysicalPointCommand(AControl) {
    SetSuppressClearOutdatedSelectionItems(true);
  }

 protected:
  bool ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition,
                          const TdxRichEditHitTestResult& AHit, const TPoint& ALogicalPoint) override;
};

// The commands a drag runs at every move, extending from where the gesture began; the empty
// range Ctrl began stays while the mouse is still selecting.
class TdxExtendSelectionByRangesCommandBase : public TdxExtendSelectionToPhysicalPointCommand,
                                              public IdxExtendSelectionCommand {
 public:
  explicit TdxExtendSelectionByRangesCommandBase(IdxRichEditControl* AControl)
      : TdxExtendSelectionToPhysicalPointCommand(AControl) {
    SetSuppressClearOutdatedSelectionItems(true);
  }
  int32_t InitialLogPosition() const { return FInitialLogPosition; }
  void SetInitialLogPosition(int32_t AValue) override { FInitialLogPosition = AValue; }

 protected:
  bool HitTestStrictlyInPageBounds() const override { return false; }

 private:
  int32_t FInitialLogPosition = 0;
};

class TdxExtendSelectionByCharactersCommand : public TdxExtendSelectionByRangesCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxExtendSelectionByRangesCommandBase::TdxExtendSelectionByRangesCommandBase;
};

// Whole words or paragraphs, anchored on the one of the initial click, growing toward the mouse.
class TdxExtendSelectionByRangesCommand : public TdxExtendSelectionByRangesCommandBase {
 public:
  using TdxExtendSelectionByRangesCommandBase::TdxExtendSelectionByRangesCommandBase;

 protected:
  virtual std::unique_ptr<TdxPieceTableIterator> CreateRangeIterator() const = 0;
  bool ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition,
                          const TdxRichEditHitTestResult& AHit, const TPoint& ALogicalPoint) override;
  void ChangeSelectionStart(TdxSelection& ASelection, int32_t ALogPosition) override;
  int32_t GetRangeEndAfter(int32_t ALogPosition) const;
  int32_t GetRangeStartBefore(int32_t ALogPosition) const;
  int32_t GetInitialRangeStart() const;
  int32_t GetInitialRangeEnd() const;
};

class TdxExtendSelectionByWordsCommand : public TdxExtendSelectionByRangesCommand {
  OFFICE_COMMAND_CLASS
  using TdxExtendSelectionByRangesCommand::TdxExtendSelectionByRangesCommand;

 protected:
  std::unique_ptr<TdxPieceTableIterator> CreateRangeIterator() const override;
};

class TdxExtendSelectionByParagraphsCommand : public TdxExtendSelectionByRangesCommand {
  OFFICE_COMMAND_CLASS
  using TdxExtendSelectionByRangesCommand::TdxExtendSelectionByRangesCommand;

 protected:
  std::unique_ptr<TdxPieceTableIterator> CreateRangeIterator() const override;
};

// Whole rows from the initial one (its first position is the initial position) to the row
// under the mouse.
class TdxExtendSelectionByLinesCommand : public TdxExtendSelectionByRangesCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxExtendSelectionByRangesCommandBase::TdxExtendSelectionByRangesCommandBase;

 protected:
  bool ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition,
                          const TdxRichEditHitTestResult& AHit, const TPoint& ALogicalPoint) override;
  void ChangeSelectionStart(TdxSelection& ASelection, int32_t ALogPosition) override;

 private:
  int32_t InitialRowEnd() const;
};

// The drags over a table, from the press's cell (at the initial position) to the cell under the
// pointer at the press cell's nesting level: whole table rows (a press beside a row), whole
// columns (a press at a column's top) or the rectangle of cells. A pointer over another table of
// that level changes nothing. A field the selection cuts is taken in whole.
class TdxExtendSelectionByTableElementsCommandBase : public TdxExtendSelectionByRangesCommandBase {
 public:
  using TdxExtendSelectionByRangesCommandBase::TdxExtendSelectionByRangesCommandBase;

 protected:
  void ChangeSelectionAtHitPoint(TdxSelection& ASelection, int32_t ALogPosition,
                                 const TdxRichEditHitTestResult& AHit, const TPoint& ALogicalPoint) override;
  // Whether the press's cell and the cell under the pointer (none outside the press's table level)
  // make a selection; they may be replaced by the cells that stand for them. The base: both in
  // one table.
  virtual bool MatchCells(TdxPieceTable& APieceTable, int32_t ALogPosition, TdxTableCell*& AStartCell,
                          TdxTableCell*& AEndCell) const;
  // Selects from AStartCell to AEndCell.
  virtual void SelectTableElements(TdxSelection& ASelection, TdxTableCell& AStartCell,
                                   TdxTableCell& AEndCell) = 0;
};

class TdxExtendSelectionByTableRowsCommand : public TdxExtendSelectionByTableElementsCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxExtendSelectionByTableElementsCommandBase::TdxExtendSelectionByTableElementsCommandBase;

 protected:
  void SelectTableElements(TdxSelection& ASelection, TdxTableCell& AStartCell,
                           TdxTableCell& AEndCell) override;
};

class TdxExtendSelectionByTableColumnsCommand : public TdxExtendSelectionByTableElementsCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxExtendSelectionByTableElementsCommandBase::TdxExtendSelectionByTableElementsCommandBase;

 protected:
  void SelectTableElements(TdxSelection& ASelection, TdxTableCell& AStartCell,
                           TdxTableCell& AEndCell) override;
};

// The rectangle of cells; from an inner table into its outer one, both ends go up to the cells
// of the table they share.
class TdxExtendSelectionByCellsCommand : public TdxExtendSelectionByTableElementsCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxExtendSelectionByTableElementsCommandBase::TdxExtendSelectionByTableElementsCommandBase;

 protected:
  bool MatchCells(TdxPieceTable& APieceTable, int32_t ALogPosition, TdxTableCell*& AStartCell,
                  TdxTableCell*& AEndCell) const override;
  void SelectTableElements(TdxSelection& ASelection, TdxTableCell& AStartCell,
                           TdxTableCell& AEndCell) override;
};

// A click in the selection bar: the whole row under the point.
class TdxSelectLineCommand : public TdxPlaceCaretToPhysicalPointCommand {
  OFFICE_COMMAND_CLASS
  using TdxPlaceCaretToPhysicalPointCommand::TdxPlaceCaretToPhysicalPointCommand;

 protected:
  bool HitTestStrictlyInPageBounds() const override { return false; }
  bool ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition,
                          const TdxRichEditHitTestResult& AHit, const TPoint& ALogicalPoint) override;
  void ChangeSelectionStart(TdxSelection& ASelection, int32_t ALogPosition) override;

 private:
  int32_t FRowStart = 0;
};

// Scrolls the active view by an offset of its layout units (positive: down or right), held to
// the document's extent; the wheel and the auto-scroller run them.
class TdxScrollVerticallyByPhysicalOffsetCommand : public TdxRichEditMenuItemSimpleCommand,
                                                   public IdxPhysicalOffsetCommand {
  OFFICE_COMMAND_CLASS

 public:
  explicit TdxScrollVerticallyByPhysicalOffsetCommand(IdxRichEditControl* AControl);
  int64_t PhysicalOffset() const { return FPhysicalOffset; }
  void SetPhysicalOffset(int64_t AValue) override { FPhysicalOffset = AValue; }
  // Whether the last execution moved the view.
  bool ScrollPositionChanged() const { return FScrollPositionChanged; }

 protected:
  virtual int64_t AbsolutePhysicalVerticalOffset() const { return FPhysicalOffset; }
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  int64_t FPhysicalOffset = 0;
  bool FScrollPositionChanged = false;
};

// The wheel's scroll: an offset of the document, zoomed into the view's units.
class TdxScrollVerticallyByLogicalOffsetCommand : public TdxScrollVerticallyByPhysicalOffsetCommand,
                                                  public IdxLogicalOffsetCommand {
  OFFICE_COMMAND_CLASS

 public:
  explicit TdxScrollVerticallyByLogicalOffsetCommand(IdxRichEditControl* AControl);
  int64_t LogicalOffset() const { return FLogicalOffset; }
  void SetLogicalOffset(int64_t AValue) override { FLogicalOffset = AValue; }

 protected:
  int64_t AbsolutePhysicalVerticalOffset() const override;

 private:
  int64_t FLogicalOffset = 0;
};

class TdxScrollHorizontallyByPhysicalOffsetCommand : public TdxRichEditMenuItemSimpleCommand,
                                                     public IdxPhysicalOffsetCommand {
  OFFICE_COMMAND_CLASS

 public:
  explicit TdxScrollHorizontallyByPhysicalOffsetCommand(IdxRichEditControl* AControl);
  int64_t PhysicalOffset() const { return FPhysicalOffset; }
  void SetPhysicalOffset(int64_t AValue) override { FPhysicalOffset = AValue; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  int64_t FPhysicalOffset = 0;
};

// The end of a drag of the selection within the control: the selection moves (or, for the copy,
// is copied) to a log position of the active piece table, as one undo step.
class TdxDragContentToLogPositionCommandBase : public TdxRichEditMenuItemSimpleCommand,
                                               public IdxDropLogPositionCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  int32_t DropLogPosition() const { return FDropLogPosition; }
  void SetDropLogPosition(int32_t AValue) override { FDropLogPosition = AValue; }

 protected:
  virtual bool KeepSource() const = 0;
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  int32_t FDropLogPosition = 0;
};

class TdxDragMoveContentToLogPositionCommand : public TdxDragContentToLogPositionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxDragContentToLogPositionCommandBase::TdxDragContentToLogPositionCommandBase;

 protected:
  bool KeepSource() const override { return false; }
};

class TdxDragCopyContentToLogPositionCommand : public TdxDragContentToLogPositionCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxDragContentToLogPositionCommandBase::TdxDragContentToLogPositionCommandBase;

 protected:
  bool KeepSource() const override { return true; }
};

// A drop of another program's data: pasted at the log position and selected.
class TdxDragCopyExternalContentToLogPositionCommand : public TdxDragContentToLogPositionCommandBase,
                                                       public IdxDropDataObjectCommand {
  OFFICE_COMMAND_CLASS
  using TdxDragContentToLogPositionCommandBase::TdxDragContentToLogPositionCommandBase;
  void SetDataObject(std::shared_ptr<IdxDataObject> AValue) override { FDataObject = std::move(AValue); }

 protected:
  bool KeepSource() const override { return true; }
  void ExecuteCore() override;

 private:
  std::shared_ptr<IdxDataObject> FDataObject;
};

// A double click's switch to the part of the document under it (a header or footer in the print
// layout, or the body again): the part's piece table made active as the header and footer
// commands make it, with their enabling rules; the view does not scroll (the caret goes to the
// point clicked after the switch).
class TdxMouseChangeActivePieceTableCommand : public TdxRichEditCommand,
                                              public IdxChangeActivePieceTableCommand {
  OFFICE_COMMAND_CLASS

 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  void SetNewActivePieceTable(TdxPieceTable* APieceTable, TdxSection* ASection,
                              int32_t APreferredPageIndex) override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  std::unique_ptr<TdxCommand> FChange;  // none until a piece table is set
};

// Enters the mouse gestures' commands in the control's registry by role.
void RegisterMouseSelectionCommands();
