#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"

namespace platform {

// The picture formats the system reads, told apart by their leading bytes.
enum class PictureKind : uint8_t { Unknown, Bmp, Gif, Jpeg, Png, Emf, Wmf, Tiff, Icon };

// Raised for picture data that cannot be read: a broken or truncated file, or one whose claimed
// size exceeds the limits below.
class PictureException : public Exception {
  using Exception::Exception;
};

// What a decoder accepts. Every size a file claims is checked against these before anything is
// allocated for it.
struct PictureLimits {
  static constexpr int32_t MaxDimension = 32767;
  static constexpr int64_t MaxPixels = int64_t{100} * 1000 * 1000;
  static constexpr int64_t MaxFileBytes = int64_t{512} * 1024 * 1024;
  // Metafile drawing: records are played only up to these counts.
  static constexpr int64_t MaxMetafileRecords = 1000 * 1000;
  static constexpr int32_t MaxMetafileObjects = 65535;
};

// Decoded pixels: 32-bit ARGB (alpha in the high byte, not premultiplied), rows top to bottom.
struct Bitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  double DpiX = 96;
  double DpiY = 96;
  std::vector<uint32_t> Pixels;

  bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  uint32_t Pixel(int32_t AX, int32_t AY) const {
    return Pixels[static_cast<size_t>(AY) * static_cast<size_t>(Width) + static_cast<size_t>(AX)];
  }
  // A bitmap of the size filled with one colour; the size is checked against the limits.
  static Bitmap Filled(int32_t AWidth, int32_t AHeight, uint32_t AColor);
};

PictureKind DetectPictureKind(const uint8_t* AData, size_t ASize);
inline PictureKind DetectPictureKind(const std::vector<uint8_t>& AData) {
  return DetectPictureKind(AData.data(), AData.size());
}

// Decodes PNG, BMP, GIF (first frame), JPEG, TIFF (first page) and ICO (first image); raises
// PictureException for anything else and for data that is broken or too large.
Bitmap DecodeBitmap(const uint8_t* AData, size_t ASize, PictureKind* AKind = nullptr);
inline Bitmap DecodeBitmap(const std::vector<uint8_t>& AData, PictureKind* AKind = nullptr) {
  return DecodeBitmap(AData.data(), AData.size(), AKind);
}

// Encodes as PNG, BMP or JPEG (quality 90); other kinds raise PictureException.
std::vector<uint8_t> EncodeBitmap(const Bitmap& ABitmap, PictureKind AKind);

// An enhanced or a Windows metafile that draws the bitmap at its physical size (its resolution
// taken into account); transparent areas become white. Other kinds raise PictureException.
std::vector<uint8_t> EncodeBitmapAsMetafile(const Bitmap& ABitmap, PictureKind AKind);

// What the header of a metafile says about its size.
struct MetafileInfo {
  PictureKind Kind = PictureKind::Unknown;
  // The picture's frame in 1/100 mm; 0 when the file gives none.
  int32_t WidthHundredthsMm = 0;
  int32_t HeightHundredthsMm = 0;
  // The picture's size in pixels of its reference device (96 DPI for Windows metafiles).
  int32_t WidthPixels = 0;
  int32_t HeightPixels = 0;
};

// Reads and checks the header of an enhanced or a Windows metafile; raises PictureException for
// anything else.
MetafileInfo ReadMetafileInfo(const uint8_t* AData, size_t ASize);
// Plays the metafile's lines, shapes, fills, text, bitmaps and transforms onto a transparent
// bitmap of the size; records it does not know are skipped, broken records end the playback.
Bitmap RenderMetafile(const uint8_t* AData, size_t ASize, int32_t AWidth, int32_t AHeight);

}  // namespace platform

// The physical size of a metafile, in 1/100 mm, from the window its records set: a Windows
// metafile's extent counts hundredths of a millimetre under the matching map mode and pixels at
// 96 DPI otherwise; an enhanced metafile's extent counts pixels. Without an extent the picture's
// pixel size stands in; data that holds no records gives the picture's physical dimension.
// Never raises.
class TdxMetafilePhysicalDimensionCalculator {
 public:
  TSize Calculate(const uint8_t* AData, size_t ASize, const TSize& AMetafilePixelSize,
                  const TSize& AMetafilePhysicalDimension);

 private:
  uint8_t FMapMode = 3;
  TSize FWindowExtent;
};
