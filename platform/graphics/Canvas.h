#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

namespace platform {

class ShapedText;

// One colour of a gradient at a place from 0 (its start) to 1 (its end).
struct CanvasGradientStop {
  float Position = 0;
  uint32_t Color = 0;
  bool operator==(const CanvasGradientStop&) const = default;
};

// A font for laid-out text: a family as documents name it, a size in points at the surface's
// resolution, and its styles.
struct CanvasFont {
  String Name;
  float SizeInPoints = 11;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const CanvasFont&) const = default;
};

enum class CanvasTextAlignX : uint8_t { Left, Center, Right, Justify, Distribute };
enum class CanvasTextAlignY : uint8_t { Top, Center, Bottom, Distribute };

// How a text is laid out in a rectangle. Without word wrapping the text stays on one line per
// line break. NoLeftwardOverflow keeps a line wider than the rectangle starting at its left;
// NoUpwardOverflow keeps text taller than the rectangle starting at its top. RightToLeft reads
// the text right to left (its runs ordered as a right-to-left paragraph orders them) and makes
// Left its near side, the right edge, and Right its far side, as a mirrored layout reads.
struct CanvasTextFormat {
  CanvasTextAlignX AlignX = CanvasTextAlignX::Left;
  CanvasTextAlignY AlignY = CanvasTextAlignY::Top;
  bool WordWrap = false;
  bool NoLeftwardOverflow = false;
  bool NoUpwardOverflow = false;
  bool RightToLeft = false;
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
  // The text as it was shaped when measured (at the world units' resolution): drawn glyph by
  // glyph in its own faces, the font fields aside. Not owned.
  const ShapedText* Shape = nullptr;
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
  // As DrawString and MeasureString in the font's weight, slant and lines; a surface that knows
  // faces by name only draws the plain face.
  virtual void DrawStyledString(const String& AText, const CanvasFont& AFont, uint32_t AColor,
                                const TRect& ABounds) {
    DrawString(AText, AFont.Name, AFont.SizeInPoints, AColor, ABounds);
  }
  virtual TSize MeasureStyledString(const String& AText, const CanvasFont& AFont) {
    return MeasureString(AText, AFont.Name, AFont.SizeInPoints);
  }
  // The run's text with its top-left corner at ABounds' (a surface that knows no glyphs draws it
  // as DrawStyledString does).
  virtual void DrawTextRun(const CanvasTextRun& ARun, uint32_t AColor, const TRect& ABounds) {
    if (ARun.Text == nullptr) return;
    CanvasFont font;
    font.Name = ARun.FontName;
    font.SizeInPoints = ARun.SizeInPoints;
    font.Bold = ARun.Bold;
    font.Italic = ARun.Italic;
    DrawStyledString(*ARun.Text, font, AColor, ABounds);
  }
  // PNG bytes stretched into ABounds; bytes that do not decode draw nothing. The Qt canvas decodes
  // equal bytes once per thread (a cache bounded to 64 MiB of pixels), not at every draw.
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
  // A mirror image about ACenter, across the vertical line (AHorizontal), the horizontal one
  // (AVertical) or both (a half turn), applied before the current transform and popped by
  // PopTransform. A surface without general transforms shows the half turn alone.
  virtual void PushMirrorTransform(const TPointF& ACenter, bool AHorizontal, bool AVertical) {
    PushRotationTransform({static_cast<int32_t>(ACenter.X), static_cast<int32_t>(ACenter.Y)},
                          AHorizontal && AVertical ? 180.0f : 0.0f);
  }
  virtual void PopTransform() = 0;
  virtual void PushSmoothingMode(bool AHighQuality) = 0;
  virtual void PopSmoothingMode() = 0;
  virtual void FinishPaint() {}

  // The world transform as a scale followed by an offset in device pixels: device = world *
  // scale + offset. PushWorldTransform replaces it (PopTransform puts the previous one back).
  virtual float WorldScale() const { return 1; }
  virtual TPointF WorldOffset() const { return {0, 0}; }
  virtual void PushWorldTransform(float /*AScale*/, const TPointF& /*AOffset*/) {}
  // Saves the clip as it stands; PopClip restores the last one saved.
  virtual void PushClip() {}
  virtual void PopClip() {}
  virtual void IntersectClipRect(const TRectF& ABounds) { SetClipBounds(ABounds); }
  // ABounds filled with a pattern of AWidth x AHeight cells (ABits, one byte per cell, row by
  // row; non-zero takes AOnColor, zero AOffColor) repeated from AOrigin, a point of the world,
  // so that the pattern of neighbouring rectangles lines up.
  virtual void FillPatternRectangle(const TRect& ABounds, const uint8_t* ABits, int32_t AWidth,
                                    int32_t AHeight, uint32_t AOnColor, uint32_t AOffColor,
                                    const TPoint& AOrigin);
  // The bounds of a text laid out in ABounds, and its drawing; the default places one line.
  virtual TRect CalculateTextBounds(const String& AText, const CanvasFont& AFont,
                                    const CanvasTextFormat& AFormat, const TRect& ABounds);
  virtual void DrawText(const String& AText, const CanvasFont& AFont, const CanvasTextFormat& AFormat,
                        uint32_t AColor, const TRect& ABounds);
  // The height of a line of text in the font.
  virtual int32_t TextLineHeight(const CanvasFont& AFont) {
    return MeasureString(u"Zq", AFont.Name, AFont.SizeInPoints).cy;
  }
  virtual int32_t TextWidth(const String& AText, const CanvasFont& AFont) {
    return MeasureString(AText, AFont.Name, AFont.SizeInPoints).cx;
  }
};

