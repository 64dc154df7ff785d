#pragma once

#include <memory>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

class TdxCaretPosition;
class TdxPage;
class TdxPieceTable;
class TdxRow;
class TdxSelection;

// When a forward selection ends exactly at the start of ARow (the caret's row, the caret at
// ACaretLogPosition), the caret is drawn at the end of the row before, and the user looks at the
// row holding the last selected character: its log position. -1 for any other selection.
int32_t LastSelectedPositionBeforeRowStart(const TdxSelection& ASelection, TdxPieceTable& APieceTable,
                                           const TdxRow& ARow, int32_t ACaretLogPosition);

// Scrolls the active view vertically until the caret's row is inside it. A caret whose page is
// off screen brings that page on screen first; when the view cannot show that page, nothing
// scrolls. With a relative position of 0 or more the row comes to rest at that fraction of the
// free height (view height less row height), even when it was visible already.
class TdxEnsureCaretVisibleVerticallyCommand : public TdxRichEditCaretBasedCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;

 public:
  float RelativeCaretPosition() const { return FRelativeCaretPosition; }
  // Values above 1 are stored as 1; a negative value switches the rule off.
  void SetRelativeCaretPosition(float AValue) { FRelativeCaretPosition = AValue > 1 ? 1.0F : AValue; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  // The physical offset that brings ARow inside AView (0 when it is inside).
  virtual int32_t CalculateScrollDelta(const TRect& AView, const TRect& ARow) const;
  // The part of the page to bring into view for the caret's row, in the page's layout units: the
  // row, cut at the page's bottom.
  virtual TRect CalculateTargetRowBounds(const TdxRow& ARow, const TdxPage& APage) const;

 private:
  void ScrollToCaretRow();
  // The position of the last selected character when a forward selection ends at the start of the
  // caret's row, brought up to its row; none otherwise.
  std::unique_ptr<TdxCaretPosition> PositionBeforeSelectionEndingAtRowStart(
      const TdxCaretPosition& ACaret) const;
  // The physical offset that puts a row of AHeight pixels at the relative position, given the
  // row's top AValue; 0 without a relative position.
  int32_t RelativePositionCorrection(int32_t AValue, int32_t ARowHeight) const;

  float FRelativeCaretPosition = -1;
};

// The view after Ctrl+Page Up and Ctrl+Page Down: when the caret's row is not wholly in view it
// comes to the top of the view with some room above it (the page's first row when that lies
// higher), so that the page the caret moved to shows from its start.
class TdxEnsureCaretVisibleVerticallyForMovePrevNextPageCommand
    : public TdxEnsureCaretVisibleVerticallyCommand {
  OFFICE_COMMAND_CLASS
  using TdxEnsureCaretVisibleVerticallyCommand::TdxEnsureCaretVisibleVerticallyCommand;

 public:
  // Layout units to show above the row.
  int32_t OffsetAboveTargetRow() const { return FOffsetAboveTargetRow; }
  void SetOffsetAboveTargetRow(int32_t AValue) { FOffsetAboveTargetRow = AValue; }

 protected:
  int32_t CalculateScrollDelta(const TRect& AView, const TRect& ARow) const override;
  TRect CalculateTargetRowBounds(const TdxRow& ARow, const TdxPage& APage) const override;

 private:
  int32_t FOffsetAboveTargetRow = 0;
};

// Scrolls the active view horizontally when the caret is outside it: the caret comes to stand
// two thirds of the view's width from its left edge, never showing area left of the caret's
// column or right of its page.
class TdxEnsureCaretVisibleHorizontallyCommand : public TdxRichEditCaretBasedCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};
