#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/model/formatting/PatternLine.h"

class TdxDocumentLayoutUnitConverter;

// The dash patterns and pixel sizes of the pattern lines, in layout units.
class TdxPatternLinePainterParameters {
 public:
  virtual ~TdxPatternLinePainterParameters() = default;

  std::vector<float> DotPattern;
  std::vector<float> DashPattern;
  std::vector<float> DashSmallGapPattern;
  std::vector<float> DashDotPattern;
  std::vector<float> DashDotDotPattern;
  std::vector<float> LongDashPattern;
  float PixelPenWidth = 0;  // one screen pixel
  float PixelStep = 0;      // two screen pixels

  virtual float PixelsToLayoutUnits(float AValue, float ADpi) const = 0;
  // The patterns at the given screen resolution; their entries are fifths of a pixel.
  virtual void Initialize(float ADpi);

 protected:
  std::vector<float> CreatePattern(const std::vector<float>& AFifthsOfPixels, float ADpi) const;
};

// With the patterns of the break marks, converted by the document's layout unit converter.
class TdxRichEditPatternLinePainterParameters : public TdxPatternLinePainterParameters {
 public:
  explicit TdxRichEditPatternLinePainterParameters(const TdxDocumentLayoutUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}

  std::vector<float> SectionStartPattern;
  std::vector<float> PageBreakPattern;
  std::vector<float> ColumnBreakPattern;

  float PixelsToLayoutUnits(float AValue, float ADpi) const override;
  void Initialize(float ADpi) override;

 private:
  const TdxDocumentLayoutUnitConverter* FUnitConverter;  // not owned; only used while initializing
};

// Draws the underlines and strikeouts of every style, and patterned border lines, as solid lines,
// dashed pens or zigzag polylines on a painting support. Dash lengths are screen pixels converted
// to layout units, so patterns keep their look at any zoom. The horizontal painter draws along
// the top edge of its bounds; the vertical one works on bounds with the axes swapped.
class TdxPatternLinePainter : public IdxUnderlinePainter, public IdxStrikeoutPainter {
 public:
  TdxPatternLinePainter(IdxPatternLinePaintingSupport* APainter,
                        const TdxDocumentLayoutUnitConverter* AUnitConverter);
  ~TdxPatternLinePainter() override = default;
  TdxPatternLinePainter(const TdxPatternLinePainter&) = delete;
  TdxPatternLinePainter& operator=(const TdxPatternLinePainter&) = delete;

  IdxPatternLinePaintingSupport* Painter() const { return FPainter; }
  const TdxDocumentLayoutUnitConverter* UnitConverter() const { return FUnitConverter; }

  virtual const TdxPatternLinePainterParameters& GetParameters() const = 0;
  virtual float ToPixels(float AValue, float ADpi) const;
  virtual float ToLayoutUnits(float AValue, float ADpi) const;
  // To the nearest whole pixel, halves away from zero.
  virtual float RoundToWholePixels(float AValue, float ADpi) const;
  virtual TRectF RotateBounds(const TRectF& ABounds) const { return ABounds; }
  virtual TPointF RotatePoint(const TPointF& APoint) const { return APoint; }
  // Along the top edge of the bounds.
  virtual void DrawLine(TdxPen* APen, const TRectF& ABounds);
  virtual TRectF MakeBoundsAtLeast2PixelsHigh(const TRectF& ABounds) const;

  // The bounds' top edge is the line's centre and their height its thickness.
  void DrawUnderline(TdxUnderlineSingle* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDashed* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDashSmallGap* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDashDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDashDotDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDouble* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineHeavyWave* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineLongDashed* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickSingle* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickDashed* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickDashDotted* ALine, const TRectF& ABounds,
                     TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickDashDotDotted* ALine, const TRectF& ABounds,
                     TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineThickLongDashed* ALine, const TRectF& ABounds,
                     TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineDoubleWave* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawUnderline(TdxUnderlineWave* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawStrikeout(TdxStrikeoutSingle* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;
  void DrawStrikeout(TdxStrikeoutDouble* ALine, const TRectF& ABounds, TdxAlphaColor AColor) override;

  void DrawSolidLine(const TRectF& ABounds, TdxAlphaColor AColor);
  void DrawDoubleSolidLine(const TRectF& ABounds, TdxAlphaColor AColor);
  // A dashed line as thick as the bounds are high; the pattern keeps its absolute lengths.
  void DrawPatternLine(const TRectF& ABounds, TdxAlphaColor AColor, const std::vector<float>& APattern);
  // A zigzag between the top and the bottom of the bounds, one turn per step.
  void DrawWaveUnderline(const TRectF& ABounds, TdxAlphaColor AColor, float APenWidth);
  void DrawWaveUnderline(const TRectF& ABounds, TdxPen* APen, float AThickness);
  // A straight line with a pen of the caller's.
  void DrawLineWithPen(TdxPen* APen, const TRectF& ABounds) { DrawLine(APen, ABounds); }

 private:
  void DrawWave(const TRectF& ABounds, TdxPen* APen);

  IdxPatternLinePaintingSupport* FPainter;               // not owned
  const TdxDocumentLayoutUnitConverter* FUnitConverter;  // not owned
};

// The painters of the rich-text layout: their parameters are shared by every painter of one
// orientation over a converter of one class and resolution, computed once at the screen
// resolution of the moment.
class TdxRichEditPatternLinePainter : public TdxPatternLinePainter {
 public:
  TdxRichEditPatternLinePainter(IdxPatternLinePaintingSupport* APainter,
                                const TdxDocumentLayoutUnitConverter* AUnitConverter, bool AVertical);

  const TdxPatternLinePainterParameters& GetParameters() const override { return *FParameters; }
  const std::vector<float>& SectionStartPattern() const { return FParameters->SectionStartPattern; }
  const std::vector<float>& PageBreakPattern() const { return FParameters->PageBreakPattern; }
  const std::vector<float>& ColumnBreakPattern() const { return FParameters->ColumnBreakPattern; }

 private:
  const TdxRichEditPatternLinePainterParameters* FParameters;  // shared, lives with the program
};

class TdxRichEditHorizontalPatternLinePainter : public TdxRichEditPatternLinePainter {
 public:
  TdxRichEditHorizontalPatternLinePainter(IdxPatternLinePaintingSupport* APainter,
                                          const TdxDocumentLayoutUnitConverter* AUnitConverter)
      : TdxRichEditPatternLinePainter(APainter, AUnitConverter, false) {}
};

class TdxRichEditVerticalPatternLinePainter : public TdxRichEditPatternLinePainter {
 public:
  TdxRichEditVerticalPatternLinePainter(IdxPatternLinePaintingSupport* APainter,
                                        const TdxDocumentLayoutUnitConverter* AUnitConverter)
      : TdxRichEditPatternLinePainter(APainter, AUnitConverter, true) {}
  // The line's length runs down: x and y trade places.
  TRectF RotateBounds(const TRectF& ABounds) const override {
    return {ABounds.Top, ABounds.Left, ABounds.Bottom, ABounds.Right};
  }
  TPointF RotatePoint(const TPointF& APoint) const override { return {APoint.Y, APoint.X}; }
  void DrawLine(TdxPen* APen, const TRectF& ABounds) override;
};
