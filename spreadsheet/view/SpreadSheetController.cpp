#include "spreadsheet/view/SpreadSheetController.h"

#include "platform/core/Math.h"
#include "spreadsheet/view/SpreadSheetControl.h"

void TdxSpreadSheetCustomHitTest::Clear() {
  FHitCode = 0;
  FHitObject = nullptr;
  FHitObjectData = 0;
}

void TdxSpreadSheetCustomHitTest::Calculate(const TPoint& AHitPoint) {
  Clear();
  FHitPoint = AHitPoint;
  CalculateActualHitPoint();
  DoCalculate();
}

TdxSpreadSheetCursor TdxSpreadSheetCustomHitTest::GetCursor(const TPoint& APoint) {
  Calculate(APoint);
  return FHitObject != nullptr ? FHitObject->GetCursor(*this) : TdxSpreadSheetCursor::crDefault;
}

TdxSpreadSheetCustomController::~TdxSpreadSheetCustomController() {
  if (FControl != nullptr) FControl->ControllerDestroyed(this);
}

int32_t TdxSpreadSheetCustomController::ToUnzoomed(int32_t AValue) const {
  const int32_t zoom = GetZoomFactor();
  return zoom > 0 ? platform::MulDivTrunc(AValue, 100, zoom) : AValue;
}

TdxSpreadSheetCursor TdxSpreadSheetCustomController::GetCursor(const TPoint& APoint) {
  TdxSpreadSheetCustomHitTest* hitTest = GetHitTest();
  return hitTest != nullptr ? hitTest->GetCursor(APoint) : TdxSpreadSheetCursor::crDefault;
}

void TdxSpreadSheetCustomController::MouseDown(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift,
                                               int32_t AX, int32_t AY) {
  TdxSpreadSheetCustomHitTest* hitTest = GetHitTest();
  FPressedObject = hitTest != nullptr ? hitTest->HitObject() : nullptr;
  DoMouseDown(AButton, AShift, ToUnzoomed(AX), ToUnzoomed(AY));
}

void TdxSpreadSheetCustomController::MouseMove(const TShiftState& AShift, int32_t AX, int32_t AY) {
  DoMouseMove(AShift, ToUnzoomed(AX), ToUnzoomed(AY));
}

void TdxSpreadSheetCustomController::MouseUp(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift,
                                             int32_t AX, int32_t AY) {
  DoMouseUp(AButton, AShift, ToUnzoomed(AX), ToUnzoomed(AY));
  FPressedObject = nullptr;
}
