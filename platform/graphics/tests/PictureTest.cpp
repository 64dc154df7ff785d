#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/MetafileBuilder.h"

using platform::Bitmap;
using platform::PictureKind;
using namespace testing_metafile;

namespace {

uint32_t PictureTestCrc(const uint8_t* AData, size_t ASize) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < ASize; ++i) {
    crc ^= AData[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

Bitmap PictureTestChecker(int32_t AWidth, int32_t AHeight) {
  Bitmap bitmap = Bitmap::Filled(AWidth, AHeight, 0xFF0000FFu);
  for (int32_t y = 0; y < AHeight; ++y)
    for (int32_t x = 0; x < AWidth / 2; ++x) bitmap.Pixels[static_cast<size_t>(y * AWidth + x)] = 0xFFFF0000u;
  return bitmap;
}

int PictureTestChannelDistance(uint32_t A, uint32_t B) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst,
                     std::abs(static_cast<int>((A >> shift) & 0xFF) - static_cast<int>((B >> shift) & 0xFF)));
  return worst;
}

}  // namespace

TEST(Picture, EncodedBitmapsDecodeBackWithTheirKind) {
  const Bitmap source = PictureTestChecker(40, 20);
  struct Case {
    PictureKind Kind;
    int Tolerance;
  };
  for (const Case& c : {Case{PictureKind::Png, 0}, Case{PictureKind::Bmp, 0}, Case{PictureKind::Jpeg, 24}}) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    const std::vector<uint8_t> bytes = platform::EncodeBitmap(source, c.Kind);
    EXPECT_EQ(platform::DetectPictureKind(bytes), c.Kind);
    PictureKind kind = PictureKind::Unknown;
    const Bitmap decoded = platform::DecodeBitmap(bytes, &kind);
    EXPECT_EQ(kind, c.Kind);
    ASSERT_EQ(decoded.Width, 40);
    ASSERT_EQ(decoded.Height, 20);
    EXPECT_LE(PictureTestChannelDistance(decoded.Pixel(5, 10), 0xFFFF0000u), c.Tolerance);
    EXPECT_LE(PictureTestChannelDistance(decoded.Pixel(35, 10), 0xFF0000FFu), c.Tolerance);
  }
}

namespace {

void PictureTestPut16(std::vector<uint8_t>& AOut, uint32_t AValue) {
  AOut.push_back(static_cast<uint8_t>(AValue));
  AOut.push_back(static_cast<uint8_t>(AValue >> 8));
}
void PictureTestPut32(std::vector<uint8_t>& AOut, uint32_t AValue) {
  PictureTestPut16(AOut, AValue & 0xFFFF);
  PictureTestPut16(AOut, AValue >> 16);
}

// An uncompressed little-endian TIFF of 2 x 2 RGB pixels: red, green on top, blue, white below.
std::vector<uint8_t> PictureTestTiff() {
  std::vector<uint8_t> out = {'I', 'I', 42, 0};
  PictureTestPut32(out, 8);  // the first directory
  struct TEntry {
    uint16_t Tag, Type;
    uint32_t Count, Value;
  };
  // Ten entries end at 8 + 2 + 120 + 4 = 134; the bits per sample follow, then the pixels.
  const TEntry entries[] = {{256, 3, 1, 2},  {257, 3, 1, 2},   {258, 3, 3, 134}, {259, 3, 1, 1},
                            {262, 3, 1, 2},  {273, 4, 1, 140}, {277, 3, 1, 3},   {278, 3, 1, 2},
                            {279, 4, 1, 12}, {284, 3, 1, 1}};
  PictureTestPut16(out, 10);
  for (const TEntry& e : entries) {
    PictureTestPut16(out, e.Tag);
    PictureTestPut16(out, e.Type);
    PictureTestPut32(out, e.Count);
    if (e.Type == 3 && e.Count == 1) {
      PictureTestPut16(out, e.Value);
      PictureTestPut16(out, 0);
    } else {
      PictureTestPut32(out, e.Value);
    }
  }
  PictureTestPut32(out, 0);
  for (int i = 0; i < 3; ++i) PictureTestPut16(out, 8);
  for (uint8_t b : {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}) out.push_back(b);
  return out;
}

// An icon of one 2 x 2 32-bit image with the same pixels, bottom row first as icons store it.
std::vector<uint8_t> PictureTestIcon() {
  std::vector<uint8_t> out;
  PictureTestPut16(out, 0);
  PictureTestPut16(out, 1);
  PictureTestPut16(out, 1);
  out.insert(out.end(), {2, 2, 0, 0});
  PictureTestPut16(out, 1);
  PictureTestPut16(out, 32);
  PictureTestPut32(out, 40 + 16 + 8);
  PictureTestPut32(out, 22);
  PictureTestPut32(out, 40);
  PictureTestPut32(out, 2);
  PictureTestPut32(out, 4);  // the colour and the mask bitmaps
  PictureTestPut16(out, 1);
  PictureTestPut16(out, 32);
  for (int i = 0; i < 6; ++i) PictureTestPut32(out, 0);
  for (uint32_t argb : {0xFF0000FFu, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u}) PictureTestPut32(out, argb);
  for (int i = 0; i < 8; ++i) out.push_back(0);  // the mask: every pixel shown
  return out;
}

}  // namespace

