/*
 * Paints the selection overlay by turning row and object layouts into fill, outline and line calls
 * on a shared painter. The base class fixes the order of the work, while the derived painters
 * supply three primitives and differ only in their colours. An object goes through a rotation
 * push, its body, its handles and then the pop, so its handles turn with it. The anchor icon and
 * the handle fills bypass those primitives and reach the painter directly.
 */
#include "richedit/layout/SelectionPainters.h"

#include <cmath>

#include "platform/core/Math.h"
#include "richedit/layout/SelectionLayout.h"

namespace {

// Drawn for this program: a dark blue anchor on a transparent ground.
constexpr uint8_t SelectionPaintersAnchorPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0xF3, 0xFF,
    0x61, 0x00, 0x00, 0x00, 0x46, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x60, 0xC0, 0x01, 0xE4,
    0xAD, 0xF2, 0xFE, 0x23, 0x63, 0x06, 0x52, 0x01, 0xB2, 0xA6, 0x81, 0x33, 0x80, 0x22, 0x2F, 0x20,
    0x1B, 0x42, 0x91, 0xCD, 0x14, 0xB9, 0x84, 0x22, 0xE7, 0xD3, 0xD7, 0x00, 0x5C, 0x0A, 0x89, 0x16,
    0xA7, 0xD8, 0x00, 0x5C, 0x89, 0x05, 0x9F, 0x01, 0x0C, 0xC4, 0x08, 0x92, 0x64, 0x00, 0x36, 0x09,
    0x6C, 0x06, 0x10, 0x0C, 0x54, 0xAA, 0x26, 0x24, 0x62, 0x00, 0x00, 0x42, 0xB5, 0x6A, 0x69, 0x59,
    0x22, 0x38, 0xDB, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

constexpr int32_t SelectionPaintersAnchorIconSize = 16;

}  // namespace

const uint8_t* AnchorIconPngData() { return SelectionPaintersAnchorPng; }
// The size has to be taken where the array itself is visible, since sizeof on the returned pointer
// would give the size of a pointer.
size_t AnchorIconPngSize() { return sizeof(SelectionPaintersAnchorPng); }

// The pointer is dereferenced without a check, so it must be non-null and outlive this object.
TdxRichEditSelectionPainter::TdxRichEditSelectionPainter(TdxPainter* APainter) : FPainter(APainter) {}

void TdxRichEditSelectionPainter::Draw(const TdxRowSelectionLayout& ALayout) {
  FillRectangle(ALayout.Bounds());
}

