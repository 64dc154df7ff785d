/*
 * Turns the control's mouse and drag calls into calls on one current state object, which is
 * exchanged as a gesture goes on. Presses are sorted into single, double and triple clicks with a
 * timer and a counter, and pixel positions are made relative to the view before a state sees them.
 * A state built on a layout that has since been replaced gives way to the default state before it
 * handles further input. Handlers may switch the state while they run, so Dispatch keeps the
 * running one alive. Wheel zooming and scrolling go through role commands, and the handles of a
 * selected object come from a cached selection layout.
 */
#include "richedit/control/RichEditMouseController.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/control/AutoScroller.h"
#include "richedit/control/DragContentMouseHandlerStates.h"
#include "richedit/control/DragFloatingObjectMouseHandlerState.h"
#include "richedit/control/RectangularObjectResizeStates.h"
#include "richedit/control/RichEditMouseDefaultState.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/MouseCursorCalculator.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditControlInterfaces.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/SelectionLayoutBuilder.h"

// The active view as the selection layout sees it, with the builder of its selection.
class TdxMouseSelectionLayoutView : public IdxLayoutView {
 public:
  // The builder receives this object while it is still being constructed. FBuilder is declared
  // last, so the view, model and generation are already set when its constructor runs; keep that
  // order.
  TdxMouseSelectionLayoutView(TdxRichEditView* AView, TdxDocumentModel* AModel)
      : FView(AView),
        FModel(AModel),
        FLayoutGeneration(AView->LayoutGeneration()),
        FBuilder(AView->DocumentLayout(), AModel, this) {}
  // Whether the builder still reads AView's current layout and AModel: a new document (New, Open,
  // a reload) gets a new layout, possibly at the freed one's address, and so a new generation.
  bool Serves(const TdxRichEditView* AView, const TdxDocumentModel* AModel) const {
    return FView == AView && FModel == AModel && FLayoutGeneration == AView->LayoutGeneration();
  }
  TdxSelectionLayoutBuilder& Builder() { return FBuilder; }
  float ScaleFactor() const override { return FView->ScaleFactor(); }
  TdxDocumentLayout* DocumentLayout() const override { return FView->DocumentLayout(); }
  TRect CreatePhysicalRectangle(const TdxPageViewInfo& APageViewInfo, const TRect& ABounds) const override {
    return FView->CreatePhysicalRectangle(APageViewInfo, ABounds);
  }
  TdxSelectionLayout* SelectionLayout() const override { return &FBuilder.SelectionLayout(); }

 private:
  TdxRichEditView* FView;          // not owned
  const TdxDocumentModel* FModel;  // not owned; only compared
  uint64_t FLayoutGeneration;
  // Mutable because SelectionLayout is const in the interface yet hands out a changeable layout
  // from the builder.
  mutable TdxSelectionLayoutBuilder FBuilder;
};

// One set of values for the process, made on first use and open to change through the reference. A
// controller copies the drag size and double-click time when it is constructed, so later changes
// to those reach new controllers; the wheel line count is read again at each wheel event.
TdxMouseSystemMetrics& TdxMouseSystemMetrics::Current() {
  static TdxMouseSystemMetrics metrics;
  return metrics;
}

// --- states ------------------------------------------------------------------------------------

TdxRichEditMouseCustomState::TdxRichEditMouseCustomState(TdxRichEditMouseController* AController)
    : FController(AController),
      FView(AController ? AController->ActiveView() : nullptr),
      FLayoutGeneration(FView ? FView->LayoutGeneration() : 0) {}

// Compares with the view and generation noted when the state was constructed, not when it was
// started. A drag state made at the press and entered later is therefore judged by the layout of
// the press.
bool TdxRichEditMouseCustomState::IsOutdated() const {
  if (!KeepsLayout()) return false;
  const TdxRichEditView* view = ActiveView();
  // With no view then and none now the state is not outdated; the null check keeps the generation
  // from being read in that case.
  return view != FView || (view && view->LayoutGeneration() != FLayoutGeneration);
}

// A state needs a controller for these accessors, but the controller may have no control.
// InnerControl, DocumentModel, ActiveView and ActivePieceTable can then return null, and callers
// have to check.
IdxRichEditControl* TdxRichEditMouseCustomState::Control() const { return FController->Control(); }

IdxInnerControl* TdxRichEditMouseCustomState::InnerControl() const {
  return Control() ? Control()->GetInnerControl() : nullptr;
}

TdxDocumentModel* TdxRichEditMouseCustomState::DocumentModel() const {
  return Control() ? Control()->DocumentModel() : nullptr;
}

TdxRichEditView* TdxRichEditMouseCustomState::ActiveView() const { return FController->ActiveView(); }

TdxPieceTable* TdxRichEditMouseCustomState::ActivePieceTable() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? static_cast<TdxPieceTable*>(model->ActivePieceTable()) : nullptr;
}

