#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/graphics/Canvas.h"
#include "richedit/model/utils/ImageSizeMode.h"

class TdxFontInfo;
class TdxOfficeImage;

namespace platform {
class ShapedText;
}

// Where a painter finds the glyph runs texts were shaped into when the layout measured them: the
// layout's measurer. Asked by the thread that paints while the layout's formatting is held.
class IdxTextShapeSource {
 public:
  virtual ~IdxTextShapeSource() = default;
  // The text as measured in the font, shaped on the first request and kept with the measurement;
  // none for a text not measured (or no longer kept).
  virtual const platform::ShapedText* GetTextShape(const String& AText, const TdxFontInfo& AFontInfo) = 0;
};

// A pen the painter hands out: its colour, its width (0 draws the thinnest line the device
// has) and an optional dash pattern of dash and gap lengths in multiples of the width.
struct TdxPen {
  TdxAlphaColor Color = 0;
  float Width = 1;
  std::vector<float> DashPattern;
};

// A solid brush the painter hands out.
struct TdxBrush {
  TdxAlphaColor Color = 0;
};

// Where a text stands in its bounds along one axis: at the start (left, top), centred, or at the
// end (right, bottom).
enum class TdxStringAlignment : uint8_t { Near = 0, Center = 1, Far = 2 };

// How DrawString places a text in its bounds: on one line, not clipped, trailing spaces measured.
struct TdxStringFormat {
  TdxStringAlignment Alignment = TdxStringAlignment::Near;
  TdxStringAlignment LineAlignment = TdxStringAlignment::Near;
};

// What the pattern line painters draw on: pens and brushes taken and given back, and lines.
// Coordinates are layout units.
class IdxPatternLinePaintingSupport {
 public:
  virtual ~IdxPatternLinePaintingSupport() = default;
  virtual TdxPen* GetPen(TdxAlphaColor AColor) = 0;
  virtual TdxPen* GetPen(TdxAlphaColor AColor, float AThickness) = 0;
  virtual void ReleasePen(TdxPen* APen) = 0;
  virtual TdxBrush* GetBrush(TdxAlphaColor AColor) = 0;
  virtual void ReleaseBrush(TdxBrush* ABrush) = 0;
  virtual void DrawLine(TdxPen* APen, float X1, float Y1, float X2, float Y2) = 0;
  virtual void DrawLines(TdxPen* APen, const std::vector<TPointF>& APoints) = 0;
};

// The one drawing surface of the layout exporters and the selection overlay, over a
// toolkit-free canvas whose world transform maps the coordinates given here (layout units for
// pages, pixels for the overlays) to device pixels: the views hand in their paint's canvas,
// tests a recording one. On top of the canvas it keeps a text colour that can be frozen, clip
// bounds that are applied and restored, rotation transforms with the clip they saved, stacks of
// smoothing and pixel-offset modes, and snapping of sizes and points to whole device pixels.
class TdxPainter : public IdxPatternLinePaintingSupport {
 public:
  explicit TdxPainter(platform::Canvas* ACanvas);
  ~TdxPainter() override;
  TdxPainter(const TdxPainter&) = delete;
  TdxPainter& operator=(const TdxPainter&) = delete;

  // The canvas of the paint.
  platform::Canvas& Canvas() const { return *FCanvas; }
  // True while a rotation pushed here is in force; the canvas's own mapping of layout units to
  // device pixels does not count.
  virtual bool HasTransform() const { return FTransformCount > 0; }
  virtual TRectF RectangularClipBounds() const;
  TRectF ClipBounds() const { return RectangularClipBounds(); }
  virtual void SetClipBounds(const TRectF& ABounds);
  // The vertical resolution of the device, whole dots per inch.
  virtual int32_t DpiY() const { return static_cast<int32_t>(std::trunc(FCanvas->DpiY())); }

  // The clip before, which the caller gives back to RestoreClipBounds.
  TRectF ApplyClipBounds(const TRectF& ABounds);
  void RestoreClipBounds(const TRectF& ABounds) { SetClipBounds(ABounds); }

