#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

namespace platform {

// One colour of a gradient at a place from 0 (its start) to 1 (its end).
struct CanvasGradientStop {
  float Position = 0;
  uint32_t Color = 0;
  bool operator==(const CanvasGradientStop&) const = default;
};

// A run of text in one face. With glyphs (indices into the face, and the advance of each in
// world units) the run is drawn glyph by glyph as measured; without, the surface shapes the
// text itself. The pointers are the caller's and live for the call.
struct CanvasTextRun {
  const String* Text = nullptr;
  String FontName;
  float SizeInPoints = 0;
  bool Bold = false;
  bool Italic = false;
  const uint16_t* Glyphs = nullptr;
  const int32_t* Advances = nullptr;
  size_t GlyphCount = 0;
};

// A drawing surface without any toolkit type in sight, for engine code. Colours are 32-bit ARGB;
// rectangles are in the surface's world units.
class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual float DpiY() const = 0;
  virtual bool HasTransform() const = 0;

  virtual void FillRectangle(uint32_t AColor, const TRect& ABounds) = 0;
  // A 50 percent hatch: AForeColor on ABackColor (0 lets the background show through).
  virtual void FillHatchedRectangle(uint32_t AForeColor, uint32_t ABackColor, const TRect& ABounds) = 0;
  virtual void FillEllipse(uint32_t AColor, const TRect& ABounds) = 0;
  virtual void DrawRectangle(uint32_t AColor, float AWidth, const TRect& ABounds) = 0;
  virtual void DrawEllipse(uint32_t AColor, float AWidth, const TRect& ABounds) = 0;
  virtual void DrawLine(uint32_t AColor, float AWidth, const TPoint& AFrom, const TPoint& ATo) = 0;
  // A polyline through the points. ADashPattern alternates dash and gap lengths in multiples of
  // the width (a width of 0, the thinnest line, counts as 1); empty draws a solid line. Fewer
  // than two points draw nothing.
  virtual void DrawLines(uint32_t AColor, float AWidth, const std::vector<TPointF>& APoints,
                         const std::vector<float>& ADashPattern) = 0;
  // ABounds (or the ellipse inscribed in it) filled with a gradient from its top to its bottom
  // through the stops, which ascend from 0 to 1.
  virtual void FillGradient(const TRect& ABounds, bool AEllipse,
                            const std::vector<CanvasGradientStop>& AStops) = 0;
  // A closed polygon filled with anti-aliasing; fewer than three points fill nothing.
  virtual void FillPolygon(uint32_t AColor, const std::vector<TPointF>& APoints) = 0;
  // The font is found by name through the system's substitution, so a document's face maps to a
  // metric-compatible one; ASizeInPoints is scaled to the surface's resolution.
  virtual void DrawString(const String& AText, const String& AFontName, float ASizeInPoints, uint32_t AColor,
                          const TRect& ABounds) = 0;
  virtual TSize MeasureString(const String& AText, const String& AFontName, float ASizeInPoints) = 0;
  // The run's text with its top-left corner at ABounds' (a surface that knows no faces and
  // glyphs draws it as DrawString does).
  virtual void DrawTextRun(const CanvasTextRun& ARun, uint32_t AColor, const TRect& ABounds) {
    if (ARun.Text != nullptr) DrawString(*ARun.Text, ARun.FontName, ARun.SizeInPoints, AColor, ABounds);
  }
  // PNG bytes stretched into ABounds; bytes that do not decode draw nothing.
  virtual void DrawImage(const uint8_t* APngData, size_t ASize, const TRect& ABounds) = 0;

  virtual TRectF RectangularClipBounds() const = 0;
  virtual void SetClipBounds(const TRectF& ABounds) = 0;
  // Takes ABounds out of the clip.
  virtual void ExcludeClipRect(const TRectF& ABounds) = 0;
  // Points from world units to device pixels and back, in place.
  virtual void TransformToDevice(std::vector<TPointF>& APoints) const = 0;
  virtual void TransformToWorld(std::vector<TPointF>& APoints) const = 0;
  // Rotation about ACenter, clockwise, applied before the current transform.
  virtual void PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) = 0;
  virtual void PopTransform() = 0;
  virtual void PushSmoothingMode(bool AHighQuality) = 0;
  virtual void PopSmoothingMode() = 0;
  virtual void FinishPaint() {}
};

// A canvas over an image of its own, transparent at first, whose pixels can be read back:
// offscreen painting for benchmarks, previews and tests.
class ImageCanvas : public Canvas {
 public:
  // Sizes must lie in 1..16384 and ADpi in 1..9600; others raise the argument error.
  static std::unique_ptr<ImageCanvas> Create(int32_t AWidth, int32_t AHeight, float ADpi);
  virtual uint32_t Pixel(int32_t AX, int32_t AY) const = 0;
};

}  // namespace platform
