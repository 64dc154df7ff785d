/*
 * Paints cell fills, border lines and the selection frame as plain rectangles and small pattern
 * tiles. A border goes from its side and style to a line rectangle, and from there to a solid
 * fill, a double line or a tile chosen by style; the tiles are built once, on first use, and then
 * shared. Tiles are anchored to the canvas's device origin, not to the rectangle being filled.
 * Double lines and the selection also cut areas they have painted out of the clip, so the order of
 * drawing matters: what is drawn first stays on top there.
 */
#include "spreadsheet/view/SpreadSheetViewGraphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"

namespace {

using TBorderStyle = TdxSpreadSheetCellBorderStyle;

// One 8-pixel-high tile of a border pattern, a row per pixel row, one byte per pixel.
struct TBorderPattern {
  // Pixels along the line after which the pattern repeats; also the row length of Horizontal and
  // the row count of Vertical.
  int32_t Period = 0;
  std::vector<uint8_t> Horizontal;  // Period x 8
  std::vector<uint8_t> Vertical;    // 8 x Period: the tile turned a quarter turn anticlockwise
};

// Runs of on and off pixels, starting with on, for one pixel row.
std::vector<uint8_t> PatternRow(std::initializer_list<int32_t> ARuns, bool AStartOn = true) {
  std::vector<uint8_t> row;
  bool on = AStartOn;
  for (int32_t run : ARuns) {
    row.insert(row.end(), static_cast<size_t>(run), on ? 1 : 0);
    on = !on;
  }
  return row;
}

// Both rows must have the same length: Period comes from the even row alone, and the turn below
// indexes Horizontal by it. Two different rows give a pattern whose gaps shift from one pixel row
// to the next.
TBorderPattern MakePattern(const std::vector<uint8_t>& AEvenRow, const std::vector<uint8_t>& AOddRow) {
  TBorderPattern pattern;
  pattern.Period = static_cast<int32_t>(AEvenRow.size());
  for (int32_t y = 0; y < 8; ++y) {
    const std::vector<uint8_t>& row = y % 2 == 0 ? AEvenRow : AOddRow;
    pattern.Horizontal.insert(pattern.Horizontal.end(), row.begin(), row.end());
  }
  // Read from the bottom of a vertical line upwards, the pattern runs as it does from left to
  // right along a horizontal one.
  pattern.Vertical.resize(static_cast<size_t>(8 * pattern.Period));
  // Row r of the turned tile is column Period - 1 - r of the flat one. For the dashed row 0 1 1 1
  // the rows from the top are 1 1 1 0, so the off pixel that begins the dash at the left ends up
  // at the bottom.
  for (int32_t r = 0; r < pattern.Period; ++r)
    for (int32_t c = 0; c < 8; ++c)
      pattern.Vertical[static_cast<size_t>(r * 8 + c)] =
          pattern.Horizontal[static_cast<size_t>(c * pattern.Period + (pattern.Period - 1 - r))];
  return pattern;
}

// The tile of a patterned style, or nullptr for a style that has none. The tiles are function
// statics, so the returned pointer stays valid after the call.
const TBorderPattern* BorderPattern(TBorderStyle AStyle) {
  static const TBorderPattern hair = MakePattern(PatternRow({1, 1}), PatternRow({1, 1}));
  static const TBorderPattern dotted = MakePattern(PatternRow({2, 2}), PatternRow({2, 2}));
  // The runs add up to the period: 3 + 3 + 3 + 3 + 6 = 18 pixels, the same as for dash-dot with 3
  // + 3 + 9 + 3.
  static const TBorderPattern dashDotDot =
      MakePattern(PatternRow({3, 3, 3, 3, 6}), PatternRow({3, 3, 3, 3, 6}));
  static const TBorderPattern dashDot = MakePattern(PatternRow({3, 3, 9, 3}), PatternRow({3, 3, 9, 3}));
  // Starts with the gap: one pixel off, three on, period 4.
  static const TBorderPattern dashed =
      MakePattern(PatternRow({1, 3}, /*AStartOn=*/false), PatternRow({1, 3}, /*AStartOn=*/false));
  // Both rows are 18 long. Even rows are off at pixels 0 and 12, odd rows at 10-11 and 16-17, so
  // each gap of an odd row is continued one pixel further on in the even row, which slants the
  // ends of the dashes.
  static const TBorderPattern slanted =
      MakePattern(PatternRow({1, 11, 1, 5}, false), PatternRow({10, 2, 4, 2}));
  static const TBorderPattern mediumDashed = MakePattern(PatternRow({9, 3}), PatternRow({9, 3}));
  switch (AStyle) {
    case TBorderStyle::sscbsHair:
      return &hair;
    case TBorderStyle::sscbsDotted:
      return &dotted;
    // The medium variants share the tile of the thin ones; only the width of the line rectangle
    // tells them apart.
    case TBorderStyle::sscbsDashDotDot:
    case TBorderStyle::sscbsMediumDashDotDot:
      return &dashDotDot;
    case TBorderStyle::sscbsDashDot:
    case TBorderStyle::sscbsMediumDashDot:
      return &dashDot;
    case TBorderStyle::sscbsDashed:
      return &dashed;
    case TBorderStyle::sscbsSlantedDashDot:
      return &slanted;
    case TBorderStyle::sscbsMediumDashed:
      return &mediumDashed;
    default:
      return nullptr;
  }
}

// The 8 x 8 fill patterns, rows from the top, the most significant bit the leftmost pixel.
constexpr uint8_t kFillPatterns[17][8] = {
    {0x55, 0xFF, 0xAA, 0xFF, 0x55, 0xFF, 0xAA, 0xFF},  // sscfsGray75
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},  // sscfsGray50
    {0x00, 0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00, 0x55},  // sscfsGray25
    {0x00, 0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22},  // sscfsGray12
    {0x00, 0x88, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00},  // sscfsGray6
    {0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00},  // sscfsHorzStrip
    {0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99},  // sscfsVertStrip
    {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99},  // sscfsRevDiagonalStrip
    {0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99, 0x33},  // sscfsDiagonalStrip
    {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33},  // sscfsDiagCrossHatch
    {0xEE, 0xEE, 0xBB, 0xBB, 0xEE, 0xEE, 0xBB, 0xBB},  // sscfsThickCrossHatch
    {0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00},  // sscfsThinHorzStrip
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},  // sscfsThinVertStrip
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},  // sscfsThinRevDiagonalStrip
    {0x44, 0x88, 0x11, 0x22, 0x44, 0x88, 0x11, 0x22},  // sscfsThinDiagonalStrip
    {0x55, 0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22},  // sscfsThinDiagCrossHatch
    {0x88, 0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88},  // sscfsThinThickCrossHatch
};

