#include "spreadsheet/view/SpreadSheetContainerDragAndDrop.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

namespace {

constexpr uint8_t kTranslucent = 150;

int32_t RoundToEven(double AValue) { return static_cast<int32_t>(std::nearbyint(AValue)); }

bool MovesLeftEdge(TdxSpreadSheetSizingMarker M) {
  using S = TdxSpreadSheetSizingMarker;
  return M == S::smLeft || M == S::smTopLeft || M == S::smBottomLeft;
}
bool MovesRightEdge(TdxSpreadSheetSizingMarker M) {
  using S = TdxSpreadSheetSizingMarker;
  return M == S::smRight || M == S::smTopRight || M == S::smBottomRight;
}
bool MovesTopEdge(TdxSpreadSheetSizingMarker M) {
  using S = TdxSpreadSheetSizingMarker;
  return M == S::smTop || M == S::smTopLeft || M == S::smTopRight;
}
bool MovesBottomEdge(TdxSpreadSheetSizingMarker M) {
  using S = TdxSpreadSheetSizingMarker;
  return M == S::smBottom || M == S::smBottomLeft || M == S::smBottomRight;
}
bool IsCorner(TdxSpreadSheetSizingMarker M) {
  return (MovesLeftEdge(M) || MovesRightEdge(M)) && (MovesTopEdge(M) || MovesBottomEdge(M));
}

TRectF NormalizeRect(const TRectF& R) {
  return {std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
          std::max(R.Top, R.Bottom)};
}

}  // namespace

// --- TdxSpreadSheetContainerCustomDragAndDropObject ------------------------------------------

TdxSpreadSheetContainerCustomDragAndDropObject::TdxSpreadSheetContainerCustomDragAndDropObject(
    TdxSpreadSheetControl* AControl, TdxSpreadSheetContainerViewInfo* AViewInfo, const TPoint& APoint)
    : FControl(AControl), FLayout(AViewInfo->ViewInfo()), FViewInfo(AViewInfo), FLastPoint(APoint) {
  // The pane pressed in keeps the drag's points where the object is drawn in it: a pane shows
  // the layout shifted by its origin.
  if (FLayout != nullptr) {
    const int32_t zoom = std::max(FLayout->ActualZoomFactor(), 1);
    FPaneOrigin = FLayout->HitTestArea({APoint.X * 100 / zoom, APoint.Y * 100 / zoom});
  }
  FCapturePoint = ToLayout(APoint);
  const TRect& bounds = FViewInfo->Bounds();
  FBounds = ViewToContent(bounds);
  FPivotPoint = {static_cast<int32_t>(std::floor((bounds.Left + bounds.Right) / 2.0)),
                 static_cast<int32_t>(std::floor((bounds.Top + bounds.Bottom) / 2.0))};
}

TPointF TdxSpreadSheetContainerCustomDragAndDropObject::ToLayout(const TPoint& AClient) const {
  const int32_t zoom = FLayout != nullptr ? std::max(FLayout->ActualZoomFactor(), 1) : 100;
  // Cut toward zero as the controllers bring their points to the layout.
  return {static_cast<float>(AClient.X * 100 / zoom + FPaneOrigin.X),
          static_cast<float>(AClient.Y * 100 / zoom + FPaneOrigin.Y)};
}

TPoint TdxSpreadSheetContainerCustomDragAndDropObject::ContentOrigin() const {
  return FLayout != nullptr ? FLayout->ContentOrigin() : TPoint{0, 0};
}

bool TdxSpreadSheetContainerCustomDragAndDropObject::IsRightToLeft() const {
  return FLayout != nullptr && FLayout->IsRightToLeftLayout();
}

TRect TdxSpreadSheetContainerCustomDragAndDropObject::ViewToContent(const TRect& AViewRect) const {
  const TPoint origin = ContentOrigin();
  const TRect r = FLayout != nullptr ? FLayout->MirrorRect(AViewRect) : AViewRect;
  return dxOffsetRect(r, origin.X, origin.Y);
}

