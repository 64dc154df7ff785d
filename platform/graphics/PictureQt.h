#pragma once

#include <QImage>

#include "platform/graphics/Picture.h"

namespace platform {

// Between our bitmaps and the toolkit's images; for the graphics layer's own sources and for the
// views that paint pictures.
Bitmap BitmapFromQImage(const QImage& AImage);
QImage QImageFromBitmap(const Bitmap& ABitmap);

}  // namespace platform
