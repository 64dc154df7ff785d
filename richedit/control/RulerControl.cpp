#include "richedit/control/RulerControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Math.h"
#include "richedit/view/Command.h"

namespace {

int32_t RulerRound(double AValue) { return static_cast<int32_t>(platform::RoundHalfEven(AValue)); }

}  // namespace

// TdxRulerControlBase

TdxRulerControlBase::TdxRulerControlBase(IdxRulerControlOwner* AOwner, float ADpiX, float ADpiY)
    : FOwner(AOwner), FDpiX(ADpiX), FDpiY(ADpiY) {}

TdxRulerControlBase::~TdxRulerControlBase() = default;

void TdxRulerControlBase::Initialize() {
  FMouseController = std::make_unique<TdxRulerMouseController>(this);
  FCaretPlace = FOwner->CaretPlace();
  ReplaceViewInfo(CreateViewInfo());
  FViewInfo->Calculate();
}

float TdxRulerControlBase::ZoomFactor() const {
  return FOwner->ZoomFactor() * static_cast<float>(FScaleNumerator) / static_cast<float>(FScaleDenominator);
}

void TdxRulerControlBase::SetScaleFactor(int32_t ANumerator, int32_t ADenominator) {
  if (ANumerator <= 0 || ADenominator <= 0) return;
  FScaleNumerator = ANumerator;
  FScaleDenominator = ADenominator;
  UpdateViewInfo();
}

int32_t TdxRulerControlBase::ScaleValue(int32_t APixels) const {
  return platform::MulDiv(APixels, FScaleNumerator, FScaleDenominator);
}

int32_t TdxRulerControlBase::LayoutUnitsToPixelsX(int32_t AValue) const {
  return RulerRound(FOwner->LayoutUnitsToPixelsF(static_cast<float>(AValue), FDpiX));
}
int32_t TdxRulerControlBase::LayoutUnitsToPixelsY(int32_t AValue) const {
  return RulerRound(FOwner->LayoutUnitsToPixelsF(static_cast<float>(AValue), FDpiY));
}
float TdxRulerControlBase::LayoutUnitsToPixelsXF(float AValue) const {
  return FOwner->LayoutUnitsToPixelsF(AValue, FDpiX);
}
float TdxRulerControlBase::LayoutUnitsToPixelsYF(float AValue) const {
  return FOwner->LayoutUnitsToPixelsF(AValue, FDpiY);
}
int32_t TdxRulerControlBase::PixelsToLayoutUnitsX(int32_t AValue) const {
  return RulerRound(FOwner->PixelsToLayoutUnitsF(static_cast<float>(AValue), FDpiX));
}
int32_t TdxRulerControlBase::PixelsToLayoutUnitsY(int32_t AValue) const {
  return RulerRound(FOwner->PixelsToLayoutUnitsF(static_cast<float>(AValue), FDpiY));
}

TRect TdxRulerControlBase::LayoutUnitsToPixels(const TRect& ARect) const {
  return {LayoutUnitsToPixelsX(ARect.Left), LayoutUnitsToPixelsY(ARect.Top),
          LayoutUnitsToPixelsX(ARect.Right), LayoutUnitsToPixelsY(ARect.Bottom)};
}

TRectF TdxRulerControlBase::LayoutUnitsToPixels(const TRectF& ARect) const {
  return {LayoutUnitsToPixelsXF(ARect.Left), LayoutUnitsToPixelsYF(ARect.Top),
          LayoutUnitsToPixelsXF(ARect.Right), LayoutUnitsToPixelsYF(ARect.Bottom)};
}

TRect TdxRulerControlBase::PixelsToLayoutUnits(const TRect& ARect) const {
  return {PixelsToLayoutUnitsX(ARect.Left), PixelsToLayoutUnitsY(ARect.Top),
          PixelsToLayoutUnitsX(ARect.Right), PixelsToLayoutUnitsY(ARect.Bottom)};
}

TSize TdxRulerControlBase::PixelsToLayoutUnitsSize(const TSize& ASize) const {
  return {PixelsToLayoutUnitsX(ASize.cx), PixelsToLayoutUnitsY(ASize.cy)};
}