const TdxField* TdxRichEditMouseCustomState::FindHitField(
    const TdxRichEditHitTestResult& AHitTestResult) const {
  // The hit test looks for the nearest character, so it can return a box the pointer is not on,
  // such as the last one of a line when the pointer is past its end. Requiring an exact box keeps
  // that from counting as a hit on a field.
  if (!AHitTestResult.IsValid(TdxLayoutDetailsLevel::Box) ||
      (AHitTestResult.Accuracy() & TdxHitTestAccuracyFlags::ExactBox) == 0)
    return nullptr;
  TdxPieceTable* pieceTable = ActivePieceTable();
  // A field of another part (the body under the text box being edited) is not reached from here;
  // its boxes count their runs in that part.
  if (!pieceTable || AHitTestResult.PieceTable() != pieceTable) return nullptr;
  const TdxBox* box = AHitTestResult.Box();
  // The character's own box is preferred when the pointer is exactly on it, otherwise the whole
  // box serves. Either way what counts is the run its first position lies in.
  if ((AHitTestResult.Accuracy() & TdxHitTestAccuracyFlags::ExactCharacter) != 0 &&
      AHitTestResult.Character())
    box = AHitTestResult.Character();
  if (!box) return nullptr;
  return pieceTable->FindFieldByRunIndex(box->GetFirstPosition(pieceTable).RunIndex());
}

std::unique_ptr<TdxRichEditHitTestResult> TdxRichEditMouseCustomState::CalculateNearestHitTest(
    const TPoint& APoint) const {
  TdxRichEditView* view = ActiveView();
  TdxPieceTable* pieceTable = ActivePieceTable();
  // Null without a view or piece table, so callers check the result. The move handler and the
  // hyperlink helper call this between BeginDocumentRendering and EndDocumentRendering.
  if (!view || !pieceTable) return nullptr;
  return view->CalculateNearestCharacterHitTest(APoint, pieceTable);
}

void TdxRichEditMouseCustomState::UpdateHover(const TdxMouseEventArgs&,
                                              const TdxRichEditHitTestResult* AResult) {
  // Null is passed on purpose when nothing is hit: it clears the object the pointer was over
  // before.
  FController->SetActiveObject(AResult ? FindHitField(*AResult) : nullptr);
}

void TdxRichEditMouseCustomState::SetMouseCursor(TdxRichEditCursor ACursor) {
  if (Control()) Control()->SetCursor(ACursor);
}

void TdxRichEditMouseCustomState::Start() {
  // A stopped timer ends the click series, since MouseDown counts a press as a double or triple
  // click only while the timer runs. It also keeps the long-press callback from coming for this
  // press.
  if (GetStopClickTimerOnStart()) FController->ClickTimer().Stop();
}

bool TdxRichEditMouseCustomState::CanHandleMouseUp(const TdxMouseEventArgs& AArgs) const {
  // The set must be exactly the left button. MouseUp passes the released button together with
  // those still held, so letting go of the left one while the right is down gives left and right
  // and is refused.
  return AArgs.Buttons == TdxMouseButtons{TMouseButton::mbLeft};
}

void TdxRichEditMouseCustomState::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  IdxInnerControl* inner = InnerControl();
  if (inner) inner->BeginDocumentRendering();
  // The end call is made even when the hit test or the hover update throws, and on the same inner
  // control that began the rendering.
  platform::TryFinally(
      [&] {
        const std::unique_ptr<TdxRichEditHitTestResult> result = CalculateNearestHitTest(AArgs.MousePos);
        UpdateHover(AArgs, result.get());
      },
      [inner] {
        if (inner) inner->EndDocumentRendering();
      });
}

bool TdxRichEditMouseCustomState::ExecutePointCommand(TdxControlCommandRole ARole,
                                                      const TPoint& APhysicalPoint) {
  std::unique_ptr<TdxControlCommand> command = TdxControlCommandRegistry::CreateRoleCommand(ARole, Control());
  // False means that no command is made for the role. True means that one was executed, not that
  // it changed anything.
  if (!command) return false;
  if (auto* pointCommand = dynamic_cast<IdxPhysicalPointCommand*>(command.get()))
    pointCommand->SetPhysicalPoint(APhysicalPoint);
  command->Execute();
  return true;
}

void TdxRichEditMouseCustomState::InstallKeyboardService(
    std::shared_ptr<IdxKeyboardHandlerService>& AReplaced,
    std::shared_ptr<IdxKeyboardHandlerService>& AInstalled,
    const std::function<
        std::shared_ptr<IdxKeyboardHandlerService>(std::shared_ptr<IdxKeyboardHandlerService>)>& AMake) {
  IdxRichEditControl* control = Control();
  if (!control) return;
  AReplaced = control->GetKeyboardHandler();
  // With no keyboard handler to replace, AReplaced stays null, which later makes
  // RestoreKeyboardService do nothing.
  if (!AReplaced) return;
  control->RemoveKeyboardService(AReplaced);
  // The maker is given the old handler, so the new service can pass on keys it does not use
  // itself.
  AInstalled = AMake(AReplaced);
  control->AddKeyboardService(AInstalled);
}

void TdxRichEditMouseCustomState::RestoreKeyboardService(
    std::shared_ptr<IdxKeyboardHandlerService>& AReplaced,
    std::shared_ptr<IdxKeyboardHandlerService>& AInstalled) {
  IdxRichEditControl* control = Control();
  if (!control || !AReplaced) return;
  control->RemoveKeyboardService(AInstalled);
  control->AddKeyboardService(AReplaced);
  // Clearing both pointers makes a second call return at the check above, so the old handler is
  // not added twice.
  AReplaced.reset();
  AInstalled.reset();
}

