#include <gtest/gtest.h>

#include <QImage>

#include "platform/graphics/Font.h"
#include "platform/graphics/FormattedText.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/QtCanvas.h"

namespace {

using platform::FormattedText;
using platform::FormattedTextCharacterProperties;

FormattedText RunsOf(const char16_t* AText, bool ABold) {
  FormattedTextCharacterProperties properties;
  properties.Bold = ABold;
  FormattedText result;
  result.Text = AText;
  result.Runs = {{0, static_cast<int32_t>(result.Text.size()), properties}};
  return result;
}

class FormattedTextTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureGuiApplication(); }
};

TEST_F(FormattedTextTest, BoldRunsAreWiderAndLineBreaksAddLines) {
  const TSize plain = RunsOf(u"Formatted text", false).Measure(0, false);
  const TSize bold = RunsOf(u"Formatted text", true).Measure(0, false);
  EXPECT_GT(plain.cx, 0);
  EXPECT_GT(plain.cy, 0);
  EXPECT_GE(bold.cx, plain.cx);
  const TSize twoLines = RunsOf(u"Formatted\ntext", false).Measure(0, false);
  EXPECT_GE(twoLines.cy, 2 * plain.cy - 1);
  EXPECT_LT(twoLines.cx, plain.cx);
  // Word wrap within a narrow width breaks the line; without it the line stays whole.
  const TSize wrapped = RunsOf(u"Formatted text", false).Measure(plain.cx / 2 + 4, true);
  EXPECT_GE(wrapped.cy, 2 * plain.cy - 1);
  EXPECT_EQ(RunsOf(u"Formatted text", false).Measure(plain.cx / 2, false).cy, plain.cy);
}

TEST_F(FormattedTextTest, DrawingPaintsInsideTheBoundsOnly) {
  QImage image(120, 40, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    TdxGraphics graphics(&image);
    platform::QtCanvas canvas(graphics);
    FormattedText text = RunsOf(u"WWWWWWWWWWWWWWWWWWWW", true);
    text.Runs.front().Properties.Color = 0xFFFF0000;
    text.Draw(canvas, TRect{10, 5, 60, 35}, false);
  }
  bool red = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel == qRgb(255, 255, 255)) continue;
      EXPECT_TRUE(x >= 10 && x < 60 && y >= 5 && y < 35) << x << "," << y;
      if (qRed(pixel) > 150 && qGreen(pixel) < 100) red = true;
    }
  EXPECT_TRUE(red);
}

}  // namespace
