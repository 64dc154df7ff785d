#include "richedit/model/utils/GraphicsModifierAdapter.h"

#include <QImage>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/graphics/Graphics.h"

struct TdxGraphicsModifierAdapter::TOffscreen {
  QImage Image;
  std::unique_ptr<TdxGraphics> Graphics;
};

TdxGraphicsModifierAdapter::TdxGraphicsModifierAdapter(TdxGraphics& AGraphics) : FGraphics(&AGraphics) {}

TdxGraphicsModifierAdapter::~TdxGraphicsModifierAdapter() = default;

std::unique_ptr<TdxGraphicsModifierAdapter> TdxGraphicsModifierAdapter::CreateOffscreen(int32_t AWidth,
                                                                                        int32_t AHeight,
                                                                                        float ADpi) {
  if (AWidth < 1 || AWidth > 16384 || AHeight < 1 || AHeight > 16384)
    throw platform::ArgumentException(platform::Format(u"Invalid picture size %d x %d", {AWidth, AHeight}));
  if (!(ADpi >= 1 && ADpi <= 9600))
    throw platform::ArgumentException(
        platform::Format(u"Invalid resolution %g", {static_cast<double>(ADpi)}));
  auto offscreen = std::make_unique<TOffscreen>();
  offscreen->Image = QImage(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
  offscreen->Image.fill(Qt::transparent);
  const int dotsPerMeter = static_cast<int>(ADpi / 0.0254 + 0.5);
  offscreen->Image.setDotsPerMeterX(dotsPerMeter);
  offscreen->Image.setDotsPerMeterY(dotsPerMeter);
  offscreen->Graphics = TdxGraphics::CreateFromImage(offscreen->Image);
  auto result = std::make_unique<TdxGraphicsModifierAdapter>(*offscreen->Graphics);
  result->FOffscreen = std::move(offscreen);
  return result;
}

TPoint TdxGraphicsModifierAdapter::WindowOrigin() const {
  const QPoint origin = FGraphics->WindowOrigin();
  return {origin.x(), origin.y()};
}

void TdxGraphicsModifierAdapter::SetWindowOrigin(const TPoint& AValue) {
  FGraphics->SetWindowOrigin(QPoint(AValue.X, AValue.Y));
}

TSize TdxGraphicsModifierAdapter::WindowExtent() const {
  const QSize extent = FGraphics->WindowExtent();
  return {extent.width(), extent.height()};
}

void TdxGraphicsModifierAdapter::SetWindowExtent(const TSize& AValue) {
  FGraphics->SetWindowExtent(QSize(AValue.cx, AValue.cy));
}

int32_t TdxGraphicsModifierAdapter::MapMode() const { return FGraphics->MapMode(); }

void TdxGraphicsModifierAdapter::SetMapMode(int32_t AValue) { FGraphics->SetMapMode(AValue); }

TSize TdxGraphicsModifierAdapter::ViewportExtent() const {
  const QSize extent = FGraphics->ViewportExtent();
  return {extent.width(), extent.height()};
}

void TdxGraphicsModifierAdapter::SetViewportExtent(const TSize& AValue) {
  FGraphics->SetViewportExtent(QSize(AValue.cx, AValue.cy));
}

float TdxGraphicsModifierAdapter::DpiX() const { return FGraphics->DpiX(); }

float TdxGraphicsModifierAdapter::DpiY() const { return FGraphics->DpiY(); }

// Both enumerations list the units in the same order, with the same values.
static_assert(static_cast<int>(TdxGraphicUnit::guMillimeter) ==
              static_cast<int>(platform::GraphicsUnit::Millimeter));
static_assert(static_cast<int>(TdxGraphicUnit::guDocument) ==
              static_cast<int>(platform::GraphicsUnit::Document));

TdxGraphicUnit TdxGraphicsModifierAdapter::PageUnit() const {
  return static_cast<TdxGraphicUnit>(FGraphics->PageUnit());
}

void TdxGraphicsModifierAdapter::SetPageUnit(TdxGraphicUnit AValue) {
  FGraphics->SetPageUnit(static_cast<platform::GraphicsUnit>(AValue));
}

float TdxGraphicsModifierAdapter::PageScale() const { return FGraphics->PageScale(); }

void TdxGraphicsModifierAdapter::SetPageScale(float AValue) { FGraphics->SetPageScale(AValue); }

TdxGraphicsMatrix TdxGraphicsModifierAdapter::Transform() const {
  const QTransform& m = FGraphics->Transform();
  return {static_cast<float>(m.m11()), static_cast<float>(m.m12()), static_cast<float>(m.m21()),
          static_cast<float>(m.m22()), static_cast<float>(m.dx()),  static_cast<float>(m.dy())};
}

void TdxGraphicsModifierAdapter::SetTransform(const TdxGraphicsMatrix& AValue) {
  FGraphics->SetTransform(QTransform(AValue.M11, AValue.M12, AValue.M21, AValue.M22, AValue.DX, AValue.DY));
}

TdxPointF TdxGraphicsModifierAdapter::WorldToDevice(const TdxPointF& APoint) const {
  const QPointF device = FGraphics->WorldToDevice().map(QPointF(APoint.X, APoint.Y));
  return {static_cast<float>(device.x()), static_cast<float>(device.y())};
}