void TdxRulerControlBase::UpdateViewInfo() {
  const TdxRulerCaretPlace place = FOwner->CaretPlace();
  // An unresolved caret keeps the previous geometry.
  if (place.Resolved) {
    FCaretPlace = place;
    if (FRulerVisible) {
      ReplaceViewInfo(CreateViewInfo());
      FViewInfo->Calculate();
    }
  }
  Invalidate();
}

void TdxRulerControlBase::ReplaceViewInfo(std::unique_ptr<TdxRulerViewInfoBase> AViewInfo) {
  if (FViewInfo && FViewInfo != AViewInfo) FDirtyViewInfos.push_back(std::move(FViewInfo));
  FViewInfo = std::move(AViewInfo);
}

void TdxRulerControlBase::SetViewInfo(std::unique_ptr<TdxRulerViewInfoBase> AViewInfo) {
  ReplaceViewInfo(std::move(AViewInfo));
  FViewInfo->Calculate();
}

std::unique_ptr<TdxControlCommand> TdxRulerControlBase::CreateRoleCommand(TdxControlCommandRole ARole) const {
  return TdxControlCommandRegistry::CreateRoleCommand(ARole, FOwner->RichEditControl());
}

bool TdxRulerControlBase::ExecuteRoleCommand(TdxControlCommandRole ARole,
                                             const std::function<void(TdxControlCommand&)>& AConfigure) {
  std::unique_ptr<TdxControlCommand> command = CreateRoleCommand(ARole);
  if (!command) return false;
  if (AConfigure) AConfigure(*command);
  command->Execute();
  return true;
}

void TdxRulerControlBase::MouseDown(const TdxRulerMouseEventArgs& AArgs, bool ADoubleClick) {
  if (AArgs.Button != TdxRulerMouseButton::Middle && FOwner->CaretPlace().Resolved)
    FMouseController->MouseDown(AArgs, ADoubleClick);
  FreeDirtyViewInfos();
}

void TdxRulerControlBase::MouseMove(const TdxRulerMouseEventArgs& AArgs) {
  if (FCaretPlace.Resolved) FMouseController->MouseMove(AArgs);
}

void TdxRulerControlBase::MouseUp(const TdxRulerMouseEventArgs& AArgs) {
  if (FOwner->CaretPlace().Resolved)
    FMouseController->MouseUp(AArgs);
  else if (AArgs.Button == TdxRulerMouseButton::Left)
    FMouseController->DoCancelMode();
  FreeDirtyViewInfos();
}

bool TdxRulerControlBase::KeyDown(int32_t AKey) {
  const bool handled = FMouseController->KeyDown(AKey);
  FreeDirtyViewInfos();
  return handled;
}

void TdxRulerControlBase::CancelMode() {
  FMouseController->DoCancelMode();
  FreeDirtyViewInfos();
}

// TdxHorizontalRulerControl

TdxHorizontalRulerControl::TdxHorizontalRulerControl(IdxRulerControlOwner* AOwner, float ADpiX, float ADpiY)
    : TdxRulerControlBase(AOwner, ADpiX, ADpiY) {
  FOrientation = std::make_unique<TdxHorizontalOrientation>();
  Initialize();
}

TdxHorizontalRulerViewInfo* TdxHorizontalRulerControl::HorizontalViewInfo() const {
  return static_cast<TdxHorizontalRulerViewInfo*>(FViewInfo.get());
}

int32_t TdxHorizontalRulerControl::GetHorizontalRulerHeight() const {
  if (!FViewInfo) return 0;
  return LayoutUnitsToPixelsY(PaddingTop() + PaddingBottom()) + FViewInfo->DisplayClientBounds().Height();
}

TPoint TdxHorizontalRulerControl::GetPhysicalPoint(const TPoint& APixels) const {
  return {PixelsToLayoutUnitsX(APixels.X) - FOwner->ViewBoundsOrigin().X, PixelsToLayoutUnitsY(APixels.Y)};
}

