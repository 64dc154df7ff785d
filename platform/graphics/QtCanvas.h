#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"

namespace platform {

// The toolkit-free canvas over the engine's Qt canvas; views build it over their paint's canvas.
class QtCanvas : public Canvas {
 public:
  explicit QtCanvas(TdxGraphics& AGraphics) : FGraphics(AGraphics) {}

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
  void DrawImage(const uint8_t* APngData, size_t ASize, const TRect& ABounds) override;
  TRectF RectangularClipBounds() const override;
  void SetClipBounds(const TRectF& ABounds) override;
  void ExcludeClipRect(const TRectF& ABounds) override;
  void TransformToDevice(std::vector<TPointF>& APoints) const override;
  void TransformToWorld(std::vector<TPointF>& APoints) const override;
  void PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) override;
  void PopTransform() override;
  void PushSmoothingMode(bool AHighQuality) override;
  void PopSmoothingMode() override;

 private:
  QFont MakeFont(const String& AFontName, float ASizeInPoints) const;

  TdxGraphics& FGraphics;  // not owned
  std::vector<QTransform> FTransforms;
  std::vector<QPainter::RenderHints> FSmoothing;
};

}  // namespace platform
