/*
 * Draws table borders and the corners where they cross as filled rectangles or pattern lines
 * through an IdxPainterWrapper. Corners and borders both turn cumulative offsets into steps and
 * snap the steps to the device before laying them end to end, so thicknesses and gaps are rounded
 * rather than absolute positions. DrawBorder finds the stretch between the two corners of a cell
 * edge and hands it to the virtual DrawHorizontalBorder or DrawVerticalBorder, where the single
 * and double painters supply their own line offsets. Corners are drawn separately by DrawCorner,
 * which places them with the same snapped point and sizes that DrawBorder uses, so the two must
 * stay in step.
 */
#include "richedit/layout/paint/BorderPainters.h"

#include <cmath>

#include "platform/core/Math.h"
#include "richedit/model/boxes/TableBorderCorners.h"
#include "richedit/model/boxes/TableBorderViewInfos.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/PatternLine.h"
#include "richedit/model/utils/RichEditExceptions.h"

// --- corners ------------------------------------------------------------------------------------

std::vector<float> TdxTableCornerPainter::GetSnappedWidths(IdxPainterWrapper& APainter,
                                                           const TdxCornerViewInfoBase& ACorner) {
  const std::vector<float>& widths = ACorner.Widths();
  std::vector<float> steps;
  steps.reserve(widths.size());
  // The corner's widths are cumulative fractions of its full width, so each step is the difference
  // from the one before. Fractions {0, 0.25, 0.75, 1} of a width of 8 give the steps {0, 2, 4, 2}.
  for (size_t i = 0; i < widths.size(); ++i)
    steps.push_back((i == 0 ? widths[0] : widths[i] - widths[i - 1]) * ACorner.WidthF());
  // Snapping works in place on the steps, so their sum may differ from the corner's nominal width.
  APainter.SnapWidths(steps);
  return steps;
}

std::vector<float> TdxTableCornerPainter::GetSnappedHeights(IdxPainterWrapper& APainter,
                                                            const TdxCornerViewInfoBase& ACorner) {
  const std::vector<float>& heights = ACorner.Heights();
  std::vector<float> steps;
  steps.reserve(heights.size());
  for (size_t i = 0; i < heights.size(); ++i)
    steps.push_back((i == 0 ? heights[0] : heights[i] - heights[i - 1]) * ACorner.HeightF());
  APainter.SnapHeights(steps);
  return steps;
}

// Sums steps that are already snapped, which gives the size the corner really takes up when drawn;
// no steps give 0.
float TdxTableCornerPainter::GetTotalSize(const std::vector<float>& ASteps) {
  float total = 0;
  for (float step : ASteps) total += step;
  return total;
}

float TdxTableCornerPainter::GetCornerWidth(IdxPainterWrapper& APainter,
                                            const TdxCornerViewInfoBase& ACorner) {
  return GetTotalSize(GetSnappedWidths(APainter, ACorner));
}

float TdxTableCornerPainter::GetCornerHeight(IdxPainterWrapper& APainter,
                                             const TdxCornerViewInfoBase& ACorner) {
  return GetTotalSize(GetSnappedHeights(APainter, ACorner));
}

