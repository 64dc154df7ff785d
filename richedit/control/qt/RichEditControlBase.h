#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Events.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/SpellCheckerRichEditControlAdapter.h"
#include "richedit/control/qt/RichEditControlPainter.h"
#include "richedit/control/qt/ScreenControl.h"
#include "richedit/model/document/MouseController.h"
#include "richedit/view/Caret.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

class TdxNativeDocument;
class TdxRichEditControlPainter;
class TdxRichEditRectangularObjectResizeMouseHandlerState;
class QGestureEvent;
class QNativeGestureEvent;
class TdxRichEditControlScrollBars;
class TdxRichEditQtContentPopupMenu;
class TdxRichEditViewScreenPainter;
class TdxSelectionLayoutBuilder;

// How the control sizes itself to its content: not at all, its width to the longest line, its
// height to the text at its width, or both.
enum class TdxRichEditAutoSizeMode : uint8_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

// The visual word-processing control without its dialogs: a widget around the inner control
// that shows the active view, blinks the caret, takes keys (through one table of the toolkit's
// keys) and hands them to the keyboard controller, and answers the inner control as its owner.
// Every public operation forwards to the inner control and does nothing without one.
// Typed text is flushed by a 100 ms timer while the control has the focus, and before a mouse
// press, the focus leaving and every document operation. Redraws asked inside an update bracket
// wait for its end; the formatting thread's work reaches the UI thread through its queue.
//
// Made in two steps: the constructor of the most derived class calls InitializeControl, because
// the inner control, its options and its views come from virtuals.
class TdxRichEditControlBase : public TdxScreenControl,
                               public IdxRichEditControl,
                               public IdxInnerRichEditControlOwner,
                               public IdxSpellCheckerAdaptable {
 public:
  explicit TdxRichEditControlBase(QWidget* AParent = nullptr);
  ~TdxRichEditControlBase() override;

  TdxInnerRichEditControl* InnerControl() const { return FInnerControl.get(); }
  TdxRichEditView* ActiveView() const { return FInnerControl ? FInnerControl->ActiveView() : nullptr; }
  TdxRichEditViewType ActiveViewType() const;
  void SetActiveViewType(TdxRichEditViewType AValue);
  TdxRichEditCustomViewRepository* Views() const { return FInnerControl ? FInnerControl->Views() : nullptr; }
  TdxCaret& Caret() { return FCaret; }
  TdxRichEditViewScreenPainter* ViewPainter() const { return FViewPainter; }
  TdxRichEditControlScrollBars* ScrollBars() const { return FScrollBars.get(); }
  // Drawn over every frame after the document, in pixels of the control: a ruler's drag line.
  std::function<void(QPainter&)> FrameOverlay;
  // The area the active view shows in, in pixels of the control: the client area less the view's
  // padding. The view's pixels are counted from its top left corner: painting, the caret and the
  // mouse are moved by it.
  QRect ViewPixelBounds() const;
  // The rulers beside the control (not owned, may go at any time), whose sizes the views' padding
  // makes room for; UpdateViewBounds lays the view out again when its area has changed.
  void SetRulers(QWidget* AHorizontal, QWidget* AVertical);
  void UpdateViewBounds();

  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool AValue) { FWantTabs = AValue; }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool AValue) { FWantReturns = AValue; }
  bool ShowCaretInReadOnly() const { return FShowCaretInReadOnly; }
  void SetShowCaretInReadOnly(bool AValue);
  // Auto-size follows the content after every repaint the document asks for; it sizes only in a
  // view that measures its content (the simple view), and the constraints of the widget hold
  // (with Horizontal, a width that reached maximumWidth wraps the text there).
  TdxRichEditAutoSizeMode AutoSizeMode() const { return FAutoSizeMode; }
  void SetAutoSizeMode(TdxRichEditAutoSizeMode AValue);
  // The size the content asked for at the last auto-size.
  QSize ContentSize() const { return FContentSize; }
  QSize sizeHint() const override;

  // Documents. Typed text waiting to be inserted goes in before each of them.
  bool CreateNewDocument(bool ARaiseDocumentClosing = false);
  void LoadDocument(const String& AFileName,
                    TdxRichEditDocumentFormat AFormat = TdxRichEditDocumentFormat::Undefined);
  // To the current file and format (or the save-as choice); true when a file was written.
  bool SaveDocument();
  // A name whose extension (with its dot) is shorter than 2 characters is saved in the save
  // options' default format with that format's extension; any other in the format its name
  // names. A name with characters invalid in a path raises "Invalid characters in file name".
  void SaveDocument(const String& AFileName);
  void SaveDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat);
  std::vector<uint8_t> ExportToPdf();
  void Undo();
  void Redo();
  bool CanUndo();
  bool CanRedo();

  // IdxBatchUpdatable: the inner control's bracket, reported only once the control is made.
  bool IsUpdateLocked() const override;
  TdxBatchUpdateHelper<>* BatchUpdateHelper() const override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void CancelUpdate() override;

  // IdxRichEditControl
  IdxInnerControl* GetInnerControl() const override { return FInnerControl.get(); }
  // The document object API of the control's document, made on the first read and kept while
  // the control lives; none without an inner control.
  std::shared_ptr<IdxRichEditDocument> Document() const override;
  std::shared_ptr<TdxNativeDocument> NativeDocument() const;
  TdxDocumentModel* DocumentModel() const override;
  bool ReadOnly() const override { return !FInnerControl || FInnerControl->ReadOnly(); }
  void SetReadOnly(bool AValue) override;
  float DpiX() const override;
  float DpiY() const override;
  bool IsDestroying() const override { return TdxScreenControl::IsDestroying(); }
  TdxRichEditCursor GetCursor() const override { return FCursor; }
  void SetCursor(TdxRichEditCursor AValue) override;
  bool SupportsDragDrop() const override { return true; }
  // A toolkit drag with the data's formats; a drop back on this control receives the data
  // object itself, with its drag-source mark.
  TdxDragDropEffects DoDragDrop(std::shared_ptr<IdxDataObject> AData, TdxDragDropEffects AAllowed) override;
  TdxDocumentLayoutUnit LayoutUnit() const override {
    return FInnerControl ? FInnerControl->LayoutUnit() : TdxDocumentLayoutUnit::Document;
  }
  void SetLayoutUnit(TdxDocumentLayoutUnit AValue) override {
    if (FInnerControl) FInnerControl->SetLayoutUnit(AValue);
  }
  // The unit of the document object API's lengths (Document without an inner control).
  TdxRichEditDocumentUnit MeasurementUnit() const {
    return FInnerControl ? FInnerControl->MeasurementUnit() : TdxRichEditDocumentUnit::Document;
  }
  void SetMeasurementUnit(TdxRichEditDocumentUnit AValue) {
    if (FInnerControl) FInnerControl->SetMeasurementUnit(AValue);
  }
  bool GetOvertype() const override { return FInnerControl && FInnerControl->Overtype(); }
  void SetOvertype(bool AValue) override;
  TRect GetViewBounds() const override;
  int32_t GetHorizontalRulerSize() const override;
  bool IsVerticalRulerVisible() const override;
  float GetScaleFactor() const override { return ScaleFactor(); }
  float GetLayoutUnitScaleFactor() const override;
  void ShowWarningMessage(const String& AText) override;
  void ShowErrorMessage(const String& AText) override;
  // How the control's warnings and errors reach the user: a message box over the control, unless
  // the program shows them its own way (AError: an error, else a warning).
  std::function<void(const String& AText, bool AError)> OnShowMessage;
  // Runs a user's action on the document (a ribbon or menu item, a key, a click, a dialog's OK):
  // an error it raises is shown and its half-made edit taken back (dxRunUserCommand) instead of
  // going on into the toolkit, which would end the program. Every event the control receives runs
  // so; the program runs its own commands through here too. False when the work failed.
  bool RunUserCommand(const std::function<void()>& AWork);
  void UpdateUIFromBackgroundThread(std::function<void()> AProcedure) override;
  void FlushPendingTextInput() override;
  void AddKeyboardService(std::shared_ptr<IdxKeyboardHandlerService> AService) override;
  void RemoveKeyboardService(const std::shared_ptr<IdxKeyboardHandlerService>& AService) override;
  std::shared_ptr<IdxKeyboardHandlerService> GetKeyboardHandler() const override;
  TdxRichEditControlOptionsBase* Options() const override {
    return FInnerControl ? FInnerControl->Options() : nullptr;
  }
  void ResizeAndRedraw() override;
  void UpdateAutoSize() override;
  void EnsureCaretVisible(bool ACheckCaretVisibility = true) override;

  // Shared by both interfaces.
  void HideCaret() override;
  void ShowCaret() override;
  void PerformResizeNow() override { PerformResize(); }
  void RedrawForAction(TdxRefreshAction AAction) override;
  void RedrawContent() override { Redraw(false); }

  // IdxInnerRichEditControlOwner
  bool Enabled() const override { return isEnabled(); }
  IdxRichEditControl* GetRichEditControl() override { return this; }
  // The spell checker's dialog check finds this control's adapter by its class.
  const TdxSpellCheckerControlClass& SpellCheckerClass() const override {
    return RichEditControlSpellCheckerClass();
  }
  std::unique_ptr<TdxMeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      TdxDocumentModel& ADocumentModel) override;
  std::unique_ptr<TdxRichEditControlOptionsBase> CreateOptions(
      TdxInnerRichEditDocumentServer& AServer) override;
  void RaiseDeferredEvents(TdxInnerRichEditDocumentServer& AServer,
                           const TdxDocumentModelChangeActions& AChangeActions) override;
  void UpdateViewPainters(TdxRichEditView* AView) override;
  void RedrawAfterResize() override;
  TRect CalculateViewBounds() override { return GetViewBounds(); }
  bool IsHandleCreated() const override { return isVisible(); }
  void BoundsChanged() override;
  // What the bracket asked for: a full repaint asked inside it is owed already.
  void RedrawAfterEndUpdate() override { Redraw(/*AAfterEndUpdate=*/true, /*AAll=*/false); }
  void ApplyDeferredRedraw(const TdxDocumentModelChangeActions& AChanges) override;
  void RedrawImmediately() override { Redraw(false); }

  // Raised when the control was repainted at the end of a redraw (once per Refresh).
  platform::MulticastEvent<> OnRefreshed;

  // The pixels of the client area that differ from the frame last painted: what the repaint the
  // control asks for after an edit, a caret move or a selection change draws. The rows the edit
  // laid out anew, the caret and the selection where they were and are; from the first row that
  // moved down to the bottom when rows came or went; the whole area before the first frame,
  // after a scroll, zoom, resize or page-count change, and where a frame was cut short. A hidden
  // control counts any paint (render) as its frame; a shown one only its paints on the screen.
  QRegion ChangedRegion();
  // How many frame records were taken (one a frame drawn or compared, unless nothing had changed
  // since the frame on the screen); for tests and benchmarks.
  uint64_t FrameRecordCount() const { return FFrameRecordCount; }

 protected:
  // The step the most derived constructor runs: inner control, painters, views.
  void InitializeControl();
  virtual std::unique_ptr<TdxInnerRichEditControl> CreateInnerControl();
  void DestroyInnerControl();

  // Repaints now (AAfterEndUpdate false) or once the update bracket has ended; the whole area, or
  // (AAll false, for the document's own changes) what differs from the last frame.
  void Redraw(bool AAfterEndUpdate, bool AAll = true);
  void Refresh(bool AAll = true);
  // Asks once, on the UI thread's next turn, for a repaint of ChangedRegion.
  void RequestChangedRepaint();
  void RepaintChanged();
  void RepaintAll();
  // What the frame shows now (under the formatter's baton, after the caret and the selection
  // were laid out for it).
  TdxPaintedFrame CaptureFrame();
  // What a frame record was taken under besides the record itself: the formatter's layout change
  // count, ShownKey, the edits of the text not yet shown.
  struct TdxFrameState {
    uint64_t LayoutChangeCount = 0;
    std::vector<int64_t> ShownKey;
    TdxChangedTextRange Text;
  };
  TdxFrameState CurrentFrameState();
  // A record taken now would be AFrame (under the baton, after the caret and the selection were
  // laid out): no edit since it was taken, the layout's change count, the view's pages and size,
  // the caret and the selection as they were.
  bool FrameStands(const TdxPaintedFrame& AFrame, const TdxFrameState& AState);
  // What of the view and the control the frame's key holds apart from the pages' content.
  std::vector<int64_t> ShownKey();
  // The caret's pixels as a frame draws it, or none.
  QRect DrawnCaret();
  void PerformResize();
  // The active view's best size with the view's padding around it, in pixels.
  virtual TSize CalculateBestSize(bool AFixedWidth);
  // The control's size for its content by the auto-size mode: the best size with the border and
  // the scroll bars' room, the given width or height where the mode keeps it.
  QSize CalculateContentSize(int32_t AWidth, int32_t AHeight, bool AFixedWidth);
  bool CaretShouldBeVisible() const;
  void StartCaretBlinking();
  void StopCaretBlinking();
  void UpdateCaretState();
  // The caret's screen rectangle from the active view's layout: step 2 to 7 of drawing it. The
  // caret's bounds are in the view's pixels; CaretPixelBounds is where it shows on the control.
  void UpdateCaretBounds();
  QRect CaretPixelBounds() const;
  // The selection the view painter draws, laid out again when the selection, the active piece
  // table or the pages under it have changed since the last frame.
  void UpdateSelectionLayout();

  void PaintContent(QPainter& APainter) override;
  bool event(QEvent* AEvent) override;
  // What event does for AEvent, inside the control's runner.
  bool DispatchEvent(QEvent* AEvent);
  // Touch and touchpad: a two-finger pan (or the touchpad's pan) scrolls the content with the
  // fingers, through the commands the wheel scrolls with; a pinch zooms by its factor through the
  // zoom commands, within the behaviour options' zoom range.
  bool GestureEvent(QGestureEvent* AEvent);
  bool NativeGestureEvent(QNativeGestureEvent* AEvent);
  void keyPressEvent(QKeyEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  void QueuePendingTextFlush();
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;

 public:
  // A gesture's scroll by pixels of the screen (the content follows: a positive delta shows what
  // lies above or left) and its zoom by a factor (2: twice as large).
  void ScrollContentByGesture(double ADeltaX, double ADeltaY);
  void ZoomByGesture(double AFactor);
  // Press-and-tap at APosition (client pixels): the context menu there, as the right button.
  void PressAndTapGesture(const QPoint& APosition);

 protected:
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dragMoveEvent(QDragMoveEvent* AEvent) override;
  void dragLeaveEvent(QDragLeaveEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;
  TdxDragEventArgs DragEventArgsOf(QDropEvent* AEvent) const;
  static void AnswerDrag(QDropEvent* AEvent, const TdxDragEventArgs& AArgs);
  // The feedback of a mouse drag drawn over this frame: a floating object's shadow, the line
  // of a table border.
  void RegisterDragShadow();
  void RegisterResizeShadow(const TdxRichEditRectangularObjectResizeMouseHandlerState& AState);
  // Where a content drag would drop, in the control's pixels; read under the formatter's baton.
  void UpdateDragCaretBounds();
  void changeEvent(QEvent* AEvent) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery AQuery) const override;

 private:
  std::unique_ptr<TdxInnerRichEditControl> FInnerControl;
  std::unique_ptr<TdxRichEditControlPainter> FPainter;
  TdxRichEditViewScreenPainter* FViewPainter = nullptr;  // the shown view's, which keeps it
  std::unique_ptr<TdxRichEditControlScrollBars> FScrollBars;
  std::unique_ptr<TdxCaretPosition> FCaretPosition;
  std::unique_ptr<TdxRichEditQtContentPopupMenu> FPopupMenu;  // made on the first right click
  uint64_t FCaretLayoutGeneration = 0;                        // the layout FCaretPosition was made over
  class TdxPaintSelectionLayoutView;
  std::unique_ptr<TdxPaintSelectionLayoutView> FSelectionLayoutView;
  // What FSelectionLayoutView's layout was built for: the layout, its changes, the selection.
  uint64_t FSelectionLayoutGeneration = 0;
  uint64_t FSelectionLayoutChangeCount = 0;
  std::vector<int64_t> FSelectionLayoutKey;
  // Counts what makes a built selection layout stale besides the selection itself: pages laid out
  // again (counted on the formatting thread), a reset asked by the document, another piece table.
  std::atomic<uint64_t> FSelectionLayoutChanges{0};
  TdxCaret FCaret;
  bool FCaretDrawable = false;  // the last caret layout placed the caret inside the view
  // The frame on the screen, and the pixels it left stale (a paint cut short, a full repaint
  // asked for while the update bracket was held): the next repaint draws them whatever changed.
  std::optional<TdxPaintedFrame> FPaintedFrame;
  TdxFrameState FPaintedFrameState;  // the edits shown: none
  // The record the last repaint was found by, for the paint of that region to keep.
  std::optional<TdxPaintedFrame> FPendingFrame;
  TdxFrameState FPendingFrameState;
  uint64_t FFrameRecordCount = 0;
  QRegion FOwedRegion;
  bool FChangedRepaintQueued = false;
  QTimer FCaretTimer;
  QTimer FFlushPendingTextInputTimer;
  bool FPendingTextFlushQueued = false;  // a flush waits for the end of this turn of the loop
  TdxRichEditCursor FCursor = TdxRichEditCursor::IBeam;
  bool FWantTabs = true;
  bool FWantReturns = true;
  bool FShowCaretInReadOnly = true;
  bool FIsInsideRefresh = false;
  TdxRichEditAutoSizeMode FAutoSizeMode = TdxRichEditAutoSizeMode::None;
  bool FIsUpdateAutoSizeMode = false;  // auto-size is setting the bounds
  bool FInsideResize = false;          // BoundsChanged is laying the control out
  QSize FContentSize;
  QSize FLastSize;
  bool FRefreshQueued = false;
  std::shared_ptr<IdxDataObject> FOutgoingDrag;  // the data of the drag this control runs
  // The picture inside the shadow of the floating object being dragged, made once per drag:
  // the drag state, the object and the content size it was made for.
  struct TdxDragFeedbackImage {
    const void* State = nullptr;
    const void* Run = nullptr;
    QSize Size;
    QImage Image;
  };
  TdxDragFeedbackImage FDragFeedbackImage;
  // The picture of the object being resized, and the image it was decoded from.
  QImage FResizeFeedbackImage;
  std::optional<TRect> FDragCaretPixels;  // the drop caret of this frame, in the view's pixels
  QPointer<QWidget> FHorizontalRuler;
  QPointer<QWidget> FVerticalRuler;
  const void* FResizeFeedbackSource = nullptr;
};