TRect TdxSpreadSheetContainerCustomDragAndDropObject::ContentToView(const TRect& AContentRect) const {
  const TPoint origin = ContentOrigin();
  const TRect r = dxOffsetRect(AContentRect, -origin.X, -origin.Y);
  return FLayout != nullptr ? FLayout->MirrorRect(r) : r;
}

void TdxSpreadSheetContainerCustomDragAndDropObject::BeginDragAndDrop() { FViewInfo->SetIsDragging(true); }

void TdxSpreadSheetContainerCustomDragAndDropObject::DragAndDrop(const TPoint& APoint, bool& AAccepted) {
  AAccepted = true;
  if (FEnded) return;
  FLastPoint = APoint;
  FViewInfo->Invalidate();
  DoDragAndDrop(ToLayout(APoint));
  FViewInfo->Invalidate();
}

void TdxSpreadSheetContainerCustomDragAndDropObject::Repeat() {
  bool accepted = false;
  DragAndDrop(FLastPoint, accepted);
}

void TdxSpreadSheetContainerCustomDragAndDropObject::EndDragAndDrop(bool AAccepted) { CommonEnd(AAccepted); }

bool TdxSpreadSheetContainerCustomDragAndDropObject::GetSnapOffsets(const TPoint& APoint,
                                                                    TPoint& AOffsets) const {
  if (FLayout == nullptr) return false;
  const TPoint origin = ContentOrigin();
  int32_t row = -1, column = -1;
  const TPoint view = FLayout->MirrorPoint({APoint.X - origin.X, APoint.Y - origin.Y});
  if (!FLayout->GetCellAtPoint(view, row, column, /*AClamp=*/false, /*ACheck=*/false) || row < 0 ||
      column < 0)
    return false;
  const TRect cell = ViewToContent(FLayout->GetCellBounds(row, column));
  const double cx = (cell.Left + cell.Right) / 2.0, cy = (cell.Top + cell.Bottom) / 2.0;
  AOffsets = {(APoint.X > cx ? cell.Right : cell.Left) - APoint.X,
              (APoint.Y > cy ? cell.Bottom : cell.Top) - APoint.Y};
  return true;
}

void TdxSpreadSheetContainerCustomDragAndDropObject::PlaceBounds(const TRect& AContentRect) {
  const TRect checked = Container().Calculator().CheckBounds(AContentRect);
  const TRect view = ContentToView(checked);
  FViewInfo->SetBounds(view, FLayout != nullptr ? FLayout->CellsArea() : dxUnboundedRect);
  FViewInfo->Calculate();
}

void TdxSpreadSheetContainerCustomDragAndDropObject::ApplyBounds() {
  Container().Calculator().UpdateAnchors(ViewToContent(FViewInfo->Bounds()));
}

void TdxSpreadSheetContainerCustomDragAndDropObject::CommonEnd(bool AAccepted) {
  if (FEnded) return;
  FEnded = true;
  if (AAccepted && ViewToContent(FViewInfo->Bounds()) != FBounds) {
    TdxSpreadSheetContainer& container = Container();
    container.BeginChanging();
    platform::TryFinally([&] { ApplyBounds(); }, [&] { container.EndChanging(); });
  }
  FViewInfo->SetAlpha(255);
  FViewInfo->SetIsDragging(false);
  if (FLayout != nullptr) FLayout->SetIsDirty(true);
  if (FControl != nullptr) FControl->Invalidate();
}

// --- TdxSpreadSheetContainerMoveDragAndDropObject --------------------------------------------

TdxSpreadSheetContainerMoveDragAndDropObject::~TdxSpreadSheetContainerMoveDragAndDropObject() {
  // A drag dropped without an end takes its clone away again, and records nothing.
  if (!FEnded && FCloneDrag) SetMoveClone(false);
  CloseAction(true);
}

void TdxSpreadSheetContainerMoveDragAndDropObject::BeginDragAndDrop() {
  TdxSpreadSheetTableView* sheet = Container().Parent();
  TdxSpreadSheetHistory* history = sheet != nullptr ? sheet->GetHistory() : nullptr;
  if (!FIsCloneDrag && FHistory == nullptr && history != nullptr && history->CanAddCommand()) {
    history->BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryChangeContainerAction>);
    FHistory = history;
  }
  TdxSpreadSheetContainerCustomDragAndDropObject::BeginDragAndDrop();
}

