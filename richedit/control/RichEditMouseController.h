#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlTimer.h"
#include "richedit/layout/SelectionLayout.h"
#include "richedit/model/document/MouseController.h"

class IdxInnerControl;
class IdxRichEditControl;
class TdxAutoScroller;
class TdxCustomPieceTable;
class TdxDocumentModel;
class TdxField;
class TdxHotZone;
class TdxPieceTable;
class TdxRichEditHitTestResult;
class TdxRichEditMouseController;
class TdxRichEditView;
class TdxSelectionLayoutBuilder;
class TdxMouseSelectionLayoutView;

// What the window system tells the mouse handlers: the double-click time, the distance a press
// must move before it becomes a drag, and the lines one wheel notch scrolls. The program fills
// it from its toolkit once; the defaults are the usual desktop values.
struct TdxMouseSystemMetrics {
  int32_t DoubleClickTime = 500;  // milliseconds
  TSize DragSize{4, 4};           // pixels, the whole rectangle around the press
  int32_t WheelScrollLines = 3;
  static TdxMouseSystemMetrics& Current();
};

// The virtual keys the mouse states ask the keyboard state about (not the event's shift state:
// the key may be down though the event was made before).
inline constexpr uint16_t TdxVkShift = 0x10;
inline constexpr uint16_t TdxVkControl = 0x11;
inline constexpr uint16_t TdxVkMenu = 0x12;
// The key that cancels a drag, for the keyboard services the dragging states install.
inline constexpr uint16_t TdxVkEscape = 0x1B;

class IdxKeyboardHandlerService;

// A state of the mouse controller: what an event means at this moment. States are shared
// objects; the controller holds the current one, a begin-drag helper the one it will start.
class TdxRichEditMouseCustomState : public IdxCustomMouseState,
                                    public std::enable_shared_from_this<TdxRichEditMouseCustomState> {
 public:
  explicit TdxRichEditMouseCustomState(TdxRichEditMouseController* AController);
  ~TdxRichEditMouseCustomState() override = default;

  TdxRichEditMouseController* Controller() const { return FController; }
  IdxRichEditControl* Control() const;
  IdxInnerControl* InnerControl() const;
  TdxDocumentModel* DocumentModel() const;
  TdxRichEditView* ActiveView() const;
  TdxPieceTable* ActivePieceTable() const;
  bool IsFinished() const { return FIsFinished; }
  // Whether the state was made over a layout that the active view no longer shows (a new
  // document, an opened or reloaded one, another view): the boxes, pages and objects it may keep
  // are gone, so it must hear of no more events. The controller ends such a state first.
  bool IsOutdated() const;

  // The hyperlink or other field under a box-level hit, or none.
  virtual const TdxField* FindHitField(const TdxRichEditHitTestResult& AHitTestResult) const;
  // The nearest character of the active piece table at a point in view layout units; none
  // without a view or when nothing is hit. Must be called with the layout held.
  virtual std::unique_ptr<TdxRichEditHitTestResult> CalculateNearestHitTest(const TPoint& APoint) const;
  virtual void UpdateHover(const TdxMouseEventArgs& AArgs, const TdxRichEditHitTestResult* AHitTestResult);
  virtual bool CanShowToolTip() const { return false; }
  virtual bool AllowsAutoScroll() const { return true; }
  virtual bool GetStopClickTimerOnStart() const { return true; }
  // A state that keeps nothing of a layout or a document between events (the default state)
  // carries on over a new one.
  virtual bool KeepsLayout() const { return true; }
  virtual void SetMouseCursor(TdxRichEditCursor ACursor);
  virtual void DoCancelMode() {}
  virtual void DoDragOver(TdxDragEventArgs&) {}
  virtual void DoDragDrop(TdxDragEventArgs&) {}
  virtual void DoDragEnter(TdxDragEventArgs&) {}
  virtual void DoDragLeave() {}
  virtual void GiveFeedback(TdxGiveFeedbackEventArgs&) {}
  virtual void QueryContinueDrag(TdxQueryContinueDragEventArgs&) {}
  virtual void Finish() { FIsFinished = true; }
  virtual void Start();
  virtual bool CanHandleMouseUp(const TdxMouseEventArgs& AArgs) const;
  virtual void ContinueSelection(const TdxMouseEventArgs&) {}
  virtual bool SuppressDefaultMouseWheelProcessing() const { return false; }
  // A begin-drag helper that waits to start the standard content drag: the wheel does not
  // scroll under it.
  virtual bool IsWaitingForContentDrag() const { return false; }
  virtual void HandleLongMouseDown() {}
  virtual void HandleMouseDown(const TdxMouseEventArgs&) {}
  virtual void HandleMouseDoubleClick(const TdxMouseEventArgs&) {}
  virtual void HandleMouseTripleClick(const TdxMouseEventArgs&) {}
  virtual void HandleMouseMove(const TdxMouseEventArgs& AArgs);
  virtual void HandleMouseUp(const TdxMouseEventArgs&) {}
  virtual void HandleMouseWheel(const TdxMouseEventArgs&) {}
  virtual bool HandlePopupMenu(const TdxMouseEventArgs&) { return false; }

 protected:
  // Executes the command of a role at a point of the view; false when no class is registered.
  bool ExecutePointCommand(TdxControlCommandRole ARole, const TPoint& APhysicalPoint);
  // For as long as a drag runs, the service AMake makes of the control's keyboard handler takes
  // its place (and hands it what it does not handle itself): AReplaced keeps the handler and
  // AInstalled the service until RestoreKeyboardService swaps them back. Without a control or a
  // handler nothing changes.
  void InstallKeyboardService(std::shared_ptr<IdxKeyboardHandlerService>& AReplaced,
                              std::shared_ptr<IdxKeyboardHandlerService>& AInstalled,
                              const std::function<std::shared_ptr<IdxKeyboardHandlerService>(
                                  std::shared_ptr<IdxKeyboardHandlerService>)>& AMake);
  void RestoreKeyboardService(std::shared_ptr<IdxKeyboardHandlerService>& AReplaced,
                              std::shared_ptr<IdxKeyboardHandlerService>& AInstalled);

 private:
  TdxRichEditMouseController* FController;  // not owned
  const TdxRichEditView* FView;             // not owned; only compared: the active view then
  uint64_t FLayoutGeneration;               // and the generation of its layout
  bool FIsFinished = false;
};