TEST(Picture, TiffAndIconPicturesDecodeToTheirPixels) {
  for (const auto& [kind, bytes] :
       {std::pair{PictureKind::Tiff, PictureTestTiff()}, std::pair{PictureKind::Icon, PictureTestIcon()}}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(platform::DetectPictureKind(bytes), kind);
    PictureKind detected = PictureKind::Unknown;
    const Bitmap decoded = platform::DecodeBitmap(bytes, &detected);
    EXPECT_EQ(detected, kind);
    ASSERT_EQ(decoded.Width, 2);
    ASSERT_EQ(decoded.Height, 2);
    EXPECT_EQ(decoded.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(decoded.Pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(decoded.Pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(decoded.Pixel(1, 1), 0xFFFFFFFFu);
    // Cut short, they fail as any broken picture does.
    EXPECT_THROW(platform::DecodeBitmap(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30)),
                 platform::PictureException);
  }
}

TEST(Picture, BrokenOrOversizedDataRaisesInsteadOfAllocating) {
  std::vector<uint8_t> png = platform::EncodeBitmap(PictureTestChecker(4, 4), PictureKind::Png);
  // The header claims 100000 x 100000 pixels; its checksum is made right so that only the size
  // is wrong.
  std::vector<uint8_t> hugePng = png;
  for (size_t at : {16u, 20u}) {
    hugePng[at] = 0;
    hugePng[at + 1] = 0x01;
    hugePng[at + 2] = 0x86;
    hugePng[at + 3] = 0xA0;
  }
  const uint32_t crc = PictureTestCrc(hugePng.data() + 12, 17);
  for (int i = 0; i < 4; ++i)
    hugePng[29 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  std::vector<uint8_t> hugeBmp = platform::EncodeBitmap(PictureTestChecker(4, 4), PictureKind::Bmp);
  hugeBmp[18] = 0xA0, hugeBmp[19] = 0x86, hugeBmp[20] = 0x01;  // width 100000
  hugeBmp[22] = 0xA0, hugeBmp[23] = 0x86, hugeBmp[24] = 0x01;  // height 100000
  std::vector<uint8_t> jpeg = platform::EncodeBitmap(PictureTestChecker(16, 16), PictureKind::Jpeg);
  std::vector<uint8_t> hugeJpeg = jpeg;
  for (size_t i = 0; i + 8 < hugeJpeg.size(); ++i)
    if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {  // the frame header: height, then width
      hugeJpeg[i + 5] = 0xFF, hugeJpeg[i + 6] = 0xFF, hugeJpeg[i + 7] = 0xFF, hugeJpeg[i + 8] = 0xFF;
      break;
    }
  std::vector<uint8_t> random(300);
  std::mt19937 generator(7);
  for (uint8_t& b : random) b = static_cast<uint8_t>(generator());
  struct Case {
    const char* Name;
    std::vector<uint8_t> Data;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + 20)},
      {"png header claims a huge picture", hugePng},
      {"bmp header claims a huge picture", hugeBmp},
      {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 30)},
      {"jpeg header claims a huge picture", hugeJpeg},
      {"random bytes", random},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW(platform::DecodeBitmap(c.Data), platform::PictureException);
  }
}