void TdxSpreadSheetContainerMoveDragAndDropObject::CloseAction(bool ACanceled) {
  TdxSpreadSheetHistory* history = FHistory;
  FHistory = nullptr;
  if (history != nullptr) history->EndAction(ACanceled);
}

void TdxSpreadSheetContainerMoveDragAndDropObject::SetMoveClone(bool AValue) {
  if (AValue == (FClone != nullptr)) return;
  TdxSpreadSheetTableView* sheet = Container().Parent();
  if (sheet == nullptr || FLayout == nullptr) return;
  if (AValue) {
    TdxSpreadSheetContainer* clone = sheet->Containers().Add(Container().ClassType());
    clone->Assign(Container());
    FClone = clone;
    // The original goes back to where it was; the copy is what moves now.
    PlaceBounds(FBounds);
    // The clone's view info must exist before its drag takes it: lay the sheet out again.
    FLayout->SetIsDirty(true);
    FLayout->Validate();
    TdxSpreadSheetContainerViewInfo* cloneInfo = FLayout->Containers().FindOrCreate(clone);
    if (cloneInfo == nullptr) {
      // Nothing to show it with (the sheet is not this layout's): no copy then.
      sheet->Containers().Delete(clone);
      FClone = nullptr;
      return;
    }
    FCloneDrag =
        std::make_unique<TdxSpreadSheetContainerMoveDragAndDropObject>(FControl, cloneInfo, FLastPoint);
    FCloneDrag->FIsCloneDrag = true;
    FCloneDrag->FCapturePoint = FCapturePoint;
    FCloneDrag->FPaneOrigin = FPaneOrigin;
    FCloneDrag->FBounds = FBounds;
    FCloneDrag->SetShiftState(FShift);
    FCloneDrag->BeginDragAndDrop();
    cloneInfo->SetAlpha(kTranslucent);
  } else {
    std::unique_ptr<TdxSpreadSheetContainerMoveDragAndDropObject> drag = std::move(FCloneDrag);
    TdxSpreadSheetContainer* clone = FClone;
    FClone = nullptr;
    if (drag) drag->CommonEnd(false);
    sheet->Containers().Delete(clone);
    FLayout->SetIsDirty(true);
    if (FControl != nullptr) FControl->Invalidate();
  }
}

void TdxSpreadSheetContainerMoveDragAndDropObject::DoDragAndDrop(const TPointF& APoint) {
  SetMoveClone(Ctrl() && Container().CanClone());
  if (FCloneDrag) {
    FCloneDrag->SetShiftState(FShift);
    FCloneDrag->FLastPoint = FLastPoint;
    FCloneDrag->MoveStep(APoint);
  } else {
    MoveStep(APoint);
  }
}

void TdxSpreadSheetContainerMoveDragAndDropObject::MoveStep(const TPointF& APoint) {
  // The pointer moves on the screen; the sheet's coordinates run the other way when mirrored.
  const int32_t dx = RoundToEven(APoint.X - FCapturePoint.X) * (IsRightToLeft() ? -1 : 1);
  const int32_t dy = RoundToEven(APoint.Y - FCapturePoint.Y);
  TRect r = dxOffsetRect(FBounds, dx, dy);
  if (Alt()) {
    TPoint best{0, 0};
    bool hasX = false, hasY = false;
    for (const TPoint corner : {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}}) {
      TPoint offsets;
      if (!GetSnapOffsets(corner, offsets)) continue;
      if (!hasX || std::abs(offsets.X) < std::abs(best.X)) best.X = offsets.X, hasX = true;
      if (!hasY || std::abs(offsets.Y) < std::abs(best.Y)) best.Y = offsets.Y, hasY = true;
    }
    r = dxOffsetRect(r, best.X, best.Y);
  }
  if (Shift()) {
    // Only the larger of the two displacements of the centre stays; a tie moves across.
    const int32_t cx = (r.Left + r.Right) / 2 - (FBounds.Left + FBounds.Right) / 2;
    const int32_t cy = (r.Top + r.Bottom) / 2 - (FBounds.Top + FBounds.Bottom) / 2;
    if (std::abs(cx) >= std::abs(cy))
      r = dxOffsetRect(r, 0, -cy);
    else
      r = dxOffsetRect(r, -cx, 0);
  }
  PlaceBounds(r);
}

