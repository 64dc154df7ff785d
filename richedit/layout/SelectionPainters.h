#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Geometry.h"
#include "richedit/layout/Painter.h"
#include "richedit/model/utils/Types.h"

class TdxRowSelectionLayout;
class TdxRectangularObjectSelectionLayout;
struct TdxRectangularObjectHotZone;

constexpr TdxAlphaColor dxSelectionFillColor = 0x7F5097E3;
constexpr TdxAlphaColor dxSelectedObjectFrameColor = 0xFF5A93D3;
constexpr TdxAlphaColor dxResizeHotZoneColor = 0xFFCAEAED;
constexpr TdxAlphaColor dxRotationHotZoneColor = 0xFF88E43A;
constexpr TdxAlphaColor dxHotZoneOutlineColor = 0xFF808080;

// The anchor mark of a selected floating object: a 16 x 16 PNG with alpha.
const uint8_t* AnchorIconPngData();
size_t AnchorIconPngSize();

// Paints the selection overlay in device pixels: rows as translucent rectangles, objects with
// their frame and handles drawn in the object's rotated frame.
class TdxRichEditSelectionPainter {
 public:
  explicit TdxRichEditSelectionPainter(TdxPainter* APainter);
  virtual ~TdxRichEditSelectionPainter() = default;

  TdxPainter& Painter() const { return *FPainter; }
  bool TryPushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) {
    return FPainter->TryPushRotationTransform(ACenter, AAngleInDegrees);
  }
  void PopTransform() { FPainter->PopTransform(); }

  void Draw(const TdxRowSelectionLayout& ALayout);
  void Draw(const TdxRectangularObjectSelectionLayout& ALayout);
  // The anchor icon to the left of the anchor point; APixelsToLayoutUnits converts the icon's size.
  void DrawAnchor(const TPoint& AAnchorTopLeft, double APixelsToLayoutUnits);
  void DrawHotZone(const TdxRectangularObjectHotZone& AHotZone);

  virtual void FillRectangle(const TRect& ABounds) = 0;
  virtual void DrawRectangle(const TRect& ABounds) = 0;
  virtual void DrawLine(const TPoint& AFrom, const TPoint& ATo) = 0;

 protected:
  virtual void DrawRectangularHotZone(const TRect& ABounds, TdxAlphaColor AColor);
  virtual void DrawEllipticHotZone(const TRect& ABounds, TdxAlphaColor AColor);

 private:
  TdxPainter* FPainter;  // not owned
};

class TdxSemitransparentSelectionPainter : public TdxRichEditSelectionPainter {
 public:
  using TdxRichEditSelectionPainter::TdxRichEditSelectionPainter;
  void FillRectangle(const TRect& ABounds) override;
  void DrawRectangle(const TRect& ABounds) override;
  void DrawLine(const TPoint& AFrom, const TPoint& ATo) override;
};

class TdxRectangularObjectSelectionPainter : public TdxRichEditSelectionPainter {
 public:
  using TdxRichEditSelectionPainter::TdxRichEditSelectionPainter;
  void FillRectangle(const TRect& ABounds) override;
  void DrawRectangle(const TRect& ABounds) override;
  void DrawLine(const TPoint& AFrom, const TPoint& ATo) override;
};
