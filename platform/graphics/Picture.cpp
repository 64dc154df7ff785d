/*
 * Turns picture files held in memory into Bitmap objects, whose pixels are 32-bit values with
 * alpha in the top byte, and turns such bitmaps back into files. A decode first tells the format
 * from the leading bytes, then hands JPEG to libjpeg and the other raster formats to Qt; metafiles
 * are recognised but refused here. Encoding takes the same two routes for JPEG, PNG and BMP. Sizes
 * are checked against PictureLimits before pixel memory is reserved, and failures reach the caller
 * as PictureException. The libjpeg code reports failure by return value, and its callers do the
 * throwing.
 */
#include "platform/graphics/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/graphics/PictureQt.h"

// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace platform {

namespace {

// The length is passed in because some signatures contain zero bytes, where strlen would stop
// early. The size test comes first, so memcmp never reads past the data.
bool StartsWith(const uint8_t* AData, size_t ASize, const char* APrefix, size_t APrefixSize) {
  return ASize >= APrefixSize && std::memcmp(AData, APrefix, APrefixSize) == 0;
}

// Assembles a little-endian value byte by byte, so neither the alignment of AData nor the
// machine's byte order matters. The caller must have checked that four bytes are there.
uint32_t ReadU32(const uint8_t* AData) {
  return static_cast<uint32_t>(AData[0]) | (static_cast<uint32_t>(AData[1]) << 8) |
         (static_cast<uint32_t>(AData[2]) << 16) | (static_cast<uint32_t>(AData[3]) << 24);
}

[[noreturn]] void Fail(const char* AWhat) {
  throw PictureException(u"Invalid picture data: " + AsciiToString(AWhat));
}

// The parameters are 64-bit so that the product cannot wrap: 65536 by 65536 gives 2^32, which
// would be 0 in 32 bits and pass the pixel limit.
void CheckDimensions(int64_t AWidth, int64_t AHeight) {
  if (AWidth <= 0 || AHeight <= 0) Fail("empty picture");
  if (AWidth > PictureLimits::MaxDimension || AHeight > PictureLimits::MaxDimension ||
      AWidth * AHeight > PictureLimits::MaxPixels)
    Fail("picture too large");
}

// Qt refuses images above this allocation; set once, the same for every reader of the process.
void EnsureAllocationLimit() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Four bytes per pixel, expressed in whole megabytes; the added 1 makes up for the division
    // rounding down, so a picture of exactly MaxPixels still fits.
    const int64_t megabytes = PictureLimits::MaxPixels * 4 / (1024 * 1024) + 1;
    QImageReader::setAllocationLimit(static_cast<int>(megabytes));
  });
}

Bitmap DecodeWithQt(const uint8_t* AData, size_t ASize, const char* AFormat) {
  EnsureAllocationLimit();
  // fromRawData wraps the caller's memory without copying it, so AData has to stay valid until the
  // read below is done. The returned Bitmap holds its own pixels.
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, AFormat);
  // Orientation metadata is not applied: pixels come back in the order they are stored.
  reader.setAutoTransform(false);
  // The size is taken from the header before any pixels are decoded, so an oversized picture is
  // refused without the cost of unpacking it. The decoded image is checked again, since its size
  // need not match the claim.
  const QSize claimed = reader.size();
  if (!claimed.isValid()) Fail("unreadable header");
  CheckDimensions(claimed.width(), claimed.height());
  QImage image;
  if (!reader.read(&image) || image.isNull()) Fail("unreadable pixels");
  CheckDimensions(image.width(), image.height());
  return BitmapFromQImage(image);
}

// libjpeg reports errors through a callback that must not return: it jumps back to the decoder.
struct JpegErrorManager {
  // Must stay the first member: libjpeg only knows a pointer to Base, and JpegErrorExit casts that
  // pointer back to the whole struct to reach Jump.
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
};

void JpegErrorExit(j_common_ptr AInfo) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(AInfo->err);
  std::longjmp(manager->Jump, 1);
}