// The rows of kFillPatterns must follow the order of the enumeration, since the style's ordinal
// less one is the index. The solid style has no row and must be handled before this call.
const std::vector<uint8_t>& FillPatternBits(TdxSpreadSheetCellFillStyle AStyle) {
  static const std::vector<std::vector<uint8_t>> bits = [] {
    std::vector<std::vector<uint8_t>> result;
    for (const auto& rows : kFillPatterns) {
      std::vector<uint8_t> tile(64);
      // Bit 7 is pixel 0: 0x88 is 10001000 in binary and switches on pixels 0 and 4.
      for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) tile[static_cast<size_t>(y * 8 + x)] = (rows[y] >> (7 - x)) & 1;
      result.push_back(std::move(tile));
    }
    return result;
  }();
  return bits[static_cast<size_t>(static_cast<int32_t>(AStyle) - 1)];
}

}  // namespace

// These widths set both the thickness of a line and how far its neighbours are lengthened at the
// corners, so a changed value moves crossing borders too. Styles not named here, the default one
// among them, are one pixel wide.
int32_t dxSpreadSheetBorderStyleWidth(TdxSpreadSheetCellBorderStyle AStyle) {
  switch (AStyle) {
    case TBorderStyle::sscbsMediumDashDotDot:
    case TBorderStyle::sscbsSlantedDashDot:
    case TBorderStyle::sscbsMediumDashDot:
    case TBorderStyle::sscbsMediumDashed:
    case TBorderStyle::sscbsMedium:
      return 2;
    case TBorderStyle::sscbsThick:
    case TBorderStyle::sscbsDouble:
      return 3;
    case TBorderStyle::sscbsNone:
      return 0;
    default:
      return 1;
  }
}

