#include "richedit/control/RectangularObjectResizeStates.h"

#include <cmath>

#include "platform/core/TryFinally.h"
#include "richedit/layout/SelectionLayout.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/RichEditControlInterfaces.h"
#include "richedit/view/RichEditView.h"

namespace {

// Takes the keys while a handle is dragged: Escape cancels, Shift switches between free and
// proportional sizing at once; no other key reaches the document meanwhile.
class TdxRichEditRectangularObjectResizeKeyboardHandlerService : public TdxKeyboardHandlerServiceWrapper {
 public:
  TdxRichEditRectangularObjectResizeKeyboardHandlerService(
      std::shared_ptr<IdxKeyboardHandlerService> AService,
      TdxRichEditRectangularObjectResizeMouseHandlerState* AOwner)
      : TdxKeyboardHandlerServiceWrapper(std::move(AService)), FOwner(AOwner) {}
  bool KeyDown(const TdxKeyEventArgs& AArgs) override {
    const uint16_t key = ShortCutKey(AArgs.KeyData);
    if (key == TdxVkEscape) {
      FOwner->Cancel();
      return true;
    }
    if (key == TdxVkShift && !FShiftPressed) {
      FShiftPressed = true;
      FOwner->Update();
    }
    return false;
  }
  bool KeyUp(const TdxKeyEventArgs& AArgs) override {
    if (ShortCutKey(AArgs.KeyData) == TdxVkShift) {
      FShiftPressed = false;
      FOwner->Update();
    }
    return false;
  }
  bool KeyPress(const TdxKeyPressEventArgs&) override { return false; }

 private:
  TdxRichEditRectangularObjectResizeMouseHandlerState* FOwner;  // not owned; removes this service
  bool FShiftPressed = false;
};

}  // namespace

TdxRichEditRectangularObjectResizeMouseHandlerState::TdxRichEditRectangularObjectResizeMouseHandlerState(
    TdxRichEditMouseController* AController, const TdxRectangularObjectHotZone& AHotZone,
    const TdxRichEditHitTestResult& AResult)
    : TdxRichEditMouseCustomState(AController),
      FHotZone(AHotZone.Clone()),
      FInitialLogicalPoint(AResult.LogicalPoint()) {
  if (TdxBox* box = FHotZone->Box()) FInitialActualSizeBounds = box->ActualSizeBounds();
  FObjectActualBounds = FInitialActualSizeBounds;
  FLastLogicalPoint = FInitialLogicalPoint;
  FRotationAngle = FHotZone->BoxRotation();
  if (TdxRichEditView* view = ActiveView()) {
    const TdxPageViewInfoCollection& infos = view->PageViewInfos();
    for (int32_t i = 0; i < infos.Count(); ++i)
      if (infos.Items(i)->Page() == AResult.Page()) FPageViewInfo = infos.ItemPtr(i);
  }
}

TdxRichEditRectangularObjectResizeMouseHandlerState::~TdxRichEditRectangularObjectResizeMouseHandlerState() =
    default;