// --- begin-drag helpers ------------------------------------------------------------------------

TdxBeginMouseDragHelperState::TdxBeginMouseDragHelperState(TdxRichEditMouseController* AController,
                                                           TdxRichEditMouseStatePtr ADragState,
                                                           const TPoint& APoint)
    : TdxRichEditMouseCustomState(AController), FDragState(std::move(ADragState)), FInitialPoint(APoint) {}

bool TdxBeginMouseDragHelperState::CanHandleMouseUp(const TdxMouseEventArgs& AArgs) const {
  // A right release must reach the helper too: it cancels the gesture.
  return AArgs.Buttons.Contains(TMouseButton::mbLeft) || AArgs.Buttons.Contains(TMouseButton::mbRight);
}

bool TdxBeginMouseDragHelperState::IsDragStarted(const TPoint& APoint) const {
  // The drag rectangle is in pixels; the points are in layout units of the view.
  const TSize& size = Controller()->DragSize();
  // ConvertPoint also subtracts the origin of the view, so a length is taken as the difference of
  // two converted points. With a drag size of 4 by 4 and an origin of (10, 20) the points become
  // (-10, -20) and (-8, -18), which leaves 2 each way: a move of 2 is still a click, a move of 3
  // starts the drag.
  const TPoint origin = Controller()->ConvertPoint(TPoint{0, 0});
  const TPoint corner = Controller()->ConvertPoint(TPoint{size.cx / 2, size.cy / 2});
  return std::abs(APoint.X - FInitialPoint.X) > corner.X - origin.X ||
         std::abs(APoint.Y - FInitialPoint.Y) > corner.Y - origin.Y;
}

void TdxBeginMouseDragHelperState::BeginDrag(const TdxMouseEventArgs& AArgs) {
  // Switching replaces the controller's pointer to this helper, and SwitchStateCore keeps the old
  // state only until it returns. This pointer keeps the helper alive to the end of the method.
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  TdxRichEditMouseStatePtr dragState = FDragState;
  Controller()->SwitchStateCore(dragState, AArgs.MousePos);
  // The move that crossed the limit is handed on, so the drag state acts on it at once instead of
  // waiting for the next move.
  dragState->HandleMouseMove(AArgs);
}

void TdxBeginMouseDragHelperState::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  // The hover handling of the base class does not run while the helper is current; a move without
  // the left button has no effect.
  if (!AArgs.Buttons.Contains(TMouseButton::mbLeft)) return;
  if (IsDragStarted(AArgs.MousePos)) BeginDrag(AArgs);
}

void TdxBeginMouseDragHelperState::HandleMouseUp(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  // With FCancelOnRightMouseUp off, a release whose buttons include the right one is ignored and
  // the helper stays current, still waiting for a drag or a left release.
  if (AArgs.Buttons.Contains(TMouseButton::mbRight) && !FCancelOnRightMouseUp) return;
  // The click action runs while the helper is still the current state; the switch to the default
  // state comes after it.
  if (AArgs.Buttons.Contains(TMouseButton::mbLeft)) OnMouseUpWithoutDrag(AArgs);
  Controller()->SwitchToDefaultState();
}

// A turn of the wheel during the press starts the drag without the distance check, and the same
// event is then given to the drag state.
void TdxBeginMouseDragHelperState::HandleMouseWheel(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  TdxRichEditMouseStatePtr dragState = FDragState;
  Controller()->SwitchStateCore(dragState, AArgs.MousePos);
  dragState->HandleMouseWheel(AArgs);
}

// False is returned in both cases, so the helper never claims the menu for itself; with
// FCancelOnPopupMenu set it first gives up the gesture.
bool TdxBeginMouseDragHelperState::HandlePopupMenu(const TdxMouseEventArgs&) {
  if (FCancelOnPopupMenu) {
    const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
    Controller()->SwitchToDefaultState();
  }
  return false;
}

void TdxBeginMouseDragHyperlinkClickHandleHelperState::OnMouseUpWithoutDrag(const TdxMouseEventArgs& AArgs) {
  IdxInnerControl* inner = InnerControl();
  if (!inner) return;
  const TdxField* field = nullptr;
  inner->BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        if (auto result = CalculateNearestHitTest(AArgs.MousePos)) field = FindHitField(*result);
      },
      [inner] { inner->EndDocumentRendering(); });
  // The click is handled after rendering has ended, so whatever following the link does is not
  // done inside the bracket. A field that is not a hyperlink is passed over.
  TdxPieceTable* pieceTable = ActivePieceTable();
  if (field && pieceTable && pieceTable->IsHyperlinkField(field)) inner->HandleHyperlinkClick(*field, true);
}

void TdxBeginContentDragHelperState::OnMouseUpWithoutDrag(const TdxMouseEventArgs& AArgs) {
  // A press on selected text may begin a drag, so the selection is kept until the release shows
  // that none came. Then the extra selections are cleared first and the caret is placed at the
  // point.
  if (!FResetSelectionOnMouseUp) return;
  if (auto* selection = DocumentModel() ? DocumentModel()->Selection() : nullptr)
    selection->ClearMultiSelection(0);
  ExecutePointCommand(TdxControlCommandRole::PlaceCaretToPhysicalPoint2, AArgs.MousePos);
}