using TdxRichEditMouseStatePtr = std::shared_ptr<TdxRichEditMouseCustomState>;

// Holds the state a press will start once the pointer moves farther than the drag rectangle;
// a release before that ends the gesture.
class TdxBeginMouseDragHelperState : public TdxRichEditMouseCustomState {
 public:
  TdxBeginMouseDragHelperState(TdxRichEditMouseController* AController, TdxRichEditMouseStatePtr ADragState,
                               const TPoint& APoint);
  const TdxRichEditMouseStatePtr& DragState() const { return FDragState; }
  bool CancelOnPopupMenu() const { return FCancelOnPopupMenu; }
  void SetCancelOnPopupMenu(bool AValue) { FCancelOnPopupMenu = AValue; }
  bool CancelOnRightMouseUp() const { return FCancelOnRightMouseUp; }
  void SetCancelOnRightMouseUp(bool AValue) { FCancelOnRightMouseUp = AValue; }

  bool AllowsAutoScroll() const override { return false; }
  bool GetStopClickTimerOnStart() const override { return false; }
  bool CanHandleMouseUp(const TdxMouseEventArgs& AArgs) const override;
  void HandleMouseMove(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseWheel(const TdxMouseEventArgs& AArgs) override;
  bool HandlePopupMenu(const TdxMouseEventArgs& AArgs) override;

 protected:
  // What a release without a drag does before the default state returns.
  virtual void OnMouseUpWithoutDrag(const TdxMouseEventArgs&) {}
  bool IsDragStarted(const TPoint& APoint) const;
  void BeginDrag(const TdxMouseEventArgs& AArgs);
  const TPoint& InitialPoint() const { return FInitialPoint; }

 private:
  TdxRichEditMouseStatePtr FDragState;
  TPoint FInitialPoint;
  bool FCancelOnPopupMenu = false;
  bool FCancelOnRightMouseUp = false;
};

// The helper of a plain press in text: a release that did not drag follows the hyperlink
// under the press when its modifier keys are held.
class TdxBeginMouseDragHyperlinkClickHandleHelperState : public TdxBeginMouseDragHelperState {
 public:
  using TdxBeginMouseDragHelperState::TdxBeginMouseDragHelperState;

 protected:
  void OnMouseUpWithoutDrag(const TdxMouseEventArgs& AArgs) override;
};

// The helper of a press inside the selection: a release that did not drag puts the caret at
// the release point (when ResetSelectionOnMouseUp) and ends any multi-selection.
class TdxBeginContentDragHelperState : public TdxBeginMouseDragHelperState {
 public:
  using TdxBeginMouseDragHelperState::TdxBeginMouseDragHelperState;
  bool ResetSelectionOnMouseUp() const { return FResetSelectionOnMouseUp; }
  void SetResetSelectionOnMouseUp(bool AValue) { FResetSelectionOnMouseUp = AValue; }
  bool IsWaitingForContentDrag() const override { return true; }

