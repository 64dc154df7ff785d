#include "platform/graphics/GraphicsMapping.h"

#include <QImage>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/graphics/Graphics.h"

namespace {

class QtGraphicsMapping : public platform::GraphicsMapping {
 public:
  explicit QtGraphicsMapping(TdxGraphics& AGraphics) : FGraphics(&AGraphics) {}
  // A mapping over a canvas of its own on AImage.
  explicit QtGraphicsMapping(QImage AImage)
      : FImage(std::move(AImage)),
        FOwnGraphics(TdxGraphics::CreateFromImage(FImage)),
        FGraphics(FOwnGraphics.get()) {}

  TdxGraphics& Graphics() const override { return *FGraphics; }

  TPoint WindowOrigin() const override {
    const QPoint origin = FGraphics->WindowOrigin();
    return {origin.x(), origin.y()};
  }
  void SetWindowOrigin(const TPoint& AValue) override {
    FGraphics->SetWindowOrigin(QPoint(AValue.X, AValue.Y));
  }
  TSize WindowExtent() const override {
    const QSize extent = FGraphics->WindowExtent();
    return {extent.width(), extent.height()};
  }
  void SetWindowExtent(const TSize& AValue) override {
    FGraphics->SetWindowExtent(QSize(AValue.cx, AValue.cy));
  }
  int32_t MapMode() const override { return FGraphics->MapMode(); }
  void SetMapMode(int32_t AValue) override { FGraphics->SetMapMode(AValue); }
  TSize ViewportExtent() const override {
    const QSize extent = FGraphics->ViewportExtent();
    return {extent.width(), extent.height()};
  }
  void SetViewportExtent(const TSize& AValue) override {
    FGraphics->SetViewportExtent(QSize(AValue.cx, AValue.cy));
  }
  float DpiX() const override { return FGraphics->DpiX(); }
  float DpiY() const override { return FGraphics->DpiY(); }

  platform::GraphicsUnit PageUnit() const override { return FGraphics->PageUnit(); }
  void SetPageUnit(platform::GraphicsUnit AValue) override { FGraphics->SetPageUnit(AValue); }
  float PageScale() const override { return FGraphics->PageScale(); }
  void SetPageScale(float AValue) override { FGraphics->SetPageScale(AValue); }
  platform::GraphicsMatrix Transform() const override {
    const QTransform& m = FGraphics->Transform();
    return {static_cast<float>(m.m11()), static_cast<float>(m.m12()), static_cast<float>(m.m21()),
            static_cast<float>(m.m22()), static_cast<float>(m.dx()),  static_cast<float>(m.dy())};
  }
  void SetTransform(const platform::GraphicsMatrix& AValue) override {
    FGraphics->SetTransform(QTransform(AValue.M11, AValue.M12, AValue.M21, AValue.M22, AValue.DX, AValue.DY));
  }

  TPointF WorldToDevice(const TPointF& APoint) const override {
    const QPointF device = FGraphics->WorldToDevice().map(QPointF(APoint.X, APoint.Y));
    return {static_cast<float>(device.x()), static_cast<float>(device.y())};
  }

 private:
  QImage FImage;                              // the picture of an offscreen mapping
  std::unique_ptr<TdxGraphics> FOwnGraphics;  // the canvas on FImage
  TdxGraphics* FGraphics;                     // not owned, or FOwnGraphics
};

}  // namespace

namespace platform {

std::unique_ptr<GraphicsMapping> GraphicsMapping::Create(TdxGraphics& AGraphics) {
  return std::make_unique<QtGraphicsMapping>(AGraphics);
}

std::unique_ptr<GraphicsMapping> GraphicsMapping::CreateOffscreen(int32_t AWidth, int32_t AHeight,
                                                                  float ADpi) {
  if (AWidth < 1 || AWidth > 16384 || AHeight < 1 || AHeight > 16384)
    throw ArgumentException(Format(u"Invalid picture size %d x %d", {AWidth, AHeight}));
  if (!(ADpi >= 1 && ADpi <= 9600))
    throw ArgumentException(Format(u"Invalid resolution %g", {static_cast<double>(ADpi)}));
  QImage image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const int dotsPerMeter = static_cast<int>(ADpi / 0.0254 + 0.5);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return std::make_unique<QtGraphicsMapping>(std::move(image));
}

}  // namespace platform