// An explicit none ranks above the default style although it has no width. The remaining weights
// follow the enumeration, so reordering its members changes them.
int32_t dxSpreadSheetBorderStyleWeight(TdxSpreadSheetCellBorderStyle AStyle) {
  switch (AStyle) {
    case TBorderStyle::sscbsDefault:
      return 0;
    case TBorderStyle::sscbsNone:
      return 1;
    default:
      // The other styles are declared in the order of their weights, from hair (2) to double.
      return static_cast<int32_t>(AStyle) + 1;
  }
}

// A world point p lands on device pixel p * scale + offset; solving for 0 gives -offset / scale.
// With a scale of 1.5 and an offset of -30 the origin is 20. The result is rounded to a whole
// world pixel, and a scale of 0 gives {0, 0} instead of a division by zero.
TPoint dxSpreadSheetPatternOrigin(const platform::Canvas& ACanvas) {
  const float scale = ACanvas.WorldScale();
  const TPointF offset = ACanvas.WorldOffset();
  if (scale == 0) return {0, 0};
  return {static_cast<int32_t>(std::lround(-offset.X / scale)),
          static_cast<int32_t>(std::lround(-offset.Y / scale))};
}

void dxSpreadSheetFillRectWithPattern(platform::Canvas& ACanvas, const TRect& ARect, TColor ABackgroundColor,
                                      TdxSpreadSheetCellFillStyle AFillStyle, TColor APatternColor) {
  if (ARect.IsEmpty()) return;
  const uint32_t background = dxSpreadSheetColorToArgb(ABackgroundColor, dxSpreadSheetWindowColor);
  // A solid fill shows the background colour; the pattern colour plays no part.
  if (AFillStyle == TdxSpreadSheetCellFillStyle::sscfsSolid) {
    ACanvas.FillRectangle(background, ARect);
    return;
  }
  const std::vector<uint8_t>& bits = FillPatternBits(AFillStyle);
  ACanvas.FillPatternRectangle(ARect, bits.data(), 8, 8, dxSpreadSheetColorToArgb(APatternColor), background,
                               dxSpreadSheetPatternOrigin(ACanvas));
}

