#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "richedit/layout/SelectionLayout.h"
#include "richedit/layout/paint/Painter.h"

constexpr TdxAlphaColor dxSelectionFillColor = 0x7F5097E3;
constexpr TdxAlphaColor dxSelectedObjectFrameColor = 0xFF5A93D3;
constexpr TdxAlphaColor dxResizeHotZoneColor = 0xFFCAEAED;
constexpr TdxAlphaColor dxRotationHotZoneColor = 0xFF88E43A;
constexpr TdxAlphaColor dxHotZoneOutlineColor = 0xFF808080;

// The anchor mark of a selected floating object: a 16 x 16 PNG with alpha, drawn for this program.
const uint8_t* AnchorIconPngData();
size_t AnchorIconPngSize();
constexpr int32_t AnchorIconSize = 16;

// Paints each kind of selection layout item.
class IdxSelectionPainter {
 public:
  virtual ~IdxSelectionPainter() = default;
  virtual void Draw(TdxRowSelectionLayoutBase& AItem) = 0;
  virtual void Draw(TdxRectangularObjectSelectionLayout& AItem) = 0;
  virtual void Draw(TdxFloatingObjectAnchorSelectionLayout& AItem) = 0;
};

// The base of the selection painters: handles filled with a gradient and outlined in grey in
// high quality, rotation about a centre, and the anchor image.
class TdxOfficeSelectionPainter {
 public:
  explicit TdxOfficeSelectionPainter(TdxPainter* AGraphics);
  virtual ~TdxOfficeSelectionPainter() = default;
  TdxOfficeSelectionPainter(const TdxOfficeSelectionPainter&) = delete;
  TdxOfficeSelectionPainter& operator=(const TdxOfficeSelectionPainter&) = delete;

  TdxPainter& Graphics() const { return *FGraphics; }

  virtual void DrawRectangularHotZone(const TRect& ABounds, TdxAlphaColor AColor);
  virtual void DrawEllipticHotZone(const TRect& ABounds, TdxAlphaColor AColor);
  // A vertical gradient from the colour at the top toward opaque white at the bottom, along a
  // bell-shaped blend whose end colour reaches half its strength at the bottom.
  virtual std::vector<platform::CanvasGradientStop> CreateFillBrush(const TRect& ABounds,
                                                                    TdxAlphaColor AColor);
  virtual void FillRectangle(const TRect& ABounds) = 0;
  virtual void DrawRectangle(const TRect& ABounds) = 0;
  virtual void DrawLine(const TPoint& AFrom, const TPoint& ATo) = 0;

  // No transform, and false, for a whole number of turns.
  bool TryPushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) {
    return FGraphics->TryPushRotationTransform(ACenter, AAngleInDegrees);
  }
  void PushRotationTransform(const TPoint& ACenter, float AAngleInDegrees) {
    FGraphics->PushRotationTransform(ACenter, AAngleInDegrees);
  }
  void PopTransform() { FGraphics->PopTransform(); }
  // AAction with smoothing and pixel offset in high quality, both given back after it.
  void FillInHighQuality(const std::function<void()>& AAction);
  // AAction with smoothing in high quality.
  void DrawInHighQuality(const std::function<void()>& AAction);

 private:
  TdxPainter* FGraphics;  // not owned
};

// Paints the selection layout items and the handles of the view's last document selection.
class TdxRichEditSelectionPainter : public TdxOfficeSelectionPainter,
                                    public IdxSelectionPainter,
                                    public IdxHotZoneVisitor {
 public:
  using TdxOfficeSelectionPainter::TdxOfficeSelectionPainter;

  virtual void DrawHotZone(TdxHotZone& AHotZone) { AHotZone.Accept(*this); }
  // The translucent fill of the item's bounds.
  void Draw(TdxRowSelectionLayoutBase& AItem) override;
  // The frame (or, for an object that cannot be resized, a fill) and the handles, in the
  // object's rotated frame.
  void Draw(TdxRectangularObjectSelectionLayout& AItem) override;
  // The anchor icon to the left of the anchor point, snapped to a whole pixel.
  void Draw(TdxFloatingObjectAnchorSelectionLayout& AItem) override;

  // Corner handles are round, side handles square; the rotation handle is a round knob on a stem.
  void Visit(TdxRectangularObjectTopLeftHotZone* AHotZone) override;
  void Visit(TdxRectangularObjectTopRightHotZone* AHotZone) override;
  void Visit(TdxRectangularObjectBottomLeftHotZone* AHotZone) override;
  void Visit(TdxRectangularObjectBottomRightHotZone* AHotZone) override;
  void Visit(TdxRectangularObjectTopMiddleHotZone* AHotZone) override;
  void Visit(TdxRectangularObjectBottomMiddleHotZone* AHotZone) override;
  void Visit(TdxRectangularObjectMiddleLeftHotZone* AHotZone) override;
  void Visit(TdxRectangularObjectMiddleRightHotZone* AHotZone) override;
  void Visit(TdxRectangularObjectRotationHotZone* AHotZone) override;
};

// The default painter of every item: fills and outlines in the translucent selection blue.
class TdxSemitransparentSelectionPainter : public TdxRichEditSelectionPainter {
 public:
  using TdxRichEditSelectionPainter::TdxRichEditSelectionPainter;
  void FillRectangle(const TRect& ABounds) override;
  void DrawRectangle(const TRect& ABounds) override;
  void DrawLine(const TPoint& AFrom, const TPoint& ATo) override;
};

// The painter of selected pictures and shapes: their frame and lines in solid blue.
class TdxRectangularObjectSelectionPainter : public TdxRichEditSelectionPainter {
 public:
  using TdxRichEditSelectionPainter::TdxRichEditSelectionPainter;
  void FillRectangle(const TRect& ABounds) override;
  void DrawRectangle(const TRect& ABounds) override;
  void DrawLine(const TPoint& AFrom, const TPoint& ATo) override;
};
