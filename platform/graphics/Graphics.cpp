#include "platform/graphics/Graphics.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/graphics/TextMeasure.h"

namespace {

[[noreturn]] void InvalidParameter(const char16_t* AWhat) {
  throw platform::GraphicsException(platform::GraphicsStatus::InvalidParameter,
                                    String(u"Invalid parameter: ") + AWhat);
}

QString ToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

QPainterPath RectPath(const QTransform& ATransform, const QRectF& R) {
  QPainterPath path;
  path.addPolygon(ATransform.map(QPolygonF(R.normalized())));
  path.closeSubpath();
  return path;
}

// Whether a path is one rectangle with sides along the axes (every corner a corner of its
// bounding box, all four of them there), and that rectangle.
bool AxisAlignedRect(const QPainterPath& APath, QRectF& ARect) {
  const int count = APath.elementCount();
  if (count < 4 || count > 6) return false;
  const QRectF box = APath.boundingRect();
  bool corners[4] = {false, false, false, false};
  for (int i = 0; i < count; ++i) {
    const QPainterPath::Element e = APath.elementAt(i);
    if (e.isCurveTo()) return false;
    const bool left = e.x == box.left(), right = e.x == box.right();
    const bool top = e.y == box.top(), bottom = e.y == box.bottom();
    if (!(left || right) || !(top || bottom)) return false;
    corners[(right ? 1 : 0) + (bottom ? 2 : 0)] = true;
  }
  if (!(corners[0] && corners[1] && corners[2] && corners[3])) return false;
  ARect = box;
  return true;
}

// Device pixels per page unit along one axis.
double UnitScale(platform::GraphicsUnit AUnit, double ADpi) {
  switch (AUnit) {
    case platform::GraphicsUnit::Point:
      return ADpi / 72;
    case platform::GraphicsUnit::Inch:
      return ADpi;
    case platform::GraphicsUnit::Document:
      return ADpi / 300;
    case platform::GraphicsUnit::Millimeter:
      return ADpi / 25.4;
    default:
      return 1;
  }
}

}  // namespace

TdxGraphics::TdxGraphics(QPaintDevice* ADevice) {
  if (ADevice == nullptr) InvalidParameter(u"no device");
  FOwnedPainter = std::make_unique<QPainter>(ADevice);
  if (!FOwnedPainter->isActive()) InvalidParameter(u"the device cannot be drawn on");
  FPainter = FOwnedPainter.get();
  ApplyTransform();
}

TdxGraphics::TdxGraphics(QPainter& APainter) : FPainter(&APainter) {
  if (!APainter.isActive()) InvalidParameter(u"the painter is not active");
  // The painter's own transform places this canvas on its device; the painter is handed back as
  // it came.
  FBase = APainter.worldTransform();
  if (APainter.hasClipping()) FHdcClip = FBase.map(APainter.clipRegion());
  APainter.save();
  ApplyTransform();
}

TdxGraphics::~TdxGraphics() {
  if (!FOwnedPainter) FPainter->restore();
}

float TdxGraphics::DpiX() const {
  const QPaintDevice* device = FPainter->device();
  return device && device->logicalDpiX() > 0 ? static_cast<float>(device->logicalDpiX()) : 96.0f;
}

float TdxGraphics::DpiY() const {
  const QPaintDevice* device = FPainter->device();
  return device && device->logicalDpiY() > 0 ? static_cast<float>(device->logicalDpiY()) : 96.0f;
}

void TdxGraphics::SetMapMode(int32_t AValue) {
  if (AValue < MM_TEXT || AValue > MM_ANISOTROPIC) InvalidParameter(u"map mode");
  FMapMode = AValue;
  ApplyTransform();
}

void TdxGraphics::SetWindowOrigin(const QPoint& AValue) {
  FWindowOrigin = AValue;
  ApplyTransform();
}

void TdxGraphics::SetWindowExtent(const QSize& AValue) {
  FWindowExtent = AValue;
  ApplyTransform();
}