// Turns the crossing point (X, Y) into the snapped top left of the corner's box. The corner type
// decides on each axis whether the box starts at the point, is centred on it or ends at it.
TPointF TdxTableCornerPainter::GetCornerSnappedPoint(IdxPainterWrapper& APainter,
                                                     const TdxCornerViewInfoBase& ACorner, float X, float Y) {
  // These are the nominal integer sizes, not the sums of the snapped steps; only the resulting
  // point is snapped.
  const auto width = static_cast<float>(ACorner.Width());
  const auto height = static_cast<float>(ACorner.Height());
  // Half the size, an odd size rounding the half up, so that a line is centred on its crossing.
  const float hw = static_cast<float>(int64_t{ACorner.Width()} + ACorner.Width() % 2) / 2;
  // A height of 5 gives 3 and a height of 4 gives 2. The sum is made in 64 bits so that rounding
  // up the largest 32-bit size can't overflow.
  const float hh = static_cast<float>(int64_t{ACorner.Height()} + ACorner.Height() % 2) / 2;
  using K = TdxCornerViewInfoType;
  TPointF point;
  switch (ACorner.CornerType()) {
    case K::Normal:
      point = {X - hw, Y};
      break;
    case K::OuterHorizontalStart:
      point = {X - width, Y};
      break;
    case K::OuterVerticalStart:
      point = {X - hw, Y - height};
      break;
    case K::OuterHorizontalEnd:
      point = {X, Y};
      break;
    case K::OuterVerticalEnd:
      point = {X - hw, Y};
      break;
    case K::InnerTopLeft:
      point = {X, Y};
      break;
    case K::InnerTopMiddle:
      point = {X - hw, Y};
      break;
    case K::InnerTopRight:
      point = {X - width, Y};
      break;
    case K::InnerLeftMiddle:
      point = {X, Y - hh};
      break;
    case K::InnerRightMiddle:
      point = {X - width, Y - hh};
      break;
    case K::InnerBottomLeft:
      point = {X, Y - height};
      break;
    case K::InnerBottomMiddle:
      point = {X - hw, Y - height};
      break;
    case K::InnerBottomRight:
      point = {X - width, Y - height};
      break;
    case K::InnerNormal:
      point = {X - hw, Y - hh};
      break;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
  return APainter.GetSnappedPoint(point);
}

void TdxTableCornerPainter::DrawCorner(IdxPainterWrapper& APainter, float X, float Y,
                                       TdxCornerViewInfoBase& ACorner) {
  const TdxCornerPattern& pattern = ACorner.Pattern();
  const std::vector<float> widths = GetSnappedWidths(APainter, ACorner);
  const std::vector<float> heights = GetSnappedHeights(APainter, ACorner);
  // Both lists must have a first element, since the leading offsets are read unconditionally
  // below.
  if (widths.empty() || heights.empty()) return;
  const TPointF origin = GetCornerSnappedPoint(APainter, ACorner, X, Y);
  const TdxAlphaColor color = GetDrawingColor(ACorner.Color());
  // Step 0 is the blank lead-in before the pattern, so pattern row r takes heights[r + 1] and
  // column c takes widths[c + 1].
  float top = origin.Y + heights[0];
  // The second condition stops at the last step when the pattern has more rows than there are
  // heights; the column loop does the same with the widths.
  for (size_t r = 0; r < pattern.size() && r + 1 < heights.size(); ++r) {
    const float bottom = top + heights[r + 1];
    float left = origin.X + widths[0];
    for (size_t c = 0; c < pattern[r].size() && c + 1 < widths.size(); ++c) {
      const float right = left + widths[c + 1];
      if (pattern[r][c]) APainter.FillRectangle(color, {left, top, right, bottom});
      // The next cell starts at the very value this one ended on, so neighbouring filled cells
      // share an edge without a gap or overlap. It advances for blank cells too.
      left = right;
    }
    top = bottom;
  }
}

// --- borders ------------------------------------------------------------------------------------

TdxTableBorderPainter::TdxTableBorderPainter(IdxPainterWrapper* APainter, float AWidth)
    : FWidth(AWidth),
      FHalfBorderWidth(AWidth / 2),
      FPainter(APainter),
      FCornerPainter(std::make_unique<TdxTableCornerPainter>()) {}

// Undoes the accumulation: offsets {0, 2, 6, 8} become the steps {0, 2, 4, 2}. The offsets must
// ascend, or a step comes out negative.
std::vector<float> TdxTableBorderPainter::StepsOf(const std::vector<float>& AOffsets) {
  std::vector<float> steps;
  steps.reserve(AOffsets.size());
  for (size_t i = 0; i < AOffsets.size(); ++i)
    steps.push_back(i == 0 ? AOffsets[0] : AOffsets[i] - AOffsets[i - 1]);
  return steps;
}

void TdxTableBorderPainter::DrawHorizontalLinesCore(TdxAlphaColor AColor, const std::vector<float>& AOffsets,
                                                    TdxUnderline* AUnderline, float ALength,
                                                    const TPointF& AOrigin) {
  std::vector<float> steps = StepsOf(AOffsets);
  if (steps.empty()) return;
  FPainter->SnapHeights(steps);
  float y = AOrigin.Y + steps[0];
  // After the lead-in, odd steps are line thicknesses and even steps are the gaps between them.
  // Steps {0, 2, 4, 2} from y = 10 fill 10 to 12 and 16 to 18.
  for (size_t i = 1; i < steps.size(); i += 2) {
    const float h = steps[i];
    if (AUnderline != nullptr) {
      // The pattern line painters take the line's centre as the top edge.
      if (IdxUnderlinePainter* lines = FPainter->HorizontalLinePainter())
        AUnderline->Draw(*lines, {AOrigin.X, y + h / 2, AOrigin.X + ALength, y + h / 2 + h}, AColor);
    } else {
      FPainter->FillRectangle(AColor, {AOrigin.X, y, AOrigin.X + ALength, y + h});
    }
    y += h;
    // With an odd number of offsets the last step is a trailing gap; with an even number the last
    // line has no gap after it.
    if (i + 1 < steps.size()) y += steps[i + 1];
  }
}

// The same walk as DrawHorizontalLinesCore with the axes exchanged: steps run along X and ALength
// runs down.
void TdxTableBorderPainter::DrawVerticalLinesCore(TdxAlphaColor AColor, const std::vector<float>& AOffsets,
                                                  TdxUnderline* AUnderline, float ALength,
                                                  const TPointF& AOrigin) {
  std::vector<float> steps = StepsOf(AOffsets);
  if (steps.empty()) return;
  FPainter->SnapWidths(steps);
  float x = AOrigin.X + steps[0];
  for (size_t i = 1; i < steps.size(); i += 2) {
    const float w = steps[i];
    if (AUnderline != nullptr) {
      // Without a line painter the line is skipped, but x still moves on, so later lines keep
      // their places.
      if (IdxUnderlinePainter* lines = FPainter->VerticalLinePainter())
        AUnderline->Draw(*lines, {x + w / 2, AOrigin.Y, x + w / 2 + w, AOrigin.Y + ALength}, AColor);
    } else {
      FPainter->FillRectangle(AColor, {x, AOrigin.Y, x + w, AOrigin.Y + ALength});
    }
    x += w;
    if (i + 1 < steps.size()) x += steps[i + 1];
  }
}

void TdxTableBorderPainter::DrawBorder(TdxTableBorderViewInfoBase& ABorder, const TRect& ACellBounds) {
  const TdxBorderInfo* border = ABorder.Border();
  const TdxAlphaColor color = TdxTableCornerPainter::GetDrawingColor(border != nullptr ? border->Color() : 0);
  const uint8_t type = ABorder.BorderType().Value;
  TdxCornerViewInfoBase* startCorner = ABorder.StartCorner();
  TdxCornerViewInfoBase* endCorner = ABorder.EndCorner();
  // A corner shifts the point to its own top left; without one, the bare cell corner is snapped.
  auto snapped = [this](TdxCornerViewInfoBase* ACorner, float X, float Y) {
    return ACorner != nullptr ? TdxTableCornerPainter::GetCornerSnappedPoint(*FPainter, *ACorner, X, Y)
                              : FPainter->GetSnappedPoint({X, Y});
  };
  // Bits 4 and 8 select the top and bottom edge, 1 and 2 the left and right. One edge is drawn per
  // call: horizontal bits win over vertical ones, 4 over 8 and 1 over 2.
  if ((type & (4 | 8)) != 0) {
    const float x = static_cast<float>(ACellBounds.Left);
    const float y = static_cast<float>((type & 4) != 0 ? ACellBounds.Top : ACellBounds.Bottom);
    TPointF start = snapped(startCorner, x, y);
    const TPointF end = snapped(endCorner, x + static_cast<float>(ACellBounds.Width()), y);
    // The line begins where the start corner's snapped columns end. The end corner needs no such
    // correction, because its snapped point is already its left side.
    if (startCorner != nullptr) start.X += TdxTableCornerPainter::GetCornerWidth(*FPainter, *startCorner);
    DrawHorizontalBorder(color, start, end.X - start.X);
    return;
  }
  if ((type & (1 | 2)) == 0) return;
  const float x = static_cast<float>((type & 1) != 0 ? ACellBounds.Left : ACellBounds.Right);
  const float y = static_cast<float>(ACellBounds.Top);
  TPointF start = snapped(startCorner, x, y);
  if (startCorner != nullptr) {
    using K = TdxCornerViewInfoType;
    // For these types X comes from the border's own width instead of the corner's; for the inner
    // types the line keeps the corner's left side.
    const K kind = startCorner->CornerType();
    if (kind == K::Normal || kind == K::OuterHorizontalStart || kind == K::OuterVerticalStart ||
        kind == K::OuterHorizontalEnd || kind == K::OuterVerticalEnd) {
      // The line is centred on the cell's edge, an odd width putting the extra unit to the left.
      // A border read as wide as a file may claim is wider than any integer: cut it in 64 bits.
      const int64_t w = platform::Trunc(Width());
      // At x = 100 a width of 3 or 4 starts the line at 98. Only X is taken from the new point, so
      // start.Y stays as the corner gave it.
      start.X = FPainter->GetSnappedPoint({x - static_cast<float>(w + w % 2) / 2, start.Y}).X;
    }
  }
  const TPointF end = snapped(endCorner, x, y + static_cast<float>(ACellBounds.Height()));
  // Added only after X is settled, so the line starts below the corner's snapped rows.
  if (startCorner != nullptr) start.Y += TdxTableCornerPainter::GetCornerHeight(*FPainter, *startCorner);
  DrawVerticalBorder(color, start, end.Y - start.Y);
}

TdxSingleBorderPainter::TdxSingleBorderPainter(IdxPainterWrapper* APainter, TdxUnderline* AUnderline,
                                               float AWidth)
    : TdxTableBorderPainter(APainter, AWidth == 0 ? 1 : AWidth), FUnderline(AUnderline) {
  // A lead-in of 0 and one line of the full width. Width() is read here rather than AWidth because
  // the base has already replaced a zero width with 1.
  FLineOffsets = {0, Width()};
}

void TdxSingleBorderPainter::DrawHorizontalBorder(TdxAlphaColor AColor, const TPointF& AStart, float AWidth) {
  DrawHorizontalLinesCore(AColor, FLineOffsets, FUnderline, AWidth, AStart);
}

void TdxSingleBorderPainter::DrawVerticalBorder(TdxAlphaColor AColor, const TPointF& AStart, float AHeight) {
  DrawVerticalLinesCore(AColor, FLineOffsets, FUnderline, AHeight, AStart);
}

TdxDoubleBorderPainter::TdxDoubleBorderPainter(IdxPainterWrapper* APainter, float AWidth,
                                               const std::vector<float>& ACompoundArray)
    : TdxSingleBorderPainter(APainter, nullptr, AWidth) {
  FCompoundOffsets.reserve(ACompoundArray.size());
  // Scales the fractions to offsets in the border's width: {0, 0.25, 0.75, 1} at width 8 gives {0,
  // 2, 6, 8}, two lines of 2 with a gap of 4.
  for (float fraction : ACompoundArray) FCompoundOffsets.push_back(Width() * fraction);
}

// Replaces the single line of the base class with the compound offsets; FUnderline is null for
// this painter.
void TdxDoubleBorderPainter::DrawHorizontalBorder(TdxAlphaColor AColor, const TPointF& AStart, float AWidth) {
  DrawHorizontalLines(AColor, FCompoundOffsets, AWidth, AStart);
}

void TdxDoubleBorderPainter::DrawVerticalBorder(TdxAlphaColor AColor, const TPointF& AStart, float AHeight) {
  DrawVerticalLines(AColor, FCompoundOffsets, AHeight, AStart);
}