  // While not allowed, setting the text colour is ignored, so the colour in force stays for all
  // later text.
  bool AllowChangeTextForeColor() const { return FAllowChangeTextForeColor; }
  void SetAllowChangeTextForeColor(bool AValue) { FAllowChangeTextForeColor = AValue; }
  TdxAlphaColor TextForeColor() const { return FTextForeColor; }
  void SetTextForeColor(TdxAlphaColor AValue) {
    if (FAllowChangeTextForeColor) FTextForeColor = AValue;
  }

  // The glyph runs of the measured texts, from the measurer of the layout painted (its units
  // must be this painter's layout units); none, as at first: texts are shaped when drawn.
  IdxTextShapeSource* TextShapeSource() const { return FTextShapeSource; }
  void SetTextShapeSource(IdxTextShapeSource* AValue) { FTextShapeSource = AValue; }

  // The text of a layout box in its font: the bounds move down by the room the font keeps
  // above its ascent, so the text stands on the box's base line. A text the layout measured is
  // drawn from its glyph runs, with the glyphs and advances of the measurement (while no rotation
  // is pushed; a turned text is shaped again in its turned frame).
  virtual void DrawString(const String& AText, const TdxFontInfo& AFontInfo, const TRect& ABounds);
  void DrawString(const String& AText, const TdxFontInfo& AFontInfo, const TRect& ABounds,
                  TdxAlphaColor AForeColor) {
    SetTextForeColor(AForeColor);
    DrawString(AText, AFontInfo, ABounds);
  }
  // The text placed by the format: a centred or far alignment moves it by what its measured size
  // leaves of the bounds (a text wider than its bounds overflows on both sides, or to the left).
  virtual void DrawString(const String& AText, const TdxFontInfo& AFontInfo, const TdxStringFormat& AFormat,
                          const TRect& ABounds);
  // Shown whitespace: each character stands where the caret places it, in the share of the box
  // that the character boxes of a space box give it, so the marks spread over the whole box.
  virtual void DrawSpacesString(const String& AText, const TdxFontInfo& AFontInfo, const TRect& ABounds);
  void DrawSpacesString(const String& AText, const TdxFontInfo& AFontInfo, const TRect& ABounds,
                        TdxAlphaColor AForeColor) {
    SetTextForeColor(AForeColor);
    DrawSpacesString(AText, AFontInfo, ABounds);
  }
  TSize MeasureString(const String& AText, const TdxFontInfo& AFontInfo);

  virtual void FillRectangle(TdxAlphaColor AColor, const TRect& ABounds);
  // Each side rounded to the nearest whole unit.
  void FillRectangle(TdxAlphaColor AColor, const TRectF& ABounds);
  void FillRectangle(const TdxBrush& ABrush, const TRect& ABounds) { FillRectangle(ABrush.Color, ABounds); }
  // A 50 percent hatch of AForeColor on ABackColor (0 lets what lies under it show).
  virtual void FillHatchedRectangle(TdxAlphaColor AForeColor, TdxAlphaColor ABackColor, const TRect& ABounds);
  virtual void DrawRectangle(const TdxPen& APen, const TRect& ABounds);
  virtual void FillEllipse(const TdxBrush& ABrush, const TRect& ABounds);
  virtual void DrawEllipse(const TdxPen& APen, const TRect& ABounds);
  // A gradient from its top to its bottom through ascending stops, in a rectangle or ellipse.
  virtual void FillGradient(const TRect& ABounds, bool AEllipse,
                            const std::vector<platform::CanvasGradientStop>& AStops);
  void DrawLine(TdxPen* APen, float X1, float Y1, float X2, float Y2) override;
  void DrawLines(TdxPen* APen, const std::vector<TPointF>& APoints) override;
  // Filled with anti-aliasing whatever the smoothing mode in force.
  virtual void FillPolygon(const TdxBrush& ABrush, const std::vector<TPointF>& APoints);

