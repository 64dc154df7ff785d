/*
 * Scrolls a rich edit view on a timer while the pointer stays in a band along one of its edges.
 * Activate builds four edge zones and measures their bands; mouse moves then pick the zone under
 * the pointer, and entering a zone starts the timer. Each tick goes to the active zone, which runs
 * a scroll command through the controller and then extends the selection to the pointer. The zones
 * measure everything in view coordinates whose origin is the view's top left corner.
 */
#include "richedit/control/AutoScroller.h"

#include "platform/core/Math.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/RichEditMouseController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditControlInterfaces.h"
#include "richedit/view/RichEditView.h"

namespace {

// The bands reach this far outside the view, which is as good as without end.
constexpr int32_t kFarBefore = -0x20000000;
// Roughly a quarter of the int32 range, so adding a view edge to it or taking the width of a band
// does not overflow.
constexpr int32_t kFarAfter = 0x1FFFFFFF;
constexpr int32_t kAutoScrollInterval = 100;

}  // namespace

// Ignores the point and measures the band once; later calls test against that stored result. A
// view with no width makes the top and bottom bands empty, one with no height the left and right
// bands.
bool TdxAutoScrollerHotZone::Initialize(const TPoint&) {
  FBounds = CalculateHotZoneBounds();
  return FBounds.Width() >= 1 && FBounds.Height() > 0;
}

// Moves the view rectangle to the origin: (10, 20, 110, 220) becomes (0, 0, 100, 200). Right and
// Bottom must be reduced before Left and Top are zeroed.
TRect TdxRichEditAutoScrollerHotZone::GetControlBounds() const {
  TdxRichEditView* view = FController->ActiveView();
  TRect bounds = view ? view->Bounds() : TRect{};
  bounds.Right -= bounds.Left;
  bounds.Bottom -= bounds.Top;
  bounds.Left = 0;
  bounds.Top = 0;
  return bounds;
}

// The views of the control are zoomed to the screen: a physical unit is a pixel.
int32_t TdxRichEditAutoScrollerHotZone::PixelsToLayoutUnits(int32_t AValue) const { return AValue; }

// Converts to layout units, then applies the zoom, so a step covers more pixels in an enlarged
// view. A converted 50 at scale 0.25 gives 12.5, which rounds to the even 12. Without a model,
// converter or view the value comes back unchanged.
int32_t TdxRichEditAutoScrollerHotZone::DocumentsToLayoutUnits(int32_t AValue) const {
  IdxRichEditControl* control = FController->Control();
  TdxDocumentModel* model = control ? control->DocumentModel() : nullptr;
  TdxRichEditView* view = FController->ActiveView();
  if (!model || !model->LayoutUnitConverter() || !view) return AValue;
  const double scale = static_cast<double>(view->ScaleFactor());
  return static_cast<int32_t>(platform::RoundHalfEven(
      static_cast<double>(model->LayoutUnitConverter()->DocumentsToLayoutUnits(AValue)) * scale));
}

int32_t TdxRichEditAutoScrollerHotZone::Thickness() const { return PixelsToLayoutUnits(16); }

const TdxPageViewInfoGenerator* TdxRichEditAutoScrollerHotZone::Generator() const {
  TdxRichEditView* view = FController->ActiveView();
  return view ? &view->PageViewInfoGenerator() : nullptr;
}

// Works without a real mouse event, so scrolling goes on while the pointer rests. The selection is
// continued after the scroll, so that it reaches the content now under the pointer.
void TdxRichEditAutoScrollerHotZone::PerformAutoScroll() {
  const TdxMouseEventArgs fake = FController->CreateFakeMouseMoveEventArgs();
  // The offset is measured on the pointer in view units, as the bands are.
  TdxMouseEventArgs converted = fake;
  converted.MousePos = FController->ConvertPoint(fake.MousePos);
  const TdxControlCommandRole role = IsVertical() ? TdxControlCommandRole::ScrollVerticallyByPhysicalOffset
                                                  : TdxControlCommandRole::ScrollHorizontallyByPhysicalOffset;
  if (std::unique_ptr<TdxControlCommand> command =
          TdxControlCommandRegistry::CreateRoleCommand(role, FController->Control())) {
    // A command that cannot take an offset is not executed at all.
    if (auto* offset = dynamic_cast<IdxPhysicalOffsetCommand*>(command.get())) {
      offset->SetPhysicalOffset(CalculateScrollOffset(converted));
      command->Execute();
    }
  }
  FController->EndOutdatedState();
  if (TdxRichEditMouseCustomState* state = FController->State()) {
    // Holds a reference for the whole call, so the state outlives it even if the controller drops
    // it meanwhile.
    const TdxRichEditMouseStatePtr keepAlive = state->shared_from_this();
    state->ContinueSelection(converted);
  }
}

