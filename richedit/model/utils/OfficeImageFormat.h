#pragma once

#include <cstdint>

// The picture formats: how a picture was stored and the formats writers ask for.
enum class TdxOfficeImageFormat : uint8_t {
  None = 0,
  Bmp = 1,
  Emf = 2,
  Exif = 3,
  Gif = 4,
  Icon = 5,
  Jpeg = 6,
  MemoryBmp = 7,
  Png = 8,
  Tiff = 9,
  Wmf = 10,
};