void TdxGraphics::SetViewportExtent(const QSize& AValue) {
  FViewportExtent = AValue;
  ApplyTransform();
}

QTransform TdxGraphics::DeviceMapping() const {
  QTransform mapping;
  if (FMapMode == MM_ISOTROPIC || FMapMode == MM_ANISOTROPIC) {
    // An extent of 0 would collapse the picture; such a mapping is left at one to one.
    const double sx =
        FWindowExtent.width() != 0 ? double(FViewportExtent.width()) / FWindowExtent.width() : 1;
    const double sy =
        FWindowExtent.height() != 0 ? double(FViewportExtent.height()) / FWindowExtent.height() : 1;
    mapping.scale(sx, sy);
  } else if (FMapMode != MM_TEXT) {
    // The metric modes: y grows upwards.
    const double per = FMapMode == MM_HIMETRIC ? 2540.0
                       : FMapMode == 2         ? 254.0
                       : FMapMode == 4         ? 100.0
                       : FMapMode == 5         ? 1000.0
                                               : 1440.0;
    mapping.scale(DpiX() / per, -DpiY() / per);
  }
  mapping.translate(-FWindowOrigin.x(), -FWindowOrigin.y());
  return mapping;
}

void TdxGraphics::SetPageUnit(platform::GraphicsUnit AValue) {
  if (static_cast<uint8_t>(AValue) > static_cast<uint8_t>(platform::GraphicsUnit::Millimeter))
    InvalidParameter(u"page unit");
  FPageUnit = AValue;
  ApplyTransform();
}

void TdxGraphics::SetPageScale(float AValue) {
  if (!(AValue > 0) || !std::isfinite(AValue)) InvalidParameter(u"page scale");
  FPageScale = AValue;
  ApplyTransform();
}

void TdxGraphics::SetTransform(const QTransform& AValue) {
  if (!AValue.isInvertible()) InvalidParameter(u"the transform cannot be inverted");
  FWorld = AValue;
  ApplyTransform();
}

void TdxGraphics::MultiplyTransform(const QTransform& AMatrix) { SetTransform(AMatrix * FWorld); }

QTransform TdxGraphics::WorldToDevice() const {
  QTransform page = QTransform::fromScale(UnitScale(FPageUnit, DpiX()) * FPageScale,
                                          UnitScale(FPageUnit, DpiY()) * FPageScale);
  return FWorld * page * DeviceMapping() * FBase;
}

void TdxGraphics::ApplyTransform() { FPainter->setWorldTransform(WorldToDevice()); }

QRectF TdxGraphics::DeviceArea() const {
  const QPaintDevice* device = FPainter->device();
  return device ? QRectF(0, 0, device->width(), device->height()) : QRectF();
}

void TdxGraphics::ApplyClip() {
  if (!FClip && !FHdcClip) {
    FPainter->setClipping(false);
    return;
  }
  // Most clips are rectangles of the device (a pane, a cell): the painter clips those far faster
  // as rectangles than as paths, and joining two of them needs no path arithmetic.
  QRectF rect;
  const bool clipIsRect = !FClip || AxisAlignedRect(*FClip, rect);
  const bool hdcIsRect = !FHdcClip || FHdcClip->rectCount() <= 1;
  if (clipIsRect && hdcIsRect) {
    QRectF bounds = FClip ? rect : QRectF(FHdcClip->boundingRect());
    if (FClip && FHdcClip) bounds = rect.intersected(QRectF(FHdcClip->boundingRect()));
    FPainter->setWorldTransform(QTransform());
    FPainter->setClipRect(bounds.isValid() ? bounds : QRectF());
    ApplyTransform();
    return;
  }
  if (clipIsRect) {
    // The region of a partial repaint (rows and a caret), or a rectangle inside it: joined as a
    // region, the rectangle of the pixels the painter gives it alone, which clips as fast as one
    // rectangle where a path is rasterised anew on every change of the clip.
    QRegion region = *FHdcClip;
    if (FClip) {
      const QRect pixels(QPoint(qRound(rect.left()), qRound(rect.top())),
                         QPoint(qRound(rect.right()) - 1, qRound(rect.bottom()) - 1));
      region = pixels.isValid() ? region & pixels : QRegion();
    }
    FPainter->setWorldTransform(QTransform());
    FPainter->setClipRegion(region);
    ApplyTransform();
    return;
  }
  QPainterPath clip;
  if (FClip && FHdcClip) {
    QPainterPath hdc;
    hdc.addRegion(*FHdcClip);
    clip = FClip->intersected(hdc);
  } else if (FClip) {
    clip = *FClip;
  } else {
    clip.addRegion(*FHdcClip);
  }
  // The clips are kept in device pixels; the painter takes them through its current transform.
  FPainter->setWorldTransform(QTransform());
  FPainter->setClipPath(clip);
  ApplyTransform();
}

