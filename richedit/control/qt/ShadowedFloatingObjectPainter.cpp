#include "richedit/control/qt/ShadowedFloatingObjectPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

QColor ShadowColor(TdxAlphaColor AColor) {
  return QColor(static_cast<int>((AColor >> 16) & 0xFF), static_cast<int>((AColor >> 8) & 0xFF),
                static_cast<int>(AColor & 0xFF), static_cast<int>(AColor >> 24));
}

bool IsShadowFillColor(TdxAlphaColor AColor) { return AColor != 0 && AColor != 0x00FFFFFF; }

}  // namespace

TRect TdxShadowedFloatingObjectPainter::ContentBounds() const {
  return TRect{FBounds.Left + (FInitialContentBounds.Left - FInitialShapeBounds.Left),
               FBounds.Top + (FInitialContentBounds.Top - FInitialShapeBounds.Top),
               FBounds.Right - (FInitialShapeBounds.Right - FInitialContentBounds.Right),
               FBounds.Bottom - (FInitialShapeBounds.Bottom - FInitialContentBounds.Bottom)};
}

TdxAlphaColor TdxShadowedFloatingObjectPainter::ScaleAlpha(TdxAlphaColor AColor, float AFactor) {
  const long alpha = std::clamp(std::lround(static_cast<float>(AColor >> 24) * AFactor), 0L, 255L);
  return (AColor & 0x00FFFFFFu) | (static_cast<TdxAlphaColor>(alpha) << 24);
}

QImage TdxShadowedFloatingObjectPainter::CreateFeedbackImage(const QImage* APicture, QSize APixelSize,
                                                             float AAlpha) {
  const QSize size(std::max(1, APixelSize.width()), std::max(1, APixelSize.height()));
  QImage image(size, QImage::Format_ARGB32);
  image.fill(QColor(255, 255, 255, 0));
  QPainter painter(&image);
  if (APicture && !APicture->isNull()) painter.drawImage(QRect(QPoint(0, 0), size), *APicture);
  painter.end();
  // The transparent copy: every pixel's alpha scaled, the colour kept.
  QImage result(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      QColor c = image.pixelColor(x, y);
      c.setAlpha(static_cast<int>(std::lround(c.alpha() * AAlpha)));
      result.setPixelColor(x, y, c);
    }
  return result;
}

void TdxShadowedFloatingObjectPainter::Paint(QPainter& APainter, const TdxLayoutToPixels& AToPixels) const {
  const QRect shape = AToPixels(FBounds);
  const QRect content = AToPixels(ContentBounds());
  APainter.save();
  if (FRotationAngle != 0) {
    const QPointF centre = QRectF(shape).center();
    APainter.translate(centre);
    APainter.rotate(FRotationAngle);
    APainter.translate(-centre);
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  }
  if (IsShadowFillColor(FFillColor)) APainter.fillRect(content, ShadowColor(FFillColor));
  if (FInitialShapeBounds != FInitialContentBounds) {
    const QColor outline = ShadowColor(FOutlineColor);
    // Left and right bands run the whole height; the top and bottom ones lie between them.
    APainter.fillRect(QRect(QPoint(shape.left(), shape.top()), QPoint(content.left() - 1, shape.bottom())),
                      outline);
    APainter.fillRect(QRect(QPoint(content.right() + 1, shape.top()), QPoint(shape.right(), shape.bottom())),
                      outline);
    APainter.fillRect(QRect(QPoint(content.left(), shape.top()), QPoint(content.right(), content.top() - 1)),
                      outline);
    APainter.fillRect(
        QRect(QPoint(content.left(), content.bottom() + 1), QPoint(content.right(), shape.bottom())),
        outline);
  }
  if (FImage && !FImage->isNull()) {
    APainter.save();
    APainter.setClipRect(content, Qt::IntersectClip);
    APainter.setOpacity(std::clamp(FAlpha, 0.0f, 1.0f));
    APainter.drawImage(content, *FImage);
    APainter.restore();
  }
  QPen pen(QColor(0, 0, 0, 128));
  pen.setWidth(1);
  pen.setCosmetic(true);
  APainter.setPen(pen);
  APainter.setBrush(Qt::NoBrush);
  APainter.drawRect(shape.adjusted(0, 0, -1, -1));
  APainter.restore();
}