void TdxSpreadSheetContainerMoveDragAndDropObject::EndDragAndDrop(bool AAccepted) {
  if (FEnded) return;
  platform::TryFinally(
      [&] {
        if (FCloneDrag) {
          if (AAccepted) {
            std::unique_ptr<TdxSpreadSheetContainerMoveDragAndDropObject> drag = std::move(FCloneDrag);
            drag->CommonEnd(true);
            if (TdxSpreadSheetTableView* sheet = Container().Parent()) sheet->SetFocusedContainer(FClone);
            FClone = nullptr;
          } else {
            SetMoveClone(false);
          }
        }
        CommonEnd(AAccepted);
      },
      // A cancelled gesture made and dropped its copies only: nothing to keep.
      [&] { CloseAction(!AAccepted); });
}

// --- TdxSpreadSheetContainerResizeDragAndDropObject ------------------------------------------

TdxSpreadSheetContainerResizeDragAndDropObject::TdxSpreadSheetContainerResizeDragAndDropObject(
    TdxSpreadSheetControl* AControl, TdxSpreadSheetContainerViewInfo* AViewInfo, const TPoint& APoint,
    TdxSpreadSheetSizingMarker AMarker)
    : TdxSpreadSheetContainerCustomDragAndDropObject(AControl, AViewInfo, APoint), FMarker(AMarker) {
  FCapturePoint = FViewInfo->TransformMatrixInv().Transform(FCapturePoint);
  FStartRect = dxToRectF(FViewInfo->Bounds());
  if (TdxSpreadSheetContainerSelectionCellViewInfo* selection = FViewInfo->Selection()) {
    TdxSpreadSheetCustomHitTest hit;
    hit.SetHitObjectData(static_cast<int32_t>(AMarker));
    FCursor = selection->GetCursor(hit);
  }
}

void TdxSpreadSheetContainerResizeDragAndDropObject::BeginDragAndDrop() {
  FViewInfo->SetAlpha(kTranslucent);
  TdxSpreadSheetContainerCustomDragAndDropObject::BeginDragAndDrop();
}

TRectF TdxSpreadSheetContainerResizeDragAndDropObject::ResizedRect(float ADX, float ADY) const {
  TRectF r = FStartRect;
  const bool center = Ctrl();
  if (MovesRightEdge(FMarker)) {
    r.Right += ADX;
    if (center) r.Left -= ADX;
  }
  if (MovesLeftEdge(FMarker)) {
    r.Left += ADX;
    if (center) r.Right -= ADX;
  }
  if (MovesTopEdge(FMarker)) {
    r.Top += ADY;
    if (center) r.Bottom -= ADY;
  }
  if (MovesBottomEdge(FMarker)) {
    r.Bottom += ADY;
    if (center) r.Top -= ADY;
  }
  return r;
}

