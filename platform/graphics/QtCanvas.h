#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"

namespace platform {

// The toolkit-free canvas over the engine's Qt canvas; views build it over their paint's canvas.
// Each laid-out text is kept (per text, face, pixel size and wrapping width, in a bounded cache of
// its thread) with its lines prepared as QStaticText, so a screen drawn again shapes nothing
// again; a clip that is one device rectangle is set as a rectangle, others as paths.
class QtCanvas : public Canvas {
 public:
  explicit QtCanvas(TdxGraphics& AGraphics) : FGraphics(AGraphics) {}

  // The toolkit's canvas under it, for painters of the toolkit's own look (styles) that draw
  // with the painter in the canvas's current transform and clip.
  TdxGraphics& Graphics() const {
    OnDirectPainting();
    return FGraphics;
  }
  // Makes the canvas's device pixels those of the painter's device: on a screen of device pixel
  // ratio 2, world scale 2 is one world unit to one logical pixel, and a line of one device pixel
  // is half a logical pixel wide. Called once, right after construction, by painters that place
  // their lines on the screen's own pixels (the sheet); until then device pixels are the painter's
  // logical pixels, as the document views lay out against.
  void UseDevicePixelsOfPaintDevice();
  float DevicePixelRatio() const { return FDevicePixelRatio; }

  float DpiY() const override { return FGraphics.DpiY(); }
  bool HasTransform() const override { return !FGraphics.Transform().isIdentity(); }
  void FillRectangle(uint32_t AColor, const TRect& ABounds) override;
  void FillHatchedRectangle(uint32_t AForeColor, uint32_t ABackColor, const TRect& ABounds) override;
  void FillEllipse(uint32_t AColor, const TRect& ABounds) override;
  void DrawRectangle(uint32_t AColor, float AWidth, const TRect& ABounds) override;
  void DrawEllipse(uint32_t AColor, float AWidth, const TRect& ABounds) override;
  void DrawLine(uint32_t AColor, float AWidth, const TPoint& AFrom, const TPoint& ATo) override;
  void FillPolygon(uint32_t AColor, const std::vector<TPointF>& APoints) override;
  void DrawLines(uint32_t AColor, float AWidth, const std::vector<TPointF>& APoints,
                 const std::vector<float>& ADashPattern) override;
  void FillGradient(const TRect& ABounds, bool AEllipse,
                    const std::vector<CanvasGradientStop>& AStops) override;
  void DrawString(const String& AText, const String& AFontName, float ASizeInPoints, uint32_t AColor,
                  const TRect& ABounds) override;
  TSize MeasureString(const String& AText, const String& AFontName, float ASizeInPoints) override;
  void DrawStyledString(const String& AText, const CanvasFont& AFont, uint32_t AColor,
                        const TRect& ABounds) override;
  TSize MeasureStyledString(const String& AText, const CanvasFont& AFont) override;
  // A run with its shape draws the shape's glyphs as they were measured; one without, its text in
  // the run's face.
  void DrawTextRun(const CanvasTextRun& ARun, uint32_t AColor, const TRect& ABounds) override;
  void DrawImage(const uint8_t* APngData, size_t ASize, const TRect& ABounds) override;
  TRectF RectangularClipBounds() const override;
  void SetClipBounds(const TRectF& ABounds) override;
  void ExcludeClipRect(const TRectF& ABounds) override;
  void TransformToDevice(std::vector<TPointF>& APoints) const override;
  void TransformToWorld(std::vector<TPointF>& APoints) const override;
  void PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) override;
  void PushMirrorTransform(const TPointF& ACenter, bool AHorizontal, bool AVertical) override;
  void PopTransform() override;
  void PushSmoothingMode(bool AHighQuality) override;
  void PopSmoothingMode() override;
  float WorldScale() const override;
  TPointF WorldOffset() const override;
  void PushWorldTransform(float AScale, const TPointF& AOffset) override;
  void PushClip() override;
  void PopClip() override;
  void IntersectClipRect(const TRectF& ABounds) override;
  void FillPatternRectangle(const TRect& ABounds, const uint8_t* ABits, int32_t AWidth, int32_t AHeight,
                            uint32_t AOnColor, uint32_t AOffColor, const TPoint& AOrigin) override;
  TRect CalculateTextBounds(const String& AText, const CanvasFont& AFont, const CanvasTextFormat& AFormat,
                            const TRect& ABounds) override;
  void DrawText(const String& AText, const CanvasFont& AFont, const CanvasTextFormat& AFormat,
                uint32_t AColor, const TRect& ABounds) override;
  int32_t TextLineHeight(const CanvasFont& AFont) override;
  int32_t TextWidth(const String& AText, const CanvasFont& AFont) override;

  // A text broken into lines by the toolkit's text layout (within a width when wrapping), each
  // line prepared for drawing; kept per text, font and width (Canvas.cpp).
  struct TTextLayout;

 protected:
  // Called as the painter is handed out to be painted with directly (Graphics).
  virtual void OnDirectPainting() const {}

 private:
  QFont MakeFont(const String& AFontName, float ASizeInPoints) const;
  QFont MakeFont(const CanvasFont& AFont) const;
  void DrawStringInFont(const String& AText, const QFont& AFont, uint32_t AColor, const TRect& ABounds);
  TSize MeasureStringInFont(const String& AText, const QFont& AFont);
  int PixelSize(float ASizeInPoints) const;
  // Shared with the cache (texts too long to keep are the caller's alone): what a caller holds stays
  // valid whatever is laid out meanwhile.
  std::shared_ptr<const TTextLayout> LayoutText(const String& AText, const CanvasFont& AFont, bool AWordWrap,
                                                int32_t AWidth, bool ARightToLeft = false) const;

  TdxGraphics& FGraphics;  // not owned
  std::vector<QTransform> FTransforms;
  std::vector<QPainter::RenderHints> FSmoothing;
  std::vector<TdxGraphics::TClipState> FClips;
  float FDevicePixelRatio = 1;
};

}  // namespace platform
