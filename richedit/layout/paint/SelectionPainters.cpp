/*
 * Draws the visible marks of a selection: translucent fills, object frames, resize and rotation
 * handles, and the anchor icon. The middle class turns layout items into calls of FillRectangle,
 * DrawRectangle and DrawLine, which the two leaf classes at the end answer in their own colours.
 * Handles take a second path, from DrawHotZone through Accept to a Visit overload and on to the
 * gradient drawing of the base class. All of it goes to one borrowed TdxPainter, whose smoothing,
 * pixel offset and transform states are pushed and popped in pairs, so that each helper leaves
 * them as it found them.
 */
#include "richedit/layout/paint/SelectionPainters.h"

#include <cmath>

#include "platform/core/TryFinally.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/LayoutUnitConverter.h"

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

}  // namespace

const uint8_t* AnchorIconPngData() { return SelectionPaintersAnchorPng; }
// The size has to be taken here, where the array type is visible: callers hold only a pointer,
// which carries no length.
size_t AnchorIconPngSize() { return sizeof(SelectionPaintersAnchorPng); }

// --- the base painter -------------------------------------------------------------------------

TdxOfficeSelectionPainter::TdxOfficeSelectionPainter(TdxPainter* AGraphics) : FGraphics(AGraphics) {}

// The pops run in the reverse order of the pushes, and as the finally part they also run when
// AAction throws, so a failed draw does not leave the shared painter in these modes.
void TdxOfficeSelectionPainter::FillInHighQuality(const std::function<void()>& AAction) {
  FGraphics->PushSmoothingMode(true);
  FGraphics->PushPixelOffsetMode(true);
  platform::TryFinally(AAction, [&] {
    FGraphics->PopPixelOffsetMode();
    FGraphics->PopSmoothingMode();
  });
}

void TdxOfficeSelectionPainter::DrawInHighQuality(const std::function<void()>& AAction) {
  FGraphics->PushSmoothingMode(true);
  platform::TryFinally(AAction, [&] { FGraphics->PopSmoothingMode(); });
}

// The bounds go unused because the stops are relative positions from 0 to 1, so one list fits a
// handle of any size. The result has eleven stops, both ends included.
std::vector<platform::CanvasGradientStop> TdxOfficeSelectionPainter::CreateFillBrush(const TRect&,
                                                                                     TdxAlphaColor AColor) {
  // A bell-shaped blend toward the focus at the bottom: slow at both ends, fastest in the middle,
  // and the white end colour at half strength where it is strongest.
  constexpr float Focus = 1.0f;
  constexpr float Scale = 0.5f;
  constexpr int Steps = 10;
  // The standard normal distribution function. Cut to -2..2 it runs from about 0.023 to 0.977; low
  // and high are used below to stretch that to exactly 0..1, so the first stop is the unchanged
  // colour.
  auto cdf = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
  const double low = cdf(-2);
  const double high = cdf(2);
  auto blend = [&](uint32_t AFrom, uint32_t ATo, double AWeight) {
    // The blend stays in double until the final rounding, since the channels are unsigned integers
    // and would lose the fraction.
    return static_cast<uint32_t>(std::lround(AFrom + (static_cast<double>(ATo) - AFrom) * AWeight));
  };
  std::vector<platform::CanvasGradientStop> stops;
  for (int i = 0; i <= Steps; ++i) {
    const double t = static_cast<double>(i) / Steps;
    // At t = 0, 0.5 and 1 the weight is 0, 0.25 and 0.5. A channel of 0xCA (202) therefore goes
    // from 202 through 215 to 229 on its way toward 255.
    const double weight = Scale * (cdf(4 * std::min(t / Focus, 1.0) - 2) - low) / (high - low);
    // Alpha is blended like the other channels: an opaque colour stays opaque, a translucent one
    // grows denser toward the bottom.
    const uint32_t a = blend(AColor >> 24, 0xFF, weight);
    const uint32_t r = blend((AColor >> 16) & 0xFF, 0xFF, weight);
    const uint32_t g = blend((AColor >> 8) & 0xFF, 0xFF, weight);
    const uint32_t b = blend(AColor & 0xFF, 0xFF, weight);
    stops.push_back({static_cast<float>(t), a << 24 | r << 16 | g << 8 | b});
  }
  return stops;
}

