#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"

TEST(ImageCanvas, FillsAndHatchesLandOnThePixels) {
  auto canvas = platform::ImageCanvas::Create(40, 20, 96);
  EXPECT_EQ(canvas->Pixel(5, 5), 0u);  // transparent at first
  canvas->FillRectangle(0xFFFF0000, {0, 0, 10, 10});
  EXPECT_EQ(canvas->Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(canvas->Pixel(15, 5), 0u);
  // A half-tone bar covers half of its pixels and leaves the others as they were.
  canvas->FillHatchedRectangle(0xFF0000FF, 0, {20, 0, 30, 10});
  int covered = 0;
  for (int x = 20; x < 30; ++x)
    for (int y = 0; y < 10; ++y) covered += canvas->Pixel(x, y) == 0xFF0000FFu;
  EXPECT_EQ(covered, 50);
}

TEST(ImageCanvas, RotationTurnsAboutTheCentreAndPopsBack) {
  auto canvas = platform::ImageCanvas::Create(40, 40, 96);
  EXPECT_FALSE(canvas->HasTransform());
  canvas->PushRotationTransform({20, 20}, 90);
  EXPECT_TRUE(canvas->HasTransform());
  // A bar right of the centre lands below it after a quarter turn clockwise.
  canvas->FillRectangle(0xFF00FF00, {25, 18, 35, 22});
  canvas->PopTransform();
  EXPECT_FALSE(canvas->HasTransform());
  EXPECT_EQ(canvas->Pixel(20, 30), 0xFF00FF00u);
  EXPECT_EQ(canvas->Pixel(30, 20), 0u);
  EXPECT_THROW(canvas->PopTransform(), platform::Exception);
}

TEST(ImageCanvas, BadSizesAndUndecodableImagesAreRefusedCleanly) {
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{20000, 10}}) {
    EXPECT_THROW(platform::ImageCanvas::Create(w, h, 96), platform::ArgumentException);
  }
  EXPECT_THROW(platform::ImageCanvas::Create(10, 10, 0), platform::ArgumentException);
  auto canvas = platform::ImageCanvas::Create(10, 10, 96);
  const uint8_t junk[] = {1, 2, 3, 4};
  canvas->DrawImage(junk, sizeof(junk), {0, 0, 10, 10});
  EXPECT_EQ(canvas->Pixel(5, 5), 0u);
  EXPECT_THROW(canvas->Pixel(10, 0), platform::ArgumentException);
}

TEST(ImageCanvas, PolygonsFillTheirInsideOnly) {
  auto canvas = platform::ImageCanvas::Create(40, 40, 96);
  // A right triangle over the top-left half of a 30 x 30 square.
  canvas->FillPolygon(0xFF00FF00, {{0, 0}, {30, 0}, {0, 30}});
  EXPECT_EQ(canvas->Pixel(5, 5), 0xFF00FF00u);
  EXPECT_EQ(canvas->Pixel(25, 25), 0u);
  EXPECT_EQ(canvas->Pixel(35, 5), 0u);
  // Two points make no area and paint nothing.
  canvas->FillPolygon(0xFFFF0000, {{0, 35}, {39, 35}});
  EXPECT_EQ(canvas->Pixel(20, 35), 0u);
}

TEST(ImageCanvas, TextsAreLaidOutForTheirOwnFontAndWidthEveryTime) {
  auto canvas = platform::ImageCanvas::Create(300, 120, 96);
  const String text = u"Rows of text";
  const TRect wide{0, 0, 300, 120};
  platform::CanvasFont regular{u"Liberation Sans", 10};
  platform::CanvasFont bold = regular;
  bold.Bold = true;
  platform::CanvasFont large = regular;
  large.SizeInPoints = 20;
  const platform::CanvasTextFormat line;
  platform::CanvasTextFormat wrapped;
  wrapped.WordWrap = true;
  // Asked in turns, a text laid out before keeps its measure; another font or width gets its own.
  const int32_t regularWidth = canvas->CalculateTextBounds(text, regular, line, wide).Width();
  const int32_t boldWidth = canvas->CalculateTextBounds(text, bold, line, wide).Width();
  const int32_t largeWidth = canvas->CalculateTextBounds(text, large, line, wide).Width();
  EXPECT_GT(boldWidth, regularWidth);
  EXPECT_GT(largeWidth, boldWidth);
  EXPECT_EQ(canvas->CalculateTextBounds(text, regular, line, wide).Width(), regularWidth);
  const int32_t oneLine = canvas->CalculateTextBounds(text, regular, wrapped, wide).Height();
  const int32_t narrow = canvas->CalculateTextBounds(text, regular, wrapped, {0, 0, 40, 120}).Height();
  EXPECT_GE(narrow, 2 * oneLine);
  EXPECT_EQ(canvas->CalculateTextBounds(text, regular, wrapped, wide).Height(), oneLine);
  // Drawn, the ink lies within the measured width.
  canvas->FillRectangle(0xFFFFFFFF, wide);
  canvas->DrawText(text, regular, line, 0xFF000000, wide);
  int32_t right = -1;
  for (int32_t y = 0; y < oneLine; ++y)
    for (int32_t x = 0; x < 300; ++x)
      if (canvas->Pixel(x, y) != 0xFFFFFFFFu) right = std::max(right, x);
  EXPECT_GT(right, regularWidth / 2);
  EXPECT_LE(right, regularWidth + 1);
  // A text longer than what is kept is laid out all the same.
  const String longText(5000, u'x');
  EXPECT_GT(canvas->CalculateTextBounds(longText, regular, line, wide).Width(), 100 * regularWidth / 12);
}

