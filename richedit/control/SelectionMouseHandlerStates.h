#pragma once

#include <cstdint>
#include <memory>

#include "richedit/control/RichEditMouseController.h"

// Which part of the press's hit is where the gesture starts.
enum class TdxBoxAccessorKind : uint8_t { Box, Row, Character };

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
  void ContinueSelection(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseMove(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseWheel(const TdxMouseEventArgs& AArgs) override;

  virtual TdxRichEditCursor GetMouseCursor(const TdxMouseEventArgs& AArgs);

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
  // A pointer over a table the gesture did not start in selects whole rows of it.
  void ContinueSelection(const TdxMouseEventArgs& AArgs) override;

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
// characters from where the gesture began.
class TdxContinueSelectionByTableRowsMouseHandlerState : public TdxRichEditMouseCustomState {
 public:
  // AInitialLogPosition: where the gesture began (pressed at AInitialPoint), outside ATable.
  // With AStartRowIndex (0 or more), the rows from that row of ATable instead.
  TdxContinueSelectionByTableRowsMouseHandlerState(TdxRichEditMouseController* AController, TdxTable* ATable,
                                                   int32_t AStartRowIndex, int32_t AInitialLogPosition,
                                                   const TPoint& AInitialPoint);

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
};

// The outermost table under a physical point that does not hold ALogPosition; none elsewhere.
// Reads the layout: call it with the layout held.
TdxTable* TableEnteredAt(const TdxRichEditMouseCustomState& AState, const TPoint& APhysicalPoint,
                         int32_t ALogPosition);