// --- controller ----------------------------------------------------------------------------------

void TdxRichEditCustomMouseController::BeginControlUpdate() {
  if (Control()) Control()->BeginUpdate();
}

void TdxRichEditCustomMouseController::EndControlUpdate() {
  if (Control()) Control()->EndUpdate();
}

namespace {

uint64_t NextDragSourceId() {
  // Starts at 1, so 0 is not handed out. Relaxed order is enough because the numbers need to
  // differ and nothing else is synchronised through them.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// The auto-scroller is made before the first state because SwitchStateCore activates it for the
// states that allow it. FCreating stays set until the end, so this first switch leaves the
// control's caret and selection alone.
TdxRichEditMouseController::TdxRichEditMouseController(IdxRichEditControl* AControl)
    : FDragSize(TdxMouseSystemMetrics::Current().DragSize),
      FTimer(TdxMouseSystemMetrics::Current().DoubleClickTime),
      FControl(AControl),
      FDragSourceId(NextDragSourceId()) {
  // The timer has two uses: while it runs, another press at the same point continues the click
  // series; when it runs out, the series is over and the press is reported as a long one.
  FTimer.OnTimer = [this] {
    FClickCount = 0;
    if (FTimer.Enabled()) ProcessLongMouseDown();
    FTimer.Stop();
  };
  FAutoScroller = CreateAutoScroller();
  SwitchToDefaultState();
  FCreating = false;
}

TdxRichEditMouseController::~TdxRichEditMouseController() {
  // The timer goes first because its callback uses this controller. The scroller and the state
  // were given a pointer to the controller too, so they are released while the other members still
  // exist.
  FTimer.Stop();
  FAutoScroller.reset();
  FState.reset();
}

TdxRichEditView* TdxRichEditMouseController::ActiveView() const {
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  return inner ? inner->ActiveView() : nullptr;
}

void TdxRichEditMouseController::SwitchStateCore(std::shared_ptr<IdxCustomMouseState> ANewState,
                                                 TPoint AMousePosition) {
  auto newState = std::dynamic_pointer_cast<TdxRichEditMouseCustomState>(ANewState);
  // Null, or a state of another class family, is ignored and the current state stays.
  if (!newState) return;
  if (FAutoScroller) FAutoScroller->Deactivate();
  // The old state may be the caller: it stays alive until this call returns.
  const TdxRichEditMouseStatePtr oldState = FState;
  // Finish runs while the old state is still the current one, and Start runs after the new state
  // and its auto-scrolling are in place. Start may therefore switch again without this call
  // overwriting the result.
  if (oldState) oldState->Finish();
  FState = newState;
  if (FAutoScroller && newState->AllowsAutoScroll()) FAutoScroller->Activate(AMousePosition);
  newState->Start();
}

TdxRichEditMouseStatePtr TdxRichEditMouseController::CreateDefaultState() {
  return std::make_shared<TdxRichEditMouseDefaultState>(this);
}

void TdxRichEditMouseController::SwitchToDefaultState() {
  // Left out during construction. Otherwise a finished gesture also hides the caret and drops
  // outdated selection items, with EndUpdate called even when the clearing throws.
  if (!FCreating && FControl) {
    FControl->HideCaret();
    if (TdxDocumentModel* model = FControl->DocumentModel()) {
      if (TdxSimpleSelection* selection = model->Selection()) {
        selection->BeginUpdate();
        platform::TryFinally([selection] { selection->ClearOutdatedItems(); },
                             [selection] { selection->EndUpdate(); });
      }
    }
  }
  // The point matters only as the starting position of the auto-scroller, should the new state
  // allow it.
  SwitchStateCore(CreateDefaultState(), TPoint{0, 0});
}

void TdxRichEditMouseController::EndOutdatedState() {
  // The switch still calls Finish on the old state, at a time when the layout it was built on has
  // been replaced. A state that keeps layout must not read its kept boxes there.
  if (FState && FState->IsOutdated()) SwitchToDefaultState();
}

void TdxRichEditMouseController::ProcessLongMouseDown() {
  // Stopped before the state is told, so one press gives at most one long-press call. A suspended
  // controller swallows the call.
  FTimer.Stop();
  EndOutdatedState();
  if (!FSuspended && FState) FState->HandleLongMouseDown();
}

std::unique_ptr<TdxAutoScroller> TdxRichEditMouseController::CreateAutoScroller() {
  return std::make_unique<TdxAutoScroller>(this);
}

TdxRichEditMouseStatePtr TdxRichEditMouseController::CreateDragContentState(const TdxRichEditHitTestResult*) {
  // Only an editable document's text moves; a read-only one selects anew instead.
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  if (!inner || !inner->IsEditable()) return nullptr;
  return std::make_shared<TdxDragContentMouseHandlerState>(this);
}

TdxRichEditMouseStatePtr TdxRichEditMouseController::CreateDragFloatingObjectState(
    const TdxRichEditHitTestResult& AResult) {
  // A read-only document keeps its objects where they are; the press selects instead.
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  if (!inner || !inner->IsEditable() || !AResult.FloatingObjectBox()) return nullptr;
  return std::make_shared<TdxDragFloatingObjectManuallyMouseHandlerState>(this, AResult);
}

TdxRichEditMouseStatePtr TdxRichEditMouseController::CreateDropState(const TdxDragEventArgs&) {
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  if (!inner || !inner->IsEditable()) return nullptr;
  return std::make_shared<TdxDragExternalContentMouseHandlerState>(this);
}

bool TdxRichEditMouseController::CanDropData(TdxRichEditMouseCustomState&, const TdxDragEventArgs& AArgs) {
  // A drag without data is refused; otherwise the drop state's own static check decides, so the
  // format rules stay in one place.
  return AArgs.Data && TdxDragExternalContentMouseHandlerState::CanDrop(*AArgs.Data);
}

TdxHotZone* TdxRichEditMouseController::CalculateHotZone(const TdxRichEditHitTestResult& AResult) {
  TdxRichEditView* view = ActiveView();
  TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
  TdxSimpleSelection* selection = model ? model->Selection() : nullptr;
  // Only a single selected object has handles: any other selection asks no layout.
  if (!view || !view->DocumentLayout() || !selection || selection->Length() != 1 ||
      !model->LayoutUnitConverter())
    return nullptr;
  // The cached view is kept while view, model and layout generation are unchanged; otherwise a new
  // builder is made for the new layout.
  if (!FHotZoneLayoutView || !FHotZoneLayoutView->Serves(view, model))
    FHotZoneLayoutView = std::make_unique<TdxMouseSelectionLayoutView>(view, model);
  TdxSelectionLayoutBuilder& builder = FHotZoneLayoutView->Builder();
  // The check above does not notice a changed selection or a resized object, so the selection
  // layout is worked out anew on every call.
  builder.Invalidate();
  builder.Update();
  // The handles are sized for the user's zoom: the view's own zoom also maps layout units to
  // screen pixels.
  const float screenDpi = FControl->DpiX();
  // The view's scale includes the step from layout units to pixels, and this takes it out again.
  // With 1440 units to the inch, a 96 dpi screen and a scale of 0.1 the result is 0.1 * 1440 / 96
  // = 1.5, a zoom of 150 percent. The lower bound of 1 avoids a division by zero.
  const float userZoom =
      view->ScaleFactor() * model->LayoutUnitConverter()->Dpi() / std::max(1.0F, screenDpi);
  // Treat the zone returned as part of the cached layout, which the next call invalidates; do not
  // keep the pointer.
  return builder.SelectionLayout().CalculateHotZone(AResult.LogicalPoint(), userZoom, screenDpi);
}

TdxRichEditMouseStatePtr TdxRichEditMouseController::CreateHotZoneState(
    TdxHotZone* AHotZone, const TdxRichEditHitTestResult& AResult) {
  auto* zone = dynamic_cast<TdxRectangularObjectHotZone*>(AHotZone);
  // Null tells the caller that no resize or rotation starts. This covers a null zone as well as
  // one that does not belong to a rectangular object.
  if (!zone) return nullptr;
  return zone->Kind() == TdxRectangularObjectHotZoneKind::Rotation
             ? CreateRectangularObjectRotateState(zone, AResult)
             : CreateRectangularObjectResizeState(zone, AResult);
}

std::shared_ptr<TdxRichEditMouseCustomState> TdxRichEditMouseController::CreateRectangularObjectResizeState(
    TdxHotZone* AHotZone, const TdxRichEditHitTestResult& AResult) {
  auto* zone = dynamic_cast<TdxRectangularObjectHotZone*>(AHotZone);
  if (!zone) return nullptr;
  return std::make_shared<TdxRichEditRectangularObjectResizeMouseHandlerState>(this, *zone, AResult);
}

std::shared_ptr<TdxRichEditMouseCustomState> TdxRichEditMouseController::CreateRectangularObjectRotateState(
    TdxHotZone* AHotZone, const TdxRichEditHitTestResult& AResult) {
  auto* zone = dynamic_cast<TdxRectangularObjectHotZone*>(AHotZone);
  if (!zone) return nullptr;
  return std::make_shared<TdxRichEditRectangularObjectRotateMouseHandlerState>(this, *zone, AResult);
}

TPoint TdxRichEditMouseController::ConvertPoint(const TPoint& APixelPoint) const {
  // The control zooms its views to the screen: their physical unit is the pixel, and the view's
  // own zoom turns it into layout units. What is left is the origin of the view's area.
  TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
  // Without a model or converter the origin cannot be worked out, and the point goes through
  // unchanged.
  if (!model || !model->LayoutUnitConverter()) return APixelPoint;
  const TRect viewBounds = FControl->GetViewBounds();
  // The bounds are in layout units. With 1440 to the inch and 96 dpi, a left edge of 150 is 10
  // pixels, so a mouse position of 110 becomes 100.
  const TPoint origin = model->LayoutUnitConverter()->LayoutUnitsToPixels(
      TPoint{viewBounds.Left, viewBounds.Top}, FControl->DpiX(), FControl->DpiY());
  return TPoint{APixelPoint.X - origin.X, APixelPoint.Y - origin.Y};
}

TdxMouseEventArgs TdxRichEditMouseController::ConvertMouseEventArgs(const TdxMouseEventArgs& AArgs) const {
  // Works on a copy, so the caller keeps the pixel position; MouseDown compares that one to
  // recognise repeated clicks.
  TdxMouseEventArgs result = AArgs;
  result.MousePos = ConvertPoint(AArgs.MousePos);
  return result;
}

void TdxRichEditMouseController::ConvertDragEventArgs(TdxDragEventArgs& AArgs) const {
  // Changes the arguments in place, unlike the mouse version. Code that needs the original point
  // has to read it first, as DoDragOver does.
  AArgs.SetPoint(ConvertPoint(AArgs.Point()));
}

TdxMouseEventArgs TdxRichEditMouseController::CreateEvent(TShiftState AShift, int32_t X, int32_t Y) const {
  // Holds the buttons the shift state reports as down. MouseDown and MouseUp add the button that
  // caused the event.
  TdxMouseButtons buttons;
  if (AShift.Contains(TShiftStateItem::ssLeft)) buttons.Include(TMouseButton::mbLeft);
  if (AShift.Contains(TShiftStateItem::ssRight)) buttons.Include(TMouseButton::mbRight);
  if (AShift.Contains(TShiftStateItem::ssMiddle)) buttons.Include(TMouseButton::mbMiddle);
  return TdxMouseEventArgs(buttons, AShift, TPoint{X, Y});
}

TdxMouseEventArgs TdxRichEditMouseController::CreateFakeMouseMoveEventArgs() const {
  // The position is the one last stored by MouseMove, in client pixels, so it still has to be
  // converted before a state gets it.
  return TdxMouseEventArgs(TdxMouseButtons{}, TShiftState{}, FCursorClientPosition);
}

// The common way to a state: an outdated one is dropped first, then the handler runs with the
// state held by a local pointer, because the handler may switch the controller to another. An
// event raised inside a handler pushes its own entry on FHitInfos and pops it, even when it
// throws, so the outer event is on top again afterwards.
template <typename F>
void TdxRichEditMouseController::Dispatch(const TdxMouseEventArgs& AArgs, F AHandler) {
  EndOutdatedState();
  if (!FState) return;
  const TdxRichEditMouseStatePtr state = FState;
  FHitInfos.push_back(AArgs);
  platform::TryFinally([&] { AHandler(*state); }, [this] { FHitInfos.pop_back(); });
}

void TdxRichEditMouseController::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // Leaves before the counter is touched, so a middle press does not disturb a click series.
  if (AButton == TMouseButton::mbMiddle) return;
  ++FClickCount;
  TdxMouseEventArgs args = CreateEvent(AShift, X, Y);
  args.Buttons.Include(AButton);
  BeforeHandleMouseEvent(args);
  // The point must match to the pixel and the timer must still run. A press one pixel away starts
  // a new series.
  const bool sameSeries =
      FTimer.Enabled() && args.Buttons.Contains(TMouseButton::mbLeft) && args.MousePos == FClickScreenPoint;
  // With triple clicks supported, three quick presses at one point go like this: the first takes
  // the last branch and sets the count to 1, the second makes it 2 and restarts the timer, the
  // third makes it 3 and stops the timer. A fourth finds the timer stopped and is a single press
  // again. Without that support the second press stops the timer, so the third is already a new
  // single press.
  if (sameSeries && SupportsTripleClick() && FClickCount == 3) {
    FTimer.Stop();
    DispatchMouseTripleClick(ConvertMouseEventArgs(args));
  } else if (sameSeries && FClickCount == 2) {
    FTimer.Stop();
    if (SupportsTripleClick()) {
      FTimer.Start();
      FClickCount = 2;
    }
    DispatchMouseDoubleClick(ConvertMouseEventArgs(args));
  } else {
    FTimer.Stop();
    // Started before the press is dispatched, because a state entered by the press may stop the
    // timer in its Start; starting it afterwards would undo that.
    FTimer.Start();
    FClickCount = 1;
    FClickScreenPoint = args.MousePos;
    DispatchMouseDown(ConvertMouseEventArgs(args));
  }
}

void TdxRichEditMouseController::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  // Stored before conversion, for CreateFakeMouseMoveEventArgs.
  FCursorClientPosition = TPoint{X, Y};
  DispatchMouseMove(ConvertMouseEventArgs(CreateEvent(AShift, X, Y)));
}