// Read right to left, a text's runs stand as a right-to-left paragraph orders them ("abc!" shows
// as "!abc") and its near side is the right edge; wrapped lines keep that side. The same text
// read left to right is laid out apart from it.
TEST(ImageCanvas, ARightToLeftTextReadsFromItsRightEdge) {
  const TRect bounds{0, 0, 200, 60};
  const platform::CanvasFont font{u"Liberation Sans", 12};
  auto draw = [&](const String& AText, const platform::CanvasTextFormat& AFormat) {
    auto canvas = platform::ImageCanvas::Create(200, 60, 96);
    canvas->FillRectangle(0xFFFFFFFF, bounds);
    canvas->DrawText(AText, font, AFormat, 0xFF000000, bounds);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 200; ++x) pixels.push_back(canvas->Pixel(x, y));
    return pixels;
  };
  const auto inkColumns = [](const std::vector<uint32_t>& APixels) {
    int32_t first = 200, last = -1;
    for (size_t i = 0; i < APixels.size(); ++i)
      if (APixels[i] != 0xFFFFFFFFu) {
        first = std::min(first, static_cast<int32_t>(i % 200));
        last = std::max(last, static_cast<int32_t>(i % 200));
      }
    return std::pair{first, last};
  };
  platform::CanvasTextFormat rightToLeft;
  rightToLeft.RightToLeft = true;
  platform::CanvasTextFormat right;
  right.AlignX = platform::CanvasTextAlignX::Right;
  const auto mirrored = draw(u"abc!", rightToLeft);
  EXPECT_EQ(mirrored, draw(u"!abc", right));
  EXPECT_NE(mirrored, draw(u"abc!", right));
  const auto [first, last] = inkColumns(mirrored);
  EXPECT_GT(first, 100);
  EXPECT_GE(last, 195);
  // Its far side is the left edge.
  platform::CanvasTextFormat far = rightToLeft;
  far.AlignX = platform::CanvasTextAlignX::Right;
  EXPECT_LT(inkColumns(draw(u"abc!", far)).first, 5);
  // Wrapped, every line starts at the right edge.
  platform::CanvasTextFormat wrapped = rightToLeft;
  wrapped.WordWrap = true;
  auto canvas = platform::ImageCanvas::Create(200, 60, 96);
  const TRect box =
      canvas->CalculateTextBounds(u"one two three four five six", font, wrapped, {0, 0, 80, 60});
  EXPECT_EQ(box.Right, 80);
  EXPECT_GT(box.Height(), canvas->TextLineHeight(font));
}

TEST(ImageCanvas, LaidOutTextsOutliveNoApplicationObject) {
  // The kept layouts go with the application object; one made afterwards lays texts out afresh.
  const platform::CanvasFont font{u"Liberation Sans", 10};
  const TRect bounds{0, 0, 300, 50};
  platform::EnsureGuiApplication();
  int32_t before = 0;
  {
    auto canvas = platform::ImageCanvas::Create(300, 50, 96);
    before = canvas->CalculateTextBounds(u"Kept across", font, {}, bounds).Width();
    canvas->DrawText(u"Kept across", font, {}, 0xFF000000, bounds);
  }
  platform::ReleaseGuiApplication();
  platform::EnsureGuiApplication();
  auto canvas = platform::ImageCanvas::Create(300, 50, 96);
  EXPECT_EQ(canvas->CalculateTextBounds(u"Kept across", font, {}, bounds).Width(), before);
  canvas->DrawText(u"Kept across", font, {}, 0xFF000000, bounds);
  EXPECT_GT(before, 0);
}

