/*
 * Passes the calls that the scoped modifiers make on a canvas to a single platform mapping object,
 * which the adapter owns. Most methods hand their argument or result straight through; only the
 * page unit and the world matrix are translated between the two layers' types. The adapter keeps
 * no copy of the mapping state, so a getter reports what the mapping holds at that moment,
 * including changes made by a modifier still in scope.
 */
#include "richedit/model/utils/GraphicsModifierAdapter.h"

TdxGraphicsModifierAdapter::TdxGraphicsModifierAdapter(TdxGraphics& AGraphics)
    : FMapping(platform::GraphicsMapping::Create(AGraphics)) {}

// Takes ownership of the mapping, which must not be null because every forwarding method
// dereferences it.
TdxGraphicsModifierAdapter::TdxGraphicsModifierAdapter(std::unique_ptr<platform::GraphicsMapping> AMapping)
    : FMapping(std::move(AMapping)) {}

TdxGraphicsModifierAdapter::~TdxGraphicsModifierAdapter() = default;

std::unique_ptr<TdxGraphicsModifierAdapter> TdxGraphicsModifierAdapter::CreateOffscreen(int32_t AWidth,
                                                                                        int32_t AHeight,
                                                                                        float ADpi) {
  // The constructor used here is private, which std::make_unique could not reach, hence the plain
  // new.
  return std::unique_ptr<TdxGraphicsModifierAdapter>(
      new TdxGraphicsModifierAdapter(platform::GraphicsMapping::CreateOffscreen(AWidth, AHeight, ADpi)));
}

TPoint TdxGraphicsModifierAdapter::WindowOrigin() const { return FMapping->WindowOrigin(); }

void TdxGraphicsModifierAdapter::SetWindowOrigin(const TPoint& AValue) { FMapping->SetWindowOrigin(AValue); }

TSize TdxGraphicsModifierAdapter::WindowExtent() const { return FMapping->WindowExtent(); }

void TdxGraphicsModifierAdapter::SetWindowExtent(const TSize& AValue) { FMapping->SetWindowExtent(AValue); }

int32_t TdxGraphicsModifierAdapter::MapMode() const { return FMapping->MapMode(); }

void TdxGraphicsModifierAdapter::SetMapMode(int32_t AValue) { FMapping->SetMapMode(AValue); }

TSize TdxGraphicsModifierAdapter::ViewportExtent() const { return FMapping->ViewportExtent(); }

void TdxGraphicsModifierAdapter::SetViewportExtent(const TSize& AValue) {
  FMapping->SetViewportExtent(AValue);
}

float TdxGraphicsModifierAdapter::DpiX() const { return FMapping->DpiX(); }

float TdxGraphicsModifierAdapter::DpiY() const { return FMapping->DpiY(); }

// Both enumerations list the units in the same order, with the same values.
static_assert(static_cast<int>(TdxGraphicUnit::guMillimeter) ==
              static_cast<int>(platform::GraphicsUnit::Millimeter));
static_assert(static_cast<int>(TdxGraphicUnit::guDocument) ==
              static_cast<int>(platform::GraphicsUnit::Document));

TdxGraphicUnit TdxGraphicsModifierAdapter::PageUnit() const {
  // The number is carried over unchanged, so a unit added to one enumeration needs the same value
  // in the other. The assertions above compare only the millimetre and document entries.
  return static_cast<TdxGraphicUnit>(FMapping->PageUnit());
}

void TdxGraphicsModifierAdapter::SetPageUnit(TdxGraphicUnit AValue) {
  FMapping->SetPageUnit(static_cast<platform::GraphicsUnit>(AValue));
}

float TdxGraphicsModifierAdapter::PageScale() const { return FMapping->PageScale(); }

void TdxGraphicsModifierAdapter::SetPageScale(float AValue) { FMapping->SetPageScale(AValue); }

TdxGraphicsMatrix TdxGraphicsModifierAdapter::Transform() const {
  const platform::GraphicsMatrix m = FMapping->Transform();
  // The fields are matched by position: exchanging M12 and M21 would still compile but would turn
  // rotations the other way.
  return {m.M11, m.M12, m.M21, m.M22, m.DX, m.DY};
}

void TdxGraphicsModifierAdapter::SetTransform(const TdxGraphicsMatrix& AValue) {
  // The same positional order has to hold for the platform matrix on the way in.
  FMapping->SetTransform({AValue.M11, AValue.M12, AValue.M21, AValue.M22, AValue.DX, AValue.DY});
}

TPointF TdxGraphicsModifierAdapter::WorldToDevice(const TPointF& APoint) const {
  return FMapping->WorldToDevice(APoint);
}