TEST(Picture, EnhancedMetafileDrawsFillsOnItsFrame) {
  // One inch square (2540 hundredths of a millimetre, 96 device pixels); the left half red.
  TEmfBuilder emf(2540, 2540);
  emf.Record(39, {1, 0, 0x000000FF, 0})  // a solid red brush
      .Record(37, {1})
      .Record(37, {0x80000008u})  // the stock null pen
      .Record(43, {0, 0, 48, 96});
  const std::vector<uint8_t> bytes = emf.Finish();
  const platform::MetafileInfo info = platform::ReadMetafileInfo(bytes.data(), bytes.size());
  EXPECT_EQ(info.Kind, PictureKind::Emf);
  EXPECT_EQ(info.WidthHundredthsMm, 2540);
  EXPECT_EQ(info.WidthPixels, 96);
  const Bitmap picture = platform::RenderMetafile(bytes.data(), bytes.size(), 200, 100);
  EXPECT_EQ(picture.Pixel(20, 50), 0xFFFF0000u);
  EXPECT_EQ(picture.Pixel(180, 50) >> 24, 0u);
}

TEST(Picture, EnhancedMetafileFollowsTheWorldTransformAndDrawsText) {
  platform::EnsureGuiApplication();
  TEmfBuilder emf(2540, 2540);
  // Scaled by 2: a 24-pixel square becomes 48 pixels.
  const uint32_t two = 0x40000000u, one = 0x3F800000u, zero = 0;
  emf.Record(35, {two, zero, zero, two, zero, zero})
      .Record(39, {1, 0, 0x00FF0000, 0})  // blue
      .Record(37, {1})
      .Record(37, {0x80000008u})
      .Record(43, {0, 0, 24, 24})
      .Record(35, {one, zero, zero, one, zero, zero})
      .Record(24, {0x00000000})
      .Record(84, {0, 0, 0, 0, 1, 0, 0, 10, 60, 2, 76, 0, 0, 0, 0, 0, 0, 0x00570057});  // "WW"
  const std::vector<uint8_t> bytes = emf.Finish();
  const Bitmap picture = platform::RenderMetafile(bytes.data(), bytes.size(), 96, 96);
  EXPECT_EQ(picture.Pixel(40, 40), 0xFF0000FFu);
  EXPECT_EQ(picture.Pixel(52, 40) >> 24, 0u);
  int inked = 0;
  for (int32_t y = 60; y < 90; ++y)
    for (int32_t x = 10; x < 60; ++x) inked += (picture.Pixel(x, y) >> 24) > 128 ? 1 : 0;
  EXPECT_GT(inked, 20);
}

TEST(Picture, WindowsMetafileMapsItsWindowOntoTheBitmap) {
  // 1000 x 500 logical units at 1000 per inch: 2540 x 1270 hundredths of a millimetre.
  TWmfBuilder wmf(1000, 500, 1000);
  wmf.Record(0x020B, {0, 0})
      .Record(0x020C, {500, 1000})
      .Record(0x02FC, {0, 0xFF00, 0, 0})  // a solid green brush
      .Record(0x012D, {0})
      .Record(0x041B, {500, 500, 0, 0});
  const std::vector<uint8_t> bytes = wmf.Finish();
  const platform::MetafileInfo info = platform::ReadMetafileInfo(bytes.data(), bytes.size());
  EXPECT_EQ(info.Kind, PictureKind::Wmf);
  EXPECT_EQ(info.WidthHundredthsMm, 2540);
  EXPECT_EQ(info.HeightHundredthsMm, 1270);
  const Bitmap picture = platform::RenderMetafile(bytes.data(), bytes.size(), 100, 50);
  EXPECT_EQ(picture.Pixel(25, 25), 0xFF00FF00u);
  EXPECT_EQ(picture.Pixel(75, 25) >> 24, 0u);
}