  // A picture stretched into its bounds, drawn at its natural pixel size when the bounds are
  // within 5 device pixels of it on both axes; a tiled picture repeats its actual size from the
  // top-left corner. A picture that cannot be drawn draws nothing.
  virtual void DrawImage(const TdxOfficeImage& AImage, const TRect& ABounds, TdxImageSizeMode ASizing);
  // The same, cut at ABounds: the actual size may reach beyond them.
  void DrawImage(const TdxOfficeImage& AImage, const TRect& ABounds, TdxImageSizeMode ASizing,
                 const TSize& AActualSize);
  // The picture as PNG bytes (its own when it is stored as PNG); a picture that cannot be
  // encoded raises the platform's error.
  static std::vector<uint8_t> GetPngBytes(const TdxOfficeImage& AImage);
  // PNG bytes of the program's own stretched into ABounds.
  void DrawImage(const uint8_t* APngData, size_t ASize, const TRect& ABounds);
  // The bounds a picture of ANaturalSize pixels is drawn in: its natural size at the nearest
  // whole pixel when ABounds are within 5 pixels of it on both axes, else ABounds.
  TRectF GetCorrectedBounds(const TSize& ANaturalSize, const TRectF& ABounds) const;
  // Copies of the picture's actual size from the bounds' top-left corner, cut at its right and
  // bottom; past MaxImageTilesPerSide copies on a side the copies grow so the count stays bounded.
  static constexpr int64_t MaxImageTilesPerSide = 256;
  static std::vector<TRect> GetImageTiles(const TRect& ABounds, const TSize& AImageSize);

  // A cell of a table row keeps the row's background out: the cell leaves the clip.
  virtual void ExcludeCellBounds(const TRect& ACellBounds, const TRect& ARowBounds);
  virtual void ResetCellBoundsClip() {}
  virtual void FinishPaint() { FCanvas->FinishPaint(); }

  // Lines and gaps made whole device pixels, a non-zero one at least one pixel; unchanged while
  // a rotation is pushed.
  virtual void SnapWidths(std::vector<float>& AWidths);
  virtual void SnapHeights(std::vector<float>& AHeights);
  // The point moved to the device pixel it lies in.
  virtual TPointF GetSnappedPoint(const TPointF& APoint);
  void TransformToPixels(std::vector<TPointF>& APoints) const;
  void TransformToLayoutUnits(std::vector<TPointF>& APoints) const;

  // Pens of the default width 1 and brushes, given back with ReleasePen and ReleaseBrush.
  TdxPen* GetPen(TdxAlphaColor AColor) override { return GetPen(AColor, 1); }
  TdxPen* GetPen(TdxAlphaColor AColor, float AThickness) override;
  void ReleasePen(TdxPen* APen) override;
  TdxBrush* GetBrush(TdxAlphaColor AColor) override;
  void ReleaseBrush(TdxBrush* ABrush) override;