void TdxRichEditMouseController::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TdxMouseEventArgs args = CreateEvent(AShift, X, Y);
  args.Buttons.Include(AButton);
  const TdxMouseEventArgs converted = ConvertMouseEventArgs(args);
  // Done before CanHandleMouseUp, so that the state asked is the one that will get the release.
  EndOutdatedState();
  if (FState && FState->CanHandleMouseUp(converted)) DispatchMouseUp(converted);
}

bool TdxRichEditMouseController::MouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) {
  return MouseWheel(AShift, AWheelDelta, AMousePos, false);
}

bool TdxRichEditMouseController::MouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos,
                                            bool AHorizontal) {
  TdxMouseEventArgs args = CreateEvent(AShift, AMousePos.X, AMousePos.Y);
  args.WheelDelta = AWheelDelta;
  args.Horizontal = AHorizontal;
  DispatchMouseWheel(ConvertMouseEventArgs(args));
  // Returned whether or not anything scrolled, and also when there is no state.
  return true;
}

void TdxRichEditMouseController::DispatchMouseDown(const TdxMouseEventArgs& AArgs) {
  Dispatch(AArgs, [&](TdxRichEditMouseCustomState& AState) { AState.HandleMouseDown(AArgs); });
}

void TdxRichEditMouseController::DispatchMouseDoubleClick(const TdxMouseEventArgs& AArgs) {
  Dispatch(AArgs, [&](TdxRichEditMouseCustomState& AState) { AState.HandleMouseDoubleClick(AArgs); });
}