TEST(ImageCanvas, PicturesDrawnAgainShowTheirOwnPixels) {
  // Decoded pictures are kept between draws: data at the same address but with other bytes, and
  // junk that once failed, must each show what they hold.
  std::vector<uint8_t> data =
      platform::EncodeBitmap(platform::Bitmap::Filled(2, 2, 0xFFFF0000u), platform::PictureKind::Png);
  const std::vector<uint8_t> blue =
      platform::EncodeBitmap(platform::Bitmap::Filled(2, 2, 0xFF0000FFu), platform::PictureKind::Png);
  auto canvas = platform::ImageCanvas::Create(30, 10, 96);
  canvas->DrawImage(data.data(), data.size(), {0, 0, 10, 10});
  canvas->DrawImage(data.data(), data.size(), {10, 0, 20, 10});
  ASSERT_EQ(data.size(), blue.size());
  std::copy(blue.begin(), blue.end(), data.begin());
  canvas->DrawImage(data.data(), data.size(), {20, 0, 30, 10});
  EXPECT_EQ(canvas->Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(canvas->Pixel(15, 5), 0xFFFF0000u);
  EXPECT_EQ(canvas->Pixel(25, 5), 0xFF0000FFu);
  const uint8_t junk[] = {9, 9, 9};
  for (int i = 0; i < 2; ++i) canvas->DrawImage(junk, sizeof(junk), {0, 0, 30, 10});
  EXPECT_EQ(canvas->Pixel(5, 5), 0xFFFF0000u);
  // A picture that is not a PNG draws as well.
  const std::vector<uint8_t> bmp =
      platform::EncodeBitmap(platform::Bitmap::Filled(2, 2, 0xFF00FF00u), platform::PictureKind::Bmp);
  canvas->DrawImage(bmp.data(), bmp.size(), {0, 0, 10, 10});
  EXPECT_EQ(canvas->Pixel(5, 5), 0xFF00FF00u);
}

// A text longer than the layouts kept is laid out for each call: drawing one (which measures it
// again on the way) reads the font and lines of its own layout, never those of a layout made
// meanwhile. Under the address sanitizer a layout freed under the drawing fails this at once.
TEST(ImageCanvas, TextsLongerThanWhatIsKeptAreDrawnWhole) {
  auto canvas = platform::ImageCanvas::Create(400, 200, 96);
  const TRect bounds{0, 0, 400, 200};
  const platform::CanvasFont font{u"Liberation Sans", 10};
  String longText;
  for (int32_t i = 0; i < 1000; ++i) longText += u"Long text ";  // 10,000 characters
  ASSERT_EQ(longText.size(), 10000u);
  platform::CanvasTextFormat wrapped;
  wrapped.WordWrap = true;
  for (const platform::CanvasTextFormat& format : {platform::CanvasTextFormat{}, wrapped}) {
    canvas->FillRectangle(0xFFFFFFFF, bounds);
    canvas->DrawText(longText, font, format, 0xFF000000, bounds);
    // Another long text laid out between two drawings of the first changes nothing of it.
    canvas->CalculateTextBounds(String(6000, u'y'), font, format, bounds);
    canvas->DrawText(longText, font, format, 0xFF000000, bounds);
    int64_t ink = 0;
    for (int32_t y = 0; y < 200; ++y)
      for (int32_t x = 0; x < 400; ++x) ink += canvas->Pixel(x, y) != 0xFFFFFFFFu ? 1 : 0;
    EXPECT_GT(ink, 100) << (format.WordWrap ? "wrapped" : "one line");
  }
  const TRect box = canvas->CalculateTextBounds(longText, font, wrapped, bounds);
  EXPECT_GT(box.Height(), 20 * canvas->TextLineHeight(font)) << "wrapped into many lines";
}

// The spaces a text starts with are drawn as spaces: its ink starts where the width of those
// spaces says, not at the left edge.
TEST(ImageCanvas, LeadingSpacesOfATextAreDrawn) {
  const platform::CanvasFont font{u"Liberation Sans", 12};
  const TRect bounds{0, 0, 300, 40};
  const auto firstInk = [&](const String& AText) {
    auto canvas = platform::ImageCanvas::Create(300, 40, 96);
    canvas->FillRectangle(0xFFFFFFFF, bounds);
    canvas->DrawText(AText, font, {}, 0xFF000000, bounds);
    int32_t first = 300;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 300; ++x)
        if (canvas->Pixel(x, y) != 0xFFFFFFFFu) first = std::min(first, x);
    return first;
  };
  auto canvas = platform::ImageCanvas::Create(10, 10, 96);
  const int32_t spaces = canvas->TextWidth(u"    ", font);
  ASSERT_GT(spaces, 4);
  const int32_t plain = firstInk(u"leading spaces");
  const int32_t indented = firstInk(u"    leading spaces");
  EXPECT_GE(indented - plain, spaces - 2);
  EXPECT_LE(indented - plain, spaces + 2);
  // The measure counts them too.
  EXPECT_GT(canvas->CalculateTextBounds(u"    leading spaces", font, {}, bounds).Width(),
            canvas->CalculateTextBounds(u"leading spaces", font, {}, bounds).Width());
}
