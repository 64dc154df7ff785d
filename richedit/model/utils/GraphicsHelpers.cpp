/*
 * Changes a canvas's coordinate mapping for the length of a scope, and holds small value types for
 * pens, gradients and measured text sizes. Each modifier saves the present state when constructed,
 * sets its own, and writes the saved state back when destroyed. Modifiers on the same canvas must
 * therefore be destroyed in the reverse order of their creation, or an outer one's state is
 * overwritten.
 */
#include "richedit/model/utils/GraphicsHelpers.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Math.h"

namespace {

int32_t RoundDivide(int32_t AValue, float AZoomFactor) {
  // The negated test also catches NaN, so a zero, negative or undefined zoom leaves the value
  // unscaled.
  if (!(AZoomFactor > 0)) return AValue;
  return platform::RoundToInt32(AValue / static_cast<double>(AZoomFactor));
}

}  // namespace

TdxHdcDpiModifier::TdxHdcDpiModifier(IdxDeviceContextMapping& AGraphics, const TSize& AViewPort, int32_t ADpi)
    : FGraphics(AGraphics), FViewPort(AViewPort), FDpi(ADpi) {
  // During construction this class's own Apply runs, even when a derived class overrides it.
  Apply();
}

void TdxHdcDpiModifier::Apply() {
  // A device that reports no resolution would divide by zero; it is taken as a screen.
  auto deviceDpi = [](float AValue) {
    const int64_t rounded = platform::RoundHalfEven(AValue);
    return rounded > 0 ? rounded : int64_t{96};
  };
  const int64_t dpiX = deviceDpi(FGraphics.DpiX()), dpiY = deviceDpi(FGraphics.DpiY());
  FOldMapMode = FGraphics.MapMode();
  FGraphics.SetMapMode(IdxDeviceContextMapping::MM_ANISOTROPIC);
  FOldWindowExtent = FGraphics.WindowExtent();
  // FDpi logical units come to span one device inch: at 1440 units and 96 dpi a viewport of 4096
  // pixels gets a window extent of 61440, or 15 units a pixel. The product is taken in 64 bits
  // because it can exceed 32 before the division.
  FGraphics.SetWindowExtent({static_cast<int32_t>(int64_t{FDpi} * FViewPort.cx / dpiX),
                             static_cast<int32_t>(int64_t{FDpi} * FViewPort.cy / dpiY)});
  FOldViewportExtent = FGraphics.ViewportExtent();
  FGraphics.SetViewportExtent(FViewPort);
  FApplied = true;
}

void TdxHdcDpiModifier::Restore() {
  if (!FApplied) return;
  FApplied = false;
  // The extents go back while the map mode is still anisotropic, since Windows ignores extents set
  // under a fixed mode such as MM_TEXT.
  FGraphics.SetViewportExtent(FOldViewportExtent);
  FGraphics.SetWindowExtent(FOldWindowExtent);
  FGraphics.SetMapMode(FOldMapMode);
}

TdxGraphicsToLayoutUnitsModifier::TdxGraphicsToLayoutUnitsModifier(
    IdxLayoutGraphics& AGraphics, const TdxDocumentLayoutUnitConverter& AUnitConverter)
    : FGraphics(AGraphics),
      FUnitConverter(AUnitConverter),
      FOldUnit(AGraphics.PageUnit()),
      FOldScale(AGraphics.PageScale()),
      FOldMatrix(AGraphics.Transform()) {
  // The old unit, scale and matrix were already read by the initializers, so they can be
  // overwritten from here on.
  FGraphics.SetPageUnit(FUnitConverter.GetGraphicsPageUnit());
  FGraphics.SetPageScale(FUnitConverter.GraphicsPageScale());
  FGraphics.ResetTransform();
  FHdcDpiModifier = std::make_unique<TdxHdcDpiModifier>(
      FGraphics, TSize{4096, 4096}, static_cast<int32_t>(platform::RoundHalfEven(FUnitConverter.Dpi())));
}

TdxGraphicsToLayoutUnitsModifier::~TdxGraphicsToLayoutUnitsModifier() {
  // A destructor must not throw: a canvas that refuses the old state keeps what it has.
  try {
    // The device mapping was changed last and is put back first, before the page settings beneath
    // it.
    FHdcDpiModifier.reset();
    FGraphics.SetPageUnit(FOldUnit);
    FGraphics.SetPageScale(FOldScale);
    FGraphics.ResetTransform();
    FGraphics.SetTransform(FOldMatrix);
  } catch (...) {
  }
}

TdxHdcOriginModifier::TdxHdcOriginModifier(IdxDeviceMapping& AGraphics, const TPoint& ANewOrigin,
                                           float AZoomFactor, TMode AMode)
    : FGraphics(AGraphics), FOldOrigin(AGraphics.WindowOrigin()) {
  SetHDCOrigin(ANewOrigin, AZoomFactor, AMode);
}

