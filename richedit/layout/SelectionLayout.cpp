#include "richedit/layout/SelectionLayout.h"

#include <cmath>

#include "platform/core/Math.h"
#include "richedit/layout/SelectionPainters.h"

namespace {

bool SelectionLayoutContains(const TRect& ABounds, const TPoint& APoint) {
  return APoint.X >= ABounds.Left && APoint.X < ABounds.Right && APoint.Y >= ABounds.Top &&
         APoint.Y < ABounds.Bottom;
}

constexpr int32_t SelectionLayoutHotZoneExtension = 75;
constexpr int32_t SelectionLayoutAnchorSize = 30;

}  // namespace

bool TdxRowSelectionLayout::HitTest(const TPoint& APoint) const {
  return SelectionLayoutContains(FBounds, APoint);
}

void TdxRowSelectionLayout::Draw(TdxRichEditSelectionPainter& APainter) const { APainter.Draw(*this); }

int32_t TdxSelectionLayoutUnits::ToPixels(int32_t AValue) const {
  return static_cast<int32_t>(platform::RoundHalfEven(AValue / LayoutUnitsPerPixel));
}

int32_t TdxSelectionLayoutUnits::ToLayoutUnits(int32_t APixels) const {
  return static_cast<int32_t>(platform::RoundHalfEven(APixels * LayoutUnitsPerPixel));
}

int32_t TdxSelectionLayoutUnits::AlignSizeToPixel(int32_t ASize) const {
  int32_t pixels = ToPixels(ASize);
  if (pixels % 2 == 0) ++pixels;
  return ToLayoutUnits(pixels);
}

TdxRectangularObjectSelectionLayout::TdxRectangularObjectSelectionLayout(
    const TRect& AActualSizeBounds, bool AResizable, bool AIsFloatingObject,
    const TdxSelectionLayoutUnits& AUnits, int32_t AHotZoneSize)
    : FActualSizeBounds(AActualSizeBounds),
      FBounds(AActualSizeBounds),
      FResizable(AResizable),
      FIsFloatingObject(AIsFloatingObject),
      FUnits(AUnits),
      FHotZoneSize(AUnits.AlignSizeToPixel(AHotZoneSize)) {
  if (!(FUnits.LayoutUnitsPerPixel > 0) || !std::isfinite(FUnits.LayoutUnitsPerPixel))
    FUnits.LayoutUnitsPerPixel = 1;
}

void TdxRectangularObjectSelectionLayout::AddHotZone(TdxRectangularObjectHotZoneKind AKind,
                                                     const TPoint& ACentre, int32_t ASize) {
  TdxRectangularObjectHotZone zone;
  zone.Kind = AKind;
  const int32_t left = ACentre.X - ASize / 2;
  const int32_t top = ACentre.Y - ASize / 2;
  zone.Bounds = {left, top, left + ASize, top + ASize};
  zone.ExtendedBounds = {zone.Bounds.Left - SelectionLayoutHotZoneExtension,
                         zone.Bounds.Top - SelectionLayoutHotZoneExtension,
                         zone.Bounds.Right + SelectionLayoutHotZoneExtension,
                         zone.Bounds.Bottom + SelectionLayoutHotZoneExtension};
  FHotZones.push_back(zone);
}

bool TdxRectangularObjectSelectionLayout::Update(const TPoint* AAnchorRowBox) {
  FHotZones.clear();
  FHasAnchor = false;
  FBounds = FActualSizeBounds;
  if (FIsFloatingObject && AAnchorRowBox != nullptr) {
    FHasAnchor = true;
    FAnchorBounds = {AAnchorRowBox->X, AAnchorRowBox->Y, AAnchorRowBox->X + SelectionLayoutAnchorSize,
                     AAnchorRowBox->Y + SelectionLayoutAnchorSize};
  }
  if (!FResizable) return true;
  // Handles of a small object would overlap: the frame grows around the object's centre.
  const int64_t minimum = 3 * static_cast<int64_t>(FHotZoneSize);
  if (FBounds.Width() < minimum) {
    const int64_t shortfall = minimum - FBounds.Width();
    FBounds.Left -= static_cast<int32_t>(shortfall >> 1);
    FBounds.Right = static_cast<int32_t>(FBounds.Left + minimum);
  }
  if (FBounds.Height() < minimum) {
    const int64_t shortfall = minimum - FBounds.Height();
    FBounds.Top -= static_cast<int32_t>(shortfall >> 1);
    FBounds.Bottom = static_cast<int32_t>(FBounds.Top + minimum);
  }
  const int32_t large = FUnits.AlignSizeToPixel(FHotZoneSize * 6 / 5);
  const int32_t left = FBounds.Left;
  const int32_t top = FBounds.Top;
  const int32_t right = FBounds.Right;
  const int32_t bottom = FBounds.Bottom;
  const int32_t centreX = left + (right - left) / 2;
  const int32_t centreY = top + (bottom - top) / 2;
  using K = TdxRectangularObjectHotZoneKind;
  if (FIsFloatingObject) {
    AddHotZone(K::Rotation, {centreX, top - 2 * large}, large);
    FHotZones.back().LineEnd = {centreX, top};
  }
  AddHotZone(K::TopLeft, {left, top}, large);
  AddHotZone(K::TopRight, {right - 1, top}, large);
  AddHotZone(K::BottomLeft, {left, bottom - 1}, large);
  AddHotZone(K::BottomRight, {right - 1, bottom - 1}, large);
  AddHotZone(K::TopMiddle, {centreX, top}, large);
  AddHotZone(K::BottomMiddle, {centreX, bottom - 1}, large);
  AddHotZone(K::MiddleLeft, {left, centreY}, large);
  AddHotZone(K::MiddleRight, {right - 1, centreY}, large);
  return true;
}

bool TdxRectangularObjectSelectionLayout::HitTest(const TPoint& APoint) const {
  return SelectionLayoutContains(FActualSizeBounds, APoint);
}

bool TdxRectangularObjectSelectionLayout::AnchorHitTest(const TPoint& APoint) const {
  return FHasAnchor && SelectionLayoutContains(FAnchorBounds, APoint);
}