void TdxOfficeSelectionPainter::DrawRectangularHotZone(const TRect& ABounds, TdxAlphaColor AColor) {
  FillInHighQuality([&] {
    // The gradient comes first so that the outline lies over its edge. CreateFillBrush is virtual,
    // so a derived class can change the blend without touching this method.
    FGraphics->FillGradient(ABounds, false, CreateFillBrush(ABounds, AColor));
    FGraphics->DrawRectangle(TdxPen{dxHotZoneOutlineColor, 1, {}}, ABounds);
  });
}

void TdxOfficeSelectionPainter::DrawEllipticHotZone(const TRect& ABounds, TdxAlphaColor AColor) {
  FillInHighQuality([&] {
    FGraphics->FillGradient(ABounds, true, CreateFillBrush(ABounds, AColor));
    FGraphics->DrawEllipse(TdxPen{dxHotZoneOutlineColor, 1, {}}, ABounds);
  });
}

// --- the rich-edit painter --------------------------------------------------------------------

void TdxRichEditSelectionPainter::Draw(TdxRowSelectionLayoutBase& AItem) { FillRectangle(AItem.Bounds()); }

// The bounds and the handles are passed unrotated; the pushed transform turns them together about
// the object's centre, which keeps the handles attached to the frame.
void TdxRichEditSelectionPainter::Draw(TdxRectangularObjectSelectionLayout& AItem) {
  const TRect r = AItem.Box()->ActualSizeBounds();
  const TPoint centre{r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
  // The angle is asked of a TdxDocumentModel only; with another kind of model the cast gives null
  // and the object is drawn upright.
  auto* model = dynamic_cast<TdxDocumentModel*>(AItem.View().DocumentLayout()->DocumentModel());
  const float angle = model != nullptr ? model->GetBoxEffectiveRotationAngleInDegrees(*AItem.Box()) : 0;
  // The result must be kept: when nothing was pushed, a pop would remove a transform that belongs
  // to the caller.
  const bool pushed = TryPushRotationTransform(centre, angle);
  platform::TryFinally(
      [&] {
        if (AItem.Resizable())
          DrawRectangle(r);
        else
          FillRectangle(r);
        // The handles come from the view's last document selection, not from AItem, and are
        // painted after the frame so that they lie on top of it.
        TdxSelectionLayout* selection = AItem.View().SelectionLayout();
        TdxDocumentSelectionLayout* last =
            selection != nullptr ? selection->LastDocumentSelectionLayout() : nullptr;
        // This leaves only the lambda; the transform is still popped below.
        if (last == nullptr) return;
        for (const std::unique_ptr<TdxHotZone>& zone : last->HotZones()) DrawHotZone(*zone);
      },
      [&] {
        if (pushed) PopTransform();
      });
}

void TdxRichEditSelectionPainter::Draw(TdxFloatingObjectAnchorSelectionLayout& AItem) {
  const TdxDocumentLayoutUnitConverter& converter = AItem.UnitConverter();
  const TdxCustomDocumentModel* model = AItem.View().DocumentLayout()->DocumentModel();
  const float dpiX = model->ScreenDpiX();
  const float dpiY = model->ScreenDpiY();
  // The point snaps to a whole pixel so the icon is never resampled across pixel edges.
  const TRect& anchor = AItem.AnchorBounds();
  const TPoint pixels = converter.LayoutUnitsToPixels(TPoint{anchor.Left, anchor.Top}, dpiX, dpiY);
  const TPoint point = converter.PixelsToLayoutUnits(pixels, dpiX, dpiY);
  // Each side uses the resolution of its own axis, so the icon keeps its size in pixels even where
  // the two resolutions differ.
  const int32_t width = converter.PixelsToLayoutUnits(AnchorIconSize, dpiX);
  const int32_t height = converter.PixelsToLayoutUnits(AnchorIconSize, dpiY);
  // The point is the icon's top right corner: with point.X = 1000 and a width of 240 the image
  // spans 760 to 1000.
  Graphics().DrawImage(AnchorIconPngData(), AnchorIconPngSize(),
                       {point.X - width, point.Y, point.X, point.Y + height});
}

void TdxRichEditSelectionPainter::Visit(TdxRectangularObjectTopLeftHotZone* AHotZone) {
  DrawEllipticHotZone(AHotZone->Bounds(), dxResizeHotZoneColor);
}
void TdxRichEditSelectionPainter::Visit(TdxRectangularObjectTopRightHotZone* AHotZone) {
  DrawEllipticHotZone(AHotZone->Bounds(), dxResizeHotZoneColor);
}
void TdxRichEditSelectionPainter::Visit(TdxRectangularObjectBottomLeftHotZone* AHotZone) {
  DrawEllipticHotZone(AHotZone->Bounds(), dxResizeHotZoneColor);
}
void TdxRichEditSelectionPainter::Visit(TdxRectangularObjectBottomRightHotZone* AHotZone) {
  DrawEllipticHotZone(AHotZone->Bounds(), dxResizeHotZoneColor);
}
void TdxRichEditSelectionPainter::Visit(TdxRectangularObjectTopMiddleHotZone* AHotZone) {
  DrawRectangularHotZone(AHotZone->Bounds(), dxResizeHotZoneColor);
}
void TdxRichEditSelectionPainter::Visit(TdxRectangularObjectBottomMiddleHotZone* AHotZone) {
  DrawRectangularHotZone(AHotZone->Bounds(), dxResizeHotZoneColor);
}
void TdxRichEditSelectionPainter::Visit(TdxRectangularObjectMiddleLeftHotZone* AHotZone) {
  DrawRectangularHotZone(AHotZone->Bounds(), dxResizeHotZoneColor);
}
void TdxRichEditSelectionPainter::Visit(TdxRectangularObjectMiddleRightHotZone* AHotZone) {
  DrawRectangularHotZone(AHotZone->Bounds(), dxResizeHotZoneColor);
}

void TdxRichEditSelectionPainter::Visit(TdxRectangularObjectRotationHotZone* AHotZone) {
  const TRect& b = AHotZone->Bounds();
  // The stem starts at the knob's centre and is drawn first; the knob's opaque fill then hides the
  // part inside it, so the line seems to begin at the rim.
  DrawLine({b.Left + b.Width() / 2, b.Top + b.Height() / 2}, AHotZone->LineEnd());
  DrawEllipticHotZone(b, dxRotationHotZoneColor);
}

// --- the two painters of the view -------------------------------------------------------------

void TdxSemitransparentSelectionPainter::FillRectangle(const TRect& ABounds) {
  // The alpha of 0x7F lets about half of the content below show through. Fills add up, so an area
  // painted twice looks darker.
  Graphics().FillRectangle(dxSelectionFillColor, ABounds);
}
void TdxSemitransparentSelectionPainter::DrawRectangle(const TRect& ABounds) {
  Graphics().DrawRectangle(TdxPen{dxSelectionFillColor, 1, {}}, ABounds);
}
void TdxSemitransparentSelectionPainter::DrawLine(const TPoint& AFrom, const TPoint& ATo) {
  TdxPen pen{dxSelectionFillColor, 1, {}};
  Graphics().DrawLine(&pen, static_cast<float>(AFrom.X), static_cast<float>(AFrom.Y),
                      static_cast<float>(ATo.X), static_cast<float>(ATo.Y));
}

void TdxRectangularObjectSelectionPainter::FillRectangle(const TRect& ABounds) {
  // Reached for objects that cannot be resized. It takes the translucent colour rather than the
  // frame's opaque one, which would cover the object.
  Graphics().FillRectangle(dxSelectionFillColor, ABounds);
}
void TdxRectangularObjectSelectionPainter::DrawRectangle(const TRect& ABounds) {
  Graphics().DrawRectangle(TdxPen{dxSelectedObjectFrameColor, 1, {}}, ABounds);
}
void TdxRectangularObjectSelectionPainter::DrawLine(const TPoint& AFrom, const TPoint& ATo) {
  TdxPen pen{dxSelectedObjectFrameColor, 1, {}};
  Graphics().DrawLine(&pen, static_cast<float>(AFrom.X), static_cast<float>(AFrom.Y),
                      static_cast<float>(ATo.X), static_cast<float>(ATo.Y));
}