 protected:
  void OnMouseUpWithoutDrag(const TdxMouseEventArgs& AArgs) override;

 private:
  bool FResetSelectionOnMouseUp = true;
};

// The controller's half that the rulers share: the model's fourteen operations and the control
// bracket. The concrete controller below is the editing surface's.
class TdxRichEditCustomMouseController : public TdxCustomMouseController {
 public:
  virtual void BeginControlUpdate();
  virtual void EndControlUpdate();
  virtual std::shared_ptr<TdxRichEditMouseCustomState> CreateRectangularObjectResizeState(
      TdxHotZone* AHotZone, const TdxRichEditHitTestResult& AResult) = 0;
  virtual std::shared_ptr<TdxRichEditMouseCustomState> CreateRectangularObjectRotateState(
      TdxHotZone* AHotZone, const TdxRichEditHitTestResult& AResult) = 0;

  virtual IdxRichEditControl* Control() const = 0;
};

// The single receiver of what the pointer does in the editing control: it converts positions
// from pixels to the view's layout units, counts presses into double and triple clicks (a
// series holds while the click timer runs and the press lands exactly where the first one did),
// turns the wheel into scrolling or, with Ctrl, zooming, and hands each event to its state.
// A wheel line scrolls half an inch of the document (150 documents), never more than a screen;
// Ctrl (the keyboard's state, not the event's) zooms 0.1 a notch. A middle press is ignored.
class TdxRichEditMouseController : public TdxRichEditCustomMouseController {
 public:
  // AControl: not owned, outlives the controller.
  explicit TdxRichEditMouseController(IdxRichEditControl* AControl);
  ~TdxRichEditMouseController() override;
  TdxRichEditMouseController(const TdxRichEditMouseController&) = delete;
  TdxRichEditMouseController& operator=(const TdxRichEditMouseController&) = delete;

  IdxRichEditControl* Control() const override { return FControl; }
  TdxRichEditView* ActiveView() const;
  TdxRichEditMouseCustomState* State() const { return FState.get(); }
  TdxAutoScroller* AutoScroller() const { return FAutoScroller.get(); }
  TdxControlTimer& ClickTimer() { return FTimer; }
  int32_t ClickCount() const { return FClickCount; }
  const TSize& DragSize() const { return FDragSize; }
  const TdxField* ActiveObject() const { return FActiveObject; }
  // The number a drag this controller starts is marked with: counted per process, so that it
  // tells nothing about memory, and paired with the process's random token by the data object.
  uint64_t DragSourceId() const { return FDragSourceId; }
  // The event being handled, innermost first; none outside a dispatch.
  const TdxMouseEventArgs* CurrentEvent() const { return FHitInfos.empty() ? nullptr : &FHitInfos.back(); }