void TdxRichEditRectangularObjectResizeMouseHandlerState::Start() {
  TdxRichEditMouseCustomState::Start();
  UpdateMouseCursor();
  FInitialOffset = FHotZone->CalculateOffset(FInitialActualSizeBounds, FInitialLogicalPoint);
  CalculateObjectActualBounds(FInitialLogicalPoint);
  InstallKeyboardHandler();
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::Finish() {
  RestoreKeyboardHandler();
  if (Control()) Control()->RedrawContent();
  TdxRichEditMouseCustomState::Finish();
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::InstallKeyboardHandler() {
  InstallKeyboardService(
      FOldKeyboardHandler, FKeyboardHandler, [this](std::shared_ptr<IdxKeyboardHandlerService> A) {
        return std::make_shared<TdxRichEditRectangularObjectResizeKeyboardHandlerService>(std::move(A), this);
      });
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::RestoreKeyboardHandler() {
  RestoreKeyboardService(FOldKeyboardHandler, FKeyboardHandler);
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::UpdateMouseCursor() {
  SetMouseCursor(TdxRichEditCursor::Cross);
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::UpdateLastLogicalPoint(
    const TPoint& APhysicalPoint) {
  TdxRichEditView* view = ActiveView();
  // A pointer over another page is still measured against the gesture's page.
  if (!view || !FPageViewInfo) return;
  FLastLogicalPoint = view->CreateLogicalPoint(FPageViewInfo->ClientBounds(), APhysicalPoint);
}

TRect TdxRichEditRectangularObjectResizeMouseHandlerState::KeepAspectRatio(const TRect& ABounds) const {
  if (ABounds.Width() == FInitialActualSizeBounds.Width() &&
      ABounds.Height() == FInitialActualSizeBounds.Height())
    return ABounds;
  return FHotZone->ForceKeepOriginalAspectRatio(
      ABounds, TSize{FInitialActualSizeBounds.Width(), FInitialActualSizeBounds.Height()},
      IsKeyPressed(TdxVkShift));
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::CalculateObjectActualBounds(
    const TPoint& ALogicalPoint) {
  const TPoint point{ALogicalPoint.X + FInitialOffset.X, ALogicalPoint.Y + FInitialOffset.Y};
  TRect bounds = FHotZone->CreateValidBoxBounds(FInitialActualSizeBounds, point);
  if (FHotZone->CanKeepAspectRatio(IsKeyPressed(TdxVkShift))) bounds = KeepAspectRatio(bounds);
  FObjectActualBounds = bounds;
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  UpdateMouseCursor();
  UpdateLastLogicalPoint(AArgs.MousePos);
  CalculateObjectActualBounds(FLastLogicalPoint);
  if (Control()) Control()->RedrawContent();
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::Update() {
  CalculateObjectActualBounds(FLastLogicalPoint);
  if (Control()) Control()->RedrawContent();
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::Cancel() {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchToDefaultState();
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::HandleMouseUp(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  UpdateLastLogicalPoint(AArgs.MousePos);
  CalculateObjectActualBounds(FLastLogicalPoint);
  Controller()->SwitchToDefaultState();
  ApplyChanges();
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::ApplyChanges() {
  TdxDocumentModel* model = DocumentModel();
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(FHotZone->PieceTable());
  if (!model || !pieceTable || !InnerControl() || !InnerControl()->IsEditable()) return;
  if (FHotZone->LogStart() < 0 || FHotZone->LogStart() >= pieceTable->DocumentEndLogPosition()) return;
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        ApplyObjectSize(*model);
        AfterApplyChanges(*model);
      },
      [model] { model->EndUpdate(); });
}

void TdxRichEditRectangularObjectResizeMouseHandlerState::ApplyObjectSize(TdxDocumentModel& AModel) {
  auto* pieceTable = static_cast<TdxPieceTable*>(FHotZone->PieceTable());
  const TdxDocumentModelPosition position =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, FHotZone->LogStart());
  TdxTextRunBase* run = pieceTable->Runs()->GetItem(position.RunIndex());
  TdxDocumentModelUnitToLayoutUnitConverter* converter = AModel.ToDocumentLayoutUnitConverter();
  if (!converter) return;
  const TSize size{converter->ToModelUnits(FObjectActualBounds.Width()),
                   converter->ToModelUnits(FObjectActualBounds.Height())};
  if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(run))
    anchor->SetActualSize(size);
  else if (auto* scalable = dynamic_cast<IdxRectangularScalableObject*>(run))
    scalable->SetActualSize(size);
}

// --- rotation ------------------------------------------------------------------------------------

TdxRichEditRectangularObjectRotateMouseHandlerState::TdxRichEditRectangularObjectRotateMouseHandlerState(
    TdxRichEditMouseController* AController, const TdxRectangularObjectHotZone& AHotZone,
    const TdxRichEditHitTestResult& AResult)
    : TdxRichEditRectangularObjectResizeMouseHandlerState(AController, AHotZone, AResult),
      FInitialRotationAngle(RotationAngle()) {}

void TdxRichEditRectangularObjectRotateMouseHandlerState::UpdateMouseCursor() {
  SetMouseCursor(TdxRichEditCursor::Rotate);
}

float TdxRichEditRectangularObjectRotateMouseHandlerState::NormalizeAngle(float AAngle) {
  float result = std::fmod(AAngle, 360.0F);
  if (result < 0) result += 360.0F;
  // A remainder that rounds up to 360 is the same direction as 0.
  return result >= 360.0F ? 0.0F : result;
}

float TdxRichEditRectangularObjectRotateMouseHandlerState::CalculateSnap(float ADelta, float ABase,
                                                                         float AAngle) {
  return ABase - ADelta <= AAngle && AAngle < ABase + ADelta ? ABase : AAngle;
}

float TdxRichEditRectangularObjectRotateMouseHandlerState::SnapAngle(float AAngle, bool AShiftDown) {
  const float step = AShiftDown ? 15.0F : 90.0F;
  const float tolerance = AShiftDown ? 7.5F : 3.0F;
  float angle = NormalizeAngle(AAngle);
  for (float base = 0; base <= 360.0F; base += step) angle = CalculateSnap(tolerance, base, angle);
  return NormalizeAngle(angle);
}

float TdxRichEditRectangularObjectRotateMouseHandlerState::PointerAngle(int32_t ADx, int32_t ADy) {
  double a;
  if (ADy != 0)
    a = std::atan(static_cast<double>(ADx) / static_cast<double>(ADy)) * 57.295779513082320877;
  else
    a = ADx < 0 ? -90.0 : 90.0;
  if (ADy > 0) a += 180.0;
  if (std::fabs(a) == 90.0) a = -a;
  return static_cast<float>(a);
}

void TdxRichEditRectangularObjectRotateMouseHandlerState::CalculateObjectActualBounds(
    const TPoint& ALogicalPoint) {
  const TPoint withOffset{ALogicalPoint.X + InitialOffset().X, ALogicalPoint.Y + InitialOffset().Y};
  SetObjectActualBounds(HotZone().CreateValidBoxBounds(InitialActualSizeBounds(), withOffset));
  const TPoint p = TransformPoint(HotZone().HitTestTransform(), ALogicalPoint);
  const TRect& bounds = ObjectActualBounds();
  const int32_t dx = p.X - bounds.Left - (bounds.Right - bounds.Left) / 2;
  const int32_t dy = p.Y - bounds.Top - (bounds.Bottom - bounds.Top) / 2;
  if (dx == 0 && dy == 0) {
    SetRotationAngle(FInitialRotationAngle);
    return;
  }
  SetRotationAngle(SnapAngle(FInitialRotationAngle - PointerAngle(dx, dy), IsKeyPressed(TdxVkShift)));
}

void TdxRichEditRectangularObjectRotateMouseHandlerState::AfterApplyChanges(TdxDocumentModel& AModel) {
  auto* pieceTable = static_cast<TdxPieceTable*>(HotZone().PieceTable());
  const TdxDocumentModelPosition position =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, HotZone().LogStart());
  auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(pieceTable->Runs()->GetItem(position.RunIndex()));
  if (!anchor || !anchor->Shape() || !AModel.UnitConverter()) return;
  anchor->Shape()->SetRotation(AModel.UnitConverter()->DegreeToModelUnits(RotationAngle()));
}