void TdxSpreadSheetContainerResizeDragAndDropObject::DoDragAndDrop(const TPointF& APoint) {
  using S = TdxSpreadSheetSizingMarker;
  const TPointF p = FViewInfo->TransformMatrixInv().Transform(APoint);
  float dx = p.X - FCapturePoint.X;
  float dy = p.Y - FCapturePoint.Y;
  if (Alt()) {
    const TRectF r = ResizedRect(dx, dy);
    TPointF corner{r.Left, r.Top};
    if (FMarker == S::smTop || FMarker == S::smTopRight)
      corner = {r.Right, r.Top};
    else if (FMarker == S::smRight || FMarker == S::smBottomRight)
      corner = {r.Right, r.Bottom};
    else if (FMarker == S::smBottom || FMarker == S::smBottomLeft)
      corner = {r.Left, r.Bottom};
    const TPoint origin = ContentOrigin();
    TPoint offsets;
    const int32_t x = FLayout != nullptr ? FLayout->MirrorX(RoundToEven(corner.X)) : RoundToEven(corner.X);
    if (GetSnapOffsets({x + origin.X, RoundToEven(corner.Y) + origin.Y}, offsets)) {
      if (IsRightToLeft()) offsets.X = -offsets.X;
      if (FMarker != S::smTop && FMarker != S::smBottom) dx += static_cast<float>(offsets.X);
      if (FMarker != S::smLeft && FMarker != S::smRight) dy += static_cast<float>(offsets.Y);
    }
  }
  const float width = FStartRect.Right - FStartRect.Left;
  const float height = FStartRect.Bottom - FStartRect.Top;
  if (IsCorner(FMarker) && Container().KeepAspectRatio() && width != 0 && height != 0) {
    const float k = height / width;
    const float c = FMarker == S::smTopRight || FMarker == S::smBottomLeft ? -1.0f : 1.0f;
    TRectF r = NormalizeRect(ResizedRect(dx, k * c * dx));
    const bool top = MovesTopEdge(FMarker);
    const float shift = FCapturePoint.Y - (top ? FStartRect.Top : FStartRect.Bottom);
    if (top)
      r.Top += shift;
    else
      r.Bottom += shift;
    const float y = FCapturePoint.Y + dy;
    if (y >= std::min(r.Top, r.Bottom) && y <= std::max(r.Top, r.Bottom))
      dy = k * c * dx;
    else
      dx = dy * c / k;
  }
  const TRectF r = ResizedRect(dx, dy);
  bool flipH = false, flipV = false;
  if (Container().IsTransformSupported()) {
    flipH = Container().Transform().FlipHorizontally() != (r.Right < r.Left);
    flipV = Container().Transform().FlipVertically() != (r.Bottom < r.Top);
  }
  FViewInfo->SetFlips(flipH, flipV);
  FViewInfo->SetContentBounds(NormalizeRect(r));
}

void TdxSpreadSheetContainerResizeDragAndDropObject::ApplyResize() {
  const TRectF content = FViewInfo->ContentBounds();
  const TdxSpreadSheetMatrix& matrix = FViewInfo->TransformMatrix();
  const TPoint origin = ContentOrigin();
  TPointF a = matrix.Transform({content.Left, content.Top});
  TPointF b = matrix.Transform({content.Right, content.Bottom});
  if (IsRightToLeft()) {
    const TRect& client = FLayout->RightToLeftClientBounds();
    const float axis = static_cast<float>(client.Left + client.Right);
    a.X = axis - a.X;
    b.X = axis - b.X;
  }
  a = {a.X + origin.X, a.Y + origin.Y};
  b = {b.X + origin.X, b.Y + origin.Y};
  // Turned back about their midpoint, the corners span the box that, turned about its own centre,
  // puts them where they are on the screen.
  TdxSpreadSheetMatrix back;
  back.RotateAt(-Container().Transform().RotationAngle(), {(a.X + b.X) / 2, (a.Y + b.Y) / 2});
  if (!Container().IsTransformSupported()) back.Reset();
  const TPointF p = back.Transform(a), q = back.Transform(b);
  const TRectF r = NormalizeRect({p.X, p.Y, q.X, q.Y});
  PlaceBounds({RoundToEven(r.Left), RoundToEven(r.Top), RoundToEven(r.Right), RoundToEven(r.Bottom)});
}

void TdxSpreadSheetContainerResizeDragAndDropObject::EndDragAndDrop(bool AAccepted) {
  if (FEnded) return;
  TdxSpreadSheetContainer& container = Container();
  const bool flipsChanged = container.IsTransformSupported() &&
                            (FViewInfo->FlipHorz() != container.Transform().FlipHorizontally() ||
                             FViewInfo->FlipVert() != container.Transform().FlipVertically());
  const bool sized = FViewInfo->ContentBounds() != dxToRectF(FViewInfo->Bounds());
  if (!AAccepted || (!flipsChanged && !sized)) {
    CommonEnd(false);
    return;
  }
  container.BeginChanging();
  platform::TryFinally(
      [&] {
        if (container.IsTransformSupported()) {
          container.Transform().SetFlipHorizontally(FViewInfo->FlipHorz());
          container.Transform().SetFlipVertically(FViewInfo->FlipVert());
        }
        ApplyResize();
        ApplyBounds();
        CommonEnd(true);
      },
      [&] { container.EndChanging(); });
}

