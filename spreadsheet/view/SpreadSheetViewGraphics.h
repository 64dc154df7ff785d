#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/Set.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

namespace platform {
class Canvas;
}

// The drawing primitives of the sheet view: cell fills in the 18 patterns, cell border lines in
// the 15 styles placed on the grid, unscaled drawing under a zoom and the selection frame. They
// draw on the toolkit-free canvas; colours here are the workbook's (red in the low byte).

using TdxSpreadSheetCellBorderStyles = std::array<TdxSpreadSheetCellBorderStyle, 4>;

// The line width of a border style in pixels (0 for sscbsNone).
int32_t dxSpreadSheetBorderStyleWidth(TdxSpreadSheetCellBorderStyle AStyle);
// The weight that decides which of two meeting borders is drawn.
int32_t dxSpreadSheetBorderStyleWeight(TdxSpreadSheetCellBorderStyle AStyle);

// The world point that the canvas maps to its device origin: patterns start there, so that the
// patterns of neighbouring cells line up.
TPoint dxSpreadSheetPatternOrigin(const platform::Canvas& ACanvas);

void dxSpreadSheetFillRectWithPattern(platform::Canvas& ACanvas, const TRect& ARect, TColor ABackgroundColor,
                                      TdxSpreadSheetCellFillStyle AFillStyle, TColor APatternColor);
void dxSpreadSheetDrawCellBorderLine(platform::Canvas& ACanvas, const TRect& ALineRect, TColor ALineColor,
                                     bool AHorizontal, TdxSpreadSheetCellBorderStyle AStyle,
                                     TColor ABackgroundColor);
// Where the border of one side of the cell rectangle ARect lies: on the grid pixel of that side,
// lengthened to meet the crossing borders given in AStyles.
TRect dxSpreadSheetCellBorderLineBounds(const TRect& ARect, const TdxSpreadSheetCellBorderStyles& AStyles,
                                        TcxBorder ASide, bool ARightToLeft = false);
// Mirrored (ARightToLeft), a cell's left border lies on its right grid pixel and its right border
// on the pixel before its left edge: the lines of the rectangle seen in a mirror.
void dxSpreadSheetDrawCellBorder(platform::Canvas& ACanvas, const TRect& ARect, TColor ALineColor,
                                 const TdxSpreadSheetCellBorderStyles& AStyles, TcxBorder ASide,
                                 TColor ABackgroundColor, bool ARightToLeft = false);
void dxSpreadSheetDrawCellFrame(platform::Canvas& ACanvas, const TRect& ARect, TColor ALineColor,
                                TdxSpreadSheetCellBorderStyle AStyle, TColor ABackgroundColor,
                                bool ARightToLeft = false);

// Draws at device resolution under a zoom: while it lives, the canvas scale is 1 and Rect() is
// the rectangle scaled by the zoom, at least one pixel wide and high, so that lines keep whole
// device pixels. The transform comes back when it goes, also when drawing raised.
class TdxSpreadSheetUnscaledDrawing {
 public:
  TdxSpreadSheetUnscaledDrawing(platform::Canvas& ACanvas, const TRect& ARect);
  ~TdxSpreadSheetUnscaledDrawing();
  TdxSpreadSheetUnscaledDrawing(const TdxSpreadSheetUnscaledDrawing&) = delete;
  TdxSpreadSheetUnscaledDrawing& operator=(const TdxSpreadSheetUnscaledDrawing&) = delete;

  const TRect& Rect() const { return FRect; }
  // A further rectangle scaled the same way.
  TRect Scale(const TRect& ARect) const;
  int32_t ZoomPercent() const { return FZoom; }

 private:
  platform::Canvas& FCanvas;
  TRect FRect;
  int32_t FZoom = 100;
  bool FPushed = false;
};

enum class TdxSpreadSheetSelectionElement : uint8_t { ssseFrame, ssseCorners, ssseBackground };
using TdxSpreadSheetSelectionElements = platform::Set<TdxSpreadSheetSelectionElement, 8>;
enum class TdxCorner : uint8_t { coTopLeft, coTopRight, coBottomLeft, coBottomRight };
using TdxCorners = platform::Set<TdxCorner, 8>;

// The selection frame with its corner handles, drawn in device pixels.
class TdxSpreadSheetSelectionHelper {
 public:
  static void Draw(platform::Canvas& ACanvas, const TRect& ABounds, const TdxCorners& ACorners,
                   const TdxSpreadSheetSelectionElements& AElements, TColor AColor1, TColor AColor2,
                   bool ARightToLeft = false);
  static TRect GetCornerBounds(const TRect& R, TdxCorner ACorner);
  static bool IsInFrame(const TRect& R, const TPoint& P);
};
