#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/Picture.h"

namespace platform {

namespace {

void PutU16(std::vector<uint8_t>& AOut, uint32_t AValue) {
  AOut.push_back(static_cast<uint8_t>(AValue));
  AOut.push_back(static_cast<uint8_t>(AValue >> 8));
}

void PutU32(std::vector<uint8_t>& AOut, uint32_t AValue) {
  PutU16(AOut, AValue & 0xFFFF);
  PutU16(AOut, AValue >> 16);
}

void PutI32(std::vector<uint8_t>& AOut, int32_t AValue) { PutU32(AOut, static_cast<uint32_t>(AValue)); }

void SetU32(std::vector<uint8_t>& AOut, size_t AOffset, uint32_t AValue) {
  for (int i = 0; i < 4; ++i)
    AOut[AOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(AValue >> (8 * i));
}

// A bottom-up 32-bit DIB: its 40-byte header, then the rows. Metafile players ignore the fourth
// byte, so transparent areas are laid on white, as a page shows them.
void PutDib(std::vector<uint8_t>& AOut, const Bitmap& ABitmap) {
  PutU32(AOut, 40);
  PutI32(AOut, ABitmap.Width);
  PutI32(AOut, ABitmap.Height);
  PutU16(AOut, 1);
  PutU16(AOut, 32);
  PutU32(AOut, 0);
  PutU32(AOut, static_cast<uint32_t>(int64_t{ABitmap.Width} * ABitmap.Height * 4));
  for (int i = 0; i < 4; ++i) PutU32(AOut, 0);
  for (int32_t y = ABitmap.Height - 1; y >= 0; --y) {
    for (int32_t x = 0; x < ABitmap.Width; ++x) {
      const uint32_t pixel = ABitmap.Pixel(x, y), alpha = pixel >> 24;
      for (int shift : {0, 8, 16}) {
        const uint32_t value = (pixel >> shift) & 0xFF;
        AOut.push_back(static_cast<uint8_t>((value * alpha + 255 * (255 - alpha)) / 255));
      }
      AOut.push_back(0);
    }
  }
}

// The picture's size in pixels of a 96-DPI reference device, so that it keeps its physical size.
int32_t ReferencePixels(int32_t APixels, double ADpi) {
  const double value = ADpi > 0 ? APixels * 96.0 / ADpi : APixels;
  const int64_t rounded = std::llround(value);
  if (rounded < 1) return 1;
  if (rounded > PictureLimits::MaxDimension)
    throw PictureException(u"Invalid picture data: picture too large");
  return static_cast<int32_t>(rounded);
}

std::vector<uint8_t> EncodeEmf(const Bitmap& ABitmap) {
  const int32_t cx = ReferencePixels(ABitmap.Width, ABitmap.DpiX),
                cy = ReferencePixels(ABitmap.Height, ABitmap.DpiY);
  std::vector<uint8_t> out;
  // Header: bounds in device pixels, frame in 1/100 mm, a 96-DPI reference device of 960 pixels
  // on 254 mm.
  PutU32(out, 1);
  PutU32(out, 108);
  for (int32_t v : {0, 0, cx - 1, cy - 1}) PutI32(out, v);
  for (int32_t v : {0, 0, static_cast<int32_t>(std::lround(cx * 2540.0 / 96)),
                    static_cast<int32_t>(std::lround(cy * 2540.0 / 96))})
    PutI32(out, v);
  PutU32(out, 0x464D4520u);
  PutU32(out, 0x10000);
  PutU32(out, 0);  // file size, set below
  PutU32(out, 3);  // records
  PutU16(out, 1);  // handles
  PutU16(out, 0);
  for (uint32_t v : {0u, 0u, 0u, 960u, 960u, 254u, 254u, 0u, 0u, 0u, 254000u, 254000u}) PutU32(out, v);
  // The bitmap, stretched over the picture.
  const size_t record = out.size();
  const uint32_t bitsSize = static_cast<uint32_t>(int64_t{ABitmap.Width} * ABitmap.Height * 4);
  PutU32(out, 81);
  PutU32(out, 0);  // size, set below
  for (int32_t v : {0, 0, cx - 1, cy - 1, 0, 0, 0, 0, ABitmap.Width, ABitmap.Height}) PutI32(out, v);
  for (uint32_t v : {80u, 40u, 120u, bitsSize, 0u, 0x00CC0020u}) PutU32(out, v);
  PutI32(out, cx);
  PutI32(out, cy);
  PutDib(out, ABitmap);
  SetU32(out, record + 4, static_cast<uint32_t>(out.size() - record));
  // End of file.
  for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) PutU32(out, v);
  SetU32(out, 48, static_cast<uint32_t>(out.size()));
  return out;
}

std::vector<uint8_t> EncodeWmf(const Bitmap& ABitmap) {
  const int32_t cx = ReferencePixels(ABitmap.Width, ABitmap.DpiX),
                cy = ReferencePixels(ABitmap.Height, ABitmap.DpiY);
  std::vector<uint8_t> out;
  // Header: a memory metafile of nine words; sizes are set below.
  for (uint32_t v : {1u, 9u, 0x0300u}) PutU16(out, v);
  PutU32(out, 0);
  PutU16(out, 0);
  PutU32(out, 0);
  PutU16(out, 0);
  size_t largest = 0;
  auto record = [&](uint16_t AFunction, const std::vector<uint8_t>& AParams) {
    const size_t words = 3 + AParams.size() / 2;
    largest = std::max(largest, words);
    PutU32(out, static_cast<uint32_t>(words));
    PutU16(out, AFunction);
    out.insert(out.end(), AParams.begin(), AParams.end());
  };
  std::vector<uint8_t> p;
  PutU16(p, 8);  // anisotropic mapping: the window below is the picture
  record(0x0103, p);
  p.clear();
  PutU16(p, 0);
  PutU16(p, 0);
  record(0x020B, p);
  p.clear();
  PutU16(p, static_cast<uint32_t>(cy));
  PutU16(p, static_cast<uint32_t>(cx));
  record(0x020C, p);
  p.clear();
  PutU32(p, 0x00CC0020u);
  PutU16(p, 0);  // colours are RGB values
  for (int32_t v : {ABitmap.Height, ABitmap.Width, 0, 0, cy, cx, 0, 0}) PutU16(p, static_cast<uint32_t>(v));
  PutDib(p, ABitmap);
  record(0x0F43, p);
  record(0x0000, {});
  if (out.size() / 2 > 0xFFFFFFFFu) throw PictureException(u"Invalid picture data: picture too large");
  SetU32(out, 6, static_cast<uint32_t>(out.size() / 2));
  SetU32(out, 12, static_cast<uint32_t>(largest));
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeBitmapAsMetafile(const Bitmap& ABitmap, PictureKind AKind) {
  if (ABitmap.IsEmpty() || ABitmap.Width > PictureLimits::MaxDimension ||
      ABitmap.Height > PictureLimits::MaxDimension ||
      int64_t{ABitmap.Width} * ABitmap.Height > PictureLimits::MaxPixels ||
      ABitmap.Pixels.size() != static_cast<size_t>(ABitmap.Width) * static_cast<size_t>(ABitmap.Height))
    throw PictureException(u"Invalid picture data: bad bitmap");
  if (AKind == PictureKind::Emf) return EncodeEmf(ABitmap);
  if (AKind == PictureKind::Wmf) return EncodeWmf(ABitmap);
  throw PictureException(u"Unsupported picture format");
}

}  // namespace platform