// Vertical backward (up).
bool TdxRichEditVerticalScrollBackwardHotZone::CanActivate(const TPoint& AMousePosition) const {
  // Needs content hidden above. X is not tested, so a pointer beside the view also counts if it is
  // high enough: Y 16 qualifies, Y 17 does not.
  const TdxPageViewInfoGenerator* generator = Generator();
  return generator && generator->TopInvisibleHeight() > 0 && AMousePosition.Y <= Bounds().Bottom;
}

TRect TdxRichEditVerticalScrollBackwardHotZone::CalculateHotZoneBounds() const {
  const TRect view = GetControlBounds();
  return TRect{0, kFarBefore, view.Right, Thickness()};
}

int32_t TdxRichEditVerticalScrollBackwardHotZone::CalculateScrollOffset(
    const TdxMouseEventArgs& AArgs) const {
  // The step grows with depth into the band. With the edge at 16, Y 6 is 10 deep and gives the
  // small step, Y 5 the large one. The minus sign scrolls towards the start.
  return Bounds().Bottom - AArgs.MousePos.Y > PixelsToLayoutUnits(10) ? -DocumentsToLayoutUnits(150)
                                                                      : -DocumentsToLayoutUnits(50);
}

// Vertical forward (down).
bool TdxRichEditVerticalScrollForwardHotZone::CanActivate(const TPoint& AMousePosition) const {
  const TdxPageViewInfoGenerator* generator = Generator();
  // With a total height of 1000 and 300 visible, this holds until 700 is hidden above, which is
  // the end of the content.
  return generator &&
         generator->TopInvisibleHeight() < generator->TotalHeight() - generator->VisibleHeight() &&
         AMousePosition.Y >= Bounds().Top;
}

TRect TdxRichEditVerticalScrollForwardHotZone::CalculateHotZoneBounds() const {
  const TRect view = GetControlBounds();
  // A view 400 high gets a band from 384 downwards.
  const int32_t top = view.Bottom - Thickness();
  return TRect{0, top, view.Right, top + kFarAfter};
}

int32_t TdxRichEditVerticalScrollForwardHotZone::CalculateScrollOffset(const TdxMouseEventArgs& AArgs) const {
  return AArgs.MousePos.Y - Bounds().Top > PixelsToLayoutUnits(10) ? DocumentsToLayoutUnits(150)
                                                                   : DocumentsToLayoutUnits(50);
}

// Horizontal backward (left).
bool TdxRichEditHorizontalScrollBackwardHotZone::CanActivate(const TPoint& AMousePosition) const {
  // The first test rules out content that fits the view's width, where there is nothing to scroll
  // sideways.
  const TdxPageViewInfoGenerator* generator = Generator();
  return generator && generator->VisibleWidth() < generator->TotalWidth() &&
         generator->LeftInvisibleWidth() > 0 && AMousePosition.X <= Bounds().Right;
}

TRect TdxRichEditHorizontalScrollBackwardHotZone::CalculateHotZoneBounds() const {
  const TRect view = GetControlBounds();
  return TRect{kFarBefore, 0, Thickness(), view.Bottom};
}

int32_t TdxRichEditHorizontalScrollBackwardHotZone::CalculateScrollOffset(
    const TdxMouseEventArgs& AArgs) const {
  return Bounds().Right - AArgs.MousePos.X > PixelsToLayoutUnits(10) ? -DocumentsToLayoutUnits(150)
                                                                     : -DocumentsToLayoutUnits(50);
}

