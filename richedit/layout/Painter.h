#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/model/utils/Types.h"

// The drawing surface the layout exporters paint on, free of any toolkit: the views hand in a
// painter over their canvas, tests a recording one. Rectangles are in the surface's units
// (layout units for the page exporters, pixels for the overlays).
class TdxPainter {
 public:
  virtual ~TdxPainter() = default;

  virtual float DpiY() const = 0;
  // Whether a world transform other than the identity is in force.
  virtual bool HasTransform() const = 0;

  virtual void FillRectangle(TdxAlphaColor AColor, const TRect& ABounds) = 0;
  // A 50 percent hatch of AForeColor over ABackColor (0: the background shows through).
  virtual void FillHatchedRectangle(TdxAlphaColor AForeColor, TdxAlphaColor ABackColor,
                                    const TRect& ABounds) = 0;
  virtual void FillEllipse(TdxAlphaColor AColor, const TRect& ABounds) = 0;
  virtual void DrawRectangle(TdxAlphaColor AColor, float AWidth, const TRect& ABounds) = 0;
  virtual void DrawEllipse(TdxAlphaColor AColor, float AWidth, const TRect& ABounds) = 0;
  virtual void DrawLine(TdxAlphaColor AColor, float AWidth, const TPoint& AFrom, const TPoint& ATo) = 0;
  // AFontName at ASizeInPoints; the surface substitutes a metric-compatible face when needed.
  virtual void DrawString(const String& AText, const String& AFontName, float ASizeInPoints,
                          TdxAlphaColor AColor, const TRect& ABounds) = 0;
  virtual TSize MeasureString(const String& AText, const String& AFontName, float ASizeInPoints) = 0;
  // An image given as PNG bytes, stretched into ABounds.
  virtual void DrawImage(const uint8_t* APngData, size_t ASize, const TRect& ABounds) = 0;

  virtual TdxRectF RectangularClipBounds() const = 0;
  virtual void SetClipBounds(const TdxRectF& ABounds) = 0;

  // Rotation about ACenter by AAngleInDegrees (clockwise), applied before the current transform.
  virtual void PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) = 0;
  virtual void PopTransform() = 0;
  virtual void PushSmoothingMode(bool AHighQuality) = 0;
  virtual void PopSmoothingMode() = 0;
  virtual void FinishPaint() {}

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
};