void TdxGraphics::SetClip(const QPainterPath* ARegion) {
  if (ARegion == nullptr) return;
  FClip = WorldToDevice().map(*ARegion);
  ApplyClip();
}

void TdxGraphics::SetClip(const QRectF& R, bool AAdjustHdc) {
  FClip = RectPath(WorldToDevice(), R);
  ApplyClip();
  if (AAdjustHdc) SetClipHdc(R.toRect());
}

void TdxGraphics::ExcludeClip(const QRectF& R) {
  QPainterPath all;
  all.addRect(FClip ? FClip->boundingRect().united(DeviceArea()) : DeviceArea());
  FClip = (FClip ? *FClip : all).subtracted(RectPath(WorldToDevice(), R));
  ApplyClip();
}

void TdxGraphics::IntersectClip(const QRectF& R) {
  const QPainterPath rect = RectPath(WorldToDevice(), R);
  FClip = FClip ? FClip->intersected(rect) : rect;
  ApplyClip();
}

void TdxGraphics::SetClipHdc(const QRect& ABounds) {
  if (ABounds.width() < 1 || ABounds.height() < 1) return;
  const QTransform mapping = DeviceMapping() * FBase;
  const QPointF topLeft = mapping.map(QPointF(ABounds.left(), ABounds.top()));
  const QPointF bottomRight =
      mapping.map(QPointF(ABounds.left() + ABounds.width(), ABounds.top() + ABounds.height()));
  FHdcClip = QRegion(QRectF(topLeft, bottomRight).normalized().toRect());
  ApplyClip();
}

QRectF TdxGraphics::ClipBounds() const {
  const QRectF device = FClip ? FClip->boundingRect() : DeviceArea();
  const QRectF world = WorldToDevice().inverted().mapRect(device);
  return QRectF(QPointF(world.left(), world.top()), QPointF(world.right(), world.bottom()));
}

TdxGraphics::TClipState TdxGraphics::GetClipState() const {
  TClipState state;
  state.HasRegion = true;
  state.Region = FClip;
  state.HasRgn = true;
  state.Rgn = FHdcClip;
  return state;
}

TdxGraphics::TClipState TdxGraphics::SaveStateAndSetClip(const QRect& ABounds) {
  if (ABounds.width() <= 0 || ABounds.height() <= 0) return {};
  TClipState state = GetClipState();
  SetClip(ABounds, true);
  return state;
}

void TdxGraphics::RestoreClipState(TClipState& AState) {
  if (AState.HasRegion) FClip = AState.Region;
  // A device context that had no clip gets none back: leaving the step's clip in place would
  // cut off everything drawn after it.
  if (AState.HasRgn) FHdcClip = AState.Rgn;
  if (AState.HasRegion || AState.HasRgn) ApplyClip();
  AState = {};
}

void TdxGraphics::Save() { FSaved.push_back({FClip, FWorld}); }

void TdxGraphics::Restore() {
  if (FSaved.empty())
    throw platform::GraphicsException(platform::GraphicsStatus::GenericError,
                                      u"No saved canvas state to restore");
  TSavedState state = std::move(FSaved.back());
  FSaved.pop_back();
  FWorld = state.World;
  FClip = std::move(state.Clip);
  ApplyClip();
  ApplyTransform();
}