void TdxRichEditMouseController::DispatchMouseTripleClick(const TdxMouseEventArgs& AArgs) {
  Dispatch(AArgs, [&](TdxRichEditMouseCustomState& AState) { AState.HandleMouseTripleClick(AArgs); });
}

void TdxRichEditMouseController::DispatchMouseMove(const TdxMouseEventArgs& AArgs) {
  BeforeHandleMouseEvent(AArgs);
  Dispatch(AArgs, [&](TdxRichEditMouseCustomState& AState) { AState.HandleMouseMove(AArgs); });
  // Comes after the state has had the move. If that switched the state, SwitchStateCore has
  // already stopped the scroller or started it again for the new one.
  if (FAutoScroller) FAutoScroller->HandleMouseMove(AArgs.MousePos);
}

void TdxRichEditMouseController::DispatchMouseUp(const TdxMouseEventArgs& AArgs) {
  BeforeHandleMouseEvent(AArgs);
  Dispatch(AArgs, [&](TdxRichEditMouseCustomState& AState) { AState.HandleMouseUp(AArgs); });
}

void TdxRichEditMouseController::DispatchMouseWheel(const TdxMouseEventArgs& AArgs) {
  Dispatch(AArgs, [&](TdxRichEditMouseCustomState& AState) {
    if (!AState.SuppressDefaultMouseWheelProcessing()) {
      // The key is asked for at this moment, not taken from the event's shift state. Control
      // zooms; otherwise the view scrolls, except while a state is waiting for a content drag.
      if (IsKeyPressed(TdxVkControl))
        ExecuteZoomCommand(AArgs);
      else if (!AState.IsWaitingForContentDrag())
        PerformWheelScroll(AArgs);
    }
    // Reached in every case, also when the default action was suppressed, and after any scrolling,
    // so the state works with the scrolled view.
    AState.HandleMouseWheel(AArgs);
  });
}