  // TdxCustomMouseController
  void SwitchStateCore(std::shared_ptr<IdxCustomMouseState> ANewState, TPoint AMousePosition) override;
  void MouseActivate(TMouseButton, TShiftState, int32_t, int32_t, int32_t) override {}
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  bool MouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) override;
  // A wheel turn, horizontal when AHorizontal (the toolkit tells the two apart).
  bool MouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos, bool AHorizontal);
  void DoCancelMode() override;
  // Answers whether a context menu may open at the event's point.
  bool DoContextPopupCore(const TdxMouseEventArgs& AArgs);
  void DoContextPopup(const TdxMouseEventArgs& AArgs) override { DoContextPopupCore(AArgs); }
  void DoDragEnter(TdxDragEventArgs& AArgs) override;
  void DoDragOver(TdxDragEventArgs& AArgs) override;
  void DoDragDrop(TdxDragEventArgs& AArgs) override;
  void DoDragLeave() override;
  void GiveFeedback(TdxGiveFeedbackEventArgs& AArgs) override;
  void QueryContinueDrag(TdxQueryContinueDragEventArgs& AArgs) override;

  std::shared_ptr<TdxRichEditMouseCustomState> CreateRectangularObjectResizeState(
      TdxHotZone* AHotZone, const TdxRichEditHitTestResult& AResult) override;
  std::shared_ptr<TdxRichEditMouseCustomState> CreateRectangularObjectRotateState(
      TdxHotZone* AHotZone, const TdxRichEditHitTestResult& AResult) override;

  virtual TdxRichEditMouseStatePtr CreateDefaultState();
  virtual void SetActiveObject(const TdxField* AObject) { FActiveObject = AObject; }
  virtual void ProcessLongMouseDown();
  virtual void BeforeHandleMouseEvent(const TdxMouseEventArgs&) {}
  virtual std::unique_ptr<TdxAutoScroller> CreateAutoScroller();
  virtual TdxRichEditMouseStatePtr CreateDragContentState(const TdxRichEditHitTestResult* AResult);
  virtual TdxRichEditMouseStatePtr CreateDragFloatingObjectState(const TdxRichEditHitTestResult& AResult);
  // The state that takes data dragged in from outside, or none when the data is not ours to take.
  virtual TdxRichEditMouseStatePtr CreateDropState(const TdxDragEventArgs& AArgs);
  virtual bool CanDropData(TdxRichEditMouseCustomState& AState, const TdxDragEventArgs& AArgs);
  // The handle of the selected object under the hit's logical point, or none.
  virtual TdxHotZone* CalculateHotZone(const TdxRichEditHitTestResult& AResult);
  // The resize or rotate state a press on the handle starts.
  virtual TdxRichEditMouseStatePtr CreateHotZoneState(TdxHotZone* AHotZone,
                                                      const TdxRichEditHitTestResult& AResult);
  // Pixels of the control to layout units of the view: the unit converter at the screen DPI,
  // less the origin of the view bounds.
  virtual TdxMouseEventArgs ConvertMouseEventArgs(const TdxMouseEventArgs& AArgs) const;
  TPoint ConvertPoint(const TPoint& APixelPoint) const;
  virtual void ConvertDragEventArgs(TdxDragEventArgs& AArgs) const;
  virtual bool SupportsTripleClick() const { return true; }
  virtual void ExecuteZoomCommand(const TdxMouseEventArgs& AArgs);
  virtual void PerformWheelScroll(const TdxMouseEventArgs& AArgs);
  virtual void ScrollVerticallyByLines(float ALines);
  virtual void ScrollHorizontallyByLines(float ALines);
  virtual void DispatchMouseDoubleClick(const TdxMouseEventArgs& AArgs);
  virtual void DispatchMouseDown(const TdxMouseEventArgs& AArgs);
  virtual void DispatchMouseTripleClick(const TdxMouseEventArgs& AArgs);
  virtual void DispatchMouseMove(const TdxMouseEventArgs& AArgs);
  virtual void DispatchMouseUp(const TdxMouseEventArgs& AArgs);
  virtual void DispatchMouseWheel(const TdxMouseEventArgs& AArgs);
  virtual void SwitchToDefaultState();
  // Ends a state made over a layout that is gone (see IsOutdated); before any event reaches it.
  void EndOutdatedState();

  // The pointer where it is now, in client pixels, no buttons: what the auto-scroller and a
  // cancelled drag hand to the state. The window tells the controller where the pointer is.
  TdxMouseEventArgs CreateFakeMouseMoveEventArgs() const;
  void SetCursorClientPosition(const TPoint& AValue) { FCursorClientPosition = AValue; }
  // The zoom a Ctrl+wheel turn of AWheelDelta changes by: 0.1 a notch, in hundredths.
  static float ZoomDelta(int32_t AWheelDelta);

 private:
  TdxMouseEventArgs CreateEvent(TShiftState AShift, int32_t X, int32_t Y) const;
  template <typename F>
  void Dispatch(const TdxMouseEventArgs& AArgs, F AHandler);

  const TdxField* FActiveObject = nullptr;  // not owned
  std::unique_ptr<TdxAutoScroller> FAutoScroller;
  int32_t FClickCount = 0;
  TPoint FClickScreenPoint;
  bool FCreating = true;
  TSize FDragSize;
  bool FSuspended = false;
  TdxControlTimer FTimer;
  std::vector<TdxMouseEventArgs> FHitInfos;
  IdxRichEditControl* FControl;  // not owned
  uint64_t FDragSourceId;
  TdxRichEditMouseStatePtr FState;
  TPoint FLastDragPoint;
  TdxDragDropEffects FLastDragDropEffects;
  TPoint FCursorClientPosition;
  // The selection laid out for the handles of a selected object, made again at each question.
  std::unique_ptr<TdxMouseSelectionLayoutView> FHotZoneLayoutView;
};