TEST(Picture, WindowsMetafileWithoutPlaceableHeaderTakesItsSizeFromTheWindowExtent) {
  struct Case {
    uint16_t MapMode;
    int32_t ExpectedWidth;
  };
  // Map mode 3 counts in hundredths of a millimetre; others count pixels at 96 DPI.
  for (const Case& c : {Case{3, 960}, Case{8, 25400}}) {
    TWmfBuilder wmf(0, 0, 0, false);
    wmf.Record(0x0103, {c.MapMode}).Record(0x020C, {480, 960});
    const std::vector<uint8_t> bytes = wmf.Finish();
    EXPECT_EQ(platform::ReadMetafileInfo(bytes.data(), bytes.size()).WidthHundredthsMm, c.ExpectedWidth);
  }
}

TEST(Picture, WindowsMetafileWithoutAWindowIsAsLargeAsWhatItDraws) {
  struct Case {
    std::vector<uint16_t> MapMode;  // empty: no map-mode record
    int32_t ExpectedWidth, ExpectedHeight;
  };
  // A 100 x 50 rectangle at (10, 20): map mode 3 counts hundredths of a millimetre, the others
  // count pixels at 96 DPI.
  for (const Case& c : {Case{{}, 100, 50}, Case{{1}, 2646, 1323}}) {
    SCOPED_TRACE(c.ExpectedWidth);
    TWmfBuilder wmf(0, 0, 0, false);
    if (!c.MapMode.empty()) wmf.Record(0x0103, {c.MapMode[0]});
    wmf.Record(0x02FC, {0, 0xFF00, 0, 0}).Record(0x012D, {0}).Record(0x041B, {70, 110, 20, 10});
    const std::vector<uint8_t> bytes = wmf.Finish();
    const platform::MetafileInfo info = platform::ReadMetafileInfo(bytes.data(), bytes.size());
    EXPECT_EQ(info.WidthHundredthsMm, c.ExpectedWidth);
    EXPECT_EQ(info.HeightHundredthsMm, c.ExpectedHeight);
    // The drawn rectangle fills the bitmap.
    const Bitmap picture = platform::RenderMetafile(bytes.data(), bytes.size(), 40, 20);
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{20, 10}, std::pair{37, 17}})
      EXPECT_EQ(picture.Pixel(x, y), 0xFF00FF00u) << x << "," << y;
  }
  // Nothing drawn and no window: no size to give, a clear error.
  TWmfBuilder empty(0, 0, 0, false);
  empty.Record(0x0103, {1});
  const std::vector<uint8_t> bytes = empty.Finish();
  EXPECT_THROW(platform::ReadMetafileInfo(bytes.data(), bytes.size()), platform::PictureException);
}

TEST(Picture, BrokenMetafilesRaiseOrStopWithoutReadingPastTheirEnd) {
  TEmfBuilder emf(2540, 2540);
  emf.Record(39, {1, 0, 0x000000FF, 0}).Record(37, {1}).Record(43, {0, 0, 96, 96});
  std::vector<uint8_t> good = emf.Finish();
  // Records that claim more than the file holds: a rectangle record of 4 GB, a polygon of a
  // billion points, a text of a billion characters.
  std::vector<uint8_t> longRecord = good;
  longRecord[112] = 0xF0, longRecord[113] = 0xFF, longRecord[114] = 0xFF, longRecord[115] = 0xFF;
  TEmfBuilder polygon(2540, 2540);
  polygon.Record(86, {0, 0, 0, 0, 1000000000u, 0});
  TEmfBuilder text(2540, 2540);
  text.Record(84, {0, 0, 0, 0, 1, 0, 0, 10, 60, 1000000000u, 76, 0, 0, 0, 0, 0, 0, 0});
  for (const std::vector<uint8_t>& bytes : {longRecord, polygon.Finish(), text.Finish()}) {
    const Bitmap picture = platform::RenderMetafile(bytes.data(), bytes.size(), 32, 32);
    EXPECT_EQ(picture.Width, 32);
  }
  const std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 60);
  EXPECT_THROW(platform::ReadMetafileInfo(headerOnly.data(), headerOnly.size()), platform::PictureException);
  EXPECT_THROW(platform::RenderMetafile(good.data(), good.size(), 100000, 100000),
               platform::PictureException);
}