bool TdxHorizontalRulerControl::NeedsUpdate() {
  const TdxRulerCaretPlace place = FOwner->CaretPlace();
  if (!place.Resolved) return false;
  if (place.PageIndex != FPageIndex) {
    FPageIndex = place.PageIndex;
    return true;
  }
  if (place.ColumnIndex != FColumnIndex) {
    FColumnIndex = place.ColumnIndex;
    return true;
  }
  if (place.ParagraphIndex != FParagraphIndex) {
    FParagraphIndex = place.ParagraphIndex;
    return true;
  }
  return false;
}

std::unique_ptr<TdxHorizontalRulerViewInfo> TdxHorizontalRulerControl::CreateViewInfoCore(
    TdxRulerSectionProperties ASectionProperties, bool AIsMainPieceTable) {
  const int32_t activeArea =
      AIsMainPieceTable && FCaretPlace.Resolved ? std::max(0, FCaretPlace.ColumnIndex) : 0;
  return std::make_unique<TdxHorizontalRulerViewInfo>(
      this, std::move(ASectionProperties), AIsMainPieceTable, FOwner->RulerParagraph(), activeArea,
      FCaretPlace.HasTableCell ? &FCaretPlace.Table : nullptr);
}

std::unique_ptr<TdxRulerViewInfoBase> TdxHorizontalRulerControl::CreateViewInfo() {
  return CreateViewInfoCore(FOwner->RulerSection(), FCaretPlace.IsMainPieceTable);
}

TSize TdxHorizontalRulerControl::CalculateHotZoneSize(const TdxRulerHotZone& AHotZone) const {
  TSize pixels{ScaleValue(16), ScaleValue(16)};
  switch (AHotZone.Kind()) {
    case TdxRulerHotZoneKind::LeftTab:
    case TdxRulerHotZoneKind::RightTab:
    case TdxRulerHotZoneKind::CenterTab:
    case TdxRulerHotZoneKind::DecimalTab: {
      const int32_t clientHeight = FViewInfo ? FViewInfo->ClientBounds().Height() : 0;
      const int32_t c = std::max(ScaleValue(6), LayoutUnitsToPixelsX(RulerRound(clientHeight * 2.0 / 5)));
      pixels = {2 * c, c};
      break;
    }
    case TdxRulerHotZoneKind::LeftIndent:
    case TdxRulerHotZoneKind::RightIndent:
    case TdxRulerHotZoneKind::FirstLineIndent:
      pixels = {ScaleValue(9), ScaleValue(11)};
      break;
    case TdxRulerHotZoneKind::LeftBottom:
      pixels = {ScaleValue(9), ScaleValue(6)};
      break;
    case TdxRulerHotZoneKind::TableLeftBorder:
    case TdxRulerHotZoneKind::TableBorder:
      pixels = {ScaleValue(7), ScaleValue(12)};
      break;
    default:
      break;
  }
  return PixelsToLayoutUnitsSize(pixels);
}

TSize TdxHorizontalRulerControl::GetTabTypeToggleActiveAreaSize() const {
  return {ScaleValue(14), ScaleValue(14)};
}

TRect TdxHorizontalRulerControl::CalculateTabTypeToggleBackgroundBounds() const {
  const int32_t height = FControlBounds.Height();
  return {0, 0, height, height};
}

// TdxVerticalRulerControl

TdxVerticalRulerControl::TdxVerticalRulerControl(IdxRulerControlOwner* AOwner, float ADpiX, float ADpiY)
    : TdxRulerControlBase(AOwner, ADpiX, ADpiY) {
  FOrientation = std::make_unique<TdxVerticalOrientation>();
  Initialize();
}

TdxVerticalRulerViewInfo* TdxVerticalRulerControl::VerticalViewInfo() const {
  return static_cast<TdxVerticalRulerViewInfo*>(FViewInfo.get());
}

int32_t TdxVerticalRulerControl::GetVerticalRulerWidth() const {
  if (!FViewInfo) return 0;
  return LayoutUnitsToPixelsX(CalculateTotalRulerSize(FViewInfo->TextSize().cy));
}

TPoint TdxVerticalRulerControl::GetPhysicalPoint(const TPoint& APixels) const {
  return {PixelsToLayoutUnitsX(APixels.X), PixelsToLayoutUnitsY(APixels.Y) - FOwner->ViewBoundsOrigin().Y};
}

