#include "richedit/layout/Painter.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Picture.h"
#include "richedit/model/utils/OfficeImage.h"

void TdxPainter::DrawImage(const TdxOfficeImage& AImage, const TRect& ABounds) {
  if (ABounds.Left >= ABounds.Right || ABounds.Top >= ABounds.Bottom) return;
  try {
    if (AImage.RawFormat() == TdxOfficeImageFormat::Png) {
      const std::vector<uint8_t>& bytes = AImage.StoredBytes();
      FCanvas->DrawImage(bytes.data(), bytes.size(), ABounds);
      return;
    }
    const std::vector<uint8_t> png = platform::EncodeBitmap(AImage.Bitmap(), platform::PictureKind::Png);
    FCanvas->DrawImage(png.data(), png.size(), ABounds);
  } catch (const platform::Exception&) {
    // A picture whose data turned out broken is left out of the page rather than ending the paint.
  }
}