void TdxGraphics::DrawLines(const QPen* APen, const std::vector<QPointF>& APoints) {
  if (APen == nullptr) InvalidParameter(u"no pen");
  if (APoints.empty()) InvalidParameter(u"no points");
  FPainter->setPen(*APen);
  FPainter->setBrush(Qt::NoBrush);
  FPainter->drawPolyline(APoints.data(), static_cast<int>(std::min<size_t>(APoints.size(), INT32_MAX)));
}

void TdxGraphics::FillPolygon(const QBrush* ABrush, const std::vector<QPointF>& APoints,
                              platform::FillMode AFillMode) {
  if (ABrush == nullptr) InvalidParameter(u"no brush");
  if (APoints.empty()) InvalidParameter(u"no points");
  FPainter->setPen(Qt::NoPen);
  FPainter->setBrush(*ABrush);
  FPainter->drawPolygon(APoints.data(), static_cast<int>(std::min<size_t>(APoints.size(), INT32_MAX)),
                        AFillMode == platform::FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
}

void TdxGraphics::DrawVString(const String& AText, const QFont& AFont, const QBrush& AForeBrush,
                              const QRect& ARect, int AStrFormat, int32_t AAngle) {
  FPainter->setFont(AFont);
  FPainter->setPen(QPen(AForeBrush, 0));
  if (AAngle == 0) {
    FPainter->drawText(QRectF(ARect), AStrFormat, ToQString(AText));
    return;
  }
  const QTransform saved = FWorld;
  // Turned about the rectangle's corner in the current world; the world's own offset is already
  // part of it and is not added a second time.
  QTransform turned =
      QTransform().rotate(AAngle) * QTransform::fromTranslate(ARect.left(), ARect.top()) * FWorld;
  double left, top, width = ARect.width(), height = ARect.height();
  if (AAngle == 90) {
    left = 0;
    top = -width;
  } else {
    left = -height;
    top = 0;
  }
  if (AAngle == 90 || AAngle == 270) {
    top -= 1;
    width += 1;
  }
  const QRectF rect(left, top, height, width);
  try {
    SetTransform(turned);
    FPainter->drawText(rect, AStrFormat, ToQString(AText));
  } catch (...) {
    SetTransform(saved);
    throw;
  }
  SetTransform(saved);
}

QSizeF TdxGraphics::CalcTextSize(const String& AText, const QFont& AFont, int AStrFormat, float AMaxWidth) {
  const String text = AText.size() > platform::MaxMeasuredTextLength
                          ? AText.substr(0, platform::MaxMeasuredTextLength)
                          : AText;
  const QFontMetricsF metrics(AFont);
  const double width = AMaxWidth > 0 ? AMaxWidth : 1e9;
  const QSizeF size = metrics.boundingRect(QRectF(0, 0, width, 1e9), AStrFormat, ToQString(text)).size();
  return {platform::AdjustMeasuredTextWidth(static_cast<float>(size.width())), size.height()};
}

QSizeF TdxGraphics::CalcTextSize(const String& AText, const QFont& AFont, int AStrFormat, float AMaxWidth,
                                 float) {
  return CalcTextSize(AText, AFont, AStrFormat, AMaxWidth);
}

QSizeF TdxGraphics::CalcTextSize(const String& AText, const QFont& AFont, int AStrFormat, float AMaxWidth,
                                 float, bool& AIsCropped) {
  AIsCropped = false;
  return CalcTextSize(AText, AFont, AStrFormat, AMaxWidth);
}

QSize TdxGraphics::CalcTextSizeInt(const String& AText, const QFont& AFont, int AStrFormat, float AMaxWidth,
                                   float AMaxHeight) {
  bool cropped = false;
  const QSizeF size = CalcTextSize(AText, AFont, AStrFormat, AMaxWidth, AMaxHeight, cropped);
  // Halves go to the even neighbour, as every rounding of the layout does.
  return {static_cast<int>(platform::RoundHalfEven(size.width())),
          static_cast<int>(platform::RoundHalfEven(size.height()))};
}