bool TdxVerticalRulerControl::NeedsUpdate() {
  const TdxRulerCaretPlace place = FOwner->CaretPlace();
  if (!place.Resolved) return false;
  // Into, out of or across tables on one page the row markers change.
  std::vector<int32_t> rows;
  if (place.HasTableCell) rows = place.Table.RowAnchorPositions;
  if (place.PageIndex == FPageIndex && rows == FTableRows) return false;
  FPageIndex = place.PageIndex;
  FTableRows = std::move(rows);
  return true;
}

std::unique_ptr<TdxRulerViewInfoBase> TdxVerticalRulerControl::CreateViewInfo() {
  return std::make_unique<TdxVerticalRulerViewInfo>(this, FOwner->RulerSection(),
                                                    FCaretPlace.IsMainPieceTable,
                                                    FCaretPlace.HasTableCell ? &FCaretPlace.Table : nullptr);
}

// TdxRulerMouseController

bool TdxRulerMouseController::IsEditable() const { return FControl->Owner()->IsEditable(); }

TPoint TdxRulerMouseController::ConvertMouseEventArgs(const TPoint& APixels) const {
  const TPoint p = FControl->GetPhysicalPoint(APixels);
  if (dynamic_cast<const TdxHorizontalOrientation*>(&Orientation())) return p;
  // The vertical ruler measures from the caret page's top.
  return {p.X, p.Y - FControl->CaretPlace().PageClientBounds.Top};
}

int32_t TdxRulerMouseController::SnapToTickmark(int32_t APosition) const {
  const TdxRulerViewInfoBase* viewInfo = FControl->ViewInfo();
  if (!viewInfo) return APosition;
  const auto& tickmarks = viewInfo->RulerTickmarks();
  const TdxOrientation& orientation = Orientation();
  const auto position = static_cast<float>(APosition);
  size_t low = 0;
  size_t high = tickmarks.size();
  // Binary search: a tickmark "equals" the position when the position lies within it.
  while (low < high) {
    const size_t middle = (low + high) / 2;
    const TRectF& bounds = tickmarks[middle]->Bounds();
    if (orientation.GetNearPrimaryCoordinate(bounds) > position)
      high = middle;
    else if (orientation.GetFarPrimaryCoordinate(bounds) < position)
      low = middle + 1;
    else {
      low = middle;
      high = middle;
      break;
    }
  }
  size_t index = low;
  const bool found = index < tickmarks.size() &&
                     orientation.GetNearPrimaryCoordinate(tickmarks[index]->Bounds()) <= position &&
                     position <= orientation.GetFarPrimaryCoordinate(tickmarks[index]->Bounds());
  if (!found) {
    if (index == 0 || index >= tickmarks.size()) return APosition;
    const float toNext = orientation.GetNearPrimaryCoordinate(tickmarks[index]->Bounds()) - position;
    const float toPrevious = position - orientation.GetFarPrimaryCoordinate(tickmarks[index - 1]->Bounds());
    if (toNext >= toPrevious) index = index - 1;
  }
  const TRectF& bounds = tickmarks[index]->Bounds();
  return static_cast<int32_t>(std::trunc(orientation.GetNearPrimaryCoordinate(bounds) +
                                         orientation.GetPrimaryCoordinateExtent(bounds) / 2));
}

TdxRulerHotZone* TdxRulerMouseController::HitTest(const TPoint& APosition) const {
  TdxRulerViewInfoBase* viewInfo = FControl->ViewInfo();
  if (!viewInfo) return nullptr;
  auto& zones = viewInfo->HotZones();
  for (size_t i = zones.size(); i-- > 0;) {
    const TRect& bounds = zones[i]->Bounds();
    if (bounds.Left <= APosition.X && APosition.X < bounds.Right && bounds.Top <= APosition.Y &&
        APosition.Y < bounds.Bottom)
      return zones[i].get();
  }
  return nullptr;
}

