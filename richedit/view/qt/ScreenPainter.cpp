/*
 * Sets up a canvas on a Qt painter so that layout units land on device pixels, and corrects font
 * sizes for that scaling.
 */
#include "richedit/view/qt/ScreenPainter.h"

#include "platform/core/Exceptions.h"
#include "richedit/model/formatting/FontInfo.h"

namespace {

float CheckedLayoutDpi(float ALayoutDpi) {
  // Written as a negation so that a NaN is refused too.
  if (!(ALayoutDpi >= 1 && ALayoutDpi <= 100000))
    throw platform::ArgumentException(u"The layout resolution must lie between 1 and 100000 dots per inch");
  return ALayoutDpi;
}

}  // namespace

// The graphics object saves the painter's state and puts it back when it goes.
TdxQtPaintSurface::TdxQtPaintSurface(QPainter& APainter, float ALayoutDpi, const TPointF& AOriginInPixels)
    : FSurfaceGraphics(APainter), FSurfaceCanvas(FSurfaceGraphics) {
  FSurfaceCanvas.PushWorldTransform(FSurfaceCanvas.DpiY() / CheckedLayoutDpi(ALayoutDpi), AOriginInPixels);
}

TdxQtPaintSurface::~TdxQtPaintSurface() = default;

TdxRichEditQtPainter::TdxRichEditQtPainter(QPainter& APainter, float ALayoutDpi,
                                           const TPointF& AOriginInPixels)
    : TdxQtPaintSurface(APainter, ALayoutDpi, AOriginInPixels),
      TdxPainter(&FSurfaceCanvas),
      FLayoutDpi(ALayoutDpi) {}

TdxRichEditQtPainter::~TdxRichEditQtPainter() = default;

float TdxRichEditQtPainter::CanvasFontSize(const TdxFontInfo& AFontInfo) const {
  if (FCanvasDpiY <= 0) FCanvasDpiY = Canvas().DpiY();
  // 12 points at 300 units per inch on a 96 dpi canvas give 37.5, which the canvas makes 50 units,
  // and the transform of 96 / 300 then 16 pixels.
  return static_cast<float>(AFontInfo.SizeInPoints()) * FLayoutDpi / FCanvasDpiY;
}
