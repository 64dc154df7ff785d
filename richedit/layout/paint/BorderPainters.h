#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"

class IdxUnderlinePainter;
class TdxCornerViewInfoBase;
class TdxTableBorderViewInfoBase;
class TdxUnderline;

// What the border and corner painters draw through, so that the screen and printing share them:
// the two pattern line painters, pixel snapping and solid fills. Coordinates are layout units.
class IdxPainterWrapper {
 public:
  virtual ~IdxPainterWrapper() = default;
  virtual IdxUnderlinePainter* HorizontalLinePainter() = 0;
  virtual IdxUnderlinePainter* VerticalLinePainter() = 0;
  virtual void SnapWidths(std::vector<float>& AWidths) = 0;
  virtual void SnapHeights(std::vector<float>& AHeights) = 0;
  virtual void FillRectangle(TdxAlphaColor AColor, const TRectF& ABounds) = 0;
  virtual TPointF GetSnappedPoint(const TPointF& APoint) = 0;
};

// Draws a corner where borders meet from the grid pattern of its view info, snapped to whole
// device pixels.
class TdxTableCornerPainter {
 public:
  virtual ~TdxTableCornerPainter() = default;
  virtual void DrawCorner(IdxPainterWrapper& APainter, float X, float Y, TdxCornerViewInfoBase& ACorner);

  // The colour, or opaque black for an empty one.
  static TdxAlphaColor GetDrawingColor(TdxAlphaColor AColor) { return AColor == 0 ? 0xFF000000u : AColor; }
  static std::vector<float> GetSnappedWidths(IdxPainterWrapper& APainter,
                                             const TdxCornerViewInfoBase& ACorner);
  static std::vector<float> GetSnappedHeights(IdxPainterWrapper& APainter,
                                              const TdxCornerViewInfoBase& ACorner);
  // The corner's top-left point for a crossing at (X, Y), by its kind, snapped; an unknown kind
  // raises the internal error.
  static TPointF GetCornerSnappedPoint(IdxPainterWrapper& APainter, const TdxCornerViewInfoBase& ACorner,
                                       float X, float Y);
  static float GetCornerWidth(IdxPainterWrapper& APainter, const TdxCornerViewInfoBase& ACorner);
  static float GetCornerHeight(IdxPainterWrapper& APainter, const TdxCornerViewInfoBase& ACorner);
  static float GetTotalSize(const std::vector<float>& ASteps);
};

// Turns one border of the layout, with its start and end corners, into filled rectangles or
// patterned lines of its width, snapped to whole device pixels.
class TdxTableBorderPainter {
 public:
  TdxTableBorderPainter(IdxPainterWrapper* APainter, float AWidth);
  virtual ~TdxTableBorderPainter() = default;
  TdxTableBorderPainter(const TdxTableBorderPainter&) = delete;
  TdxTableBorderPainter& operator=(const TdxTableBorderPainter&) = delete;

  float Width() const { return FWidth; }
  float HalfBorderWidth() const { return FHalfBorderWidth; }
  IdxPainterWrapper& Painter() const { return *FPainter; }
  TdxTableCornerPainter& CornerPainter() const { return *FCornerPainter; }

  virtual void DrawHorizontalLines(TdxAlphaColor AColor, const std::vector<float>& AOffsets, float ALength,
                                   const TPointF& AOrigin) {
    DrawHorizontalLinesCore(AColor, AOffsets, nullptr, ALength, AOrigin);
  }
  // Lines at the offsets (line start, line end, next start...) below the origin, each drawn by
  // the underline on the horizontal line painter, or filled when there is none.
  virtual void DrawHorizontalLinesCore(TdxAlphaColor AColor, const std::vector<float>& AOffsets,
                                       TdxUnderline* AUnderline, float ALength, const TPointF& AOrigin);
  virtual void DrawVerticalLines(TdxAlphaColor AColor, const std::vector<float>& AOffsets, float ALength,
                                 const TPointF& AOrigin) {
    DrawVerticalLinesCore(AColor, AOffsets, nullptr, ALength, AOrigin);
  }
  virtual void DrawVerticalLinesCore(TdxAlphaColor AColor, const std::vector<float>& AOffsets,
                                     TdxUnderline* AUnderline, float ALength, const TPointF& AOrigin);
  // One border of the cell rectangle, by the view info's border type.
  virtual void DrawBorder(TdxTableBorderViewInfoBase& ABorder, const TRect& ACellBounds);
  virtual void DrawHorizontalBorder(TdxAlphaColor AColor, const TPointF& AStart, float AWidth) = 0;
  virtual void DrawVerticalBorder(TdxAlphaColor AColor, const TPointF& AStart, float AHeight) = 0;

 private:
  static std::vector<float> StepsOf(const std::vector<float>& AOffsets);

  float FWidth;
  float FHalfBorderWidth;
  IdxPainterWrapper* FPainter;  // not owned
  std::unique_ptr<TdxTableCornerPainter> FCornerPainter;
};

// A border of one line; with an underline the line is patterned, without it solid.
class TdxSingleBorderPainter : public TdxTableBorderPainter {
 public:
  // A width of 0 is drawn 1 unit wide.
  TdxSingleBorderPainter(IdxPainterWrapper* APainter, TdxUnderline* AUnderline, float AWidth);
  void DrawHorizontalBorder(TdxAlphaColor AColor, const TPointF& AStart, float AWidth) override;
  void DrawVerticalBorder(TdxAlphaColor AColor, const TPointF& AStart, float AHeight) override;
  const std::vector<float>& LineOffsets() const { return FLineOffsets; }

 private:
  std::vector<float> FLineOffsets;
  TdxUnderline* FUnderline;  // not owned
};

// A compound border: its lines and gaps at the fractions of its compound array.
class TdxDoubleBorderPainter : public TdxSingleBorderPainter {
 public:
  TdxDoubleBorderPainter(IdxPainterWrapper* APainter, float AWidth, const std::vector<float>& ACompoundArray);
  void DrawHorizontalBorder(TdxAlphaColor AColor, const TPointF& AStart, float AWidth) override;
  void DrawVerticalBorder(TdxAlphaColor AColor, const TPointF& AStart, float AHeight) override;
  const std::vector<float>& CompoundOffsets() const { return FCompoundOffsets; }

 private:
  std::vector<float> FCompoundOffsets;
};

class TdxTripleBorderPainter : public TdxDoubleBorderPainter {
 public:
  using TdxDoubleBorderPainter::TdxDoubleBorderPainter;
};
