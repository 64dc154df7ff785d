#pragma once

class TdxTableCell;

#include <memory>

#include "richedit/control/RichEditMouseController.h"

class TdxPieceTableIterator;

// The state the controller returns to after every gesture: it decides what a press starts (a
// resize of the selected object by its handle, a floating object's selection, a line selection
// in the selection bar, a multi-range selection with Ctrl, a Shift extension, a character
// selection that may become a drag of the selection), what double and triple clicks select,
// what a right click does before the context menu, and which cursor the pointer shows.
class TdxRichEditMouseDefaultState : public TdxRichEditMouseCustomState {
 public:
  using TdxRichEditMouseCustomState::TdxRichEditMouseCustomState;

  void UpdateHover(const TdxMouseEventArgs& AArgs, const TdxRichEditHitTestResult* AHitTestResult) override;
  bool CanShowToolTip() const override { return true; }
  bool AllowsAutoScroll() const override { return false; }
  // The click series survives the switch back to this state.
  bool GetStopClickTimerOnStart() const override { return false; }
  // Each event is looked up afresh in the layout of the moment.
  bool KeepsLayout() const override { return false; }
  void DoDragEnter(TdxDragEventArgs& AArgs) override;
  void HandleMouseDown(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseDoubleClick(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseTripleClick(const TdxMouseEventArgs& AArgs) override;
  bool HandlePopupMenu(const TdxMouseEventArgs& AArgs) override;

  // Whether the position lies inside (bounds included) any range of the selection.
  bool IsMouseDownInSelection(int32_t ALogPosition) const;
  // The pointer's shape over a hit: the handle's, the hand over a comment's "more" button and
  // the I-beam over a comment, the move arrows over a floating object, the reversed arrow in the
  // selection bar, the arrow over selected text (ready to drag it), else the I-beam.
  TdxRichEditCursor CalculateCursor(const TdxRichEditHitTestResult* AHitTestResult) const;
  // The selection bar of the active piece table: left of the row, not on a character.
  bool ShouldSelectEntireRow(const TdxRichEditHitTestResult& AResult) const;

 protected:
  virtual bool IsActiveObjectHyperlink() const;
  virtual TdxRichEditMouseStatePtr CreateDropState(const TdxDragEventArgs& AArgs);
  virtual TdxRichEditMouseStatePtr CreateDragState(const TdxRichEditHitTestResult& AResult);
  virtual void SelectIteratorRange(TdxPieceTableIterator& AIterator);
  virtual void AddIteratorRangeToSelection(TdxPieceTableIterator& AIterator, int32_t APosition);
  virtual void BeginDragHelper(const TdxRichEditHitTestResult& AResult, TdxRichEditMouseStatePtr ADragState);
  virtual bool TryActivateHotZone(const TdxRichEditHitTestResult& AResult);
  // A press on a table row's bottom border or a vertical cell border starts dragging it.
  virtual bool TryBeginTableBorderDrag(const TdxRichEditHitTestResult& AResult);
  virtual bool ActivateHotZone(const TdxRichEditHitTestResult& AResult, TdxHotZone* AHotZone);

  void HandleMouseDown(const TPoint& APoint);
  void HandleMouseDown(const TdxRichEditHitTestResult& AResult);

 private:
  bool IsAddingToSelection() const;
  // The key held with the press: the press's own modifiers, or what the key state reports.
  bool IsHeldWithPress(uint16_t AVirtualKey, TShiftStateItem AModifier) const;
  bool IsInlinePictureHit(const TdxRichEditHitTestResult& AResult) const;
  bool ShouldSelectFloatingObject(const TdxRichEditHitTestResult& AResult) const;
  // A text box hit in the text being edited: its text (a chain's story) is edited from then on,
  // the caret at the hit. False where the hit is no such box.
  bool TryEnterTextBox(const TdxRichEditHitTestResult& AResult);
  // A hit outside the text box being edited: in another part, on no object anchored in the box.
  bool IsOutsideActiveTextBox(const TdxRichEditHitTestResult& AResult) const;
  // Leaves the box for the text it floats in and handles the press there.
  void HandleClickOutsideActiveTextBox(const TdxRichEditHitTestResult& AResult);
  // The page area under the point whatever piece table it shows (a header, a footer, the body),
  // strictly inside a page and an area; none elsewhere.
  std::unique_ptr<TdxRichEditHitTestResult> HitTestForPieceTableSwitch(const TPoint& APoint) const;
  // Whether a double click there opens the area's part for editing: another part than the one
  // edited, no floating object on it, and the print layout (the only view that shows headers).
  bool ShouldActivatePieceTableOnDoubleClick(const TdxRichEditHitTestResult& AResult) const;
  // The part under the point made active and the caret put at the point; false where the double
  // click switches nothing.
  bool TrySwitchPieceTable(const TPoint& APoint);
  bool IsPointInSelection(const TdxRichEditHitTestResult& AResult) const;
  // The press's hit test at APoint once more (the nearest character, else the page): after a
  // model update the layout may have been laid out anew.
  std::unique_ptr<TdxRichEditHitTestResult> HitTestAgain(const TPoint& APoint) const;
  int32_t HitLogPosition(const TdxRichEditHitTestResult& AResult) const;
  void SelectRange(int32_t AStart, int32_t AEnd, bool AClearMultiSelection);
  void ClearMultiSelection();
  void PlaceCaretAtPoint(const TPoint& APoint);
  void BeginLineSelection(const TdxRichEditHitTestResult& AResult);
  void BeginCharacterSelection(const TdxRichEditHitTestResult& AResult);
  void BeginContentDrag(const TdxRichEditHitTestResult& AResult, bool AResetSelectionOnMouseUp);
  void BeginWordSelection(const TdxRichEditHitTestResult& AResult);
  void BeginParagraphSelection(const TdxRichEditHitTestResult& AResult);
  // The cell whose selection margin (left of its text) the hit lies in; none elsewhere.
  static TdxTableCell* CellOfSelectionMargin(const TdxRichEditHitTestResult& AResult);
  // The first cell of the table row whose selection area (left of the row) the hit lies in.
  static TdxTableCell* FirstCellOfRowSelectionArea(const TdxRichEditHitTestResult& AResult);
  // The hit cell's row selected, and the drag that follows the pointer by rows.
  void BeginTableRowSelection(const TdxRichEditHitTestResult& AResult, TdxTableCell& ACell);
  // The cell of a table's first row whose top band (its top border and the drag height below
  // it) the hit lies in: a press there selects the cell's columns. None elsewhere.
  static TdxTableCell* CellOfColumnSelectionArea(const TdxRichEditHitTestResult& AResult);
  // The hit cell's columns selected, and the drag that follows the pointer by columns.
  void BeginTableColumnsSelection(const TdxRichEditHitTestResult& AResult, TdxTableCell& ACell);
  // The cell selected whole, and the drag that follows the pointer by cells.
  void BeginTableCellsSelection(const TdxRichEditHitTestResult& AResult, TdxTableCell& ACell);
  void HandleClickInText(const TdxRichEditHitTestResult& AResult);
  void SelectInlinePicture(const TdxRichEditHitTestResult& AResult);
  void SelectFloatingObject(const TdxRichEditHitTestResult& AResult, bool AAllowDrag);
  // Runs AAction with the layout held against the formatting thread.
  template <typename F>
  void WithLayout(F AAction);

  // The modifiers of the press being handled (a press arrives with them; a key state provider
  // need not know them).
  TShiftState FPressShift;
};