  // A whole number of turns (within 0.0001 degrees) leaves the drawing upright, so nothing is
  // pushed and the caller must not pop.
  static bool IsUprightAngle(float AAngleInDegrees) {
    const double angle = AAngleInDegrees;
    const double rest = angle - 360.0 * std::trunc(angle / 360.0);
    return std::fabs(rest) <= 0.0001;
  }
  bool TryPushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) {
    if (IsUprightAngle(AAngleInDegrees)) return false;
    PushRotationTransform(ACenter, AAngleInDegrees);
    return true;
  }
  // The rotation about ACenter goes before the transform in force; the clip bounds are kept and
  // come back with PopTransform.
  virtual void PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees);
  virtual void PopTransform();
  virtual void PushSmoothingMode(bool AHighQuality);
  virtual void PopSmoothingMode();
  // The toolkit samples pixel centres whatever the mode, which is what the high-quality offset
  // asks for; the stack keeps the brackets balanced for the callers.
  void PushPixelOffsetMode(bool AHighQuality) { FPixelOffsetModes.push_back(AHighQuality); }
  void PopPixelOffsetMode();
  bool PixelOffsetHighQuality() const { return !FPixelOffsetModes.empty() && FPixelOffsetModes.back(); }

 protected:
  // The size the canvas draws a font info's text in: points at the canvas's resolution, so a
  // painter whose layout units are not device pixels scales them to the layout's resolution.
  virtual float CanvasFontSize(const TdxFontInfo& AFontInfo) const;

 private:
  void SnapSizes(std::vector<float>& ASizes, bool AHorizontal);
  void DrawPicture(const TdxOfficeImage& AImage, const TRect& ABounds);

  platform::Canvas* FCanvas;                       // not owned
  IdxTextShapeSource* FTextShapeSource = nullptr;  // not owned
  bool FAllowChangeTextForeColor = true;
  TdxAlphaColor FTextForeColor = 0xFF000000;
  int32_t FTransformCount = 0;
  std::vector<TRectF> FRectangularBounds;  // the clip saved by each pushed rotation
  std::vector<bool> FPixelOffsetModes;
  std::vector<std::unique_ptr<TdxPen>> FPens;
  std::vector<std::unique_ptr<TdxBrush>> FBrushes;
};

// A canvas that draws nothing and keeps only its clip and its resolution: the surface of a
// painter that must not draw.
class TdxNullCanvas : public platform::Canvas {
 public:
  explicit TdxNullCanvas(float ADpi) : FDpi(ADpi) {}
  float DpiY() const override { return FDpi; }
  bool HasTransform() const override { return FTransforms > 0; }
  void FillRectangle(uint32_t, const TRect&) override {}
  void FillHatchedRectangle(uint32_t, uint32_t, const TRect&) override {}
  void FillEllipse(uint32_t, const TRect&) override {}
  void DrawRectangle(uint32_t, float, const TRect&) override {}
  void DrawEllipse(uint32_t, float, const TRect&) override {}
  void DrawLine(uint32_t, float, const TPoint&, const TPoint&) override {}
  void DrawLines(uint32_t, float, const std::vector<TPointF>&, const std::vector<float>&) override {}
  void FillGradient(const TRect&, bool, const std::vector<platform::CanvasGradientStop>&) override {}
  void FillPolygon(uint32_t, const std::vector<TPointF>&) override {}
  void DrawString(const String&, const String&, float, uint32_t, const TRect&) override {}
  TSize MeasureString(const String&, const String&, float) override { return {}; }
  void DrawImage(const uint8_t*, size_t, const TRect&) override {}
  TRectF RectangularClipBounds() const override { return FClip; }
  void SetClipBounds(const TRectF& ABounds) override { FClip = ABounds; }
  void ExcludeClipRect(const TRectF&) override {}
  void TransformToDevice(std::vector<TPointF>&) const override {}
  void TransformToWorld(std::vector<TPointF>&) const override {}
  void PushRotationTransform(const TPoint&, float) override { ++FTransforms; }
  void PopTransform() override {
    if (FTransforms > 0) --FTransforms;
  }
  void PushSmoothingMode(bool) override {}
  void PopSmoothingMode() override {}

 private:
  float FDpi;
  int32_t FTransforms = 0;
  TRectF FClip{-1e9f, -1e9f, 1e9f, 1e9f};
};

// The canvas comes first, so that it exists before the painter that draws on it.
struct TdxNullCanvasHolder {
  explicit TdxNullCanvasHolder(float ADpi) : NullCanvas(ADpi) {}
  TdxNullCanvas NullCanvas;
};

// The painter of a document server without a window: every drawing call is accepted and leaves
// no mark on the canvas it was made for, of which it takes only the resolution.
class TdxEmptyPainter : private TdxNullCanvasHolder, public TdxPainter {
 public:
  explicit TdxEmptyPainter(const platform::Canvas& ACanvas)
      : TdxNullCanvasHolder(ACanvas.DpiY()), TdxPainter(&NullCanvas) {}
};