TEST(Picture, MutatedFilesNeverCrashOrReadOutOfBounds) {
  // Every kind of file, with bytes overwritten at random (fixed seeds): each read either gives a
  // picture within the limits or raises the picture error.
  TEmfBuilder emf(2540, 2540);
  emf.Record(39, {1, 0, 0x000000FF, 0})
      .Record(37, {1})
      .Record(86, {0, 0, 0, 0, 3, 0x00000000u, 0x00100010u, 0x00200000u})
      .Record(84, {0, 0, 0, 0, 1, 0, 0, 10, 60, 2, 76, 0, 0, 0, 0, 0, 0, 0x00570057});
  TWmfBuilder wmf(100, 100, 1000);
  wmf.Record(0x020C, {100, 100})
      .Record(0x02FC, {0, 0xFF00, 0, 0})
      .Record(0x012D, {0})
      .Record(0x0324, {3, 0, 0, 50, 0, 0, 50});
  const Bitmap small = PictureTestChecker(6, 5);
  const std::vector<std::vector<uint8_t>> originals = {
      emf.Finish(), wmf.Finish(), platform::EncodeBitmap(small, PictureKind::Png),
      platform::EncodeBitmap(small, PictureKind::Bmp), platform::EncodeBitmap(small, PictureKind::Jpeg)};
  std::mt19937 generator(20261216);
  for (const std::vector<uint8_t>& original : originals) {
    for (int round = 0; round < 150; ++round) {
      std::vector<uint8_t> bytes = original;
      const int changes = 1 + static_cast<int>(generator() % 4);
      for (int i = 0; i < changes; ++i) bytes[generator() % bytes.size()] = static_cast<uint8_t>(generator());
      if (round % 10 == 0) bytes.resize(generator() % bytes.size());
      // The size calculator never raises, whatever the bytes.
      EXPECT_NO_THROW(
          TdxMetafilePhysicalDimensionCalculator().Calculate(bytes.data(), bytes.size(), {3, 2}, {}));
      try {
        const PictureKind kind = platform::DetectPictureKind(bytes);
        if (kind == PictureKind::Emf || kind == PictureKind::Wmf) {
          const platform::MetafileInfo info = platform::ReadMetafileInfo(bytes.data(), bytes.size());
          EXPECT_GT(info.WidthPixels, 0);
          platform::RenderMetafile(bytes.data(), bytes.size(), 24, 24);
        } else {
          const Bitmap decoded = platform::DecodeBitmap(bytes);
          EXPECT_EQ(decoded.Pixels.size(),
                    static_cast<size_t>(decoded.Width) * static_cast<size_t>(decoded.Height));
        }
      } catch (const platform::PictureException&) {
      }
    }
  }
}