void TdxHdcOriginModifier::SetHDCOrigin(const TPoint& ANewOrigin, float AZoomFactor, TMode AMode) {
  // The origin is negated: 100 at zoom 2 sets the window origin to -50, which shifts the drawing
  // by 50 units in the positive direction.
  TPoint origin{-RoundDivide(ANewOrigin.X, AZoomFactor), -RoundDivide(ANewOrigin.Y, AZoomFactor)};
  if (AMode == TMode::Combine) {
    // The saved origin is divided by the same zoom before it is added: an old origin of 40 at zoom
    // 2 turns the -50 above into -30.
    origin.X += RoundDivide(FOldOrigin.X, AZoomFactor);
    origin.Y += RoundDivide(FOldOrigin.Y, AZoomFactor);
  }
  FGraphics.SetWindowOrigin(origin);
}

TdxHdcZoomModifier::TdxHdcZoomModifier(IdxDeviceMapping& AGraphics, float AZoomFactor)
    : FGraphics(AGraphics), FOldWindowExtent(AGraphics.WindowExtent()) {
  ZoomHDC(AZoomFactor);
}

void TdxHdcZoomModifier::ZoomHDC(float AZoomFactor) {
  // An extent of 1000 at zoom 2 becomes 500, so half as many units fill the same viewport and
  // drawings double in size. It starts from the saved extent, so repeated calls do not compound.
  FGraphics.SetWindowExtent(
      {RoundDivide(FOldWindowExtent.cx, AZoomFactor), RoundDivide(FOldWindowExtent.cy, AZoomFactor)});
}

void TdxGPColorPen::SetDashPattern(const std::vector<float>& AValue) {
  if (AValue.empty()) return;
  FDashPattern = AValue;
  FHasPattern = true;
}

int32_t TdxGPColorPen::GetHashCode() const {
  const uint32_t width = std::bit_cast<uint32_t>(FWidth);
  // The dashes themselves are left out of the hash, so pens that differ only in them collide and
  // Equals has to tell them apart.
  return static_cast<int32_t>(width ^ FColor ^ (static_cast<uint32_t>(FHasPattern) << 24));
}

bool TdxGPColorPen::Equals(const TdxGPColorPen& AOther) const {
  if (FColor != AOther.FColor || FWidth != AOther.FWidth || FHasPattern != AOther.FHasPattern) return false;
  return !FHasPattern || FDashPattern == AOther.FDashPattern;
}

void TdxLinearGradientBrush::SetSigmaBellShape(float AFocus, float AScale) {
  FFocus = std::clamp(AFocus, 0.0f, 1.0f);
  FScale = std::clamp(AScale, 0.0f, 1.0f);
  FHasBellShape = true;
}

TdxAlphaColor TdxLinearGradientBrush::ColorAt(float AFraction) const {
  float t = std::clamp(AFraction, 0.0f, 1.0f);
  if (FHasBellShape) {
    // A normal curve around the focus, scaled to reach AScale there.
    const float sigma = 0.25f;
    const float d = (t - FFocus) / sigma;
    // With focus 1 and scale 1, a fraction of 0.75 lies one sigma away and gives about 0.61; a
    // channel running from 0 to 255 is then 155.
    t = FScale * std::exp(-0.5f * d * d);
  }
  // Mixes one 8-bit channel and shifts it back into place. With t within 0..1 the result stays
  // between the two channel values and cannot spill into its neighbour.
  auto channel = [t](TdxAlphaColor A, TdxAlphaColor B, int AShift) {
    const float a = static_cast<float>((A >> AShift) & 0xFF), b = static_cast<float>((B >> AShift) & 0xFF);
    return static_cast<TdxAlphaColor>(std::lround(a + (b - a) * t)) << AShift;
  };
  return channel(FColor1, FColor2, 24) | channel(FColor1, FColor2, 16) | channel(FColor1, FColor2, 8) |
         channel(FColor1, FColor2, 0);
}

namespace GraphicsHelpers {

TSizeF AdjustMeasuredTextSize(const TSizeF& AMeasured) {
  TSizeF result = AMeasured;
  result.cx = platform::AdjustMeasuredTextWidth(result.cx);
  return result;
}

TSize AdjustMeasuredTextSizeInt(const TSizeF& AMeasured) {
  // The width is corrected while still fractional; rounding first would lose the part the
  // correction works on.
  const TSizeF size = AdjustMeasuredTextSize(AMeasured);
  return {static_cast<int32_t>(platform::RoundHalfEven(size.cx)),
          static_cast<int32_t>(platform::RoundHalfEven(size.cy))};
}

}  // namespace GraphicsHelpers
