/*
 * Checks office pictures from their bytes to their measured size, their conversion to other
 * formats and their sharing through a cache. Pictures are built in memory, as encoded bitmaps or
 * through metafile builders, and read back with CreateImage, so a case covers both reading and
 * measuring. Physical size links the tests: pixels and DPI on one side, hundredths of a millimetre
 * and twips on the other, with 2540 and 1440 to the inch. Further tests cover bitmap files built
 * from raw bits, placement in a rectangle and metafiles without a header of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/Picture.h"
#include "platform/testing/MetafileBuilder.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Equal arguments are expected to give equal bytes; the cache test and the own-format comparison
// rely on that. ADpi goes to both axes and decides the physical size, not the number of pixels.
// AColor has alpha in its top byte, then red, green and blue.
std::vector<uint8_t> OfficeImageTestPng(int32_t AWidth, int32_t AHeight, uint32_t AColor, double ADpi = 96) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(AWidth, AHeight, AColor);
  bitmap.DpiX = bitmap.DpiY = ADpi;
  return platform::EncodeBitmap(bitmap, platform::PictureKind::Png);
}

// Throws instead of returning null, so the tests can use the picture at once and a failed read
// ends the test as an error.
std::unique_ptr<TdxOfficeImage> OfficeImageTestImage(std::vector<uint8_t> ABytes) {
  std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(std::move(ABytes));
  if (!image) throw std::runtime_error("no picture");
  return image;
}

}  // namespace

TEST(TdxOfficeImage, ReadsAndMeasuresBitmapsAndMetafiles) {
  TdxDocumentModelUnitTwipsConverter converter;
  // 200 x 100 pixels at 96 DPI are 3000 x 1500 twips; at 192 DPI half of that.
  std::unique_ptr<TdxOfficeImage> png = OfficeImageTestImage(OfficeImageTestPng(200, 100, 0xFF112233u));
  EXPECT_EQ(png->RawFormat(), TdxOfficeImageFormat::Png);
  EXPECT_EQ(png->SizeInPixels(), (TSize{200, 100}));
  EXPECT_EQ(png->SizeInTwips(), (TSize{3000, 1500}));
  EXPECT_EQ(png->CalculateImageSizeInModelUnits(converter), (TSize{3000, 1500}));
  // 200 * 2540 / 96 = 5291.7 and 100 * 2540 / 96 = 2645.8, both rounded to the nearest.
  EXPECT_EQ(png->SizeInHundredthsOfMillimeter(), (TSize{5292, 2646}));
  std::unique_ptr<TdxOfficeImage> fine = OfficeImageTestImage(OfficeImageTestPng(200, 100, 0xFF112233u, 192));
  EXPECT_EQ(fine->CalculateImageSizeInModelUnits(converter), (TSize{1500, 750}));
  // An enhanced metafile of 2540 x 1270 hundredths of a millimetre: 1440 x 720 twips.
  testing_metafile::TEmfBuilder builder(2540, 1270);
  std::unique_ptr<TdxOfficeImage> emf = OfficeImageTestImage(builder.Finish());
  EXPECT_EQ(emf->RawFormat(), TdxOfficeImageFormat::Emf);
  // The format also decides the class, which callers may reach by a cast.
  EXPECT_NE(dynamic_cast<TdxOfficeEmfImage*>(emf.get()), nullptr);
  // A metafile's original unit is 1/100 mm, so this is the frame given to the builder.
  EXPECT_EQ(emf->SizeInOriginalUnits(), (TSize{2540, 1270}));
  EXPECT_EQ(emf->SizeInTwips(), (TSize{1440, 720}));
  EXPECT_EQ(emf->CalculateImageSizeInModelUnits(converter), (TSize{1440, 720}));
  EXPECT_EQ(emf->HorizontalResolution(), 96);
  // One pixel never measures as zero.
  std::unique_ptr<TdxOfficeImage> dot = OfficeImageTestImage(OfficeImageTestPng(1, 1, 0xFF000000u, 30000));
  // At 30000 DPI a pixel is 1440 / 30000 = 0.048 twip, which would otherwise round to 0.
  EXPECT_EQ(dot->CalculateImageSizeInModelUnits(converter), (TSize{1, 1}));
}

TEST(TdxOfficeImage, UnreadableDataGivesNoImageAndRestoresThePosition) {
  // No data, bytes without a known signature, and two inputs that begin like a GIF and a TIFF but
  // end before any picture.
  const std::vector<std::vector<uint8_t>> cases = {
      {}, {1, 2, 3, 4, 5, 6, 7, 8}, {'G', 'I', 'F', '8', '9', 'a', 0, 0}, {'I', 'I', '*', 0, 8, 0, 0, 0}};
  for (const std::vector<uint8_t>& bytes : cases) {
    platform::MemoryStream stream(bytes);
    // Starting at 1 tells a restored position from one that was merely rewound to 0. The empty
    // stream has no byte to step over and stays at 0.
    if (!bytes.empty()) stream.SetPosition(1);
    EXPECT_EQ(TdxOfficeImage::CreateImage(stream), nullptr);
    EXPECT_EQ(stream.Position(), bytes.empty() ? 0 : 1);
  }
}

TEST(TdxOfficeImage, BytesComeInTheAskedFormatOrAsPngWhenSafe) {
  std::unique_ptr<TdxOfficeImage> png = OfficeImageTestImage(OfficeImageTestPng(8, 4, 0xFF00FF00u));
  const std::vector<uint8_t> original = OfficeImageTestPng(8, 4, 0xFF00FF00u);
  // Asking for the picture's own format gives back the bytes it was read from, with no new
  // encoding.
  EXPECT_EQ(png->GetImageBytes(TdxOfficeImageFormat::Png), original);
  EXPECT_EQ(platform::DetectPictureKind(png->GetImageBytes(TdxOfficeImageFormat::Jpeg)),
            platform::PictureKind::Jpeg);
  EXPECT_EQ(platform::DetectPictureKind(png->GetImageBytes(TdxOfficeImageFormat::Bmp)),
            platform::PictureKind::Bmp);
  // TIFF cannot be written: the plain call throws, while GetImageBytesSafe falls back to PNG.
  EXPECT_THROW(png->GetImageBytes(TdxOfficeImageFormat::Tiff), platform::Exception);
  EXPECT_EQ(platform::DetectPictureKind(png->GetImageBytesSafe(TdxOfficeImageFormat::Tiff)),
            platform::PictureKind::Png);
  // A metafile drawn as a bitmap for a writer that wants PNG.
  testing_metafile::TEmfBuilder builder(2540, 2540);
  // The records paint a square of 96 x 96. Their colour keeps red in the lowest byte, so
  // 0x000000FF appears in the decoded bitmap as 0xFFFF0000.
  builder.Record(39, {1, 0, 0x000000FF, 0}).Record(37, {1}).Record(43, {0, 0, 96, 96});
  std::unique_ptr<TdxOfficeImage> emf = OfficeImageTestImage(builder.Finish());
  const platform::Bitmap drawn = platform::DecodeBitmap(emf->GetImageBytes(TdxOfficeImageFormat::Png));
  // The frame of 2540 hundredths of a millimetre is one inch, drawn at 96 DPI.
  EXPECT_EQ(drawn.Width, 96);
  EXPECT_EQ(drawn.Pixel(48, 48), 0xFFFF0000u);
}

TEST(TdxImageCache, InternsEqualPicturesAndKeepsDifferentOnesUnderOneChecksum) {
  TdxImageCache cache;
  std::unique_ptr<TdxOfficeImageReference> first =
      cache.CreateReference(OfficeImageTestImage(OfficeImageTestPng(4, 4, 0xFF0000FFu)));
  std::unique_ptr<TdxOfficeImageReference> second =
      cache.CreateReference(OfficeImageTestImage(OfficeImageTestPng(4, 4, 0xFF0000FFu)));
  // The two pictures were read separately, so sharing one object shows that the cache compares
  // contents and not addresses.
  EXPECT_EQ(first->Image(), second->Image());
  EXPECT_EQ(cache.Count(), 1);
  // A different picture stored under the same checksum (as a collision would) stays apart.
  std::unique_ptr<TdxOfficeImage> other = OfficeImageTestImage(OfficeImageTestPng(4, 4, 0xFFFF0000u));
  const uint32_t key = first->CalculateCrc32();
  // The cache takes ownership, and the returned pointer is the way to reach the picture from here
  // on. The key is passed in and not computed, which is what makes a collision possible to stage.
  TdxOfficeImage* added = cache.AddImage(std::move(other), key);
  EXPECT_NE(added, first->Image());
  EXPECT_EQ(cache.Count(), 2);
  std::unique_ptr<TdxOfficeImage> probe = OfficeImageTestImage(OfficeImageTestPng(4, 4, 0xFFFF0000u));
  // The forced checksum sends the lookup to the key that holds both pictures. Only a comparison of
  // contents can then choose the red one.
  probe->SetCachedCrc32(key);
  EXPECT_EQ(cache.FindImage(*probe), added);
  // An equal picture under the same key is refused with an exception, so a caller has to look with
  // FindImage before adding.
  EXPECT_THROW(cache.AddImage(first->Image()->Clone(), key), platform::InvalidOperationException);
  // A clone into another document's cache copies the picture once.
  TdxImageCache otherCache;
  // Both references point to one picture in the first cache, so the second clone must find the
  // copy made by the first. The copy is a separate object, which keeps the two caches independent.
  std::unique_ptr<TdxOfficeImageReference> copied = first->Clone(&otherCache);
  std::unique_ptr<TdxOfficeImageReference> copiedAgain = second->Clone(&otherCache);
  EXPECT_EQ(otherCache.Count(), 1);
  EXPECT_EQ(copied->Image(), copiedAgain->Image());
  EXPECT_NE(copied->Image(), first->Image());
}

TEST(TdxOfficeImage, ChangeClearsTheCachedChecksum) {
  std::unique_ptr<TdxOfficeImage> image = OfficeImageTestImage(OfficeImageTestPng(4, 4, 0xFF0000FFu));
  const uint32_t crc = image->CalculateCrc32();
  // Flipping one bit guarantees a value that differs from the true checksum, so the next line can
  // only pass if the stored value is returned without computing.
  image->SetCachedCrc32(crc ^ 1u);
  EXPECT_EQ(image->CalculateCrc32(), crc ^ 1u);
  int changes = 0;
  image->OnChanged().Subscribe([&](TdxOfficeImage*) { ++changes; });
  // Changed both notifies the subscribers and drops the stored checksum; the true value is
  // computed again afterwards.
  image->Changed();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(image->CalculateCrc32(), crc);
}

TEST(OfficeImageUtils, BitmapFilesFromBitsCarryTheirPalette) {
  // The headers take 54 bytes, and each palette entry adds 4. At 8 bits there are 256 entries, so
  // the pixels begin at 1078; at 1 bit there are 2, giving 62; 24 bits need no palette.
  struct Case {
    int32_t BitsPerPixel;
    uint32_t Offset;
  };
  for (const Case& c : {Case{24, 54}, Case{8, 54 + 4 * 256}, Case{1, 54 + 8}}) {
    // Bitmap rows are padded to a multiple of 4 bytes: two pixels of 24 bits need 6 bytes and take
    // 8, while those of 8 bits or 1 bit take 4.
    const int32_t bytesPerLine = ((2 * c.BitsPerPixel + 31) / 32) * 4;
    const std::vector<uint8_t> bits(static_cast<size_t>(bytesPerLine) * 2, 0xFF);
    const std::vector<uint8_t> file =
        OfficeImageUtils::BuildBitmapFile(bits, 2, 2, 1, c.BitsPerPixel, bytesPerLine);
    // The offset of the pixels is stored from byte 10 on, lowest byte first; three bytes are
    // enough for these values.
    const uint32_t offset = file[10] | (file[11] << 8) | (file[12] << 16);
    EXPECT_EQ(offset, c.Offset);
    EXPECT_EQ(file.size(), c.Offset + bits.size());
    std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->SizeInPixels(), (TSize{2, 2}));
  }
}

TEST(OfficeImageUtils, DestinationRectanglesFollowTheSizeMode) {
  const TRect bounds{10, 10, 110, 60};  // 100 x 50
  struct Case {
    TdxImageSizeMode Mode;
    TSize Image;
    TRectF Expected;
  };
  // Zooming takes the smaller of the two ratios: for 20 x 20 that is 50 / 20 = 2.5, giving 50 x
  // 50, centred from x = 35. For 200 x 20 it is 0.5, giving 100 x 10 from y = 30. Squeeze shrinks
  // in the same way, but a picture that already fits keeps its size and its rectangle starts at 0,
  // 0, as with Tile; neither is moved to the corner of the bounds.
  const Case cases[] = {
      {TdxImageSizeMode::StretchImage, {20, 20}, {10, 10, 110, 60}},
      {TdxImageSizeMode::CenterImage, {20, 20}, {50, 25, 70, 45}},
      {TdxImageSizeMode::ZoomImage, {20, 20}, {35, 10, 85, 60}},
      {TdxImageSizeMode::ZoomImage, {200, 20}, {10, 30, 110, 40}},
      {TdxImageSizeMode::Squeeze, {20, 20}, {0, 0, 20, 20}},
      {TdxImageSizeMode::Squeeze, {200, 20}, {10, 30, 110, 40}},
      {TdxImageSizeMode::Normal, {20, 20}, {10, 10, 30, 30}},
      {TdxImageSizeMode::Tile, {20, 20}, {0, 0, 20, 20}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OfficeImageUtils::CalculateImageDestinationRect(bounds, c.Image, c.Mode), c.Expected)
        << static_cast<int>(c.Mode);
}

TEST(TdxOfficeImage, BitmapsAndMetafilesGiveMetafileBytesOfTheirSize) {
  // A 150-DPI bitmap keeps its physical size: 100 x 50 pixels are 960 x 480 twips, less what
  // the metafile's 1/100 mm frame rounds away.
  platform::Bitmap left = platform::Bitmap::Filled(100, 50, 0xFF0000FFu);
  // Red on the left and blue on the right reveal a picture that is mirrored or cut on its way
  // through the metafile.
  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 50; ++x) left.Pixels[static_cast<size_t>(y * 100 + x)] = 0xFFFF0000u;
  left.DpiX = left.DpiY = 150;
  std::unique_ptr<TdxOfficeImage> png =
      OfficeImageTestImage(platform::EncodeBitmap(left, platform::PictureKind::Png));
  testing_metafile::TEmfBuilder builder(2540, 2540);
  builder.Record(39, {1, 0, 0x000000FF, 0}).Record(37, {1}).Record(43, {0, 0, 96, 96});
  std::unique_ptr<TdxOfficeImage> emf = OfficeImageTestImage(builder.Finish());
  // The width is 1693.3 hundredths of a millimetre, stored as 1693; that is 959.8 twips and reads
  // as 959. The height of 846.7 is stored as 847 and reads as 480. The source metafile has one
  // colour, so both of its samples are red.
  struct Case {
    // Borrowed: png and emf own the pictures and outlive the loop.
    const TdxOfficeImage* Source;
    TdxOfficeImageFormat Format;
    TSize Twips;
    uint32_t LeftColour, RightColour;
  };
  for (const Case& c : {Case{png.get(), TdxOfficeImageFormat::Emf, {959, 480}, 0xFFFF0000u, 0xFF0000FFu},
                        Case{png.get(), TdxOfficeImageFormat::Wmf, {959, 480}, 0xFFFF0000u, 0xFF0000FFu},
                        Case{emf.get(), TdxOfficeImageFormat::Wmf, {1440, 1440}, 0xFFFF0000u, 0xFFFF0000u}}) {
    SCOPED_TRACE(static_cast<int>(c.Format));
    std::unique_ptr<TdxOfficeImage> copy = OfficeImageTestImage(c.Source->GetImageBytes(c.Format));
    EXPECT_EQ(copy->RawFormat(), c.Format);
    EXPECT_EQ(copy->SizeInTwips(), c.Twips);
    const platform::Bitmap& drawn = copy->Bitmap();
    // The samples lie a fifth of the width from either edge, well away from the border between the
    // colours, where scaling may blend them.
    EXPECT_EQ(drawn.Pixel(drawn.Width / 5, drawn.Height / 2), c.LeftColour);
    EXPECT_EQ(drawn.Pixel(drawn.Width * 4 / 5, drawn.Height / 2), c.RightColour);
  }
}

TEST(TdxMetafileHelper, BareRecordsTakeTheReadersDescriptionAndOtherDataKeepsItsOwnSize) {
  using testing_metafile::TWmfBuilder;
  // A bare metafile whose window is 480 x 960 units under map mode 3: 480 x 960 hundredths.
  TWmfBuilder bare(0, 0, 0, false);
  bare.Record(0x0103, {3}).Record(0x020C, {960, 480});
  const std::vector<uint8_t> bareBytes = bare.Finish();
  struct Case {
    int32_t MapMode, XExt, YExt;
    TSize Expected;
  };
  // The extents are read in the unit of the map mode: hundredths of a millimetre as they are, 1440
  // twips or 96 pixels as an inch (2540), and tenths of a millimetre times ten, so 10 x 20 gives
  // 100 x 200.
  for (const Case& c :
       {Case{TdxMetafileHelper::MM_ANISOTROPIC, 2540, 1270, {2540, 1270}},
        Case{TdxMetafileHelper::MM_TWIPS, 1440, 720, {2540, 1270}},
        Case{TdxMetafileHelper::MM_LOMETRIC, 10, 20, {100, 200}},
        Case{TdxMetafileHelper::MM_TEXT, 96, 48, {2540, 1270}},
        // No suggested size, or a mode we do not know: the records' own size.
        Case{TdxMetafileHelper::MM_ANISOTROPIC, -4, -3, {480, 960}},
        Case{TdxMetafileHelper::MM_ANISOTROPIC, 0, 0, {480, 960}}, Case{42, 10, 10, {480, 960}}}) {
    SCOPED_TRACE(c.MapMode);
    platform::MemoryStream stream(bareBytes);
    stream.SetPosition(5);  // read from the start whatever the position
    std::unique_ptr<TdxOfficeImage> image =
        TdxMetafileHelper::CreateMetafile(stream, c.MapMode, c.XExt, c.YExt);
    auto* wmf = dynamic_cast<TdxOfficeWmfImage*>(image.get());
    // The cast yields null for any other kind of picture, and the checks below dereference it, so
    // the case has to stop here.
    ASSERT_NE(wmf, nullptr);
    EXPECT_EQ(wmf->MetafileSizeInHundredthsOfMillimeter(), c.Expected);
    // The pixel size follows from the physical size at 96 DPI, rounded to the nearest: 480
    // hundredths are 18.1 pixels and give 18, 200 are 7.6 and give 8.
    EXPECT_EQ(wmf->SizeInPixels(), (TSize{static_cast<int32_t>(std::lround(c.Expected.cx * 96.0 / 2540)),
                                          static_cast<int32_t>(std::lround(c.Expected.cy * 96.0 / 2540))}));
  }
  // A placeable metafile keeps the size of its header: 1 x 0.5 inch.
  const std::vector<uint8_t> placeable = TWmfBuilder(1440, 720, 1440).Finish();
  platform::MemoryStream placeableStream(placeable);
  std::unique_ptr<TdxOfficeImage> image =
      TdxMetafileHelper::CreateMetafile(placeableStream, TdxMetafileHelper::MM_ANISOTROPIC, 100, 100);
  ASSERT_NE(dynamic_cast<TdxOfficeWmfImage*>(image.get()), nullptr);
  EXPECT_EQ(static_cast<TdxOfficeMetafile*>(image.get())->MetafileSizeInHundredthsOfMillimeter(),
            (TSize{2540, 1270}));
  // Data that is no metafile is read as any picture, and none for what we cannot read.
  platform::MemoryStream png(OfficeImageTestPng(3, 2, 0xFF000000u));
  // The suggested extents do not touch a bitmap either, which keeps its 3 x 2 pixels.
  image = TdxMetafileHelper::CreateMetafile(png, TdxMetafileHelper::MM_ANISOTROPIC, 100, 100);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->RawFormat(), TdxOfficeImageFormat::Png);
  EXPECT_EQ(image->SizeInPixels(), (TSize{3, 2}));
  platform::MemoryStream junk(std::vector<uint8_t>{1, 2, 3, 4, 5});
  EXPECT_EQ(TdxMetafileHelper::CreateMetafile(junk, TdxMetafileHelper::MM_ANISOTROPIC, 100, 100), nullptr);
}