// Takes the place of libjpeg's own handler for warnings and trace messages, so nothing is printed
// and recoverable damage does not end the decode.
void JpegSilence(j_common_ptr, int) {}

// Only plain data lives across the jump; the pixels go into a buffer made before it.
bool DecodeJpegCore(const uint8_t* AData, size_t ASize, Bitmap& AResult, const char*& AError) {
  jpeg_decompress_struct info;
  JpegErrorManager errors;
  info.err = jpeg_std_error(&errors.Base);
  errors.Base.error_exit = JpegErrorExit;
  errors.Base.emit_message = JpegSilence;
  std::vector<uint8_t> row;
  // setjmp returns 0 when called directly and 1 when JpegErrorExit jumps back, so this branch runs
  // only after a libjpeg error. It has to be set before the first library call that can fail.
  // AResult may be partly filled by then.
  if (setjmp(errors.Jump)) {
    jpeg_destroy_decompress(&info);
    AError = "broken JPEG data";
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, AData, static_cast<unsigned long>(ASize));
  jpeg_read_header(&info, TRUE);
  const int64_t width = info.image_width;
  const int64_t height = info.image_height;
  if (width <= 0 || height <= 0 || width > PictureLimits::MaxDimension ||
      height > PictureLimits::MaxDimension || width * height > PictureLimits::MaxPixels) {
    jpeg_destroy_decompress(&info);
    AError = "picture too large";
    return false;
  }
  // libjpeg converts YCCK to CMYK but not CMYK to RGB, so these files are converted by hand below.
  // Both output layouts take four bytes per pixel, which is what the row buffer is sized for.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  AResult.Width = static_cast<int32_t>(info.output_width);
  AResult.Height = static_cast<int32_t>(info.output_height);
  AResult.Pixels.assign(static_cast<size_t>(AResult.Width) * static_cast<size_t>(AResult.Height), 0u);
  row.resize(static_cast<size_t>(AResult.Width) * 4);
  // The Adobe marker of CMYK files stores the inks inverted.
  const bool inverted = info.saw_Adobe_marker;
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const JDIMENSION line = info.output_scanline;
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    uint32_t* target = AResult.Pixels.data() + static_cast<size_t>(line) * static_cast<size_t>(AResult.Width);
    for (int32_t x = 0; x < AResult.Width; ++x) {
      const uint8_t* p = row.data() + static_cast<size_t>(x) * 4;
      if (!cmyk) {
        target[x] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
      } else {
        // The formula needs inverted inks, where 255 means no ink; plain values are flipped first.
        // Each colour is then scaled by black: c = 200 and k = 128 give red 200 * 128 / 255 = 100.
        uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          y = 255 - y;
          k = 255 - k;
        }
        target[x] = 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
      }
    }
  }
  // Unit 1 is dots per inch, unit 2 dots per centimetre: 118 per centimetre becomes 299.72 DPI.
  // With any other unit or a zero density the bitmap keeps the resolution it started with.
  if (info.density_unit == 1 && info.X_density > 0 && info.Y_density > 0) {
    AResult.DpiX = info.X_density;
    AResult.DpiY = info.Y_density;
  } else if (info.density_unit == 2 && info.X_density > 0 && info.Y_density > 0) {
    AResult.DpiX = info.X_density * 2.54;
    AResult.DpiY = info.Y_density * 2.54;
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

Bitmap DecodeJpeg(const uint8_t* AData, size_t ASize) {
  Bitmap result;
  const char* error = nullptr;
  // The exception is raised here, once the core has released libjpeg's state. The error text is a
  // string literal, so the pointer outlives the call.
  if (!DecodeJpegCore(AData, ASize, result, error)) Fail(error);
  return result;
}

bool EncodeJpegCore(const Bitmap& ABitmap, std::vector<uint8_t>& AOut) {
  jpeg_compress_struct info;
  JpegErrorManager errors;
  info.err = jpeg_std_error(&errors.Base);
  errors.Base.error_exit = JpegErrorExit;
  errors.Base.emit_message = JpegSilence;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row(static_cast<size_t>(ABitmap.Width) * 3);
  if (setjmp(errors.Jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  // libjpeg allocates the output memory and enlarges it as needed. buffer and size are final only
  // after jpeg_finish_compress, and freeing the memory is left to this function.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(ABitmap.Width);
  info.image_height = static_cast<JDIMENSION>(ABitmap.Height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Derives its settings from in_color_space, so that must be set before it; the quality follows
  // because the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const uint32_t* source =
        ABitmap.Pixels.data() + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(ABitmap.Width);
    for (int32_t x = 0; x < ABitmap.Width; ++x) {
      // Transparent areas become white, as a page shows them.
      const uint32_t pixel = source[x];
      const uint32_t alpha = pixel >> 24;
      for (int channel = 0; channel < 3; ++channel) {
        // Channels 0, 1 and 2 use shifts 16, 8 and 0, giving the red, green, blue order of
        // JCS_RGB. A black pixel with alpha 128 becomes (0 + 255 * 127) / 255 = 127.
        const uint32_t value = (pixel >> (16 - 8 * channel)) & 0xFF;
        row[static_cast<size_t>(x) * 3 + static_cast<size_t>(channel)] =
            static_cast<uint8_t>((value * alpha + 255 * (255 - alpha)) / 255);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  AOut.assign(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return true;
}

}  // namespace

Bitmap Bitmap::Filled(int32_t AWidth, int32_t AHeight, uint32_t AColor) {
  CheckDimensions(AWidth, AHeight);
  Bitmap result;
  result.Width = AWidth;
  result.Height = AHeight;
  result.Pixels.assign(static_cast<size_t>(AWidth) * static_cast<size_t>(AHeight), AColor);
  return result;
}

PictureKind DetectPictureKind(const uint8_t* AData, size_t ASize) {
  // Four bytes are the least that the unguarded ReadU32 further down needs; longer signatures
  // check their own length.
  if (AData == nullptr || ASize < 4) return PictureKind::Unknown;
  if (StartsWith(AData, ASize, "\x89PNG\r\n\x1a\n", 8)) return PictureKind::Png;
  if (StartsWith(AData, ASize, "\xFF\xD8\xFF", 3)) return PictureKind::Jpeg;
  if (StartsWith(AData, ASize, "GIF87a", 6) || StartsWith(AData, ASize, "GIF89a", 6)) return PictureKind::Gif;
  if (StartsWith(AData, ASize, "BM", 2) && ASize >= 26) return PictureKind::Bmp;
  if (StartsWith(AData, ASize, "II*\0", 4) || StartsWith(AData, ASize, "MM\0*", 4)) return PictureKind::Tiff;
  if (StartsWith(AData, ASize, "\0\0\1\0", 4)) return PictureKind::Icon;
  // The first field alone is too weak a sign, so the signature at offset 40 must match too;
  // reading it takes 44 bytes. EncodeEmf writes the same value at that offset.
  if (ASize >= 44 && ReadU32(AData) == 1 && ReadU32(AData + 40) == 0x464D4520u) return PictureKind::Emf;
  if (ReadU32(AData) == 0x9AC6CDD7u) return PictureKind::Wmf;
  // A Windows metafile without the placeable header: type 1 or 2, header of nine words.
  if (ASize >= 18 && (AData[0] == 1 || AData[0] == 2) && AData[1] == 0 && AData[2] == 9 && AData[3] == 0)
    return PictureKind::Wmf;
  return PictureKind::Unknown;
}

Bitmap DecodeBitmap(const uint8_t* AData, size_t ASize, PictureKind* AKind) {
  if (static_cast<int64_t>(ASize) > PictureLimits::MaxFileBytes) Fail("file too large");
  const PictureKind kind = DetectPictureKind(AData, ASize);
  // Set before decoding, so the caller learns the kind even when the decode then throws. A file
  // over the size limit leaves it untouched.
  if (AKind) *AKind = kind;
  switch (kind) {
    case PictureKind::Png:
      return DecodeWithQt(AData, ASize, "png");
    case PictureKind::Bmp:
      return DecodeWithQt(AData, ASize, "bmp");
    case PictureKind::Gif:
      return DecodeWithQt(AData, ASize, "gif");
    // Qt's image format plugins read these (the TIFF plugin from the image formats package).
    case PictureKind::Tiff:
      return DecodeWithQt(AData, ASize, "tiff");
    case PictureKind::Icon:
      return DecodeWithQt(AData, ASize, "ico");
    case PictureKind::Jpeg:
      return DecodeJpeg(AData, ASize);
    default:
      throw PictureException(u"Unsupported picture format");
  }
}

std::vector<uint8_t> EncodeBitmap(const Bitmap& ABitmap, PictureKind AKind) {
  CheckDimensions(ABitmap.Width, ABitmap.Height);
  // Both encoders compute row addresses from Width and Height without looking at the vector's
  // size, so a shorter vector would be read past its end.
  if (ABitmap.Pixels.size() != static_cast<size_t>(ABitmap.Width) * static_cast<size_t>(ABitmap.Height))
    Fail("pixel count does not match the size");
  if (AKind == PictureKind::Jpeg) {
    std::vector<uint8_t> out;
    if (!EncodeJpegCore(ABitmap, out)) Fail("JPEG encoding failed");
    return out;
  }
  const char* format = AKind == PictureKind::Png ? "png" : AKind == PictureKind::Bmp ? "bmp" : nullptr;
  if (format == nullptr) throw PictureException(u"Unsupported picture format");
  QImage image = QImageFromBitmap(ABitmap);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image)) Fail("encoding failed");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Conversions shared with the metafile player.

Bitmap BitmapFromQImage(const QImage& AImage) {
  // Format_ARGB32 has the same layout as Bitmap's pixels, with colours not multiplied by alpha, so
  // whole rows can be copied as they are.
  const QImage image = AImage.convertToFormat(QImage::Format_ARGB32);
  Bitmap result;
  result.Width = image.width();
  result.Height = image.height();
  // Files store dots per metre, whole numbers: 96 DPI comes back as 96.012. Resolutions that
  // close to a whole number are taken as it, so that pictures keep their intended size.
  auto dpi = [](int ADotsPerMeter) {
    const double value = ADotsPerMeter * 0.0254;
    // Rounding to whole dots per metre shifts a resolution by at most half a dot, 0.0127 DPI,
    // which lies within the 0.02 tolerance. 72 DPI is stored as 2835, reads as 72.009 and returns
    // to 72.
    return std::abs(value - std::round(value)) < 0.02 ? std::round(value) : value;
  };
  if (image.dotsPerMeterX() > 0) result.DpiX = dpi(image.dotsPerMeterX());
  if (image.dotsPerMeterY() > 0) result.DpiY = dpi(image.dotsPerMeterY());
  result.Pixels.resize(static_cast<size_t>(result.Width) * static_cast<size_t>(result.Height));
  for (int y = 0; y < result.Height; ++y)
    std::memcpy(result.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(result.Width),
                image.constScanLine(y), static_cast<size_t>(result.Width) * 4);
  return result;
}

QImage QImageFromBitmap(const Bitmap& ABitmap) {
  QImage image(ABitmap.Width, ABitmap.Height, QImage::Format_ARGB32);
  for (int y = 0; y < ABitmap.Height; ++y)
    std::memcpy(image.scanLine(y),
                ABitmap.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(ABitmap.Width),
                static_cast<size_t>(ABitmap.Width) * 4);
  // Adding 0.5 before the cast rounds to the nearest whole number: 96 DPI is 3779.53 dots per
  // metre and is stored as 3780.
  image.setDotsPerMeterX(static_cast<int>(ABitmap.DpiX / 0.0254 + 0.5));
  image.setDotsPerMeterY(static_cast<int>(ABitmap.DpiY / 0.0254 + 0.5));
  return image;
}

}  // namespace platform