int32_t TdxRulerMouseController::GetActiveAreaPosition(const TPoint& APosition) const {
  const TdxRulerViewInfoBase* viewInfo = FControl->ViewInfo();
  if (!viewInfo || viewInfo->ActiveAreaCollection().empty()) return -1;
  const TRectF& area = viewInfo->CurrentActiveArea();
  const TRect rounded{RulerRound(area.Left), RulerRound(area.Top), RulerRound(area.Right),
                      RulerRound(area.Bottom)};
  if (!(rounded.Left <= APosition.X && APosition.X < rounded.Right && rounded.Top <= APosition.Y &&
        APosition.Y < rounded.Bottom))
    return -1;
  return static_cast<int32_t>(std::trunc(Orientation().GetNearPrimaryCoordinate(area)));
}

std::shared_ptr<TdxRulerHotZone> TdxRulerMouseController::CreateNewHotZone(const TPoint& APosition,
                                                                           bool AAlt) {
  auto* control = dynamic_cast<TdxHorizontalRulerControl*>(FControl);
  if (!control || GetActiveAreaPosition(APosition) < 0) return nullptr;
  TdxHorizontalRulerViewInfo* viewInfo = control->HorizontalViewInfo();
  TdxTabTypeToggleHotZone* toggle = viewInfo->TabTypeToggleHotZone();
  TdxRulerHotZone* current = toggle ? toggle->HotZone() : nullptr;
  if (!current) return nullptr;
  const int32_t x = GetSnappedPosition(Orientation().GetPrimaryCoordinate(APosition), AAlt);
  std::shared_ptr<TdxRulerHotZone> zone = current->Clone();
  zone->SetNewValue(viewInfo->GetRulerModelPosition(x - viewInfo->CellIndent()));
  zone->SetIsNew(true);
  viewInfo->HotZones().push_back(zone);
  return zone;
}

void TdxRulerMouseController::BeginDrag(std::shared_ptr<TdxRulerHotZone> AHotZone, const TPoint& APosition) {
  FHotZone = std::move(AHotZone);
  FPoint = APosition;
  FState = TState::BeginDrag;
}

void TdxRulerMouseController::MouseDown(const TdxRulerMouseEventArgs& AArgs, bool ADoubleClick) {
  if (auto* control = dynamic_cast<TdxHorizontalRulerControl*>(FControl); control && !ADoubleClick) {
    TdxTabTypeToggleHotZone* toggle = control->HorizontalViewInfo()->TabTypeToggleHotZone();
    if (toggle) {
      const TRect& bounds = toggle->DisplayBounds();
      if (bounds.Left <= AArgs.Position.X && AArgs.Position.X < bounds.Right &&
          bounds.Top <= AArgs.Position.Y && AArgs.Position.Y < bounds.Bottom) {
        toggle->Commit(AArgs.Position);
        FControl->Invalidate();
        return;
      }
    }
  }
  if (FState != TState::Default) return;
  if (!IsEditable()) return;
  const TPoint position = ConvertMouseEventArgs(AArgs.Position);
  if (ADoubleClick) {
    TdxRulerHotZone* zone = HitTest(position);
    if (zone && zone->Enabled() && zone->CanEdit()) {
      zone->OnMouseDoubleClick();
      FControl->Reset();
    }
    return;
  }
  std::shared_ptr<TdxRulerHotZone> zone;
  if (TdxRulerHotZone* hit = HitTest(position))
    zone = hit->shared_from_this();
  else
    zone = CreateNewHotZone(position, AArgs.Alt);
  const bool left = AArgs.Button == TdxRulerMouseButton::Left;
  const bool right = AArgs.Button == TdxRulerMouseButton::Right;
  if (zone && zone->Enabled() && zone->CanEdit() && zone->CanActivate(left, right)) {
    FPressPixels = AArgs.Position;
    zone->Activate(*this, position);
    FControl->Invalidate();
    if (!left && FState == TState::BeginDrag) {
      // Another button commits at once: a right click re-inserts a tab where it is.
      std::shared_ptr<TdxRulerHotZone> pressed = FHotZone;
      SwitchToDefaultState();
      pressed->Commit(position);
    }
  }
}

