#include "spreadsheet/view/SpreadSheetTableViewPrintAreas.h"

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"

TColor TdxSpreadSheetTableViewCustomPrintAreaViewInfo::BackgroundColor() const {
  return FViewInfo->ContentParams().Color;
}

int32_t TdxSpreadSheetTableViewCustomPrintAreaViewInfo::GetMarkLineWidth() const {
  return dxSpreadSheetBorderStyleWidth(GetMarkLineStyle());
}

TColor TdxSpreadSheetTableViewCustomPrintAreaViewInfo::GetMarkLineColor() const {
  const TColor color = FViewInfo->SpreadSheet().OptionsView().PrintAreaColor();
  return color == clDefault || color == clNone ? FViewInfo->LookAndFeelPainter().ContentTextColor() : color;
}

void TdxSpreadSheetTableViewCustomPrintAreaViewInfo::DoDraw(platform::Canvas& ACanvas) {
  // Lines keep their device pixels under a zoom: the rectangle is scaled instead of the canvas.
  TdxSpreadSheetUnscaledDrawing unscaled(ACanvas, FBounds);
  DrawCore(ACanvas, unscaled.Rect());
}

void TdxSpreadSheetTableViewPageBreakViewInfo::DoCalculate() {
  const int32_t size = GetMarkLineWidth();
  if (Horizontal()) {
    FBounds.Top = (FBounds.Top + FBounds.Bottom - size) / 2;
    FBounds.Bottom = FBounds.Top + size;
  } else {
    FBounds.Left = (FBounds.Left + FBounds.Right - size) / 2;
    FBounds.Right = FBounds.Left + size;
  }
  TdxSpreadSheetTableViewCustomPrintAreaViewInfo::DoCalculate();
}

void TdxSpreadSheetTableViewPageBreakViewInfo::DrawCore(platform::Canvas& ACanvas, const TRect& ARect) {
  const bool horizontal = Horizontal();
  TRect line = ARect;
  // The scaled rectangle of a one-pixel line may have grown with the zoom: one device pixel stays.
  const int32_t size = GetMarkLineWidth();
  if (horizontal)
    line.Bottom = line.Top + size;
  else
    line.Right = line.Left + size;
  dxSpreadSheetDrawCellBorderLine(ACanvas, line, GetMarkLineColor(), horizontal, GetMarkLineStyle(),
                                  BackgroundColor());
}

void TdxSpreadSheetTableViewPrintAreaViewInfo::DoCalculate() {
  if (!FMoved) {
    FBounds = dxOffsetRect(FBounds, -1, -1);
    FMoved = true;
  }
  // The frame's lines lie on the bounds' right and bottom grid pixels, one beyond the rectangle.
  TdxSpreadSheetTableViewCustomPrintAreaViewInfo::DoCalculate();
  FClipRect = dxIntersectRect(dxInflateRect(FBounds, 1), FScreenClipRect);
  FVisible = !FClipRect.IsEmpty();
}

void TdxSpreadSheetTableViewPrintAreaViewInfo::DrawCore(platform::Canvas& ACanvas, const TRect& ARect) {
  dxSpreadSheetDrawCellFrame(ACanvas, ARect, GetMarkLineColor(), GetMarkLineStyle(), BackgroundColor(),
                             ViewInfo().IsRightToLeftLayout());
}