// A canvas over an image of its own, transparent at first, whose pixels can be read back:
// offscreen painting for benchmarks, previews and tests.
class ImageCanvas : public Canvas {
 public:
  // Sizes must lie in 1..16384 and ADpi in 1..9600; others raise the argument error.
  static std::unique_ptr<ImageCanvas> Create(int32_t AWidth, int32_t AHeight, float ADpi);
  virtual uint32_t Pixel(int32_t AX, int32_t AY) const = 0;
};

// The defaults of surfaces without pattern brushes or text layout of their own, inline so that
// the interface stays header-only for the libraries that only record drawing.

inline void Canvas::FillPatternRectangle(const TRect& ABounds, const uint8_t* ABits, int32_t AWidth,
                                         int32_t AHeight, uint32_t AOnColor, uint32_t AOffColor,
                                         const TPoint& AOrigin) {
  if (ABits == nullptr || AWidth <= 0 || AHeight <= 0 || ABounds.Right <= ABounds.Left ||
      ABounds.Bottom <= ABounds.Top)
    return;
  FillRectangle(AOffColor, ABounds);
  // Runs of set cells, one rectangle each: surfaces without pattern brushes still show the pattern.
  auto wrap = [](int64_t AValue, int32_t APeriod) {
    return static_cast<int32_t>(((AValue % APeriod) + APeriod) % APeriod);
  };
  for (int32_t y = ABounds.Top; y < ABounds.Bottom; ++y) {
    const uint8_t* row = ABits + static_cast<size_t>(wrap(int64_t{y} - AOrigin.Y, AHeight)) * AWidth;
    int32_t x = ABounds.Left;
    while (x < ABounds.Right) {
      if (row[wrap(int64_t{x} - AOrigin.X, AWidth)] == 0) {
        ++x;
        continue;
      }
      int32_t end = x + 1;
      while (end < ABounds.Right && row[wrap(int64_t{end} - AOrigin.X, AWidth)] != 0) ++end;
      FillRectangle(AOnColor, {x, y, end, y + 1});
      x = end;
    }
  }
}

namespace canvas_text {

inline TRect PlaceText(const TSize& ASize, const CanvasTextFormat& AFormat, const TRect& ABounds) {
  const int32_t width = ABounds.Right - ABounds.Left;
  const int32_t height = ABounds.Bottom - ABounds.Top;
  int32_t left = ABounds.Left;
  if (AFormat.AlignX == CanvasTextAlignX::Center)
    left = ABounds.Left + (width - ASize.cx) / 2;
  else if ((AFormat.AlignX == CanvasTextAlignX::Right) != AFormat.RightToLeft)
    left = ABounds.Right - ASize.cx;
  if (AFormat.NoLeftwardOverflow && ASize.cx > width) left = ABounds.Left;
  int32_t top = ABounds.Top;
  if (AFormat.AlignY == CanvasTextAlignY::Bottom)
    top = ABounds.Bottom - ASize.cy;
  else if (AFormat.AlignY == CanvasTextAlignY::Center)
    top = ABounds.Top + (height - ASize.cy) / 2;
  if (AFormat.NoUpwardOverflow && ASize.cy > height) top = ABounds.Top;
  return {left, top, left + ASize.cx, top + ASize.cy};
}

}  // namespace canvas_text

inline TRect Canvas::CalculateTextBounds(const String& AText, const CanvasFont& AFont,
                                         const CanvasTextFormat& AFormat, const TRect& ABounds) {
  return canvas_text::PlaceText(MeasureString(AText, AFont.Name, AFont.SizeInPoints), AFormat, ABounds);
}

inline void Canvas::DrawText(const String& AText, const CanvasFont& AFont, const CanvasTextFormat& AFormat,
                             uint32_t AColor, const TRect& ABounds) {
  DrawString(AText, AFont.Name, AFont.SizeInPoints, AColor,
             CalculateTextBounds(AText, AFont, AFormat, ABounds));
}

}  // namespace platform