void TdxRichEditSelectionPainter::Draw(const TdxRectangularObjectSelectionLayout& ALayout) {
  const TRect& r = ALayout.ActualSizeBounds();
  const TPoint centre{r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
  // The result decides whether there is a transform to pop; an unconditional pop could remove one
  // that a caller pushed.
  const bool pushed = TryPushRotationTransform(centre, ALayout.RotationAngle());
  try {
    // A resizable object gets only an outline, which leaves its content uncovered; others are
    // filled.
    if (ALayout.Resizable())
      DrawRectangle(r);
    else
      FillRectangle(r);
    // Handles come after the frame so that they lie on top of it.
    for (const TdxRectangularObjectHotZone& zone : ALayout.HotZones()) DrawHotZone(zone);
  } catch (...) {
    // Without this pop, a failed draw would leave later painting rotated.
    if (pushed) PopTransform();
    throw;
  }
  if (pushed) PopTransform();
}

void TdxRichEditSelectionPainter::DrawAnchor(const TPoint& AAnchorTopLeft, double APixelsToLayoutUnits) {
  // Zero, negative, infinite or NaN factors fall back to 1, which keeps the divisions below valid.
  const double scale =
      APixelsToLayoutUnits > 0 && std::isfinite(APixelsToLayoutUnits) ? APixelsToLayoutUnits : 1;
  // The point snaps to a whole pixel so the icon is never resampled across pixel edges.
  const int32_t x = static_cast<int32_t>(
      platform::RoundHalfEven(platform::RoundHalfEven(AAnchorTopLeft.X / scale) * scale));
  const int32_t y = static_cast<int32_t>(
      platform::RoundHalfEven(platform::RoundHalfEven(AAnchorTopLeft.Y / scale) * scale));
  const int32_t size = static_cast<int32_t>(platform::RoundHalfEven(SelectionPaintersAnchorIconSize * scale));
  // The anchor point is the icon's top right corner. With a scale of 3, the point (100, 20) snaps
  // to (99, 21) and the size is 48, so the icon spans 51 to 99 across and 21 to 69 down.
  FPainter->DrawImage(AnchorIconPngData(), AnchorIconPngSize(), {x - size, y, x, y + size});
}

void TdxRichEditSelectionPainter::DrawHotZone(const TdxRectangularObjectHotZone& AHotZone) {
  using K = TdxRectangularObjectHotZoneKind;
  switch (AHotZone.Kind) {
    case K::TopLeft:
    case K::TopRight:
    case K::BottomLeft:
    case K::BottomRight:
      DrawEllipticHotZone(AHotZone.Bounds, dxResizeHotZoneColor);
      break;
    case K::TopMiddle:
    case K::BottomMiddle:
    case K::MiddleLeft:
    case K::MiddleRight:
      DrawRectangularHotZone(AHotZone.Bounds, dxResizeHotZoneColor);
      break;
    case K::Rotation: {
      const TRect& b = AHotZone.Bounds;
      // The stem starts at the handle's middle and is drawn first, so the ellipse covers its inner
      // end.
      DrawLine({b.Left + b.Width() / 2, b.Top + b.Height() / 2}, AHotZone.LineEnd);
      DrawEllipticHotZone(b, dxRotationHotZoneColor);
      break;
    }
  }
}

void TdxRichEditSelectionPainter::DrawRectangularHotZone(const TRect& ABounds, TdxAlphaColor AColor) {
  FPainter->PushSmoothingMode(true);
  // Filling before outlining keeps the grey edge from being painted over.
  FPainter->FillRectangle(AColor, ABounds);
  FPainter->DrawRectangle(dxHotZoneOutlineColor, 1, ABounds);
  FPainter->PopSmoothingMode();
}

void TdxRichEditSelectionPainter::DrawEllipticHotZone(const TRect& ABounds, TdxAlphaColor AColor) {
  FPainter->PushSmoothingMode(true);
  FPainter->FillEllipse(AColor, ABounds);
  FPainter->DrawEllipse(dxHotZoneOutlineColor, 1, ABounds);
  FPainter->PopSmoothingMode();
}

void TdxSemitransparentSelectionPainter::FillRectangle(const TRect& ABounds) {
  Painter().FillRectangle(dxSelectionFillColor, ABounds);
}
void TdxSemitransparentSelectionPainter::DrawRectangle(const TRect& ABounds) {
  Painter().DrawRectangle(dxSelectionFillColor, 1, ABounds);
}
void TdxSemitransparentSelectionPainter::DrawLine(const TPoint& AFrom, const TPoint& ATo) {
  Painter().DrawLine(dxSelectionFillColor, 1, AFrom, ATo);
}

void TdxRectangularObjectSelectionPainter::FillRectangle(const TRect& ABounds) {
  Painter().FillRectangle(dxSelectionFillColor, ABounds);
}
// Unlike the translucent fill, the frame colour is fully opaque.
void TdxRectangularObjectSelectionPainter::DrawRectangle(const TRect& ABounds) {
  Painter().DrawRectangle(dxSelectedObjectFrameColor, 1, ABounds);
}
void TdxRectangularObjectSelectionPainter::DrawLine(const TPoint& AFrom, const TPoint& ATo) {
  Painter().DrawLine(dxSelectedObjectFrameColor, 1, AFrom, ATo);
}