// Horizontal forward (right).
bool TdxRichEditHorizontalScrollForwardHotZone::CanActivate(const TPoint& AMousePosition) const {
  const TdxPageViewInfoGenerator* generator = Generator();
  return generator && generator->VisibleWidth() < generator->TotalWidth() &&
         generator->LeftInvisibleWidth() < generator->TotalWidth() - generator->VisibleWidth() &&
         AMousePosition.X >= Bounds().Left;
}

TRect TdxRichEditHorizontalScrollForwardHotZone::CalculateHotZoneBounds() const {
  const TRect view = GetControlBounds();
  const int32_t left = view.Right - Thickness();
  return TRect{left, 0, left + kFarAfter, view.Bottom};
}

int32_t TdxRichEditHorizontalScrollForwardHotZone::CalculateScrollOffset(
    const TdxMouseEventArgs& AArgs) const {
  return AArgs.MousePos.X - Bounds().Left > PixelsToLayoutUnits(10) ? DocumentsToLayoutUnits(150)
                                                                    : DocumentsToLayoutUnits(50);
}

// --- the scroller --------------------------------------------------------------------------------

TdxAutoScroller::TdxAutoScroller(TdxRichEditMouseController* AController)
    : FController(AController), FTimer(kAutoScrollInterval) {
  // The callback keeps a raw pointer to this object, so the scroller must stay at the same address
  // while the timer can fire.
  FTimer.OnTimer = [this] { OnTick(); };
}

// The order sets the priority, as FindZone takes the first match. In the top left corner the
// vertical zone wins while content is hidden above; after that a lookup can fall through to the
// horizontal one.
void TdxAutoScroller::CreateHotZones() {
  FHotZones.push_back(std::make_unique<TdxRichEditVerticalScrollBackwardHotZone>(FController));
  FHotZones.push_back(std::make_unique<TdxRichEditVerticalScrollForwardHotZone>(FController));
  FHotZones.push_back(std::make_unique<TdxRichEditHorizontalScrollBackwardHotZone>(FController));
  FHotZones.push_back(std::make_unique<TdxRichEditHorizontalScrollForwardHotZone>(FController));
}

// Rebuilds the zones so that their bands match the current view size; a later resize is not picked
// up until the next call. One usable band is enough to become active, and the timer waits for a
// mouse move.
void TdxAutoScroller::Activate(const TPoint& AMousePosition) {
  FIsActive = false;
  FActiveHotZone = nullptr;
  FHotZones.clear();
  CreateHotZones();
  for (const auto& zone : FHotZones)
    if (zone->Initialize(AMousePosition)) FIsActive = true;
}

void TdxAutoScroller::Deactivate() {
  FIsActive = false;
  FActiveHotZone = nullptr;
  FHotZones.clear();
}

// The list keeps ownership, so the result is valid only until Activate or Deactivate clears it.
TdxAutoScrollerHotZone* TdxAutoScroller::FindZone(const TPoint& APoint) const {
  for (const auto& zone : FHotZones)
    if (zone->CanActivate(APoint)) return zone.get();
  return nullptr;
}

void TdxAutoScroller::HandleMouseMove(const TPoint& APoint) {
  if (!FIsActive) return;
  TdxAutoScrollerHotZone* zone = FindZone(APoint);
  // Moves within one zone leave the timer running. Restarting it here would let a steadily moving
  // pointer keep putting off the next tick.
  if (zone == FActiveHotZone) return;
  StopTimer();
  FActiveHotZone = zone;
  if (zone) StartTimer();
}

// Reaches the same end state as HandleMouseMove, but sets the new zone before it touches the
// timer.
void TdxAutoScroller::DoMouseMove(const TPoint& APoint) {
  if (!FIsActive) return;
  TdxAutoScrollerHotZone* zone = FindZone(APoint);
  if (zone == FActiveHotZone) return;
  FActiveHotZone = zone;
  if (zone)
    StartTimer();
  else
    StopTimer();
}

void TdxAutoScroller::StartTimer() {
  StopTimer();
  FTimer.Start();
}

void TdxAutoScroller::StopTimer() { FTimer.Stop(); }

// Each tick scrolls one step, with the step size worked out afresh from the pointer's current
// depth. Without an active zone it does nothing.
void TdxAutoScroller::OnTick() {
  if (FActiveHotZone) FActiveHotZone->PerformAutoScroll();
}
