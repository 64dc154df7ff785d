#include "apps/common/ColorBarGlyph.h"

#include <QPainter>

QImage dxPaintColorBarGlyph(const QImage& AButtonImage, const QColor& AColor) {
  constexpr int kSize = 32;
  constexpr int kBarHeight = 8;
  QImage glyph(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.fillRect(QRect(0, kSize - kBarHeight, kSize, kBarHeight), AColor);
  if (!AButtonImage.isNull()) {
    // The image at the glyph's size, whatever its own resolution.
    QImage image = AButtonImage;
    image.setDevicePixelRatio(1.0);
    painter.drawImage(QRect(0, 0, kSize, kSize), image);
  }
  painter.end();
  glyph.setDevicePixelRatio(2.0);
  return glyph;
}
