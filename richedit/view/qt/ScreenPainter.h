#pragma once

#include <QPainter>
#include <memory>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/QtCanvas.h"
#include "richedit/layout/paint/Painter.h"

// The canvas of a paint on a Qt painter, with the world transform that maps layout units to the
// device's pixels. A base of its own, so that it exists before the painter that draws on it.
class TdxQtPaintSurface {
 public:
  TdxQtPaintSurface(QPainter& APainter, float ALayoutDpi, const TPointF& AOriginInPixels);
  ~TdxQtPaintSurface();
  TdxQtPaintSurface(const TdxQtPaintSurface&) = delete;
  TdxQtPaintSurface& operator=(const TdxQtPaintSurface&) = delete;

 protected:
  TdxGraphics FSurfaceGraphics;
  platform::QtCanvas FSurfaceCanvas;
};

// The painter of the views on the screen: everything the layout exporters, the pattern line and
// border painters and the dialogs' previews draw goes through a Qt painter. Coordinates are layout
// units of ALayoutDpi dots per inch (1 to 100000, else the argument error); the point
// AOriginInPixels of the device shows the layout's (0, 0). The Qt painter stays the caller's and
// must outlive this one; what this painter changes of its state is put back when it goes.
class TdxRichEditQtPainter : private TdxQtPaintSurface, public TdxPainter {
 public:
  TdxRichEditQtPainter(QPainter& APainter, float ALayoutDpi, const TPointF& AOriginInPixels = {0, 0});
  ~TdxRichEditQtPainter() override;

  // Layout units per inch.
  float LayoutDpi() const { return FLayoutDpi; }

 protected:
  // The canvas sizes fonts in device pixels per point; here a world unit is a layout unit.
  float CanvasFontSize(const TdxFontInfo& AFontInfo) const override;

 private:
  float FLayoutDpi;
  // The device's resolution, read once: asking a widget for it looks up its screen every time.
  mutable float FCanvasDpiY = 0;
};