// --- TdxSpreadSheetContainerRotateDragAndDropObject ------------------------------------------

void TdxSpreadSheetContainerRotateDragAndDropObject::BeginDragAndDrop() {
  FCapturePoint = FViewInfo->TransformMatrixInv().Transform(FCapturePoint);
  FViewInfo->SetAlpha(kTranslucent);
  TdxSpreadSheetContainerCustomDragAndDropObject::BeginDragAndDrop();
}

void TdxSpreadSheetContainerRotateDragAndDropObject::DoDragAndDrop(const TPointF& APoint) {
  const double ux = FCapturePoint.X - FPivotPoint.X, uy = FCapturePoint.Y - FPivotPoint.Y;
  const double vx = APoint.X - FPivotPoint.X, vy = APoint.Y - FPivotPoint.Y;
  const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
  if (lengths == 0) return;
  const double cosine = std::clamp((ux * vx + uy * vy) / lengths, -1.0, 1.0);
  double angle = cosine == 1 ? 0 : std::acos(cosine) * 180 / std::numbers::pi;
  if (APoint.X < FCapturePoint.X) angle = -angle;
  if (Shift()) angle = std::nearbyint(angle / 15) * 15;
  FViewInfo->SetRotationAngle(angle);
}

void TdxSpreadSheetContainerRotateDragAndDropObject::EndDragAndDrop(bool AAccepted) {
  if (FEnded) return;
  TdxSpreadSheetContainer& container = Container();
  // The screen's angle of a mirrored sheet is the object's turned the other way.
  const double angle = FViewInfo->RotationAngle() * (IsRightToLeft() ? -1 : 1);
  if (!AAccepted || angle == container.Transform().RotationAngle()) {
    CommonEnd(false);
    return;
  }
  container.BeginChanging();
  platform::TryFinally(
      [&] {
        container.Transform().SetRotationAngle(angle);
        // The turned object must still lie inside the sheet.
        PlaceBounds(FBounds);
        ApplyBounds();
        CommonEnd(true);
      },
      [&] { container.EndChanging(); });
}

// --- Choosing the drag -----------------------------------------------------------------------

std::unique_ptr<TdxSpreadSheetContainerCustomDragAndDropObject> dxSpreadSheetCreateContainerDragAndDropObject(
    TdxSpreadSheetControl* AControl, TdxSpreadSheetCustomHitTest& AHitTest) {
  if (AHitTest.GetHitCode(dxSpreadSheetHitCode::HitAtContainerSelection)) {
    auto* selection = dynamic_cast<TdxSpreadSheetContainerSelectionCellViewInfo*>(AHitTest.HitObject());
    if (selection == nullptr) return nullptr;
    TdxSpreadSheetContainerViewInfo* viewInfo = &selection->ContainerViewInfo();
    const int32_t data = AHitTest.HitObjectData();
    if (data == -1) {
      if (!viewInfo->Container().CanRotate()) return nullptr;
      return std::make_unique<TdxSpreadSheetContainerRotateDragAndDropObject>(AControl, viewInfo,
                                                                              AHitTest.HitPoint());
    }
    if (data < 0 || data > 7 || !viewInfo->Container().CanResize()) return nullptr;
    return std::make_unique<TdxSpreadSheetContainerResizeDragAndDropObject>(
        AControl, viewInfo, AHitTest.HitPoint(), static_cast<TdxSpreadSheetSizingMarker>(data));
  }
  if (AHitTest.GetHitCode(dxSpreadSheetHitCode::HitAtContainer)) {
    auto* viewInfo = dynamic_cast<TdxSpreadSheetContainerViewInfo*>(AHitTest.HitObject());
    if (viewInfo == nullptr || !viewInfo->Container().CanMove()) return nullptr;
    return std::make_unique<TdxSpreadSheetContainerMoveDragAndDropObject>(AControl, viewInfo,
                                                                          AHitTest.HitPoint());
  }
  return nullptr;
}
