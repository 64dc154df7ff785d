#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

class TdxRichEditSelectionPainter;

// The handles of a selected picture or shape, in layout units.
enum class TdxRectangularObjectHotZoneKind : uint8_t {
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  TopMiddle,
  BottomMiddle,
  MiddleLeft,
  MiddleRight,
  Rotation
};

struct TdxRectangularObjectHotZone {
  TdxRectangularObjectHotZoneKind Kind = TdxRectangularObjectHotZoneKind::TopLeft;
  TRect Bounds;
  TRect ExtendedBounds;  // 75 units larger on every side: the area that still grabs the handle
  TPoint LineEnd;        // the rotation handle's stem ends here, on the object's top edge
};

// A selection item over part of a row, a whole row or a table cell.
class TdxRowSelectionLayout {
 public:
  explicit TdxRowSelectionLayout(const TRect& ABounds) : FBounds(ABounds) {}
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }
  // Right and bottom edges are outside.
  bool HitTest(const TPoint& APoint) const;
  void Draw(TdxRichEditSelectionPainter& APainter) const;

 private:
  TRect FBounds;
};

// Converts between layout units and the screen's pixels; the view's converter does this.
struct TdxSelectionLayoutUnits {
  double LayoutUnitsPerPixel = 1;
  int32_t ToPixels(int32_t AValue) const;
  int32_t ToLayoutUnits(int32_t APixels) const;
  // Whole pixels, an even count made odd so that a handle has a middle pixel.
  int32_t AlignSizeToPixel(int32_t ASize) const;
};

// A selected picture or shape: its frame, and for a resizable one the handles around it.
class TdxRectangularObjectSelectionLayout {
 public:
  // AActualSizeBounds: the object's box without its outline room. AIsFloatingObject: floating
  // objects get a rotation handle and, when their anchor row is formatted, an anchor mark.
  TdxRectangularObjectSelectionLayout(const TRect& AActualSizeBounds, bool AResizable, bool AIsFloatingObject,
                                      const TdxSelectionLayoutUnits& AUnits, int32_t AHotZoneSize);
  virtual ~TdxRectangularObjectSelectionLayout() = default;

  bool Resizable() const { return FResizable; }
  bool IsFloatingObject() const { return FIsFloatingObject; }
  const TRect& ActualSizeBounds() const { return FActualSizeBounds; }
  float RotationAngle() const { return FRotationAngle; }
  void SetRotationAngle(float AValue) { FRotationAngle = AValue; }
  int32_t HotZoneSize() const { return FHotZoneSize; }
  // The frame the handles sit on, widened to at least three hot zones each way.
  const TRect& Bounds() const { return FBounds; }
  const std::vector<TdxRectangularObjectHotZone>& HotZones() const { return FHotZones; }

  // Recomputes the frame and handles; AAnchorRowBox is the top-left of the anchor row's first
  // box (or the row), absent when the anchor paragraph is not formatted yet.
  bool Update(const TPoint* AAnchorRowBox = nullptr);
  // Whether the point lies in the object's bounds, right and bottom edges excluded.
  bool HitTest(const TPoint& APoint) const;
  bool HasAnchor() const { return FHasAnchor; }
  const TRect& AnchorBounds() const { return FAnchorBounds; }
  bool AnchorHitTest(const TPoint& APoint) const;

 private:
  void AddHotZone(TdxRectangularObjectHotZoneKind AKind, const TPoint& ACentre, int32_t ASize);

  TRect FActualSizeBounds;
  TRect FBounds;
  bool FResizable;
  bool FIsFloatingObject;
  TdxSelectionLayoutUnits FUnits;
  int32_t FHotZoneSize;
  float FRotationAngle = 0;
  std::vector<TdxRectangularObjectHotZone> FHotZones;
  bool FHasAnchor = false;
  TRect FAnchorBounds;
};