void TdxRulerMouseController::MouseMove(const TdxRulerMouseEventArgs& AArgs) {
  const TPoint position = ConvertMouseEventArgs(AArgs.Position);
  if (FState == TState::Default) {
    int32_t cursor = TdxRulerDefaultCursor;
    if (IsEditable())
      if (TdxRulerHotZone* zone = HitTest(position); zone && zone->CanEdit()) cursor = zone->GetCursor();
    if (FControl->OnSetCursor) FControl->OnSetCursor(cursor);
    return;
  }
  if (FState == TState::BeginDrag) {
    if (std::abs(AArgs.Position.X - FPressPixels.X) <= FDragSize &&
        std::abs(AArgs.Position.Y - FPressPixels.Y) <= FDragSize)
      return;
    StartDrag(AArgs.Alt);
  }
  ShowFeedback(false);
  MoveTo(position, AArgs.Alt);
  ShowFeedback(true);
}

void TdxRulerMouseController::StartDrag(bool AAlt) {
  FState = TState::Drag;
  FPage = FControl->Owner()->CaretPlace();
  if (!FHotZone->IsNew()) FHotZone->AddFakeHotZone();
  MoveTo(FPoint, AAlt);
  ShowFeedback(true);
}

void TdxRulerMouseController::MoveTo(const TPoint& APosition, bool AAlt) {
  const TdxOrientation& orientation = Orientation();
  const int32_t primary = GetSnappedPosition(orientation.GetPrimaryCoordinate(APosition), AAlt);
  FPoint = orientation.CreatePoint(primary, orientation.GetSecondaryCoordinate(APosition));
  FHotZone->OnMove(FPoint);
  FControl->Invalidate();
}

void TdxRulerMouseController::MouseUp(const TdxRulerMouseEventArgs& AArgs) {
  if (FState == TState::Default) return;
  const TPoint position = ConvertMouseEventArgs(AArgs.Position);
  const TdxOrientation& orientation = Orientation();
  if (FState == TState::BeginDrag) {
    // A click on an empty part of the ruler inserts the new marker at the snapped click.
    if (FHotZone->IsNew()) {
      FPoint =
          orientation.CreatePoint(GetSnappedPosition(orientation.GetPrimaryCoordinate(position), AArgs.Alt),
                                  orientation.GetSecondaryCoordinate(position));
      Commit();
    } else {
      SwitchToDefaultState();
    }
    FControl->Reset();
    if (FControl->OnInvalidateEditor) FControl->OnInvalidateEditor();
    return;
  }
  FPoint = orientation.CreatePoint(GetSnappedPosition(orientation.GetPrimaryCoordinate(position), AArgs.Alt),
                                   orientation.GetSecondaryCoordinate(position));
  Commit();
}

bool TdxRulerMouseController::KeyDown(int32_t AKey) {
  if (FState != TState::Drag) return false;
  if (AKey == 27)
    Cancel();
  else if (AKey == 13)
    Commit();
  return true;
}

void TdxRulerMouseController::Commit() {
  ShowFeedback(false);
  std::shared_ptr<TdxRulerHotZone> zone = FHotZone;
  const TPoint point = FPoint;
  SwitchToDefaultState();
  if (zone) zone->Commit(point);
  FControl->Invalidate();
}

void TdxRulerMouseController::Cancel() {
  if (FState == TState::Default) return;
  ShowFeedback(false);
  SwitchToDefaultState();
  FControl->Reset();
  if (FControl->OnInvalidateEditor) FControl->OnInvalidateEditor();
}

void TdxRulerMouseController::SwitchToDefaultState() {
  ShowFeedback(false);
  FState = TState::Default;
  FHotZone.reset();
}

void TdxRulerMouseController::ShowFeedback(bool AVisible) {
  if (AVisible == FFeedbackShown) return;
  if (AVisible && (!FHotZone || FState != TState::Drag)) return;
  FFeedbackShown = AVisible;
  const int32_t value = AVisible ? FHotZone->GetVisualFeedbackValue(FPoint, FPage) : 0;
  if (FControl->OnFeedbackLine)
    FControl->OnFeedbackLine(AVisible, value, Orientation().GetPrimaryCoordinate(FPoint));
}
