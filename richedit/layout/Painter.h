#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/graphics/Canvas.h"
#include "richedit/model/utils/Types.h"

class TdxOfficeImage;

// The painter the layout exporters and the selection overlay draw with, over a toolkit-free
// canvas: the views hand in their paint's canvas, tests a recording one. Rectangles are in the
// canvas's units (layout units for the page exporters, pixels for the overlays).
class TdxPainter {
 public:
  explicit TdxPainter(platform::Canvas* ACanvas) : FCanvas(ACanvas) {}
  virtual ~TdxPainter() = default;
  TdxPainter(const TdxPainter&) = delete;
  TdxPainter& operator=(const TdxPainter&) = delete;

  platform::Canvas& Canvas() const { return *FCanvas; }
  float DpiY() const { return FCanvas->DpiY(); }
  // Whether a world transform other than the identity is in force.
  bool HasTransform() const { return FCanvas->HasTransform(); }

  void FillRectangle(TdxAlphaColor AColor, const TRect& ABounds) { FCanvas->FillRectangle(AColor, ABounds); }
  void FillHatchedRectangle(TdxAlphaColor AForeColor, TdxAlphaColor ABackColor, const TRect& ABounds) {
    FCanvas->FillHatchedRectangle(AForeColor, ABackColor, ABounds);
  }
  void FillEllipse(TdxAlphaColor AColor, const TRect& ABounds) { FCanvas->FillEllipse(AColor, ABounds); }
  void DrawRectangle(TdxAlphaColor AColor, float AWidth, const TRect& ABounds) {
    FCanvas->DrawRectangle(AColor, AWidth, ABounds);
  }
  void DrawEllipse(TdxAlphaColor AColor, float AWidth, const TRect& ABounds) {
    FCanvas->DrawEllipse(AColor, AWidth, ABounds);
  }
  void DrawLine(TdxAlphaColor AColor, float AWidth, const TPoint& AFrom, const TPoint& ATo) {
    FCanvas->DrawLine(AColor, AWidth, AFrom, ATo);
  }
  void FillPolygon(TdxAlphaColor AColor, const std::vector<platform::CanvasPointF>& APoints) {
    FCanvas->FillPolygon(AColor, APoints);
  }
  void DrawString(const String& AText, const String& AFontName, float ASizeInPoints, TdxAlphaColor AColor,
                  const TRect& ABounds) {
    FCanvas->DrawString(AText, AFontName, ASizeInPoints, AColor, ABounds);
  }
  TSize MeasureString(const String& AText, const String& AFontName, float ASizeInPoints) {
    return FCanvas->MeasureString(AText, AFontName, ASizeInPoints);
  }
  void DrawImage(const uint8_t* APngData, size_t ASize, const TRect& ABounds) {
    FCanvas->DrawImage(APngData, ASize, ABounds);
  }
  // A document's picture stretched into ABounds: PNG pictures as they are stored, others (and
  // metafiles, drawn at their pixel size) through their pixels. A picture that cannot be drawn
  // draws nothing.
  void DrawImage(const TdxOfficeImage& AImage, const TRect& ABounds);

  TdxRectF RectangularClipBounds() const {
    const platform::CanvasRectF clip = FCanvas->RectangularClipBounds();
    return {clip.Left, clip.Top, clip.Right, clip.Bottom};
  }
  void SetClipBounds(const TdxRectF& ABounds) {
    FCanvas->SetClipBounds({ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Bottom});
  }

  void PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) {
    FCanvas->PushRotationTransform(ACenter, AAngleInDegrees);
  }
  void PopTransform() { FCanvas->PopTransform(); }
  void PushSmoothingMode(bool AHighQuality) { FCanvas->PushSmoothingMode(AHighQuality); }
  void PopSmoothingMode() { FCanvas->PopSmoothingMode(); }
  void FinishPaint() { FCanvas->FinishPaint(); }

  // A whole number of turns (within 0.0001 degrees) leaves the drawing upright, so nothing is
  // pushed and the caller must not pop.
  static bool IsUprightAngle(float AAngleInDegrees) {
    const double angle = AAngleInDegrees;
    const double rest = angle - 360.0 * std::trunc(angle / 360.0);
    return std::fabs(rest) < 0.0001;
  }
  bool TryPushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) {
    if (IsUprightAngle(AAngleInDegrees)) return false;
    PushRotationTransform(ACenter, AAngleInDegrees);
    return true;
  }

 private:
  platform::Canvas* FCanvas;  // not owned
};
