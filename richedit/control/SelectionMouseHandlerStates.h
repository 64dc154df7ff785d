#pragma once

#include <cstdint>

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
