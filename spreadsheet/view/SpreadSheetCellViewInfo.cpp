/*
 * Supplies the rectangle arithmetic of the layout and the behaviour its elements share: lazy
 * calculation, clipping, staged drawing, hit tests and moving. SetBounds only marks an element as
 * stale; drawing, hit testing and mirroring call Calculate first, which derives the clip rectangle
 * and visibility from the bounds and the screen clip. The list owns its elements and hands each
 * operation on to them. Right and bottom edges lie outside a rectangle throughout.
 */
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "spreadsheet/view/SpreadSheetController.h"

TRect dxIntersectRect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  // Areas that do not meet give crossed edges: {0, 0, 10, 10} and {20, 0, 30, 10} give {20, 0, 10,
  // 10}. They become the zero rectangle, which dxMirrorRect leaves in place.
  if (r.IsEmpty()) return {0, 0, 0, 0};
  return r;
}

TRect dxUnionRect(const TRect& A, const TRect& B) {
  // An empty side is skipped, or a zero rectangle would stretch the union to the origin.
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

TRect dxOffsetRect(const TRect& R, int32_t ADX, int32_t ADY) {
  return {R.Left + ADX, R.Top + ADY, R.Right + ADX, R.Bottom + ADY};
}

TRect dxInflateRect(const TRect& R, int32_t AD) {
  return {R.Left - AD, R.Top - AD, R.Right + AD, R.Bottom + AD};
}

TRect dxMirrorRect(const TRect& R, const TRect& AClient) {
  if (R == TRect{0, 0, 0, 0}) return R;
  // The sum of the edges is twice the middle, which avoids halving: in a client from 0 to 100, a
  // rectangle from 10 to 30 lands at 70 to 90.
  const int32_t axis = AClient.Left + AClient.Right;
  return {axis - R.Right, R.Top, axis - R.Left, R.Bottom};
}

bool dxPointInRect(const TRect& R, const TPoint& P) {
  // Of two neighbours sharing an edge, only the right or lower one takes a point on it.
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

TRectF dxToRectF(const TRect& R) {
  return {static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(R.Right),
          static_cast<float>(R.Bottom)};
}

bool dxRectVisible(const platform::Canvas& ACanvas, const TRect& R) {
  if (R.IsEmpty()) return false;
  const TRectF clip = ACanvas.RectangularClipBounds();
  return R.Left < clip.Right && R.Right > clip.Left && R.Top < clip.Bottom && R.Bottom > clip.Top;
}

// --- TdxSpreadSheetCustomCellViewInfo ----------------------------------------------------------

bool TdxSpreadSheetCustomCellViewInfo::CanDraw(platform::Canvas&, TdxSpreadSheetDrawingStage AStage) {
  return AStage == TdxSpreadSheetDrawingStage::dsFirst;
}

void TdxSpreadSheetCustomCellViewInfo::Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) {
  if (!CanDraw(ACanvas, AStage)) return;
  // Set before either drawing call, so that both can read the current stage from DrawingStage.
  FDrawingStage = AStage;
  if (!DoCustomDraw(ACanvas)) DoDraw(ACanvas);
}

// --- TdxSpreadSheetCellViewInfo ----------------------------------------------------------------

void TdxSpreadSheetCellViewInfo::SetBounds(const TRect& ABounds) { SetBounds(ABounds, FScreenClipRect); }

void TdxSpreadSheetCellViewInfo::SetBounds(const TRect& ABounds, const TRect& AScreenClipRect) {
  FBounds = ABounds;
  FScreenClipRect = AScreenClipRect;
  // FClipRect and FVisible keep their old values until the next Calculate; ClipRect and Visible do
  // not trigger it.
  FCalculated = false;
}

void TdxSpreadSheetCellViewInfo::UpdateClipRect() {
  FClipRect = dxIntersectRect(FBounds, FScreenClipRect);
  FVisible = !FClipRect.IsEmpty();
}

void TdxSpreadSheetCellViewInfo::DoCalculate() {
  // FCalculated is still false here, so an override of UpdateClipRect must read FBounds: Bounds()
  // would call back into this method without end.
  UpdateClipRect();
  FCalculated = true;
}

bool TdxSpreadSheetCellViewInfo::CanDraw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) {
  Calculate();
  return FVisible && FSupportedDrawingStages.Contains(AStage) && dxRectVisible(ACanvas, FClipRect);
}

bool TdxSpreadSheetCellViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  Calculate();
  // Tested against the clip rectangle, so a part cut off by the screen clip is not hit.
  if (!dxPointInRect(FClipRect, AHitTest.ActualHitPoint())) return false;
  AHitTest.SetHitObject(this);
  return true;
}

void TdxSpreadSheetCellViewInfo::Offset(int32_t ADX, int32_t ADY) {
  FBounds = dxOffsetRect(FBounds, ADX, ADY);
  FClipRect = dxOffsetRect(FClipRect, ADX, ADY);
  // The unbounded rectangle holds the int32_t limits, and shifting those would overflow.
  if (FScreenClipRect != dxUnboundedRect) FScreenClipRect = dxOffsetRect(FScreenClipRect, ADX, ADY);
}

// A second call with the same client bounds mirrors the element back, so it belongs once in each
// layout.
void TdxSpreadSheetCellViewInfo::RightToLeftConversion(const TRect& AClientBounds) {
  Calculate();
  FBounds = dxMirrorRect(FBounds, AClientBounds);
  FClipRect = dxMirrorRect(FClipRect, AClientBounds);
  if (FScreenClipRect != dxUnboundedRect) FScreenClipRect = dxMirrorRect(FScreenClipRect, AClientBounds);
}

// --- TdxSpreadSheetCellViewInfoList ------------------------------------------------------------

TdxSpreadSheetCellViewInfo* TdxSpreadSheetCellViewInfoList::Add(
    std::unique_ptr<TdxSpreadSheetCellViewInfo> AItem) {
  FItems.push_back(std::move(AItem));
  // The element lives on the heap, so this pointer outlasts growth of the list; it ends when Clear
  // frees the element.
  return FItems.back().get();
}

void TdxSpreadSheetCellViewInfoList::Clear() {
  std::vector<std::unique_ptr<TdxSpreadSheetCellViewInfo>> kept;
  for (auto& item : FItems)
    if (item->IsPermanent()) kept.push_back(std::move(item));
  FItems = std::move(kept);
}

void TdxSpreadSheetCellViewInfoList::Draw(platform::Canvas& ACanvas) {
  Draw(ACanvas, TdxSpreadSheetDrawingStage::dsFirst);
  Draw(ACanvas, TdxSpreadSheetDrawingStage::dsSecond);
}

void TdxSpreadSheetCellViewInfoList::Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) {
  for (auto& item : FItems) item->Draw(ACanvas, AStage);
}

bool TdxSpreadSheetCellViewInfoList::CalculateHitTest(TdxSpreadSheetCustomHitTest& AHitTest, bool AReverse) {
  const int32_t count = Count();
  for (int32_t i = 0; i < count; ++i)
    if (Items(AReverse ? count - 1 - i : i)->InitHitTest(AHitTest)) return true;
  return false;
}

void TdxSpreadSheetCellViewInfoList::Offset(int32_t ADX, int32_t ADY) {
  for (auto& item : FItems) item->Offset(ADX, ADY);
}

void TdxSpreadSheetCellViewInfoList::RightToLeftConversion(const TRect& AClientBounds) {
  for (auto& item : FItems) item->RightToLeftConversion(AClientBounds);
}

void TdxSpreadSheetCellViewInfoList::UpdateState() {
  for (auto& item : FItems) item->UpdateState();
}
