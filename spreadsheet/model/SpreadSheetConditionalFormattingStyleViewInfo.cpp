/*
 * Works out where a conditional format's data bar, its axis and its icon go inside one cell and
 * paints them on a canvas. Calculate has to run before SupportedDrawingStages, Draw or Offset,
 * since these work from the rectangles it stores. It takes the icon's room out of the content
 * rectangle and leaves the rest as the text rectangle, while the bar is measured against the whole
 * cell. Drawing has two stages, so that a caller can put the cell text between bar and icon.
 * Colours arrive with red in the low byte and are turned into opaque ARGB just before they reach
 * the canvas.
 */
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"

namespace {

// The 75 % grey pattern of fills, one byte a row (bit 7 = the leftmost pixel of eight): three of
// every four pixels of each row and of each column, so that a one-pixel axis shows it too.
constexpr uint8_t kGray75[4] = {0xEE, 0xBB, 0xDD, 0x77};

// The pattern is tied to canvas coordinates, not to the rectangle's corner, so neighbouring axis
// pieces join without a seam. The casts to unsigned keep the index in range for negative
// coordinates: y = -1 takes row 3.
void FillPattern75(platform::Canvas& ACanvas, const TRect& ABounds, uint32_t AForeColor,
                   uint32_t ABackColor) {
  ACanvas.FillRectangle(ABackColor, ABounds);
  for (int32_t y = ABounds.Top; y < ABounds.Bottom; ++y) {
    const uint8_t bits = kGray75[static_cast<uint32_t>(y) & 3];
    int32_t runStart = -1;
    // Runs one step past the right edge, where no pixel counts as set, so that a run still open
    // there gets painted.
    for (int32_t x = ABounds.Left; x <= ABounds.Right; ++x) {
      const bool set = x < ABounds.Right && ((bits >> (7 - (static_cast<uint32_t>(x) & 7))) & 1) != 0;
      if (set && runStart < 0) runStart = x;
      if (!set && runStart >= 0) {
        ACanvas.FillRectangle(AForeColor, TRect{runStart, y, x, y + 1});
        runStart = -1;
      }
    }
  }
}

// Mixes the three colour channels separately, rounding halves to even, and forces full opacity.
// Going from 0 to 255 at weight 0.5 gives 127.5, hence 128.
uint32_t Blend(uint32_t AFrom, uint32_t ATo, double AWeight) {
  auto channel = [&](int AShift) {
    const double a = (AFrom >> AShift) & 0xFF, b = (ATo >> AShift) & 0xFF;
    return static_cast<uint32_t>(std::clamp<int64_t>(platform::RoundHalfEven(a + (b - a) * AWeight), 0, 255))
           << AShift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

uint32_t dxSpreadSheetColorToArgb(TColor AColor, TColor ADefault) {
  // ADefault is not looked up again, so it has to be a real colour. The bytes are then swapped
  // round: 0xE1FFFF becomes 0xFFFFFFE1.
  if (AColor == clDefault || AColor == clNone) AColor = ADefault;
  const uint32_t c = static_cast<uint32_t>(AColor);
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// A horizontal gradient from AColor1 at the left to AColor2 at the right, one pixel column at a
// time: exact on every pixel, which the canvas's own gradients (top to bottom) would not be once
// turned on their side.
void dxSpreadSheetFillHorizontalGradient(platform::Canvas& ACanvas, const TRect& ABounds, uint32_t AColor1,
                                         uint32_t AColor2) {
  if (ABounds.IsEmpty()) return;
  // A single column has to leave here, because the divisor below would be zero. With five columns
  // the weights are 0, 0.25, 0.5, 0.75 and 1, so both end colours appear unmixed.
  if (AColor1 == AColor2 || ABounds.Width() == 1) {
    ACanvas.FillRectangle(AColor1, ABounds);
    return;
  }
  const double last = ABounds.Width() - 1;
  for (int32_t x = ABounds.Left; x < ABounds.Right; ++x)
    ACanvas.FillRectangle(Blend(AColor1, AColor2, (x - ABounds.Left) / last),
                          TRect{x, ABounds.Top, x + 1, ABounds.Bottom});
}

void dxSpreadSheetFrameRect(platform::Canvas& ACanvas, const TRect& R, uint32_t AColor) {
  if (R.IsEmpty()) return;
  ACanvas.FillRectangle(AColor, TRect{R.Left, R.Top, R.Right, R.Top + 1});
  ACanvas.FillRectangle(AColor, TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom});
  ACanvas.FillRectangle(AColor, TRect{R.Left, R.Top, R.Left + 1, R.Bottom});
  ACanvas.FillRectangle(AColor, TRect{R.Right - 1, R.Top, R.Right, R.Bottom});
}

TdxSpreadSheetConditionalFormattingStyleViewInfo::TdxSpreadSheetConditionalFormattingStyleViewInfo(
    TdxSpreadSheetCellDisplayStyle* AStyle, float AScaleFactor)
    : FScaleFactor(AScaleFactor > 0 ? AScaleFactor : 1), FStyle(AStyle) {}

// An axis alone is enough for dsFirst, as a bar of no length still shows its axis.
TdxSpreadSheetDrawingStages TdxSpreadSheetConditionalFormattingStyleViewInfo::SupportedDrawingStages() const {
  TdxSpreadSheetDrawingStages result;
  if (!FDataBarBounds.IsEmpty() || !FDataBarAxisBounds.IsEmpty())
    result.Include(TdxSpreadSheetDrawingStage::dsFirst);
  if (!FIconBounds.IsEmpty()) result.Include(TdxSpreadSheetDrawingStage::dsSecond);
  return result;
}

void TdxSpreadSheetConditionalFormattingStyleViewInfo::CalculateDataBarBounds(const TRect& ABounds) {
  FDataBarAxisBounds = TRect{};
  FDataBarBounds = TRect{};
  const TdxSpreadSheetCellDataBar& bar = DataBar();
  if (bar.IsEmpty()) return;
  // Widened before subtracting so that the width cannot overflow. Positions are fractions of it,
  // counted from the left in either layout: in a cell from 10 to 110, axis 0.25 and position 0.75
  // give x = 35 and 85, so the axis fills 35 to 36 and the bar 36 to 85. Position 0.1 puts the bar
  // on the other side, from 20 to 35.
  const int64_t width = static_cast<int64_t>(ABounds.Right) - ABounds.Left;
  auto x = [&](float APosition) {
    return static_cast<int32_t>(ABounds.Left +
                                platform::RoundHalfEven(static_cast<double>(width) * APosition));
  };
  const int32_t axis = x(bar.AxisPosition);
  FDataBarAxisBounds = FUseRightToLeftLayout ? TRect{axis - 1, ABounds.Top, axis, ABounds.Bottom}
                                             : TRect{axis, ABounds.Top, axis + 1, ABounds.Bottom};
  const int32_t far = x(bar.Position);
  const int32_t top = ABounds.Top + 2, bottom = ABounds.Bottom - 2;
  FDataBarBounds = bar.Position >= bar.AxisPosition ? TRect{FDataBarAxisBounds.Right, top, far, bottom}
                                                    : TRect{far, top, FDataBarAxisBounds.Left, bottom};
}

// Centres the icon vertically and shortens ATextRect by the icon and a gap of two pixels. With
// scale 1 and a text rectangle of 0 to 100 by 0 to 20, the icon takes 0 to 16 by 2 to 18 and the
// text starts at 18.
void TdxSpreadSheetConditionalFormattingStyleViewInfo::CalculateIconBounds(TRect& ATextRect) {
  FIconBounds = TRect{};
  if (FStyle->IconIndex < 0) return;
  const int32_t size =
      static_cast<int32_t>(platform::RoundHalfEven(IconSize * static_cast<double>(FScaleFactor)));
  const int32_t top = (ATextRect.Top + ATextRect.Bottom - size) / 2;
  if (FUseRightToLeftLayout) {
    FIconBounds = TRect{ATextRect.Right - size, top, ATextRect.Right, top + size};
    ATextRect.Right = FIconBounds.Left - 2;
  } else {
    FIconBounds = TRect{ATextRect.Left, top, ATextRect.Left + size, top + size};
    ATextRect.Left = FIconBounds.Right + 2;
  }
}

void TdxSpreadSheetConditionalFormattingStyleViewInfo::Calculate(const TRect& ABounds,
                                                                 const TRect& AContentBounds) {
  FTextRect = AContentBounds;
  CalculateIconBounds(FTextRect);
  CalculateDataBarBounds(ABounds);
}

void TdxSpreadSheetConditionalFormattingStyleViewInfo::Draw(platform::Canvas& ACanvas) {
  Draw(ACanvas, TdxSpreadSheetDrawingStage::dsFirst);
  Draw(ACanvas, TdxSpreadSheetDrawingStage::dsSecond);
}

void TdxSpreadSheetConditionalFormattingStyleViewInfo::Draw(platform::Canvas& ACanvas,
                                                            TdxSpreadSheetDrawingStage AStage) {
  if (AStage == TdxSpreadSheetDrawingStage::dsSecond) {
    if (!FIconBounds.IsEmpty())
      GetSharedConditionalFormattingIconSet().Icons().Draw(ACanvas, FIconBounds, FStyle->IconIndex);
    return;
  }
  const TdxSpreadSheetCellDataBar& bar = DataBar();
  // clNone leaves a part out, whereas clDefault still paints it in the fallback colour. The border
  // depends on Color1 too, since it is drawn only along with a filled bar.
  if (bar.AxisColor != clNone && !FDataBarAxisBounds.IsEmpty())
    FillPattern75(ACanvas, FDataBarAxisBounds, dxSpreadSheetColorToArgb(bar.AxisColor),
                  dxSpreadSheetColorToArgb(FBackgroundColor, dxSpreadSheetWindowColor));
  if (bar.Color1 != clNone && !FDataBarBounds.IsEmpty()) {
    const uint32_t color1 = dxSpreadSheetColorToArgb(bar.Color1);
    const uint32_t color2 = bar.Color2 == clNone ? color1 : dxSpreadSheetColorToArgb(bar.Color2);
    dxSpreadSheetFillHorizontalGradient(ACanvas, FDataBarBounds, color1, color2);
    if (bar.Border != clNone)
      dxSpreadSheetFrameRect(ACanvas, FDataBarBounds, dxSpreadSheetColorToArgb(bar.Border));
  }
}

// Shifts the finished rectangles, which spares a new Calculate when a cell merely moves, as in
// scrolling.
void TdxSpreadSheetConditionalFormattingStyleViewInfo::Offset(const TPoint& ADelta) {
  for (TRect* r : {&FDataBarAxisBounds, &FDataBarBounds, &FIconBounds, &FTextRect})
    *r = TRect{r->Left + ADelta.X, r->Top + ADelta.Y, r->Right + ADelta.X, r->Bottom + ADelta.Y};
}