// One notch of 120 gives 0.1, rounded to hundredths: 240 gives 0.2, 40 gives 0.03 and 5 gives 0.
// The sign is dropped because the choice of command carries the direction.
float TdxRichEditMouseController::ZoomDelta(int32_t AWheelDelta) {
  const float notches = static_cast<float>(static_cast<float>(std::abs(AWheelDelta)) / 120.0 * 0.1);
  return static_cast<float>(platform::RoundHalfEven(static_cast<double>(notches) * 100.0) / 100.0);
}

void TdxRichEditMouseController::ExecuteZoomCommand(const TdxMouseEventArgs& AArgs) {
  // A delta of 0 counts as zooming out.
  const TdxControlCommandRole role =
      AArgs.WheelDelta <= 0 ? TdxControlCommandRole::ZoomOut : TdxControlCommandRole::ZoomIn;
  std::unique_ptr<TdxControlCommand> command = TdxControlCommandRegistry::CreateRoleCommand(role, FControl);
  if (!command) return;
  if (auto* zoom = dynamic_cast<IdxZoomCommand*>(command.get())) zoom->SetDelta(ZoomDelta(AArgs.WheelDelta));
  command->Execute();
}

void TdxRichEditMouseController::PerformWheelScroll(const TdxMouseEventArgs& AArgs) {
  // With 3 lines per notch, a delta of 120 gives 120 * 3 / 120 / 3 = 1 and a delta of 60 gives
  // 0.5, so fine wheels scroll by fractions.
  const float lines = static_cast<float>(std::abs(AArgs.WheelDelta)) *
                      static_cast<float>(TdxMouseSystemMetrics::Current().WheelScrollLines) / 120.0F / 3.0F;
  // The signs differ between the axes: a positive delta scrolls up vertically but towards positive
  // offsets horizontally.
  if (AArgs.Horizontal)
    ScrollHorizontallyByLines(AArgs.WheelDelta <= 0 ? -lines : lines);
  else
    ScrollVerticallyByLines(AArgs.WheelDelta <= 0 ? lines : -lines);
}

void TdxRichEditMouseController::ScrollVerticallyByLines(float ALines) {
  TdxRichEditView* view = ActiveView();
  TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
  if (!view || !model || !model->LayoutUnitConverter() || ALines == 0) return;
  const TdxPageViewInfoGenerator& generator = view->PageViewInfoGenerator();
  // The lower bound keeps the division below from failing when the scale is 0.
  const double zoom = std::max(0.0001, static_cast<double>(generator.ScaleFactor()));
  // The height of the viewport in layout units: 900 high at a scale of 0.1 gives 9000. One wheel
  // event moves the view by at most this much, however large the delta.
  const int64_t limit = static_cast<int64_t>(
      platform::RoundHalfEven(static_cast<double>(generator.ViewPortBounds().Height()) / zoom));
  // Half an inch of the document per line, at least one layout unit.
  const int32_t documents = static_cast<int32_t>(std::max(150.0F * std::fabs(ALines), 1.0F));
  // For one line this is 150 units of 1/300 inch; at 1440 layout units to the inch that makes 720.
  const int64_t step = model->LayoutUnitConverter()->DocumentsToLayoutUnits(documents);
  const int64_t offset = std::min(limit, step);
  std::unique_ptr<TdxControlCommand> command = TdxControlCommandRegistry::CreateRoleCommand(
      TdxControlCommandRole::ScrollVerticallyByLogicalOffset, FControl);
  auto* offsetCommand = dynamic_cast<IdxLogicalOffsetCommand*>(command.get());
  // Covers both a role without a command and a command that takes no offset; nothing is executed
  // without the distance set.
  if (!offsetCommand) return;
  offsetCommand->SetLogicalOffset(ALines < 0 ? -offset : offset);
  command->Execute();
}

