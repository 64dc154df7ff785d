#pragma once

#include <QImage>
#include <functional>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"

class QPainter;

// The shadow of a floating object being dragged: its shape where it would land, drawn over the
// page. The content keeps its margins from the shape as at the press; the bands between shape
// and content take the outline colour, the content the fill colour (none for 0 or transparent
// white), the picture (when given) is drawn into the content at its alpha, and a thin dark
// outline frames the shape. A rotated object's shadow is rotated about the shape's centre.
class TdxShadowedFloatingObjectPainter {
 public:
  using TdxLayoutToPixels = std::function<QRect(const TRect&)>;

  float Alpha() const { return FAlpha; }
  void SetAlpha(float AValue) { FAlpha = AValue; }
  void SetImage(const QImage* AValue) { FImage = AValue; }
  // The shadow's shape rectangle, layout units of its page.
  void SetBounds(const TRect& AValue) { FBounds = AValue; }
  void SetRotationAngle(float AValue) { FRotationAngle = AValue; }
  void SetInitialShapeBounds(const TRect& AValue) { FInitialShapeBounds = AValue; }
  void SetInitialContentBounds(const TRect& AValue) { FInitialContentBounds = AValue; }
  void SetFillColor(TdxAlphaColor AValue) { FFillColor = AValue; }
  void SetOutlineColor(TdxAlphaColor AValue) { FOutlineColor = AValue; }

  void Paint(QPainter& APainter, const TdxLayoutToPixels& AToPixels) const;

  // The content rectangle moved with the shape: its margins from the initial shape are kept.
  TRect ContentBounds() const;
  // A colour whose alpha byte is scaled by AFactor and rounded.
  static TdxAlphaColor ScaleAlpha(TdxAlphaColor AColor, float AFactor);
  // The picture stretched over APixelSize (at least 1 x 1) on transparent white, its alpha
  // scaled by AAlpha.
  static QImage CreateFeedbackImage(const QImage* APicture, QSize APixelSize, float AAlpha);

 private:
  float FAlpha = 1.0f;
  const QImage* FImage = nullptr;  // not owned
  TRect FBounds;
  float FRotationAngle = 0;
  TRect FInitialShapeBounds;
  TRect FInitialContentBounds;
  TdxAlphaColor FFillColor = 0;
  TdxAlphaColor FOutlineColor = 0;
};