TEST(Picture, BitmapsWrittenAsMetafilesPlayBackAtTheirPhysicalSize) {
  Bitmap source = PictureTestChecker(40, 30);
  source.Pixels[0] = 0x00000000u;  // transparent: laid on white
  source.DpiX = source.DpiY = 192;
  for (PictureKind kind : {PictureKind::Emf, PictureKind::Wmf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::vector<uint8_t> bytes = platform::EncodeBitmapAsMetafile(source, kind);
    EXPECT_EQ(platform::DetectPictureKind(bytes), kind);
    const platform::MetafileInfo info = platform::ReadMetafileInfo(bytes.data(), bytes.size());
    EXPECT_EQ(info.WidthPixels, 20);
    EXPECT_EQ(info.HeightPixels, 15);
    const Bitmap drawn = platform::RenderMetafile(bytes.data(), bytes.size(), 40, 30);
    EXPECT_EQ(drawn.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(drawn.Pixel(5, 20), 0xFFFF0000u);
    EXPECT_EQ(drawn.Pixel(35, 0), 0xFF0000FFu);
  }
  EXPECT_THROW(platform::EncodeBitmapAsMetafile(source, PictureKind::Png), platform::PictureException);
  EXPECT_THROW(platform::EncodeBitmapAsMetafile(Bitmap{}, PictureKind::Emf), platform::PictureException);
}

TEST(TdxMetafilePhysicalDimensionCalculator, SizesMetafilesByTheirWindowOrTheirPicture) {
  auto wmf = [](std::initializer_list<std::pair<uint16_t, std::initializer_list<uint16_t>>> ARecords) {
    TWmfBuilder builder(0, 0, 0, false);
    for (const auto& record : ARecords) builder.Record(record.first, record.second);
    return builder.Finish();
  };
  TEmfBuilder emfWithWindow(5000, 5000);
  emfWithWindow.Record(9, {96, 48});
  TWmfBuilder placeable(960, 480, 96);
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
    TSize Expected;
  };
  const TSize pixels{40, 20}, physical{7, 8};
  const std::vector<Case> cases = {
      // No window extent: the pixel size, not converted under map mode 3, converted otherwise.
      {"wmf, no extent", wmf({}), {40, 20}},
      {"wmf, no extent, pixels", wmf({{0x0103, {8}}}), {1058, 529}},
      {"wmf, extent in pixels", wmf({{0x0103, {8}}, {0x020C, {480, 960}}}), {25400, 12700}},
      {"wmf, extent in 1/100 mm", wmf({{0x020C, {480, 960}}}), {960, 480}},
      {"emf, extent", emfWithWindow.Finish(), {2540, 1270}},
      {"emf, no extent", TEmfBuilder(5000, 5000).Finish(), {1058, 529}},
      {"placeable wmf", placeable.Finish(), physical},
      {"no metafile", {1, 2, 3, 4, 5, 6, 7, 8}, physical},
      {"truncated wmf", {1, 0, 9, 0}, physical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxMetafilePhysicalDimensionCalculator calculator;
    EXPECT_EQ(calculator.Calculate(c.Bytes.data(), c.Bytes.size(), pixels, physical), c.Expected);
  }
}

TEST(Picture, WindowsMetafileBitmapRecordsFillTheirTargetRectangle) {
  // Both records cover the upper half of a 100 x 50 window (100 wide, 25 high) with a one-pixel
  // red DIB: operation (two words), the record's own fields, a 40-byte header, then blue, green,
  // red and an unused byte.
  TWmfBuilder stretchBlt(0, 0, 0, false), stretchDib(0, 0, 0, false);
  stretchBlt.Record(0x0103, {8}).Record(0x020C, {50, 100});
  // clang-format off
  stretchBlt.Record(0x0B41, {0x0020, 0x00CC, 1, 1, 0, 0, 25, 100, 0, 0,
                             40, 0, 1, 0, 1, 0, 1, 32, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0x0000, 0x00FF});
  stretchDib.Record(0x0103, {8}).Record(0x020C, {50, 100});
  stretchDib.Record(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 0, 25, 100, 0, 0,
                             40, 0, 1, 0, 1, 0, 1, 32, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0x0000, 0x00FF});
  // clang-format on
  for (TWmfBuilder* wmf : {&stretchBlt, &stretchDib}) {
    const std::vector<uint8_t> bytes = wmf->Finish();
    const Bitmap picture = platform::RenderMetafile(bytes.data(), bytes.size(), 100, 50);
    EXPECT_EQ(picture.Pixel(50, 10), 0xFFFF0000u);
    EXPECT_EQ(picture.Pixel(95, 5), 0xFFFF0000u);
    EXPECT_EQ(picture.Pixel(50, 40) >> 24, 0u);
  }
}