// ALineRect must already have the thickness of the style, as dxSpreadSheetCellBorderLineBounds
// gives it: the solid styles fill it whole, whatever its size. AHorizontal selects the direction
// of double and patterned lines and is not derived from the rectangle.
void dxSpreadSheetDrawCellBorderLine(platform::Canvas& ACanvas, const TRect& ALineRect, TColor ALineColor,
                                     bool AHorizontal, TdxSpreadSheetCellBorderStyle AStyle,
                                     TColor ABackgroundColor) {
  if (ALineRect.IsEmpty()) return;
  const uint32_t line = dxSpreadSheetColorToArgb(ALineColor);
  const uint32_t background = dxSpreadSheetColorToArgb(ABackgroundColor, dxSpreadSheetWindowColor);
  switch (AStyle) {
    case TBorderStyle::sscbsNone:
      return;
    case TBorderStyle::sscbsDefault:
    case TBorderStyle::sscbsThin:
    case TBorderStyle::sscbsMedium:
    case TBorderStyle::sscbsThick:
      ACanvas.FillRectangle(line, ALineRect);
      return;
    case TBorderStyle::sscbsDouble: {
      const TRect& r = ALineRect;
      if (AHorizontal) {
        ACanvas.FillRectangle(line, {r.Left, r.Top, r.Right, r.Top + 1});
        ACanvas.FillRectangle(line, {r.Left, r.Bottom - 1, r.Right, r.Bottom});
      } else {
        ACanvas.FillRectangle(line, {r.Left, r.Top, r.Left + 1, r.Bottom});
        ACanvas.FillRectangle(line, {r.Right - 1, r.Top, r.Right, r.Bottom});
      }
      // Inset on all four sides, so the end pixels of the gap are left alone. A horizontal line
      // {0, 10, 20, 13} gets rows 10 and 12 in the line colour and {1, 11, 19, 12} in the
      // background colour. Below three pixels of thickness there is no gap to fill or exclude.
      const TRect inner{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
      if (!inner.IsEmpty()) {
        ACanvas.FillRectangle(background, inner);
        // Keeps a grid line drawn later from filling the gap between the two lines.
        ACanvas.ExcludeClipRect({static_cast<float>(inner.Left), static_cast<float>(inner.Top),
                                 static_cast<float>(inner.Right), static_cast<float>(inner.Bottom)});
      }
      return;
    }
    default: {
      const TBorderPattern* pattern = BorderPattern(AStyle);
      if (pattern == nullptr) return;
      // The gaps of a patterned line are painted in the background colour, so the line covers what
      // was drawn beneath it. The shared origin lets the dashes run on across the separate lines
      // of neighbouring cells.
      const TPoint origin = dxSpreadSheetPatternOrigin(ACanvas);
      if (AHorizontal)
        ACanvas.FillPatternRectangle(ALineRect, pattern->Horizontal.data(), pattern->Period, 8, line,
                                     background, origin);
      else
        ACanvas.FillPatternRectangle(ALineRect, pattern->Vertical.data(), 8, pattern->Period, line,
                                     background, origin);
      return;
    }
  }
}

// The line is placed around the grid pixel of its side, so the right border of a cell ending at 50
// and the left border of one starting at 50 fall on the same pixels. A style of width 0 yields a
// rectangle without thickness, which the drawing routine skips.
TRect dxSpreadSheetCellBorderLineBounds(const TRect& ARect, const TdxSpreadSheetCellBorderStyles& AStyles,
                                        TcxBorder ASide, bool ARightToLeft) {
  auto styleOf = [&](TcxBorder ABorder) { return AStyles[static_cast<size_t>(ABorder)]; };
  const int32_t c = dxSpreadSheetBorderStyleWidth(styleOf(ASide));
  // 1 for width 3 and 0 for less; it shifts a wide line one pixel outwards. With Bottom = 20,
  // width 1 covers pixel 20, width 2 covers 19-20 and width 3 covers 19-21, centred on the grid
  // pixel.
  const int32_t e = c / 3;
  // Mirroring changes only the edge the line is placed on; its width still comes from the style of
  // ASide.
  TcxBorder side = ASide;
  if (ARightToLeft && side == TcxBorder::bLeft)
    side = TcxBorder::bRight;
  else if (ARightToLeft && side == TcxBorder::bRight)
    side = TcxBorder::bLeft;
  TRect r = ARect;
  switch (side) {
    case TcxBorder::bLeft:
      r = {ARect.Left + 1 + e - c, ARect.Top, ARect.Left + 1 + e, ARect.Bottom};
      break;
    case TcxBorder::bTop:
      r = {ARect.Left, ARect.Top + 1 + e - c, ARect.Right, ARect.Top + 1 + e};
      break;
    case TcxBorder::bRight:
      r = {ARect.Right + 1 + e - c, ARect.Top, ARect.Right + 1 + e, ARect.Bottom};
      break;
    case TcxBorder::bBottom:
      r = {ARect.Left, ARect.Bottom + 1 + e - c, ARect.Right, ARect.Bottom + 1 + e};
      break;
  }
  const bool vertical = ASide == TcxBorder::bLeft || ASide == TcxBorder::bRight;
  const TcxBorder before = vertical ? TcxBorder::bTop : TcxBorder::bLeft;
  const TcxBorder after = vertical ? TcxBorder::bBottom : TcxBorder::bRight;
  // References into r, so that the lengthening below serves both directions.
  int32_t& start = vertical ? r.Top : r.Left;
  int32_t& finish = vertical ? r.Bottom : r.Right;
  // A thin line takes in the grid pixel at its far end, where the next border crosses: a top
  // border from 10 to 50 becomes 10 to 51 and fills the corner at pixel 50.
  if (c < 2) {
    finish += 1;
  } else {
    // A wide line reaches the outer edge of a crossing border that is at least as wide. Width 3
    // meeting width 3 starts (3 - 3 + 2) / 2 = 1 pixel earlier and finishes 3 - 1 = 2 later;
    // meeting width 1 it keeps its start and finishes 1 later. Where there is no crossing border,
    // the end stays at the cell's edge.
    if (styleOf(before) != TBorderStyle::sscbsNone)
      start -= (dxSpreadSheetBorderStyleWidth(styleOf(before)) - c + 2) / 2;
    if (styleOf(after) != TBorderStyle::sscbsNone)
      finish += std::max(dxSpreadSheetBorderStyleWidth(styleOf(after)) - 1, 1);
  }
  return r;
}

void dxSpreadSheetDrawCellBorder(platform::Canvas& ACanvas, const TRect& ARect, TColor ALineColor,
                                 const TdxSpreadSheetCellBorderStyles& AStyles, TcxBorder ASide,
                                 TColor ABackgroundColor, bool ARightToLeft) {
  const TdxSpreadSheetCellBorderStyle style = AStyles[static_cast<size_t>(ASide)];
  if (style == TBorderStyle::sscbsNone) return;
  const bool horizontal = ASide == TcxBorder::bTop || ASide == TcxBorder::bBottom;
  if (!ARightToLeft) {
    dxSpreadSheetDrawCellBorderLine(ACanvas, dxSpreadSheetCellBorderLineBounds(ARect, AStyles, ASide),
                                    ALineColor, horizontal, style, ABackgroundColor);
    return;
  }
  // Lines sit on a rectangle's left and top pixels and on the pixels just past its right and
  // bottom, lengthened towards their crossings. A mirrored cell's left border is on its right:
  // the line of the cell seen back in the mirror (about x = 0, which keeps whole pixels),
  // mirrored again.
  auto mirror = [](const TRect& R) { return TRect{-R.Right, R.Top, -R.Left, R.Bottom}; };
  // For the thin left border of {10, 0, 50, 20} the mirrored cell is {-50, 0, -10, 20} and its
  // line {-50, 0, -49, 21}; mirrored back it is {49, 0, 50, 21}, the last pixel column inside the
  // cell.
  dxSpreadSheetDrawCellBorderLine(ACanvas,
                                  mirror(dxSpreadSheetCellBorderLineBounds(mirror(ARect), AStyles, ASide)),
                                  ALineColor, horizontal, style, ABackgroundColor);
}

void dxSpreadSheetDrawCellFrame(platform::Canvas& ACanvas, const TRect& ARect, TColor ALineColor,
                                TdxSpreadSheetCellBorderStyle AStyle, TColor ABackgroundColor,
                                bool ARightToLeft) {
  // Giving the style to all four sides makes each line lengthen towards its neighbours, which
  // closes the corners.
  const TdxSpreadSheetCellBorderStyles styles{AStyle, AStyle, AStyle, AStyle};
  for (TcxBorder side : dxAllBorders)
    dxSpreadSheetDrawCellBorder(ACanvas, ARect, ALineColor, styles, side, ABackgroundColor, ARightToLeft);
}

// --- TdxSpreadSheetUnscaledDrawing --------------------------------------------------------------

TdxSpreadSheetUnscaledDrawing::TdxSpreadSheetUnscaledDrawing(platform::Canvas& ACanvas, const TRect& ARect)
    : FCanvas(ACanvas), FRect(ARect) {
  const float scale = ACanvas.WorldScale();
  if (scale == 1) return;
  // Must be set before Scale is called, which reads it. The zoom is kept in whole percent, so a
  // scale of 1.004 becomes 100 and the rectangle stays as it is, though the transform is still
  // replaced.
  FZoom = static_cast<int32_t>(std::lround(scale * 100));
  // Only the scale goes; the offset is kept, so scaled coordinates land where the zoomed ones
  // would have.
  ACanvas.PushWorldTransform(1, ACanvas.WorldOffset());
  FPushed = true;
  FRect = Scale(ARect);
}

TdxSpreadSheetUnscaledDrawing::~TdxSpreadSheetUnscaledDrawing() {
  // Pops just one transform, so anything pushed during this object's life must be popped before it
  // ends.
  if (FPushed) FCanvas.PopTransform();
}

TRect TdxSpreadSheetUnscaledDrawing::Scale(const TRect& ARect) const {
  if (FZoom == 100) return ARect;
  // Each edge is scaled by itself, not the width, so rectangles that share an edge still share it
  // afterwards. The product is taken in 64 bits to avoid overflow, and the division drops the
  // fraction: 33 at 150 % gives 49.
  auto scaled = [this](int32_t AValue) { return static_cast<int32_t>(int64_t{AValue} * FZoom / 100); };
  TRect r{scaled(ARect.Left), scaled(ARect.Top), scaled(ARect.Right), scaled(ARect.Bottom)};
  // At 50 % the edges 10 and 11 both become 5; the right one is moved to 6 so that the line does
  // not vanish.
  r.Right = std::max(r.Right, r.Left + 1);
  r.Bottom = std::max(r.Bottom, r.Top + 1);
  return r;
}

// --- TdxSpreadSheetSelectionHelper --------------------------------------------------------------

namespace {
// The bars lie inside R. The side bars fit between the top and bottom ones, so no pixel is painted
// twice as long as R is at least twice AWidth high.
void FrameRect(platform::Canvas& ACanvas, const TRect& R, int32_t AWidth, uint32_t AColor) {
  ACanvas.FillRectangle(AColor, {R.Left, R.Top, R.Right, R.Top + AWidth});
  ACanvas.FillRectangle(AColor, {R.Left, R.Bottom - AWidth, R.Right, R.Bottom});
  ACanvas.FillRectangle(AColor, {R.Left, R.Top + AWidth, R.Left + AWidth, R.Bottom - AWidth});
  ACanvas.FillRectangle(AColor, {R.Right - AWidth, R.Top + AWidth, R.Right, R.Bottom - AWidth});
}
// A negative D shrinks the rectangle, and can turn a small one inside out.
TRect Inflated(const TRect& R, int32_t D) { return {R.Left - D, R.Top - D, R.Right + D, R.Bottom + D}; }
TRectF AsRectF(const TRect& R) {
  return {static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(R.Right),
          static_cast<float>(R.Bottom)};
}
}  // namespace

void TdxSpreadSheetSelectionHelper::Draw(platform::Canvas& ACanvas, const TRect& ABounds,
                                         const TdxCorners& ACorners,
                                         const TdxSpreadSheetSelectionElements& AElements, TColor AColor1,
                                         TColor AColor2, bool ARightToLeft) {
  // The frame is centred on the grid lines, which lie a pixel before the area's edges; mirrored,
  // a pixel after them, and the frame reaches out the other way.
  const int32_t dx = ARightToLeft ? 1 : -1;
  const TRect moved{ABounds.Left + dx, ABounds.Top - 1, ABounds.Right + dx, ABounds.Bottom - 1};
  TdxSpreadSheetUnscaledDrawing unscaled(ACanvas, moved);
  TRect r = unscaled.Rect();
  // Widened after scaling, so the frame's thickness does not depend on the zoom. At 100 % the area
  // {10, 10, 50, 30} is moved to {9, 9, 49, 29} and becomes {8, 8, 51, 31}; mirrored, it becomes
  // {9, 8, 52, 31}.
  r = ARightToLeft ? TRect{r.Left - 2, r.Top - 1, r.Right + 1, r.Bottom + 2}
                   : TRect{r.Left - 1, r.Top - 1, r.Right + 2, r.Bottom + 2};
  const uint32_t color1 = dxSpreadSheetColorToArgb(AColor1);
  const uint32_t color2 = dxSpreadSheetColorToArgb(AColor2, dxSpreadSheetWindowColor);
  // The handles come first and are cut out of the clip with their one-pixel border; otherwise the
  // tint and the frame below would paint over them.
  if (AElements.Contains(TdxSpreadSheetSelectionElement::ssseCorners))
    for (TdxCorner corner :
         {TdxCorner::coTopLeft, TdxCorner::coTopRight, TdxCorner::coBottomLeft, TdxCorner::coBottomRight}) {
      if (!ACorners.Contains(corner)) continue;
      const TRect q = GetCornerBounds(r, corner);
      FrameRect(ACanvas, Inflated(q, 1), 1, color1);
      ACanvas.FillRectangle(color2, q);
      ACanvas.ExcludeClipRect(AsRectF(Inflated(q, 1)));
    }
  // Replaces the alpha of the colour by 10 of 255, a tint of about 4 %, over the area inside the
  // three-pixel frame.
  if (AElements.Contains(TdxSpreadSheetSelectionElement::ssseBackground))
    ACanvas.FillRectangle((color2 & 0x00FFFFFFu) | (10u << 24), Inflated(r, -3));
  if (AElements.Contains(TdxSpreadSheetSelectionElement::ssseFrame)) {
    // From the outside in, the frame is two pixels of AColor2 and one of AColor1.
    FrameRect(ACanvas, Inflated(r, -2), 1, color1);
    FrameRect(ACanvas, r, 2, color2);
    // The ring stays clear of whatever is drawn later.
    const TRect outer = Inflated(r, 1);
    const TRect inner = Inflated(r, -3);
    // Four strips, because excluding the outer rectangle as a whole would also block drawing
    // inside the selection.
    ACanvas.ExcludeClipRect(AsRectF({outer.Left, outer.Top, outer.Right, inner.Top}));
    ACanvas.ExcludeClipRect(AsRectF({outer.Left, inner.Bottom, outer.Right, outer.Bottom}));
    ACanvas.ExcludeClipRect(AsRectF({outer.Left, inner.Top, inner.Left, inner.Bottom}));
    ACanvas.ExcludeClipRect(AsRectF({inner.Right, inner.Top, outer.Right, inner.Bottom}));
  }
}

// R is the frame's outer rectangle. Each handle is 5 x 5 and centred on the three-pixel frame:
// with R.Left = 8 the frame covers columns 8-10 and the handle 7-11.
TRect TdxSpreadSheetSelectionHelper::GetCornerBounds(const TRect& R, TdxCorner ACorner) {
  switch (ACorner) {
    case TdxCorner::coTopLeft:
      return {R.Left - 1, R.Top - 1, R.Left + 4, R.Top + 4};
    case TdxCorner::coTopRight:
      return {R.Right - 4, R.Top - 1, R.Right + 1, R.Top + 4};
    case TdxCorner::coBottomLeft:
      return {R.Left - 1, R.Bottom - 4, R.Left + 4, R.Bottom + 1};
    case TdxCorner::coBottomRight:
    default:
      return {R.Right - 4, R.Bottom - 4, R.Right + 1, R.Bottom + 1};
  }
}

// Tests the same three-pixel ring that Draw paints, with right and bottom edges exclusive. For R =
// {8, 8, 51, 31} the point (10, 20) is in the frame and (11, 20) is not. If R is six pixels or
// less in either direction, nothing is left inside the ring and every point of R counts.
bool TdxSpreadSheetSelectionHelper::IsInFrame(const TRect& R, const TPoint& P) {
  auto inside = [&P](const TRect& A) {
    return P.X >= A.Left && P.X < A.Right && P.Y >= A.Top && P.Y < A.Bottom;
  };
  return !R.IsEmpty() && inside(R) && !inside(Inflated(R, -3));
}