void TdxRichEditMouseController::ScrollHorizontallyByLines(float ALines) {
  TdxRichEditView* view = ActiveView();
  TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
  if (!view || !model || !model->LayoutUnitConverter() || ALines == 0) return;
  const TdxPageViewInfoGenerator& generator = view->PageViewInfoGenerator();
  const double zoom = std::max(0.0001, static_cast<double>(generator.ScaleFactor()));
  const int64_t limit = static_cast<int64_t>(
      platform::RoundHalfEven(static_cast<double>(generator.ViewPortBounds().Width()) / zoom));
  const int32_t documents = static_cast<int32_t>(std::max(150.0F * std::fabs(ALines), 1.0F));
  // The same step as for vertical scrolling, capped by the width of the viewport. The sign is put
  // on after the cap, so both directions have the same limit.
  const int64_t offset =
      std::min<int64_t>(limit, model->LayoutUnitConverter()->DocumentsToLayoutUnits(documents));
  std::unique_ptr<TdxControlCommand> command = TdxControlCommandRegistry::CreateRoleCommand(
      TdxControlCommandRole::ScrollHorizontallyByPhysicalOffset, FControl);
  auto* offsetCommand = dynamic_cast<IdxPhysicalOffsetCommand*>(command.get());
  if (!offsetCommand) return;
  offsetCommand->SetPhysicalOffset(ALines < 0 ? -offset : offset);
  command->Execute();
}

void TdxRichEditMouseController::DoCancelMode() {
  EndOutdatedState();
  if (FState) FState->DoCancelMode();
}

bool TdxRichEditMouseController::DoContextPopupCore(const TdxMouseEventArgs& AArgs) {
  const TdxMouseEventArgs converted = ConvertMouseEventArgs(AArgs);
  EndOutdatedState();
  if (!FState) return false;
  // Held locally because a state may answer by switching to the default state, as the begin-drag
  // helpers can. The release of the old state then waits until this call returns.
  const TdxRichEditMouseStatePtr state = FState;
  return state->HandlePopupMenu(converted);
}

void TdxRichEditMouseController::DoDragEnter(TdxDragEventArgs& AArgs) {
  FLastDragPoint = TPoint{0, 0};
  ConvertDragEventArgs(AArgs);
  // Clears what the previous drag left behind, so that its effect is not reported for this one.
  FLastDragDropEffects = TdxDragDropEffects{};
  EndOutdatedState();
  if (const TdxRichEditMouseStatePtr state = FState) state->DoDragEnter(AArgs);
}

void TdxRichEditMouseController::DoDragOver(TdxDragEventArgs& AArgs) {
  // Read before the conversion overwrites it. The comparison and the stored point both use the
  // unconverted position.
  const TPoint screenPoint = AArgs.Point();
  ConvertDragEventArgs(AArgs);
  // The system repeats this call while the pointer rests. The answer for an unmoved pointer is the
  // stored effect, without asking the state again.
  if (screenPoint == FLastDragPoint) {
    AArgs.Effect = FLastDragDropEffects;
    return;
  }
  EndOutdatedState();
  if (const TdxRichEditMouseStatePtr state = FState) state->DoDragOver(AArgs);
  // Stored after the state has set it, so the repeated calls above give the same answer.
  FLastDragDropEffects = AArgs.Effect;
  FLastDragPoint = screenPoint;
  if (FAutoScroller) FAutoScroller->DoMouseMove(AArgs.Point());
}

void TdxRichEditMouseController::DoDragDrop(TdxDragEventArgs& AArgs) {
  ConvertDragEventArgs(AArgs);
  EndOutdatedState();
  // The local pointer keeps the state alive through the drop, which may end its gesture and switch
  // to another state.
  if (const TdxRichEditMouseStatePtr state = FState) state->DoDragDrop(AArgs);
}

void TdxRichEditMouseController::DoDragLeave() {
  EndOutdatedState();
  if (const TdxRichEditMouseStatePtr state = FState) state->DoDragLeave();
}

void TdxRichEditMouseController::GiveFeedback(TdxGiveFeedbackEventArgs& AArgs) {
  // Neither this call nor QueryContinueDrag replaces an outdated state; whichever state is current
  // answers for the running drag.
  if (const TdxRichEditMouseStatePtr state = FState) state->GiveFeedback(AArgs);
}

void TdxRichEditMouseController::QueryContinueDrag(TdxQueryContinueDragEventArgs& AArgs) {
  if (const TdxRichEditMouseStatePtr state = FState) state->QueryContinueDrag(AArgs);
}
