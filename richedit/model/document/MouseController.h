#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/Set.h"
#include "richedit/model/document/KeyboardController.h"

class IdxDataObject;

enum class TdxDragDropEffect : uint8_t { None = 0, Copy = 1, Link = 2, Move = 3, Scroll = 4 };
using TdxDragDropEffects = platform::Set<TdxDragDropEffect, 8>;

enum class TdxDragAction : uint8_t { Cancel = 0, Continue = 1, Drop = 2 };

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
using TdxMouseButtons = platform::Set<TMouseButton, 8>;

// The window system's drop-effect bits: copy 1, move 2, link 4, scroll the top bit.
uint32_t DragDropEffectsToOle(TdxDragDropEffects AEffects);
TdxDragDropEffects OleToDragDropEffects(uint32_t AEffect);
// The window system's key flags of a drag (left button 1, right 2, shift 4, control 8,
// middle 0x10, alt 0x20) as a shift state.
TShiftState OleKeyStateToShiftState(uint32_t AKeyState);

struct TdxMouseEventArgs {
  TdxMouseButtons Buttons;
  TShiftState Shift;
  TPoint MousePos;
  int32_t WheelDelta = 0;
  bool Horizontal = false;

  TdxMouseEventArgs() = default;
  TdxMouseEventArgs(TdxMouseButtons AButtons, TShiftState AShift, TPoint AMousePos)
      : Buttons(AButtons), Shift(AShift), MousePos(AMousePos) {}
  TdxMouseEventArgs(TShiftState AShift, TPoint AMousePos, int32_t ADelta, bool AHorizontal)
      : Shift(AShift), MousePos(AMousePos), WheelDelta(ADelta), Horizontal(AHorizontal) {}
};

struct TdxDragEventArgs {
  TdxDragDropEffects AllowedEffect;
  std::shared_ptr<IdxDataObject> Data;
  TdxDragDropEffects Effect;  // the controller's answer
  TShiftState KeyState;
  int32_t X = 0;
  int32_t Y = 0;

  TdxDragEventArgs() = default;
  TdxDragEventArgs(std::shared_ptr<IdxDataObject> AData, uint32_t AKeyState, TPoint APoint,
                   uint32_t ADropEffect);
  TPoint Point() const { return TPoint{X, Y}; }
  void SetPoint(TPoint AValue) {
    X = AValue.X;
    Y = AValue.Y;
  }
};

struct TdxQueryContinueDragEventArgs {
  TdxDragAction Action = TdxDragAction::Continue;
  bool EscapePressed = false;
  TShiftState KeyStates;

  TdxQueryContinueDragEventArgs() = default;
  TdxQueryContinueDragEventArgs(TdxDragAction AAction, bool AEscapePressed, TShiftState AKeyStates)
      : Action(AAction), EscapePressed(AEscapePressed), KeyStates(AKeyStates) {}
  // From the window system's values: escape cancels, releasing both buttons drops.
  static TdxQueryContinueDragEventArgs FromOle(int32_t fEscapePressed, uint32_t grfKeyState);
};

struct TdxGiveFeedbackEventArgs {
  TdxDragDropEffects Effect;
  bool UseDefaultCursors = true;

  TdxGiveFeedbackEventArgs() = default;
  explicit TdxGiveFeedbackEventArgs(uint32_t AEffect) : Effect(OleToDragDropEffects(AEffect)) {}
};

// A state of the editing control's mouse state machine.
class IdxCustomMouseState {
 public:
  virtual ~IdxCustomMouseState() = default;
};

// What the editing control calls for every mouse and drag event; the drag calls answer through
// their argument records.
class TdxCustomMouseController {
 public:
  virtual ~TdxCustomMouseController() = default;
  virtual void SwitchStateCore(std::shared_ptr<IdxCustomMouseState> ANewState, TPoint AMousePosition) = 0;
  virtual void MouseActivate(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y,
                             int32_t HitTest) = 0;
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) = 0;
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y) = 0;
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) = 0;
  virtual bool MouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) = 0;
  virtual void DoCancelMode() = 0;
  virtual void DoContextPopup(const TdxMouseEventArgs& Args) = 0;
  virtual void DoDragEnter(TdxDragEventArgs& Args) = 0;
  virtual void DoDragOver(TdxDragEventArgs& Args) = 0;
  virtual void DoDragDrop(TdxDragEventArgs& Args) = 0;
  virtual void DoDragLeave() = 0;
  virtual void GiveFeedback(TdxGiveFeedbackEventArgs& Args) = 0;
  virtual void QueryContinueDrag(TdxQueryContinueDragEventArgs& Args) = 0;
};
